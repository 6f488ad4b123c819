#!/usr/bin/env bash
# run_test.sh TEST [FILTER]: runs one of CTest's tests (services_tests,
# window_smoke, ...; `ctest --test-dir build -N` lists them) as CTest runs it,
# in a room of its own and, for the services' tests, on a private session
# bus, after building what it runs. FILTER picks GoogleTest cases
# ('Suite.Case', 'Ways/DiskFillsUp.*'); every case's outcome is shown.
# BUILD_DIR as for test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
if (($# < 1 || $# > 2)); then
  echo "usage: run_test.sh TEST [FILTER]" >&2
  exit 2
fi
[[ -f $build/CTestTestfile.cmake ]] || {
  echo "No tests in $build: run bash scripts/test.sh first." >&2
  exit 2
}
# The test's command, folder and environment as CTest has them.
exec python3 - "$build" "$@" <<'EOF'
import json, os, subprocess, sys, tempfile

build, name = sys.argv[1], sys.argv[2]
# Asked through a folder of its own, so CTest's log of a run going on in the
# build folder stays as it is.
with tempfile.TemporaryDirectory() as asking:
    with open(os.path.join(asking, "CTestTestfile.cmake"), "w") as listing:
        listing.write('subdirs("%s")\n' % os.path.abspath(build).replace("\\", "/").replace('"', '\\"'))
    listed = subprocess.run(["ctest", "--test-dir", asking, "--show-only=json-v1"], check=True,
                            capture_output=True, text=True)
tests = {test["name"]: test for test in json.loads(listed.stdout)["tests"]}
if name not in tests:
    sys.exit(f"No test {name} in {build}; there are: {' '.join(sorted(tests))}")
test = tests[name]
# The whole output of a run by hand, not only the failing cases.
command = [arg for arg in test["command"] if arg != "--gtest_brief=1"]
environment = dict(os.environ)
folder = os.path.abspath(build)
for prop in test.get("properties", []):
    if prop["name"] == "ENVIRONMENT":
        environment.update(item.split("=", 1) for item in prop["value"])
    elif prop["name"] == "ENVIRONMENT_MODIFICATION":
        for item in prop["value"]:
            variable, change = item.split("=", 1)
            kind, _, value = change.partition(":")
            if kind == "set":
                environment[variable] = value
            elif kind in ("unset", "reset"):
                environment.pop(variable, None)
            else:
                sys.exit(f"{name}: run_test.sh does not know ENVIRONMENT_MODIFICATION {item}")
    elif prop["name"] == "WORKING_DIRECTORY":
        folder = prop["value"]
if len(sys.argv) > 3:
    environment["GTEST_FILTER"] = sys.argv[3]

# The programs it runs from the build folder, built as they are now.
top = os.path.realpath(build) + os.sep
inside = [os.path.relpath(os.path.realpath(arg), top) for arg in command if os.path.realpath(arg).startswith(top)]
built = [path for path in inside if subprocess.run(["ninja", "-C", build, "-t", "query", path],
                                                   capture_output=True).returncode == 0]
if built:
    made = subprocess.run(["ninja", "-C", build, "--quiet"] + built, capture_output=True, text=True)
    sys.stdout.write(made.stdout.replace("ninja: no work to do.\n", ""))
    sys.stderr.write(made.stderr)
    if made.returncode != 0:
        sys.exit(made.returncode)
sys.stdout.flush()
os.chdir(folder)
os.execvpe(command[0], command, environment)
EOF
