#!/usr/bin/python3
"""Writes score/views/painter/GlyphOutlines.cpp: the stored outlines of the notation glyphs.

The outlines are traced from freely licensed Debian fonts (GNU FreeSerif of fonts-freefont-otf for
the music symbols and the dynamic letters, DejaVu Sans Bold of fonts-dejavu-core for the TAB
letters) and fitted into the boxes the painter gives each glyph, in glyph units with y growing
downwards. A few simple shapes (the block of the whole rest) are drawn here by hand.

Run with the system Python (it needs python3-fonttools):  /usr/bin/python3 tools/glyphs/make_glyph_outlines.py
"""

import os
import sys
from fontTools.ttLib import TTFont
from fontTools.pens.recordingPen import RecordingPen

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
FREESERIF = "/usr/share/fonts/opentype/freefont/FreeSerif.otf"
DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

_fonts = {}


def font(path):
    if path not in _fonts:
        _fonts[path] = TTFont(path)
    return _fonts[path]


def trace(path, char):
    """The outline of a character as contours of steps (kind, points), y flipped to grow down."""
    f = font(path)
    name = f.getBestCmap()[ord(char) if isinstance(char, str) else char]
    pen = RecordingPen()
    f.getGlyphSet()[name].draw(pen)
    contours, current, last = [], None, None
    for op, pts in pen.value:
        pts = [(float(x), -float(y)) for x, y in pts]
        if op == "moveTo":
            current = [("move", pts)]
            contours.append(current)
            last = pts[0]
        elif op == "lineTo":
            current.append(("line", pts))
            last = pts[-1]
        elif op == "curveTo":
            current.append(("cubic", pts))
            last = pts[-1]
        elif op == "qCurveTo":
            # TrueType: a run of off-curve points with implied on-curve midpoints; raised to cubics.
            offs, end = pts[:-1], pts[-1]
            for i, c in enumerate(offs):
                e = end if i == len(offs) - 1 else ((c[0] + offs[i + 1][0]) / 2, (c[1] + offs[i + 1][1]) / 2)
                c1 = (last[0] + 2 / 3 * (c[0] - last[0]), last[1] + 2 / 3 * (c[1] - last[1]))
                c2 = (e[0] + 2 / 3 * (c[0] - e[0]), e[1] + 2 / 3 * (c[1] - e[1]))
                current.append(("cubic", [c1, c2, e]))
                last = e
        elif op in ("closePath", "endPath"):
            pass
    return contours


def bounds(contours):
    xs = [p[0] for c in contours for _, pts in c for p in pts]
    ys = [p[1] for c in contours for _, pts in c for p in pts]
    return min(xs), min(ys), max(xs), max(ys)


def fit(contours, box):
    """Maps the contours so that their points span exactly the box (a0, b0, a1, b1)."""
    x0, y0, x1, y1 = bounds(contours)
    a0, b0, a1, b1 = box
    sx, sy = (a1 - a0) / (x1 - x0), (b1 - b0) / (y1 - y0)
    return [[(k, [(a0 + (x - x0) * sx, b0 + (y - y0) * sy) for x, y in pts]) for k, pts in c] for c in contours]


def area(contour):
    pts = [pts[-1] for _, pts in contour]
    return sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1] for i in range(len(pts))) / 2


def reverse(contour):
    """The same contour run the other way round."""
    start = contour[0][1][0]
    ends = [start] + [pts[-1] for _, pts in contour[1:]]
    out = [("move", [ends[-1]])]
    for i in range(len(contour) - 1, 0, -1):
        kind, pts = contour[i]
        prev = ends[i - 1]
        if kind == "cubic":
            out.append(("cubic", [pts[1], pts[0], prev]))
        else:
            out.append((kind, [prev]))
    return out


def orient(contours, outer_clockwise=True):
    """Outer outlines one way, holes (contours inside another) the other way round on screen."""
    result = []
    for i, c in enumerate(contours):
        bx = bounds([c])
        inside = any(j != i and bounds([o])[0] <= bx[0] and bounds([o])[1] <= bx[1] and bounds([o])[2] >= bx[2]
                     and bounds([o])[3] >= bx[3] and abs(area(o)) > abs(area(c)) for j, o in enumerate(contours))
        clockwise = area(c) > 0     # y grows downwards: a positive shoelace sum runs clockwise on screen
        want = outer_clockwise != inside
        result.append(c if clockwise == want else reverse(c))
    return result


def start_at(contour, point):
    """The same closed contour started at its on-curve point nearest to the given point."""
    start = contour[0][1][0]
    segments = contour[1:]
    if segments[-1][1][-1] != start:
        segments = segments + [("line", [start])]
    ends = [pts[-1] for _, pts in segments]
    k = min(range(len(ends)), key=lambda i: (ends[i][0] - point[0]) ** 2 + (ends[i][1] - point[1]) ** 2)
    rotated = segments[k + 1:] + segments[:k + 1]
    return [("move", [ends[k]])] + rotated


def starting(contours, *points):
    """The contours with the first ones started at the given points."""
    return [start_at(c, points[i]) if i < len(points) and points[i] else c for i, c in enumerate(contours)]


def largest_first(contours):
    return sorted(contours, key=lambda c: -abs(area(c)))


def block(w, h, cut):
    """The rest block: a rectangle whose corners are cut, 16 straight segments."""
    c1, c2 = cut
    # The 8 corner points and 8 points along the sides make 16 segments round the block.
    pts = [(c1, 0), (w / 4, 0), (w / 2, 0), (3 * w / 4, 0), (w - c1, 0), (w, c2), (w, h / 2), (w, h - c2), (w - c1, h),
           (3 * w / 4, h), (w / 2, h), (w / 4, h), (c1, h), (0, h - c2), (0, h / 2), (0, c2)]
    return [[("move", [pts[0]])] + [("line", [p]) for p in pts[1:]] + [("line", [pts[0]])]]


def stack_tab():
    contours = []
    for char, band in (("T", (0.0, 0.737)), ("A", (1.136, 1.873)), ("B", (2.272, 3.00866))):
        contours += largest_first(fit(trace(DEJAVU_BOLD, char), (0.0, band[0], 0.7272, band[1])))
    return orient(contours)


def glyphs():
    fs = FREESERIF
    return {
        "trebleClef": (starting(orient(fit(trace(fs, 0x1D11E), (0, -0.9954, 2.1021, 5.2394))), (0.9706216, -0.9855771)), "figure"),
        "bassClef": (largest_first(orient(fit(trace(fs, 0x1D122), (0, 0.1602, 2.1616, 2.6677)))), None),
        "tenorClef": (sorted(orient(fit(trace(fs, 0x1D121), (0, -0.4589, 2.0668, 2.5357))), key=lambda c: bounds([c])[0]), None),
        "tabClef": (stack_tab(), "close"),
        "natural": (orient(fit(trace(fs, 0x266E), (0, -1.0, 0.5, 1.1061))), None),
        "sharp": (orient(fit(trace(fs, 0x266F), (0, -0.80, 0.6235, 0.8976))), None),
        "flat": (orient(fit(trace(fs, 0x266D), (0, -1.23, 0.624, 0.5066))), None),
        "flag": (starting(orient(flip(fit(trace(fs, 0x1D16E), (0, 0.0037, 0.9093, 2.2719)), 0.0037, 2.2719)), (0.64375, 0.00625)), None),
        "wholeRest": (block(8.7773, 3.6514, (0.117, 0.047)), None),
        "quarterRest": (orient(fit(trace(fs, 0x1D13D), (0.0991, 0.0081, 6.3136, 16.8941))), None),
        "eighthRest": (orient(fit(trace(fs, 0x1D13E), (0.3054, 0.0531, 6.2408, 10.9897))), None),
        "sixteenthRest": (orient(fit(trace(fs, 0x1D13F), (0.3054, 0.0531, 7.9656, 16.8981))), None),
        "thirtySecondRest": (orient(fit(trace(fs, 0x1D140), (0.3054, 0.0531, 9.2652, 22.8066))), None),
        "sixtyFourthRest": (orient(fit(trace(fs, 0x1D141), (0.3054, 0.0531, 10.1159, 28.715))), None),
        "letterP": (starting(orient(fit(trace(fs, 0x1D18F), (0, 0, 8.95, 10.033))), (4.181, 5.376), (7.254, 0.685)), None),
        "letterM": (starting(orient(fit(trace(fs, 0x1D190), (0, 0.049, 10.465, 6.979))), (5.490, 6.712)), None),
        "letterF": (starting(orient(fit(trace(fs, 0x1D191), (0, 0, 11.62, 13.496))), (9.239, 4.293)), None),
        "digitThree": (starting(orient(fit(trace(fs, "3"), (1.834, -0.266, 2.4252, 0.6687))), (2.35889, 0.217899)), None),
    }


def flip(contours, b0, b1):
    """Upside down within the band b0..b1 (the font's flag hangs from an up stem; ours stands on a
    down stem for dir +1)."""
    return [[(k, [(x, b0 + b1 - y) for x, y in pts]) for k, pts in c] for c in contours]


def number(v):
    text = "%.7g" % v
    if "." not in text and "e" not in text:
        text += ".0"
    return text + "f"


def emit(out):
    lines = ["// Written by tools/glyphs/make_glyph_outlines.py: traced from GNU FreeSerif (fonts-freefont-otf)",
             "// and DejaVu Sans Bold (fonts-dejavu-core), fitted to the glyph boxes. Edit the tool, not this file.",
             "",
             '#include "score/views/painter/GlyphOutline.h"',
             "",
             "namespace pvl",
             "{",
             "    namespace",
             "    {",
             "        using S = GlyphStep;"]
    names = []
    for name, (contours, ending) in glyphs().items():
        lines.append("")
        lines.append("        const GlyphStep %sSteps[] =" % name)
        lines.append("        {")
        for c in contours:
            for kind, pts in c:
                coords = ", ".join(number(v) for p in pts for v in p)
                lines.append("            { S::%s, { %s } }," % (kind, coords))
            if ending == "close":
                lines.append("            { S::close, {} },")
            elif ending == "figure" and c is not contours[0]:
                lines.append("            { S::figure, {} },")
        lines.append("        };")
        names.append(name)
    lines.append("    }")
    lines.append("")
    lines.append("    namespace GlyphOutlines")
    lines.append("    {")
    for name in names:
        lines.append("        const GlyphOutline %s { %sSteps, (int) std::size (%sSteps) };" % (name, name, name))
    lines.append("    }")
    lines.append("}")
    lines.insert(4, "#include <iterator>")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    emit(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "score", "views", "painter", "GlyphOutlines.cpp"))
