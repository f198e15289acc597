"""The house style of the art: palette, line widths, corner radii and a small SVG writer.

Everything is drawn in points (1 point = 1 pixel at 1x); the pipeline renders at 1x and 2x. The look is flat
vector: flat fills, one lighter and one darker tone per colour for light and shade, a dark ink outline on
everything that sits in the playfield or is pressed, and no outlines on distant background layers.
"""

import math

# Ink and outlines
INK = "#1e2230"
LINE = 1.5          # outline of objects in the playfield and of buttons
LINE_THIN = 1.0     # details inside an outlined shape
RADIUS = 6.0        # corner radius of plates and buttons of about 40 points

# Shared colours
WHITE = "#fbfaf5"
CREAM = "#f4ead2"
GOLD = "#f5c330"
GOLD_DARK = "#d8961c"
RED = "#e0493c"
ORANGE = "#f08a2c"
YELLOW = "#f7d548"
GREEN = "#5cb848"
BLUE = "#3d8fd6"
TEAL = "#2fb3a5"
PURPLE = "#8a5bc7"
GREY = "#8b93a1"
DARK = "#3a404e"
TYRE = "#2a2d34"
RIM = "#c7ccd6"
GLASS = "#9fd8ef"
SKIN = "#f1c197"

# Buttons
BUTTON = "#f08a2c"        # the face of a raised button
BUTTON_ALT = "#3d8fd6"    # secondary buttons (navigation)
BUTTON_GOOD = "#5cb848"   # accept / play
BUTTON_BAD = "#e0493c"    # cancel / exit
PANEL = "#3a404e"


def mix(a, b, t):
    """Colour between a and b (t = 0 gives a)."""
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02x" % round(x + (y - x) * t) for x, y in zip(ca, cb))


def light(c, t=0.3):
    return mix(c, "#ffffff", t)


def dark(c, t=0.25):
    return mix(c, "#000000", t)


def num(v):
    """Short fixed-precision number text; equal drawings give equal files."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join(num(x) + "," + num(y) for x, y in points)


def attrs(fill=None, stroke=None, width=None, opacity=None, extra=""):
    out = ' fill="%s"' % (fill if fill else "none")
    if stroke:
        out += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
            stroke, num(width if width is not None else LINE))
    if opacity is not None:
        out += ' opacity="%s"' % num(opacity)
    if extra:
        out += " " + extra
    return out


class Svg:
    """Collects SVG elements for one picture of w x h points."""

    def __init__(self, w, h):
        self.w = w
        self.h = h
        self.parts = []
        self.defs = []
        self.ids = 0

    def add(self, text):
        self.parts.append(text)

    def new_id(self, prefix):
        self.ids += 1
        return "%s%d" % (prefix, self.ids)

    # shapes
    def rect(self, x, y, w, h, fill=None, r=0, stroke=None, width=None, opacity=None, extra=""):
        rr = ' rx="%s"' % num(r) if r else ""
        self.add('<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
            num(x), num(y), num(w), num(h), rr, attrs(fill, stroke, width, opacity, extra)))

    def circle(self, cx, cy, r, fill=None, stroke=None, width=None, opacity=None, extra=""):
        self.add('<circle cx="%s" cy="%s" r="%s"%s/>' % (
            num(cx), num(cy), num(r), attrs(fill, stroke, width, opacity, extra)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, width=None, opacity=None, extra=""):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
            num(cx), num(cy), num(rx), num(ry), attrs(fill, stroke, width, opacity, extra)))

    def poly(self, points, fill=None, stroke=None, width=None, opacity=None, extra=""):
        self.add('<polygon points="%s"%s/>' % (pts(points), attrs(fill, stroke, width, opacity, extra)))

    def line(self, points, stroke=INK, width=LINE, opacity=None, extra=""):
        self.add('<polyline points="%s"%s/>' % (pts(points), attrs(None, stroke, width, opacity, extra)))

    def path(self, d, fill=None, stroke=None, width=None, opacity=None, extra=""):
        self.add('<path d="%s"%s/>' % (d, attrs(fill, stroke, width, opacity, extra)))

    def text(self, x, y, text, size, fill, weight="bold", anchor="middle", stroke=None, width=None,
             family="DejaVu Sans", extra=""):
        paint = ""
        if stroke:
            paint = ' stroke="%s" stroke-width="%s" stroke-linejoin="round" paint-order="stroke"' % (
                stroke, num(width))
        self.add('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" text-anchor="%s" '
                 'fill="%s"%s %s>%s</text>' % (num(x), num(y), family, num(size), weight, anchor, fill, paint,
                                               extra, text))

    # structure
    def open(self, transform="", opacity=None, extra=""):
        t = ' transform="%s"' % transform if transform else ""
        o = ' opacity="%s"' % num(opacity) if opacity is not None else ""
        self.add("<g%s%s%s>" % (t, o, (" " + extra) if extra else ""))

    def close(self):
        self.add("</g>")

    def clip_rect(self, x, y, w, h, r=0):
        cid = self.new_id("clip")
        rr = ' rx="%s"' % num(r) if r else ""
        self.defs.append('<clipPath id="%s"><rect x="%s" y="%s" width="%s" height="%s"%s/></clipPath>' % (
            cid, num(x), num(y), num(w), num(h), rr))
        return 'clip-path="url(#%s)"' % cid

    def clip_path(self, d):
        cid = self.new_id("clip")
        self.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, d))
        return 'clip-path="url(#%s)"' % cid

    def linear(self, x1, y1, x2, y2, stops):
        gid = self.new_id("lg")
        s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (num(o), c, num(a))
                    for o, c, a in stops)
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" '
                         'y2="%s">%s</linearGradient>' % (gid, num(x1), num(y1), num(x2), num(y2), s))
        return "url(#%s)" % gid

    def radial(self, cx, cy, r, stops):
        gid = self.new_id("rg")
        s = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (num(o), c, num(a))
                    for o, c, a in stops)
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">%s'
                         '</radialGradient>' % (gid, num(cx), num(cy), num(r), s))
        return "url(#%s)" % gid

    def render(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n' % (
            num(self.w), num(self.h), num(self.w), num(self.h)))
        defs = "<defs>%s</defs>\n" % "".join(self.defs) if self.defs else ""
        return head + defs + "\n".join(self.parts) + "\n</svg>\n"


def rounded_poly_path(points, r):
    """Closed path through the points with every corner rounded by up to r."""
    n = len(points)
    d = []
    for i in range(n):
        p0 = points[i - 1]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        v1 = (p0[0] - p1[0], p0[1] - p1[1])
        v2 = (p2[0] - p1[0], p2[1] - p1[1])
        l1 = math.hypot(*v1) or 1
        l2 = math.hypot(*v2) or 1
        rr = min(r, l1 / 2, l2 / 2)
        a = (p1[0] + v1[0] / l1 * rr, p1[1] + v1[1] / l1 * rr)
        b = (p1[0] + v2[0] / l2 * rr, p1[1] + v2[1] / l2 * rr)
        d.append(("M" if i == 0 else "L") + num(a[0]) + "," + num(a[1]))
        d.append("Q" + num(p1[0]) + "," + num(p1[1]) + " " + num(b[0]) + "," + num(b[1]))
    return " ".join(d) + " Z"


def star_points(cx, cy, outer, inner, n=5, rotation=-90):
    out = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def smooth_path(points, closed=False, tension=0.5):
    """Catmull-Rom curve through the points as cubic Bezier segments."""
    if len(points) < 2:
        return ""
    p = list(points)
    d = ["M%s,%s" % (num(p[0][0]), num(p[0][1]))]
    n = len(p)
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = p[(i - 1) % n] if closed or i > 0 else p[i]
        p1 = p[i]
        p2 = p[(i + 1) % n]
        p3 = p[(i + 2) % n] if closed or i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d.append("C%s,%s %s,%s %s,%s" % (num(c1[0]), num(c1[1]), num(c2[0]), num(c2[1]), num(p2[0]),
                                         num(p2[1])))
    if closed:
        d.append("Z")
    return " ".join(d)
