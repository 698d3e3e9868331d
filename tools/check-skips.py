#!/usr/bin/env python3
"""Prints how many tests CTest skipped and why; fails unless every skip is the processor's.

Usage: check-skips.py NAME JUNIT_FILE   (the file of `ctest --output-junit`, NAME labels the run)

A test that skips says why on a line of its output that starts with one of two fixed prefixes
(tests/SkipReason.h has the GoogleTest helpers; other tests print the line themselves):

  "processor lacks: "       the processor lacks a feature the test needs (AVX2, say): a skip.
  "missing tool or data: "  a program, package or file the test needs is absent: a failure,
                            since tools/setup.sh installs everything the suite uses.

A skip with neither prefix, and a disabled test, count as failures too.
"""
import sys
import xml.etree.ElementTree as ElementTree

PROCESSOR = "processor lacks: "
MISSING = "missing tool or data: "


def reason(testcase):
    if testcase.get("status") == "disabled":
        return "disabled"
    for line in (testcase.findtext("system-out") or "").splitlines():
        if line.startswith((PROCESSOR, MISSING)):
            return line
    return "no reason given"


def main(name, junit):
    skips = [(testcase.get("name"), reason(testcase))
             for testcase in ElementTree.parse(junit).getroot().iter("testcase")
             if testcase.get("status") in ("notrun", "disabled")]
    print(f"{name}: {len(skips)} {'test' if len(skips) == 1 else 'tests'} skipped")
    for test, why in skips:
        print(f"  {test}: {why}")
    failing = [test for test, why in skips if not why.startswith(PROCESSOR)]
    if failing:
        print(f"{name}: {len(failing)} skipped for a missing tool or data file or without a processor "
              "reason; tools/setup.sh must install everything the tests use", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
