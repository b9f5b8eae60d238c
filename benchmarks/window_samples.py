"""Writes the second button's files for window_work.sh, each in a folder of its own beside the
introduction: Czech prose and C++ lines with LF line breaks, 1 MiB in UTF-8 and 64 MiB in UTF-8,
UTF-16 LE (each with its byte-order mark) and Windows-1250.
Usage: window_samples.py <folder> <t11_uvod.txt>"""
import os
import shutil
import sys

LINES = ("Příliš žluťoučký kůň úpěl ďábelské ódy. Kód znaku je jeho pořadí v tabulce;\n"
         "    for (int i = 0; i < 256; ++i) Memo1->Lines->Add(IntToStr(i) + \" \" + char(i));\n")
MARKS = {"utf-8": b"\xef\xbb\xbf", "utf-16-le": b"\xff\xfe", "cp1250": b""}


def write(folder, name, size, encoding):
    path = os.path.join(folder, name)
    os.makedirs(path, exist_ok=True)
    shutil.copy(sys.argv[2], path)
    unit = LINES.encode(encoding)
    mark = MARKS[encoding]
    with open(os.path.join(path, "t11_Butt2.txt"), "wb") as out:
        out.write(mark + unit * ((size - len(mark)) // len(unit)))


folder = sys.argv[1]
write(folder, "utf8-1M", 1 << 20, "utf-8")
write(folder, "utf8-64M", 64 << 20, "utf-8")
write(folder, "utf16-64M", 64 << 20, "utf-16-le")
write(folder, "cp1250-64M", 64 << 20, "cp1250")
