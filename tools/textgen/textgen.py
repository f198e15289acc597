#!/usr/bin/env python3
"""Builds the language and achievement property lists from the text tables in content/texts.

textgen.py PHRASES_TSV ACHIEVEMENTS_TSV OUT_DIR
writes OUT_DIR/lang/lang_{en,de,pl}.plist, OUT_DIR/achievements/achievements.plist and
OUT_DIR/achievements/keys.plist. Output is byte-for-byte the same for the same input.
"""
import os
import sys
from xml.sax.saxutils import escape

LANGUAGES = ("en", "de", "pl")
HEADER = ('<?xml version="1.0" encoding="UTF-8"?>\n'
          '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
          '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
          '<plist version="1.0">\n')


def fail(message):
    sys.exit("textgen: " + message)


def read_table(path, columns):
    rows = []
    header_seen = False
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if not header_seen:
                if cells != list(columns):
                    fail(f"{path}:{number}: header must be {' / '.join(columns)}")
                header_seen = True
                continue
            if len(cells) != len(columns):
                fail(f"{path}:{number}: expected {len(columns)} tab-separated cells, found {len(cells)}")
            if any(not c.strip() for c in cells):
                fail(f"{path}:{number}: empty cell")
            rows.append(dict(zip(columns, cells)))
    return rows


def text(value):
    return escape(value.replace("\\n", "\n"))


def write(path, body):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = HEADER + body + "</plist>\n"
    # Rewrite only on change so that the build's timestamps stay meaningful.
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(data)


def main():
    if len(sys.argv) != 4:
        fail("usage: textgen.py PHRASES_TSV ACHIEVEMENTS_TSV OUT_DIR")
    phrases_path, achievements_path, out = sys.argv[1:]
    phrases = read_table(phrases_path, ("key",) + LANGUAGES)
    achievements = read_table(achievements_path, ("key", "reward", "category") + LANGUAGES)

    seen = set()
    for row in phrases + achievements:
        if row["key"] in seen:
            fail(f"phrase key {row['key']} appears twice")
        seen.add(row["key"])
    for row in achievements:
        if not row["reward"].isdigit() or row["category"] not in {"1", "2", "3", "4", "5", "6"}:
            fail(f"achievement {row['key']}: reward must be digits and category 1 to 6")

    for lang in LANGUAGES:
        body = "<dict>\n"
        for row in phrases + achievements:
            body += f"\t<key>{escape(row['key'])}</key>\n\t<string>{text(row[lang])}</string>\n"
        body += "</dict>\n"
        write(os.path.join(out, "lang", f"lang_{lang}.plist"), body)

    body = "<dict>\n"
    for row in achievements:
        body += (f"\t<key>{escape(row['key'])}</key>\n\t<array>\n"
                 f"\t\t<string>{row['reward']}</string>\n\t\t<string>{row['category']}</string>\n"
                 "\t</array>\n")
    body += "</dict>\n"
    write(os.path.join(out, "achievements", "achievements.plist"), body)

    body = "<array>\n" + "".join(f"\t<string>{escape(r['key'])}</string>\n" for r in achievements) + "</array>\n"
    write(os.path.join(out, "achievements", "keys.plist"), body)


if __name__ == "__main__":
    main()
