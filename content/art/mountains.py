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


def shaded_range(s, r, w, h, peak_min, peak_max, count, colour, shade, snow, snow_depth):
    ridge, peaks = sc.mountain_range(r, w, h, peak_min, peak_max, count)
    path = st.rounded_poly_path(ridge + [(ridge[-1][0], h + 2), (ridge[0][0], h + 2)], 2)
    s.path(path, fill=colour)
    # the flank right of every peak lies in shade
    s.open(extra=s.clip_path(path))
    for i, (px, py) in enumerate(peaks):
        nx = peaks[i + 1][0] if i + 1 < len(peaks) else px + (px - peaks[i - 1][0])
        s.poly([(px, py), (px + (nx - px) * 0.5, py + (h - py) * 0.45), (px + (nx - px) * 0.42, h + 2),
                (px + (nx - px) * 0.06, h + 2)], fill=shade)
    s.close()
    sc.snow_caps(s, path, peaks, w, snow_depth, snow)
    return ridge


def far_range(w, h):
    s = Svg(w, h)
    sc.sky(s, 0, 0, w, h, SKY)
    shaded_range(s, sc.rng("w2mountains"), w, h, 250, 400, 5, FAR, FAR_SHADE, SNOW_FAR, 70)
    return s


def near_range(w, h):
    s = Svg(w, h)
    r = sc.rng("w1mountains")
    shaded_range(s, r, w, h, 170, 320, 4, NEAR, NEAR_SHADE, SNOW, 55)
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
