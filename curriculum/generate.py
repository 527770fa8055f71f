#!/usr/bin/env python3
"""Writes the 30 lesson files of the course into data/Data/Tastatur/.

The same inputs always give the same files (fixed seeds), so the generated
files are committed next to this script. Inputs, all in this folder:
  new-characters.txt  the characters each lesson brings in
  words.txt           common words; each is checked against the German word
                      list /usr/share/dict/ngerman (package wngerman)
  flowing.txt         the hand-written flowing texts of the later lessons

Run: python3 curriculum/generate.py   (from the repository root or anywhere)
"""

import random
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent
OUT = ROOT / "data" / "Data" / "Tastatur"
WORDLIST = Path("/usr/share/dict/ngerman")

LEVELS = 12
LINE = 55
FLOW_MIN, FLOW_MAX = 80, 400
TITLE_MAX, HINT_MAX = 50, 100
EINZEILER = "Einzeiler"
FLIESSTEXT = "Fließtext"

# The characters the on-screen keyboard can guide, with the finger that types
# each (1 left little finger ... 4 left index, 5 thumb, 7 right index ... 10
# right little finger), and how it is reached: "" plain, "shift", "altgr".
GUIDE = {}
ROWS = [
    ("^1!2", 1, ""), ("°!", 1, "shift"), ("²", 1, "altgr"),
    ("3", 2, ""), ("§", 2, "shift"), ("³", 2, "altgr"),
    ("4", 3, ""), ("$", 3, "shift"),
    ("56", 4, ""), ("%&", 4, "shift"),
    ("78", 7, ""), ("/(", 7, "shift"), ("{[", 7, "altgr"),
    ("9", 8, ""), (")", 8, "shift"), ("]", 8, "altgr"),
    ("0", 9, ""), ("=", 9, "shift"), ("}", 9, "altgr"),
    ("ß´", 10, ""), ("?`", 10, "shift"), ("\\", 10, "altgr"),
    ("qay<", 1, ""), (">", 1, "shift"), ("@|", 1, "altgr"),
    ("wsx", 2, ""), ("edc", 3, ""), ("€", 3, "altgr"), ("rtfgvb", 4, ""),
    ("zuhjnm", 7, ""), ("ik,", 8, ""), (";", 8, "shift"), ("ol.", 9, ""), (":", 9, "shift"),
    ("püöä+#-", 10, ""), ("*'_", 10, "shift"), ("~", 10, "altgr"),
    (" ", 5, ""),
]
for _chars, _finger, _how in ROWS:
    for _c in _chars:
        GUIDE[_c] = (_finger, _how)
GUIDE["!"] = (1, "shift")
for _c in "qwertzuiopüasdfghjklöäyxcvbnm":
    GUIDE[_c.upper()] = (GUIDE[_c][0], "shift")

HOME = {1: "a", 2: "s", 3: "d", 4: "f", 7: "j", 8: "k", 9: "l", 10: "ö"}
FINGER = {
    1: "dem linken kleinen Finger",
    2: "dem linken Ringfinger",
    3: "dem linken Mittelfinger",
    4: "dem linken Zeigefinger",
    5: "dem Daumen",
    7: "dem rechten Zeigefinger",
    8: "dem rechten Mittelfinger",
    9: "dem rechten Ringfinger",
    10: "dem rechten kleinen Finger",
}
NAME = {
    " ": "die Leertaste", ",": "das Komma", ".": "den Punkt", "-": "den Bindestrich",
    "!": "das Ausrufezeichen", "?": "das Fragezeichen", ":": "den Doppelpunkt",
    ";": "das Semikolon", "§": "das Paragrafenzeichen §", "$": "das Dollarzeichen $",
    "%": "das Prozentzeichen %", "&": "das Und-Zeichen &", "/": "den Schrägstrich /",
    "(": "die Klammer (", ")": "die Klammer )", "=": "das Gleichheitszeichen =",
    "+": "das Pluszeichen +", "*": "den Stern *", "#": "die Raute #",
    "'": "den Apostroph '", "_": "den Unterstrich _", "<": "das Kleiner-Zeichen <",
    ">": "das Größer-Zeichen >", "|": "den senkrechten Strich |", "@": "das At-Zeichen @",
    "€": "das Euro-Zeichen €", "{": "die geschweifte Klammer {",
    "}": "die geschweifte Klammer }", "[": "die eckige Klammer [",
    "]": "die eckige Klammer ]", "\\": "den umgekehrten Schrägstrich \\",
    "~": "die Tilde ~",
}

GENERAL_HINTS = [
    "Schau nicht auf die Tasten!",
    "Schau nicht auf die Tasten! Deine Finger finden den Weg allein.",
    "Die Zeigefinger spüren die kleinen Punkte auf f und j.",
    "Nach jedem Anschlag geht der Finger zurück zur Grundreihe.",
    "Tippe ruhig und gleichmäßig. Genau ist wichtiger als schnell.",
    "Die Leertaste drückst du mit dem Daumen.",
    "Sitz gerade und lass die Schultern locker.",
    "Lies ein Wort zuerst, dann tippe es in einem Zug.",
    "Mach eine kurze Pause, wenn deine Hände müde werden.",
    "Schau auf den Bildschirm, nicht auf deine Hände!",
]


def fail(msg):
    sys.exit("generate.py: " + msg)


def name_of(c):
    if c in NAME:
        return NAME[c]
    if c.isdigit():
        return "die " + c
    if c.isupper():
        return "das große " + c
    return "das " + c


def key_hint(c):
    """Which finger types c, and which hand holds Shift or AltGr."""
    finger, how = GUIDE[c]
    what = name_of(c)
    what = what[0].upper() + what[1:]
    if c == " ":
        return "Die Leertaste drückst du mit dem Daumen."
    if how == "":
        home = HOME.get(finger, "")
        back = f" Dann zurück zum {home}." if home and home != c else ""
        return f"{what} tippst du mit {FINGER[finger]}.{back}"
    if how == "shift":
        side = "rechte" if finger <= 4 else "linke"
        return f"Für {c} hältst du die {side} Umschalttaste und tippst mit {FINGER[finger]}."
    return f"Für {c} hältst du AltGr mit dem rechten Daumen und tippst mit {FINGER[finger]}."


def cap_first(s):
    return s[0].upper() + s[1:]


# --- input files ---------------------------------------------------------


def read_new_characters():
    new = {}
    for raw in (HERE / "new-characters.txt").read_text(encoding="utf-8").splitlines():
        if not raw or raw.startswith("#"):
            continue
        num, _, chars = raw.partition("\t")
        new[int(num)] = chars
    if sorted(new) != list(range(1, 31)):
        fail("new-characters.txt must name the lessons 1 to 30")
    return new


def read_words():
    known = set(WORDLIST.read_text(encoding="utf-8").split("\n"))
    words = []
    for raw in (HERE / "words.txt").read_text(encoding="utf-8").splitlines():
        w = raw.strip()
        if not w or w.startswith("#"):
            continue
        # The list keeps a noun in lower case when the same letters are also a
        # lower-case word (Decke, decke): a capitalised word passes either way.
        if w not in known and not (w[0].isupper() and w.lower() in known):
            fail(f"'{w}' is not in {WORDLIST}")
        if w not in words:
            words.append(w)
    return words


def read_flowing():
    lessons = {}
    current = None
    for raw in (HERE / "flowing.txt").read_text(encoding="utf-8").splitlines():
        if not raw or raw.startswith("#"):
            continue
        if raw.startswith("= "):
            num, _, title = raw[2:].partition(" ")
            current = int(num)
            lessons[current] = (title, [])
            continue
        title, _, text = raw.partition("\t")
        lessons[current][1].append((title, text))
    return lessons


# --- building lines ------------------------------------------------------


def fill_line(tokens, rng, length=LINE):
    """Joins tokens with single blanks to exactly `length` characters."""
    tokens = sorted(set(tokens))
    if not tokens:
        fail("no tokens to fill a line")
    shortest = min(len(t) for t in tokens)
    for _ in range(20000):
        parts, used = [], 0
        while True:
            room = length - used - (1 if parts else 0)
            fits = [t for t in tokens if len(t) == room]
            if fits and (rng.random() < 0.5 or room < 2 * shortest + 1):
                parts.append(rng.choice(fits))
                break
            more = [t for t in tokens if len(t) + 1 + shortest <= room]
            if parts:
                more = [t for t in more if t != parts[-1]] or more
            if not more:
                break
            t = rng.choice(more)
            parts.append(t)
            used += len(t) + (1 if len(parts) > 1 else 0)
        line = " ".join(parts)
        # The games draw two different letters from every text.
        if len(line) == length and len(set(c for c in line if c.isalpha())) >= 2:
            return line
    fail("could not fill a line from: " + " ".join(tokens[:20]))


def flowing_line(tokens, rng, target, comma=0.0):
    parts = []
    while len(" ".join(parts)) < target:
        t = rng.choice(tokens)
        if parts and t == parts[-1]:
            continue
        if parts and comma and rng.random() < comma and not parts[-1].endswith(","):
            parts[-1] += ","
        parts.append(t)
    return " ".join(parts)


def drills(c):
    """Reach drills from the finger's home key to c and back."""
    finger, _ = GUIDE[c]
    h = HOME.get(finger, "f")
    base = c.lower() if c.isupper() else c
    if base == h:
        return [c * 3, c * 4, c * 2]
    return [c * 3, h + c + h, c + h + c, h + c, c + h, h + h + c, c * 2]


def syllables(new, known, rng, count=40):
    letters = sorted(k for k in known if k.isalpha() and k.islower())
    vowels = [v for v in letters if v in "aeiouäöü"] or letters
    consonants = [c for c in letters if c not in vowels] or letters
    out = set()
    while len(out) < count:
        n = rng.choice(new)
        v, c = rng.choice(vowels), rng.choice(consonants)
        if n in vowels:
            shapes = [c + n, n + c, c + n + c, c + n + rng.choice(consonants)]
        else:
            shapes = [n + v, v + n, n + v + c, c + v + n]
        out.add(rng.choice(shapes))
    return sorted(out)


def allowed_words(words, allowed):
    return [w for w in words if all(ch in allowed for ch in w)]


class Lesson:
    def __init__(self, number, kind, title):
        self.number, self.kind, self.title = number, kind, title
        self.levels = []  # (title, text, hint)

    def add(self, title, text, hint):
        self.levels.append((title, text, hint))


def hint_cycle(specific, i):
    """Alternates the hints on the new keys with general ones."""
    if i % 2 == 0 and specific:
        return specific[(i // 2) % len(specific)]
    return GENERAL_HINTS[(i + len(specific)) % len(GENERAL_HINTS)]


def letters_lesson(number, new, allowed, words, rng):
    """A lesson that brings in lower-case letters and marks."""
    shown = [c for c in new if c != " "]
    label = " und ".join([", ".join(shown[:-1]), shown[-1]]) if len(shown) > 1 else shown[0]
    if number == 1:
        title = "Die Grundreihe: a s d f j k l ö"
    else:
        named = [("Komma" if c == "," else "Punkt" if c == "." else "Bindestrich" if c == "-" else c)
                 for c in shown]
        title = "Neue Tasten: " + (" und ".join([", ".join(named[:-1]), named[-1]]))
    lesson = Lesson(number, EINZEILER, title)
    pool = allowed_words(words, allowed)
    specific = [key_hint(c) for c in shown]
    with_new = [w for w in pool if any(c in w for c in shown)]

    if number == 1:
        lesson.add("Die linke Hand: a s d f", fill_line(
            ["aaa", "sss", "ddd", "fff", "asdf", "fdsa", "sa", "df", "ad", "fa", "sd", "dsa"], rng),
            "Die linke Hand liegt auf a s d f. Der Zeigefinger spürt den Punkt auf f.")
        lesson.add("Die rechte Hand: j k l ö", fill_line(
            ["jjj", "kkk", "lll", "ööö", "jklö", "ölkj", "jk", "lö", "kl", "jö", "lk", "ölk"], rng),
            "Die rechte Hand liegt auf j k l ö. Der Zeigefinger spürt den Punkt auf j.")
        lesson.add("Beide Hände im Wechsel", fill_line(
            ["fj", "dk", "sl", "aö", "jf", "kd", "ls", "öa", "fjf", "jfj", "dkd", "kdk"], rng),
            "Die Leertaste drückst du mit dem Daumen.")
        lesson.add("Die Zeigefinger f und j", fill_line(
            ["fff", "jjj", "fj", "jf", "ff", "jj", "fjf", "jfj", "fjfj"], rng),
            key_hint("f"))
        lesson.add("Die Mittelfinger d und k", fill_line(
            ["ddd", "kkk", "dk", "kd", "dd", "kk", "dkd", "kdk", "dkdk"], rng), key_hint("d"))
        lesson.add("Die Ringfinger s und l", fill_line(
            ["sss", "lll", "sl", "ls", "ss", "ll", "sls", "lsl", "slsl"], rng), key_hint("s"))
        lesson.add("Die kleinen Finger a und ö", fill_line(
            ["aaa", "ööö", "aö", "öa", "aa", "öö", "aöa", "öaö", "aöaö"], rng), key_hint("ö"))
        first_word = 7
    else:
        short = [w for w in pool if 2 <= len(w) <= 4]
        for c in shown:
            tokens = drills(c)
            if c in ",.":
                tokens += [w + c for w in short[:16]]
            elif not c.isalpha():
                tokens += ["fj", "dk", "sl", "jf", "kd"]
            lesson.add(f"Die neue Taste {c}", fill_line(tokens, rng), key_hint(c))
        if len(shown) > 1:
            mix = [a + b for a in shown for b in shown if a != b]
            mix += [c * 2 for c in shown] + [d for c in shown for d in drills(c)[:3]]
            lesson.add(f"{label} im Wechsel", fill_line(mix, rng), hint_cycle(specific, 1))
        letters = [c for c in shown if c.isalpha()]
        lesson.add(f"Silben mit {' und '.join(letters)}",
                   fill_line(syllables(letters, allowed, rng), rng), hint_cycle(specific, 3))
        first_word = len(lesson.levels)

    if len(with_new) < 4:
        fail(f"lesson {number}: too few words with {label}: {with_new}")
    titles = [f"Wörter mit {label}", "Kurze Wörter", "Noch mehr Wörter", "Alte und neue Tasten",
              "Gemischte Wörter", "Wiederholung", "Lange Wörter", "Wörter für Profis",
              "Schnell und genau", "Abschluss der Lektion"]
    i = 0
    while len(lesson.levels) < LEVELS:
        k = len(lesson.levels)
        left = LEVELS - k
        if left == 1:
            tokens = sorted(with_new, key=len)[-max(6, len(with_new) // 2):]
            t = titles[-1]
        elif i % 3 == 2:
            tokens = pool
            t = titles[min(i, len(titles) - 2)]
        elif i % 3 == 1 and len(set(len(w) for w in with_new if len(w) <= 5)) >= 3:
            tokens = [w for w in with_new if len(w) <= 5]
            t = titles[1] if i < 3 else titles[min(i, len(titles) - 2)]
        else:
            tokens = with_new
            t = titles[0] if i == 0 else titles[min(i, len(titles) - 2)]
        if set(shown) & set(",.-"):
            tokens = tokens + marks_tokens(pool, shown, allowed)
        lesson.add(t, fill_line(tokens, rng), hint_cycle(specific, k))
        i += 1
    return lesson


def marks_tokens(pool, shown, allowed):
    out = []
    short = [w for w in pool if 2 <= len(w) <= 6]
    if "," in shown:
        out += [w + "," for w in short[::12]]
    if "." in shown:
        out += [w + "." for w in short[::12]]
    if "-" in shown:
        out += ["ein- und ausatmen", "auf- und zumachen", "hin- und herlaufen"]
        out += ["x-y", "l-l", "ö-ö"]
    return [t for t in out if all(c in allowed for c in t)]


def capitals_lesson(number, new, allowed, words, rng, right_shift):
    hand = "linken" if right_shift else "rechten"
    shift = "rechte" if right_shift else "linke"
    lesson = Lesson(number, EINZEILER, f"Große Buchstaben der {hand} Hand")
    caps = list(new)
    pool = allowed_words(words, allowed)
    nouns = [w for w in pool if w[0] in caps]
    lower = [w for w in pool if w.islower()]
    shift_hint = f"Große Buchstaben der {hand} Hand: Die {shift} Hand hält die Umschalttaste."
    specific = [shift_hint] + [key_hint(c) for c in caps]
    rows = ([c for c in caps if c.lower() in "asdfgjklöäh"], [c for c in caps if c.lower() in
            "qwertzuiopü"], [c for c in caps if c.lower() in "yxcvbnm"])
    row_names = ["Große Buchstaben der Grundreihe", "Große Buchstaben der oberen Reihe",
                 "Große Buchstaben der unteren Reihe"]
    for name, row in zip(row_names, rows):
        tokens = [c + c.lower() for c in row] + [c + c.lower() + c.lower() for c in row]
        tokens += [c + c for c in row] + [c * 3 for c in row]
        lesson.add(name, fill_line(tokens, rng), shift_hint if name == row_names[0] else
                   f"Halte die {shift} Umschalttaste mit dem {shift}n kleinen Finger.")
    titles = ["Wörter mit großem Anfang", "Namenwörter", "Groß und klein", "Große Wörter",
              "Wörter für Profis", "Wiederholung", "Schnell und genau", "Noch mehr Namenwörter",
              "Abschluss der Lektion"]
    i = 0
    while len(lesson.levels) < LEVELS:
        k = len(lesson.levels)
        if i % 3 == 2:
            tokens = nouns + lower[k::7][:len(nouns)]
        else:
            tokens = nouns
        lesson.add(titles[i], fill_line(tokens, rng), hint_cycle(specific, k))
        i += 1
    return lesson


SYMBOL_TOKENS = {
    18: ["Ja!", "Nein!", "Halt!", "Los!", "Toll!", "Oh!", "Wer?", "Wie?", "Was?", "Wo?",
         "Wann?", "Warum?", "Na?", "Komm her!", "Wer ist da?", "Wie geht es dir?",
         "Was ist das?", "Wo ist Ben?", "Hallo Anna!", "Schau mal!", "Lauf schnell!",
         "Achtung: heiß!", "Hilfe!", "Gut gemacht!", "Es ist kalt: Jacke an!",
         "Tom kommt; Anna geht.", "Ich bin da; du auch?", "Wer kommt mit?", "Wo ist mein Hut?"],
    19: ["1 Hund", "2 Katzen", "3 Enten", "4 Kinder", "5 Sterne", "12 Eier", "24 Kinder",
         "15 Minuten", "3 Tage", "1 Euro", "5 Euro", "41 Bücher", "2 Bälle", "4 Hasen",
         "13 Birnen", "1 2 3", "12345", "54321", "5 Meter", "2 Liter", "11 Autos", "52 Seiten",
         "3 Stunden", "25 Jahre", "14 Kekse", "33 Fische"],
    21: ["6 Hunde", "7 Katzen", "8 Enten", "9 Kinder", "10 Sterne", "60 Minuten", "100 Meter",
         "7 Tage", "9 Euro", "80 Seiten", "30 Bücher", "67890", "09876", "6 7 8 9 0",
         "90 Jahre", "16 Eier", "18 Autos", "70 Gramm", "20 Liter", "29 Schafe", "48 Stunden",
         "365 Tage", "1000 Sterne", "12 Monate"],
    22: ["§ 1", "§ 2", "§ 3", "§ 12", "10 $", "5 $", "99 $", "50 %", "25 %", "100 %", "10 %",
         "Tom & Anna", "Hund & Katze", "Ben & Lea", "Oma & Opa", "Maus & Elefant", "Salz & Pfeffer",
         "Brot & Butter", "Groß & Klein", "7 %", "§ 5"],
    23: ["(ja)", "(nein)", "ja/nein", "und/oder", "er/sie", "km/h", "2 = 2", "5 = 5", "10 = 10",
         "(Hund)", "(leise)", "(schnell)", "1/2", "3/4", "(Seite 9)", "Tag/Nacht", "(Opa)",
         "groß/klein", "(bitte)", "7 = 7", "(heute)", "Montag/Dienstag"],
    24: ["2 + 3 = 5", "4 * 2 = 8", "5 + 5 = 10", "3 * 3 = 9", "1 + 1 = 2", "6 * 2 = 12",
         "#1", "#7", "#12", "geht's", "gibt's", "wie geht's", "Text_1", "mein_Name", "Bild_2",
         "Anna_Ben", "ö+ö", "ö*ö", "ö#ö", "ö_ö", "7 + 8 = 15", "Nr_5"],
    26: ["3 < 5", "9 > 2", "1 < 2", "10 > 7", "a|b", "ja|nein", "10 €", "5 €", "2 €", "99 €",
         "tom@beispiel.de", "anna@beispiel.de", "ben@schule.de", "1 € = 100 Cent",
         "a<a", "a>a", "a|a", "q@q", "e€e", "50 € > 20 €"],
    27: ["[1]", "[2]", "[ja]", "[nein]", "{a}", "{b}", "{Tom}", "{Anna}", "C:\\Bilder",
         "C:\\Texte", "~ 5 Euro", "~ 10 Meter", "[Seite 3]", "{1, 2, 3}", "[a, b]", "j{j", "j[j",
         "k]k", "l}l", "ö\\ö", "ö~ö", "{x}", "[x]"],
}
SYMBOL_TITLES = {
    18: "Satzzeichen: ! ? : ;",
    19: "Die Ziffern 1 bis 5",
    21: "Die Ziffern 6 bis 0",
    22: "Zeichen: § $ % &",
    23: "Zeichen: / ( ) =",
    24: "Zeichen: + * # ' _",
    26: "Zeichen: < > | @ €",
    27: "Zeichen: { } [ ] \\ ~",
}


def symbols_lesson(number, new, allowed, words, rng):
    lesson = Lesson(number, EINZEILER, SYMBOL_TITLES[number])
    shown = list(new)
    specific = [key_hint(c) for c in shown]
    for c in shown:
        finger, _ = GUIDE[c]
        h = HOME[finger]
        tokens = [h + c + h, c + c, h + c, c + h, c * 3, "fj", "dk", "sl", "jf", "kd"]
        lesson.add(f"Neue Ziffer {c}" if c.isdigit() else f"Neues Zeichen {c}",
                   fill_line(tokens, rng), key_hint(c))
        if len(lesson.levels) >= 6:
            break
    pool = allowed_words(words, allowed)
    phrases = [t for t in SYMBOL_TOKENS[number] if all(ch in allowed for ch in t)]
    if len(phrases) < 8:
        fail(f"lesson {number}: too few phrases")
    titles = ["Zeichen in Wörtern", "Kleine Aufgaben", "Gemischte Übung", "Wiederholung",
              "Schnell und genau", "Noch eine Runde", "Für Profis", "Ganz genau",
              "Alles zusammen", "Abschluss der Lektion"]
    i = 0
    while len(lesson.levels) < LEVELS:
        k = len(lesson.levels)
        mixed = [w for w in pool if len(w) >= 3][k::29][:6]
        tokens = phrases if i % 3 != 2 else phrases + mixed
        lesson.add(titles[i], fill_line(tokens, rng), hint_cycle(specific, k))
        i += 1
    return lesson


def generated_flowing_lesson(number, allowed, words, rng):
    titles = {5: "Fließtext: Wörter mit den ersten Tasten",
              10: "Fließtext: Viele neue Wörter",
              15: "Fließtext: Alle kleinen Buchstaben"}
    lesson = Lesson(number, FLIESSTEXT, titles[number])
    pool = [w for w in allowed_words(words, allowed) if w.islower() and len(w) >= 2]
    comma = 0.05 if "," in allowed else 0.0
    for k in range(LEVELS):
        target = 100 + 12 * k
        text = flowing_line(pool, rng, target, comma)
        hint = GENERAL_HINTS[k % len(GENERAL_HINTS)]
        lesson.add(f"Wörterkette {k + 1}", text, hint)
    return lesson


def written_flowing_lesson(number, title, texts):
    lesson = Lesson(number, FLIESSTEXT, title)
    if len(texts) != LEVELS:
        fail(f"lesson {number}: flowing.txt holds {len(texts)} texts, not {LEVELS}")
    for k, (t, text) in enumerate(texts):
        lesson.add(t, text, GENERAL_HINTS[(k + number) % len(GENERAL_HINTS)])
    return lesson


# --- checks and output -----------------------------------------------------


def check(lesson, allowed):
    where = f"lesson {lesson.number}"
    if len(lesson.title) > TITLE_MAX:
        fail(f"{where}: title too long")
    if len(lesson.levels) != LEVELS:
        fail(f"{where}: {len(lesson.levels)} levels")
    for k, (title, text, hint) in enumerate(lesson.levels, 1):
        at = f"{where} level {k}"
        if len(title) > TITLE_MAX or len(hint) > HINT_MAX:
            fail(f"{at}: title or hint too long: {title!r} {hint!r}")
        if lesson.kind == EINZEILER and len(text) != LINE:
            fail(f"{at}: {len(text)} characters: {text!r}")
        if lesson.kind != EINZEILER and not FLOW_MIN <= len(text) <= FLOW_MAX:
            fail(f"{at}: {len(text)} characters in a flowing text")
        if text != text.strip() or "  " in text:
            fail(f"{at}: stray blanks: {text!r}")
        bad = sorted(set(c for c in text if c not in allowed or c not in GUIDE))
        if bad:
            fail(f"{at}: characters not taught yet: {bad} in {text!r}")
        if len(set(c for c in text if c.isalpha())) < 2:
            fail(f"{at}: fewer than two different letters")
        for s in (lesson.title, title, text, hint):
            s.encode("cp1252")


def write(lesson):
    lines = [str(LEVELS), lesson.kind, lesson.title]
    for k, (title, text, hint) in enumerate(lesson.levels, 1):
        lines += [f"Unterstufe{k}", title, text, hint]
    data = ("\r\n".join(lines) + "\r\n").encode("cp1252")
    (OUT / f"Lektion{lesson.number}.txt").write_bytes(data)


def main():
    new = read_new_characters()
    words = read_words()
    flowing = read_flowing()
    OUT.mkdir(parents=True, exist_ok=True)
    allowed = set()
    for n in range(1, 31):
        allowed |= set(new[n])
        for c in new[n]:
            if c not in GUIDE:
                fail(f"lesson {n}: the keyboard guidance does not know {c!r}")
        rng = random.Random(1000 + n)
        if n in flowing:
            lesson = written_flowing_lesson(n, *flowing[n])
        elif not new[n]:
            lesson = generated_flowing_lesson(n, allowed, words, rng)
        elif new[n].isupper() and new[n].isalpha():
            lesson = capitals_lesson(n, new[n], allowed, words, rng, right_shift=(n == 16))
        elif n in SYMBOL_TOKENS:
            lesson = symbols_lesson(n, new[n], allowed, words, rng)
        else:
            lesson = letters_lesson(n, new[n], allowed, words, rng)
        check(lesson, allowed)
        write(lesson)
    print(f"wrote 30 lessons to {OUT}")


if __name__ == "__main__":
    main()
