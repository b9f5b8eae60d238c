"""What the encoding doctor's evaluation (encoding_doctor.py) and the fitting of its margins
(doctor_margins.py) share: the code pages, misreading a text, and the text the language models
left out (held out), split into two halves so that the margins are never set on the text they
are judged by."""
import glob
import gzip
import os
import re
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
FORTUNES = "/usr/share/games/fortunes"

# The six code pages, from the program's own tables (Kamenický is in no codec Python has).
PAGES = {}
with open(os.path.join(HERE, "..", "src", "core", "CodePages.inc"), encoding="utf-8") as f:
    for label, body in re.findall(r'\{u"([^"]+)",\s*"[^"]*",\s*\{([^}]*)\}\}', f.read()):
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


def decode(data, name, lost=None):
    """Bytes read in a code page; a byte it leaves undefined reads as the C1 control of its
    number, or, where `lost` is given, as what a lossy converter makes of it ('' or '?' or
    U+FFFD)."""
    if name == "UTF-8":
        return data.decode("utf-8")
    label = READERS[name]
    if label == "latin-1":
        return data.decode("latin-1")
    if label == "cp1252":
        return "".join(data[i:i + 1].decode("cp1252", errors="ignore")
                       or (chr(data[i]) if lost is None else lost) for i in range(len(data)))
    table = PAGES[label]
    return "".join((chr(b) if lost is None else lost) if table[b] == 0xFFFF else chr(table[b])
                   for b in data)


def garble(text, chain, lost=None):
    for i, (written, read) in enumerate(chain):
        text = decode(encode(text, written), read, lost if i == len(chain) - 1 else None)
    return text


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


def held_out(index, half):
    """Whether the models left out the index-th fortune or page (every fourth), and it falls in
    this half of those: "fit" for the margins, "judge" for the evaluation, None for either."""
    if index % 4 != 3:
        return False
    return half is None or (index // 4 % 2 == 0) == (half == "fit")


def fortunes(paths, half=None):
    """The fortunes language-models.py left out (every fourth)."""
    out = []
    for path in paths:
        if path.endswith((".dat", ".u8")):
            continue
        try:
            with open(path, encoding="utf-8") as f:
                records = f.read().split("\n%\n")
        except (UnicodeDecodeError, IsADirectoryError):
            continue
        out += [r for i, r in enumerate(records) if held_out(i, half)]
    return out


def package_pages(package):
    listed = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True).stdout.split()
    return sorted(p for p in listed if p.startswith("/usr/share/man/") and p.endswith(".gz"))


def pages_held_out(package, half=None, folder=None):
    """The lines of the package's manual pages that language-models.py did not count: every
    fourth of the package's own, or, where it counted a whole folder, every fourth of that
    folder that the package holds."""
    own = package_pages(package)
    order = sorted(glob.glob(folder + "/man*/*.gz")) if folder else own
    lines = []
    for i, path in enumerate(order):
        if held_out(i, half) and path in own:
            lines += troff_text(path) + [""]
    return lines
