#!/usr/bin/env python3
"""Writes the SVG of every row of frames.tsv whose source is one of the drawing modules of this folder.

usage: generate.py FRAMES_TSV VEHICLES_TSV OUT_DIR

Each drawing module has draw(name, w, h, context) returning a style.Svg of w x h points. A file is only
rewritten when its text changes, so the build re-renders only the pictures an edit touched.
"""

import importlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # the drawing modules live in the source tree; keep it clean


class Context:
    """What drawings may read besides their own size: the vehicle geometry table."""

    def __init__(self, vehicles_path):
        self.vehicles = read_vehicles(vehicles_path)


def read_vehicles(path):
    rows = {}
    header = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if header is None:
                header = fields
                continue
            row = {}
            for key, value in zip(header, fields):
                try:
                    row[key] = float(value)
                except ValueError:
                    row[key] = None if value == "-" else value
            rows[row["base"]] = row
    return rows


def read_frames(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        if header != ["name", "sheet", "width", "height", "source"]:
            raise SystemExit("%s: unexpected header %r" % (path, header))
        for number, line in enumerate(f, start=2):
            line = line.rstrip("\n")
            if not line:
                continue
            fields = line.split("\t")
            if len(fields) != 5:
                raise SystemExit("%s:%d: expected five fields" % (path, number))
            name, sheet, w, h, source = fields
            rows.append((name, sheet, int(w), int(h), source))
    return rows


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
    return True


def main(argv):
    if len(argv) != 4:
        raise SystemExit(__doc__)
    frames_path, vehicles_path, out_dir = argv[1:]
    context = Context(vehicles_path)
    written = 0
    for name, sheet, w, h, source in read_frames(frames_path):
        if not source.endswith(".py"):
            continue
        module_name = os.path.splitext(os.path.basename(source))[0]
        module = importlib.import_module(module_name)
        svg = module.draw(name, w, h, context)
        if (svg.w, svg.h) != (w, h):
            raise SystemExit("%s: drawn at %sx%s, the table says %dx%d" % (name, svg.w, svg.h, w, h))
        stem = name[:-4] if name.endswith(".png") else name
        if write_if_changed(os.path.join(out_dir, sheet, stem + ".svg"), svg.render()):
            written += 1
    print("generate.py: %d SVG files changed" % written)


if __name__ == "__main__":
    main(sys.argv)
