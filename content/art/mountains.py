"""The mountains at dusk: a snowy range near by, higher blue peaks behind it against the evening sky."""

import style as st
from style import Svg

import scenery as sc

SKY = [(0.3, "#35405e"), (0.7, "#55668f"), (1.0, "#a7a6c4")]
FAR = "#6b7aa0"
FAR_SHADE = "#5a688c"
NEAR = "#4a4f66"
NEAR_SHADE = "#3a3e52"
SNOW = "#e6ecf4"
SNOW_FAR = "#c9d3e6"


def shaded_range(s, ridge, bottom, colour, shade):
    """Peaks with their right flank in shade."""
    s.path(st.rounded_poly_path(ridge + [(ridge[-1][0], bottom), (ridge[0][0], bottom)], 3), fill=colour)
    for i in range(1, len(ridge) - 1, 2):
        (x1, y1), (x2, y2) = ridge[i], ridge[i + 1]
        s.poly([(x1, y1), (x2, y2), (x2 - (x2 - x1) * 0.2, bottom), (x1 + (x2 - x1) * 0.1, bottom)], fill=shade)


def far_range(w, h):
    s = Svg(w, h)
    sc.sky(s, 0, 0, w, h, SKY)
    r = sc.rng("w2mountains")
    ridge = sc.mountain_range(r, w, h, 230, 400, 7)
    ridge[0] = (0, h - 260)
    shaded_range(s, ridge, h, FAR, FAR_SHADE)
    sc.snow_caps(s, ridge, 60, SNOW_FAR)
    return s


def near_range(w, h):
    s = Svg(w, h)
    r = sc.rng("w1mountains")
    ridge = sc.mountain_range(r, w, h, 170, 330, 6)
    ridge[0] = (0, h - 200)
    shaded_range(s, ridge, h, NEAR, NEAR_SHADE)
    sc.snow_caps(s, ridge, 50, SNOW)
    # pines at the foot of the range
    for i in range(40):
        x = i * w / 39 + (r.random() - 0.5) * 16
        sc.conifer(s, x, h + 2, 30 + r.random() * 26, "#2c3a3f", tiers=3)
    return s


def draw(name, w, h, ctx):
    table = {"w1mountains.png": near_range, "w2mountains.png": far_range}
    if name not in table:
        raise SystemExit("mountains.py: no drawing for %s" % name)
    return table[name](w, h)
