"""Draws a chunk's course as an SVG picture: the ground line and fill, bridges, coins, clocks and stars, in
rows of 250 m so that a 1000 m chunk stays readable."""

ROW = 250.0
PX = 5.0          # pixels per metre
MARGIN = 24.0

COLORS = {"forest": ("#3f7a35", "#8cc06a"), "city": ("#55585e", "#a9adb4"),
          "planet": ("#7a4e8c", "#caa0d8"), "mountains": ("#6b5a48", "#d7cbb9")}


def draw(land, course, points):
    fill, line = COLORS.get(land["name"], ("#666666", "#aaaaaa"))
    rows = int(round(course.profile.x / ROW))
    items = []
    y = MARGIN
    width = ROW * PX + 2 * MARGIN
    for r in range(rows):
        x0, x1 = r * ROW, (r + 1) * ROW
        row_points = [p for p in points if x0 - 2 <= p[0] <= x1 + 2]
        things = ([c[1] for c in course.coins if x0 <= c[0] < x1] + [c[1] for c in course.clocks if x0 <= c[0] < x1]
                  + [s[2] for s in course.stars if x0 <= s[1] < x1])
        top = max([p[1] for p in row_points] + things) + 4
        bottom = min(p[1] for p in row_points) - 6
        height = (top - bottom) * PX

        def sx(v):
            return MARGIN + (v - x0) * PX

        def sy(v):
            return y + (top - v) * PX

        items.append('<text x="%.1f" y="%.1f" font-family="DejaVu Sans" font-size="13" fill="#333">%d m</text>'
                     % (MARGIN, y - 6, x0))
        poly = " ".join("%.1f,%.1f" % (sx(p[0]), sy(p[1])) for p in row_points)
        items.append('<clipPath id="row%d"><rect x="%.1f" y="%.1f" width="%.1f" height="%.1f"/></clipPath>'
                     % (r, MARGIN, y, ROW * PX, height))
        items.append('<g clip-path="url(#row%d)">' % r)
        items.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#e8f1f7"/>'
                     % (MARGIN, y, ROW * PX, height))
        items.append('<polygon points="%s %.1f,%.1f %.1f,%.1f" fill="%s"/>'
                     % (poly, sx(row_points[-1][0]), sy(bottom), sx(row_points[0][0]), sy(bottom), fill))
        items.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="2.5"/>' % (poly, line))
        for xa, xb, deck in course.bridges:
            if xb >= x0 and xa <= x1:
                items.append('<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#8a5a2b" stroke-width="4" '
                             'stroke-dasharray="4,1"/>' % (sx(xa), sy(deck), sx(xb), sy(deck)))
        for cx, cy in course.coins:
            if x0 <= cx < x1:
                items.append('<circle cx="%.1f" cy="%.1f" r="2" fill="#f2c230" stroke="#a07a00" stroke-width="0.6"/>'
                             % (sx(cx), sy(cy)))
        for cx, cy in course.clocks:
            if x0 <= cx < x1:
                items.append('<circle cx="%.1f" cy="%.1f" r="4.5" fill="#ffffff" stroke="#1c6fd1" stroke-width="2"/>'
                             '<line x1="%.1f" y1="%.1f" x2="%.1f" y2="%.1f" stroke="#1c6fd1" stroke-width="1.2"/>'
                             % (sx(cx), sy(cy), sx(cx), sy(cy), sx(cx), sy(cy) - 3))
        for number, cx, cy in course.stars:
            if x0 <= cx < x1:
                px, py = sx(cx), sy(cy)
                star = " ".join("%.1f,%.1f" % (px + dx * 1.3, py + dy * 1.3) for dx, dy in
                                [(0, -5), (1.2, -1.6), (4.8, -1.5), (1.9, 0.6), (2.9, 4), (0, 2), (-2.9, 4),
                                 (-1.9, 0.6), (-4.8, -1.5), (-1.2, -1.6)])
                items.append('<polygon points="%s" fill="#e0312b" stroke="#7a0d0a" stroke-width="0.6"/>' % star)
        items.append('</g>')
        y += height + 28
    total = y
    legend = ('<text x="%.1f" y="%.1f" font-family="DejaVu Sans" font-size="13" fill="#333">%s, first chunk: '
              'ground, bridges (brown), coins (gold), clocks (blue), stars (red); 1 m = %d px</text>'
              % (MARGIN, total, land["name"], PX))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '<rect width="100%%" height="100%%" fill="#ffffff"/>\n%s\n%s\n</svg>\n'
            % (width, total + 14, width, total + 14, "\n".join(items), legend))
