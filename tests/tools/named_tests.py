"""Every test the README and the tools name finds its tests: each ctest name
or pattern in backticks in README.md (`controller_Brask.RideBoardsim.*`,
`tools.demoStopsClean`; a "*" stands for anything), each `ctest -R` regular
expression in tools/, and each label the README or a `ctest -L`/`-LE` names,
matches at least one test of the build.

  named_tests.py SOURCE_DIR BUILD_DIR [CTEST]
"""
import fnmatch
import os
import re
import subprocess
import sys

# A test name as the README writes it: a test program's group, maybe with its
# edition, a dot, the rest (dots and stars allowed).
NAME = re.compile(r"`([A-Za-z][A-Za-z0-9]*(?:_[A-Za-z]+)?\.[A-Za-z*][A-Za-z0-9_.*]*)`")
# Names of files, not of tests, look the same: "circuiti.txt".
FILE_ENDINGS = {"txt", "cfg", "h", "cpp", "py", "md", "png", "dat", "hex", "kds", "sen", "csv", "pem", "eml",
                "log", "out", "mkv", "json", "danneggiato", "conf", "sh", "qm"}
README_LABEL = re.compile(r"label `([^`]+)`")
TOOLS_REGEX = re.compile(r"\bctest\b[^\n]*?\s(?:-R|--tests-regex)\s+('([^']*)'|\"([^\"]*)\"|([^\s)|;&]+))")
TOOLS_LABEL = re.compile(r"\bctest\b[^\n]*?\s-LE?\s+('([^']*)'|\"([^\"]*)\"|([^\s)|;&]+))")


CTEST = "ctest"


def ctest_names(build, *options):
    out = subprocess.run([CTEST, "-N", *options], cwd=build, stdout=subprocess.PIPE,
                         universal_newlines=True, check=True).stdout
    return re.findall(r"^\s*Test\s+#\d+:\s+(\S+)", out, re.M)


def group(name):
    return re.split(r"[._]", name, 1)[0]


def tool_scripts(source):
    folder = os.path.join(source, "tools")
    for entry in sorted(os.listdir(folder)):
        path = os.path.join(folder, entry)
        if os.path.isfile(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            if text.startswith("#!"):
                yield "tools/" + entry, text


def quoted(match):
    return next(g for g in match.groups()[1:] if g is not None)


def main():
    global CTEST
    source, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if len(sys.argv) > 3:
        CTEST = sys.argv[3]
    names = ctest_names(build)
    if not names:
        print("no tests in %s" % build)
        return 1
    groups = {group(n) for n in names}
    failures = []
    checked = 0
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        readme = f.read()
    for number, line in enumerate(readme.splitlines(), 1):
        for pattern in NAME.findall(line):
            if group(pattern) not in groups or pattern.rsplit(".", 1)[-1] in FILE_ENDINGS:
                continue
            checked += 1
            if not any(fnmatch.fnmatchcase(n, pattern) for n in names):
                failures.append("README.md:%d: `%s` names no test" % (number, pattern))
        for label in README_LABEL.findall(line):
            checked += 1
            if not ctest_names(build, "-L", "^%s$" % re.escape(label)):
                failures.append("README.md:%d: label `%s` is on no test" % (number, label))
    for path, text in tool_scripts(source):
        for number, line in enumerate(text.splitlines(), 1):
            for m in TOOLS_REGEX.finditer(line):
                checked += 1
                if not any(re.search(quoted(m), n) for n in names):
                    failures.append("%s:%d: ctest -R '%s' finds no test" % (path, number, quoted(m)))
            for m in TOOLS_LABEL.finditer(line):
                checked += 1
                if not ctest_names(build, "-L", quoted(m)):
                    failures.append("%s:%d: ctest -L '%s' finds no test" % (path, number, quoted(m)))
    for f in failures:
        print(f)
    print("%d of %d names and patterns find their tests" % (checked - len(failures), checked))
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
