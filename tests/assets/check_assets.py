#!/usr/bin/python3
"""Checks of the generated asset tree: data files, level blocks, sheets, sounds.

    check_assets.py ASSET_DIR [--only NAME,...]

Each check prints one line per failure and a summary; the last line is
"N passed, M failed". Exit status 1 when anything failed.
"""

import argparse
import concurrent.futures
import os
import plistlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import xml.etree.ElementTree as ET

import numpy as np

RESOURCE_SETS = {"xhdpi": 96, "hdpi": 60, "mdpi": 36}
MAX_COLUMNS, MAX_ROWS = 10, 42
LANGUAGES = ("en", "zh", "zht", "fr", "it", "de", "es", "ru", "ko", "ja", "hu", "pt", "id", "th", "ms")

TILE_WORDS = {
    "platform": 1, "appear": 2, "move": 3, "disappear": 4, "break": 5, "int": 6, "ice": 7, "sand": 8,
    "ltbelt": 9, "rtbelt": 10, "lbelt": 11, "rbelt": 12, "ladder": 13, "coin": 14, "1": 15, "2": 16,
    "box": 17, "tunnel": 18, "button": 19, "door": 20,
}
POS_WORDS = ("left", "middle", "right")
ITEM_WORDS = ("coin", "1", "2", "box")
PLATFORM_WORDS = tuple(w for w in TILE_WORDS if w not in ITEM_WORDS)
# Cells the character gets through: sensors, floors that vanish, break or
# open on a cycle, and moving platforms whose gap slides past.
PASSABLE_WORDS = ("button", "disappear", "break", "int", "move") + ITEM_WORDS
# Shafts are taken from the top only: the character takes hold of a ladder or
# tunnel when it lands on it, and walks into its side as into a wall.
SHAFT_WORDS = ("ladder", "tunnel")

SOUND_NAMES = (
    "Gameplay", "ScoreAndSlotMachine", "TitleAndMenu", "ButtonSelect", "Electricute", "BombRoll",
    "BombExplode", "BreakingFloor", "Fall", "Burn", "Car", "SpeedWalk", "CollectCookie", "CollectLasagnas",
    "Purchase", "StickyFloor", "BlackHole", "LadderSlide", "CountDown", "Drill", "SuperMan", "SlidePage",
    "SlotMachinePull", "SlotMachineSpin", "SlotMachineWin", "RubberDuck", "IceBlock", "BigCookie",
    "DollarPack", "GameOver",
)
MUSIC_NAMES = SOUND_NAMES[:3]
LOOPING_EFFECTS = ("BombRoll",)
MEALS = (
    "cheeseburger", "strawberry_sundae", "coffee", "blueberry_muffin", "sausage_roll", "cheese_cake",
    "borsch_soup", "salad_bowl", "meatloaf", "spagetti_bowl", "orange_juice", "sunny_eggs", "sausage", "toast",
    "grape_fanta", "chocolate_donut", "handful_skittles", "chips_bag", "coke_can", "pretzel", "hot_dog", "fries",
    "apple_juice", "banana_bread", "apple", "pbj_sandwich",
)
BOOSTER_NAMES = ("Superman", "Anchor", "Pogostick", "Duck", "Dollar", "Thunderbolt", "Icecube", "Toycar")
GADGET_KEYS = ("LottoTicket", "Sneakers1", "Sneakers2", "Sneakers3", "GravityBelt", "HamsterBall", "TurboOven",
               "FreePass", "TvRemote", "Jetpack")
BOOSTER_KEYS = ("ExtremePogoStick", "ToyCar", "USDollar", "Ducky", "IceCube", "Superman", "Anchor", "Thunder bolt")
STAGES = ("Pirate", "StoneAge", "Egyptian", "FoodFactory", "Futuristic")
MISSION_LADDERS = (
    "coins", "lasagnas", "dollar", "superman", "thunderbolt", "gravitybelt", "lotto", "distance", "slotmachine",
    "trap", "die", "tunnel", "dchallenge", "WithoutCoin", "Powerup", "WithoutItem", "Barley", "UnlockAllChars",
    "Upgrade", "Gadget", "GadgetSlot",
)


class Report:
    def __init__(self):
        self.passed = 0
        self.failures = []

    def check(self, name, problems):
        problems = list(problems)
        if problems:
            self.failures.append(name)
            for p in problems[:40]:
                print(f"FAIL {name}: {p}")
            if len(problems) > 40:
                print(f"FAIL {name}: ... and {len(problems) - 40} more")
        else:
            self.passed += 1
            print(f"ok   {name}")


def load_plist(path):
    with open(path, "rb") as f:
        return plistlib.load(f)


def as_int(value):
    return int(str(value).strip())


def files_under(root, suffix):
    out = []
    for base, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        out += [os.path.join(base, f) for f in sorted(files) if f.endswith(suffix)]
    return out


# --- property lists -------------------------------------------------------------

def _plistutil(path):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.bplist")
        proc = subprocess.run(["plistutil", "-i", path, "-o", out, "-f", "bin"],
                              capture_output=True, text=True)
        ok = proc.returncode == 0 and not proc.stderr.strip() and os.path.exists(out)
        if ok:
            with open(out, "rb") as f:
                ok = f.read(8) == b"bplist00"
        return path, ok, proc.stderr.strip()


def check_plists(root, pool):
    problems = []
    paths = files_under(root, ".plist")
    if not paths:
        problems.append("no property lists in the tree")
    for path in paths:
        try:
            load_plist(path)
        except Exception as e:  # noqa: BLE001 - any parse error is a failure
            problems.append(f"{os.path.relpath(path, root)}: {e}")
    if shutil.which("plistutil"):
        for path, ok, err in pool.map(_plistutil, paths):
            if not ok:
                problems.append(f"{os.path.relpath(path, root)}: plistutil: {err or 'conversion failed'}")
    else:
        problems.append("plistutil is not installed (package libplist-utils)")
    return problems


# --- level blocks ---------------------------------------------------------------

def read_tmx(path):
    """(width, height, tile size, {gid: (type, posType)}, [(layer name, grid of gids)], image paths)."""
    root = ET.parse(path).getroot()
    width, height = int(root.get("width")), int(root.get("height"))
    tile = (int(root.get("tilewidth")), int(root.get("tileheight")))
    props, images = {}, []
    for ts in root.findall("tileset"):
        first = int(ts.get("firstgid"))
        if ts.get("source"):
            ts_path = os.path.join(os.path.dirname(path), ts.get("source"))
            ts = ET.parse(ts_path).getroot()
            base = os.path.dirname(ts_path)
        else:
            base = os.path.dirname(path)
        for img in ts.findall("image"):
            images.append((img.get("source"), os.path.join(base, img.get("source"))))
        for t in ts.findall("tile"):
            values = {p.get("name"): p.get("value") for p in t.findall("properties/property")}
            props[first + int(t.get("id"))] = (values.get("type"), values.get("posType"))
    layers = []
    for layer in root.findall("layer"):
        data = layer.find("data")
        if data.get("encoding") != "csv":
            raise ValueError(f"layer {layer.get('name')}: expected csv data")
        gids = [int(v) & 0x0FFFFFFF for v in data.text.replace("\n", "").split(",") if v.strip()]
        if len(gids) != width * height:
            raise ValueError(f"layer {layer.get('name')}: {len(gids)} cells for {width} x {height}")
        layers.append((layer.get("name"), [gids[y * width:(y + 1) * width] for y in range(height)]))
    return width, height, tile, props, layers, images


def cell_words(width, height, props, layers):
    """Grid of tile words (None for empty), every layer merged."""
    grid = [[None] * width for _ in range(height)]
    for _, cells in layers:
        for y in range(height):
            for x in range(width):
                gid = cells[y][x]
                if gid:
                    word = props.get(gid, (None, None))[0] or "platform"
                    if grid[y][x] is None or grid[y][x] in ITEM_WORDS:
                        grid[y][x] = word
    return grid


def stuck_cells(grid):
    """(reachable cells, cells from which the bottom cannot be reached).

    Every spot the character can reach from above must lead out of the bottom.

    The character walks on floors and falls through what is passable. It
    takes a ladder or tunnel only from above, and the shaft it has slid down
    lets it through sideways afterwards; any other shaft is a wall to it.
    Boxes are placed on every box place at once (they are 2 tiles wide and
    1.6 high).
    """
    height, width = len(grid), len(grid[0])
    # Each shaft (a connected group of ladder or tunnel cells) gets a number.
    shaft = [[0] * width for _ in range(height)]
    count = 0
    for y in range(height):
        for x in range(width):
            if grid[y][x] in SHAFT_WORDS and not shaft[y][x]:
                count += 1
                todo = [(x, y)]
                while todo:
                    cx, cy = todo.pop()
                    if 0 <= cx < width and 0 <= cy < height and grid[cy][cx] in SHAFT_WORDS and not shaft[cy][cx]:
                        shaft[cy][cx] = count
                        todo += [(cx - 1, cy), (cx + 1, cy), (cx, cy - 1), (cx, cy + 1)]
    solid = [[grid[y][x] is not None and grid[y][x] not in PASSABLE_WORDS + SHAFT_WORDS for x in range(width)]
             for y in range(height)]
    for y in range(height):
        for x in range(width):
            if grid[y][x] == "box":
                for bx in (x - 1, x, x + 1):
                    for by in (y - 1, y):
                        if 0 <= bx < width and 0 <= by < height:
                            solid[by][bx] = True

    # A state is (x, y, the shaft last slid down or 0).
    def moves(x, y, used):
        if y + 1 >= height:
            return ["exit"]
        if not solid[y + 1][x]:
            return [(x, y + 1, shaft[y + 1][x] or used)]
        return [(nx, y, used) for nx in (x - 1, x + 1)
                if 0 <= nx < width and not solid[y][nx] and shaft[y][nx] in (0, used)]

    reach = set()
    todo = [(x, 0, shaft[0][x]) for x in range(width) if not solid[0][x]]
    while todo:
        state = todo.pop()
        if state in reach:
            continue
        reach.add(state)
        todo += [m for m in moves(*state) if m != "exit"]
    out = {s for s in reach if "exit" in moves(*s)}
    changed = True
    while changed:
        changed = False
        for s in reach - out:
            if any(m in out for m in moves(*s) if m != "exit"):
                out.add(s)
                changed = True
    return {(x, y) for x, y, _ in reach}, {(x, y) for x, y, _ in reach - out}


def fall_through_problems(grid):
    reach, stuck = stuck_cells(grid)
    problems = []
    if not reach:
        problems.append("nothing can enter from the top")
    stuck = sorted(stuck, key=lambda c: (c[1], c[0]))
    if stuck:
        problems.append("the character gets stuck at " + ", ".join(f"({x},{y})" for x, y in stuck[:6]))
    return problems


def _rasterize(job):
    tmx, out_png = job
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    proc = subprocess.run(["tmxrasterizer", tmx, out_png], capture_output=True, text=True, env=env)
    ok = proc.returncode == 0 and os.path.exists(out_png) and os.path.getsize(out_png) > 0
    return tmx, ok, (proc.stderr.strip().splitlines() or [""])[-1]


def check_tmx_render(root, pool):
    problems = []
    tmx_files = []
    for res_set in RESOURCE_SETS:
        tmx_files += files_under(os.path.join(root, res_set, "TmxFiles"), ".tmx")
    if not tmx_files:
        return ["no TMX files"]
    if not shutil.which("tmxrasterizer"):
        return ["tmxrasterizer is not installed (package tiled)"]
    with tempfile.TemporaryDirectory() as tmp:
        jobs = [(p, os.path.join(tmp, f"{i}.png")) for i, p in enumerate(tmx_files)]
        for tmx, ok, err in pool.map(_rasterize, jobs):
            if not ok:
                problems.append(f"{os.path.relpath(tmx, root)}: tmxrasterizer failed: {err}")
    return problems


def check_tmx_content(root):
    problems = []
    used = set()
    grids = {}
    for res_set, tile_px in RESOURCE_SETS.items():
        tmx_dir = os.path.join(root, res_set, "TmxFiles")
        for path in files_under(tmx_dir, ".tmx"):
            rel = os.path.relpath(path, root)
            try:
                width, height, tile, props, layers, images = read_tmx(path)
            except Exception as e:  # noqa: BLE001
                problems.append(f"{rel}: {e}")
                continue
            if width > MAX_COLUMNS or height > MAX_ROWS:
                problems.append(f"{rel}: {width} x {height} exceeds {MAX_COLUMNS} x {MAX_ROWS}")
            if tile != (tile_px, tile_px):
                problems.append(f"{rel}: tiles are {tile}, the {res_set} set needs {tile_px} px")
            for source, beside in images:
                if ".." in source.replace("\\", "/").split("/") or os.path.isabs(source):
                    problems.append(f"{rel}: tile-set image {source!r} leaves the asset roots")
                    continue
                if not os.path.exists(os.path.join(root, res_set, "objects", "platforms", source)):
                    problems.append(f"{rel}: tile-set image {source} missing from {res_set}/objects/platforms")
                if not os.path.exists(beside):
                    problems.append(f"{rel}: tile-set image {source} missing beside the map (editor)")
            for gid, (word, pos) in props.items():
                if word is not None and word not in TILE_WORDS:
                    problems.append(f"{rel}: tile {gid} has unknown type {word!r}")
                if pos is not None and pos not in POS_WORDS:
                    problems.append(f"{rel}: tile {gid} has unknown posType {pos!r}")
            for name, cells in layers:
                words = {props.get(g, (None,))[0] for row in cells for g in row if g}
                items = words & set(ITEM_WORDS)
                if items and words - items:
                    problems.append(f"{rel}: layer {name} mixes item places with platforms")
                used |= words
            grid = cell_words(width, height, props, layers)
            if res_set == "xhdpi":
                grids[os.path.basename(path)[:-len(".tmx")]] = grid
            problems += [f"{rel}: {p}" for p in fall_through_problems(grid)]
            problems += [f"{rel}: {p}" for p in shaft_problems(grid)]
    problems += variety_problems(grids)
    missing = [w for w in TILE_WORDS if w not in used]
    if missing:
        problems.append("no block uses " + ", ".join(missing))
    return problems


def variety_problems(grids, minimum=0.2):
    """Variants of one block must not be near copies: of the cells that hold a
    platform in either of two equal-sized variants, at least `minimum` differ."""
    problems = []
    by_name = {}
    for name, grid in grids.items():
        stem = name.rsplit("_", 1)[0]
        by_name.setdefault(stem, []).append((name, grid))
    for stem, variants in by_name.items():
        for i, (name_a, a) in enumerate(variants):
            for name_b, b in variants[i + 1:]:
                if len(a) != len(b):
                    continue
                cells = [(ca, cb) for ra, rb in zip(a, b) for ca, cb in zip(ra, rb)
                         if (ca not in (None,) + ITEM_WORDS) or (cb not in (None,) + ITEM_WORDS)]
                differ = sum(1 for ca, cb in cells if ca != cb)
                if cells and differ / len(cells) < minimum:
                    problems.append(f"{name_a} and {name_b} differ in only {differ} of {len(cells)} platform cells")
    return problems


def shaft_problems(grid):
    problems = []
    for y, row in enumerate(grid):
        x = 0
        while x < len(row):
            word = row[x]
            end = x
            while end + 1 < len(row) and row[end + 1] == word:
                end += 1
            if word in ("ladder", "tunnel") and (end - x + 1) % 2:
                problems.append(f"{word} in row {y} at column {x} is not two columns wide")
            x = end + 1
    return problems


def check_modes(root):
    problems = []
    sets = {}
    for res_set in RESOURCE_SETS:
        tmx_dir = os.path.join(root, res_set, "TmxFiles")
        sets[res_set] = set(os.listdir(tmx_dir)) if os.path.isdir(tmx_dir) else set()
    for rel, expect_count, expect_end in (("Common/GameModes/Arcade/arcade.plist", 10, 10000),
                                          ("Common/GameModes/Endless/endless.plist", None, None)):
        path = os.path.join(root, rel)
        if not os.path.exists(path):
            problems.append(f"{rel} is missing")
            continue
        checkpoints = load_plist(path)["CheckPoints"]
        if expect_count is not None and len(checkpoints) != expect_count:
            problems.append(f"{rel}: {len(checkpoints)} checkpoints, expected {expect_count}")
        last = 0
        for ci, cp in enumerate(checkpoints, 1):
            where = f"{rel} checkpoint {ci}"
            bcps = [as_int(v) for v in cp["BlockCheckPoints"]]
            if not bcps or any(b <= a for a, b in zip([last] + bcps, bcps)):
                problems.append(f"{where}: block checkpoints {bcps} do not rise from {last}")
            last = bcps[-1] if bcps else last
            if as_int(cp.get("Lasagnas", 0)) <= 0:
                problems.append(f"{where}: no collectables")
            for index in range(len(bcps)):
                total = 0
                for block in cp["Blocks"]:
                    occ = block["Occurance"]
                    if len(occ) != len(bcps):
                        problems.append(f"{where}: {block['BlockName']} has {len(occ)} occurrences "
                                        f"for {len(bcps)} block checkpoints")
                        continue
                    total += as_int(occ[index]["Probability"])
                if total < 100:
                    problems.append(f"{where}: bag {index} holds {total} names, fewer than 100")
            for block in cp["Blocks"]:
                name, count = block["BlockName"], as_int(block["AvailableBlocks"])
                drawn = any(as_int(o["Probability"]) > 0 for o in block["Occurance"])
                if count < 1 and drawn:
                    problems.append(f"{where}: {name} can be drawn but has no variants")
                for n in range(1, count + 1):
                    for res_set, names in sets.items():
                        if f"{name}_{n}.tmx" not in names:
                            problems.append(f"{where}: {res_set}/TmxFiles/{name}_{n}.tmx is missing")
        if expect_end is not None and last != expect_end:
            problems.append(f"{rel}: ends at {last} m, expected {expect_end}")
    return problems


def check_data(root):
    problems = []
    c = os.path.join(root, "Common")

    def load(rel):
        path = os.path.join(c, rel)
        if not os.path.exists(path):
            problems.append(f"Common/{rel} is missing")
            return None
        try:
            return load_plist(path)
        except Exception as e:  # noqa: BLE001 - reported here and by the parse check
            problems.append(f"Common/{rel}: {e}")
            return None

    prices = load("CheckPoints.plist")
    if prices is not None:
        for stage in STAGES:
            entry = prices.get(stage, {})
            values = [as_int(entry.get(f"CheckPoint{i}", -1)) for i in range(1, 11)]
            if any(v < 0 for v in values) or values != sorted(values):
                problems.append(f"CheckPoints.plist: {stage} prices {values} are not a rising list of 10")
    spawning = load("ItemSpawningInfo.plist")
    if spawning is not None:
        for name, entry in spawning.items():
            if name not in BOOSTER_NAMES:
                problems.append(f"ItemSpawningInfo.plist: unknown booster {name}")
            lo, hi = as_int(entry.get("SpawnLimitDistanceMin", 0)), as_int(entry.get("SpawnLimitDistanceMax", 0))
            if hi <= lo or as_int(entry.get("SpawnRate", 0)) <= 0:
                problems.append(f"ItemSpawningInfo.plist: {name} can never spawn ({lo}..{hi})")
    obstacles = load("ObstacleSpawnInfo.plist")
    if obstacles is not None:
        ranges = [as_int(e["Range"]) for e in obstacles]
        if not ranges or ranges[0] >= 100:
            problems.append("ObstacleSpawnInfo.plist: the first entry must apply from 100 m")
        if ranges != sorted(ranges):
            problems.append("ObstacleSpawnInfo.plist: ranges are not ascending")
        for e in obstacles:
            weights = {k: as_int(v) for k, v in e["Probability"].items()}
            if not any(v > 0 for k, v in weights.items() if k in ("Enemy", "Trap", "Box")):
                problems.append(f"ObstacleSpawnInfo.plist: entry {e['Range']} has no positive weight")
    gadgets = load("Gadgets.plist")
    if gadgets is not None:
        for key in GADGET_KEYS:
            for level in ("Level1", "Level2", "Level3"):
                entry = gadgets.get(key, {}).get(level)
                if not entry or not all(k in entry for k in ("value", "Coins", "Title", "Description", "Image")):
                    problems.append(f"Gadgets.plist: {key} {level} is incomplete")
    boosters, booster_prices = load("Boosters.plist"), load("BoosterPrice.plist")
    if boosters is not None and booster_prices is not None:
        for key in BOOSTER_KEYS:
            if not all(k in boosters.get(key, {}) for k in ("Title", "Image", "Description", "Description2",
                                                           "Description3")):
                problems.append(f"Boosters.plist: {key} is incomplete")
            if not all(k in booster_prices.get(key, {}) for k in ("Coins", "Coins2", "Coins3")):
                problems.append(f"BoosterPrice.plist: {key} is incomplete")
    dc, dcs = load("DailyChallenge.plist"), load("DailyChallengeSpawning.plist")
    if dc is not None and dcs is not None:
        meals = dcs.get("Meals", [])
        if len(meals) != 7:
            problems.append(f"DailyChallengeSpawning.plist: {len(meals)} meal lists, expected 7")
        for i, day in enumerate(meals, 1):
            for meal in day:
                if meal not in MEALS:
                    problems.append(f"DailyChallengeSpawning.plist: list {i} has unknown meal {meal}")
            shown = [dc.get("Meals", {}).get(f"Meal{i}", {}).get(f"Item{j}") for j in range(1, 5)]
            if shown != list(day[:4]):
                problems.append(f"DailyChallenge.plist: Meal{i} shows {shown}, the run places {day[:4]}")
        prizes = dcs.get("Prizes", [])
        coins = [p.get("NumberOfCoins") for p in prizes[:4] if p.get("PrizeTypeCoins")]
        if coins != [500, 750, 1000, 1500] or len(prizes) < 5 or not prizes[4].get("PrizeTypeMystryBox"):
            problems.append("DailyChallengeSpawning.plist: prizes must be 500, 750, 1000, 1500 and a mystery box")
        if len(dcs.get("MystryBoxProbability", [])) != 6 or len(dcs.get("SpawnRates", [])) != len(
                dcs.get("SpawnDistances", [])):
            problems.append("DailyChallengeSpawning.plist: gift weights or spawn attempts are malformed")
    shapes = load("MOXPhysicsPlatforms.plist")
    if shapes is not None:
        if shapes.get("metadata", {}).get("ptm_ratio") != 32:
            problems.append("MOXPhysicsPlatforms.plist: ptm_ratio is not 32")
        for name, body in shapes.get("bodies", {}).items():
            for fx in body.get("fixtures", []):
                for poly in fx.get("polygons", []):
                    pts = [tuple(float(v) for v in p.strip("{}").split(",")) for p in poly]
                    area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(pts, pts[1:] + pts[:1]))
                    if len(pts) > 8 or area <= 0:
                        problems.append(f"MOXPhysicsPlatforms.plist: {name} has a polygon Box2D rejects")
    ring = load("ExplodingRing.plist")
    if ring is not None and not (ring.get("textureImageData") or ring.get("textureFileName")):
        problems.append("ExplodingRing.plist: no texture")
    problems += check_missions(root)
    return problems


def check_missions(root):
    problems = []
    reference = None
    for lang in LANGUAGES:
        rel = f"Common/Localization/mungo_{lang}/MissionsData.plist"
        path = os.path.join(root, rel)
        if not os.path.exists(path):
            problems.append(f"{rel} is missing")
            continue
        data = load_plist(path)
        shape = {k: [(e.get("limit"), e.get("imageName")) for e in v] for k, v in data.items()}
        if reference is None:
            reference = (lang, shape)
        elif shape != reference[1]:
            problems.append(f"{rel}: missions differ from mungo_{reference[0]}")
        for kind in MISSION_LADDERS + ("characterDistance", "ThemeDistance", "CompleteTheme"):
            if kind not in data:
                problems.append(f"{rel}: no {kind} missions")
        for kind, entries in data.items():
            missions = entries if kind in ("characterDistance", "ThemeDistance", "CompleteTheme") else entries[:-1]
            for e in missions:
                if not e.get("name") or not e.get("description"):
                    problems.append(f"{rel}: {kind} has a mission without a title or description")
            if kind in MISSION_LADDERS and "lastAchieved" not in entries[-1]:
                problems.append(f"{rel}: {kind} has no progress record")
    return problems


# --- sprite sheets ---------------------------------------------------------------

def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def parse_rect(text):
    nums = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]
    return nums


def check_sheets(root):
    problems = []
    sheets = 0
    for path in files_under(root, ".plist"):
        try:
            data = load_plist(path)
        except Exception:  # noqa: BLE001 - reported by the parse check
            continue
        if not isinstance(data, dict) or "frames" not in data or "metadata" not in data:
            continue
        sheets += 1
        rel = os.path.relpath(path, root)
        meta = data["metadata"]
        texture = meta.get("realTextureFileName") or meta.get("textureFileName") or \
            os.path.basename(path)[:-len(".plist")] + ".png"
        tex_path = os.path.join(os.path.dirname(path), texture)
        size = png_size(tex_path) if os.path.exists(tex_path) else None
        if size is None:
            problems.append(f"{rel}: texture {texture} is missing or not a PNG")
            continue
        tw, th = size
        fmt = int(meta.get("format", 2))
        for name, frame in data["frames"].items():
            if fmt == 0:
                x, y, w, h = (float(frame[k]) for k in ("x", "y", "width", "height"))
                rotated = False
            elif fmt == 3:
                x, y, w, h = parse_rect(frame["textureRect"])
                rotated = bool(frame.get("textureRotated"))
            else:
                x, y, w, h = parse_rect(frame["frame"])
                rotated = bool(frame.get("rotated"))
            if rotated:
                w, h = h, w
            if x < 0 or y < 0 or x + w > tw or y + h > th:
                problems.append(f"{rel}: frame {name} at {x},{y} {w}x{h} leaves the {tw}x{th} texture")
    if sheets == 0:
        print("note sheets: no sprite sheets in the tree yet")
    return problems


# --- sounds ---------------------------------------------------------------------

def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError("not 16-bit")
        rate, channels = w.getframerate(), w.getnchannels()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768.0
    if channels > 1:
        data = data.reshape(-1, channels).mean(axis=1)
    return rate, data


def loop_seam_problems(samples, rate):
    """The step from the last sample to the first must look like the steps
    around it, and the loudness must carry on across the seam."""
    window = int(0.02 * rate)
    around = np.concatenate([samples[-window:], samples[:window]])
    local = np.max(np.abs(np.diff(around[:window]))), np.max(np.abs(np.diff(around[window:])))
    seam = abs(samples[0] - samples[-1])
    problems = []
    if seam > max(min(local), 0.02):
        problems.append(f"loop seam jumps by {seam:.3f}; the steps beside it stay below {min(local):.3f}")
    window = int(0.05 * rate)
    head = np.sqrt(np.mean(samples[:window] ** 2))
    tail = np.sqrt(np.mean(samples[-window:] ** 2))
    overall = np.sqrt(np.mean(samples ** 2))
    if min(head, tail) < 0.05 * overall:
        problems.append("a silent gap sits at the loop point")
    return problems


def check_audio(root):
    problems = []
    audio_dir = os.path.join(root, "Common", "Audio")
    plist_path = os.path.join(audio_dir, "Audio.plist")
    if not os.path.exists(plist_path):
        return ["Common/Audio/Audio.plist is missing"]
    table = load_plist(plist_path)
    for name in SOUND_NAMES:
        if name not in table:
            problems.append(f"Audio.plist has no entry {name}")
            continue
        filename = table[name]
        if "/" in filename or "\\" in filename or filename.startswith("."):
            problems.append(f"{name}: file name {filename!r} leaves the Audio directory")
            continue
        path = os.path.join(audio_dir, filename)
        try:
            rate, samples = read_wav(path)
        except Exception as e:  # noqa: BLE001
            problems.append(f"{name}: {filename}: {e}")
            continue
        if rate not in (22050, 44100):
            problems.append(f"{name}: {rate} Hz")
        seconds = len(samples) / rate
        peak = np.max(np.abs(samples)) if len(samples) else 0.0
        if name in MUSIC_NAMES:
            if seconds < 30:
                problems.append(f"{name}: {seconds:.1f} s of music, at least 30 s wanted")
            problems += [f"{name}: {p}" for p in loop_seam_problems(samples, rate)]
        else:
            if not 0.05 <= seconds <= 4.0:
                problems.append(f"{name}: {seconds:.2f} s is not a short effect")
            if name in LOOPING_EFFECTS:
                problems += [f"{name}: {p}" for p in loop_seam_problems(samples, rate)]
            elif max(abs(samples[0]), abs(samples[-1])) > 0.01:
                problems.append(f"{name}: starts or ends with a click")
        if peak >= 0.999:
            problems.append(f"{name}: clips")
        elif peak < 0.1:
            problems.append(f"{name}: too quiet (peak {peak:.2f})")
    return problems


def sheet_frames(root, res_set):
    """Every sprite-frame name of the sheets of one resource set."""
    names = set()
    for path in files_under(os.path.join(root, res_set), ".plist"):
        try:
            data = load_plist(path)
        except Exception:  # noqa: BLE001 - reported by the parse check
            continue
        if isinstance(data, dict) and "frames" in data and "metadata" in data:
            names |= set(data["frames"])
    return names


def check_references(root):
    """Pictures that the data files name are frames of the sheets, in every set."""
    c = os.path.join(root, "Common")
    wanted = {}

    def want(frame, source):
        wanted.setdefault(frame, source)

    try:
        for day in load_plist(os.path.join(c, "DailyChallengeSpawning.plist"))["Meals"]:
            for meal in day:
                want(meal + ".png", "DailyChallengeSpawning.plist")
        for key, entry in load_plist(os.path.join(c, "Gadgets.plist")).items():
            want(entry["Image"], "Gadgets.plist")
            for level in ("Level1", "Level2", "Level3"):
                want(entry[level]["Image"], "Gadgets.plist")
        for key, entry in load_plist(os.path.join(c, "Boosters.plist")).items():
            want(entry["Image"], "Boosters.plist")
        missions = load_plist(os.path.join(c, "Localization", "mungo_en", "MissionsData.plist"))
    except (OSError, KeyError, TypeError) as e:
        return [f"data files unreadable: {e}"]
    for kind, entries in missions.items():
        for e in entries:
            if "imageName" in e:
                want(e["imageName"], "MissionsData.plist")
    problems = []
    for res_set in RESOURCE_SETS:
        frames = sheet_frames(root, res_set)
        if not frames:
            print(f"note references: no sprite sheets in {res_set} yet")
            continue
        missing = sorted(f for f in wanted if f not in frames)
        for frame in missing:
            problems.append(f"{res_set}: {wanted[frame]} names the picture {frame}, which no sheet holds")
    return problems


CHECKS = ("plists", "tmx_render", "tmx_content", "modes", "data", "sheets", "references", "audio")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("asset_dir")
    parser.add_argument("--only", default=",".join(CHECKS))
    args = parser.parse_args(argv)
    root = os.path.abspath(args.asset_dir)
    if not os.path.isdir(root):
        print(f"FAIL asset tree {root} does not exist (build the 'assets' target)")
        print("0 passed, 1 failed")
        return 1
    report = Report()
    only = set(args.only.split(","))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        if "plists" in only:
            report.check("plists", check_plists(root, pool))
        if "tmx_render" in only:
            report.check("tmx_render", check_tmx_render(root, pool))
    for name, fn in (("tmx_content", check_tmx_content), ("modes", check_modes), ("data", check_data),
                     ("sheets", check_sheets), ("references", check_references), ("audio", check_audio)):
        if name in only:
            try:
                report.check(name, fn(root))
            except Exception as e:  # noqa: BLE001 - a crash in a check is a failure, not a traceback
                report.check(name, [f"check crashed: {type(e).__name__}: {e}"])
    print(f"{report.passed} passed, {len(report.failures)} failed")
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())
