"""The maker's logo, the game's title and the splash screen's loading gear."""

import math

import style as st
from style import INK, Svg

import glyphs as gl

SLATE = "#3d5154"


def logo(w, h):
    """"ostrel": a kestrel's wing over a ridge, and the name below."""
    s = Svg(w, h)
    cx = w / 2
    top = 8
    # ridge and sun
    s.circle(cx + 22, top + 30, 14, fill=st.GOLD)
    s.path(st.rounded_poly_path([(cx - 58, top + 66), (cx - 20, top + 22), (cx + 2, top + 44), (cx + 18, top + 32),
                                 (cx + 58, top + 66)], 3), fill=st.ORANGE)
    s.path(st.rounded_poly_path([(cx - 20, top + 22), (cx - 8, top + 36), (cx - 16, top + 34), (cx - 26, top + 30)], 1),
           fill=st.WHITE)
    # The splash is white and the credits are dark: the wing and the name are slate with a white rim, so
    # that they show on both.
    # wing stroke sweeping over the ridge
    s.path("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % (
        st.num(cx - 62), st.num(top + 40), st.num(cx - 30), st.num(top + 4), st.num(cx + 20), st.num(top + 2),
        st.num(cx + 62), st.num(top + 16), st.num(cx + 20), st.num(top + 12), st.num(cx - 24), st.num(top + 18),
        st.num(cx - 62), st.num(top + 40)), fill=SLATE, stroke=st.WHITE, width=2.5, extra='paint-order="stroke"')
    s.text(cx, h - 12, "ostrel", 40, SLATE, stroke=st.WHITE, width=5, extra='letter-spacing="3"')
    return s


def title(w, h):
    """"Ridgefall" in chunky letters with an ink rim, over a ridge with a car coming down its slope."""
    s = Svg(w, h)
    base = h - 4
    ridge = [(4, base), (60, h - 26), (110, h - 17), (175, h - 33), (235, h - 19), (295, h - 27), (w - 4, base)]
    s.path(st.smooth_path(ridge, tension=0.6) + " Z", fill="#3d5154", stroke=INK, width=3)
    snow = [(158, h - 29.5), (175, h - 33.5), (192, h - 29), (182, h - 27), (175, h - 29), (166, h - 27)]
    s.poly(snow, fill=st.WHITE)
    # a small car climbing the first slope
    s.open(transform="translate(34,%s) rotate(-20)" % st.num(h - 15))
    s.rect(-13, -9, 26, 7, fill=st.RED, r=2.5, stroke=INK, width=1.5)
    s.rect(-6, -14, 12, 6, fill=st.RED, r=2, stroke=INK, width=1.5)
    s.circle(-8, -1.5, 3.6, fill=st.TYRE, stroke=INK, width=1.2)
    s.circle(8, -1.5, 3.6, fill=st.TYRE, stroke=INK, width=1.2)
    s.close()
    size = 60
    y = 62
    s.text(w / 2 + 2, y + 4, "Ridgefall", size, INK, stroke=INK, width=9, extra='letter-spacing="1"')
    s.text(w / 2, y, "Ridgefall", size, st.ORANGE, stroke=INK, width=7, extra='letter-spacing="1"')
    s.open(extra=s.clip_rect(0, y - size * 0.75, w, size * 0.32))
    s.text(w / 2, y, "Ridgefall", size, st.YELLOW, extra='letter-spacing="1"')
    s.close()
    return s


def gear(w, h):
    s = Svg(w, h)
    c = w / 2
    teeth = 10
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = c - 2 if (i % 4) in (1, 2) else c * 0.74
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    gl.shape(s, st.rounded_poly_path(pts, 1.0), "#d8dde6")
    s.circle(c, c, c * 0.32, fill="#3a404e", stroke=INK, width=2)
    return s


def draw(name, w, h, ctx):
    table = {"ostrel_logo.png": logo, "title.png": title, "loading_gear.png": gear}
    if name not in table:
        raise SystemExit("brand.py: no drawing for %s" % name)
    return table[name](w, h)
