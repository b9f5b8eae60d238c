"""Generates src/core/LanguageModels.inc: for each language written in the code pages the
encoding doctor knows, how often each class of character follows another, counted over Debian's
fortunes and manual pages in that language. A text is judged by the language that reads it best,
so that correct text of Czech's neighbours is not taken for misread Czech. The classes are
written into the table too (LanguageClassOf reads them), so nothing here is kept in step by hand.
Three of every four fortunes (or manual pages) are counted; the fourth is left for the
evaluation (benchmarks/encoding_doctor.py --held-out). Usage: language-models.py (run through
language-models.sh)."""
import glob
import gzip
import math
import re
import subprocess
import sys
import unicodedata

FORTUNES = "/usr/share/games/fortunes"
# The letters past ASCII that have a class of their own, in small letters; their capitals share
# it. The rest of the letters of any script are one class.
LETTERS = ("àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿß"
           "ăąćčďđęěğıĺľłńňőœŕřśşšţťůűźżžșț")
# Typography every language here uses; what is left of the symbols is one class.
TYPOGRAPHIC = "–—„“”‚‘’…«»‹›•·§°×€µ"  # µ as the prefix of a unit (µm), not a letter
# A no-break space is a class of its own: between words it is rare, and a misreading makes one of
# a letter (CP852's á read as Windows-1250), so where a repair makes or takes one it shows.
BOUNDARY, DIGIT, PUNCTUATION, SYMBOL, TYPOGRAPHY, CONTROL, OTHER_LETTER, NO_BREAK_SPACE = range(8)
FIRST_ASCII_LETTER = 8
FIRST_LETTER = FIRST_ASCII_LETTER + 26
# The least likely a pair is taken to be: e^-12.
RAREST = -1200
CLASSES = FIRST_LETTER + len(LETTERS)
# The languages, each with what it is counted from: fortune files, or manual pages (troff).
LANGUAGES = [
    ("cs", "Czech", [f for f in sorted(glob.glob(FORTUNES + "/cs/*")) if "klasik-sk" not in f], None),
    ("sk", "Slovak", [FORTUNES + "/cs/klasik-sk"], None),
    ("pl", "Polish", sorted(glob.glob(FORTUNES + "/pl/*")), None),
    ("hu", "Hungarian", [], "/usr/share/man/hu/man*/*.gz"),
    ("de", "German", sorted(glob.glob(FORTUNES + "/de/*")), None),
    ("fr", "French", [], "/usr/share/man/fr/man*/*.gz"),
    ("es", "Spanish", sorted(glob.glob(FORTUNES + "/es/*")), None),
    ("en", "English", [FORTUNES + "/fortunes", FORTUNES + "/literature", FORTUNES + "/riddles"], None),
    # Languages written in the same code pages that are no neighbours of Czech: a text of theirs
    # must read as itself, not as Czech misread ("il suo effetto è", not "č").
    # Their manual pages are those of the package alone (what other packages translate
    # differs from machine to machine).
    ("it", "Italian", sorted(glob.glob(FORTUNES + "/it/*")), "manpages-it"),
    ("pt", "Portuguese", [], "manpages-pt-br"),
    ("ro", "Romanian", [], "manpages-ro"),
    ("sv", "Swedish", [], "manpages-sv"),
    ("da", "Danish", [], "manpages-da"),
    ("nl", "Dutch", [], "manpages-nl"),
    ("fi", "Finnish", [], "manpages-fi"),
    ("tr", "Turkish", [], "manpages-tr"),
]


def class_past_table(cp):
    """Past U+024F, by blocks (EncodingDoctor.cpp's LanguageClass reads the same)."""
    if chr(cp) in TYPOGRAPHIC:
        return TYPOGRAPHY
    if cp == 0xFFFD:
        return CONTROL
    if 0x2B0 <= cp < 0x300 or 0x2000 <= cp < 0x3000 or 0xD800 <= cp < 0xE000 or cp >= 0x10000:
        return SYMBOL  # spacing accents alone, punctuation, arrows, box drawing; emoji
    return OTHER_LETTER


def char_class(ch):
    cp = ord(ch)
    if cp >= 0x250:
        return class_past_table(cp)
    if ch == "\u00a0":
        return NO_BREAK_SPACE
    if ch in " \t\n\v\f\r" or cp == 0:
        return BOUNDARY
    if "0" <= ch <= "9":
        return DIGIT
    if "a" <= ch <= "z" or "A" <= ch <= "Z":
        return FIRST_ASCII_LETTER + ord(ch.lower()) - ord("a")
    if cp < 0x80:
        return CONTROL if cp < 0x20 or cp == 0x7F else PUNCTUATION
    if cp < 0xA0 or ch in "\u00ad\ufffd":
        return CONTROL
    low = ch.lower()
    if len(low) == 1 and low in LETTERS:
        return FIRST_LETTER + LETTERS.index(low)
    if ch in TYPOGRAPHIC:
        return TYPOGRAPHY
    category = unicodedata.category(ch)
    if category[0] == "L" or category[0] == "M":
        return OTHER_LETTER
    if category[0] == "C":
        return CONTROL
    return SYMBOL


def fortunes(path):
    """The fortunes of a file, three of every four."""
    try:
        with open(path, encoding="utf-8") as f:
            records = f.read().split("\n%\n")
    except (UnicodeDecodeError, IsADirectoryError):
        return []
    return [r for i, r in enumerate(records) if i % 4 != 3]


def troff_text(path):
    with gzip.open(path, "rt", encoding="utf-8", errors="replace") as f:
        lines = []
        for line in f:
            if line.startswith((".", "'")):
                continue
            line = line.replace("\\-", "-").replace("\\ ", " ")
            line = re.sub(r"\\f(\[[^]]*\]|.)|\\\(..|\\\[[^]]*\]|\\[&e|^]|\\\*.", "", line)
            lines.append(line.strip())
    return "\n".join(lines)


def manual_pages(pages):
    """The manual pages of a glob, or of a package by its name."""
    if "/" in pages:
        return sorted(glob.glob(pages))
    listed = subprocess.run(["dpkg", "-L", pages], capture_output=True, text=True,
                            check=True).stdout.split()
    return sorted(p for p in listed if p.startswith("/usr/share/man/") and p.endswith(".gz"))


def corpus(files, pages):
    texts = []
    for path in files:
        if path.endswith((".dat", ".u8")):
            continue
        texts += fortunes(path)
    if pages:
        texts += [troff_text(p) for i, p in enumerate(manual_pages(pages)) if i % 4 != 3]
    return "\n\n".join(texts)


def table(text):
    counts = [[0] * CLASSES for _ in range(CLASSES)]
    previous = BOUNDARY
    for ch in text:
        c = char_class(ch)
        counts[previous][c] += 1
        previous = c
    # Witten-Bell: a class seldom seen, or seen followed by few others, leans on how common
    # each class is in the language at all, so that a small corpus (Slovak) does not read
    # anything at all as likely.
    seen = [sum(counts[a][b] for a in range(CLASSES)) for b in range(CLASSES)]
    whole = sum(seen)
    alone = [(n + 0.5) / (whole + 0.5 * CLASSES) for n in seen]
    rows = []
    for row in counts:
        total = sum(row)
        kinds = sum(1 for n in row if n) or 1
        rows.append([round(100 * math.log((n + kinds * alone[b]) / (total + kinds)))
                     for b, n in enumerate(row)])
    # A symbol standing apart, after or before a space, a digit or punctuation ("© 2024", "(®)",
    # "± 5 %", "20 °C"), is as likely as ASCII punctuation there: the corpora hold few symbols,
    # correct text many. Typography too.
    for apart in (BOUNDARY, DIGIT, PUNCTUATION):
        for kind in (SYMBOL, TYPOGRAPHY):
            rows[apart][kind] = max(rows[apart][kind], rows[apart][PUNCTUATION])
            rows[kind][apart] = max(rows[kind][apart], rows[PUNCTUATION][apart])
    # What the corpora never hold is rare, not impossible: no one pair decides alone.
    return [[max(v, RAREST) for v in row] for row in rows]


with open("src/core/LanguageModels.inc", "w") as out:
    out.write("// Generated by scripts/language-models.sh from Debian's fortunes-cs, fortunes-pl,\n"
              "// fortunes-de, fortunes-es, fortunes-it, fortunes-min and the manual pages of\n"
              "// manpages-hu, -fr, -it, -pt-br, -ro, -sv, -da, -nl, -fi and -tr. Do not edit.\n"
              f"constexpr int kLanguageClasses = {CLASSES};\n"
              f"constexpr int kBoundaryClass = {BOUNDARY};\n"
              f"constexpr int kDigitClass = {DIGIT};\n"
              f"constexpr int kSymbolClass = {SYMBOL};\n"
              f"constexpr int kControlClass = {CONTROL};\n"
              f"constexpr int kOtherLetterClass = {OTHER_LETTER};\n"
              f"constexpr int kFirstAsciiLetterClass = {FIRST_ASCII_LETTER};\n"
              "// The classes of U+0000 to U+024F (ASCII letters, digits and punctuation are the\n"
              "// classes above); past that, a letter is kOtherLetterClass, typography its own.\n"
              "constexpr unsigned char kLanguageClassOf[0x250] = {\n")
    low = [char_class(chr(cp)) for cp in range(0x250)]
    for i in range(0, len(low), 24):
        out.write("    " + ", ".join(str(c) for c in low[i:i + 24]) + ",\n")
    out.write("};\n"
              f"constexpr char16_t kLanguageTypography[] = u\"{TYPOGRAPHIC}\";\n"
              f"constexpr int kTypographyClass = {TYPOGRAPHY};\n"
              f"constexpr int kLanguages = {len(LANGUAGES)};\n"
              "// kLanguageNames[l]: the language's code; kLanguageFollows[l][a][b]: 100 times the\n"
              "// natural logarithm of how likely a character of class b follows one of class a.\n"
              "constexpr const char *kLanguageNames[kLanguages] = {"
              + ", ".join(f'"{code}"' for code, _, _, _ in LANGUAGES) + "};\n"
              "constexpr short kLanguageFollows[kLanguages][kLanguageClasses][kLanguageClasses] = {\n")
    sizes = []
    for code, name, files, pages in LANGUAGES:
        text = corpus(files, pages)
        sizes.append(f"{code} {len(text)}")
        out.write(f"    // {name}, {len(text)} characters\n    {{\n")
        for row in table(text):
            out.write("        {" + ", ".join(str(v) for v in row) + "},\n")
        out.write("    },\n")
    out.write("};\n")
print("wrote src/core/LanguageModels.inc (" + ", ".join(sizes) + " characters)")
