"""How often --find gives first the character a Czech user means, on queries written down once
and not tuned on: names as people say them, declined, with and without marks, letters with
their case, codes. Prints the share and every miss with what came first.
Usage: find_queries.py <program>   (run by ./bench)"""
import subprocess
import sys

# (query, the character meant)
QUERIES = [
    ("dolar", "$"), ("procento", "%"), ("apostrof", "'"), ("levá závorka", "("),
    ("pravá závorka", ")"), ("plus", "+"), ("tečka", "."), ("lomítko", "/"),
    ("dvojtečka", ":"), ("středník", ";"), ("rovná se", "="), ("otazník", "?"),
    ("levá hranatá závorka", "["), ("stříška", "^"), ("levá složená závorka", "{"),
    ("vlnovka", "~"), ("euro", "€"), ("libra", "£"), ("jen", "¥"), ("copyright", "©"),
    ("registrovaná ochranná známka", "®"), ("ochranná známka", "™"), ("stupeň", "°"),
    ("plus minus", "±"), ("mikro", "µ"), ("konec odstavce", "¶"), ("polovina", "½"),
    ("obrácený otazník", "¿"), ("obrácený vykřičník", "¡"), ("přehláska", "¨"),
    ("cedilla", "¸"), ("ostré s", "ß"), ("malé ä", "ä"), ("velké Ö", "Ö"), ("malé ř", "ř"),
    ("velké Š", "Š"), ("malé ď", "ď"), ("malé ť", "ť"), ("malé ň", "ň"), ("malé ě", "ě"),
    ("velké Ů", "Ů"), ("malé ú", "ú"), ("malé ł", "ł"), ("velké Ł", "Ł"), ("malé ő", "ő"),
    ("dlouhá pomlčka", "—"), ("uvozovky dole", "„"), ("výpustka", "…"), ("puntík", "•"),
    ("promile", "‰"), ("dagger", "†"), ("dělení", "÷"), ("násobení", "×"), ("mezera", " "),
    ("plný blok", "█"), ("alfa", "α"), ("nekonečno", "∞"), ("odmocnina", "√"),
    ("0xE1", "á"), ("&amp;", "&"), ("U+00A7", "§"), ("165", "¥"), ("lomítkem", "/"),
    ("hvězdičkou", "*"), ("tečkou", "."), ("otazníkem", "?"), ("dvojtečkou", ":"),
    ("středníkem", ";"), ("vlnovkou", "~"), ("s carkou", "´"), ("ypsilon s čárkou", "ý"),
    ("velke c s hackem", "Č"), ("vykřičník", "!"), ("uvozovky", "\""), ("svislá čára", "|"),
]

missed = []
for query, meant in QUERIES:
    out = subprocess.run([sys.argv[1], "--find", query], capture_output=True, text=True).stdout
    first = out.split("\n", 1)[0].split("\t")
    code = f"U+{ord(meant):04X}"
    if len(first) < 2 or first[1] != code:
        missed.append(f"  {query!r}: meant {meant!r} {code}, first {first[0]!r}"
                      f" {first[1] if len(first) > 1 else 'nothing'}")
print(f"{len(QUERIES) - len(missed)} of {len(QUERIES)} queries give the character meant first")
print("\n".join(missed))
