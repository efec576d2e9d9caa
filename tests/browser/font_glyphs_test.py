#!/usr/bin/python3
"""The browser build's cut-down font (scripts/font-subset) has a glyph for every character the
game can show: every string of the scenes, prefabs and other asset files, and every string
literal of the code. Run: /usr/bin/python3 tests/browser/font_glyphs_test.py"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

from fontTools.ttLib import TTFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def json_strings(value):
    """Every key and string value in a parsed JSON document."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from json_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from json_strings(v)


SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", "'": "'", '"': '"',
                  "a": "\a", "b": "\b", "f": "\f", "v": "\v", "?": "?"}


def decode_escapes(body):
    """A literal's text with its escapes resolved: \\u and \\U name code points, \\x and octal
    ones bytes of UTF-8."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\" or i + 1 == len(body):
            out += c.encode("utf-8")
            i += 1
            continue
        e = body[i + 1]
        if e in "uU":
            digits = 4 if e == "u" else 8
            out += chr(int(body[i + 2:i + 2 + digits], 16)).encode("utf-8")
            i += 2 + digits
        elif e == "x":
            j = i + 2
            while j < len(body) and body[j] in "0123456789abcdefABCDEF":
                j += 1
            out.append(int(body[i + 2:j], 16) & 0xFF)
            i = j
        elif e in "01234567":
            j = i + 1
            while j < len(body) and j < i + 4 and body[j] in "01234567":
                j += 1
            out.append(int(body[i + 1:j], 8) & 0xFF)
            i = j
        else:
            out += SIMPLE_ESCAPES.get(e, e).encode("utf-8")
            i += 2
    return out.decode("utf-8", errors="replace")


def cpp_string_literals(text):
    """The contents of the string and character literals of C++ source, escapes resolved and
    comments skipped (raw strings read as they stand, up to their closing delimiter)."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and not (text[i - 1:i].isalnum()
                                                                   or text[i - 1:i] == "_"):
            open_paren = text.find("(", i + 2)
            delim = ")" + text[i + 2:open_paren] + '"'
            end = text.find(delim, open_paren)
            end = n if end < 0 else end
            yield text[open_paren + 1:end]
            i = end + len(delim)
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            yield decode_escapes(text[i + 1:j])
            i = j + 1
        else:
            i += 1


def shown_characters(root):
    """{character: first file that uses it} over the assets and the code."""
    found = {}
    def note(strings, where):
        for s in strings:
            for ch in s:
                if ch.isprintable() and ch not in found:
                    found[ch] = os.path.relpath(where, root)
    for base, _, files in os.walk(os.path.join(root, "assets")):
        for name in sorted(files):
            if name.endswith(".json"):
                path = os.path.join(base, name)
                with open(path, encoding="utf-8") as f:
                    note(json_strings(json.load(f)), path)
    for base, _, files in os.walk(os.path.join(root, "src")):
        for name in sorted(files):
            if name.endswith((".cpp", ".hpp", ".h")):
                path = os.path.join(base, name)
                with open(path, encoding="utf-8") as f:
                    note(cpp_string_literals(f.read()), path)
    return found


def missing(found, cmap):
    return sorted("U+%04X %r in %s" % (ord(ch), ch, where)
                  for ch, where in found.items() if ord(ch) not in cmap)


class FontGlyphs(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        font = os.path.join(cls.tmp.name, "font.ttf")
        subprocess.run([os.path.join(ROOT, "scripts", "font-subset"), font], check=True)
        cls.cmap = TTFont(font).getBestCmap()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_every_shown_character_has_a_glyph(self):
        found = shown_characters(ROOT)
        self.assertIn("A", found, "the scan found the game's texts")
        self.assertEqual(missing(found, self.cmap), [])

    def test_a_text_outside_the_subset_is_caught(self):
        # A small tree with a prefab caption and a code literal the subset cannot draw; the
        # same characters in a comment do not count.
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "assets", "prefabs"))
            os.makedirs(os.path.join(root, "src", "game"))
            with open(os.path.join(root, "assets", "prefabs", "p.json"), "w") as f:
                json.dump({"objects": [{"text": {"text": "Caf\u00e9"}}]}, f)
            with open(os.path.join(root, "src", "game", "g.cpp"), "w", encoding="utf-8") as f:
                f.write('// \u2192 ok\nauto a = R"x(\u2764)x"; /* \u263a */ auto b = "tab\\"\u00df";\n'
                        'auto c = U\'\\u2602\'; auto d = "\\xE2\\x98\\x83 \\U0001F600 \\n\\\\u2190";\n')
            got = missing(shown_characters(root), self.cmap)
            self.assertEqual([g.split()[0] for g in got],
                             ["U+00DF", "U+00E9", "U+1F600", "U+2602", "U+2603", "U+2764"])
            self.assertIn("assets/prefabs/p.json", got[1])


if __name__ == "__main__":
    sys.exit(unittest.main())
