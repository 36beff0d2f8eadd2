"""Writes the game's data property lists from the tables beside this file.

Layout in the asset tree: data that is the same in every language lives in
"Common/", mission texts in "Common/Localization/mungo_<lang>/".
"""

import base64
import gzip
import io
import os
import plistlib

from data import missions, tables
from text import items_text, missions_text, strings

COMMON = "Common"


def plist_bytes(obj):
    return plistlib.dumps(obj, fmt=plistlib.FMT_XML, sort_keys=False)


def write_if_changed(path, data):
    """Writes atomically, and only when the bytes differ, so unchanged files keep their times."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def write_plist(out_dir, rel, obj):
    write_if_changed(os.path.join(out_dir, rel), plist_bytes(obj))


# --- game modes -------------------------------------------------------------

def mode_file(checkpoints):
    out = []
    for lasagnas, block_checkpoints, bag in checkpoints:
        for name, weights in bag.items():
            if len(weights) != len(block_checkpoints):
                raise ValueError(f"{name}: {len(weights)} weights for {len(block_checkpoints)} block checkpoints")
            if name not in tables.BLOCKS:
                raise ValueError(f"unknown block {name}")
        for index in range(len(block_checkpoints)):
            total = sum(w[index] for w in bag.values())
            if total < 100:
                raise ValueError(f"bag {index} of checkpoint ending at {block_checkpoints[-1]} sums to {total}")
        out.append({
            "Lasagnas": str(lasagnas),
            "BlockCheckPoints": [str(d) for d in block_checkpoints],
            "Blocks": [{
                "BlockName": name,
                "AvailableBlocks": str(tables.BLOCKS[name]),
                "Occurance": [{"Probability": str(w)} for w in weights],
            } for name, weights in bag.items()],
        })
    return {"CheckPoints": out}


def introduced_kinds(path=os.path.join(os.path.dirname(os.path.abspath(__file__)), "checkpoint_kinds.txt")):
    """Arcade checkpoint -> block names it introduces, from checkpoint_kinds.txt."""
    out = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split()
            out[int(parts[0])] = parts[2].split(",")
    return out


def check_introductions(checkpoints, introduced):
    """Each Arcade checkpoint brings its blocks in: never drawn before, and the
    biggest share of the checkpoint's last stretch."""
    seen = set()
    for number, (_, _, bag) in enumerate(checkpoints, 1):
        new = introduced.get(number, [])
        for name in new:
            if name in seen:
                raise ValueError(f"checkpoint {number} introduces {name}, drawn already before it")
            if name not in bag:
                raise ValueError(f"checkpoint {number} introduces {name} but does not draw it")
        if new:
            lead = max(bag, key=lambda n: bag[n][-1])
            if lead not in new:
                raise ValueError(f"checkpoint {number} draws {lead} most, not the {'/'.join(new)} it introduces")
        seen |= {name for name, weights in bag.items() if any(weights)}


def checkpoint_prices():
    out = {}
    for stage, factor in tables.STAGES:
        out[stage] = {f"CheckPoint{i + 1}": str(int(round(base * factor / 5.0)) * 5)
                      for i, base in enumerate(tables.CHECKPOINT_BASE_PRICES)}
    return out


# --- items ------------------------------------------------------------------

def item_spawning():
    return {name: {"SpawnLimitDistanceMin": str(lo), "SpawnLimitDistanceMax": str(hi), "SpawnRate": str(rate)}
            for name, lo, hi, rate in tables.BOOSTER_SPAWNING}


def obstacle_spawning():
    return [{"Range": rng, "Probability": dict(weights)} for rng, weights in tables.OBSTACLE_SPAWNING]


# The shop's names of the gadgets and boosters in the text table, in table order.
GADGET_TITLE_TEXTS = range(66, 76)
BOOSTER_TITLE_TEXTS = range(83, 91)


def gadgets(lang="en", texts=None):
    """The gadget file; in another language its titles come from that language's
    text table (`texts`) and its descriptions from text/items_text.py."""
    out = {}
    for number, (key, title, image, desc, levels) in zip(GADGET_TITLE_TEXTS, tables.GADGETS):
        if lang != "en" and texts:
            title = texts[number]
        entry = {"Title": title, "Image": image, "Description": items_text.translate(desc, lang)}
        for i, (value, coins, level_desc) in enumerate(levels, 1):
            entry[f"Level{i}"] = {"value": str(value), "Coins": str(coins), "Title": title,
                                  "Description": items_text.translate(level_desc, lang), "Image": image}
        out[key] = entry
    return out


def boosters(lang="en", texts=None):
    out = {}
    for number, (key, title, image, d0, d1, d2, _) in zip(BOOSTER_TITLE_TEXTS, tables.BOOSTERS):
        if lang != "en" and texts:
            title = texts[number]
        out[key] = {"Title": title, "Image": image, "Description": items_text.translate(d0, lang),
                    "Description2": items_text.translate(d1, lang), "Description3": items_text.translate(d2, lang)}
    return out


def booster_prices():
    return {key: {"Coins": str(p[0]), "Coins2": str(p[1]), "Coins3": str(p[2])}
            for key, _, _, _, _, _, p in tables.BOOSTERS}


# --- daily challenge ----------------------------------------------------------

def daily_challenge():
    return {"Meals": {f"Meal{i + 1}": {f"Item{j + 1}": meal for j, meal in enumerate(meals[:4])}
                      for i, meals in enumerate(tables.DAILY_MEALS)}}


# The prize popup names these: 500, 750, 1000 and 1500 cookies, then the box.
DAILY_PRIZE_TEXTS = [(500, False), (750, False), (1000, False), (1500, False), (0, True)]


def check_daily(meals, rates, distances, weights, prizes, known=tables.MEAL_NAMES):
    """Refuses daily-challenge data that the game could not play as meant."""
    if len(meals) != 7:
        raise ValueError(f"{len(meals)} meal lists; the challenge cycles through 7 days")
    for day, names in enumerate(meals, 1):
        if not names:
            raise ValueError(f"day {day} has no meal")
        for name in names:
            if name not in known:
                raise ValueError(f"day {day}: '{name}' is not in the meal table")
    if not rates or len(rates) != len(distances):
        raise ValueError(f"{len(rates)} spawn rates for {len(distances)} spawn distances")
    if any(not 1 <= r <= 100 for r in rates):
        raise ValueError(f"spawn rates {rates} must be percentages from 1 to 100")
    if any(d < 0 for d in distances) or list(distances) != sorted(distances):
        raise ValueError(f"spawn distances {distances} must be metres that do not fall")
    if len(weights) != 6 or any(w < 0 for w in weights) or sum(weights) == 0:
        raise ValueError(f"mystery box weights {weights}: one per gift (6), none negative, not all 0")
    if list(prizes) != DAILY_PRIZE_TEXTS:
        raise ValueError(f"prizes {prizes} differ from what the prize popup shows {DAILY_PRIZE_TEXTS}")


def daily_challenge_spawning():
    check_daily(tables.DAILY_MEALS, tables.DAILY_SPAWN_RATES, tables.DAILY_SPAWN_DISTANCES,
                tables.MYSTERY_BOX_WEIGHTS, tables.DAILY_PRIZES)
    return {
        "Meals": [list(m) for m in tables.DAILY_MEALS],
        "SpawnRates": list(tables.DAILY_SPAWN_RATES),
        "SpawnDistances": list(tables.DAILY_SPAWN_DISTANCES),
        "MystryBoxProbability": list(tables.MYSTERY_BOX_WEIGHTS),
        "Prizes": [{"PrizeTypeCoins": coins > 0, "NumberOfCoins": coins, "PrizeTypeMystryBox": box}
                   for coins, box in tables.DAILY_PRIZES],
    }


# --- physics shapes and particles ----------------------------------------------

def _fixture(kind, **extra):
    f = {"density": 1.0, "friction": 0.2, "restitution": 0.0, "filter_categoryBits": 1,
         "filter_groupIndex": 0, "filter_maskBits": 65535, "isSensor": False, "id": "", "fixture_type": kind}
    f.update(extra)
    return f


def _box(hw, hh):
    pts = [(-hw, -hh), (hw, -hh), (hw, hh), (-hw, hh)]  # counter-clockwise, y up
    return [["{%g,%g}" % p for p in pts]]


def physics_shapes():
    """Shape-cache bodies in design points (32 per metre), anchored at the sprite centre."""
    tile = 76.8
    bodies = {
        "tile": {"anchorpoint": "{0.5,0.5}",
                 "fixtures": [_fixture("POLYGON", polygons=_box(tile / 2, tile / 8))]},
        "static_box": {"anchorpoint": "{0.5,0.5}",
                       "fixtures": [_fixture("POLYGON", polygons=_box(tile, tile * 0.8))]},
        "Bomb_1": {"anchorpoint": "{0.5,0.5}",
                   "fixtures": [_fixture("CIRCLE", density=50.0, restitution=0.01,
                                         circle={"radius": 24.0, "position": "{0,0}"})]},
        "black_hole_enemy_1": {"anchorpoint": "{0.5,0.5}",
                               "fixtures": [_fixture("CIRCLE", isSensor=True,
                                                     circle={"radius": 28.0, "position": "{0,0}"})]},
        "electric_trap_on": {"anchorpoint": "{0.5,0.5}",
                             "fixtures": [_fixture("CIRCLE", isSensor=True,
                                                   circle={"radius": 24.0, "position": "{0,0}"})]},
        "fireball_1": {"anchorpoint": "{0.5,0.3}",
                       "fixtures": [_fixture("POLYGON", isSensor=True, polygons=_box(9.0, 24.0))]},
    }
    return {"metadata": {"format": 1, "ptm_ratio": 32.0}, "bodies": bodies}


def _particle_png():
    """A soft white round spark, 32 x 32, tinted by the particle colours."""
    import cairo
    size = 32
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    cr = cairo.Context(surface)
    grad = cairo.RadialGradient(size / 2, size / 2, 0, size / 2, size / 2, size / 2)
    grad.add_color_stop_rgba(0.0, 1, 1, 1, 1)
    grad.add_color_stop_rgba(0.5, 1, 1, 1, 0.6)
    grad.add_color_stop_rgba(1.0, 1, 1, 1, 0)
    cr.set_source(grad)
    cr.paint()
    buf = io.BytesIO()
    surface.write_to_png(buf)
    return buf.getvalue()


def exploding_ring():
    zipped = gzip.compress(_particle_png(), compresslevel=9, mtime=0)
    return {
        "emitterType": 0, "duration": 0.01, "maxParticles": 300,
        "angle": 360.0, "angleVariance": 360.0,
        "speed": 240.0, "speedVariance": 20.0,
        "gravityx": 0.0, "gravityy": 0.0,
        "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
        "particleLifespan": 0.0, "particleLifespanVariance": 1.1,
        "startColorRed": 1.0, "startColorGreen": 0.55, "startColorBlue": 0.12, "startColorAlpha": 1.0,
        "startColorVarianceRed": 0.0, "startColorVarianceGreen": 0.1, "startColorVarianceBlue": 0.05,
        "startColorVarianceAlpha": 0.0,
        "finishColorRed": 0.45, "finishColorGreen": 0.05, "finishColorBlue": 0.02, "finishColorAlpha": 0.0,
        "finishColorVarianceRed": 0.0, "finishColorVarianceGreen": 0.0, "finishColorVarianceBlue": 0.0,
        "finishColorVarianceAlpha": 0.0,
        "startParticleSize": 34.0, "startParticleSizeVariance": 38.0,
        "finishParticleSize": 4.0, "finishParticleSizeVariance": 2.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "sourcePositionVariancex": 4.0, "sourcePositionVariancey": 4.0,
        "rotationStart": 0.0, "rotationStartVariance": 0.0, "rotationEnd": 0.0, "rotationEndVariance": 0.0,
        "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
        "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
        "blendFuncSource": 770, "blendFuncDestination": 1,
        "textureFileName": "exploding_ring_spark.png",
        "textureImageData": base64.b64encode(zipped).decode("ascii"),
    }


# --- all ----------------------------------------------------------------------

def write_all(out_dir):
    c = COMMON
    check_introductions(tables.ARCADE, introduced_kinds())
    write_plist(out_dir, f"{c}/GameModes/Arcade/arcade.plist", mode_file(tables.ARCADE))
    write_plist(out_dir, f"{c}/GameModes/Endless/endless.plist", mode_file(tables.ENDLESS))
    write_plist(out_dir, f"{c}/CheckPoints.plist", checkpoint_prices())
    write_plist(out_dir, f"{c}/ItemSpawningInfo.plist", item_spawning())
    write_plist(out_dir, f"{c}/ObstacleSpawnInfo.plist", obstacle_spawning())
    write_plist(out_dir, f"{c}/Gadgets.plist", gadgets())
    write_plist(out_dir, f"{c}/Boosters.plist", boosters())
    write_plist(out_dir, f"{c}/BoosterPrice.plist", booster_prices())
    # The text table of every language; a faulty source stops the build here.
    text_table = strings.build()
    write_plist(out_dir, f"{c}/LocalizedText.plist", text_table)
    # The language directories come first on the search path: each holds the
    # gadget and booster files with their titles and descriptions in its language.
    items_text.check(strings.LANGUAGES)
    for lang in missions_text.LANGUAGES:
        write_plist(out_dir, f"{c}/Localization/mungo_{lang}/Gadgets.plist", gadgets(lang, text_table.get(lang)))
        write_plist(out_dir, f"{c}/Localization/mungo_{lang}/Boosters.plist", boosters(lang, text_table.get(lang)))
    write_plist(out_dir, f"{c}/DailyChallenge.plist", daily_challenge())
    write_plist(out_dir, f"{c}/DailyChallengeSpawning.plist", daily_challenge_spawning())
    write_plist(out_dir, f"{c}/MOXPhysicsPlatforms.plist", physics_shapes())
    write_plist(out_dir, f"{c}/ExplodingRing.plist", exploding_ring())
    # The particle file carries its picture, and names it too for readers that
    # look for the file first.
    write_if_changed(os.path.join(out_dir, c, "exploding_ring_spark.png"), _particle_png())
    for lang in missions_text.LANGUAGES:
        write_plist(out_dir, f"{c}/Localization/mungo_{lang}/MissionsData.plist",
                    missions.build(missions_text.table(lang), lang))
    # The resource search path always holds a language directory; this copy is
    # the fallback for a tree searched without one.
    write_plist(out_dir, f"{c}/MissionsData.plist", missions.build(missions_text.table("en"), "en"))
