#!/usr/bin/env python3
"""Prints one long line of text of a kind, as UTF-8, for the layout benchmark: a script, a
class of heavy characters, or a random mix of all of them (with a seed). fit_line cuts it to
what a pane takes. Usage: layout_lines.py <kind> [seed]"""
import random
import sys

SCRIPTS = {
    "latin": "abcdefgh ",
    "czech": "Příliš žluťoučký kůň úpěl ďábelské ódy ",
    "cyrillic": "Съешь же ещё этих мягких французских булок ",
    "greek": "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία ",
    "arabic": "نص حكيم له سر قاطع وذو شأن عظيم ",
    "hebrew": "דג סקרן שט בים מאוכזב ולפתע מצא חברה ",
    "devanagari": "ऋषियों को सताने वाले दुष्ट राक्षसों के राजा रावण का ",
    "thai": "เป็นมนุษย์สุดประเสริฐเลิศคุณค่า ",
    "chinese": "天地玄黃宇宙洪荒日月盈昃辰宿列張",
    "korean": "다람쥐 헌 쳇바퀴에 타고파 ",
    "japanese": "いろはにほへとちりぬるをわかよたれそ ",
}
MARKS = [chr(c) for c in range(0x0300, 0x0370)]
TAGS = [chr(c) for c in range(0xE0061, 0xE007B)]
SKIN = [chr(c) for c in range(0x1F3FB, 0x1F400)]
PEOPLE = ["\U0001F468", "\U0001F469", "\U0001F467", "\U0001F466", "\U0001F44D", "\U0001F44B"]
FLAGS = ["\U0001F1E8\U0001F1FF", "\U0001F1F8\U0001F1F0", "\U0001F1E9\U0001F1EA", "\U0001F1FA\U0001F1F8"]


def piece(kind, rnd):
    """One piece of a kind of text, a few characters long."""
    if kind in SCRIPTS:
        text = SCRIPTS[kind]
        start = rnd.randrange(len(text))
        return text[start:] + text[:start]
    if kind == "marks":  # a letter with up to 40 marks stacked on it
        return rnd.choice("aeiouxyz") + "".join(rnd.choice(MARKS) for _ in range(rnd.randint(1, 40)))
    if kind == "zalgo":  # letters with a handful of marks each, as people paste them
        return "".join(c + "".join(rnd.choice(MARKS) for _ in range(rnd.randint(3, 15))) for c in "zalgo ")
    if kind == "joiners":  # marks chained by zero width (non-)joiners
        return "a" + "".join(rnd.choice(MARKS) + rnd.choice("\u200c\u200d") for _ in range(rnd.randint(1, 60)))
    if kind == "tags":  # a black flag with tag letters, as subdivision flags are written
        return "\U0001F3F4" + "".join(rnd.choice(TAGS) for _ in range(rnd.randint(2, 40))) + "\U000E007F"
    if kind == "flags":
        return "".join(rnd.choice(FLAGS) for _ in range(rnd.randint(1, 8)))
    if kind == "skin-tones":
        return "".join(rnd.choice(PEOPLE) + rnd.choice(SKIN) for _ in range(rnd.randint(1, 6))) + " "
    if kind == "families":  # people joined by zero width joiners, without end
        return "\u200d".join(rnd.choice(PEOPLE) + rnd.choice(["", rnd.choice(SKIN)]) for _ in range(rnd.randint(2, 12))) + " "
    raise SystemExit("unknown kind " + kind)


CLASSES = ["marks", "zalgo", "joiners", "tags", "flags", "skin-tones", "families"]


def main():
    kind = sys.argv[1]
    rnd = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    kinds = list(SCRIPTS) + CLASSES if kind == "mix" else ["latin"] if kind == "ten-scripts" else [kind]
    if kind == "ten-scripts":
        kinds = [k for k in SCRIPTS if k != "latin"]
    out, size = [], 0
    while size < 12_000_000:  # more than any line a pane takes
        text = piece(rnd.choice(kinds), rnd)
        out.append(text)
        size += len(text)
    sys.stdout.write("".join(out))


main()
