#!/usr/bin/python3
"""Makes the three small CJK faces that the tooltips use for Simplified Chinese, Traditional
Chinese and Japanese: Noto Sans CJK (Debian's fonts-noto-cjk) cut down to the characters of the
tooltip tables and of the language's own name in the tooltip-language choice list, plus printable
ASCII, with TrueType outlines and a family name of their own (so that
an installed Noto font is never taken for them). Run it after editing those tables:

    scripts/make_cjk_fonts.py            (needs: apt-get install fonts-noto-cjk python3-fonttools)

It writes assets/fonts/NotoSansCJK{SC,TC,JP}-Tooltip.ttf; the output is the same on every run.
"""

import pathlib
import re
import sys

from fontTools import subset
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection, newTable

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLES = ROOT / "src" / "gui" / "multilingual"
FONTS = ROOT / "assets" / "fonts"
COLLECTION = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")

PARAM_DEFS = ROOT / "src" / "params" / "ParamDefs.cpp"

# (region, face name inside the collection, table source, index in the tooltip-language choices)
FACES = [
    ("SC", "Noto Sans CJK SC", "ChineseSimplified.cpp", 2),
    ("TC", "Noto Sans CJK TC", "ChineseTraditional.cpp", 3),
    ("JP", "Noto Sans CJK JP", "Japanese.cpp", 5),
]

STRING_LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def table_characters(source: pathlib.Path) -> set:
    text = source.read_text(encoding="utf-8")
    chars = set()
    for literal in STRING_LITERAL.findall(text):
        chars.update(literal.encode("utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8"))
    chars.discard("\n")
    return chars


def language_name(index: int) -> str:
    """The language's own name, as the settings page lists it (kToolTipLangChoices)."""
    text = PARAM_DEFS.read_text(encoding="utf-8")
    block = text[text.index("kToolTipLangChoices{"):]
    block = block[:block.index("};")]
    names = [n.encode("latin-1").decode("unicode_escape").encode("latin-1").decode("utf-8")
             for n in STRING_LITERAL.findall(block)]
    return names[index]


def to_truetype(font) -> None:
    """Replaces the cubic CFF outlines by quadratic TrueType ones (1 unit of 1000 tolerance)."""
    glyph_set = font.getGlyphSet()
    order = font.getGlyphOrder()
    glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, 1.0, reverse_direction=True))
        glyphs[name] = pen.glyph()

    font["loca"] = newTable("loca")
    glyf = font["glyf"] = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = glyphs
    for tag in ("CFF ", "VORG", "vhea", "vmtx"):
        if tag in font:
            del font[tag]
    glyf.compile(font)

    hmtx = font["hmtx"]
    for name, glyph in glyphs.items():
        hmtx[name] = (hmtx[name][0], getattr(glyph, "xMin", 0))

    maxp = font["maxp"] = newTable("maxp")
    maxp.tableVersion = 0x00010000
    for field in ("maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                  "maxStackElements", "maxSizeOfInstructions", "maxComponentElements"):
        setattr(maxp, field, 0)
    maxp.maxZones = 1

    post = font["post"]
    post.formatType = 3.0
    post.extraNames = []
    post.mapping = {}
    font.sfntVersion = "\0\1\0\0"


def rename(font, family: str) -> None:
    postscript = family.replace(" ", "")
    names = {1: family, 2: "Regular", 3: postscript + "-Regular", 4: family,
             6: postscript + "-Regular", 16: family, 17: "Regular"}
    table = font["name"]
    for record in list(table.names):
        if record.nameID in names or record.nameID in (18, 21, 22):
            table.removeNames(nameID=record.nameID)
    for name_id, value in names.items():
        table.setName(value, name_id, 3, 1, 0x409)
        table.setName(value, name_id, 1, 0, 0)


def main() -> int:
    if not COLLECTION.exists():
        print(f"{COLLECTION} is missing: apt-get install fonts-noto-cjk", file=sys.stderr)
        return 1

    printable_ascii = {chr(c) for c in range(0x20, 0x7F)}
    for region, face_name, table, choice in FACES:
        collection = TTCollection(str(COLLECTION))
        font = next(f for f in collection.fonts if f["name"].getDebugName(4) == face_name)
        font.recalcTimestamp = False

        chars = table_characters(TABLES / table) | set(language_name(choice)) | printable_ascii
        options = subset.Options(layout_features=[], name_IDs=[0, 7, 8, 9, 11, 13, 14],
                                 hinting=False, notdef_outline=True, glyph_names=False)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text="".join(sorted(chars)))
        subsetter.subset(font)

        to_truetype(font)
        rename(font, f"Ostrivo Tooltip CJK {region}")

        out = FONTS / f"NotoSansCJK{region}-Tooltip.ttf"
        font.save(str(out))
        print(f"{out.relative_to(ROOT)}: {len(chars)} characters, {out.stat().st_size} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
