"""Runs a program and records how it ended, for the end-to-end tests.

    run_status.py [--ignore-hup] DIR -- PROGRAM [ARGUMENTS...]

Standard input and output are handed to the program as they are; its
standard error goes to DIR/stderr. DIR/pid gets the program's process id
once it runs, DIR/status "exit N" or "signal N" once it has ended.

The recorder itself ignores the signals that end the program (Ctrl-C,
SIGTERM, the hang-up of a closed terminal), so that it outlives the program
and can always write the status; the program keeps the default actions
(with --ignore-hup, SIGHUP ignored, as under nohup).
"""

import os
import signal
import subprocess
import sys


def write_file(path, text):
    part = path + ".part"
    with open(part, "w") as f:
        f.write(text)
    os.replace(part, path)


def main(argv):
    ignore_hup = False
    if argv and argv[0] == "--ignore-hup":
        ignore_hup = True
        argv = argv[1:]
    if len(argv) < 3 or argv[1] != "--":
        sys.exit(__doc__)
    directory, command = argv[0], argv[2:]

    def ignore_hang_up():
        signal.signal(signal.SIGHUP, signal.SIG_IGN)

    with open(os.path.join(directory, "stderr"), "wb") as stderr:
        child = subprocess.Popen(command, stderr=stderr,
                                 preexec_fn=ignore_hang_up if ignore_hup else None)
        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            signal.signal(number, signal.SIG_IGN)
        write_file(os.path.join(directory, "pid"), str(child.pid))
        _, status = os.waitpid(child.pid, 0)

    if os.WIFSIGNALED(status):
        write_file(os.path.join(directory, "status"), f"signal {os.WTERMSIG(status)}")
        return 1
    code = os.waitstatus_to_exitcode(status)
    write_file(os.path.join(directory, "status"), f"exit {code}")
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
