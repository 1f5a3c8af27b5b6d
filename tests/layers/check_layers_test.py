"""The layer check on a small tree of its own: README's arrows are what it
enforces, in both directions.

    check_layers_test.py CHECK_LAYERS_PY
"""

import os
import subprocess
import sys
import tempfile

README = """# A tree

## The source tree

```
top      -> low
low      ->
```
"""

# Each case: the files besides README and the faults expected, as text the
# check's output must hold (none: the tree follows the layers).
CASES = {
    "follows": ({"top/a.cpp": '#include "low/b.hpp"\n', "low/b.hpp": ""}, []),
    "include without an arrow": (
        {"top/a.cpp": '#include "low/b.hpp"\n', "low/b.hpp": '#include "top/a.hpp"\n',
         "top/a.hpp": ""},
        ["low/b.hpp:1: #include \"top/a.hpp\": low/ may include only its own files"]),
    "arrow without an include": ({"top/a.cpp": "", "low/b.hpp": ""},
                                 ["README: top -> low: no include of top/ uses it"]),
    "folder without a line": ({"top/a.cpp": '#include "low/b.hpp"\n', "low/b.hpp": "",
                               "extra/c.cpp": ""},
                              ["extra/: a folder without an arrow line in README.md"]),
}


def run_case(check, files, readme=README):
    with tempfile.TemporaryDirectory() as root:
        with open(os.path.join(root, "README.md"), "w", encoding="utf-8") as out:
            out.write(readme)
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            for folder in (os.path.dirname(path),):
                open(os.path.join(root, folder, "CMakeLists.txt"), "a", encoding="utf-8").close()
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        return subprocess.run([sys.executable, "-B", check, root], capture_output=True, text=True,
                              check=False)


def main():
    check = sys.argv[1]
    failures = []
    for name, (files, expected) in CASES.items():
        result = run_case(check, files)
        if (result.returncode == 0) != (not expected):
            failures.append(f"{name}: status {result.returncode}\n{result.stdout}")
        failures += [f"{name}: no \"{fault}\" in\n{result.stdout}" for fault in expected
                     if fault not in result.stdout]
    upward = README.replace("low      ->\n", "low      -> top\n")
    result = run_case(check, {"top/a.cpp": '#include "low/b.hpp"\n',
                              "low/b.hpp": '#include "top/a.hpp"\n', "top/a.hpp": ""}, upward)
    if "README: low -> top: the arrow points up the list" not in result.stdout:
        failures.append(f"an arrow up the list is not refused:\n{result.stdout}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
