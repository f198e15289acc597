"""The planet: a cratered violet ridge under a black sky with a ringed giant and a small moon.

The ridge is far away: dark, greyed and hazy towards its crest, with no bright rim, so that it never reads
as the pale regolith the vehicle drives on."""

import math

import style as st
from style import Svg

import scenery as sc

ROCK = "#3a2f4c"
ROCK_HAZE = "#4c4462"
ROCK_RIM = "#4f4566"
ROCK_FAR = "#2e2740"
CRYSTAL = "#3f8f8a"


def ridge(w, h):
    s = Svg(w, h)
    r = sc.rng("w1p1")
    # faint stars in the black sky above the ridge
    for i in range(36):
        x = r.random() * w
        y = r.random() * (h - 190)
        s.circle(x, y, 0.6 + r.random() * 0.9, fill="#e8e4f4", opacity=0.35 + r.random() * 0.5)
    far, _ = sc.mountain_range(r, w, h, 170, 260, 8, jitter=0.5)
    s.path(st.rounded_poly_path(far + [(far[-1][0], h), (far[0][0], h)], 10), fill=ROCK_FAR)
    near = sc.profile(r, w, h - 150, 30, 4, periodic=False)
    crest = min(y for x, y in near)
    haze = s.linear(0, crest, 0, h, [(0, ROCK_HAZE, 1), (0.45, ROCK, 1), (1, st.dark(ROCK, 0.2), 1)])
    s.path(sc.filled_profile_path(near, h), fill=haze)
    s.path(st.smooth_path(near), stroke=ROCK_RIM, width=1.5)
    # craters and crystal spikes on the near slope
    for i in range(9):
        x = 50 + i * 105 + (r.random() - 0.5) * 40
        y_top = min(yy for xx, yy in near if abs(xx - x) < 12)
        y = y_top + 30 + r.random() * 80
        rw = 16 + r.random() * 14
        s.ellipse(x, y, rw, rw * 0.32, fill=st.dark(ROCK, 0.18), opacity=0.7)
        s.ellipse(x, y - rw * 0.08, rw * 0.85, rw * 0.2, fill=st.dark(ROCK, 0.08), opacity=0.7)
    for i in range(6):
        x = 90 + i * 160 + (r.random() - 0.5) * 50
        y_top = min(yy for xx, yy in near if abs(xx - x) < 12) + 4
        for k, (dx, hh) in enumerate(((-5, 18), (0, 30), (6, 14))):
            s.poly([(x + dx - 3.5, y_top), (x + dx, y_top - hh), (x + dx + 3.5, y_top)],
                   fill=CRYSTAL if k != 1 else st.light(CRYSTAL, 0.15), opacity=0.8)
    return s


def giant(w, h):
    s = Svg(w, h)
    cx, cy = w / 2, h / 2
    r = w * 0.3
    ring = "#e8c48a"
    tilt = -18
    # the ring's far half behind the planet, the near half in front
    s.open(transform="rotate(%s %s %s)" % (tilt, st.num(cx), st.num(cy)))
    s.ellipse(cx, cy, w * 0.48, h * 0.11, fill=None, stroke=st.dark(ring, 0.2), width=5)
    s.close()
    body = "#e07a5f"
    s.circle(cx, cy, r, fill=body)
    s.open(extra=s.clip_path("M%s,%s a%s,%s 0 1 0 %s,0 a%s,%s 0 1 0 %s,0" % (
        st.num(cx - r), st.num(cy), st.num(r), st.num(r), st.num(2 * r), st.num(r), st.num(r), st.num(-2 * r))))
    for i, (dy, bh, colour) in enumerate(((-0.55, 0.18, "#f2a072"), (-0.15, 0.14, "#c8604f"),
                                          (0.25, 0.2, "#f2a072"), (0.62, 0.12, "#b5554a"))):
        s.rect(cx - r, cy + dy * r, 2 * r, bh * r, fill=colour)
    s.circle(cx + r * 0.45, cy + r * 0.45, r * 0.95, fill="#000000", opacity=0.18)
    s.close()
    s.open(transform="rotate(%s %s %s)" % (tilt, st.num(cx), st.num(cy)))
    s.path("M%s,%s A%s,%s 0 0 0 %s,%s" % (st.num(cx - w * 0.48), st.num(cy), st.num(w * 0.48), st.num(h * 0.11),
                                          st.num(cx + w * 0.48), st.num(cy)), stroke=ring, width=5)
    s.close()
    return s


def moon(w, h):
    s = Svg(w, h)
    cx, cy = w / 2, h / 2
    r = w / 2 - 2
    body = "#7fb7b0"
    s.circle(cx, cy, r, fill=body)
    s.open(extra=s.clip_path("M%s,%s a%s,%s 0 1 0 %s,0 a%s,%s 0 1 0 %s,0" % (
        st.num(cx - r), st.num(cy), st.num(r), st.num(r), st.num(2 * r), st.num(r), st.num(r), st.num(-2 * r))))
    for dx, dy, cr in ((-0.35, -0.3, 0.2), (0.3, 0.1, 0.14), (-0.1, 0.45, 0.12), (0.45, -0.45, 0.08)):
        s.circle(cx + dx * r, cy + dy * r, cr * r, fill=st.dark(body, 0.18))
        s.circle(cx + dx * r + cr * r * 0.2, cy + dy * r + cr * r * 0.2, cr * r * 0.75, fill=st.dark(body, 0.08))
    s.circle(cx + r * 0.55, cy + r * 0.5, r * 1.05, fill="#000000", opacity=0.22)
    s.close()
    return s


def draw(name, w, h, ctx):
    table = {"w1p1.png": ridge, "w3p1.png": giant, "w3p2.png": moon}
    if name not in table:
        raise SystemExit("planet.py: no drawing for %s" % name)
    return table[name](w, h)
