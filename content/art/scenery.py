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
    """Jagged peaks (y of the ridge line, smaller is higher) evenly spread with some jitter."""
    pts = [(0, base)]
    step = width / count
    for i in range(count):
        x_peak = step * (i + 0.5 + (r.random() - 0.5) * jitter)
        pts.append((x_peak, base - (peak_min + r.random() * (peak_max - peak_min))))
        x_valley = step * (i + 1)
        pts.append((x_valley, base - (peak_min * 0.3 + r.random() * peak_min * 0.4)))
    pts[-1] = (width, base)
    return pts


def snow_caps(s, ridge, depth, colour):
    """White caps on the peaks of a ridge line given as alternating valley/peak points."""
    for i in range(1, len(ridge) - 1, 2):
        (x0, y0), (x1, y1), (x2, y2) = ridge[i - 1], ridge[i], ridge[i + 1]
        d = min(depth, (y0 - y1) * 0.45, (y2 - y1) * 0.45)
        if d <= 2:
            continue
        fa = d / max(y0 - y1, 1)
        fb = d / max(y2 - y1, 1)
        a = (x1 + (x0 - x1) * fa, y1 + d)
        b = (x1 + (x2 - x1) * fb, y1 + d)
        jag = [(a[0] + (b[0] - a[0]) * t, y1 + d + (3 if k % 2 else -1)) for k, t in enumerate((0.25, 0.5, 0.75))]
        s.poly([(x1, y1), b] + list(reversed(jag)) + [a], fill=colour)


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
    crown_r = min(height * 0.3, width * 0.27)
    trunk_w = height * 0.08
    s.rect(cx - trunk_w / 2, bottom - height * 0.45, trunk_w, height * 0.45, fill=trunk, stroke=outline,
           width=st.LINE if outline else None)
    blobs = [(0, -0.62, 1.0), (-0.45, -0.48, 0.72), (0.45, -0.5, 0.75), (-0.2, -0.82, 0.7), (0.25, -0.8, 0.68)]
    for dx, dy, k in blobs:
        jitter = 1 + (r.random() - 0.5) * 0.12
        s.circle(cx + dx * crown_r * 1.3, bottom + dy * height + crown_r * 0.3, crown_r * k * jitter, fill=colour,
                 stroke=outline, width=st.LINE if outline else None)
    if outline:
        # cover the inner outlines so the crown reads as one shape
        for dx, dy, k in blobs:
            s.circle(cx + dx * crown_r * 1.3, bottom + dy * height + crown_r * 0.3, crown_r * k - st.LINE,
                     fill=colour)
    if light:
        s.circle(cx - crown_r * 0.5, bottom - height * 0.72 + crown_r * 0.3, crown_r * 0.35, fill=light)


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
