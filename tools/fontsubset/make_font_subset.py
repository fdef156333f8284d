#!/usr/bin/python3
"""Makes the font the browser build ships: the system's CJK font cut down to the characters the game
can show (every text of the shipped tables and layouts, both sides of the English strings, the captions and
messages in the code, printable ASCII and the usual full-width punctuation).

    /usr/bin/python3 tools/fontsubset/make_font_subset.py            # writes assets/fonts/corvane-ui.ttf
    /usr/bin/python3 tools/fontsubset/make_font_subset.py --check    # fails when a character is missing

Needs Debian's fonttools (pyftsubset) and fonts-wqy-microhei.
"""
import argparse
import json
import pathlib
import re
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE_FONT = pathlib.Path("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
OUTPUT = ROOT / "assets" / "fonts" / "corvane-ui.ttf"
# Shown by code that formats numbers and times, or typed by players into their names.
EXTRA = "".join(chr(c) for c in range(0x20, 0x7F)) + "，。！？：；、（）【】《》“”‘’…—·～％＋－×÷￥"


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)


def wanted():
    chars = set(EXTRA)
    for folder in ("tables", "layouts", "strings"):
        for path in sorted((ROOT / "assets" / folder).glob("**/*.json")):
            for s in strings(json.loads(path.read_text(encoding="utf-8"))):
                chars.update(s)
    # Captions, dialog texts and log lines written in the code.
    for path in sorted((ROOT / "src").glob("**/*")):
        if path.suffix in (".cpp", ".h"):
            chars.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7F)
    return {c for c in chars if c.isprintable() and not 0xFE00 <= ord(c) <= 0xFE0F}


def covered(font_path):
    from fontTools.ttLib import TTFont
    cmap = TTFont(str(font_path), fontNumber=0).getBestCmap()
    return {chr(c) for c in cmap}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true", help="only check that the shipped font covers the texts")
    args = ap.parse_args()
    chars = wanted()
    if args.check:
        missing = sorted(chars - covered(OUTPUT)) if OUTPUT.exists() else sorted(chars)
        for c in missing:
            print(f"{OUTPUT.relative_to(ROOT)} lacks {c!r} (U+{ord(c):04X}); run {pathlib.Path(__file__).relative_to(ROOT)}")
        return 1 if missing else 0
    available = covered(SOURCE_FONT)
    for c in sorted(chars - available):
        print(f"warning: {SOURCE_FONT} has no glyph for {c!r} (U+{ord(c):04X})", file=sys.stderr)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt") as text:
        text.write("".join(sorted(chars & available)))
        text.flush()
        OUTPUT.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["pyftsubset", str(SOURCE_FONT), "--font-number=0", f"--text-file={text.name}",
                        f"--output-file={OUTPUT}", "--layout-features=", "--no-hinting", "--notdef-outline",
                        "--name-IDs=0,1,2,3,4,5,6", "--drop-tables+=GSUB,GPOS,GDEF,kern"], check=True)
    print(f"{OUTPUT.relative_to(ROOT)}: {len(chars & available)} characters, {OUTPUT.stat().st_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
