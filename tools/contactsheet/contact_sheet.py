#!/usr/bin/env python3
"""Draws a contact sheet of every sheet of frames.tsv (each frame cut out of the built 2x sheet by its
plist entry, with its name and size in points) and one of the loose images.

usage: contact_sheet.py RSVG_CONVERT FRAMES_TSV ASSETS_DIR OUT_DIR

Reading the frames back from the plists, not from the drawings, shows what the game will show.
"""

import base64
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

WIDTH = 1200        # picture width in pixels
CELL_MIN = 96       # narrowest cell
LABEL = 26          # room under a cell for its two lines of text
PAD = 10
MAX_CELL_W = 560
MAX_CELL_H = 300


def read_frames(path):
    with open(path, encoding="utf-8") as f:
        f.readline()
        return [line.rstrip("\n").split("\t") for line in f if line.strip()]


def plist_value(node):
    if node.tag == "dict":
        children = list(node)
        return {children[i].text: plist_value(children[i + 1]) for i in range(0, len(children), 2)}
    if node.tag == "array":
        return [plist_value(c) for c in node]
    if node.tag in ("true", "false"):
        return node.tag == "true"
    if node.tag == "integer":
        return int(node.text)
    if node.tag == "real":
        return float(node.text)
    return node.text or ""


def numbers(text):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]


def data_uri(path):
    with open(path, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode()


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def layout(items):
    """items: (label, sub, width, height, draw(x, y, w, h) -> svg text). Rows left to right."""
    parts = []
    x = y = PAD
    row_h = 0
    for label, sub, w, h, draw in items:
        zoom = min(1.0, MAX_CELL_W / w, MAX_CELL_H / h)
        cw, ch = w * zoom, h * zoom
        cell_w = max(cw, CELL_MIN, len(label) * 6.6)
        if x + cell_w > WIDTH - PAD and x > PAD:
            x = PAD
            y += row_h + LABEL + PAD
            row_h = 0
        ox = x + (cell_w - cw) / 2
        parts.append('<rect x="%g" y="%g" width="%g" height="%g" fill="url(#checker)"/>' % (ox, y, cw, ch))
        parts.append(draw(ox, y, cw, ch))
        parts.append('<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="#5a6070" stroke-width="1"/>'
                     % (ox, y, cw, ch))
        parts.append('<text x="%g" y="%g" font-family="DejaVu Sans" font-size="11" fill="#e8ebf0" '
                     'text-anchor="middle">%s</text>' % (x + cell_w / 2, y + ch + 12, escape(label)))
        parts.append('<text x="%g" y="%g" font-family="DejaVu Sans" font-size="9" fill="#9aa3b0" '
                     'text-anchor="middle">%s</text>' % (x + cell_w / 2, y + ch + 23, escape(sub)))
        x += cell_w + PAD
        row_h = max(row_h, ch)
    return "\n".join(parts), y + row_h + LABEL + PAD


def write_sheet(rsvg, title, items, out_png, defs=""):
    body, height = layout(items)
    height += 30
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" '
           'height="%d"><defs><pattern id="checker" width="16" height="16" patternUnits="userSpaceOnUse">'
           '<rect width="16" height="16" fill="#2a2e38"/><rect width="8" height="8" fill="#343945"/>'
           '<rect x="8" y="8" width="8" height="8" fill="#343945"/></pattern>%s</defs>'
           '<rect width="100%%" height="100%%" fill="#1e2230"/>'
           '<g transform="translate(0,30)">%s</g>'
           '<text x="%d" y="22" font-family="DejaVu Sans" font-weight="bold" font-size="16" fill="#f08a2c">%s</text>'
           '</svg>' % (WIDTH, height, defs, body, PAD, escape(title)))
    tmp = out_png + ".svg"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(svg)
    subprocess.run([rsvg, "-o", out_png, tmp], check=True)
    os.remove(tmp)


def sheet_items(assets, sheet, names):
    plist = ET.parse(os.path.join(assets, "medium", sheet + ".plist")).getroot()[0]
    data = plist_value(plist)
    size = numbers(data["metadata"]["size"])
    # The sheet is embedded once and every cell shows a window on it: a copy per cell would make the file
    # too big for the SVG reader.
    defs = '<image id="sheet" x="0" y="0" width="%g" height="%g" xlink:href="%s"/>' % (
        size[0], size[1], data_uri(os.path.join(assets, "medium", sheet + ".png")))
    items = []
    for name in names:
        entry = data["frames"][name]
        fx, fy, fw, fh = numbers(entry["frame"])
        cx, cy, _, _ = numbers(entry["sourceColorRect"])
        sw, sh = numbers(entry["sourceSize"])

        def draw(x, y, w, h, fx=fx, fy=fy, fw=fw, fh=fh, cx=cx, cy=cy, sw=sw, sh=sh):
            k = w / sw  # the cell shows the untrimmed picture; the trimmed part sits where it belongs
            return ('<svg x="%g" y="%g" width="%g" height="%g" viewBox="%g %g %g %g">'
                    '<use xlink:href="#sheet"/></svg>' % (x + cx * k, y + cy * k, fw * k, fh * k, fx, fy, fw, fh))
        items.append((name, "%g x %g pt" % (sw / 2, sh / 2), sw / 2 * 2, sh / 2 * 2, draw))
    return items, size, defs


def read_vehicles(path):
    rows = []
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
            rows.append({k: (None if v == "-" else (v if k == "base" else float(v))) for k, v in zip(header, fields)})
    return rows


def write_vehicles(rsvg, assets, vehicles_path, out_png):
    """Each vehicle put together from its frames at the places vehicles.tsv gives its bodies, as a run
    shows it, standing on a line at its wheels' bottom."""
    data = plist_value(ET.parse(os.path.join(assets, "medium", "cars_sheet.plist")).getroot()[0])
    size = numbers(data["metadata"]["size"])
    uri = data_uri(os.path.join(assets, "medium", "cars_sheet.png"))
    ppm = 64.0  # 2x pixels per metre

    def sprite(name, cx, cy):
        e = data["frames"][name]
        fx, fy, fw, fh = numbers(e["frame"])
        ox, oy, _, _ = numbers(e["sourceColorRect"])
        sw, sh = numbers(e["sourceSize"])
        return ('<svg x="%g" y="%g" width="%g" height="%g" viewBox="%g %g %g %g"><image width="%g" height="%g" '
                'xlink:href="%s"/></svg>' % (cx - sw / 2 + ox, cy - sh / 2 + oy, fw, fh, fx, fy, fw, fh, size[0],
                                               size[1], uri))
    parts = []
    x = PAD + 20
    ground = 150
    for v in read_vehicles(vehicles_path):
        base = v["base"]
        width = v["chassis_w"] * ppm
        cx = x + width / 2 + 20
        wheel_bottom = -(v["axle_y"] - max(v["rear_r"], v["front_r"]))
        cy = ground - wheel_bottom * ppm
        wheels = [("super_wheel.png" if base == "super" else base + "_wheel_b.png", v["rear_x"]),
                  ("super_wheel.png" if base == "super" else base + "_wheel_f.png", v["front_x"])]
        if v.get("middle_x") is not None:
            wheels.append((base + "_wheel.png", v["middle_x"]))
        for name, wx in wheels:
            parts.append(sprite(name, cx + wx * ppm, cy - v["axle_y"] * ppm))
        parts.append(sprite(base + "_body.png", cx, cy))
        if v.get("head_r") is not None:
            parts.append(sprite(base + "_head.png", cx + v["head_x"] * ppm, cy - v["head_y"] * ppm))
        parts.append('<text x="%g" y="%g" font-family="DejaVu Sans" font-size="12" fill="#e8ebf0" '
                     'text-anchor="middle">%s</text>' % (cx, ground + 20, base))
        x += width + 40
        if x > WIDTH - 260:
            parts.append('<line x1="0" x2="%d" y1="%g" y2="%g" stroke="#5cb848" stroke-width="2"/>' % (WIDTH, ground, ground))
            ground += 160
            x = PAD + 20
    parts.append('<line x1="0" x2="%d" y1="%g" y2="%g" stroke="#5cb848" stroke-width="2"/>' % (WIDTH, ground, ground))
    height = ground + 40
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" '
           'height="%d"><rect width="100%%" height="100%%" fill="#1e2230"/>%s'
           '<text x="%d" y="22" font-family="DejaVu Sans" font-weight="bold" font-size="16" fill="#f08a2c">'
           'vehicles put together from cars_sheet and vehicles.tsv (2x)</text></svg>' % (
               WIDTH, height, "".join(parts), PAD))
    tmp = out_png + ".svg"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(svg)
    subprocess.run([rsvg, "-o", out_png, tmp], check=True)
    os.remove(tmp)


def folder_totals(assets):
    """(folder, files, bytes) for small/, medium/ and the resolution-free rest of the asset tree."""
    totals = {}
    for root, _, names in os.walk(assets):
        rel = os.path.relpath(root, assets)
        top = rel.split(os.sep)[0]
        key = top if top in ("small", "medium") else "(root)"
        for name in names:
            count, size = totals.get(key, (0, 0))
            totals[key] = (count + 1, size + os.path.getsize(os.path.join(root, name)))
    return [(k,) + totals[k] for k in ("small", "medium", "(root)") if k in totals]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def write_index(assets, sheets, rows, path):
    lines = ["# Sheets and loose images", "",
             "Generated by `cmake --build <build> --target contact-sheets` from the built assets; the frames are",
             "cut out of the 2x sheets by their plist entries. Which frame lives in which sheet is",
             "`content/frames.tsv`.", "",
             "| sheet | frames | small (px) | medium (px) | picture |", "|---|---|---|---|---|"]
    for sheet in sheets:
        count = sum(1 for r in rows if r[1] == sheet)
        sw, sh = png_size(os.path.join(assets, "small", sheet + ".png"))
        mw, mh = png_size(os.path.join(assets, "medium", sheet + ".png"))
        lines.append("| %s | %d | %d x %d | %d x %d | [%s.png](%s.png) |" % (sheet, count, sw, sh, mw, mh, sheet, sheet))
    loose = sum(1 for r in rows if r[1] == "file")
    lines.append("| loose images | %d | | | [files.png](files.png) |" % loose)
    lines += ["", "The vehicles put together as a run shows them: [vehicles.png](vehicles.png)."]
    lines += ["", "Asset tree by folder (all content, not only pictures):", "", "| folder | files | size |",
              "|---|---|---|"]
    for folder, count, size in folder_totals(assets):
        lines.append("| %s | %d | %.1f MB |" % (folder, count, size / 1e6))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main(argv):
    if len(argv) != 5:
        raise SystemExit(__doc__)
    rsvg, frames_path, assets, out_dir = argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    rows = read_frames(frames_path)
    sheets = []
    for name, sheet, *_ in rows:
        if sheet != "file" and sheet not in sheets:
            sheets.append(sheet)
    for sheet in sheets:
        names = [r[0] for r in rows if r[1] == sheet]
        items, size, defs = sheet_items(assets, sheet, names)
        write_sheet(rsvg, "%s  (%d frames, %g x %g px at 2x)" % (sheet, len(names), size[0], size[1]), items,
                    os.path.join(out_dir, sheet + ".png"), defs)
    files = []
    for name, sheet, w, h, _ in rows:
        if sheet != "file":
            continue
        uri = data_uri(os.path.join(assets, "medium", name))
        files.append((name, "%s x %s pt" % (w, h), int(w) * 2, int(h) * 2,
                      lambda x, y, cw, ch, uri=uri: '<image x="%g" y="%g" width="%g" height="%g" xlink:href="%s"/>'
                      % (x, y, cw, ch, uri)))
    write_sheet(rsvg, "loose images (%d)" % len(files), files, os.path.join(out_dir, "files.png"))
    write_vehicles(rsvg, assets, os.path.join(os.path.dirname(frames_path), "vehicles.tsv"),
                   os.path.join(out_dir, "vehicles.png"))
    write_index(assets, sheets, rows, os.path.join(out_dir, "README.md"))
    print("contact_sheet.py: %d sheets and the loose images into %s" % (len(sheets), out_dir))


if __name__ == "__main__":
    main(sys.argv)
