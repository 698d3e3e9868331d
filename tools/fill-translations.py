#!/usr/bin/env python3
"""Fills the translations of Qt catalogues (.ts) from a table of words.

The table has one text a line: context, English, Japanese, German, separated by tabs, with
newlines, tabs and backslashes written as \\n, \\t and \\\\. A text is found by its context and
English words, else by its English words alone; printf-style %s and %d in the table count as
%1, %2, ... in their order. A text with a number (%n) may give its plural forms in one cell,
separated by " || " (German: singular || plural); a single form serves every form. Texts the
table lacks are left as they are, and named on stderr.

    tools/fill-translations.py res/translations/words.tsv res/translations/tonaro2_*.ts
"""

import re
import sys
import xml.etree.ElementTree as ET

COLUMNS = {"ja": 2, "de": 3}
# How many plural forms Qt's catalogues give each language.
PLURAL_FORMS = {"ja": 1, "de": 2}


def unescape(field):
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), field)


def qt_placeholders(text):
    """Turns %s and %d into %1, %2, ... in their order, as Qt's arg() numbers them."""
    counter = iter(range(1, 100))
    return re.sub(r"%[sd]", lambda _: f"%{next(counter)}", text)


def read_words(path):
    by_context, by_english = {}, {}
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 4:
                sys.exit(f"{path}:{number}: expected context, English, Japanese and German")
            context, english, *words = [qt_placeholders(unescape(f)) for f in fields[:4]]
            row = [context, english] + words
            by_context[(context, english)] = row
            by_english.setdefault(english, row)
    return by_context, by_english


def fill(ts_path, by_context, by_english):
    tree = ET.parse(ts_path)
    root = tree.getroot()
    language = root.get("language", "").split("_")[0]
    if language not in COLUMNS:
        sys.exit(f"{ts_path}: no column for the language \u201c{language}\u201d")
    missing = 0
    for context in root.iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            source = message.findtext("source", "")
            row = by_context.get((name, source)) or by_english.get(source)
            words = row[COLUMNS[language]] if row else ""
            translation = message.find("translation")
            if not words:
                missing += 1
                print(f"{ts_path}: no words for {name}: {source!r}", file=sys.stderr)
                continue
            if translation.get("type") == "obsolete":
                continue
            translation.attrib.pop("type", None)
            translation.text = None
            for form in list(translation):
                translation.remove(form)
            if message.get("numerus") == "yes":
                forms = words.split(" || ")
                for index in range(PLURAL_FORMS[language]):
                    ET.SubElement(translation, "numerusform").text = forms[min(index, len(forms) - 1)]
            else:
                translation.text = words
    ET.indent(tree, space="    ")
    with open(ts_path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        out.write(ET.tostring(root, encoding="unicode"))
        out.write("\n")
    return missing


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    by_context, by_english = read_words(argv[1])
    missing = sum(fill(path, by_context, by_english) for path in argv[2:])
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
