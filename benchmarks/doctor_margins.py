"""Sets the encoding doctor's margins: how far an answer must lead, by how many characters past
ASCII tell it, before the doctor gives it. Short texts of every language the models know (a word,
two or three words, a file name), from the half of the held-out text kept for fitting
(doctor_cases.py), correct and misread and written in the code pages of their language, are put
to the doctor with no margin (doctor_probe); each margin is then the least lead above every
wrong answer with as few characters or more. Prints the table for src/core/doctor/Margins.cpp.
Usage: doctor_margins.py <doctor_probe>   (run by ./bench)"""
import collections
import glob
import random
import re
import subprocess
import sys

from doctor_cases import FORTUNES, decode, encode, fortunes, garble, pages_held_out

random.seed(20261218)
BUCKETS = [1, 2, 3, 4, 6, 9, 14]  # up to so many characters; the last row holds for more


def sources(half):
    """The held-out text of each language the models know, by the packages that hold it."""
    cs = [f for f in sorted(glob.glob(FORTUNES + "/cs/*")) if "klasik-sk" not in f]
    return {
        "cs": fortunes(cs, half),
        "sk": fortunes([FORTUNES + "/cs/klasik-sk"], half),
        "pl": fortunes(sorted(glob.glob(FORTUNES + "/pl/*")), half),
        "de": fortunes(sorted(glob.glob(FORTUNES + "/de/*")), half),
        "es": fortunes(sorted(glob.glob(FORTUNES + "/es/*")), half),
        "it": fortunes(sorted(glob.glob(FORTUNES + "/it/*")), half),
        "en": fortunes([FORTUNES + "/fortunes", FORTUNES + "/literature"], half),
        "fr": ["\n".join(pages_held_out("manpages-fr", half, "/usr/share/man/fr"))],
        "hu": ["\n".join(pages_held_out("manpages-hu", half, "/usr/share/man/hu"))],
        "pt": ["\n".join(pages_held_out("manpages-pt-br", half))],
        "sv": ["\n".join(pages_held_out("manpages-sv", half))],
        "da": ["\n".join(pages_held_out("manpages-da", half))],
        "nl": ["\n".join(pages_held_out("manpages-nl", half))],
        "fi": ["\n".join(pages_held_out("manpages-fi", half))],
    }


PAGES_OF = {"cs": ["CP1250", "ISO-8859-2", "CP852", "KEYBCS2", "MAC-CENTRALEUROPE"],
            "sk": ["CP1250", "ISO-8859-2", "CP852", "KEYBCS2", "MAC-CENTRALEUROPE"],
            "pl": ["CP1250", "ISO-8859-2"], "hu": ["CP1250", "ISO-8859-2"]}
WEST = ["CP1252"]


def short_texts(texts, most):
    """A word past ASCII, two or three words around one, and a file name of two words."""
    words = [w.strip(".,;:!?()\"'«»„“”") for t in texts for w in t.split()]
    words = [w for w in words if w and "\\" not in w and len(w) <= 30]
    past = [i for i, w in enumerate(words) if re.search(r"[^\x00-\x7f]", w)
            and re.fullmatch(r"[^\W\d_]+", w)]
    random.shuffle(past)
    out = []
    for i in past[:most]:
        kind = random.randrange(3)
        if kind == 0:
            out.append(words[i])
        elif kind == 1:
            out.append(" ".join(words[max(0, i - random.randrange(3)):i + 1 + random.randrange(2)]))
        else:
            other = words[(i + 1) % len(words)]
            out.append(f"{words[i]}_{other}.txt".lower())
    return out


ONE_STEP = [("UTF-8", "CP1250"), ("UTF-8", "ISO-8859-2"), ("UTF-8", "CP1252"),
            ("UTF-8", "ISO-8859-1"), ("UTF-8", "CP852"), ("CP1250", "ISO-8859-2"),
            ("ISO-8859-2", "CP1250"), ("CP1250", "CP852"), ("CP852", "CP1250"),
            ("KEYBCS2", "CP852"), ("CP1250", "CP1252"), ("MAC-CENTRALEUROPE", "CP1250")]


def cases(half, most):
    """(kind of question, input, what is right, cell): kind r (repair a text) or d (tell the
    charset of bytes); what is right: the text as written (r) or the charset (d)."""
    out = []
    for language, texts in sources(half).items():
        shorts = short_texts(texts, most)
        for text in shorts:
            out.append(("r", text, text, f"{language} correct"))
            for page in PAGES_OF.get(language, WEST):
                try:
                    data = text.encode("cp1252") if page == "CP1252" else encode(text, page)
                except (KeyError, UnicodeEncodeError):
                    continue
                try:
                    data.decode("utf-8")
                    continue  # read as UTF-8, as it is
                except UnicodeDecodeError:
                    out.append(("d", data, page, f"{language} {page}"))
        chains = ONE_STEP if language in ("cs", "sk") else ONE_STEP[:4]
        for text in shorts:
            chain = [random.choice(chains)]
            try:
                seen = garble(text, chain)
            except (KeyError, UnicodeEncodeError, UnicodeDecodeError):
                continue
            if seen != text and "\x00" not in seen:
                out.append(("r", seen, text, f"{language} misread"))
    return out


def right_charset(named, truth, data):
    if named == truth:
        return True
    try:
        if named == "CP1252":
            return data.decode("cp1252") == decode(data, truth)
        return decode(data, named) == decode(data, truth)
    except (UnicodeDecodeError, KeyError, ValueError):
        return False


def probe(questions):
    lines = []
    for kind, given, _, _ in questions:
        data = given.encode("utf-8") if kind == "r" else given
        lines.append(f"{kind} {data.hex()}")
    out = subprocess.run([sys.argv[1]], input="\n".join(lines) + "\n", capture_output=True, text=True,
                         check=True).stdout.splitlines()
    answers = []
    for (kind, given, truth, cell), line in zip(questions, out):
        evidence, characters, lead, answer = line.split()
        if kind == "r":
            text = given if answer == "-" else bytes.fromhex(answer).decode("utf-8", "replace")
            verdict = "right" if text == truth else "wrong"
            answered = answer != "-"
        else:
            answered = answer != "-"
            verdict = "right" if answered and right_charset(answer, truth, given) else "wrong"
        answers.append((evidence, int(characters), int(lead), answered, verdict, cell))
    return answers


def bucket(characters):
    return next((i for i, b in enumerate(BUCKETS) if characters <= b), len(BUCKETS) - 1)


# The share of a bucket's cases that may be answered wrongly: well inside the aims (0.5 % in a
# code page, 1 % of short misreadings); correct text is never to be changed.
WRONG = {"utf8": 0.002, "onebyte": 0.002, "controls": 0.002, "charset": 0.001}
# No answer at all: where correct text was changed, no lead bounds it that a sample can show
# (the other half changed Polish "inż" into "iný" with more lead than any here).
NEVER = 10 ** 9


def fit(answers):
    """Per kind of evidence and number of characters, the least lead at which no more than WRONG
    of the cases are answered wrongly, or NEVER where correct text was changed at all; a
    margin is never below that of more characters."""
    margins = {}
    for evidence in WRONG:
        row = []
        for b in range(len(BUCKETS)):
            mine = [a for a in answers if a[0] == evidence and bucket(a[1]) == b]
            wrong = sorted((a[2] for a in mine if a[3] and a[4] == "wrong"), reverse=True)
            harm = [a[2] for a in mine if a[3] and a[4] == "wrong" and a[5].endswith("correct")]
            allowed = int(WRONG[evidence] * len(mine))
            need = wrong[allowed] + 1 if len(wrong) > allowed else 0
            if harm:
                need = NEVER
            row.append(need)
        for b in reversed(range(len(BUCKETS) - 1)):
            row[b] = max(row[b], row[b + 1])
        margins[evidence] = row
    return margins


def passes(margins, evidence, characters, lead):
    return lead >= margins[evidence][bucket(characters)]


def report(answers, margins):
    cells = collections.defaultdict(collections.Counter)
    for evidence, characters, lead, answered, verdict, cell in answers:
        given = answered and passes(margins, evidence, characters, lead)
        if not answered:
            cells[cell]["right" if verdict == "right" else "abstained"] += 1
        elif given:
            cells[cell][verdict if verdict == "right" else "confidently wrong"] += 1
        else:
            cells[cell]["abstained"] += 1
    print(f"{'cell':<28}{'cases':>7}{'right':>8}{'abstained':>11}{'wrong':>8}")
    for cell in sorted(cells):
        c = cells[cell]
        n = sum(c.values())
        print(f"{cell:<28}{n:>7}{c['right']:>8}{c['abstained']:>11}{c['confidently wrong']:>8}")


if __name__ == "__main__":
    PROBE = sys.argv[1]
    answers = probe(cases("fit", 300))
    margins = fit(answers)
    print("Margins (least lead, hundredths of a natural logarithm), by characters up to",
          BUCKETS)
    for evidence, row in margins.items():
        print(f"  {evidence:<8}" + " ".join(f"{'never' if m == NEVER else m:>6}" for m in row))
    print("As C++ (the last row holds for any more characters):")
    for evidence, row in margins.items():
        rows = [(BUCKETS[b], m) for b, m in enumerate(row) if b + 1 == len(row) or m != row[b + 1]]
        print(f"  {evidence}: " + ", ".join(f"{{{c}, {'kNever' if m == NEVER else m}}}"
                                             for c, m in rows))
    print("\nOn the text they were set on:")
    report(answers, margins)
