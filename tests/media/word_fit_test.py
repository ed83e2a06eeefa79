"""Words drawn into pictures fit them in every language, and a letter the font lacks stops the build.

    python3 tests/media/word_fit_test.py [FONT_DIR]

Draws the interface pictures with the longest words our translators are
likely to write (and some longer still), then measures the ink of every
drawn word with the font's own glyph outlines: it must stay inside the box
its picture gives it and inside the picture. Readable words keep a readable
size, and a sentence too long for one line takes two where the picture has
room. A translation or a Russian letter the font cannot draw must fail.
"""

from __future__ import annotations

import contextlib
import io
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "media"))
import lettering  # noqa: E402
import pictures_interface as interface  # noqa: E402
import pictures_objects as objects  # noqa: E402
from svg_drawing import lettering_font  # noqa: E402

FONT_DIR = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else Path("/usr/share/fonts/truetype")
FONT = lettering.Font(lettering_font(FONT_DIR, "word_fit_test"))
SVG = "{http://www.w3.org/2000/svg}"

# Long words of real languages: each must fit at a readable size.
LONG_WORDS = {
    "Play!": "Spielen!",
    "Tiny": "Pequenininho",
    "Easy": "Facilíssimo",
    "Normal": "Mittel",
    "Hard": "Difícil",
    "Lucky!": "Glück gehabt!",
    "Grown-ups only": "Только для взрослых",
    "Grown-ups only: type the answer": "Nur für Erwachsene: Antwort eintippen",
    "Type the answer to go on:": "Digite a resposta para continuar:",
    "Three wrong answers.": "Три неверных ответа.",
    "The keys rest for half a minute.": "Die Tasten ruhen eine halbe Minute.",
    "Time to rest": "Hora de descansar",
    "A grown-up can let you play on.": "Взрослый может разрешить тебе играть дальше.",
    "Grown-ups' corner": "Cantinho dos adultos",
}
# Far longer than any translation: shrunk or broken, but still inside the box.
OVERLONG = {english: f"{word} {word} {word}" for english, word in LONG_WORDS.items()}
# Has the room for a second line, so it breaks rather than shrinks.
BREAKS = ("ui/rest_panel", LONG_WORDS["A grown-up can let you play on."])


def drawn_words(svg: str, texts: set[str]) -> list[tuple[str, float, float, float]]:
    """(text, centre x, baseline, size) of every drawn text that is one of `texts` or a line of one."""
    found = []
    for element in ET.fromstring(svg).iter(f"{SVG}text"):
        text = element.text or ""
        if len(text) > 1 and any(text in whole for whole in texts):
            found.append((text, float(element.get("x")), float(element.get("y")), float(element.get("font-size"))))
    return found


def ink_box(text: str, cx: float, baseline: float, size: float) -> tuple[float, float, float, float]:
    """Where the text's ink lies, with the widest outline the pictures draw round a word."""
    left, right, top, bottom = FONT.ink(text)
    start = cx - FONT.width(text) * size / 2
    rim = interface.OUTLINE * size / 2
    return (start + left * size - rim, baseline + top * size - rim,
            start + right * size + rim, baseline + bottom * size + rim)


def inside(box: tuple[float, float, float, float], outer: tuple[float, float, float, float]) -> bool:
    slack = 0.5  # the pictures' numbers are written to two decimals
    return (box[0] >= outer[0] - slack and box[2] <= outer[2] + slack
            and box[1] >= outer[1] - slack and box[3] <= outer[3] + slack)


class WordsFit(unittest.TestCase):
    def draw(self, words: dict[str, str]) -> dict[str, interface.Drawing]:
        with contextlib.redirect_stdout(io.StringIO()):
            return interface.pictures(FONT, lambda text: words.get(text, text))

    def check_fit(self, words: dict[str, str], readable: bool) -> None:
        texts = set(words.values())
        checked = 0
        for picture_id, drawing in self.draw(words).items():
            for text, cx, baseline, size in drawn_words(drawing.svg(), texts):
                checked += 1
                ink = ink_box(text, cx, baseline, size)
                with self.subTest(picture=picture_id, text=text):
                    self.assertTrue(inside(ink, (0, 0, drawing.width, drawing.height)),
                                    f"{text!r} at {ink} runs off the picture")
                    self.assertTrue(any(inside((ink[0], 0, ink[2], 0), (box[0], 0, box[2], 0))
                                        for box in drawing.word_boxes),
                                    f"{text!r} at {ink} leaves every box of {drawing.word_boxes}")
                    if readable:
                        self.assertGreaterEqual(size, lettering.READABLE_SIZE)
        self.assertGreaterEqual(checked, len(words), "fewer words drawn than translated")

    def test_long_words_fit_at_a_readable_size(self):
        self.check_fit(LONG_WORDS, readable=True)

    def test_overlong_words_still_stay_inside(self):
        self.check_fit(OVERLONG, readable=False)

    def test_a_sentence_takes_two_lines_where_there_is_room(self):
        picture_id, sentence = BREAKS
        lines = drawn_words(self.draw(LONG_WORDS)[picture_id].svg(), {sentence})
        self.assertEqual(len(lines), 2)
        self.assertEqual(" ".join(line for line, *_ in lines), sentence)

    def test_english_words_keep_their_size(self):
        english = {word: word for word in LONG_WORDS}
        for text, _x, _y, size in drawn_words(self.draw(english)["ui/diff_normal"].svg(), {"Normal"}):
            self.assertAlmostEqual(size, 73.44, places=1)


def po_folder(folder: Path, code: str, entries: dict[str, str]) -> Path:
    lines = ['msgid ""', 'msgstr ""', '"Content-Type: text/plain; charset=UTF-8\\n"', ""]
    for english, translated in entries.items():
        lines += [f'msgid "{english}"', f'msgstr "{translated}"', ""]
    (folder / f"{code.replace('-', '_')}.po").write_text("\n".join(lines))
    return folder


class Languages(unittest.TestCase):
    def drawn_in(self, code: str, po_dir: Path) -> tuple[dict, list[str], str]:
        printed = io.StringIO()
        with contextlib.redirect_stdout(printed):
            drawings, own = interface.drawn_in(code, FONT, po_dir)
        return drawings, own, printed.getvalue()

    def test_a_letter_the_font_lacks_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            po_dir = po_folder(Path(folder), "de", {"Hard": "難しい"})
            with self.assertRaises(SystemExit) as stop:
                self.drawn_in("de", po_dir)
            self.assertIn("難", str(stop.exception))

    def test_a_missing_translation_is_drawn_in_english_with_one_warning(self):
        with tempfile.TemporaryDirectory() as folder:
            po_dir = po_folder(Path(folder), "pt-BR", {"Hard": "Difícil"})
            drawings, own, printed = self.drawn_in("pt-BR", po_dir)
        self.assertIn("Difícil", drawings["ui/diff_hard"].words())
        self.assertIn("Play!", drawings["ui/btn_start"].words())
        self.assertEqual(len(printed.splitlines()), 1, printed)
        self.assertIn("'Play!'", printed)
        self.assertNotIn("'Hard'", printed)

    def test_every_picture_with_a_word_is_drawn_again_even_without_a_po_file(self):
        with tempfile.TemporaryDirectory() as folder:
            drawings, own, printed = self.drawn_in("nl", Path(folder))
        self.assertEqual(len(printed.splitlines()), 1, printed)
        for picture_id in ("ui/btn_start", "ui/diff_tiny_on", "ui/lucky_popup", "ui/gate_panel_wide",
                           "ui/gate_wait", "ui/rest_panel", "ui/corner_panel"):
            self.assertIn(picture_id, own)
        for picture_id in ("ui/title", "ui/btn_home", "ui/score_5", "ui/cat_0"):
            self.assertNotIn(picture_id, own)

    def test_russian_has_its_own_alphabet_tile(self):
        with tempfile.TemporaryDirectory() as folder:
            drawings, own, _printed = self.drawn_in("ru", Path(folder))
        self.assertIn("ui/cat_0", own)
        self.assertEqual(drawings["ui/cat_0"].words(), ["А", "Б", "В"])


class Letters(unittest.TestCase):
    def objects(self) -> dict:
        import json
        return json.loads((objects.HERE / "objects.json").read_text())

    def test_every_letter_of_both_alphabets_is_in_the_font(self):
        objects.check_letters(FONT, self.objects())

    def test_the_russian_letters_replace_the_alphabet_sets_in_their_own_folder(self):
        with tempfile.TemporaryDirectory() as folder:
            out = Path(folder)
            russian = objects.cyrillic_catalogue(out, self.objects(), "")
        self.assertEqual(russian.out, out / "languages" / "ru")
        names = [name for name, _letter in self.objects()["cyrillic"]["letters"]]
        for set_id, folder_name in (("objects/alphabet", "cyrillic"), ("objects/lowercase", "cyrillic_small")):
            ids = russian.sets[set_id]
            self.assertEqual(ids, [f"objects/{folder_name}/{name}" for name in names])
            self.assertEqual([russian.pictures[i]["name"] for i in ids], names)
            self.assertEqual(russian.pictures[ids[0]]["file"], f"pictures/cards/objects/{folder_name}/cyr_a.png")
            sha = russian.pictures[f"objects/{folder_name}/cyr_sha"]["look_alikes"]
            self.assertEqual(sha, [f"objects/{folder_name}/cyr_shcha", f"objects/{folder_name}/cyr_tse"])
            self.assertIn(f"objects/{folder_name}/cyr_e", russian.pictures[f"objects/{folder_name}/cyr_ze"]["look_alikes"])
        self.assertEqual(russian.sets["covers/alphabet"], [f"covers/cyrillic/{k}" for k in range(1, 6)])
        self.assertEqual(set(russian.sets), {"objects/alphabet", "objects/lowercase", "covers/alphabet"})

    def test_a_letter_the_font_lacks_fails(self):
        letters = self.objects()
        letters["cyrillic"]["letters"].append(["cyr_omega", "ꙮ"])
        with self.assertRaises(SystemExit) as stop:
            objects.check_letters(FONT, letters)
        self.assertIn("cyr_omega", str(stop.exception))


if __name__ == "__main__":
    unittest.main()
