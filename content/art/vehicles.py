"""The eight vehicles: chassis, wheels and the riders' heads.

The chassis is drawn over the collision outline of content/vehicles.tsv (a hull over the full width and a
cabin on top of it), with wheel arches where the wheels sit, so what the player sees is what hits the
ground. Pictures face right (the driving direction); the sprite's centre is the body's centre.
"""

import math

import style as st
from style import INK, LINE, Svg

PPM = 32.0  # points per metre

# Per kind: colours and the shape of the hull ends and the cabin.
#   front_drop / rear_drop   how far the top corner of the hull's front / rear end slopes down (of its height)
#   rake_front / rake_rear   how far the roof is set in from the cabin's base at the front / rear (of its height)
LOOKS = {
    "jeep": dict(paint="#76903b", trim="#4d5e27", cabin="#d9c48f", rim="#c9cfb3", front_drop=0.10,
                 rear_drop=0.04, rake_front=0.45, rake_rear=0.05),
    "quad": dict(paint="#ef7d22", trim="#b8561a", cabin="#2f6fb8", rim="#d8dde6", front_drop=0.35,
                 rear_drop=0.30, rake_front=0.0, rake_rear=0.0),
    "monster": dict(paint="#7a4bc2", trim="#4e2d86", cabin="#7a4bc2", rim="#f2c12e", front_drop=0.15,
                    rear_drop=0.10, rake_front=0.40, rake_rear=0.15),
    "sport": dict(paint="#d93b30", trim="#9c231c", cabin="#d93b30", rim="#e6e9ee", front_drop=0.55,
                  rear_drop=0.15, rake_front=1.10, rake_rear=0.70),
    "buggy": dict(paint="#f2c12e", trim="#c08a14", cabin=None, rim="#3a404e", front_drop=0.45,
                  rear_drop=0.20, rake_front=0.30, rake_rear=0.10),
    "pickup": dict(paint="#2f7fc9", trim="#1d578f", cabin="#2f7fc9", rim="#d8dde6", front_drop=0.12,
                   rear_drop=0.02, rake_front=0.35, rake_rear=0.08),
    "truck": dict(paint="#f4ead2", trim="#c23a30", cabin="#f4ead2", rim="#9aa3b0", front_drop=0.04,
                  rear_drop=0.02, rake_front=0.18, rake_rear=0.0),
    "super": dict(paint="#18a39a", trim="#0d6b65", cabin="#18a39a", rim="#e6e9ee", front_drop=0.62,
                  rear_drop=0.25, rake_front=1.40, rake_rear=0.90),
}


class Geometry:
    """Metres of vehicles.tsv mapped into the picture (y down, origin top-left)."""

    def __init__(self, row, w, h):
        self.row = row
        self.w = w
        self.h = h
        self.sx = w / (row["chassis_w"] * PPM)
        self.sy = h / (row["chassis_h"] * PPM)

    def x(self, metres):
        return self.w / 2 + metres * PPM * self.sx

    def y(self, metres):
        return self.h / 2 - metres * PPM * self.sy

    def r(self, metres):
        return metres * PPM * (self.sx + self.sy) / 2


def arch_cut(points_out, cx, cy, radius, y_edge, left_to_right):
    """Adds the arc of a wheel arch cut into a bottom edge at y_edge, if the circle reaches it."""
    dy = y_edge - cy
    if abs(dy) >= radius:
        return
    dx = math.sqrt(radius * radius - dy * dy)
    a0 = math.atan2(dy, -dx)
    a1 = math.atan2(dy, dx)
    # Points along the upper part of the circle (smaller y), from one crossing to the other.
    steps = 12
    start, end = (a0, a1) if left_to_right else (a1, a0)
    # Over the top of the circle, which in y-down coordinates lies at angle -pi/2.
    if left_to_right:
        span = (end - start) % (2 * math.pi)
    else:
        span = -((start - end) % (2 * math.pi))
    for i in range(steps + 1):
        a = start + span * i / steps
        points_out.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))


def hull_outline(g, look, inset):
    row = g.row
    top = g.h * (1 - row["hull_frac"])
    bottom = g.h - inset
    left = inset
    right = g.w - inset
    hull_h = bottom - top
    pts = [(left, top + hull_h * look["rear_drop"]),
           (left + hull_h * 0.15, top),
           (right - hull_h * look["front_drop"] * 1.4, top),
           (right, top + hull_h * look["front_drop"]),
           (right, bottom - hull_h * 0.12)]
    wheels = [(row["front_x"], row["front_r"])]
    if row.get("middle_x") is not None:
        wheels.append((row["middle_x"], row["rear_r"]))
    wheels.append((row["rear_x"], row["rear_r"]))
    cy = g.y(row["axle_y"])
    arches = []
    for wx, wr in wheels:  # right to left along the bottom edge
        # The arch shows most of the tyre but leaves at least 45 % of the hull standing above it, so a
        # thin hull over big wheels stays one piece and the tyre tucks in behind the fender.
        radius = min(g.r(wr) * 0.95, cy - (top + hull_h * 0.45))
        arc = []
        arch_cut(arc, g.x(wx), cy, radius, bottom, left_to_right=False)
        if arc:
            arches.append(arc)

    def clear_of_arches(x):
        return all(not (arc[-1][0] - 0.5 <= x <= arc[0][0] + 0.5) for arc in arches)

    for corner in ((right - hull_h * 0.15, bottom),):
        if clear_of_arches(corner[0]):
            pts.append(corner)
    for arc in arches:
        pts.extend(p for p in arc if left - 0.01 <= p[0] <= right + 0.01)
    for corner in ((left + hull_h * 0.15, bottom), (left, bottom - hull_h * 0.12)):
        if clear_of_arches(corner[0]):
            pts.append(corner)
    return pts, top


def cabin_outline(g, look, hull_top, inset):
    row = g.row
    x0 = g.x(row["cabin_from"] * row["chassis_w"])
    x1 = g.x(row["cabin_to"] * row["chassis_w"])
    top = inset
    base = hull_top + 1.0
    ch = base - top
    return [(x0, base), (x0 + ch * look["rake_rear"], top), (x1 - ch * look["rake_front"], top), (x1, base)]


def window_outline(cabin, hull_top, inset_pt):
    (x0, b), (rx0, t), (rx1, _), (x1, _) = cabin
    t2 = t + inset_pt
    b2 = hull_top - inset_pt * 0.4
    frac = (t2 - t) / max(b - t, 1)
    lx = rx0 + (x0 - rx0) * (1 - (b2 - t) / max(b - t, 1))
    rx = rx1 + (x1 - rx1) * (1 - (b2 - t) / max(b - t, 1))
    lt = rx0 + (x0 - rx0) * frac
    rt = rx1 + (x1 - rx1) * frac
    return [(lx + inset_pt, b2), (lt + inset_pt, t2), (rt - inset_pt, t2), (rx - inset_pt, b2)]


def draw_body(base, w, h, ctx):
    row = ctx.vehicles[base]
    look = LOOKS[base]
    g = Geometry(row, w, h)
    s = Svg(w, h)
    inset = LINE / 2 + 0.3
    hull, hull_top = hull_outline(g, look, inset)
    cabin = cabin_outline(g, look, hull_top, inset)
    hull_path = st.rounded_poly_path(hull, 2.5)
    hull_h = h - hull_top

    # Cabin first, so the hull's outline covers its lower edge.
    if base == "buggy":
        draw_driver_torso(s, g, hull_top)
        draw_cage(s, cabin, hull_top, look)
    elif base == "quad":
        draw_rider(s, g, cabin, hull_top)
    else:
        s.path(st.rounded_poly_path(cabin, 3.0), fill=look["cabin"], stroke=INK, width=LINE)
        win = window_outline(cabin, hull_top, 2.2)
        s.path(st.rounded_poly_path(win, 1.5), fill=st.GLASS, stroke=INK, width=st.LINE_THIN)
        # glare and the pillar between the two windows
        (ax, ay), (bx, by), (cx, cy), (dx, dy) = win
        s.poly([(bx + 2, by + 0.5), (bx + 5, by + 0.5), (ax + 3, ay - 0.5), (ax + 1, ay - 0.5)],
               fill=st.WHITE, opacity=0.55)
        if base in ("jeep", "pickup", "monster", "truck"):
            px = (bx + cx) / 2 if base != "truck" else bx + (cx - bx) * 0.35
            s.line([(px, by), (px + (ax - bx) * 0.2, ay)], stroke=INK, width=1.6)
        if base == "jeep":
            # canvas top over the rear half of the cabin
            s.path(st.rounded_poly_path([(cabin[0][0], hull_top - (hull_top - inset) * 0.55),
                                         (cabin[1][0], inset), ((cabin[1][0] + cabin[2][0]) / 2 + 2, inset),
                                         ((cabin[1][0] + cabin[2][0]) / 2 + 2,
                                          hull_top - (hull_top - inset) * 0.55)], 2),
                   fill=look["cabin"], stroke=INK, width=st.LINE_THIN)
        if base == "sport":
            s.path(st.rounded_poly_path(cabin, 3.0), fill=None, stroke=INK, width=LINE)
        if base == "super":
            # the canopy is dark glass with a bright reflection line
            s.path(st.rounded_poly_path(win, 1.5), fill="#2b3550", stroke=INK, width=st.LINE_THIN)
            s.line([(win[1][0] + 3, win[1][1] + 1), (win[2][0] - 2, win[2][1] + 1)], stroke="#7fd3e8",
                   width=1.0)

    # Hull with its light top band and dark lower band.
    s.path(hull_path, fill=look["paint"])
    clip = s.clip_path(hull_path)
    s.open(extra=clip)
    s.rect(0, hull_top, w, hull_h * 0.28, fill=st.light(look["paint"], 0.25))
    s.rect(0, h - hull_h * 0.30, w, hull_h * 0.30, fill=st.dark(look["paint"], 0.18))
    decorate_hull(s, base, g, look, hull_top)
    s.close()
    s.path(hull_path, fill=None, stroke=INK, width=LINE)

    # Lights: a headlight at the front, a tail light at the back.
    fy = hull_top + hull_h * (0.30 + look["front_drop"] * 0.5)
    s.rect(w - inset - 4.2, fy - 1.6, 3.6, 3.2, fill=st.YELLOW, r=1.2, stroke=INK, width=0.8)
    s.rect(inset + 0.6, hull_top + hull_h * (0.25 + look["rear_drop"] * 0.6), 2.6, 2.8, fill=st.RED, r=0.8,
           stroke=INK, width=0.8)
    return s


def decorate_hull(s, base, g, look, hull_top):
    w, h = g.w, g.h
    hull_h = h - hull_top
    mid = hull_top + hull_h * 0.5
    if base == "jeep":
        for i in range(3):  # grille slots on the front
            x = w - 9 - i * 2.2
            s.rect(x, hull_top + 2.5, 1.1, hull_h * 0.4, fill=look["trim"])
        s.rect(g.x(-0.2), mid - 0.6, 5, 1.2, fill=look["trim"], r=0.6)  # door handle
        s.line([(g.x(row_frac(g, 0.02)), hull_top + 1), (g.x(row_frac(g, 0.02)), h - 3)], stroke=look["trim"],
               width=0.9)
    elif base == "quad":
        s.rect(g.x(-0.42), hull_top, g.r(0.55), hull_h * 0.22, fill=INK, r=1.2)  # seat
        s.rect(g.x(-0.2), h - hull_h * 0.45, g.r(0.4), hull_h * 0.3, fill="#4a5060", r=1)  # engine block
    elif base == "monster":
        # flames along the side
        y0 = hull_top + hull_h * 0.42
        x0 = g.x(-0.62)
        step = g.w * 0.075
        flame = [(x0, y0 + 2)]
        for i in range(5):
            x = x0 + i * step
            flame += [(x + step * 0.5, y0 - 5 + (i % 2) * 2), (x + step, y0 + 1)]
        flame += [(x0 + 5 * step + 5, y0 + 3.5), (x0, y0 + 4)]
        s.path(st.smooth_path(flame, closed=True, tension=0.4), fill=st.ORANGE, stroke=st.YELLOW, width=0.8)
    elif base == "sport":
        s.rect(0, mid - 1.6, w, 3.2, fill=st.WHITE)  # racing stripe
        s.poly([(1, hull_top - 3), (8, hull_top - 3), (10, hull_top + 1), (1, hull_top + 1)], fill=INK)  # spoiler
    elif base == "buggy":
        s.rect(g.x(-0.05), hull_top + 1.5, g.r(0.55), 2.2, fill=INK, r=1)  # number plate stripe
        s.circle(g.x(0.1), mid + 1, 3.2, fill=st.WHITE, stroke=INK, width=0.6)
    elif base == "pickup":
        bed_x1 = g.x(g.row["cabin_from"] * g.row["chassis_w"]) - 1
        s.rect(2, hull_top + 1.2, bed_x1 - 3, 1.4, fill=look["trim"])  # bed rail
        s.rect(g.x(0.25), mid - 0.6, 4.5, 1.2, fill=look["trim"], r=0.6)
    elif base == "truck":
        s.rect(0, mid - 2, w, 4, fill=look["trim"])  # red band
        cab_x0 = g.x(g.row["cabin_from"] * g.row["chassis_w"])
        s.rect(2.5, hull_top + 2, cab_x0 - 6, hull_h * 0.32, fill="#9aa3b0", r=1, stroke=INK,
               width=st.LINE_THIN)  # flatbed boards
        for i in range(1, 6):
            x = 2.5 + (cab_x0 - 6) * i / 6
            s.line([(x, hull_top + 2.2), (x, hull_top + 2 + hull_h * 0.32 - 0.2)], stroke="#6f7885", width=0.8)
    elif base == "super":
        s.poly([(g.x(-0.35), mid + 1.2), (g.x(0.1), mid - 1.5), (g.x(0.05), mid + 3)], fill=INK)  # side vent
        s.rect(0, h - hull_h * 0.22, w, hull_h * 0.22, fill=INK, opacity=0.6)


def row_frac(g, frac):
    return frac * g.row["chassis_w"]


def draw_cage(s, cabin, hull_top, look):
    """The buggy's roll cage: open tubes over the seat, so the head is seen through it."""
    (x0, b), (rx0, t), (rx1, _), (x1, _) = cabin
    for width, colour in ((2.6, INK), (1.3, "#3a404e")):
        s.line([(x0, b), (rx0, t + 1), (rx1, t + 1), (x1, b)], stroke=colour, width=width)
        s.line([((x0 + x1) / 2 - 1, b), ((rx0 + rx1) / 2, t + 1)], stroke=colour, width=width)
    s.rect(x0 + 2, b - 3.5, (x1 - x0) * 0.45, 3.5, fill=INK, r=1)  # seat back


def draw_driver_torso(s, g, hull_top):
    """The buggy's driver seen through the cage, up to the neck of the head body above him."""
    row = g.row
    neck_y = g.y(row["head_y"] - row["head_r"] * 0.8)
    x = g.x(row["head_x"])
    torso = [(x - 5, hull_top + 1), (x - 4, neck_y + 1.5), (x + 3.5, neck_y + 1.5), (x + 5.5, hull_top + 1)]
    s.path(st.rounded_poly_path(torso, 2.2), fill="#2f6fb8", stroke=INK, width=LINE)
    s.line([(x + 2, neck_y + 4), (g.x(0.25), hull_top - 1.5)], stroke=INK, width=3.2)
    s.line([(x + 2, neck_y + 4), (g.x(0.25), hull_top - 1.5)], stroke="#2f6fb8", width=1.8)
    s.circle(g.x(0.25), hull_top - 1.5, 2.2, fill=None, stroke=INK, width=1.4)  # steering wheel


def draw_rider(s, g, cabin, hull_top):
    """The quad's rider from the seat up to the shoulders, leaning into the handlebar; the head is a body
    and a picture of its own, its neck reaching down to these shoulders."""
    (_, _), (_, t), (_, _), (_, _) = cabin
    jacket = "#2f6fb8"
    row = g.row
    shoulder = (g.x(row["head_x"] + 0.02), t + 2.2)
    hip = (g.x(row["head_x"] - 0.12), hull_top + 1.5)
    # racks over both wheels, the handlebar post at the front
    s.line([(g.x(0.25), hull_top - 1.6), (g.x(0.82), hull_top - 1.6)], stroke=INK, width=2.4)
    s.line([(g.x(-0.85), hull_top - 1.6), (g.x(-0.45), hull_top - 1.6)], stroke=INK, width=2.4)
    grip = (g.x(0.36), hull_top - 4.5)
    s.line([(g.x(0.3), hull_top + 1), grip], stroke=INK, width=2.0)
    # torso
    torso = [(hip[0] - 3.2, hip[1]), (shoulder[0] - 3.4, shoulder[1]), (shoulder[0] + 3.4, shoulder[1] + 0.5),
             (hip[0] + 4.2, hip[1])]
    s.path(st.rounded_poly_path(torso, 2.4), fill=jacket, stroke=INK, width=LINE)
    # arm to the grip, and the glove on it
    elbow = ((shoulder[0] + grip[0]) / 2 + 1, (shoulder[1] + grip[1]) / 2 + 2.5)
    s.line([shoulder, elbow, grip], stroke=INK, width=3.4)
    s.line([shoulder, elbow, grip], stroke=jacket, width=1.8)
    s.circle(grip[0], grip[1], 1.6, fill=INK)


def draw_wheel(base, w, h):
    s = Svg(w, h)
    look = LOOKS[base]
    c = w / 2
    r = w / 2 - 0.4
    chunky = base in ("monster", "buggy", "quad", "jeep")
    # tread: blocks around the tyre read as rotation even at small sizes
    blocks = 14 if base == "monster" else 12
    if chunky:
        for i in range(blocks):
            a = 2 * math.pi * i / blocks
            bx, by = c + (r - 1.2) * math.cos(a), c + (r - 1.2) * math.sin(a)
            bw = r * 0.42
            s.rect(-bw / 2, -1.4, bw, 2.8, fill=st.TYRE, stroke=INK, width=0.7,
                   extra='transform="translate(%s,%s) rotate(%s)"' % (st.num(bx), st.num(by),
                                                                     st.num(math.degrees(a) + 90)))
        tyre_r = r - 1.6
    else:
        tyre_r = r
    s.circle(c, c, tyre_r - LINE / 2, fill=st.TYRE, stroke=INK, width=LINE)
    ratio = {"monster": 0.50, "sport": 0.66, "super": 0.70, "buggy": 0.52, "quad": 0.55}.get(base, 0.58)
    rim_r = tyre_r * ratio
    s.circle(c, c, rim_r, fill=look["rim"], stroke=INK, width=st.LINE_THIN)
    spokes = {"sport": 5, "super": 6, "monster": 6, "truck": 8}.get(base, 5)
    for i in range(spokes):
        a = 2 * math.pi * i / spokes - math.pi / 2
        if base in ("sport", "super"):
            s.line([(c, c), (c + rim_r * 0.92 * math.cos(a), c + rim_r * 0.92 * math.sin(a))],
                   stroke=st.dark(look["rim"], 0.35), width=max(1.2, rim_r * 0.22))
        else:
            s.circle(c + rim_r * 0.6 * math.cos(a), c + rim_r * 0.6 * math.sin(a), max(0.8, rim_r * 0.13),
                     fill=st.dark(look["rim"], 0.4))
    s.circle(c, c, max(1.2, rim_r * 0.3), fill=st.dark(look["rim"], 0.25), stroke=INK, width=0.7)
    # highlight on the tyre's upper left edge
    s.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (
        st.num(c - tyre_r * 0.72), st.num(c - tyre_r * 0.2), st.num(tyre_r * 0.75), st.num(tyre_r * 0.75),
        st.num(c - tyre_r * 0.2), st.num(c - tyre_r * 0.72)), stroke="#4b505b", width=1.0)
    return s


def draw_head(base, w, h):
    """Helmeted head; the quad's picture is taller and carries the neck down to the rider's shoulders."""
    s = Svg(w, h)
    r = w / 2 - LINE / 2 - 0.2
    cx, cy = w / 2, h / 2
    helmet = "#e0493c" if base == "quad" else "#2f6fb8"
    if h > w:
        s.rect(cx - r * 0.45, cy, r * 0.9, h / 2, fill=st.SKIN, stroke=INK, width=st.LINE_THIN)
        s.rect(cx - r * 0.8, h - 3.5, r * 1.6, 3.5, fill="#2f6fb8", r=1.5, stroke=INK, width=st.LINE_THIN)
    s.circle(cx, cy, r, fill=helmet, stroke=INK, width=LINE)
    # visor facing right, a light stripe over the crown
    s.path("M%s,%s A%s,%s 0 0 1 %s,%s L%s,%s Z" % (
        st.num(cx + r * 0.05), st.num(cy - r * 0.35), st.num(r), st.num(r), st.num(cx + r * 0.98),
        st.num(cy + r * 0.1), st.num(cx + r * 0.05), st.num(cy + r * 0.1)), fill=INK)
    s.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (
        st.num(cx - r * 0.75), st.num(cy - r * 0.2), st.num(r * 0.8), st.num(r * 0.8), st.num(cx),
        st.num(cy - r * 0.78)), stroke=st.light(helmet, 0.5), width=1.2)
    return s


def draw(name, w, h, ctx):
    stem = name[:-4]
    base, _, part = stem.partition("_")
    if base not in LOOKS:
        raise SystemExit("vehicles.py: no vehicle for %s" % name)
    if part == "body":
        return draw_body(base, w, h, ctx)
    if part in ("wheel", "wheel_f", "wheel_b"):
        return draw_wheel(base, w, h)
    if part == "head":
        return draw_head(base, w, h)
    raise SystemExit("vehicles.py: no drawing for %s" % name)
