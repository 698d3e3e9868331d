"""Runs the journeys named on the command line, or all; one line each, then the summary."""

import os
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import harness  # noqa: E402
from registry import JOURNEYS  # noqa: E402
import basics  # noqa: E402,F401
import faults  # noqa: E402,F401
import desk_windows  # noqa: E402,F401
import desk_add  # noqa: E402,F401
import desk_install  # noqa: E402,F401
import desk_list  # noqa: E402,F401
import desk_edit  # noqa: E402,F401
import desk_codepage  # noqa: E402,F401
import desk_pdb  # noqa: E402,F401
import desk_sound  # noqa: E402,F401

SHOTS = os.path.join(harness.ROOT, "build", "journeys")


def report(journey, failure):
    print("  expected: %s" % failure)
    for program in journey.programs:
        print("  accessible tree of %s:" % program.name)
        print("    " + program.tree().replace("\n", "\n    "))
        output = program.output().strip()
        print("  output of %s:%s" % (program.name, ("\n    " + output.replace("\n", "\n    ")) if output else " none"))
    os.makedirs(SHOTS, exist_ok=True)
    shot = journey.screenshot(os.path.join(SHOTS, "%s.png" % journey.name))
    if shot:
        print("  screenshot: %s" % shot)


def main(argv):
    if argv[:1] == ["--list"]:
        for name, entry in JOURNEYS.items():
            print("%-24s %s" % (name, entry.doc))
        return 0
    unknown = [name for name in argv if name not in JOURNEYS]
    if unknown:
        print("journeys: no journey named %s (--list shows them)" % ", ".join(unknown), file=sys.stderr)
        return 2
    chosen = argv or list(JOURNEYS)
    passed = failed = retried = 0
    began = time.monotonic()
    for name in chosen:
        error = run_one(name)
        if error is not None:
            # A real desktop has timing a journey cannot always wait out; a failure is shown in
            # full and tried once more, and a pass on that try is counted apart.
            error = run_one(name, label="again")
            retried += error is None
        if error is None:
            passed += 1
        else:
            failed += 1
    print("journeys took %.0f s" % (time.monotonic() - began))
    print("journeys: %d passed, %d failed; %d of the passes on a second try" % (passed, failed, retried))
    return 1 if failed else 0


def run_one(name, label="pass"):
    """Runs one journey in a fresh home; its failure, or None."""
    journey = harness.Journey(name)
    start = time.monotonic()
    try:
        JOURNEYS[name].function(journey)
        error = None
    except harness.Failed as failure:
        error = str(failure)
    except Exception:
        error = "an error in the journey itself:\n" + traceback.format_exc()
    seconds = time.monotonic() - start
    print("%s %-24s %5.1f s" % (label if error is None else "FAIL", name, seconds), flush=True)
    if error is not None:
        report(journey, error)
    journey.close()
    sys.stdout.flush()
    return error


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
