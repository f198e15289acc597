"""The cloud of the backgrounds: a frame of the forest's far sheet and a loose picture for the city and the
mountains, drawn alike."""

from style import Svg

import scenery as sc

CLOUD = "#b7bccd"
CLOUD_SHADE = "#989fb6"


def draw(name, w, h, ctx):
    if name != "cloud.png":
        raise SystemExit("clouds.py: no drawing for %s" % name)
    s = Svg(w, h)
    sc.cloud(s, w / 2, h * 0.52, w * 0.92, h * 0.9, CLOUD, CLOUD_SHADE)
    return s
