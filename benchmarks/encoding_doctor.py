"""How well the encoding doctor does, side by side with the tools users already have, on text its
models never saw: Czech sentences and paragraphs of Debian's Czech manual pages (manpages-cs);
the neighbours' fortunes and manual pages that language-models.py left out (every fourth),
manual pages of languages it counted none of (manpages-pl, -de, -es, English), and those of
Italian, Portuguese, Romanian, Swedish, Danish, Dutch, Finnish and Turkish it left out.
First what matters most, correct text left alone; then repairs of one and two misreadings,
of the neighbours' text, of text that lost bytes, of text misread in part and of single words;
then detection by length beside enca, uchardet, ICU, chardet and charset-normalizer.
Usage: encoding_doctor.py <program> [sentences] [icu_detect]   (run by ./bench)"""
import collections
import glob
import os
import random
import re
import subprocess
import sys
import tempfile

from doctor_cases import (FORTUNES, WRITTEN, decode, encode, garble, pages_held_out, plain,
                          troff_text)
from doctor_cases import fortunes as held_out_fortunes

PROGRAM = sys.argv[1]
SENTENCES = int(sys.argv[2]) if len(sys.argv) > 2 else 300
ICU = sys.argv[3] if len(sys.argv) > 3 else None
random.seed(20261217)


def manual(language, held_out=False):
    """The lines of a language's manual pages; with held_out, only those language-models.py
    left out (every fourth)."""
    lines = []
    paths = sorted(glob.glob(f"/usr/share/man/{language}/man*/*.gz" if language
                             else "/usr/share/man/man1/*.gz"))
    for i, path in enumerate(paths[:400] if not language else paths):
        if not held_out or i % 4 == 3:
            lines += troff_text(path) + [""]
    return lines


def fortunes(paths):
    """The fortunes the models left out that the margins were not set on."""
    return held_out_fortunes(paths, "judge")


def sentences_of(texts, wanted, most):
    found = set()
    for text in texts:
        for s in re.split(r"(?<=[.!?])\s+", " ".join(text.split())):
            if 20 <= len(s) <= 150 and "\\" not in s and re.search(wanted, s):
                found.add(s)
    return random.sample(sorted(found), min(most, len(found)))


def paragraphs_of(lines, wanted, most):
    found, block = set(), []
    for line in lines + [""]:
        if line:
            block.append(line)
            continue
        joined = " ".join(block)
        if 300 <= len(joined) <= 1500 and re.search(wanted, joined) and "\\" not in joined:
            found.add(joined)
        block = []
    return random.sample(sorted(found), min(most, len(found)))


CZECH = "[áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ]"
czech_lines = manual("cs")
sentences = sentences_of([" ".join(czech_lines)], CZECH, SENTENCES)
paragraphs = paragraphs_of(czech_lines, CZECH, SENTENCES // 4)
words = sorted({w for s in sentences for w in re.findall(r"\w+", s) if re.search(CZECH, w)
                and len(w) >= 4})
words = random.sample(words, min(SENTENCES, len(words)))
file_names = [f"{a}_{b}.txt".lower() for a, b in zip(words[::2], words[1::2])]
symbols = [" ± 5 %", " © 2024", " (®)", " ¬", " a¦b", " 3 µm", " 20 °C", " §5", " 5 × 3",
           " 10 €", " ™", " → dál", " ≤ 2", " 😀"]
neighbours = {
    "Slovak": sentences_of(fortunes([FORTUNES + "/cs/klasik-sk"]), "[ľĺôäŕ]", SENTENCES),
    "Polish": sentences_of(fortunes(sorted(glob.glob(FORTUNES + "/pl/*")))
                           + [" ".join(manual("pl"))], "[ąęłńśźżć]", SENTENCES),
    "Hungarian": sentences_of([" ".join(manual("hu", True))], "[őűáéíóöü]", SENTENCES),
    "German": sentences_of(fortunes(sorted(glob.glob(FORTUNES + "/de/*")))
                           + [" ".join(manual("de"))], "[äöüßÄÖÜ»«]", SENTENCES),
    "French": sentences_of([" ".join(manual("fr", True))], "[éèàçêô«»]", SENTENCES),
    "Spanish": sentences_of(fortunes(sorted(glob.glob(FORTUNES + "/es/*")))
                            + [" ".join(manual("es"))], "[ñáéíóú¿¡]", SENTENCES),
    "English": sentences_of([" ".join(manual(None))], ".", SENTENCES),
}
# Languages of the same code pages, no neighbours of Czech: left alone is all that is asked.
others = {name: sentences_of([" ".join(pages_held_out(package, "judge"))], "[^\x00-\x7f]",
                             SENTENCES)
          for name, code, package in (("Italian", "it", "manpages-it"),
                                      ("Portuguese", "pt_BR", "manpages-pt-br"),
                                      ("Romanian", "ro", "manpages-ro"),
                                      ("Swedish", "sv", "manpages-sv"),
                                      ("Danish", "da", "manpages-da"),
                                      ("Dutch", "nl", "manpages-nl"),
                                      ("Finnish", "fi", "manpages-fi"),
                                      ("Turkish", "tr", "manpages-tr"))}
print(f"cases: {len(sentences)} Czech sentences, {len(paragraphs)} paragraphs, {len(words)} "
      "words of manpages-cs; " + ", ".join(f"{len(v)} {k}" for k, v in neighbours.items())
      + " sentences; " + ", ".join(f"{len(v)} {k}" for k, v in others.items()))


def repair(seen, status=False):
    run = subprocess.run([PROGRAM, "--repair"], input=seen, capture_output=True, text=True,
                         env=dict(os.environ, LANGUAGE="", LC_ALL="C.UTF-8"))
    return (run.stdout, run.stderr.strip()) + ((run.returncode,) if status else ())


def rate(done, total):
    return f"{done}/{total} ({100 * done / max(total, 1):.1f}%)"


print("\n== Correct text left alone (aim: all of Czech, at least 99.5% of every other language)")
print(f"{'text':<26}{'left alone':>22}")
harm = [("Czech words", words), ("Czech sentences", sentences), ("Czech paragraphs", paragraphs),
        ("Czech with a symbol", [s + random.choice(symbols) for s in sentences])]
harm += [(name, cases) for name, cases in neighbours.items()]
harm += [(name, cases) for name, cases in others.items()]
harm += [("Czech with a number sign", [s + random.choice([" 20 m²", " (x²+y²)", " 3½", " 5 m³"])
                                       for s in sentences])]
harm += [("emoji and symbols", [random.choice(symbols).strip() + " " + s + " 👍"
                                for s in neighbours["English"][:100]])]
for title, cases in harm:
    kept, changed = 0, []
    for text in cases:
        out, _ = repair(text)
        kept += out == text
        if out != text and len(changed) < 3:
            at = next((i for i, (a, b) in enumerate(zip(text, out)) if a != b),
                      min(len(text), len(out)))
            at = max(0, at - 20)
            changed.append(f"{text[at:at + 50]!r} became {out[at:at + 50]!r}")
    print(f"{title:<26}{rate(kept, len(cases)):>22}")
    for change in changed:
        print("    " + change)

ONE_STEP = [("UTF-8", "CP1250"), ("UTF-8", "ISO-8859-2"), ("UTF-8", "CP1252"),
            ("UTF-8", "ISO-8859-1"), ("UTF-8", "CP437"), ("UTF-8", "CP852"),
            ("CP1250", "ISO-8859-2"), ("ISO-8859-2", "CP1250"), ("CP1250", "CP852"),
            ("CP852", "CP1250"), ("KEYBCS2", "CP852"), ("CP1250", "CP1252"),
            ("MAC-CENTRALEUROPE", "CP1250"), ("CP852", "CP437")]
TWO_STEP = [(("UTF-8", "CP1250"), ("UTF-8", "CP1250")), (("UTF-8", "CP1252"), ("UTF-8", "CP1252")),
            (("UTF-8", "CP1250"), ("UTF-8", "CP1252")), (("UTF-8", "ISO-8859-2"), ("UTF-8", "CP1250")),
            (("CP1250", "ISO-8859-2"), ("UTF-8", "CP1250")), (("CP852", "CP1250"), ("UTF-8", "CP1250"))]


def repairs(title, cases, aim):
    """cases: (what the user sees, what it was); exact repairs counted, and beside them the texts
    left as they were and those changed into other wrong text with exit 0 (confidently
    wrong)."""
    done, alone, wrong, missed = 0, 0, 0, []
    for seen, source in cases:
        out, _, status = repair(seen, True)
        if out == source:
            done += 1
            continue
        if out == seen:
            alone += 1
        elif status == 0:
            wrong += 1
        if len(missed) < 3:
            missed.append(f"{seen[:40]!r} gave {out[:40]!r}")
    print(f"{title:<34}{rate(done, len(cases)):>20}{alone:>7}{wrong:>7}   aim {aim}")
    for miss in missed:
        print("    " + miss)


def garbled(texts, chains, lost=None):
    cases = []
    for chain in chains:
        for text in texts:
            source = plain(text) if any(p in ("CP852", "KEYBCS2", "CP437")
                                        for step in chain for p in step) else text
            try:
                seen = garble(source, chain, lost)
            except (KeyError, UnicodeEncodeError, UnicodeDecodeError):
                continue
            if seen != source and "\x00" not in seen:
                cases.append((seen, source))
    return cases


print("\n== Repairs: exact, the text as it was written; left as it was; changed into other wrong")
print("   text with exit 0 (confidently wrong)")
print(f"{'text':<34}{'exact':>20}{'alone':>7}{'wrong':>7}")
sample = sentences[:120]
repairs("Czech, one misreading", garbled(sample, [[c] for c in ONE_STEP]), "all")
repairs("Czech, two misreadings", garbled(sample, [list(c) for c in TWO_STEP]), "all")
for name in ("Slovak", "Polish", "Hungarian", "German", "French", "Spanish"):
    chains = [[("UTF-8", "CP1250")], [("UTF-8", "CP1252")], [("UTF-8", "ISO-8859-2")]]
    repairs(f"{name}, UTF-8 misread", garbled(neighbours[name][:60], chains), "95%")
lossy = []
for mark in ("", "?", "\ufffd"):
    lossy += [c for c in garbled(sample, [[("UTF-8", "CP1250")]], mark)
              if any(ch in c[1] for ch in "ňŘŁŃŐÁ")]
repairs("Czech, UTF-8 misread, bytes lost", lossy, "90%")
# Read as Windows-1250, then kept in Latin-1 with '?' for what it lacks: too much is lost to
# repair, and nothing may be made of it but what it was.
lost_twice = []
for text in sample:
    seen = garble(text, [("UTF-8", "CP1250")]).encode("latin-1", "replace").decode("latin-1")
    if seen != text:
        lost_twice.append((seen, text))
repairs("Czech, misread, then kept in Latin-1", lost_twice, "none wrong")
partial = []
for i in range(0, len(paragraphs) - 1, 2):
    lines = re.split(r"(?<=[.!?])\s+", paragraphs[i])[:8]
    text = "".join(line + "\n" for line in lines)
    seen = "".join((garble(line, [("UTF-8", "CP1250")]) if k % 2 else line) + "\n"
                   for k, line in enumerate(lines))
    if seen != text:
        partial.append((seen, text))
repairs("Czech, every other line misread", partial, "90%")
repairs("Czech words, one misreading",
        garbled(words, [[("UTF-8", "CP1250")], [("UTF-8", "CP1252")], [("UTF-8", "ISO-8859-2")],
                        [("CP1250", "ISO-8859-2")], [("CP852", "CP1250")]]), "97%")
repairs("file names, UTF-8 misread", garbled(file_names, [[("UTF-8", "CP1250")],
                                                         [("UTF-8", "CP1252")]]), "97%")

NAMES = {"UTF-8": "UTF-8", "CP1250": "CP1250", "WINDOWS-1250": "CP1250",
         "ISO-8859-2": "ISO-8859-2", "IBM852": "CP852", "CP852": "CP852", "KEYBCS2": "KEYBCS2",
         "MAC-CENTRALEUROPE": "MAC-CENTRALEUROPE", "MACCE": "MAC-CENTRALEUROPE",
         "MAC-CE": "MAC-CENTRALEUROPE", "X-MAC-CE": "MAC-CENTRALEUROPE",
         "CP1252": "CP1252", "WINDOWS-1252": "CP1252", "ISO-8859-1": "ISO-8859-1",
         "ASCII": "ASCII", "US-ASCII": "ASCII", "UTF-16LE": "UTF-16LE", "UTF-16BE": "UTF-16BE",
         "UTF-16": "UTF-16", "LATIN2": "ISO-8859-2", "LATIN1": "ISO-8859-1", "CP-1250": "CP1250"}


def right(named, truth, data):
    """Named the encoding the bytes were written in, or one that reads them alike."""
    named = NAMES.get(named.strip().upper().replace("_", "-"), named.strip().upper())
    if named == truth or (truth == "ASCII" and named == "UTF-8"):
        return True
    if truth.startswith("UTF-16"):
        return named == "UTF-16"
    try:
        return decode(data, named) == decode(data, truth)
    except (UnicodeDecodeError, KeyError, ValueError):
        return False


def peer_answers(folder, paths):
    """What each tool names for each file."""
    answers = {"program": [], "enca": [], "uchardet": [], "ICU": [], "chardet": [],
               "normalizer": []}
    ours = subprocess.run([PROGRAM, "--detect"] + paths, capture_output=True, text=True).stdout
    answers["program"] = [line.rsplit(": ", 1)[-1] for line in ours.splitlines()]
    for path in paths:
        enca = subprocess.run(["enca", "-L", "cs", "-e", path], capture_output=True,
                              text=True).stdout.strip().split("/")[0]
        answers["enca"].append({"macce": "MAC-CENTRALEUROPE", "keybcs2": "KEYBCS2",
                                "ibm852": "CP852", "iso88592": "ISO-8859-2"}.get(
                                    enca.lower().replace("-", ""), enca))
        answers["uchardet"].append(subprocess.run(["uchardet", path], capture_output=True,
                                                  text=True).stdout.strip())
    if ICU:
        answers["ICU"] = subprocess.run([ICU] + paths, capture_output=True,
                                        text=True).stdout.splitlines()
    script = ("import sys, chardet, charset_normalizer\n"
              "for p in sys.argv[1:]:\n"
              "    data = open(p, 'rb').read()\n"
              "    a = chardet.detect(data)['encoding'] or '?'\n"
              "    best = charset_normalizer.from_bytes(data).best()\n"
              "    print(a, best.encoding if best else '?')\n")
    out = subprocess.run(["/usr/bin/python3", "-c", script] + paths, capture_output=True,
                         text=True).stdout.splitlines()
    answers["chardet"] = [line.split()[0] for line in out]
    answers["normalizer"] = [line.split()[1].replace("cp", "CP") for line in out]
    return answers


TOOLS = ["program", "enca", "uchardet", "ICU", "chardet", "normalizer"]
print("\n== Detection: right answers (the encoding, or one that reads the bytes alike); then the")
print("   share the program answers (it prints ? where too little tells) and its right answers there")
print(f"{'text':<34}{'cases':>6}" + "".join(f"{t:>11}" for t in TOOLS) + f"{'answers':>10}{'right':>10}")
misses = []
with tempfile.TemporaryDirectory() as folder:
    def detect(title, cases, truth):
        paths, datas = [], []
        for i, data in enumerate(cases):
            path = os.path.join(folder, f"{len(misses)}-{i}")
            with open(path, "wb") as f:
                f.write(data)
            paths.append(path)
            datas.append(data)
        answers = peer_answers(folder, paths)
        scores = collections.Counter()
        for tool in TOOLS:
            for k, data in enumerate(datas):
                if k < len(answers[tool]):
                    scores[tool] += right(answers[tool][k], truth, data)
        n = len(datas)
        cells = "".join(f"{100 * scores[t] / n:>10.1f}%" if answers[t] else f"{'-':>11}"
                        for t in TOOLS)
        answered = sum(1 for a in answers["program"] if a != "?")
        where = f"{100 * scores['program'] / answered:.1f}%" if answered else "-"
        print(f"{title:<34}{n:>6}{cells}{100 * answered / n:>9.1f}%{where:>10}")
        for k, data in enumerate(datas):
            if not right(answers["program"][k], truth, data) and len(misses) < 12:
                misses.append(f"{title}: {answers['program'][k]} for {data[:50]!r}")

    for truth in WRITTEN:
        for kind, texts in (("word", words), ("file name", file_names),
                            ("sentence", sentences), ("paragraph", paragraphs)):
            cases = []
            for text in texts[:150]:
                try:
                    cases.append(encode(plain(text) if truth in ("CP852", "KEYBCS2") else text,
                                        truth))
                except (KeyError, UnicodeEncodeError):
                    pass
            detect(f"Czech {kind}, {truth}", cases, truth)
        document = "\n".join(paragraphs[:40])
        try:
            detect(f"Czech document, {truth}",
                   [encode(plain(document) if truth in ("CP852", "KEYBCS2") else document,
                           truth)], truth)
        except (KeyError, UnicodeEncodeError):
            pass
    for name, page in (("German", "CP1252"), ("French", "CP1252"), ("Spanish", "CP1252"),
                       ("Polish", "CP1250"), ("Polish", "ISO-8859-2"), ("Hungarian", "CP1250")):
        cases = []
        for text in neighbours[name][:150]:
            try:
                cases.append(text.encode("cp1252") if page == "CP1252" else encode(text, page))
            except (KeyError, UnicodeEncodeError):
                pass
        detect(f"{name} sentence, {page}", cases, page)
        detect(f"{name} sentence, UTF-8", [t.encode("utf-8") for t in neighbours[name][:150]],
               "UTF-8")
    detect("ASCII sentence", [plain(s).encode("ascii", errors="ignore")
                              for s in neighbours["English"][:150]], "ASCII")
    detect("Czech sentence, UTF-16LE with mark",
           [b"\xff\xfe" + s.encode("utf-16-le") for s in sentences[:150]], "UTF-16LE")
print("misses:" if misses else "no misses")
for miss in misses:
    print("  " + miss)

print("\n== Short texts (a word, two or three, a file name) of every language the models know, from")
print("   the held-out half the margins were not set on: right, abstained, confidently wrong")
print("   (aims: wrong 0 for correct text, below 0.5% in a code page, at most 1% of misreadings)")
import doctor_margins  # noqa: E402  (its cases, put to the program itself)
print(f"{'cell':<28}{'cases':>7}{'right':>8}{'abstained':>11}{'wrong':>8}")
tally = collections.defaultdict(collections.Counter)
short = doctor_margins.cases("judge", 150)
with tempfile.TemporaryDirectory() as folder:
    paths, truths = [], []
    for k, (kind, given, truth, cell) in enumerate(short):
        if kind == "d":
            path = os.path.join(folder, str(k))
            with open(path, "wb") as f:
                f.write(given)
            paths.append(path)
            truths.append((given, truth, cell))
            continue
        out, said = repair(given)
        if out == truth:
            tally[cell]["right"] += 1
        elif out == given:
            tally[cell]["abstained"] += 1
        else:
            tally[cell]["wrong"] += 1
    named = subprocess.run([PROGRAM, "--detect"] + paths, capture_output=True,
                           text=True).stdout.splitlines()
    for line, (given, truth, cell) in zip(named, truths):
        answer = line.rsplit(": ", 1)[-1]
        tally[cell]["abstained" if answer == "?" else
                    "right" if doctor_margins.right_charset(answer, truth, given) else "wrong"] += 1
for cell in sorted(tally):
    c = tally[cell]
    print(f"{cell:<28}{sum(c.values()):>7}{c['right']:>8}{c['abstained']:>11}{c['wrong']:>8}")
