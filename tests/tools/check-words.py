#!/usr/bin/env python3
"""Checks the Japanese and German words of res/translations/words.tsv against the program.

Each line is "context<TAB>English<TAB>Japanese<TAB>German" with tabs, newlines and backslashes
escaped. Every text of the string table must be there, translated, with the same placeholders and
one Alt letter wherever the English has one; the letters of each menu, and of the menu bar with
the main window's buttons, must differ, or Alt+letter reaches only the first of them. The words and
the translated help pages are built into the program, where lintian reads them as English: none
may be a word its spelling check corrects ("Programm"), or the package check fails. Each menu
command a help page names ("File > Add...") must be one of that menu, in the page's language.

Usage: check-words.py <source folder>
"""

import ast
import re
import sys
from collections import Counter
from pathlib import Path

LANGUAGES = ("Japanese", "German")
PLACEHOLDER = re.compile(r"%(?:[1-9]|[sdn])")
# "&&" shows one ampersand; any other "&" marks the Alt letter that follows it.
MNEMONIC = re.compile(r"&(?!&)(.)")
# Japanese menus keep the Latin letter in brackets after the word: "ファイル(&F)".
JAPANESE_MNEMONIC = re.compile(r"\(&[A-Z0-9]\)(?:\.\.\.)?(?:\n|$)")
# Undo and Redo show the name of the edit in the same menu item, under the same Alt letter.
ITEMS_WITH_THEIR_EDIT = (("kMenuUndo", "kMenuUndoWhat"), ("kMenuRedo", "kMenuRedoWhat"))


# Menu texts kept outside the string table, by their translation context.
MENU_CONTEXTS = {}


def translated(words, english, index, missing=""):
    """The words of a menu or string-table text in the language of the column index."""
    context = MENU_CONTEXTS.get(english, "StringTable")
    return words.get((context, numbered(english)), [missing] * 2)[index]


def unescape(field):
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n"}.get(m.group(1), m.group(1)), field)


def read_words(path):
    words, problems = {}, []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        fields = [unescape(field) for field in line.split("\t")]
        if len(fields) != 4:
            problems.append(f"{path.name}:{number}: {len(fields)} fields, not 4")
            continue
        if (fields[0], numbered(fields[1])) in words:
            problems.append(f"{path.name}:{number}: {fields[1]!r} twice in {fields[0] or 'no context'}")
        words[(fields[0], numbered(fields[1]))] = fields[2:]
    return words, problems


def literals(code):
    """The C++ string literals of a piece of code, as Python strings."""
    return [ast.literal_eval(literal) for literal in re.findall(r'"(?:[^"\\]|\\.)*"', code)]


def numbered(text):
    """printf's %s and %d as Qt's %1, %2, ... in their order, so either style of a text matches."""
    counter = iter(range(1, 100))
    return re.sub(r"%[sd]", lambda _: f"%{next(counter)}", text)


def string_table(root):
    """The string table's texts by their key ("kIdsWarning", "kMenuFile")."""
    code = (root / "app/common/StringTable.cpp").read_text(encoding="utf-8")
    table = {}
    for key, value in re.findall(r"\{(?:TemplateText::)?(k\w+),(.*?)\},?\n", code, re.S):
        parts = literals(value)
        if "QT_TRANSLATE" in value:
            parts = parts[1:]  # the first names the context
        if parts:
            table[key] = "".join(parts)
    synth = (root / "preview/SynthLibrary.h").read_text(encoding="utf-8")
    return table, re.findall(r'kSynthMissingMessage = ("[^"]*")', synth)


def menu_groups(root, table):
    """The texts that share Alt letters: each menu, and the menu bar with the window's buttons."""
    code = (root / "app/main/Commands.cpp").read_text(encoding="utf-8")
    groups = {"menu bar and buttons": set()}
    for block in re.findall(r"\{\.id = .*?\.enabled = &\w+\}", code, re.S):
        menu = re.search(r"\.menu = TemplateText::(\w+)", block)
        if menu:
            groups["menu bar and buttons"].add(table[menu.group(1)])
            group = groups.setdefault(table[menu.group(1)], set())
            group.add(table[re.search(r"\.text = TemplateText::(\w+)", block).group(1)])
        button = re.search(r"CommandButton\{\"\w+\", TemplateText::(\w+)", block)
        if button:
            groups["menu bar and buttons"].add(table[button.group(1)])
    # Edit > Handheld Language, a sub-menu of its own with its texts in its own context.
    handheld = (root / "app/main/HandheldLanguage.cpp").read_text(encoding="utf-8")
    context = "CHandheldLanguageTexts"
    title = re.search(r'QMenu\(Translated\(QT_TRANSLATE_NOOP\("\w+", "([^"]*)"\)\)', handheld).group(1)
    items = set(re.findall(r'"action\w+", QT_TRANSLATE_NOOP\("\w+", "([^"]*)"\)', handheld))
    MENU_CONTEXTS.update({text: context for text in items | {title}})
    groups[table["kMenuEdit"]].add(title)
    groups[title] = items
    return groups


HELP_FOLDERS = {"": None, "ja": 0, "de": 1}  # the help pages' folder, and their column of the words
MENU_PATH = re.compile(r'<span class="ui">([^<>]*?) &gt; ([^<>]*)</span>')


def shown(text):
    """A menu text as a page names it, without its Alt letter."""
    return re.sub(r"\(&.\)|&(?=.)", "", text)


def check_help_menus(root, words, groups):
    problems = []
    for folder, index in HELP_FOLDERS.items():
        def word(english):
            return shown(english if index is None else translated(words, english, index))
        menus = {word(title): {word(item) for item in items} for title, items in groups.items()}
        for page in sorted((root / "res/help" / folder).glob("*.html")):
            text = re.sub(r"\s+", " ", page.read_text(encoding="utf-8"))  # as the page shows it
            for menu, item in MENU_PATH.findall(text):
                if item not in menus.get(menu, ()):
                    problems.append(f"help/{folder + '/' if folder else ''}{page.name}: no {item!r} in the menu {menu!r}")
    return problems


LINTIAN_CORRECTIONS = Path("/usr/share/lintian/data/spelling/corrections")


def lintian_misspellings(texts):
    """The words of the texts that lintian's spelling check would report, when lintian is there."""
    if not LINTIAN_CORRECTIONS.exists():
        return []
    corrections = {}
    for line in LINTIAN_CORRECTIONS.read_text(encoding="utf-8").splitlines():
        if "||" in line and not line.startswith("#"):
            wrong, right = line.split("||", 1)
            corrections[wrong.lower()] = right
    words = {word for text in texts for word in re.findall(r"[^\W\d_]+", text)}
    return sorted(f"{word!r}, which lintian corrects to {corrections[word.lower()]!r}"
                  for word in words if word.lower() in corrections)


def check_menu_letters(words, table, groups):
    problems = []
    for name, group in groups.items():
        for index, language in enumerate(LANGUAGES):
            letters = Counter()
            for english in group:
                letters.update(letter.lower() for letter in MNEMONIC.findall(translated(words, english, index, english)))
            clashes = sorted(letter for letter, count in letters.items() if count > 1)
            if clashes:
                problems.append(f"{language} {name!r}: Alt letters {clashes} used twice")
    for plain, named in ITEMS_WITH_THEIR_EDIT:
        for index, language in enumerate(LANGUAGES):
            letters = [MNEMONIC.findall(translated(words, table[key], index)) for key in (plain, named)]
            if letters[0] != letters[1]:
                problems.append(f"{language} {table[named]!r}: Alt letter {letters[1]} for {letters[0]}")
    return problems


def check_translation(english, translation, language):
    """Checks a translation, each of its plural forms (" || " apart) on its own."""
    forms = translation.split(" || ")
    if len(forms) > 1:
        return [problem for form in forms for problem in check_translation(english, form, language)]
    problems = []
    if english and not translation:
        problems.append("untranslated")
    if Counter(PLACEHOLDER.findall(numbered(english))) != Counter(PLACEHOLDER.findall(numbered(translation))):
        problems.append(f"placeholders {PLACEHOLDER.findall(translation)} for {PLACEHOLDER.findall(english)}")
    wanted = len(MNEMONIC.findall(english))
    if len(MNEMONIC.findall(translation)) != wanted:
        problems.append(f"{len(MNEMONIC.findall(translation))} Alt letters for {wanted}")
    elif wanted and language == "Japanese" and not JAPANESE_MNEMONIC.search(translation):
        problems.append("Alt letter not as a \"(&X)\" suffix")
    return [f"{language} {translation!r} of {english!r}: {problem}" for problem in problems]


def main(root):
    root = Path(root)
    words, problems = read_words(root / "res/translations/words.tsv")
    table, synth_messages = string_table(root)
    sources = list(table.values()) + [ast.literal_eval(message) for message in synth_messages]
    for english in sources:
        if ("StringTable", numbered(english)) not in words:
            problems.append(f"not translated: {english!r}")
    for (_, english), translations in words.items():
        for language, translation in zip(LANGUAGES, translations):
            problems += check_translation(english, translation, language)

    groups = menu_groups(root, table)
    problems += check_menu_letters(words, table, groups)
    del groups["menu bar and buttons"]
    problems += check_help_menus(root, words, groups)

    built_in = [translation for translations in words.values() for translation in translations]
    built_in += [page.read_text(encoding="utf-8") for page in sorted(root.glob("res/help/*/*.html"))]
    problems += [f"built into the program: {word}" for word in lintian_misspellings(built_in)]

    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
