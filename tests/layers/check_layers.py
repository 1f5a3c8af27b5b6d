"""The arrows of the layers, read from the #include lines of the sources.

    check_layers.py SOURCE_DIR

Each library folder may include only the folders below it; only the terminal
adapter (and the curses program the terminal benchmark compares against)
includes ncurses. Prints every include that breaks a rule, naming the file,
its line and the include, and exits 1 if there is one.
"""

import os
import re
import sys

# Library folder: the project folders its files may include, itself included.
ALLOWED = {
    "model": {"model"},
    "text": {"text"},
    "console": {"console", "text"},
    "terminal": {"terminal", "console", "text"},
    "layout": {"layout", "console", "text"},
    "store": {"store", "model", "text"},
    "entry": {"entry", "layout", "console", "model", "text"},
    "results": {"results", "layout", "console", "model", "text"},
    "sweep": {"sweep", "model", "text"},
    "chart": {"chart", "text"},
    "cli": {"cli", "chart", "sweep", "store", "model", "text"},
    "shell": {"shell", "entry", "results", "layout", "console", "model", "text"},
    "session": {"session", "store", "model", "text"},
    "app": {"app", "cli", "chart", "sweep", "session", "shell", "terminal", "entry", "results",
            "layout", "console", "store", "model", "text"},
    "web": {"web", "cli", "chart", "sweep", "session", "shell", "entry", "results", "layout",
            "console", "store", "model", "text"},
}
# At the top, over every layer: free to include any of them.
TOPS = {"tools", "bench", "fuzz", "tests"}
# Where ncurses may be included.
CURSES_PLACES = ("terminal/", "bench/pty/")
# Where emscripten's headers may be included: the web page alone.
EMSCRIPTEN_PLACES = ("web/",)

SOURCE_ENDINGS = (".cpp", ".hpp", ".cc", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CURSES = re.compile(r"(^|/)(n?curses\w*|term)\.h$")
EMSCRIPTEN = re.compile(r"^emscripten(\.h$|/)")


def project_folders(root):
    """The top folders of the project: those with a CMakeLists.txt."""
    return sorted(name for name in os.listdir(root)
                  if not name.startswith(".")
                  and os.path.isfile(os.path.join(root, name, "CMakeLists.txt")))


def sources(root, folder):
    for directory, subfolders, files in os.walk(os.path.join(root, folder)):
        subfolders[:] = sorted(d for d in subfolders if not d.startswith("."))
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.relpath(os.path.join(directory, name), root)


def included_folder(root, path, bracket, header, folders):
    """The project folder that an include names, or None for a header from
    outside the project."""
    if bracket == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(path), header))
        if os.path.isfile(os.path.join(root, beside)) and not beside.startswith(".."):
            return beside.split(os.sep)[0]
    first = header.split("/")[0]
    return first if first in folders else None


def rule_broken(folder, target):
    if folder in ALLOWED and target not in ALLOWED[folder]:
        return f"{folder}/ may include only " + ", ".join(f"{f}/" for f in sorted(ALLOWED[folder]))
    return None


def module(path):
    """A header and its source are one piece: "shell/pages" for both."""
    return os.path.splitext(path)[0]


def cycles(arrows):
    """Each cycle among the pieces of a folder, once, as the pieces in turn."""
    found, done = [], set()

    def visit(piece, trail):
        if piece in trail:
            cycle = trail[trail.index(piece):]
            key = frozenset(cycle)
            if key not in done:
                done.add(key)
                found.append(cycle + [piece])
            return
        for target in sorted(arrows.get(piece, ())):
            visit(target, trail + [piece])

    for piece in sorted(arrows):
        visit(piece, [])
    return found


def main(argv):
    root = argv[1]
    folders = project_folders(root)
    faults = []
    arrows = {}  # piece: the pieces of its own folder that it includes
    for folder in folders:
        if folder not in ALLOWED and folder not in TOPS:
            faults.append(f"{folder}/: a folder without a rule in {os.path.basename(argv[0])}")
        for path in sources(root, folder):
            with open(os.path.join(root, path), encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    bracket, header = match.groups()
                    shown = f"#include {bracket}{header}{'>' if bracket == '<' else bracket}"
                    if CURSES.search(header) and not path.startswith(CURSES_PLACES):
                        faults.append(f"{path}:{number}: {shown}: only terminal/ includes ncurses")
                    if EMSCRIPTEN.search(header) and not path.startswith(EMSCRIPTEN_PLACES):
                        faults.append(f"{path}:{number}: {shown}: only web/ includes emscripten")
                    target = included_folder(root, path, bracket, header, folders)
                    if target == folder and folder not in TOPS and bracket == '"':
                        included = os.path.normpath(header if header.startswith(folder + "/")
                                                    else os.path.join(os.path.dirname(path), header))
                        if module(included) != module(path):
                            arrows.setdefault(module(path), set()).add(module(included))
                    broken = target and rule_broken(folder, target)
                    if broken:
                        faults.append(f"{path}:{number}: {shown}: {broken}")
    for cycle in cycles(arrows):
        faults.append(" -> ".join(cycle) + ": the pieces of a folder include each other in a cycle")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers")
        return 1
    print(f"the includes of {', '.join(folders)} follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
