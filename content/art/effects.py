"""Screen-wide effects of the HUD: the vignette and the controls hint."""

import style as st
from style import INK, Svg


def vignette(w, h):
    # Stretched over the whole screen; the middle stays clear, the corners darken softly.
    s = Svg(w, h)
    s.open(transform="translate(%s,%s) scale(%s,1)" % (st.num(w / 2), st.num(h / 2), st.num(w / h)))
    fill = s.radial(0, 0, h * 0.78, [(0, "#000000", 0), (0.55, "#000000", 0), (0.8, "#0b0d14", 0.22),
                                     (1, "#0b0d14", 0.5)])
    s.rect(-h / 2 * 1.02, -h / 2 * 1.02, h * 1.04, h * 1.04, fill=fill)
    s.close()
    return s


def controls_info(w, h):
    """A finger tapping with arrows to the left: the hint shown on the left half of the screen (brake and
    reverse); the HUD mirrors it for the right half (throttle)."""
    s = Svg(w, h)
    s.open(transform="translate(%s,0) scale(-1,1)" % st.num(w))
    c = w / 2
    # tap ripples
    for r, o in ((w * 0.42, 0.35), (w * 0.32, 0.6)):
        s.circle(c, h * 0.36, r, fill=None, stroke=st.WHITE, width=2.0, opacity=o)
    # chevrons pointing right
    for dx, o in ((0, 1), (w * 0.12, 0.6)):
        x = c + w * 0.14 + dx
        s.line([(x, h * 0.18), (x + w * 0.12, h * 0.36), (x, h * 0.54)], stroke=INK, width=6.0, opacity=o)
        s.line([(x, h * 0.18), (x + w * 0.12, h * 0.36), (x, h * 0.54)], stroke=st.WHITE, width=3.4, opacity=o)
    # the hand: index finger up, fist below
    finger = [(c - 4.5, h * 0.36), (c - 4.5, h * 0.2), (c + 4.5, h * 0.2), (c + 4.5, h * 0.5)]
    fist = [(c - 4.5, h * 0.5), (c - 11, h * 0.56), (c - 12, h * 0.72), (c - 6, h * 0.92), (c + 9, h * 0.92),
            (c + 14, h * 0.62), (c + 4.5, h * 0.5)]
    s.path(st.rounded_poly_path(fist, 5), fill=st.WHITE, stroke=INK, width=2.0)
    s.path(st.rounded_poly_path(finger + [(c - 4.5, h * 0.56)], 4.5), fill=st.WHITE, stroke=INK, width=2.0)
    s.rect(c - 4.5 + 1.2, h * 0.36, 6.6, h * 0.2, fill=st.WHITE)
    for i in range(3):
        y = h * (0.6 + i * 0.09)
        s.line([(c - 8 + i * 0.5, y), (c + 2, y)], stroke=INK, width=1.2, opacity=0.7)
    s.close()
    return s


def draw(name, w, h, ctx):
    if name == "vignette.png":
        return vignette(w, h)
    if name == "controls_info.png":
        return controls_info(w, h)
    raise SystemExit("effects.py: no drawing for %s" % name)
