"""How well the encoding doctor tells code pages and repairs misread text, side by side with
enca -L cs and uchardet, on Czech text the doctor's model never saw: sentences and paragraphs of
Debian's Czech manual pages (manpages-cs; the model counts fortunes-cs).
Usage: encoding_doctor.py <program> [sentences]   (run by ./bench)"""
import collections
import glob
import gzip
import os
import random
import re
import subprocess
import sys
import tempfile

PROGRAM = sys.argv[1]
SENTENCES = int(sys.argv[2]) if len(sys.argv) > 2 else 400
HERE = os.path.dirname(os.path.abspath(__file__))
random.seed(20261215)

# The six code pages, from the program's own tables (Kamenický is in no codec Python has).
PAGES = {}
with open(os.path.join(HERE, "..", "src", "core", "CodePages.inc"), encoding="utf-8") as f:
    for label, body in re.findall(r'\{u"([^"]+)",\s*\{([^}]*)\}\}', f.read()):
        PAGES[label] = [int(x, 16) for x in re.findall(r"0x([0-9A-F]{4})", body)]
WRITTEN = {"UTF-8": None, "CP1250": "Windows-1250", "ISO-8859-2": "ISO 8859-2",
           "CP852": "CP852", "KEYBCS2": "Kamenický", "MAC-CENTRALEUROPE": "Mac CE"}
READERS = dict(WRITTEN, **{"CP1252": "cp1252", "ISO-8859-1": "latin-1", "CP437": "CP437"})


def encode(text, name):
    if name == "UTF-8":
        return text.encode("utf-8")
    label = READERS[name]
    if label in ("cp1252", "latin-1"):
        return text.encode(label)
    reverse = {u: b for b, u in enumerate(PAGES[label]) if u != 0xFFFF}
    return bytes(reverse[ord(c)] for c in text)


def decode(data, name):
    if name == "UTF-8":
        return data.decode("utf-8")
    label = READERS[name]
    if label == "latin-1":
        return data.decode("latin-1")
    if label == "cp1252":
        return "".join(data[i:i + 1].decode("cp1252", errors="ignore") or chr(data[i])
                       for i in range(len(data)))
    table = PAGES[label]
    return "".join(chr(b if table[b] == 0xFFFF else table[b]) for b in data)


def plain(text):
    """Typography no DOS code page has, made ASCII."""
    for a, b in (("„", '"'), ("“", '"'), ("”", '"'), ("‚", "'"), ("‘", "'"), ("’", "'"),
                 ("–", "-"), ("—", "-"), ("…", "..."), ("\u00a0", " ")):
        text = text.replace(a, b)
    return text


def troff_text(path):
    with gzip.open(path, "rt", encoding="utf-8", errors="replace") as f:
        lines = []
        for line in f:
            if line.startswith((".", "'")):
                lines.append("")
                continue
            line = line.replace("\\-", "-").replace("\\ ", " ")
            line = re.sub(r"\\f(\[[^]]*\]|.)|\\\(..|\\\[[^]]*\]|\\[&e|^]|\\\*.", "", line)
            lines.append(line.strip())
    return lines


lines = []
for path in sorted(glob.glob("/usr/share/man/cs/man*/*.gz")):
    lines += troff_text(path) + [""]
text = " ".join(lines)
czech = re.compile("[áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ]")
sentences = [s for s in re.split(r"(?<=[.!?])\s+", text)
             if 20 <= len(s) <= 150 and czech.search(s) and "\\" not in s]
paragraphs, block = [], []
for line in lines:
    if line:
        block.append(line)
        continue
    joined = " ".join(block)
    if 300 <= len(joined) <= 1500 and czech.search(joined) and "\\" not in joined:
        paragraphs.append(joined)
    block = []
sentences = random.sample(sorted(set(sentences)), min(SENTENCES, len(set(sentences))))
paragraphs = random.sample(sorted(set(paragraphs)), min(SENTENCES // 4, len(set(paragraphs))))
english = []
for path in sorted(glob.glob("/usr/share/man/man1/*.gz"))[:200]:
    for s in re.split(r"(?<=[.!?])\s+", " ".join(troff_text(path))):
        if 20 <= len(s) <= 150 and "\\" not in s:
            english.append(s)
english = random.sample(sorted(set(english)), min(200, len(set(english))))
german = []
for path in sorted(glob.glob("/usr/share/man/de/man*/*.gz")):
    for s in re.split(r"(?<=[.!?])\s+", " ".join(troff_text(path))):
        if 20 <= len(s) <= 150 and "\\" not in s and re.search("[äöüßÄÖÜ]", s):
            german.append(s)
german = random.sample(sorted(set(german)), min(400, len(set(german))))
print(f"cases: {len(sentences)} sentences, {len(paragraphs)} paragraphs of manpages-cs; "
      f"{len(english)} English sentences of the English manual pages, {len(german)} German ones "
      "with umlauts or ß")

NAMES = {"UTF-8": "UTF-8", "CP1250": "CP1250", "WINDOWS-1250": "CP1250",
         "ISO-8859-2": "ISO-8859-2", "IBM852": "CP852", "CP852": "CP852", "KEYBCS2": "KEYBCS2",
         "MAC-CENTRALEUROPE": "MAC-CENTRALEUROPE", "MACCE": "MAC-CENTRALEUROPE",
         "MAC-CE": "MAC-CENTRALEUROPE"}


def right(named, truth, data):
    """Named the code page the bytes were written in, or one that reads them alike."""
    named = NAMES.get(named.strip().upper(), "")
    if named == truth:
        return True
    try:
        return named in WRITTEN and decode(data, named) == decode(data, truth)
    except (UnicodeDecodeError, KeyError, ValueError):
        return False


def tool(command, path):
    out = subprocess.run(command + [path], capture_output=True, text=True).stdout.strip()
    return out.split(":")[-1].strip() if command[0] == PROGRAM else out


print("\n== Detection: right answers (the code page, or one that reads the bytes alike)")
print(f"{'code page':<20}{'length':<11}{'cases':>6}{'program':>10}{'enca':>10}{'uchardet':>10}")
misses = []
with tempfile.TemporaryDirectory() as folder:
    for truth in WRITTEN:
        for kind, cases in (("sentence", sentences), ("paragraph", paragraphs)):
            scores = collections.Counter()
            files = []
            for i, case in enumerate(cases):
                try:
                    data = encode(plain(case) if truth in ("CP852", "KEYBCS2") else case, truth)
                except (KeyError, UnicodeEncodeError):
                    continue
                path = os.path.join(folder, f"{kind}{i}.{truth}")
                with open(path, "wb") as f:
                    f.write(data)
                files.append((path, data))
            answers = subprocess.run([PROGRAM, "--detect"] + [p for p, _ in files],
                                     capture_output=True, text=True).stdout.splitlines()
            for (path, data), answer in zip(files, answers):
                ours = right(answer.rsplit(": ", 1)[-1], truth, data)
                scores["program"] += ours
                scores["enca"] += right(tool(["enca", "-L", "cs", "-i"], path), truth, data)
                scores["uchardet"] += right(tool(["uchardet"], path), truth, data)
                if not ours and len(misses) < 12:
                    misses.append(f"{truth} {kind}: {answer.rsplit(': ', 1)[-1]} for "
                                  f"{decode(data, truth)[:70]!r}")
            n = len(files)
            print(f"{truth:<20}{kind:<11}{n:>6}" + "".join(
                f"{100 * scores[t] / n:>9.1f}%" for t in ("program", "enca", "uchardet")))
print("misses:" if misses else "no misses")
for miss in misses:
    print("  " + miss)


def repair(seen):
    run = subprocess.run([PROGRAM, "--repair"], input=seen, capture_output=True, text=True)
    return run.stdout, run.stderr


ONE_STEP = [("UTF-8", "CP1250"), ("UTF-8", "ISO-8859-2"), ("UTF-8", "CP1252"),
            ("UTF-8", "ISO-8859-1"), ("UTF-8", "CP437"), ("UTF-8", "CP852"),
            ("CP1250", "ISO-8859-2"), ("ISO-8859-2", "CP1250"), ("CP1250", "CP852"),
            ("CP852", "CP1250"), ("KEYBCS2", "CP852"), ("CP1250", "CP1252"),
            ("MAC-CENTRALEUROPE", "CP1250"), ("CP852", "CP437")]
TWO_STEP = [(("UTF-8", "CP1250"), ("UTF-8", "CP1250")), (("UTF-8", "CP1252"), ("UTF-8", "CP1252")),
            (("UTF-8", "CP1250"), ("UTF-8", "CP1252")), (("UTF-8", "ISO-8859-2"), ("UTF-8", "CP1250")),
            (("CP1250", "ISO-8859-2"), ("UTF-8", "CP1250")), (("CP852", "CP1250"), ("UTF-8", "CP1250"))]


def garble(text, chain):
    for written, read in chain:
        text = decode(encode(text, written), read)
    return text


print("\n== Repair: exact repairs of misread sentences, and correct text left alone")
sample = sentences[:120]
for title, chains in (("one misreading", [[c] for c in ONE_STEP]),
                      ("two misreadings", [list(c) for c in TWO_STEP])):
    done = total = 0
    missed = []
    for chain in chains:
        for sentence in sample:
            source = plain(sentence) if any(p in ("CP852", "KEYBCS2", "CP437") for s in chain
                                             for p in s) else sentence
            try:
                seen = garble(source, chain)
            except (KeyError, UnicodeEncodeError, UnicodeDecodeError):
                continue
            if seen == source or "\x00" in seen:
                continue
            total += 1
            out, _ = repair(seen)
            if out == source:
                done += 1
            elif len(missed) < 6:
                missed.append(f"{' then '.join(w + '>' + r for w, r in chain)}: {seen[:40]!r} "
                              f"gave {out[:40]!r}")
    print(f"{title:<20}{done}/{total} exact ({100 * done / max(total, 1):.1f}%)")
    for miss in missed:
        print("  " + miss)
alone = kept = 0
changed = []
for text in sentences + paragraphs + english + german:
    out, _ = repair(text)
    alone += 1
    kept += out == text
    if out != text and len(changed) < 6:
        changed.append(f"{text[:50]!r} became {out[:50]!r}")
print(f"{'left alone':<20}{kept}/{alone} ({100 * kept / alone:.2f}%)")
for change in changed:
    print("  " + change)
