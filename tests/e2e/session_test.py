"""End to end: the session on a design file, in a real terminal, where edits
could be lost or mixed: two sessions on one file, kept edits and the file
changed since, one path spelt two ways, R and a hang-up, a recovery folder
of someone else's, the modes of what is kept, a save cut short, a name with
ESC in it.

    session_test.py VARLOCK CASE     one case, run in tmux panes of its own
    session_test.py --list           the cases
"""

import os
import signal
import subprocess
import sys

from design_file_test import (NOBODY, RECOVERED_PROMPT, WORKED_FILE, change, read, read_notice,
                              write)
from harness import Pane, Run, expect, main
from varlock_screens import COMMAND_PROMPT, ENTRIES, TITLE_PROMPT, WORKED_DESIGN, expect_echoes

CHANGED_SINCE_PROMPT = " Unsaved edits kept; file changed since: U(se them) or D(iscard them) ..   "
# Set by CMake: a preloaded library that kills the program where it truncates a file.
CRASH_SHIM = os.environ.get("VARLOCK_CRASH_SHIM", "")


class Sessions:
    """Runs of VARLOCK that share one state folder, each in a pane of its own."""

    def __init__(self, pane, varlock):
        self.pane, self.varlock = pane, varlock
        self.state = os.path.join(pane.dir, "state")
        self.panes = [pane]

    def recovery(self):
        return os.path.join(self.state, "varlock", "recovery")

    def copies(self):
        folder = self.recovery()
        return sorted(n for n in os.listdir(folder) if not n.startswith(".")) \
            if os.path.isdir(folder) else []

    def start(self, path, folder=None, environment=()):
        """VARLOCK on `path`, run from `folder` (the pane's by default) in a new pane."""
        pane = Pane(f"session{len(self.panes)}")
        self.panes.append(pane)
        command = ["env", f"XDG_STATE_HOME={self.state}", *environment, self.varlock, path]
        if folder:
            command = ["sh", "-c", 'cd "$0" && exec "$@"', folder] + command
        return pane, Run(pane, command[0], args=command[1:])

    def close(self):
        for pane in self.panes[1:]:
            pane.close()


def at_command_prompt(pane, design=WORKED_DESIGN):
    pane.wait_until(lambda s: expect(s.row(25).startswith(COMMAND_PROMPT),
                                     f"not at the command prompt\n{s.dump()}") or
                    expect_echoes(s, design), "the design at the command prompt")


def offered(pane, design, prompt=RECOVERED_PROMPT):
    pane.wait_until(lambda s: expect(s.row(25).startswith(prompt), f"no offer\n{s.dump()}") or
                    expect_echoes(s, design), "the kept edits offered")


def hang_up(run):
    os.kill(run.pid, signal.SIGHUP)
    status = run.wait_end()
    expect(status == ("exit", 128 + signal.SIGHUP), f"ended with {status}")


def with_sessions(case):
    def run(pane, varlock):
        sessions = Sessions(pane, varlock)
        try:
            case(sessions)
        finally:
            sessions.close()
    return run


@with_sessions
def two_sessions_on_one_file(s):
    path = os.path.join(s.pane.dir, "w.toml")
    write(path, WORKED_FILE)
    # One hangs up with its edits while the other, which changed nothing, quits.
    first, run_first = s.start(path)
    second, run_second = s.start(path)
    at_command_prompt(first)
    at_command_prompt(second)
    change(first, "F", "472")
    hang_up(run_first)
    expect(len(s.copies()) == 1, f"one copy kept, found {s.copies()}")
    second.send("q")
    run_second.expect_status(0)
    expect(len(s.copies()) == 1, f"the other session's copy should stay, found {s.copies()}")

    # Two hung up with edits of their own: both kept, and both offered.
    third, run_third = s.start(path)
    offered(third, dict(WORKED_DESIGN, F="472"))
    fourth, run_fourth = s.start(path)
    offered(fourth, dict(WORKED_DESIGN, F="472"))
    third.send("d")
    fourth.send("d")
    at_command_prompt(third)
    at_command_prompt(fourth)
    change(third, "P", "50")
    change(fourth, "T", "40")
    hang_up(run_third)
    hang_up(run_fourth)
    # The copy both discarded is gone, and each kept its own.
    expect(len(s.copies()) == 2, f"two copies kept, found {s.copies()}")
    fifth, run_fifth = s.start(path)
    offered(fifth, dict(WORKED_DESIGN, P="50"))
    fifth.send("u")
    offered(fifth, dict(WORKED_DESIGN, P="50", T="40"))
    fifth.send("u")
    at_command_prompt(fifth, dict(WORKED_DESIGN, P="50", T="40"))
    fifth.send("q")
    run_fifth.expect_status(0)
    want = WORKED_FILE.replace("T = 31 ", "T = 40 ").replace("P = 100", "P = 50")
    expect(read(path) == want, f"both edits should be saved:\n{read(path)}")
    expect(s.copies() == [], f"the copies used and saved should go, found {s.copies()}")


@with_sessions
def edit_between_a_crash_and_the_next_open(s):
    path = os.path.join(s.pane.dir, "w.toml")
    write(path, WORKED_FILE)
    pane, run = s.start(path)
    at_command_prompt(pane)
    change(pane, "F", "472")
    hang_up(run)
    # Another editor changes T meanwhile.
    theirs = WORKED_FILE.replace("T = 31 ", "T = 40 ")
    write(path, theirs)
    pane, run = s.start(path)
    offered(pane, dict(WORKED_DESIGN, T="40", F="472"), CHANGED_SINCE_PROMPT)
    pane.send("u")
    at_command_prompt(pane, dict(WORKED_DESIGN, T="40", F="472"))
    pane.send("q")
    run.expect_status(0)
    expect(read(path) == theirs.replace("F = 137 ", "F = 472 "),
           f"their T and the kept F should both be in the file:\n{read(path)}")


@with_sessions
def one_relative_path_from_two_folders(s):
    for folder in ("one", "two"):
        os.mkdir(os.path.join(s.pane.dir, folder))
        write(os.path.join(s.pane.dir, folder, "w.toml"), WORKED_FILE)
    one, two = (os.path.join(s.pane.dir, f) for f in ("one", "two"))
    pane, run = s.start("w.toml", one)
    at_command_prompt(pane)
    change(pane, "F", "472")
    hang_up(run)
    pane, run = s.start("w.toml", two)
    at_command_prompt(pane)
    pane.send("q")
    run.expect_status(0)
    pane, run = s.start("./../one/w.toml", two)
    offered(pane, dict(WORKED_DESIGN, F="472"))
    pane.send("d")
    at_command_prompt(pane)
    pane.send("q")
    run.expect_status(0)

    # A file whose folder does not exist yet is offered its edits once it does.
    pane, run = s.start("later/w.toml", one)
    read_notice(pane)
    pane.wait_row(25, TITLE_PROMPT, "the title page")
    pane.send("e" + "".join(WORKED_DESIGN[letter] + ("" if letter == "S" else "\r")
                            for letter in "THVJUNLDBSCWFP"))
    at_command_prompt(pane)
    pane.send("q")
    run.expect_status(1)
    # The same missing path from the other folder is another file.
    pane, run = s.start("later/w.toml", two)
    read_notice(pane)
    pane.wait_row(25, TITLE_PROMPT, "the title page, with nothing offered")
    pane.send("q")
    run.expect_status(0)
    os.mkdir(os.path.join(one, "later"))
    pane, run = s.start("later/w.toml", one)
    offered(pane, WORKED_DESIGN)
    pane.send("u")
    at_command_prompt(pane)
    pane.send("q")
    run.expect_status(0)
    expect(read(os.path.join(one, "later", "w.toml")).startswith("T = 31\n"), "not saved")


@with_sessions
def percent_in_names(s):
    for folder, name in (("a%", "w.toml"), ("a", "%w.toml")):
        os.mkdir(os.path.join(s.pane.dir, folder))
        write(os.path.join(s.pane.dir, folder, name), WORKED_FILE)
    pane, run = s.start(os.path.join(s.pane.dir, "a%", "w.toml"))
    at_command_prompt(pane)
    change(pane, "F", "472")
    hang_up(run)
    pane, run = s.start(os.path.join(s.pane.dir, "a", "%w.toml"))
    at_command_prompt(pane)
    pane.send("q")
    run.expect_status(0)
    expect(len(s.copies()) == 1, f"the copy of a%/w.toml should stay, found {s.copies()}")
    pane, run = s.start(os.path.join(s.pane.dir, "a%", "w.toml"))
    offered(pane, dict(WORKED_DESIGN, F="472"))


@with_sessions
def restart_then_hang_up(s):
    path = os.path.join(s.pane.dir, "w.toml")
    write(path, WORKED_FILE)
    pane, run = s.start(path)
    at_command_prompt(pane)
    change(pane, "F", "472")
    pane.send("r")
    pane.wait_row(25, TITLE_PROMPT, "the title page")
    pane.send("e99\r9\r")
    pane.wait_row(25, ENTRIES["V"][0], "the entry of V")
    hang_up(run)
    # The last whole design is kept, not T = 99 and H = 9 over it.
    pane, run = s.start(path)
    offered(pane, dict(WORKED_DESIGN, F="472"))
    pane.send("u")
    pane.send("q")
    run.expect_status(0)
    expect(read(path) == WORKED_FILE.replace("F = 137 ", "F = 472 "), f"the file:\n{read(path)}")


@with_sessions
def recovery_folder_of_another_user(s):
    path = os.path.join(s.pane.dir, "w.toml")
    write(path, WORKED_FILE)
    folder = s.recovery()
    os.makedirs(folder)
    os.chmod(folder, 0o777)
    owner = NOBODY if os.geteuid() == 0 else os.getuid()
    os.chown(folder, owner, owner)
    # A copy planted there is not offered as the user's own.
    write(os.path.join(folder, "planted"), "# Unsaved edits kept by varlock: varlock FILE offers "
          f"them back\n# file = {path}\n# base = 0000000000000000\n# changed = T\nT = 99\n")
    pane, run = s.start(path)
    notice = read_notice(pane)
    # (A name too long for one line is cut where it has no blank.)
    expect(notice.replace(" ", "").startswith(f"badownerorpermissionson{folder}:"),
           f"the warning should name the folder: {notice!r}")
    at_command_prompt(pane)
    change(pane, "F", "472")
    hang_up(run)
    expect(s.copies() == ["planted"], f"nothing should be kept there, found {s.copies()}")
    expect("could not be kept: bad owner or permissions" in run.stderr() and
           "F = 472 " in run.stderr(), f"stderr should hold the design: {run.stderr()!r}")


@with_sessions
def modes_of_copies_and_kept_files(s):
    path = os.path.join(s.pane.dir, "w.toml")
    write(path, WORKED_FILE)
    os.chmod(path, 0o600)
    os.umask(0o022)
    pane, run = s.start(path)
    at_command_prompt(pane)
    change(pane, "F", "472")
    hang_up(run)
    copies = s.copies()
    expect(len(copies) == 1, f"one copy, found {copies}")
    mode = os.stat(os.path.join(s.recovery(), copies[0])).st_mode & 0o777
    expect(mode == 0o600, f"the copy is {mode:o}, not 600")
    for folder in (s.recovery(), os.path.dirname(s.recovery())):
        mode = os.stat(folder).st_mode & 0o777
        expect(mode == 0o700, f"{folder} is {mode:o}, not 700")

    pane, run = s.start(path)
    offered(pane, dict(WORKED_DESIGN, F="472"))
    pane.send("u")
    at_command_prompt(pane, dict(WORKED_DESIGN, F="472"))
    write(path, WORKED_FILE + "# theirs\n")
    os.chmod(path, 0o600)
    pane.send("q")
    pane.wait(lambda screen: screen.row(25).startswith(" File changed on disk"), "the question")
    pane.send("k")
    run.expect_status(0)
    mode = os.stat(path + ".varlock-1").st_mode & 0o777
    expect(mode == 0o600, f"w.toml.varlock-1 is {mode:o}, not the design's 600")


@with_sessions
def crash_during_the_save_in_place(s):
    expect(CRASH_SHIM and os.path.exists(CRASH_SHIM), f"no crash library: {CRASH_SHIM!r}")
    path = os.path.join(s.pane.dir, "w.toml")
    write(path, WORKED_FILE)
    # A second name: the file is written in place to keep it.
    os.link(path, os.path.join(s.pane.dir, "other.toml"))
    pane, run = s.start(path, environment=[f"LD_PRELOAD={CRASH_SHIM}", "VARLOCK_CRASH_AT_TRUNCATE=1",
                                           "ASAN_OPTIONS=verify_asan_link_order=0"])
    at_command_prompt(pane)
    change(pane, "P", "5")
    pane.send("q")
    status = run.wait_end()
    expect(status == ("signal", signal.SIGKILL), f"the save should have been cut short: {status}")
    damaged = read(path)
    expect(damaged != WORKED_FILE and damaged.endswith("P = 5\n0\n"), f"the file:\n{damaged}")
    old = [n for n in os.listdir(s.pane.dir) if n.startswith(".w.toml.old-")]
    expect(len(old) == 1, f"one copy of the old text, found {os.listdir(s.pane.dir)}")
    old_path = os.path.join(s.pane.dir, old[0])

    for command, prefix in (([s.varlock, "calc", path], "varlock calc"), ([s.varlock, path], "varlock")):
        got = subprocess.run(command, capture_output=True, text=True, stdin=subprocess.DEVNULL)
        expect(got.returncode == 2 and got.stderr == f"{prefix}: {path}: a save into it was cut "
               f"short; its text from before is in {old_path}; cp {old_path} {path} puts it back; "
               f"then remove {old_path}\n", f"{command[1]}: {got.returncode} {got.stderr!r}")
    subprocess.run(["cp", old_path, path], check=True)
    os.remove(old_path)
    got = subprocess.run([s.varlock, "calc", path], capture_output=True, text=True)
    expect(got.returncode == 0, f"the old text should read again: {got.stderr!r}")
    expect(read(os.path.join(s.pane.dir, "other.toml")) == WORKED_FILE, "the link lost the text")


@with_sessions
def escape_in_a_file_name(s):
    folder = os.path.join(s.pane.dir, "x\x1b[2Jy")
    path = os.path.join(folder, "w\x1b]0;owned\x07.toml")
    pane, run = s.start(path)
    # The folder is missing: the warning names it, escaped.
    notice = read_notice(pane)
    expect("x\\x1b[2Jy" in notice and "\x1b" not in notice, f"the warning: {notice!r}")
    pane.wait_row(25, TITLE_PROMPT, "the title page")
    hang_up(run)
    os.mkdir(folder)
    write(path, WORKED_FILE)
    pane, run = s.start(path)
    at_command_prompt(pane)
    change(pane, "F", "472")
    hang_up(run)
    text = run.stderr()
    expect("w\\x1b]0;owned\\x07.toml" in text and "\x1b" not in text and "\x07" not in text,
           f"stderr should hold the name escaped: {text!r}")


CASES = {
    "two_sessions_on_one_file": two_sessions_on_one_file,
    "edit_between_a_crash_and_the_next_open": edit_between_a_crash_and_the_next_open,
    "one_relative_path_from_two_folders": one_relative_path_from_two_folders,
    "percent_in_names": percent_in_names,
    "restart_then_hang_up": restart_then_hang_up,
    "recovery_folder_of_another_user": recovery_folder_of_another_user,
    "modes_of_copies_and_kept_files": modes_of_copies_and_kept_files,
    "crash_during_the_save_in_place": crash_during_the_save_in_place,
    "escape_in_a_file_name": escape_in_a_file_name,
}

if __name__ == "__main__":
    sys.exit(main(CASES, sys.argv))
