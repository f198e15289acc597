"""Building blocks of the landscapes: skies, hill and mountain profiles, trees, buildings, clouds.

The levels are played at dusk against the game's dark backdrop (the clear colour 0.2 grey, BACKDROP): the
farthest layer of a landscape carries the sky, fading into the backdrop at its top edge, and each nearer
layer is darker and more saturated than the one behind it. Randomness is seeded by the picture's name, so
every build draws the same picture.
"""

import math
import random

import style as st

BACKDROP = "#333333"


def rng(name):
    return random.Random(sum((i + 1) * ord(c) for i, c in enumerate(name)))


def sky(s, x, y, w, h, stops):
    """A vertical gradient from the backdrop at the top edge through the given (offset, colour) stops."""
    g = s.linear(0, y, 0, y + h, [(0, BACKDROP, 1)] + [(o, c, 1) for o, c in stops])
    s.rect(x, y, w, h, fill=g)


def profile(r, width, base, amplitude, waves, periodic=True, points=96):
    """Heights along [0, width] as a sum of sine waves; periodic profiles join their own ends."""
    comps = []
    for i in range(waves):
        k = (i + 1) if periodic else (i + 1) * (0.7 + r.random() * 0.6)
        if periodic:
            k = [1, 2, 3, 5, 7, 9, 11, 13][i % 8]
        comps.append((k, r.random() * 2 * math.pi, amplitude / (1 + i * 0.8) * (0.6 + r.random() * 0.4)))
    out = []
    for j in range(points + 1):
        x = width * j / points
        t = x / width * 2 * math.pi
        yv = base + sum(a * math.sin(k * t + p) for k, p, a in comps)
        out.append((x, yv))
    return out


def filled_profile_path(profile_pts, bottom, smooth=True):
    top = st.smooth_path(profile_pts) if smooth else "M" + " L".join(
        st.num(x) + "," + st.num(y) for x, y in profile_pts)
    x_end = profile_pts[-1][0]
    x_start = profile_pts[0][0]
    return top + " L%s,%s L%s,%s Z" % (st.num(x_end), st.num(bottom), st.num(x_start), st.num(bottom))


def mountain_range(r, width, base, peak_min, peak_max, count, jitter=0.4):
    """A rugged ridge line: (points, peaks). Peaks are spread evenly with some jitter; valleys sit at
    40-65 % of the lower neighbour's height; every slope gets a few small bumps."""
    step = width / count
    peaks = []
    for i in range(count):
        x = step * (i + 0.5 + (r.random() - 0.5) * jitter)
        peaks.append((x, base - (peak_min + r.random() * (peak_max - peak_min))))
    keys = [(-step * 0.2, base - peak_min * 0.5)]
    for i, p in enumerate(peaks):
        keys.append(p)
        nxt = peaks[i + 1] if i + 1 < len(peaks) else (width + step * 0.2, base - peak_min * 0.5)
        lower = max(p[1], nxt[1])
        height = (base - lower) * (0.4 + r.random() * 0.25)
        keys.append(((p[0] + nxt[0]) / 2 + (r.random() - 0.5) * step * 0.2, base - height))
    keys[-1] = (width + step * 0.2, keys[-1][1])
    points = [keys[0]]
    for (x0, y0), (x1, y1) in zip(keys, keys[1:]):
        seg = math.hypot(x1 - x0, y1 - y0)
        for t in (0.33, 0.66):
            bump = (r.random() - 0.5) * seg * 0.12
            points.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + bump))
        points.append((x1, y1))
    return points, peaks


def snow_line(peaks, x, depth):
    """How far down the snow reaches at x (a tent around every peak), or None where there is none."""
    best = None
    for px, py in peaks:
        d = depth - abs(x - px) * 0.9
        if d > 0:
            y = py + d
            best = y if best is None else max(best, y)
    return best


def snow_caps(s, ridge_path, peaks, width, depth, colour):
    """Paints the mountains' top parts white, with a jagged lower edge."""
    pts = []
    x = 0.0
    k = 0
    while x <= width + 4:
        y = snow_line(peaks, x, depth)
        pts.append((x, (y if y is not None else -10) + (3 if k % 2 else 0)))
        x += 5
        k += 1
    region = "M0,-10 " + " ".join("L%s,%s" % (st.num(px), st.num(py)) for px, py in pts) + \
        " L%s,-10 Z" % st.num(width + 4)
    s.open(extra=s.clip_path(region))
    s.path(ridge_path, fill=colour)
    s.close()


def conifer(s, cx, bottom, height, colour, trunk=None, outline=None, tiers=4):
    w = height * 0.42
    trunk_h = height * 0.12
    if trunk:
        s.rect(cx - w * 0.08, bottom - trunk_h - 2, w * 0.16, trunk_h + 2, fill=trunk,
               stroke=outline, width=st.LINE if outline else None)
    pts_left = []
    pts_right = []
    top = bottom - height
    tier_h = (height - trunk_h) / tiers
    for i in range(tiers):
        y_top = top + i * tier_h * 0.85
        y_bot = y_top + tier_h * 1.35
        half = w / 2 * (0.45 + 0.55 * (i + 1) / tiers)
        pts_left += [(cx - half * 0.45, y_top + tier_h * 0.35), (cx - half, y_bot)]
        pts_right += [(cx + half * 0.45, y_top + tier_h * 0.35), (cx + half, y_bot)]
    pts = [(cx, top)] + pts_right + list(reversed(pts_left))
    s.path(st.rounded_poly_path(pts, 2.0), fill=colour, stroke=outline, width=st.LINE if outline else None)
    return pts


def round_tree(s, cx, bottom, height, width, colour, trunk, r, outline=None, light=None):
    """A broad-leaved tree: a trunk that forks, under a crown of overlapping round clumps."""
    crown_r = min(height * 0.3, width * 0.27)
    tw = max(4.0, width * 0.08)
    crown_cy = bottom - height + crown_r * 1.6
    s.poly([(cx - tw, bottom), (cx - tw * 0.45, crown_cy), (cx + tw * 0.45, crown_cy), (cx + tw, bottom)],
           fill=trunk)
    s.line([(cx, crown_cy + crown_r * 0.9), (cx - crown_r * 0.6, crown_cy + crown_r * 0.2)], stroke=trunk,
           width=tw * 0.6)
    s.line([(cx, crown_cy + crown_r * 1.1), (cx + crown_r * 0.55, crown_cy + crown_r * 0.35)], stroke=trunk,
           width=tw * 0.6)
    clumps = [(0, -0.55, 0.62), (-0.55, -0.05, 0.55), (0.55, -0.1, 0.56), (-0.25, 0.35, 0.5), (0.3, 0.35, 0.5),
              (0, 0, 0.6)]
    shape = []
    for dx, dy, k in clumps:
        jitter = 1 + (r.random() - 0.5) * 0.1
        shape.append((cx + dx * crown_r * 1.45, crown_cy + dy * crown_r * 1.45, crown_r * k * jitter))
    for x, y, rr in shape:
        s.circle(x, y, rr, fill=colour)
    if light:
        clip_d = " ".join("M%s,%s a%s,%s 0 1 0 %s,0 a%s,%s 0 1 0 %s,0" % (
            st.num(x - rr), st.num(y), st.num(rr), st.num(rr), st.num(2 * rr), st.num(rr), st.num(rr),
            st.num(-2 * rr)) for x, y, rr in shape)
        s.open(extra=s.clip_path(clip_d))
        for x, y, rr in shape:
            s.circle(x - rr * 0.35, y - rr * 0.35, rr * 0.7, fill=light)
        s.close()


def building(s, x, bottom, w, h, colour, window, r, lit=0.35, roof="flat", outline=None, win_size=(4, 5),
             gap=(4, 5)):
    top = bottom - h
    s.rect(x, top, w, h, fill=colour, stroke=outline, width=st.LINE if outline else None)
    if roof == "antenna":
        s.rect(x + w * 0.45, top - h * 0.12, 2, h * 0.12, fill=colour)
        s.circle(x + w * 0.45 + 1, top - h * 0.12, 1.6, fill=st.RED)
    elif roof == "step":
        s.rect(x + w * 0.15, top - h * 0.06, w * 0.7, h * 0.06, fill=colour, stroke=outline,
               width=st.LINE if outline else None)
    elif roof == "gable":
        s.poly([(x - 1, top), (x + w / 2, top - w * 0.35), (x + w + 1, top)], fill=colour, stroke=outline,
               width=st.LINE if outline else None)
    ww, wh = win_size
    gx, gy = gap
    cols = max(1, int((w - gx) // (ww + gx)))
    rows = max(1, int((h - gy * 2) // (wh + gy)))
    off = (w - (cols * (ww + gx) - gx)) / 2
    for i in range(rows):
        for j in range(cols):
            if r.random() < lit:
                s.rect(x + off + j * (ww + gx), top + gy + i * (wh + gy), ww, wh, fill=window)


def cloud(s, cx, cy, w, h, colour, shade, outline=None):
    r = h * 0.5
    blobs = [(-0.32, 0.12, 0.62), (0.0, -0.08, 0.9), (0.3, 0.08, 0.7), (-0.12, 0.05, 0.75), (0.18, -0.02, 0.8)]
    if outline:
        for dx, dy, k in blobs:
            s.circle(cx + dx * w, cy + dy * h, r * k, fill=outline)
        s.rect(cx - w * 0.46, cy - r * 0.1, w * 0.92, r * 0.85, fill=outline, r=r * 0.4)
    for dx, dy, k in blobs:
        s.circle(cx + dx * w, cy + dy * h, r * k - (1.5 if outline else 0), fill=colour)
    s.rect(cx - w * 0.45, cy - r * 0.05, w * 0.9, r * 0.7, fill=colour, r=r * 0.35)
    # a flat band of shade along the bottom
    clip = s.clip_rect(cx - w * 0.5, cy + r * 0.25, w, r)
    s.open(extra=clip)
    for dx, dy, k in blobs:
        s.circle(cx + dx * w, cy + dy * h, r * k - (1.5 if outline else 0), fill=shade)
    s.rect(cx - w * 0.45, cy - r * 0.05, w * 0.9, r * 0.7, fill=shade, r=r * 0.35)
    s.close()
