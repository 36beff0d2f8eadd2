"""The level-block tile set: one picture per resource set, drawn with cairo.

Every platform kind gets a left end, a middle piece and a right end so a run
reads as one object; ladders, tunnels and doors get a left and a right half.
The item-place markers only show in the map editor: the game hides item layers.
The slabs, belts and ladders are the art pipeline's own shapes (art/platforms),
so the tiles match the platform pictures of the game; tunnels, doors, buttons
and the markers are drawn here. Drawing is in design points, a tile being
76.8 points, scaled to each resource set.
"""

import math

import cairo

from art import canvas, platforms
from art.palette import INK, UI
from art.shapes import flat, rrect

COLUMNS = 8
ROWS = 6

KINDS_WITH_ENDS = [
    "platform", "appear", "move", "disappear", "break", "int",
    "ice", "sand", "ltbelt", "rtbelt", "lbelt", "rbelt",
]
POSITIONS = ["left", "middle", "right"]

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


def _draw_shaft(cr, s, kind, pos):
    """A tunnel shaft: brick wall on the outside, the dark passage inside."""
    left = pos == "left"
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


# The game's tile types -> the art pipeline's slab kinds.
ART_SLABS = {"platform": "plain", "appear": "appear", "disappear": "break", "break": "wafer", "int": "blocker",
             "ice": "ice", "sand": "sand", "move": "move"}
BELTS = {"lbelt": (-1, False), "rbelt": (1, False), "ltbelt": (-1, True), "rtbelt": (1, True)}
TILE_POINTS = platforms.TILE


def _draw_belt(cr, t, kind, pos):
    direction, turbo = BELTS[kind]
    cr.save()
    if direction < 0:
        # the art belt runs right: mirror it, and its ends with it
        cr.translate(t, 0)
        cr.scale(-1, 1)
        pos = {"left": "right", "right": "left"}.get(pos, pos)
    platforms.belt(cr, 0, 0, t, t, pos, 0.0)
    if turbo:
        # turbo belts: a hot red band and a second row of chevrons
        l, top, w, h = platforms.slab_rect(0, 0, t, t, pos)
        flat(cr, rrect(l + 3, top + 4, w - 6, h - 8, 3), UI["red"], 0.4)
        cy = top + h / 2
        for cx in (t * 0.25, t * 0.75):
            cr.new_path()
            cr.move_to(cx - 5, cy - 5)
            cr.line_to(cx + 1, cy)
            cr.line_to(cx - 5, cy + 5)
            cr.set_source_rgb(1, 1, 1)
            cr.set_line_width(2.5)
            cr.stroke()
    cr.restore()


def _draw_tile(cr, t, kind, pos):
    if kind in ART_SLABS:
        platforms.slab(cr, 0, 0, t, t, ART_SLABS[kind], pos)
    elif kind in BELTS:
        _draw_belt(cr, t, kind, pos)
    elif kind == "ladder":
        platforms.ladder(cr, 0 if pos == "left" else -t, 0, 2 * t, t)
    elif kind == "tunnel":
        _draw_shaft(cr, t, kind, pos)
    elif kind == "door":
        _draw_door(cr, t, pos)
    elif kind == "button":
        _draw_button(cr, t)
    else:
        _draw_marker(cr, t, kind)


def _draw_all(cr, w_pts, h_pts):
    t = TILE_POINTS
    for index, entry in enumerate(tile_list()):
        if entry is None:
            continue
        cr.save()
        cr.translate((index % COLUMNS) * t, (index // COLUMNS) * t)
        cr.rectangle(0, 0, t, t)
        cr.clip()
        _draw_tile(cr, t, *entry)
        cr.restore()


def draw_tileset(tile_px):
    """RGBA array (straight alpha) of every tile of tile_list(), tile_px square."""
    t = TILE_POINTS
    return canvas.render(COLUMNS * t, ROWS * t, tile_px / t, _draw_all)
