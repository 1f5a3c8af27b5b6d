"""End to end: the interactive program on a design file.

    design_file_test.py VARLOCK CASE     one case, run in a tmux pane of its own
    design_file_test.py --list           the cases
"""

import os
import sys

from harness import Pane, Run, expect, main
from varlock_screens import (COMMAND_PROMPT, ENTRIES, TITLE_PROMPT, WORKED_DESIGN, WORKED_RESULTS,
                             echo_of, enter_design, expect_echoes, expect_results,
                             shows_cleared_then_prompt)

# The worked design as someone would keep it: comments, blank lines, a
# letter in lower case, a comment after a value.
WORKED_FILE = """# The worked design: 100 W at 137 kHz
T = 31     # top, metres
H = 10
V = 10.4
j = 2
U = 25

# radials
N = 30
L = 30
D = 2
B = 50
S = 3

C = 300
W = 200
F = 137    # kHz
P = 100
"""


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def read(path):
    with open(path) as f:
        return f.read()


def quit_and_expect(run, status):
    run.pane.send("q")
    run.expect_status(status)


def opens_changes_and_saves(pane, varlock):
    path = os.path.join(pane.dir, "station.toml")
    write(path, WORKED_FILE)
    run = Run(pane, varlock, args=["station.toml"])

    def at_worked_design(screen):
        expect(screen.row(25).startswith(COMMAND_PROMPT), f"not at the command prompt\n{screen.dump()}")
        expect_echoes(screen, WORKED_DESIGN)
        expect_results(screen, WORKED_RESULTS)

    pane.wait_until(at_worked_design, "the worked design at the command prompt")
    pane.send("f")
    pane.wait_row(25, ENTRIES["F"][0], "the frequency prompt")
    pane.send("472\r")
    pane.wait_until(lambda s: expect_echoes(s, dict(WORKED_DESIGN, F="472")) or
                    expect(s.row(25).startswith(COMMAND_PROMPT), "no command prompt"),
                    "the new frequency at the command prompt")
    quit_and_expect(run, 0)
    pane.wait(shows_cleared_then_prompt, "a cleared screen after Q")
    run.expect_stderr_empty()
    saved = read(path)
    expect(saved == WORKED_FILE.replace("F = 137    # kHz", "F = 472    # kHz"),
           f"the saved file should differ only in F:\n{saved}")
    leftovers = sorted(name for name in os.listdir(pane.dir) if name.startswith(".station"))
    expect(not leftovers, f"temporary files left behind: {leftovers}")

    # Opened again in a new terminal, the file gives the changed design.
    again = Pane("opened_again")
    try:
        write(os.path.join(again.dir, "station.toml"), saved)
        run = Run(again, varlock, args=["station.toml"])
        again.wait_until(lambda s: expect(s.text_at(71, 10, 7) == echo_of("F", "472"),
                                          f"F should show 472\n{s.dump()}"), "the saved frequency")
        quit_and_expect(run, 0)
        expect(read(os.path.join(again.dir, "station.toml")) == saved,
               "a design saved unchanged should keep the file as it was")
    finally:
        again.close()


def missing_file_is_created(pane, varlock):
    path = os.path.join(pane.dir, "new.toml")
    run = Run(pane, varlock, args=["new.toml"])
    pane.wait_row(25, TITLE_PROMPT, "the title page")
    enter_design(pane, WORKED_DESIGN)
    quit_and_expect(run, 0)
    want = "".join(f"{letter} = {WORKED_DESIGN[letter]}\n" for letter in "THVJUNLDBSCWFP")
    expect(read(path) == want, f"the new file reads\n{read(path)}")


def refused_file_leaves_the_terminal_alone(pane, varlock):
    write(os.path.join(pane.dir, "half.toml"), "T = 31\nH = 10\n")
    run = Run(pane, varlock, args=["half.toml"])
    run.expect_status(2)
    run.expect_one_stderr_line()
    expect("no value for V, J, U, N, L, D, B, S, C, W, F, P" in run.stderr(),
           f"stderr should name the missing values: {run.stderr()!r}")
    run.expect_terminal_restored()


def unsaved_design_is_not_lost(pane, varlock):
    run = Run(pane, varlock, args=["no/such/folder/new.toml"])
    pane.wait_row(25, TITLE_PROMPT, "the title page")
    enter_design(pane, WORKED_DESIGN)
    quit_and_expect(run, 1)
    text = run.stderr()
    expect(text.startswith("varlock: cannot write no/such/folder/new.toml: No such file or directory"),
           f"stderr should say why the design was not saved: {text!r}")
    expect("T = 31\n" in text and "P = 100\n" in text, f"stderr should hold the design: {text!r}")


CASES = {
    "opens_changes_and_saves": opens_changes_and_saves,
    "missing_file_is_created": missing_file_is_created,
    "refused_file_leaves_the_terminal_alone": refused_file_leaves_the_terminal_alone,
    "unsaved_design_is_not_lost": unsaved_design_is_not_lost,
}

if __name__ == "__main__":
    sys.exit(main(CASES, sys.argv))
