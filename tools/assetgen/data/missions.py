"""Mission ladders: the limits of every mission kind and its picture.

The order of KINDS is the order of the file, which is the order of the rows on
the mission screen. Titles and descriptions come from text/missions_text.py.
"""

# kind key -> limits of its missions, in order. One-shot kinds have one mission.
KINDS = [
    ("coins", [50, 200, 500, 1000, 2500, 5000]),
    ("lasagnas", [10, 50, 150, 400, 1000]),
    ("distance", [250, 500, 1000, 2000, 3500, 5000]),
    ("dollar", [1, 5, 15, 40]),
    ("superman", [1, 5, 15, 40]),
    ("thunderbolt", [1, 5, 15, 40]),
    ("Powerup", [5, 25, 75, 200]),
    ("gravitybelt", [1, 5, 20]),
    ("lotto", [1, 10, 30]),
    ("slotmachine", [1, 10, 50, 150]),
    ("trap", [1, 10, 30]),
    ("die", [5, 25, 100, 250]),
    ("tunnel", [1, 5, 20, 50]),
    ("dchallenge", [1, 2, 3, 5]),
    ("WithoutCoin", [200, 500, 1000]),
    ("WithoutItem", [300, 750, 1500]),
    ("Upgrade", [1, 3, 7]),
    ("Gadget", [1, 3, 6, 10]),
    ("GadgetSlot", [1, 2]),
    ("Barley", [1]),
    ("UnlockAllChars", [1]),
]
ONE_SHOT = ("Barley", "UnlockAllChars")

# The most a player can ever count for the kinds that only a first purchase
# raises: the shop sells seven boosters and ten gadgets, and two extra slots.
PURCHASE_CAPS = {"Upgrade": 7, "Gadget": 10, "GadgetSlot": 2}


def check_ladders(kinds):
    """Every ladder can be finished: limits above 0 that rise, one-shot kinds
    with a single mission, and purchase ladders within what the shop sells.
    Raises ValueError naming the first fault."""
    for kind, limits in kinds:
        if not limits:
            raise ValueError(f"mission ladder {kind} is empty")
        if any(b <= a for a, b in zip([0] + limits, limits)):
            raise ValueError(f"mission ladder {kind} {limits}: limits must be above 0 and rise")
        if kind in ONE_SHOT and limits != [1]:
            raise ValueError(f"one-shot mission {kind} has more than one mission")
        cap = PURCHASE_CAPS.get(kind)
        if cap is not None and limits[-1] > cap:
            raise ValueError(f"mission ladder {kind} {limits} cannot be finished: at most {cap} can be counted")

# Per-character and per-stage kinds: (kind, limits per index).
CHARACTERS = ["Mungo", "Rusko", "Pipkin", "Hank", "Dottie", "Barley", "Nimbo", "Bobbin"]
CHARACTER_DISTANCE = [3000, 2000, 2000, 2500, 2500, 3000, 3000, 4000]
STAGE_KEYS = ["Pirate", "StoneAge", "Egyptian", "FoodFactory", "Futuristic"]
THEME_DISTANCE = [3000, 4000, 5000, 6000, 7000]


def image_for(kind, index=0):
    """Sprite-frame name of a mission's picture (drawn by the art pipeline)."""
    if kind == "characterDistance":
        return "mission_char_%s.png" % CHARACTERS[index].lower()
    if kind in ("ThemeDistance", "CompleteTheme"):
        return "mission_%s_%s.png" % (kind.lower(), STAGE_KEYS[index].lower())
    return "mission_%s.png" % kind.lower()


def all_images():
    names = [image_for(kind) for kind, _ in KINDS]
    names += [image_for("characterDistance", i) for i in range(len(CHARACTERS))]
    names += [image_for("ThemeDistance", i) for i in range(len(STAGE_KEYS))]
    names += [image_for("CompleteTheme", i) for i in range(len(STAGE_KEYS))]
    return names


def build(texts, lang="en"):
    """The progress dictionary with the titles of one language.

    texts: the language's table of text/missions_text.py.
    """
    from text import missions_text
    check_ladders(KINDS)
    out = {}
    for kind, limits in KINDS:
        entries = []
        for limit in limits:
            title, desc = missions_text.texts_for(lang, kind, limit)
            entries.append({
                "limit": str(limit),
                "imageName": image_for(kind),
                "name": title.format(n=limit),
                "description": desc.format(n=limit),
            })
        record = {"lastAchieved": "-1", "totalCollected": "0"}
        if kind in ONE_SHOT:
            # Read as a mission once the only one is done: -999 keeps it done.
            record["limit"] = "-999"
        entries.append(record)
        out[kind] = entries
    title, desc = texts["kinds"]["characterDistance"]
    out["characterDistance"] = [
        {"limit": str(limit), "distanceCovered": "0", "imageName": image_for("characterDistance", i),
         "name": title.format(n=limit, who=CHARACTERS[i]), "description": desc.format(n=limit, who=CHARACTERS[i])}
        for i, limit in enumerate(CHARACTER_DISTANCE)]
    title, desc = texts["kinds"]["ThemeDistance"]
    out["ThemeDistance"] = [
        {"limit": str(limit), "distanceCovered": "0", "imageName": image_for("ThemeDistance", i),
         "name": title.format(n=limit, stage=texts["stages"][i]),
         "description": desc.format(n=limit, stage=texts["stages"][i])}
        for i, limit in enumerate(THEME_DISTANCE)]
    title, desc = texts["kinds"]["CompleteTheme"]
    out["CompleteTheme"] = [
        {"limit": "1", "distanceCovered": "0", "imageName": image_for("CompleteTheme", i),
         "name": title.format(stage=texts["stages"][i]), "description": desc.format(stage=texts["stages"][i])}
        for i in range(len(STAGE_KEYS))]
    return out
