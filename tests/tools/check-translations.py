#!/usr/bin/env python3
"""Fails when a catalogue is not complete: a text untranslated, obsolete or vanished, or a text of
the sources missing from it (found by updating a copy of the catalogue from the sources).

    check-translations.py LUPDATE SOURCE_FOLDER CATALOGUE.ts...
"""

import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(ts_path):
    """(context, source, plural) of every message, with its translation element."""
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            key = (name, message.findtext("source", ""), message.get("numerus") == "yes")
            yield key, message.find("translation")


def unfinished(translation):
    if translation.get("type") in ("unfinished", "obsolete", "vanished"):
        return translation.get("type")
    forms = translation.findall("numerusform")
    texts = [form.text for form in forms] if forms else [translation.text]
    return "empty" if not all(texts) else None


def check(lupdate, sources, ts_path):
    faults = []
    committed = {}
    for key, translation in messages(ts_path):
        committed[key] = translation
        why = unfinished(translation)
        if why:
            faults.append(f"{why}: {key[0]}: {key[1]!r}")
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, os.path.basename(ts_path))
        shutil.copyfile(ts_path, copy)
        run = subprocess.run([lupdate, "-silent", "-locations", "none", "-extensions", "cpp,h",
                              # The includes from the repository's root, as the build resolves them,
                              # so that a class's namespace is part of its context there too.
                              "-I", os.path.dirname(os.path.abspath(sources)), sources, "-ts", copy],
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"{lupdate} failed:\n{run.stderr}")
        current = {key for key, _ in messages(copy)}
    faults += [f"not in the catalogue: {key[0]}: {key[1]!r}" for key in sorted(current - committed.keys())]
    faults += [f"no longer in the sources: {key[0]}: {key[1]!r}" for key in sorted(committed.keys() - current)]
    for fault in faults:
        print(f"{ts_path}: {fault}")
    return not faults


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    results = [check(argv[1], argv[2], path) for path in argv[3:]]
    if not all(results):
        print("Update the catalogues with the build's update_translations target, then translate.")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
