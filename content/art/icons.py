"""Icons of the menus: the lock, the four upgrade lines, the six achievement categories, the three
language flags and the driver's picture."""

import math

import style as st
from style import INK, LINE, Svg

import glyphs as gl


def badge(s, w, h, colour):
    """The round coloured disc every upgrade and category icon stands on."""
    c = w / 2
    r = min(w, h) / 2 - LINE / 2 - 0.3
    s.circle(c, h / 2, r, fill=st.dark(colour, 0.25), stroke=INK, width=LINE)
    s.circle(c, h / 2 - 0.8, r - 2.2, fill=colour)
    return c, h / 2, r


def lock(w, h):
    s = Svg(w, h)
    bw = w - 4
    body_top = h * 0.44
    shackle_r = bw * 0.3
    for width, colour in ((6.4, INK), (3.6, "#b9c0cc")):
        s.path("M%s,%s V%s A%s,%s 0 0 1 %s,%s V%s" % (
            st.num(w / 2 - shackle_r), st.num(body_top + 1), st.num(body_top - shackle_r * 0.7),
            st.num(shackle_r), st.num(shackle_r), st.num(w / 2 + shackle_r), st.num(body_top - shackle_r * 0.7),
            st.num(body_top + 1)), stroke=colour, width=width)
    s.rect(2, body_top, bw, h - body_top - 1.5, fill=st.GOLD_DARK, r=4, stroke=INK, width=LINE)
    s.rect(4, body_top + 2, bw - 4, (h - body_top) * 0.3, fill=st.GOLD, r=2.5)
    cy = body_top + (h - body_top) * 0.5
    s.circle(w / 2, cy, 3.0, fill=INK)
    s.rect(w / 2 - 1.2, cy, 2.4, 6, fill=INK, r=1)
    return s


def engine(s, cx, cy, k):
    r = k * 0.5
    block = [(cx - r * 0.75, cy - r * 0.3), (cx + r * 0.55, cy - r * 0.3), (cx + r * 0.55, cy - r * 0.05),
             (cx + r * 0.85, cy - r * 0.05), (cx + r * 0.85, cy + r * 0.45), (cx + r * 0.55, cy + r * 0.45),
             (cx + r * 0.55, cy + r * 0.7), (cx - r * 0.75, cy + r * 0.7)]
    gl.shape(s, st.rounded_poly_path(block, 1.2))
    gl.shape(s, st.rounded_poly_path([(cx - r * 0.5, cy - r * 0.3), (cx - r * 0.5, cy - r * 0.7),
                                      (cx + r * 0.3, cy - r * 0.7), (cx + r * 0.3, cy - r * 0.3)], 1))
    s.line([(cx - r * 0.95, cy + r * 0.1), (cx - r * 0.75, cy + r * 0.1)], stroke=INK, width=2.5)
    # lightning bolt: power
    gl.shape(s, st.rounded_poly_path([(cx - r * 0.05, cy - r * 0.15), (cx - r * 0.35, cy + r * 0.25),
                                      (cx - r * 0.1, cy + r * 0.25), (cx - r * 0.25, cy + r * 0.6),
                                      (cx + r * 0.25, cy + r * 0.1), (cx, cy + r * 0.1),
                                      (cx + r * 0.15, cy - r * 0.15)], 0.5), st.YELLOW)


def spring(s, cx, cy, k):
    r = k * 0.5
    pts = [(cx, cy - r * 0.9)]
    turns = 5
    for i in range(turns * 2 + 1):
        y = cy - r * 0.65 + i * (r * 1.3) / (turns * 2)
        x = cx + (r * 0.55 if i % 2 == 0 else -r * 0.55)
        pts.append((x, y))
    pts.append((cx, cy + r * 0.9))
    gl.stroke(s, pts, k * 0.55)
    for y in (cy - r * 0.9, cy + r * 0.9):
        gl.shape(s, st.rounded_poly_path([(cx - r * 0.6, y - r * 0.1), (cx + r * 0.6, y - r * 0.1),
                                          (cx + r * 0.6, y + r * 0.1), (cx - r * 0.6, y + r * 0.1)], 1))


def tyre(s, cx, cy, k):
    r = k * 0.48
    for i in range(10):
        a = 2 * math.pi * i / 10
        s.rect(-r * 0.2, -r * 0.13, r * 0.4, r * 0.26, fill=st.WHITE, stroke=INK, width=1.0,
               extra='transform="translate(%s,%s) rotate(%s)"' % (st.num(cx + r * 0.9 * math.cos(a)),
                                                                 st.num(cy + r * 0.9 * math.sin(a)),
                                                                 st.num(math.degrees(a) + 90)))
    s.circle(cx, cy, r * 0.85, fill=st.WHITE, stroke=INK, width=2 * gl.RIM, extra='paint-order="stroke"')
    s.circle(cx, cy, r * 0.45, fill=st.GREY, stroke=INK, width=1.2)
    s.circle(cx, cy, r * 0.15, fill=INK)


def four_wd(s, cx, cy, k):
    r = k * 0.5
    # chassis seen from above: two axles, four wheels, all driven
    gl.stroke(s, [(cx, cy - r * 0.6), (cx, cy + r * 0.6)], k * 0.6)
    for y in (cy - r * 0.6, cy + r * 0.6):
        gl.stroke(s, [(cx - r * 0.55, y), (cx + r * 0.55, y)], k * 0.6)
        for x in (cx - r * 0.7, cx + r * 0.7):
            gl.shape(s, st.rounded_poly_path([(x - r * 0.2, y - r * 0.32), (x + r * 0.2, y - r * 0.32),
                                              (x + r * 0.2, y + r * 0.32), (x - r * 0.2, y + r * 0.32)], 1.5),
                     st.YELLOW)


def signpost(s, cx, cy, k):
    """Travel: a road running into the distance with a flag at its end."""
    r = k * 0.5
    gl.shape(s, st.rounded_poly_path([(cx - r * 0.85, cy + r * 0.85), (cx - r * 0.1, cy - r * 0.3),
                                      (cx + r * 0.1, cy - r * 0.3), (cx + r * 0.85, cy + r * 0.85)], 1), DARKROAD)
    for t in (0.15, 0.5):
        y = cy - r * 0.3 + (r * 1.15) * t
        s.line([(cx, y), (cx, y + r * 0.2)], stroke=st.WHITE, width=1.6)
    gl.stroke(s, [(cx + r * 0.1, cy - r * 0.3), (cx + r * 0.1, cy - r * 0.95)], k * 0.45)
    gl.shape(s, st.rounded_poly_path([(cx + r * 0.1, cy - r * 0.95), (cx + r * 0.75, cy - r * 0.75),
                                      (cx + r * 0.1, cy - r * 0.55)], 0.5), st.RED)


DARKROAD = "#4a5060"


def wings(s, cx, cy, k):
    """Flyer: a car in the air with speed wings."""
    r = k * 0.5
    for side in (-1, 1):
        feather = [(cx + side * r * 0.2, cy - r * 0.1)]
        for i in range(3):
            feather.append((cx + side * r * (0.95 - i * 0.15), cy - r * (0.65 - i * 0.3)))
            feather.append((cx + side * r * (0.55 - i * 0.08), cy - r * (0.35 - i * 0.3)))
        feather.append((cx + side * r * 0.2, cy + r * 0.35))
        gl.shape(s, st.rounded_poly_path(feather, 1))
    gl.shape(s, st.rounded_poly_path([(cx - r * 0.35, cy + r * 0.05), (cx - r * 0.2, cy - r * 0.3),
                                      (cx + r * 0.2, cy - r * 0.3), (cx + r * 0.35, cy + r * 0.05),
                                      (cx + r * 0.35, cy + r * 0.4), (cx - r * 0.35, cy + r * 0.4)], 1.5), st.RED)
    for x in (cx - r * 0.22, cx + r * 0.22):
        s.circle(x, cy + r * 0.45, r * 0.16, fill=INK)


def wrench(s, cx, cy, k):
    """Mechanic: a spanner across a cog."""
    r = k * 0.5
    teeth = []
    for i in range(16):
        a = 2 * math.pi * i / 16
        rr = r * (0.78 if i % 2 == 0 else 0.58)
        teeth.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    gl.shape(s, st.rounded_poly_path(teeth, 0.8), "#c9cfd9")
    s.circle(cx, cy, r * 0.25, fill=st.dark(st.GREY, 0.2), stroke=INK, width=1.2)
    ang = math.radians(-45)
    dx, dy = math.cos(ang), math.sin(ang)
    a = (cx - dx * r * 0.7, cy - dy * r * 0.7)
    b = (cx + dx * r * 0.55, cy + dy * r * 0.55)
    gl.stroke(s, [a, b], k * 0.75)
    s.circle(b[0] + dx * r * 0.15, b[1] + dy * r * 0.15, r * 0.28, fill=st.WHITE, stroke=INK, width=2 * gl.RIM,
             extra='paint-order="stroke"')
    s.circle(b[0] + dx * r * 0.3, b[1] + dy * r * 0.3, r * 0.14, fill=TEALDARK)


TEALDARK = "#1f7f76"


def coins(s, cx, cy, k):
    """Collector: a stack of coins."""
    r = k * 0.5
    for i in range(4):
        y = cy + r * 0.6 - i * r * 0.3
        s.ellipse(cx - r * 0.15, y, r * 0.55, r * 0.2, fill=st.GOLD, stroke=INK, width=1.2)
    s.circle(cx + r * 0.45, cy - r * 0.35, r * 0.4, fill=st.GOLD, stroke=INK, width=1.2)
    s.circle(cx + r * 0.45, cy - r * 0.35, r * 0.22, fill=None, stroke=st.GOLD_DARK, width=1.2)


def moneybag(s, cx, cy, k):
    """Millionaire: a full bag of money."""
    r = k * 0.5
    bag = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        st.num(cx - r * 0.25), st.num(cy - r * 0.45),
        st.num(cx - r * 1.0), st.num(cy - r * 0.1), st.num(cx - r * 0.95), st.num(cy + r * 0.9),
        st.num(cx), st.num(cy + r * 0.9),
        st.num(cx + r * 0.95), st.num(cy + r * 0.9), st.num(cx + r * 1.0), st.num(cy - r * 0.1),
        st.num(cx + r * 0.25), st.num(cy - r * 0.45))
    gl.shape(s, bag, "#e6d3a3")
    gl.shape(s, st.rounded_poly_path([(cx - r * 0.25, cy - r * 0.45), (cx - r * 0.45, cy - r * 0.85),
                                      (cx + r * 0.45, cy - r * 0.85), (cx + r * 0.25, cy - r * 0.45)], 1), "#e6d3a3")
    s.text(cx, cy + r * 0.62, "$", r * 1.05, st.GOLD_DARK, stroke=INK, width=1.0)


def flame(s, cx, cy, k):
    """Fanatic: a flame (plays again and again)."""
    r = k * 0.5
    outer = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        st.num(cx), st.num(cy + r * 0.9),
        st.num(cx - r * 0.9), st.num(cy + r * 0.9), st.num(cx - r * 0.8), st.num(cy - r * 0.1),
        st.num(cx - r * 0.2), st.num(cy - r * 0.9),
        st.num(cx - r * 0.1), st.num(cy - r * 0.3), st.num(cx + r * 0.3), st.num(cy - r * 0.3),
        st.num(cx + r * 0.35), st.num(cy - r * 0.6),
        st.num(cx + r * 0.95), st.num(cy), st.num(cx + r * 0.8), st.num(cy + r * 0.9),
        st.num(cx), st.num(cy + r * 0.9))
    gl.shape(s, outer, st.ORANGE)
    s.ellipse(cx, cy + r * 0.45, r * 0.35, r * 0.42, fill=st.YELLOW)


CATEGORY = {
    "travel_a.png": (st.BLUE, signpost),
    "flyer_a.png": (st.TEAL, wings),
    "mech_a.png": (st.DARK, wrench),
    "collector_a.png": (st.PURPLE, coins),
    "millionaire_a.png": (st.GREEN, moneybag),
    "fanatic_a.png": (st.RED, flame),
}

UPGRADE = {
    "menu_engine.png": engine,
    "menu_suspension.png": spring,
    "menu_tire.png": tyre,
    "menu_4wd.png": four_wd,
}


def icon(w, h, colour, glyph, disc=True):
    s = Svg(w, h)
    if disc:
        cx, cy, r = badge(s, w, h, colour)
        glyph(s, cx, cy - 0.5, r * 1.25)
    else:
        glyph(s, w / 2, h / 2, min(w, h) - 4)
    return s


def flag(w, h, code):
    s = Svg(w, h)
    inset = LINE / 2 + 0.3
    x0, y0, fw, fh = inset, inset, w - 2 * inset, h - 2 * inset
    s.open(extra=s.clip_rect(x0, y0, fw, fh, 3))
    if code == "de":
        for i, colour in enumerate(("#1a1a1a", "#dd1f26", "#ffce00")):
            s.rect(x0, y0 + fh * i / 3, fw, fh / 3 + 0.5, fill=colour)
    elif code == "pl":
        s.rect(x0, y0, fw, fh / 2, fill="#ffffff")
        s.rect(x0, y0 + fh / 2, fw, fh / 2, fill="#dc143c")
    else:
        blue, red, white = "#012169", "#c8102e", "#ffffff"
        s.rect(x0, y0, fw, fh, fill=blue)
        d1 = "M%s,%s L%s,%s M%s,%s L%s,%s" % (st.num(x0), st.num(y0), st.num(x0 + fw), st.num(y0 + fh),
                                              st.num(x0 + fw), st.num(y0), st.num(x0), st.num(y0 + fh))
        s.path(d1, stroke=white, width=fh * 0.2)
        s.path(d1, stroke=red, width=fh * 0.067)
        cx, cy = x0 + fw / 2, y0 + fh / 2
        s.rect(cx - fh * 0.167, y0, fh * 0.333, fh, fill=white)
        s.rect(x0, cy - fh * 0.167, fw, fh * 0.333, fill=white)
        s.rect(cx - fh * 0.1, y0, fh * 0.2, fh, fill=red)
        s.rect(x0, cy - fh * 0.1, fw, fh * 0.2, fill=red)
    s.rect(x0, y0, fw, fh * 0.2, fill="#ffffff", opacity=0.18)
    s.close()
    s.rect(x0, y0, fw, fh, r=3, stroke=INK, width=LINE)
    return s


def driver(w, h):
    """The driver in overalls with the helmet under the arm, standing."""
    s = Svg(w, h)
    cx = w / 2
    suit = "#e0493c"
    suit_dark = st.dark(suit, 0.25)
    # ground shadow
    s.ellipse(cx, h - 6, w * 0.36, 4.5, fill="#000000", opacity=0.25)
    # legs and boots
    for side in (-1, 1):
        x = cx + side * 13
        s.path(st.rounded_poly_path([(x - 9, h * 0.58), (x + 9, h * 0.58), (x + 8, h - 16), (x - 8, h - 16)], 3),
               fill=suit_dark, stroke=INK, width=LINE)
        s.path(st.rounded_poly_path([(x - 9, h - 18), (x + 8 + side * 4, h - 18), (x + 10 + side * 4, h - 7),
                                     (x - 10, h - 7)], 3), fill=INK)
    # torso
    torso = [(cx - 28, h * 0.3), (cx + 28, h * 0.3), (cx + 24, h * 0.62), (cx - 24, h * 0.62)]
    s.path(st.rounded_poly_path(torso, 9), fill=suit, stroke=INK, width=LINE)
    s.rect(cx - 24, h * 0.5, 48, 7, fill=INK)  # belt
    s.rect(cx - 5, h * 0.5 + 1, 10, 5, fill=st.GOLD, r=1)
    s.line([(cx, h * 0.31), (cx, h * 0.5)], stroke=suit_dark, width=1.5)  # zip
    s.rect(cx - 26, h * 0.37, 52, 5, fill=st.WHITE, opacity=0.9)  # stripe
    # arms; the left one holds the helmet at the hip
    s.path(st.rounded_poly_path([(cx + 22, h * 0.31), (cx + 34, h * 0.36), (cx + 38, h * 0.55),
                                 (cx + 29, h * 0.57), (cx + 25, h * 0.42)], 5), fill=suit, stroke=INK, width=LINE)
    s.circle(cx + 34, h * 0.58, 5.5, fill=st.SKIN, stroke=INK, width=LINE)
    s.path(st.rounded_poly_path([(cx - 22, h * 0.31), (cx - 34, h * 0.36), (cx - 36, h * 0.5),
                                 (cx - 26, h * 0.5)], 5), fill=suit, stroke=INK, width=LINE)
    hx, hy, hr = cx - 34, h * 0.5, 15
    s.circle(hx, hy, hr, fill=st.BLUE, stroke=INK, width=LINE)
    s.path("M%s,%s A%s,%s 0 0 1 %s,%s L%s,%s Z" % (st.num(hx + 1), st.num(hy - hr * 0.4), st.num(hr), st.num(hr),
                                                   st.num(hx + hr * 0.98), st.num(hy + hr * 0.1), st.num(hx + 1),
                                                   st.num(hy + hr * 0.1)), fill=INK)
    s.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (st.num(hx - hr * 0.7), st.num(hy - hr * 0.2), st.num(hr * 0.75),
                                          st.num(hr * 0.75), st.num(hx), st.num(hy - hr * 0.75)),
           stroke=st.light(st.BLUE, 0.5), width=2)
    # head: face, hair, eyes, grin
    fy = h * 0.2
    s.rect(cx - 6, h * 0.26, 12, 8, fill=st.SKIN, stroke=INK, width=LINE)
    s.ellipse(cx, fy, 19, 21, fill=st.SKIN, stroke=INK, width=LINE)
    s.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        st.num(cx - 19), st.num(fy - 2), st.num(cx - 20), st.num(fy - 26), st.num(cx + 20), st.num(fy - 28),
        st.num(cx + 19), st.num(fy - 4), st.num(cx + 10), st.num(fy - 12), st.num(cx - 8), st.num(fy - 12),
        st.num(cx - 19), st.num(fy - 2)), fill="#5a3a22", stroke=INK, width=LINE)
    for side in (-1, 1):
        s.circle(cx + side * 7, fy, 2.3, fill=INK)
        s.circle(cx + side * 7 + 0.8, fy - 0.8, 0.7, fill=st.WHITE)
    s.path("M%s,%s Q%s,%s %s,%s" % (st.num(cx - 7), st.num(fy + 8), st.num(cx), st.num(fy + 14), st.num(cx + 7),
                                    st.num(fy + 8)), stroke=INK, width=1.8)
    s.circle(cx - 11, fy + 6, 2.5, fill="#e88a7a", opacity=0.6)
    s.circle(cx + 11, fy + 6, 2.5, fill="#e88a7a", opacity=0.6)
    return s


def draw(name, w, h, ctx):
    if name == "menu_lock.png":
        return lock(w, h)
    if name in UPGRADE:
        return icon(w, h, None, UPGRADE[name], disc=False)
    if name in CATEGORY:
        colour, glyph = CATEGORY[name]
        return icon(w, h, colour, glyph)
    if name.startswith("flag_"):
        return flag(w, h, name[5:7])
    if name == "driver.png":
        return driver(w, h)
    raise SystemExit("icons.py: no drawing for %s" % name)
