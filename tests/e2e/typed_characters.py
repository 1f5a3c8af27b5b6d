"""The characters of tests/fixtures/typed_characters.json, typed at the T
prompt of the program in a tmux pane: the end-to-end tests of the terminal
and the comparison of the web page with it both type them so."""

import json
import os

from harness import differences, expect
from varlock_screens import ENTRIES

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures",
                       "typed_characters.json")
T_PROMPT = ENTRIES["T"][0]


def typed_cases():
    """(name, keys, echo) of every case, the keys as characters."""
    with open(FIXTURE, encoding="utf-8") as fixture:
        return [(case["name"], case["keys"], case["echo"]) for case in json.load(fixture)["typed"]]


def type_in_pane(pane, before, name, keys, echo):
    """Types `keys` at the T prompt, whose screen is `before`; waits until the
    prompt shows `echo` after it with nothing else on the screen changed, and
    returns that screen. Esc then clears the line for the next case."""
    pane.send(keys.encode("utf-8"))
    wanted = T_PROMPT + echo

    def check(screen):
        expect(screen.row(25).rstrip() == wanted.rstrip(),
               f"{name}: the prompt line reads {screen.row(25).rstrip()!r}, not {wanted!r}")
        changed = differences(before, screen, skip_rows=(25,))
        expect(not changed, f"{name}: the rest of the screen changed: " + "; ".join(changed[:5]))

    screen = pane.wait_until(check, f"{name}: {echo!r} echoed after the T prompt")
    pane.send(b"\x1b")
    pane.wait_row(25, T_PROMPT, f"{name}: the T prompt cleared by Esc")
    return screen
