"""Runs a program and records how it ended, for the end-to-end tests.

    run_status.py [--ignore-hup] [--job-control] DIR -- PROGRAM [ARGUMENTS...]

Standard input and output are handed to the program as they are; its
standard error goes to DIR/stderr. DIR/pid gets the program's process id
once it runs, DIR/status "exit N" or "signal N" once it has ended.

The recorder itself ignores the signals that end the program (Ctrl-C,
SIGTERM, the hang-up of a closed terminal), so that it outlives the program
and can always write the status; the program keeps the default actions
(with --ignore-hup, SIGHUP ignored, as under nohup).

With --job-control the recorder is a job of a shell with job control. It
stops when the program stops and not before (Ctrl-Z reaches both), so that
the shell takes the terminal back only once the program has handed it over;
and it takes `stty -g` itself before and after the program, into DIR/before
and DIR/after, since the shell runs whatever follows a stopped job at once.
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


def terminal_modes(path):
    modes = subprocess.run(["stty", "-g"], stdout=subprocess.PIPE, text=True, check=True).stdout
    write_file(path, modes)


def wait_stopping_along(pid):
    """Waits for the program to end; whenever it stops, stops too."""
    while True:
        _, status = os.waitpid(pid, os.WUNTRACED)
        if not os.WIFSTOPPED(status):
            return status
        signal.signal(signal.SIGTSTP, signal.SIG_DFL)
        os.kill(os.getpid(), signal.SIGTSTP)
        signal.signal(signal.SIGTSTP, signal.SIG_IGN)


def main(argv):
    options = {"--ignore-hup": False, "--job-control": False}
    while argv and argv[0] in options:
        options[argv[0]] = True
        argv = argv[1:]
    if len(argv) < 3 or argv[1] != "--":
        sys.exit(__doc__)
    directory, command = argv[0], argv[2:]
    job_control = options["--job-control"]

    def ignore_hang_up():
        signal.signal(signal.SIGHUP, signal.SIG_IGN)

    if job_control:
        terminal_modes(os.path.join(directory, "before"))
    with open(os.path.join(directory, "stderr"), "wb") as stderr:
        child = subprocess.Popen(command, stderr=stderr,
                                 preexec_fn=ignore_hang_up if options["--ignore-hup"] else None)
        ignored = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT]
        for number in ignored + ([signal.SIGTSTP] if job_control else []):
            signal.signal(number, signal.SIG_IGN)
        write_file(os.path.join(directory, "pid"), str(child.pid))
        if job_control:
            status = wait_stopping_along(child.pid)
            terminal_modes(os.path.join(directory, "after"))
        else:
            _, status = os.waitpid(child.pid, 0)

    if os.WIFSIGNALED(status):
        write_file(os.path.join(directory, "status"), f"signal {os.WTERMSIG(status)}")
        return 1
    code = os.waitstatus_to_exitcode(status)
    write_file(os.path.join(directory, "status"), f"exit {code}")
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
