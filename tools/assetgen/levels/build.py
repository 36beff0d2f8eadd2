"""Turns the level-block designs (text grids, see legend.txt) into TMX maps.

Each block is written once per resource set, with that set's tile size in
pixels, so that every set shows the same 76.8-point tiles on screen. The maps
embed the tile set; its picture is found by the game under
"objects/platforms/" and by the map editor beside the map, so it is written to
both places.
"""

import os
import re

from pipeline import imageio

from . import tileset

HERE = os.path.dirname(os.path.abspath(__file__))
BLOCK_DIR = os.path.join(HERE, "blocks")

# Resource set -> tile size in pixels (76.8 points times the set's scale).
RESOURCE_SETS = {"xhdpi": 96, "hdpi": 60, "mdpi": 36}
MAX_COLUMNS = 10
MAX_ROWS = 42
TILESET_IMAGE = "block_tiles.png"

ITEM_TYPES = ("coin", "1", "2", "box")
# Where each belt comes from: the column step from a cell to the one that feeds it.
BELT_UPSTREAM = {"lbelt": 1, "ltbelt": 1, "rbelt": -1, "rtbelt": -1}
SHAFT_TYPES = ("ladder", "tunnel")


class DesignError(Exception):
    pass


def load_legend(path=os.path.join(HERE, "legend.txt")):
    """char -> (type or None, layer or None)."""
    legend = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split()
            char, kind, layer = parts[0], parts[1], parts[2]
            legend[char] = (None if kind == "-" else kind, None if layer == "-" else layer)
    return legend


def load_designs(block_dir=BLOCK_DIR):
    """{block name: {variant number: [row strings]}} read from <name>.txt files."""
    designs = {}
    for filename in sorted(os.listdir(block_dir)):
        if not filename.endswith(".txt"):
            continue
        name = filename[:-4]
        variants = {}
        current = None
        with open(os.path.join(block_dir, filename), encoding="utf-8") as f:
            for lineno, raw in enumerate(f, 1):
                line = raw.rstrip("\n").rstrip()
                # Comments start with "# "; grid rows never hold a space.
                if not line or line.startswith("# "):
                    continue
                m = re.match(r"^==\s*(\d+)\s*$", line)
                if m:
                    current = int(m.group(1))
                    if current in variants:
                        raise DesignError(f"{filename}:{lineno}: variant {current} given twice")
                    variants[current] = []
                    continue
                if current is None:
                    raise DesignError(f"{filename}:{lineno}: grid row before the first '== n' line")
                variants[current].append(line)
        designs[name] = variants
    return designs


def _runs(row):
    """(start, end, char) of each stretch of equal characters in a row."""
    runs = []
    x = 0
    while x < len(row):
        end = x
        while end + 1 < len(row) and row[end + 1] == row[x]:
            end += 1
        runs.append((x, end, row[x]))
        x = end + 1
    return runs


def validate(name, variant, rows, legend):
    where = f"{name}_{variant}"
    if not rows:
        raise DesignError(f"{where}: empty grid")
    width = len(rows[0])
    if width > MAX_COLUMNS or len(rows) > MAX_ROWS:
        raise DesignError(f"{where}: {width} x {len(rows)} is larger than {MAX_COLUMNS} x {MAX_ROWS}")
    for y, row in enumerate(rows):
        if len(row) != width:
            raise DesignError(f"{where}: row {y} has {len(row)} cells, expected {width}")
        for x, ch in enumerate(row):
            if ch not in legend:
                raise DesignError(f"{where}: unknown character {ch!r} at ({x}, {y})")

    def kind_at(x, y):
        if 0 <= y < len(rows) and 0 <= x < width:
            return legend[rows[y][x]][0]
        return None

    def open_at(x, y):
        kind = kind_at(x, y)
        return kind is None or kind in ITEM_TYPES

    # A gap one column wide at the screen's edge, with floor on both sides
    # across the wrap-around, holds the character half over each side.
    if width > 2:
        for y in range(len(rows)):
            for edge, inner, other in ((0, 1, width - 1), (width - 1, width - 2, 0)):
                if open_at(edge, y) and not open_at(inner, y) and not open_at(other, y):
                    raise DesignError(f"{where}: the gap at ({edge}, {y}) on the screen's edge is one column wide")

    for y, row in enumerate(rows):
        for start, end, ch in _runs(row):
            kind = legend[ch][0]
            if kind in SHAFT_TYPES and (end - start + 1) % 2:
                raise DesignError(f"{where}: {kind} in row {y} at {start} is not two columns wide")
            if kind == "door" and end - start + 1 != 2:
                raise DesignError(f"{where}: door in row {y} at {start} must be two cells wide")
        for x, ch in enumerate(row):
            kind = legend[ch][0]
            if kind in ("1", "2"):
                if y == 0 or x + 1 >= width:
                    raise DesignError(f"{where}: 2 x 2 place at ({x}, {y}) does not fit in the map")
                for cx, cy in ((x + 1, y), (x, y - 1), (x + 1, y - 1)):
                    if kind_at(cx, cy) is not None:
                        raise DesignError(f"{where}: 2 x 2 place at ({x}, {y}) overlaps ({cx}, {cy})")
            if kind == "box":
                below = kind_at(x, y + 1)
                if below is None or below in ITEM_TYPES or below in SHAFT_TYPES or below in ("move", "button", "door"):
                    raise DesignError(f"{where}: box place at ({x}, {y}) does not stand on a floor")
                for cx in (x - 1, x + 1):
                    if kind_at(cx, y) is not None:
                        raise DesignError(f"{where}: box place at ({x}, {y}) needs free cells beside it")
                # A belt carries the character into a box that stands downstream
                # on it and holds it there: a box goes where its belt starts.
                upstream = BELT_UPSTREAM.get(below)
                if upstream is not None and kind_at(x + upstream, y + 1) == below:
                    raise DesignError(f"{where}: box place at ({x}, {y}) stands in the way of its belt")
    buttons = sum(row.count("!") for row in rows)
    doors = sum(row.count("=") for row in rows) // 2
    if buttons != doors:
        raise DesignError(f"{where}: {buttons} tunnel buttons for {doors} doors")


def _pos_types(rows, legend):
    """posType of every cell that holds a tile."""
    width = len(rows[0])
    pos = {}
    for y, row in enumerate(rows):
        for start, end, ch in _runs(row):
            kind = legend[ch][0]
            if kind is None:
                continue
            for x in range(start, end + 1):
                if kind in SHAFT_TYPES or kind == "door":
                    p = "left" if (x - start) % 2 == 0 else "right"
                elif kind in ITEM_TYPES or kind == "button":
                    p = "middle"
                elif start == end:
                    p = "middle"
                elif x == start:
                    p = "middle" if x == 0 else "left"
                elif x == end:
                    p = "middle" if x == width - 1 else "right"
                else:
                    p = "middle"
                pos[(x, y)] = p
    return pos


def _tileset_xml(tile_px):
    tiles = tileset.tile_list()
    lines = [
        f' <tileset firstgid="1" name="block_tiles" tilewidth="{tile_px}" tileheight="{tile_px}" '
        f'tilecount="{len(tiles)}" columns="{tileset.COLUMNS}">',
        f'  <image source="{TILESET_IMAGE}" width="{tileset.COLUMNS * tile_px}" '
        f'height="{tileset.ROWS * tile_px}"/>',
    ]
    for tid, entry in enumerate(tiles):
        if entry is None:
            continue
        kind, p = entry
        lines += [
            f'  <tile id="{tid}">',
            "   <properties>",
            f'    <property name="type" value="{kind}"/>',
            f'    <property name="posType" value="{p}"/>',
            "   </properties>",
            "  </tile>",
        ]
    lines.append(" </tileset>")
    return lines


def to_tmx(rows, legend, tile_px):
    width, height = len(rows[0]), len(rows)
    pos = _pos_types(rows, legend)
    layers = {"platforms": [], "moving": [], "items": []}
    grids = {name: [[0] * width for _ in range(height)] for name in layers}
    used = set()
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            kind, layer = legend[ch]
            if kind is None:
                continue
            grids[layer][y][x] = tileset.tile_id(kind, pos[(x, y)]) + 1
            used.add(layer)
    order = [name for name in ("platforms", "moving", "items") if name in used]
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
        f'width="{width}" height="{height}" tilewidth="{tile_px}" tileheight="{tile_px}" infinite="0" '
        f'nextlayerid="{len(order) + 1}" nextobjectid="1">',
    ]
    out += _tileset_xml(tile_px)
    for layer_id, name in enumerate(order, 1):
        grid = grids[name]
        out.append(f' <layer id="{layer_id}" name="{name}" width="{width}" height="{height}">')
        out.append('  <data encoding="csv">')
        csv_rows = [",".join(str(g) for g in grid_row) for grid_row in grid]
        out.append(",\n".join(csv_rows))
        out.append("</data>")
        out.append(" </layer>")
    out.append("</map>")
    return "\n".join(out) + "\n"


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    imageio.write_atomic(path, data)


def build(out_dir, designs=None, legend=None):
    """Writes every block into every resource set. Returns the list of block names."""
    legend = legend or load_legend()
    designs = designs if designs is not None else load_designs()
    for name, variants in designs.items():
        numbers = sorted(variants)
        if numbers != list(range(1, len(numbers) + 1)):
            raise DesignError(f"{name}: variants must be numbered 1..n, found {numbers}")
        for number, rows in variants.items():
            validate(name, number, rows, legend)
    for res_set, tile_px in RESOURCE_SETS.items():
        tmx_dir = os.path.join(out_dir, res_set, "TmxFiles")
        platforms_dir = os.path.join(out_dir, res_set, "objects", "platforms")
        os.makedirs(tmx_dir, exist_ok=True)
        os.makedirs(platforms_dir, exist_ok=True)
        wanted = {f"{name}_{number}.tmx" for name, variants in designs.items() for number in variants}
        for old in os.listdir(tmx_dir):
            if old.endswith(".tmx") and old not in wanted:
                os.remove(os.path.join(tmx_dir, old))  # a block that left the designs
        png = imageio.png_bytes(tileset.draw_tileset(tile_px))
        for target in (platforms_dir, tmx_dir):
            write_if_changed(os.path.join(target, TILESET_IMAGE), png)
        for name, variants in designs.items():
            for number, rows in variants.items():
                path = os.path.join(tmx_dir, f"{name}_{number}.tmx")
                write_if_changed(path, to_tmx(rows, legend, tile_px).encode("utf-8"))
    return {name: len(variants) for name, variants in designs.items()}
