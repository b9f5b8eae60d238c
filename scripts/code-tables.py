"""Generates src/core/CodePages.inc and src/core/CodeNames.inc; run through code-tables.sh."""
import html.entities
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

ucd, cldr = sys.argv[1], sys.argv[2]

# {label shown, iconv's name or None, recode's name or None}, in the order the inspector lists them.
CODE_PAGES = [
    ("Windows-1250", "CP1250", None),
    ("ISO 8859-2", "ISO-8859-2", None),
    ("CP852", "CP852", None),
    ("Kamenický", None, "KEYBCS2"),
    ("Mac CE", "MAC-CENTRALEUROPE", None),
    ("CP437", "CP437", None),
]
UNDEFINED = 0xFFFF

# Where Unicode lists several abbreviations, the one ECMA-48 and ascii(7) use (U+0019 is EM).
ECMA48 = set("NUL SOH STX ETX EOT ENQ ACK BEL BS HT LF VT FF CR SO SI DLE DC1 DC2 DC3 DC4 NAK "
             "SYN ETB CAN EM SUB ESC FS GS RS US DEL".split())


def decode_byte(byte, iconv, recode):
    data = bytes([byte])
    if iconv:
        run = subprocess.run(["iconv", "-f", iconv, "-t", "UTF-32BE"], input=data,
                             capture_output=True)
    else:
        run = subprocess.run(["recode", "-f", recode + "..UTF-8"], input=data,
                             capture_output=True)
        if run.returncode == 0:
            run.stdout = run.stdout.decode("utf-8").encode("utf-32-be")
    if run.returncode != 0 or len(run.stdout) != 4:
        return UNDEFINED
    return int.from_bytes(run.stdout, "big")


pages = [(label, iconv or recode, [decode_byte(b, iconv, recode) for b in range(256)])
         for label, iconv, recode in CODE_PAGES]
for label, _, units in pages:
    if any(u > 0xFFFF for u in units if u != UNDEFINED):
        sys.exit(f"{label} has a character beyond the BMP")

version = re.search(r"NameAliases-([0-9.]+)\.txt", open(f"{ucd}/NameAliases.txt").read()).group(1)
names, aliases, abbreviations = {}, {}, {}
for line in open(f"{ucd}/NameAliases.txt"):
    if line.startswith("#") or not line.strip():
        continue
    cp, alias, kind = line.strip().split(";")
    cp = int(cp, 16)
    if kind == "abbreviation":
        abbreviations.setdefault(cp, []).append(alias)
    elif kind in ("control", "figment"):
        aliases.setdefault(cp, alias)
for line in open(f"{ucd}/UnicodeData.txt"):
    fields = line.split(";")
    names[int(fields[0], 16)] = fields[1]


def name_of(cp):
    return aliases[cp] if names[cp] == "<control>" else names[cp]


def abbreviation_of(cp):
    listed = abbreviations.get(cp, [])
    return next((a for a in listed if a in ECMA48), listed[0] if listed else "")


characters = sorted(set(range(256)) | {u for _, _, units in pages for u in units if u != UNDEFINED})

# Czech names. Symbols and punctuation: CLDR's Czech text-to-speech names. Letters: by a rule
# from their Unicode names, with the Czech names of the marks (after "s", in the instrumental).
tts = {}
for path in (f"{cldr}/annotations/cs.xml", f"{cldr}/annotationsDerived/cs.xml"):
    for annotation in ElementTree.parse(path).iter("annotation"):
        if annotation.get("type") == "tts" and len(annotation.get("cp")) == 1:
            tts.setdefault(ord(annotation.get("cp")), annotation.text.strip())
MARKS = {
    "GRAVE": "s obrácenou čárkou", "ACUTE": "s čárkou", "CIRCUMFLEX": "s vokáněm",
    "TILDE": "s vlnovkou", "MACRON": "s vodorovnou čárkou", "BREVE": "s obloučkem",
    "DOT ABOVE": "s tečkou", "DIAERESIS": "s přehláskou", "RING ABOVE": "s kroužkem",
    "DOUBLE ACUTE": "s dvojitou čárkou", "CARON": "s háčkem", "CEDILLA": "s cedillou",
    "OGONEK": "s ocáskem", "STROKE": "s přeškrtnutím",
}
# Written in the letter's case; its name's case word must agree with it (checked below).
LETTERS = {
    "SHARP S": "ostré s", "AE": "ae", "ETH": "eth", "THORN": "thorn", "DOTLESS I": "i bez tečky",
    "O WITH STROKE": "o s přeškrtnutím", "F WITH HOOK": "f s kličkou",
}
GREEK = {
    "ALPHA": "alfa", "BETA": "beta", "GAMMA": "gama", "DELTA": "delta", "EPSILON": "epsilon",
    "THETA": "théta", "PI": "pí", "SIGMA": "sigma", "TAU": "tau", "PHI": "fí", "OMEGA": "omega",
    "MU": "mí",
}
DIGITS = "nula jedna dva tři čtyři pět šest sedm osm devět".split()
BOX = {
    "LIGHT": "tenký", "HEAVY": "tučný", "DOUBLE": "dvojitý", "SINGLE": "jednoduchý",
    "HORIZONTAL": "vodorovně", "VERTICAL": "svisle", "DOWN": "dolů", "UP": "nahoru",
    "LEFT": "doleva", "RIGHT": "doprava", "AND": "a",
}
BLOCKS = {
    "FULL BLOCK": "plný blok", "LOWER HALF BLOCK": "dolní polovina bloku",
    "UPPER HALF BLOCK": "horní polovina bloku", "LEFT HALF BLOCK": "levá polovina bloku",
    "RIGHT HALF BLOCK": "pravá polovina bloku", "LIGHT SHADE": "světlé stínování",
    "MEDIUM SHADE": "střední stínování", "DARK SHADE": "tmavé stínování",
    "BLACK SQUARE": "černý čtverec",
}
# What neither CLDR nor the rules name.
OTHERS = {
    0x0020: "mezera", 0x0022: "rovné uvozovky", 0x0028: "levá závorka", 0x003C: "menší než",
    0x003E: "větší než",
    0x00A0: "nedělitelná mezera", 0x00A6: "přerušená svislá čára",
    0x00AA: "ženský řadový indikátor", 0x00AD: "měkký spojovník", 0x00AF: "vodorovná čárka nad",
    0x00B8: "cedilla", 0x00BA: "mužský řadový indikátor", 0x00BC: "jedna čtvrtina",
    0x00BD: "jedna polovina", 0x00BE: "tři čtvrtiny", 0x02C7: "háček", 0x02D8: "oblouček",
    0x02D9: "tečka nad", 0x02DB: "ocásek", 0x02DD: "dvojitá čárka",
    0x2039: "jednoduchá lomená uvozovka vlevo", 0x203A: "jednoduchá lomená uvozovka vpravo",
    0x207F: "horní index n", 0x2310: "obrácený znak negace", 0x2320: "horní polovina integrálu",
    0x2321: "dolní polovina integrálu",
}


def czech_of(cp):
    name = name_of(cp)
    if cp in OTHERS:
        return OTHERS[cp]
    if 0x30 <= cp <= 0x39:
        return "číslice " + DIGITS[cp - 0x30]
    letter = re.fullmatch(r"LATIN (SMALL|CAPITAL) (?:LETTER|LIGATURE) (.+)", name)
    if letter:
        size = "malé" if letter.group(1) == "SMALL" else "velké"
        rest = letter.group(2)
        if rest in LETTERS:
            named = LETTERS[rest]
            if size == "velké":
                named = named[:2].upper() + named[2:] if rest == "AE" else named[0].upper() + named[1:]
            return f"{size} {named}"
        base = re.fullmatch(r"([A-Z])(?: WITH (.+))?", rest)
        if base and (not base.group(2) or base.group(2) in MARKS):
            glyph = base.group(1).lower() if size == "malé" else base.group(1)
            return f"{size} {glyph}" + (f" {MARKS[base.group(2)]}" if base.group(2) else "")
        sys.exit(f"no Czech name for U+{cp:04X} {name}")
    greek = re.fullmatch(r"GREEK (SMALL|CAPITAL) LETTER (.+)", name)
    if greek and greek.group(2) in GREEK:
        return ("malé" if greek.group(1) == "SMALL" else "velké") + " řecké " + GREEK[greek.group(2)]
    if cp in tts:
        return tts[cp]
    if name.startswith("BOX DRAWINGS "):
        return "rámeček " + " ".join(BOX[w] for w in name[len("BOX DRAWINGS "):].split())
    if name in BLOCKS:
        return BLOCKS[name]
    return ""


czech = {cp: czech_of(cp) for cp in characters}
# A letter's case word agrees with the letter named after it ("velké o" was Ø).
for cp, name in czech.items():
    case = re.match(r"(malé|velké) (?!řecké )(\w)", name)
    if case and case.group(2).isalpha() and (case.group(1) == "velké") != case.group(2).isupper():
        sys.exit(f"U+{cp:04X} is named '{name}': its case word disagrees with its letter")

# The other names Czech users say, which the find answers to as well: CLDR's Czech keywords, and
# the typographers' and everyday names those lack (after Czech typographic usage: "svislítko",
# "trojtečka", "tvrdá mezera", "dlouhé í").
keywords = {}
for path in (f"{cldr}/annotations/cs.xml", f"{cldr}/annotationsDerived/cs.xml"):
    for annotation in ElementTree.parse(path).iter("annotation"):
        if annotation.get("type") != "tts" and len(annotation.get("cp")) == 1:
            keywords.setdefault(ord(annotation.get("cp")),
                                [k.strip() for k in annotation.text.split("|")])
SPOKEN = {
    0x0023: ["křížek"], 0x0026: ["ampersand", "and"], 0x002A: ["hvězdička"],
    0x005F: ["podtržítko"], 0x007C: ["svislítko", "svislá čára"],
    0x005C: ["obrácené lomítko", "zpětné lomítko"], 0x0060: ["gravis"], 0x007E: ["tilda"],
    0x00A0: ["tvrdá mezera", "nezlomitelná mezera", "pevná mezera"],
    0x00AB: ["francouzské uvozovky"], 0x00BB: ["francouzské uvozovky"],
    0x201E: ["dolní uvozovky", "české uvozovky"], 0x201C: ["horní uvozovky"],
    0x201A: ["dolní jednoduchá uvozovka"], 0x2018: ["horní jednoduchá uvozovka"],
    0x2026: ["trojtečka", "tři tečky"], 0x2022: ["odrážka"], 0x00D7: ["znak násobení", "krát"],
    0x00F7: ["znak dělení", "děleno"],
    0x2014: ["dlouhá pomlčka"], 0x002D: ["minus", "spojovník"],
    0x00E1: ["dlouhé á"], 0x00E9: ["dlouhé é"], 0x00ED: ["dlouhé í"], 0x00F3: ["dlouhé ó"],
    0x00FA: ["dlouhé ú"], 0x00FD: ["dlouhé ý"], 0x2013: ["pomlčka"],
}
spoken = {cp: "|".join(SPOKEN.get(cp, [])) for cp in characters}
said = {cp: "|".join(k for k in dict.fromkeys(keywords.get(cp, []))
                     if k != czech[cp] and k not in SPOKEN.get(cp, [])) for cp in characters}

with open("src/core/CodePages.inc", "w") as out:
    out.write("// Generated by scripts/code-tables.sh from glibc's iconv and recode. Do not edit.\n"
              "// {label, iconv's name (recode's for Kamenický), the code point of each byte; 0xFFFF\n"
              "// where the code page defines none}\n")
    for label, name, units in pages:
        out.write(f'{{u"{label}", "{name}",\n {{')
        for row in range(0, 256, 8):
            out.write(("" if row == 0 else "  ") + ", ".join(f"0x{u:04X}" for u in units[row:row + 8])
                      + ("}},\n" if row == 248 else ",\n"))

with open("src/core/CodeNames.inc", "w") as out:
    out.write(f"// Generated by scripts/code-tables.sh from the Unicode Character Database {version},\n"
              "// CLDR's Czech annotations and Python's HTML entities. Do not edit.\n"
              "// {code point, name, abbreviation, HTML entity, Czech name, the names Czech\n"
              "// typographers and users say, CLDR's Czech keywords; both separated by |}\n")
    for cp in characters:
        entity = html.entities.codepoint2name.get(cp, "")
        keys = said[cp].replace("\\", "\\\\").replace('"', '\\"')
        out.write(f'{{0x{cp:04X}, "{name_of(cp)}", "{abbreviation_of(cp)}", "{entity}", '
                  f'"{czech[cp]}", "{spoken[cp]}", "{keys}"}},\n')

# Every other named character, for finding any character by its Unicode name: algorithmic
# names (CJK ideographs, Hangul syllables) and the controls are left out.
with open("src/core/UnicodeNames.inc", "w") as out:
    out.write(f"// Generated by scripts/code-tables.sh from the Unicode Character Database {version}.\n"
              "// Do not edit. {code point, name}, by code point\n")
    listed = set(characters)
    for cp in sorted(names):
        if not names[cp].startswith("<") and cp not in listed:
            out.write(f'{{0x{cp:04X}, "{names[cp]}"}},\n')

unnamed = [f"U+{cp:04X}" for cp in characters if not czech[cp] and not name_of(cp).startswith(("<", "NULL")) and names[cp] != "<control>"]
print(f"wrote src/core/CodePages.inc ({len(pages)} code pages), src/core/UnicodeNames.inc and src/core/CodeNames.inc "
      f"({len(characters)} characters, Unicode {version}); no Czech name: {' '.join(unnamed) or 'none'}")
