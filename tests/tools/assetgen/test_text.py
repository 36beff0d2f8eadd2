"""Checks of the text table's sources: what the build refuses, and that the shipped sources pass."""
import os
import re
import shutil
import sys
import tempfile
import unittest

HERE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "assetgen"))
sys.path.insert(0, HERE)

sys.path.insert(0, os.path.join(HERE, "data"))

from data import plists  # noqa: E402
from text import items_text, strings  # noqa: E402


def source(entries):
    """A source file's bytes with every number, `entries` (number -> raw quoted body) overriding."""
    lines = ["# a test source"]
    for i in range(strings.COUNT):
        lines.append(f'{i} "{entries.get(i, "Text " + str(i))}"')
    return ("\n".join(lines) + "\n").encode("utf-8")


class TextSources(unittest.TestCase):
    def test_the_shipped_sources_pass_and_keep_the_english_texts(self):
        table = strings.build()
        self.assertEqual(sorted(table), sorted(strings.LANGUAGES))
        self.assertEqual(len(strings.LANGUAGES), 14)
        for lang, texts in table.items():
            self.assertEqual(len(texts), strings.COUNT, lang)
        en = table["en"]
        self.assertEqual(en[115], " All your progress would be lost. Are you sure you want to quit? ")
        self.assertEqual(en[97], "Daily\nChallenge")
        self.assertEqual(en[141], "Lasagnas Required: %d ")
        self.assertEqual([i for i, t in enumerate(en) if not t][:6], [76, 82, 109, 168, 169, 170])

    def test_a_line_is_read_with_its_escapes_and_spaces(self):
        texts = strings.parse(source({3: r' Say \"hi\"\n to %s\\ ', 4: ""}), "t.txt")
        self.assertEqual(texts[3], ' Say "hi"\n to %s\\ ')
        self.assertEqual(texts[4], "")

    def test_faulty_sources_are_refused_with_the_place(self):
        good = source({})
        cases = [
            ("missing entry", good.replace(b'\n17 "Text 17"', b""), "17"),
            ("number given twice", good + b'5 "again"\n', "twice"),
            ("number out of range", good + b'233 "more"\n', "outside"),
            ("malformed line", good + b"12 Text without quotes\n", "t.txt:235"),
            ("unknown escape", source({9: r"a\tb"}), "escape"),
            ("bare quote", source({9: 'a"b'}), "double quote"),
            ("not a placeholder", source({9: "100% sure"}), "placeholder"),
            ("malformed UTF-8", good.replace(b"Text 40", b"Text \xc3\x28"), "t.txt:42: not valid UTF-8"),
            ("truncated UTF-8", good + b'# \xe0\xb8\n', "UTF-8"),
        ]
        for name, data, where in cases:
            with self.subTest(name):
                with self.assertRaises(strings.TextSourceError) as caught:
                    strings.parse(data, "t.txt")
                self.assertIn(where, str(caught.exception))

    def test_translations_must_match_the_english_placeholders(self):
        english = strings.parse(source({43: "%s Lasagnas", 138: "CheckPoint %d for %d \\n now %d", 76: ""}), "en")
        cases = [
            ("same placeholders", {43: "%s lasagnes"}, None),
            ("literal percent", {43: "%s lasagnes 100%%"}, None),
            ("%d where English has %s", {43: "%d lasagnes"}, "placeholders"),
            ("one placeholder fewer", {138: "Point %d pour %d"}, "placeholders"),
            ("placeholder added", {12: "Score %d"}, "placeholders"),
            ("empty where English has a text", {12: ""}, "empty"),
            ("a text where English is empty", {76: "Extra"}, None),
        ]
        for name, entries, error in cases:
            with self.subTest(name):
                table = {lang: list(english) for lang in strings.LANGUAGES}
                for i, t in entries.items():
                    table["fr"][i] = t
                if error is None:
                    strings.check(table)
                    continue
                with self.assertRaises(strings.TextSourceError) as caught:
                    strings.check(table)
                self.assertIn("fr.txt", str(caught.exception))
                self.assertIn(error, str(caught.exception))

    def test_a_missing_language_stops_the_build(self):
        tmp = tempfile.mkdtemp()
        try:
            for lang in strings.LANGUAGES:
                if lang != "th":
                    shutil.copy(os.path.join(strings.SOURCE_DIR, lang + ".txt"), tmp)
            with self.assertRaises(strings.TextSourceError) as caught:
                strings.build(tmp)
            self.assertIn("'th'", str(caught.exception))
        finally:
            shutil.rmtree(tmp)


def numbers(text):
    return [n.replace(",", ".") for n in re.findall(r"\d+(?:[.,]\d+)?", text)]


class ItemTexts(unittest.TestCase):
    def test_each_language_keeps_the_numbers_and_names_items_as_its_text_table(self):
        items_text.check()
        table = strings.build()
        english = plists.gadgets(), plists.boosters()
        for lang in items_text.LANGUAGES:
            with self.subTest(lang):
                localized = plists.gadgets(lang, table[lang]), plists.boosters(lang, table[lang])
                for ref, loc in zip(english, localized):
                    self.assertEqual(list(ref), list(loc))
                    for key in ref:
                        for field, value in ref[key].items():
                            if isinstance(value, dict):  # a gadget level
                                self.assertEqual({k: v for k, v in value.items() if k not in ("Title", "Description")},
                                                 {k: v for k, v in loc[key][field].items()
                                                  if k not in ("Title", "Description")})
                            elif field.startswith("Description"):
                                # The numbers a description states survive translation.
                                for n in numbers(value):
                                    self.assertIn(n, numbers(loc[key][field]), (key, field))
                self.assertEqual(localized[0]["Jetpack"]["Title"], table[lang][75])
                self.assertEqual(localized[1]["Anchor"]["Title"], table[lang][89])

    def test_faulty_item_texts_stop_the_build(self):
        with self.assertRaises(ValueError):
            items_text.translate("Glide for 4 s over the fire.", "fr")
        with self.assertRaises(ValueError):
            items_text.check(list(strings.LANGUAGES) + ["xx"])
        saved = items_text.LANGUAGES["de"]
        try:
            items_text.LANGUAGES["de"] = saved[:-1] + ["Lauf schnell."]  # lost its {a} and {b}
            with self.assertRaises(ValueError):
                items_text.check()
        finally:
            items_text.LANGUAGES["de"] = saved


if __name__ == "__main__":
    unittest.main()
