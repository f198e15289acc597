"""What lies on the track: coins, clocks, stars and bridge planks (also the HUD's icons)."""

import math

import style as st
from style import INK, LINE, Svg


def coin(w, h):
    s = Svg(w, h)
    c = w / 2
    r = w / 2 - LINE / 2 - 0.2
    s.circle(c, c, r, fill=st.GOLD_DARK, stroke=INK, width=LINE)
    s.circle(c - 0.6, c - 0.6, r * 0.86, fill=st.GOLD)
    s.circle(c, c, r * 0.62, fill=None, stroke=st.GOLD_DARK, width=max(1.0, r * 0.12))
    # the maker's ridge mark struck into the coin
    k = r * 0.42
    s.line([(c - k, c + k * 0.45), (c - k * 0.25, c - k * 0.55), (c + k * 0.2, c + k * 0.05),
            (c + k * 0.55, c - k * 0.35), (c + k, c + k * 0.45)], stroke=st.GOLD_DARK, width=max(1.1, r * 0.16))
    s.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (st.num(c - r * 0.62), st.num(c - r * 0.25), st.num(r * 0.7),
                                          st.num(r * 0.7), st.num(c - r * 0.2), st.num(c - r * 0.66)),
           stroke=st.WHITE, width=max(1.0, r * 0.14), opacity=0.8)
    return s


def star(w, h):
    s = Svg(w, h)
    c = w / 2
    outer = w / 2 - LINE / 2 - 0.3
    pts = st.star_points(c, c + outer * 0.08, outer, outer * 0.48)
    s.path(st.rounded_poly_path(pts, outer * 0.12), fill=st.GOLD_DARK, stroke=INK, width=LINE)
    inner = st.star_points(c - 0.4, c - 0.2, outer * 0.78, outer * 0.36)
    s.path(st.rounded_poly_path(inner, outer * 0.08), fill=st.YELLOW)
    s.circle(c - outer * 0.3, c - outer * 0.15, outer * 0.1, fill=st.WHITE, opacity=0.9)
    return s


def clock(w, h, big=False):
    s = Svg(w, h)
    c = w / 2
    r = w / 2 - LINE / 2 - 0.3
    body_r = r * 0.86
    cy = c + r * 0.1
    # bell buttons on top, then the face
    for side in (-1, 1):
        a = math.radians(-90 + side * 38)
        s.circle(c + r * 0.82 * math.cos(a), cy + r * 0.82 * math.sin(a), r * 0.24, fill=st.RED, stroke=INK,
                 width=LINE if big else st.LINE_THIN)
    s.rect(c - r * 0.12, cy - body_r - r * 0.2, r * 0.24, r * 0.24, fill=INK)
    s.circle(c, cy, body_r, fill=st.RED, stroke=INK, width=LINE * (1.5 if big else 1))
    s.circle(c, cy, body_r * 0.76, fill=st.WHITE, stroke=INK, width=st.LINE_THIN)
    ticks = 12 if big else 4
    for i in range(ticks):
        a = 2 * math.pi * i / ticks
        r0 = body_r * (0.6 if i % 3 == 0 else 0.66)
        s.line([(c + r0 * math.cos(a), cy + r0 * math.sin(a)),
                (c + body_r * 0.7 * math.cos(a), cy + body_r * 0.7 * math.sin(a))], stroke=INK,
               width=1.2 if big else 0.9)
    s.line([(c, cy), (c, cy - body_r * 0.5)], stroke=INK, width=1.8 if big else 1.3)
    s.line([(c, cy), (c + body_r * 0.38, cy + body_r * 0.1)], stroke=INK, width=1.8 if big else 1.3)
    s.circle(c, cy, 1.4 if big else 0.9, fill=st.RED)
    s.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (st.num(c - body_r * 0.9), st.num(cy - body_r * 0.1),
                                          st.num(body_r * 0.9), st.num(body_r * 0.9), st.num(c - body_r * 0.2),
                                          st.num(cy - body_r * 0.88)),
           stroke=st.light(st.RED, 0.45), width=1.4 if big else 1.0)
    return s


def plank(w, h):
    s = Svg(w, h)
    inset = 0.6
    wood = "#b9793f"
    s.rect(inset, inset, w - 2 * inset, h - 2 * inset, fill=wood, r=1.5, stroke=INK, width=st.LINE_THIN)
    s.rect(inset + 1, inset + 0.8, w - 2 * inset - 2, (h - 2 * inset) * 0.3, fill=st.light(wood, 0.25), r=0.8)
    s.line([(w * 0.3, h * 0.55), (w * 0.62, h * 0.55)], stroke=st.dark(wood, 0.3), width=0.7)
    for x in (3.2, w - 3.2):
        s.circle(x, h / 2, 0.9, fill=INK)
    return s


DRAWINGS = {
    "ostrel_coin.png": coin,
    "star.png": star,
    "clock.png": lambda w, h: clock(w, h),
    "clock_big.png": lambda w, h: clock(w, h, big=True),
    "bridge.png": plank,
}


def draw(name, w, h, ctx):
    if name not in DRAWINGS:
        raise SystemExit("pickups.py: no drawing for %s" % name)
    return DRAWINGS[name](w, h)
