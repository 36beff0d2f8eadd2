"""The game's text table: every numbered text in every language of the game.

The sources are the files in strings/, one per language (en.txt is the
reference; the file format is described at its top). build() reads them all,
checks them against each other and returns the table that the game reads as
"LocalizedText.plist": a dictionary of language code -> array of COUNT texts.

A source is refused (TextSourceError, naming the file and line) when it is not
valid UTF-8, when a line is malformed, when a number is missing, repeated or out
of range, when a language's file is missing, when a translation leaves out a
text that English has, or when its placeholders (%d, %s) differ from the
English ones in kind, count or order: the game fills them with printf-style
formatting, so a mismatch would print garbage or read the wrong argument.
"""

import os
import re

COUNT = 233  # texts 0 to 232

# The table's languages, by the name of their column and source file.
LANGUAGES = ("en", "zht", "zh", "fr", "it", "de", "es", "ru", "ko", "ja", "pt", "id", "th", "ms")

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "strings")

_LINE = re.compile(r'^(\d+) "(.*)"\s*$')
_ESCAPES = {"n": "\n", '"': '"', "\\": "\\"}
# A conversion the game's formatting understands: %d, %s or a literal %%.
_CONVERSION = re.compile(r"%(.)?", re.S)


class TextSourceError(ValueError):
    pass


def _unescape(body, where):
    out = []
    i = 0
    while i < len(body):
        ch = body[i]
        if ch == "\\":
            nxt = body[i + 1] if i + 1 < len(body) else ""
            if nxt not in _ESCAPES:
                raise TextSourceError(f"{where}: unknown escape \\{nxt}")
            out.append(_ESCAPES[nxt])
            i += 2
            continue
        if ch == '"':
            raise TextSourceError(f"{where}: a double quote inside the text must be written \\\"")
        out.append(ch)
        i += 1
    return "".join(out)


def placeholders(text, where="text"):
    """The text's conversions in order, e.g. ["%d", "%s"]; "%%" is a literal and not listed."""
    found = []
    for m in _CONVERSION.finditer(text):
        kind = m.group(1)
        if kind == "%":
            continue
        if kind not in ("d", "s"):
            raise TextSourceError(f"{where}: '%{kind or ''}' is not a placeholder the game fills (%d, %s or %%)")
        found.append("%" + kind)
    return found


def parse(data, name):
    """The COUNT texts of one source file's bytes; `name` names it in errors."""
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        line = data[:e.start].count(b"\n") + 1
        raise TextSourceError(f"{name}:{line}: not valid UTF-8 (byte {e.start})") from None
    if text.startswith("\ufeff"):
        text = text[1:]
    entries = {}
    for number, line in enumerate(text.split("\n"), 1):
        where = f"{name}:{number}"
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        m = _LINE.match(line.rstrip("\r"))
        if not m:
            raise TextSourceError(f'{where}: expected NUMBER "TEXT", got {line!r}')
        index = int(m.group(1))
        if index >= COUNT:
            raise TextSourceError(f"{where}: text number {index} is outside 0 to {COUNT - 1}")
        if index in entries:
            raise TextSourceError(f"{where}: text number {index} is given twice")
        entries[index] = _unescape(m.group(2), where)
        placeholders(entries[index], where)
    missing = [i for i in range(COUNT) if i not in entries]
    if missing:
        shown = ", ".join(str(i) for i in missing[:10]) + (" ..." if len(missing) > 10 else "")
        raise TextSourceError(f"{name}: text number(s) {shown} missing")
    return [entries[i] for i in range(COUNT)]


def check(table):
    """Checks a whole table (language -> COUNT texts) against the English column."""
    for lang in LANGUAGES:
        if lang not in table:
            raise TextSourceError(f"language '{lang}' has no text source")
    english = table["en"]
    for lang in LANGUAGES:
        for index, (ref, text) in enumerate(zip(english, table[lang])):
            where = f"{lang}.txt: text {index}"
            if ref and not text:
                raise TextSourceError(f"{where} is empty, English has {ref!r}")
            if text and placeholders(text, where) != placeholders(ref, where):
                raise TextSourceError(f"{where}: placeholders {placeholders(text)} differ from English "
                                      f"{placeholders(ref)} ({text!r})")


def load(source_dir=SOURCE_DIR):
    table = {}
    for lang in LANGUAGES:
        path = os.path.join(source_dir, lang + ".txt")
        if not os.path.exists(path):
            raise TextSourceError(f"language '{lang}' has no text source ({path})")
        with open(path, "rb") as f:
            table[lang] = parse(f.read(), lang + ".txt")
    return table


def build(source_dir=SOURCE_DIR):
    """The checked table, ready to be written as a property list."""
    table = load(source_dir)
    check(table)
    return {lang: table[lang] for lang in LANGUAGES}
