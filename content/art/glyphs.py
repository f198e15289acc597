"""White pictograms with an ink rim, drawn into a square of side k around (cx, cy); shared by the buttons
and the icons so that every symbol has the same weight."""

import math

import style as st
from style import INK

RIM = 1.4  # ink rim around a glyph's white strokes and fills


def weight(k):
    return max(2.2, k * 0.15)


def stroke(s, points, k, colour=st.WHITE, closed=False):
    pts = list(points) + ([points[0]] if closed else [])
    w = weight(k)
    s.line(pts, stroke=INK, width=w + 2 * RIM)
    s.line(pts, stroke=colour, width=w)


def shape(s, d, colour=st.WHITE):
    s.path(d, fill=colour, stroke=INK, width=RIM * 2, extra='paint-order="stroke"')


def play(s, cx, cy, k, colour=st.WHITE):
    r = k * 0.5
    pts = [(cx - r * 0.6, cy - r * 0.85), (cx + r * 0.95, cy), (cx - r * 0.6, cy + r * 0.85)]
    shape(s, st.rounded_poly_path(pts, k * 0.08), colour)


def pause(s, cx, cy, k, colour=st.WHITE):
    bw = k * 0.26
    for dx in (-k * 0.22, k * 0.22):
        shape(s, "M%s,%s h%s v%s h%s Z" % (st.num(cx + dx - bw / 2), st.num(cy - k * 0.4), st.num(bw),
                                          st.num(k * 0.8), st.num(-bw)), colour)


def restart(s, cx, cy, k, colour=st.WHITE):
    r = k * 0.36
    pts = []
    for i in range(15):
        a = math.radians(-60 + i * 300 / 14)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    stroke(s, pts, k, colour)
    end = pts[0]
    ah = k * 0.26
    shape(s, st.rounded_poly_path([(end[0] - ah * 0.9, end[1] - ah * 0.2), (end[0] + ah * 0.5, end[1] - ah * 0.9),
                                   (end[0] + ah * 0.35, end[1] + ah * 0.55)], 1), colour)


def home(s, cx, cy, k, colour=st.WHITE):
    r = k * 0.5
    pts = [(cx - r * 0.78, cy - r * 0.05), (cx, cy - r * 0.85), (cx + r * 0.78, cy - r * 0.05),
           (cx + r * 0.55, cy - r * 0.05), (cx + r * 0.55, cy + r * 0.8), (cx + r * 0.15, cy + r * 0.8),
           (cx + r * 0.15, cy + r * 0.3), (cx - r * 0.15, cy + r * 0.3), (cx - r * 0.15, cy + r * 0.8),
           (cx - r * 0.55, cy + r * 0.8), (cx - r * 0.55, cy - r * 0.05)]
    shape(s, st.rounded_poly_path(pts, 1.2), colour)


def info(s, cx, cy, k, colour=st.WHITE):
    s.circle(cx, cy - k * 0.3, k * 0.11, fill=colour, stroke=INK, width=RIM * 2, extra='paint-order="stroke"')
    stroke(s, [(cx - k * 0.12, cy - k * 0.06), (cx, cy - k * 0.06), (cx, cy + k * 0.36)], k, colour)


def trophy(s, cx, cy, k, colour=st.WHITE):
    r = k * 0.5
    cup = "M%s,%s H%s V%s A%s,%s 0 0 1 %s,%s A%s,%s 0 0 1 %s,%s Z" % (
        st.num(cx - r * 0.6), st.num(cy - r * 0.75), st.num(cx + r * 0.6), st.num(cy - r * 0.2),
        st.num(r * 0.6), st.num(r * 0.6), st.num(cx), st.num(cy + r * 0.4), st.num(r * 0.6), st.num(r * 0.6),
        st.num(cx - r * 0.6), st.num(cy - r * 0.2))
    for side in (-1, 1):
        s.circle(cx + side * r * 0.62, cy - r * 0.35, r * 0.28, fill=None, stroke=INK, width=weight(k) * 0.6 + 2 * RIM)
        s.circle(cx + side * r * 0.62, cy - r * 0.35, r * 0.28, fill=None, stroke=colour, width=weight(k) * 0.6)
    shape(s, cup, colour)
    shape(s, "M%s,%s h%s v%s h%s Z" % (st.num(cx - r * 0.14), st.num(cy + r * 0.35), st.num(r * 0.28),
                                      st.num(r * 0.3), st.num(-r * 0.28)), colour)
    shape(s, st.rounded_poly_path([(cx - r * 0.5, cy + r * 0.65), (cx + r * 0.5, cy + r * 0.65),
                                   (cx + r * 0.5, cy + r * 0.88), (cx - r * 0.5, cy + r * 0.88)], 1), colour)


def podium(s, cx, cy, k, colour=st.WHITE):
    r = k * 0.5
    bars = [(-0.72, 0.1, 0.42), (-0.2, -0.45, 0.42), (0.32, 0.3, 0.42)]
    for x0, top, bw in bars:
        shape(s, "M%s,%s h%s V%s h%s Z" % (st.num(cx + x0 * r), st.num(cy + top * r), st.num(bw * r),
                                          st.num(cy + r * 0.8), st.num(-bw * r)), colour)
    shape(s, st.rounded_poly_path(st.star_points(cx - r * 0.0, cy - r * 0.78, r * 0.26, r * 0.12), 0.5), st.GOLD)


def speaker(s, cx, cy, k, on, colour=st.WHITE):
    r = k * 0.5
    body = [(cx - r * 0.8, cy - r * 0.28), (cx - r * 0.4, cy - r * 0.28), (cx + r * 0.05, cy - r * 0.7),
            (cx + r * 0.05, cy + r * 0.7), (cx - r * 0.4, cy + r * 0.28), (cx - r * 0.8, cy + r * 0.28)]
    shape(s, st.rounded_poly_path(body, 1), colour)
    if on:
        for rr in (r * 0.4, r * 0.72):
            arc = [(cx + r * 0.12 + rr * math.cos(math.radians(a)), cy + rr * math.sin(math.radians(a)))
                   for a in range(-50, 51, 10)]
            stroke(s, arc, k * 0.7, colour)
    else:
        x0 = cx + r * 0.32
        stroke(s, [(x0, cy - r * 0.3), (x0 + r * 0.55, cy + r * 0.3)], k * 0.75, st.RED)
        stroke(s, [(x0, cy + r * 0.3), (x0 + r * 0.55, cy - r * 0.3)], k * 0.75, st.RED)


def cart(s, cx, cy, k, colour=st.WHITE):
    r = k * 0.5
    stroke(s, [(cx - r * 0.9, cy - r * 0.7), (cx - r * 0.6, cy - r * 0.7), (cx - r * 0.35, cy + r * 0.3),
               (cx + r * 0.65, cy + r * 0.3), (cx + r * 0.85, cy - r * 0.4), (cx - r * 0.5, cy - r * 0.4)],
           k * 0.8, colour)
    for x in (cx - r * 0.25, cx + r * 0.5):
        s.circle(x, cy + r * 0.68, r * 0.17, fill=colour, stroke=INK, width=RIM * 2, extra='paint-order="stroke"')


def medal(s, cx, cy, k, colour=st.WHITE):
    r = k * 0.5
    shape(s, st.rounded_poly_path([(cx - r * 0.55, cy - r * 0.9), (cx - r * 0.15, cy - r * 0.9), (cx + r * 0.1, cy - r * 0.1),
                                   (cx - r * 0.3, cy - r * 0.1)], 1), st.BLUE)
    shape(s, st.rounded_poly_path([(cx + r * 0.55, cy - r * 0.9), (cx + r * 0.15, cy - r * 0.9), (cx - r * 0.1, cy - r * 0.1),
                                   (cx + r * 0.3, cy - r * 0.1)], 1), st.RED)
    s.circle(cx, cy + r * 0.3, r * 0.55, fill=st.GOLD, stroke=INK, width=RIM * 2, extra='paint-order="stroke"')
    shape(s, st.rounded_poly_path(st.star_points(cx, cy + r * 0.32, r * 0.32, r * 0.15), 0.4), colour)


def helmet(s, cx, cy, k, colour=st.WHITE):
    r = k * 0.5
    d = "M%s,%s A%s,%s 0 1 1 %s,%s L%s,%s L%s,%s Z" % (
        st.num(cx - r * 0.85), st.num(cy + r * 0.5), st.num(r * 0.85), st.num(r * 0.85), st.num(cx + r * 0.85),
        st.num(cy + r * 0.2), st.num(cx + r * 0.85), st.num(cy + r * 0.6), st.num(cx - r * 0.85),
        st.num(cy + r * 0.6))
    shape(s, d, colour)
    shape(s, st.rounded_poly_path([(cx - r * 0.05, cy - r * 0.3), (cx + r * 0.85, cy - r * 0.3),
                                   (cx + r * 0.85, cy + r * 0.12), (cx - r * 0.05, cy + r * 0.12)], 2), INK)


def arrow(s, cx, cy, k, direction=1, colour=st.WHITE):
    """A bold arrow pointing right (direction 1) or left (-1)."""
    r = k * 0.5
    pts = [(-0.85, -0.2), (0.05, -0.2), (0.05, -0.62), (0.9, 0), (0.05, 0.62), (0.05, 0.2), (-0.85, 0.2)]
    shape(s, st.rounded_poly_path([(cx + direction * x * r, cy + y * r) for x, y in pts], 1.2), colour)


def chevron(s, cx, cy, k, direction=1, colour=st.WHITE):
    r = k * 0.5
    stroke(s, [(cx - direction * r * 0.35, cy - r * 0.75), (cx + direction * r * 0.4, cy),
               (cx - direction * r * 0.35, cy + r * 0.75)], k * 1.3, colour)


def share(s, cx, cy, k, colour=st.WHITE):
    r = k * 0.5
    a, b, c = (cx + r * 0.55, cy - r * 0.6), (cx - r * 0.55, cy), (cx + r * 0.55, cy + r * 0.6)
    stroke(s, [a, b, c], k * 0.6, colour)
    for x, y in (a, b, c):
        s.circle(x, y, r * 0.28, fill=colour, stroke=INK, width=RIM * 2, extra='paint-order="stroke"')


def cross(s, cx, cy, k, colour=st.WHITE):
    r = k * 0.34
    stroke(s, [(cx - r, cy - r), (cx + r, cy + r)], k * 1.1, colour)
    stroke(s, [(cx - r, cy + r), (cx + r, cy - r)], k * 1.1, colour)


def check(s, cx, cy, k, colour=st.WHITE):
    r = k * 0.4
    stroke(s, [(cx - r, cy), (cx - r * 0.25, cy + r * 0.75), (cx + r, cy - r * 0.65)], k * 1.1, colour)


def people(s, cx, cy, k, colour=st.WHITE):
    r = k * 0.5
    for dx, sc in ((-0.38, 0.8), (0.3, 1.0)):
        x = cx + dx * r
        s.circle(x, cy - r * 0.3 * sc, r * 0.26 * sc, fill=colour, stroke=INK, width=RIM * 2,
                 extra='paint-order="stroke"')
        shape(s, "M%s,%s A%s,%s 0 0 1 %s,%s Z" % (st.num(x - r * 0.45 * sc), st.num(cy + r * 0.75),
                                                  st.num(r * 0.45 * sc), st.num(r * 0.5 * sc),
                                                  st.num(x + r * 0.45 * sc), st.num(cy + r * 0.75)), colour)


def bubble(s, cx, cy, k, colour=st.WHITE):
    r = k * 0.5
    pts = [(cx - r * 0.85, cy - r * 0.65), (cx + r * 0.85, cy - r * 0.65), (cx + r * 0.85, cy + r * 0.35),
           (cx - r * 0.05, cy + r * 0.35), (cx - r * 0.5, cy + r * 0.8), (cx - r * 0.45, cy + r * 0.35),
           (cx - r * 0.85, cy + r * 0.35)]
    shape(s, st.rounded_poly_path(pts, 2.5), colour)
    for dx in (-0.4, 0, 0.4):
        s.circle(cx + dx * r, cy - r * 0.15, r * 0.1, fill=INK)


def person_door(s, cx, cy, k, entering, colour=st.WHITE):
    """A door frame with an arrow going in (log in) or coming out (log out)."""
    r = k * 0.5
    stroke(s, [(cx + r * 0.1, cy - r * 0.85), (cx + r * 0.8, cy - r * 0.85), (cx + r * 0.8, cy + r * 0.85),
               (cx + r * 0.1, cy + r * 0.85)], k * 0.7, colour)
    if entering:
        arrow(s, cx - r * 0.15, cy, k * 0.8, 1, colour)
    else:
        arrow(s, cx - r * 0.25, cy, k * 0.8, -1, colour)


def ridge_mark(s, cx, cy, k, colour=st.WHITE):
    """The maker's mark: a ridge line with a sun over it."""
    r = k * 0.5
    s.circle(cx + r * 0.35, cy - r * 0.35, r * 0.25, fill=st.GOLD, stroke=INK, width=RIM * 2,
             extra='paint-order="stroke"')
    shape(s, st.rounded_poly_path([(cx - r * 0.9, cy + r * 0.65), (cx - r * 0.3, cy - r * 0.35), (cx + r * 0.05, cy + r * 0.15),
                                   (cx + r * 0.35, cy - r * 0.05), (cx + r * 0.9, cy + r * 0.65)], 1.2), colour)
