"""The level-block tile set: one picture per resource set, drawn with cairo.

Every platform kind gets a left end, a middle piece and a right end so a run
reads as one object; ladders, tunnels and doors get a left and a right half.
The item-place markers only show in the map editor: the game hides item layers.
The walkable strip of a tile is the middle quarter of its height, so the slabs
are drawn around the cell's mid height.
"""

import math

import cairo

COLUMNS = 8
ROWS = 6

KINDS_WITH_ENDS = [
    "platform", "appear", "move", "disappear", "break", "int",
    "ice", "sand", "ltbelt", "rtbelt", "lbelt", "rbelt",
]
POSITIONS = ["left", "middle", "right"]

INK = (0.16, 0.10, 0.08)


def tile_list():
    """(type, posType) of every tile id, in id order; None for the blank slot."""
    tiles = [(k, p) for k in KINDS_WITH_ENDS for p in POSITIONS]
    tiles += [("ladder", "left"), ("ladder", "right"), ("tunnel", "left"), ("tunnel", "right"),
              ("door", "left"), ("door", "right"), ("button", "middle"),
              ("coin", "middle"), ("1", "middle"), ("2", "middle"), ("box", "middle")]
    while len(tiles) < COLUMNS * ROWS:
        tiles.append(None)
    return tiles


def tile_id(kind, pos):
    tiles = tile_list()
    if (kind, pos) in tiles:
        return tiles.index((kind, pos))
    return tiles.index((kind, "middle"))


def _rgb(hexstr):
    hexstr = hexstr.lstrip("#")
    return tuple(int(hexstr[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


PALETTE = {
    "platform": ("#c98b4f", "#7fc241"),   # earth slab, grass top
    "appear": ("#d9ccf2", "#f4efff"),
    "move": ("#5b8fd6", "#a8cdf5"),
    "disappear": ("#9c9a94", "#c9c6bd"),
    "break": ("#e8c27a", "#f5dca8"),
    "int": ("#4a4f5c", "#ffe14d"),
    "ice": ("#9fe3f7", "#ffffff"),
    "sand": ("#7a5230", "#9b6b3f"),
    "ltbelt": ("#d9532b", "#ffb347"),
    "rtbelt": ("#d9532b", "#ffb347"),
    "lbelt": ("#585f6b", "#9aa3b0"),
    "rbelt": ("#585f6b", "#9aa3b0"),
}


def _slab_path(cr, s, pos, top, bottom):
    """A slab from y=top to y=bottom, rounded at the run's ends."""
    r = (bottom - top) * 0.45
    x0 = s * 0.04 if pos == "left" else -s * 0.1
    x1 = s * 0.96 if pos == "right" else s * 1.1
    cr.new_path()
    if pos == "left":
        cr.arc(x0 + r, top + r, r, math.pi, 1.5 * math.pi)
    else:
        cr.move_to(x0, top)
    if pos == "right":
        cr.arc(x1 - r, top + r, r, 1.5 * math.pi, 2 * math.pi)
        cr.arc(x1 - r, bottom - r, r, 0, 0.5 * math.pi)
    else:
        cr.line_to(x1, top)
        cr.line_to(x1, bottom)
    if pos == "left":
        cr.arc(x0 + r, bottom - r, r, 0.5 * math.pi, math.pi)
    else:
        cr.line_to(x0, bottom)
    cr.close_path()


def _outline(cr, s, width=0.06):
    cr.set_source_rgb(*INK)
    cr.set_line_width(max(1.5, s * width))
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.stroke()


def _arrow(cr, cx, cy, size, direction, colour):
    cr.new_path()
    cr.move_to(cx + direction * size, cy)
    cr.line_to(cx - direction * size * 0.6, cy - size * 0.8)
    cr.line_to(cx - direction * size * 0.6, cy + size * 0.8)
    cr.close_path()
    cr.set_source_rgb(*colour)
    cr.fill_preserve()
    cr.set_source_rgb(*INK)
    cr.set_line_width(max(1.0, size * 0.25))
    cr.stroke()


def _draw_slab_kind(cr, s, kind, pos):
    body, accent = (_rgb(c) for c in PALETTE[kind])
    top, bottom = s * 0.34, s * 0.72
    cr.save()
    cr.rectangle(0, 0, s, s)
    cr.clip()
    _slab_path(cr, s, pos, top, bottom)
    cr.set_source_rgb(*body)
    if kind == "appear":
        cr.set_source_rgba(*body, 0.75)
    cr.fill_preserve()
    cr.save()
    cr.clip()
    # Surface band and the kind's marks, clipped to the slab.
    if kind == "platform":
        cr.set_source_rgb(*accent)
        cr.rectangle(-s, top - 1, 3 * s, (bottom - top) * 0.32)
        cr.fill()
        cr.set_source_rgb(0.55, 0.36, 0.18)
        for fx, fy in ((0.25, 0.58), (0.62, 0.64), (0.8, 0.52)):
            cr.arc(fx * s, fy * s, s * 0.035, 0, 2 * math.pi)
            cr.fill()
    elif kind == "ice":
        cr.set_source_rgb(*accent)
        cr.set_line_width(s * 0.045)
        cr.move_to(s * 0.15, top + s * 0.08)
        cr.line_to(s * 0.45, top + s * 0.08)
        cr.move_to(s * 0.55, top + s * 0.16)
        cr.line_to(s * 0.7, top + s * 0.16)
        cr.stroke()
    elif kind == "sand":
        # a wet, lumpy top with bubbles and a shine: mud, not earth
        cr.set_source_rgb(*accent)
        cr.move_to(-s, top + s * 0.1)
        for i in range(7):
            cr.curve_to(i * s * 0.18 - s * 0.1, top - s * 0.02, i * s * 0.18, top + s * 0.14,
                        i * s * 0.18 + s * 0.09, top + s * 0.08)
        cr.line_to(2 * s, top - 1)
        cr.line_to(-s, top - 1)
        cr.close_path()
        cr.fill()
        for fx, fy, fr in ((0.3, 0.52, 0.055), (0.7, 0.6, 0.045), (0.55, 0.45, 0.03)):
            cr.arc(fx * s, fy * s, s * fr, 0, 2 * math.pi)
            cr.set_source_rgb(0.45, 0.28, 0.14)
            cr.fill_preserve()
            cr.set_source_rgb(*INK)
            cr.set_line_width(max(1.0, s * 0.015))
            cr.stroke()
            cr.arc((fx - fr * 0.35) * s, (fy - fr * 0.35) * s, s * fr * 0.3, 0, 2 * math.pi)
            cr.set_source_rgba(1, 1, 1, 0.6)
            cr.fill()
    elif kind == "disappear":
        cr.set_source_rgb(*INK)
        cr.set_line_width(max(1.0, s * 0.03))
        cr.move_to(s * 0.3, top)
        cr.line_to(s * 0.42, top + s * 0.12)
        cr.line_to(s * 0.33, top + s * 0.22)
        cr.line_to(s * 0.45, bottom)
        cr.move_to(s * 0.75, top)
        cr.line_to(s * 0.66, top + s * 0.17)
        cr.line_to(s * 0.8, bottom)
        cr.stroke()
    elif kind == "break":
        cr.set_source_rgb(0.78, 0.58, 0.3)
        cr.set_line_width(max(1.0, s * 0.025))
        step = s * 0.12
        for i in range(-2, 12):
            cr.move_to(i * step, top)
            cr.line_to(i * step + (bottom - top), bottom)
            cr.move_to(i * step, bottom)
            cr.line_to(i * step + (bottom - top), top)
        cr.stroke()
    elif kind == "appear":
        cr.set_source_rgba(*accent, 0.9)
        cr.arc(s * 0.35, s * 0.5, s * 0.05, 0, 2 * math.pi)
        cr.arc(s * 0.65, s * 0.5, s * 0.05, 0, 2 * math.pi)
        cr.fill()
    elif kind == "move":
        cr.set_source_rgb(*accent)
        cr.rectangle(-s, top + s * 0.03, 3 * s, s * 0.06)
        cr.fill()
        _arrow(cr, s * 0.3, (top + bottom) / 2 + s * 0.04, s * 0.09, -1, (1, 1, 1))
        _arrow(cr, s * 0.7, (top + bottom) / 2 + s * 0.04, s * 0.09, 1, (1, 1, 1))
    elif kind == "int":
        cr.set_source_rgb(*accent)
        cr.set_line_width(s * 0.05)
        mid = (top + bottom) / 2
        cr.move_to(-s * 0.1, mid)
        for i in range(7):
            cr.line_to(i * s * 0.18, mid + (s * 0.08 if i % 2 else -s * 0.08))
        cr.stroke()
    elif kind in ("lbelt", "rbelt", "ltbelt", "rtbelt"):
        direction = -1 if kind in ("lbelt", "ltbelt") else 1
        cr.set_source_rgb(0.2, 0.2, 0.24)
        for fx in (0.2, 0.5, 0.8):
            cr.arc(fx * s, (top + bottom) / 2, s * 0.1, 0, 2 * math.pi)
            cr.fill()
        arrows = 2 if kind in ("ltbelt", "rtbelt") else 1
        for i in range(arrows):
            off = (i - (arrows - 1) / 2) * s * 0.26
            _arrow(cr, s * 0.5 + off, (top + bottom) / 2, s * 0.1, direction, accent)
    cr.restore()
    _slab_path(cr, s, pos, top, bottom)
    if kind == "appear":
        cr.set_dash([s * 0.08, s * 0.05])
    _outline(cr, s)
    cr.set_dash([])
    if kind == "sand" and pos != "left":
        # drips of mud under the slab
        cr.new_path()
        for fx, length in ((0.25, 0.12), (0.62, 0.08)):
            cr.move_to((fx - 0.06) * s, bottom - 2)
            cr.curve_to((fx - 0.05) * s, bottom + length * s, (fx + 0.05) * s, bottom + length * s,
                        (fx + 0.06) * s, bottom - 2)
        cr.set_source_rgb(*body)
        cr.fill_preserve()
        _outline(cr, s, 0.03)
    if kind == "ice" and pos != "right":
        # icicles hanging under the slab
        cr.new_path()
        for fx in (0.3, 0.72):
            cr.move_to((fx - 0.07) * s, bottom - 1)
            cr.line_to(fx * s, bottom + s * 0.14)
            cr.line_to((fx + 0.07) * s, bottom - 1)
        cr.set_source_rgb(*body)
        cr.fill_preserve()
        _outline(cr, s, 0.03)
    cr.restore()


def _draw_shaft(cr, s, kind, pos):
    left = pos == "left"
    if kind == "ladder":
        rail_x = s * 0.3 if left else s * 0.7
        wood = _rgb("#b0763c")
        cr.set_source_rgb(*wood)
        cr.rectangle(rail_x - s * 0.07, 0, s * 0.14, s)
        cr.fill_preserve()
        _outline(cr, s, 0.04)
        for fy in (0.25, 0.75):
            x0, x1 = (rail_x + s * 0.07, s) if left else (0, rail_x - s * 0.07)
            cr.rectangle(x0, fy * s - s * 0.05, x1 - x0, s * 0.1)
            cr.set_source_rgb(*_rgb("#d89a5a"))
            cr.fill_preserve()
            _outline(cr, s, 0.03)
    else:  # tunnel shaft: brick wall on the outside, dark passage inside
        cr.set_source_rgb(*_rgb("#3b2b52"))
        cr.rectangle(0, 0, s, s)
        cr.fill()
        wall_x0, wall_x1 = (0, s * 0.28) if left else (s * 0.72, s)
        cr.set_source_rgb(*_rgb("#b5654a"))
        cr.rectangle(wall_x0, 0, wall_x1 - wall_x0, s)
        cr.fill()
        cr.set_source_rgb(*INK)
        cr.set_line_width(max(1.0, s * 0.025))
        for fy in (0.0, 0.33, 0.66, 1.0):
            cr.move_to(wall_x0, fy * s)
            cr.line_to(wall_x1, fy * s)
        cr.stroke()
        edge = wall_x1 if left else wall_x0
        cr.move_to(edge, 0)
        cr.line_to(edge, s)
        _outline(cr, s, 0.06)
        cr.set_source_rgba(1, 0.9, 0.5, 0.5)
        cr.arc(s * (0.65 if left else 0.35), s * 0.5, s * 0.05, 0, 2 * math.pi)
        cr.fill()


def _draw_door(cr, s, pos):
    top, bottom = s * 0.3, s * 0.74
    _slab_path(cr, s, pos, top, bottom)
    cr.set_source_rgb(*_rgb("#c0392b"))
    cr.fill_preserve()
    _outline(cr, s)
    cr.set_source_rgb(*_rgb("#f1c40f"))
    for fx in (0.2, 0.8):
        cr.arc(fx * s, (top + bottom) / 2, s * 0.05, 0, 2 * math.pi)
        cr.fill()
    if pos == "right":
        cr.set_source_rgb(*INK)
        cr.arc(s * 0.15, (top + bottom) / 2 - s * 0.03, s * 0.045, 0, 2 * math.pi)
        cr.fill()
        cr.rectangle(s * 0.13, (top + bottom) / 2, s * 0.04, s * 0.08)
        cr.fill()


def _draw_button(cr, s):
    cr.rectangle(s * 0.2, s * 0.6, s * 0.6, s * 0.12)
    cr.set_source_rgb(*_rgb("#7f8c8d"))
    cr.fill_preserve()
    _outline(cr, s, 0.04)
    cr.new_path()
    cr.arc(s * 0.5, s * 0.6, s * 0.2, math.pi, 2 * math.pi)
    cr.close_path()
    cr.set_source_rgb(*_rgb("#e74c3c"))
    cr.fill_preserve()
    _outline(cr, s, 0.05)
    cr.set_source_rgba(1, 1, 1, 0.7)
    cr.arc(s * 0.43, s * 0.5, s * 0.05, 0, 2 * math.pi)
    cr.fill()


def _draw_marker(cr, s, kind):
    if kind == "coin":
        cr.arc(s * 0.5, s * 0.5, s * 0.22, 0, 2 * math.pi)
        cr.set_source_rgba(0.85, 0.6, 0.25, 0.8)
        cr.fill_preserve()
        _outline(cr, s, 0.04)
        cr.set_source_rgb(0.35, 0.2, 0.1)
        for fx, fy in ((0.43, 0.42), (0.58, 0.5), (0.46, 0.6)):
            cr.arc(fx * s, fy * s, s * 0.035, 0, 2 * math.pi)
            cr.fill()
        return
    if kind == "box":
        cr.rectangle(s * 0.2, s * 0.25, s * 0.6, s * 0.6)
        cr.set_source_rgba(0.7, 0.45, 0.2, 0.6)
        cr.fill_preserve()
        _outline(cr, s, 0.04)
        cr.move_to(s * 0.2, s * 0.25)
        cr.line_to(s * 0.8, s * 0.85)
        cr.move_to(s * 0.8, s * 0.25)
        cr.line_to(s * 0.2, s * 0.85)
        _outline(cr, s, 0.03)
        return
    colour = (0.2, 0.75, 0.3, 0.55) if kind == "1" else (0.25, 0.5, 0.9, 0.55)
    # The lower-left cell of a 2 x 2 place: a corner bracket pointing up and right.
    cr.rectangle(s * 0.08, s * 0.08, s * 0.84, s * 0.84)
    cr.set_source_rgba(*colour)
    cr.fill()
    cr.move_to(s * 0.15, s * 0.2)
    cr.line_to(s * 0.15, s * 0.85)
    cr.line_to(s * 0.8, s * 0.85)
    _outline(cr, s, 0.07)
    dots = 1 if kind == "1" else 2
    cr.set_source_rgb(1, 1, 1)
    for i in range(dots):
        cr.arc(s * (0.5 + (i - (dots - 1) / 2) * 0.25), s * 0.5, s * 0.09, 0, 2 * math.pi)
        cr.fill()


def draw_tileset(tile_px):
    """Returns a cairo surface with every tile of tile_list(), tile_px square."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, COLUMNS * tile_px, ROWS * tile_px)
    cr = cairo.Context(surface)
    cr.set_antialias(cairo.ANTIALIAS_GRAY)
    for index, entry in enumerate(tile_list()):
        if entry is None:
            continue
        kind, pos = entry
        cr.save()
        cr.translate((index % COLUMNS) * tile_px, (index // COLUMNS) * tile_px)
        cr.rectangle(0, 0, tile_px, tile_px)
        cr.clip()
        if kind in KINDS_WITH_ENDS:
            _draw_slab_kind(cr, tile_px, kind, pos)
        elif kind in ("ladder", "tunnel"):
            _draw_shaft(cr, tile_px, kind, pos)
        elif kind == "door":
            _draw_door(cr, tile_px, pos)
        elif kind == "button":
            _draw_button(cr, tile_px)
        else:
            _draw_marker(cr, tile_px, kind)
        cr.restore()
    surface.flush()
    return surface
