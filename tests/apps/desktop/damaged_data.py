#!/usr/bin/python3
"""The mungo program's screens between runs on damaged data files and a damaged profile.

Each data file a menu screen reads is damaged in turn (missing, not a property
list, a row without its price or title, a price that is negative, not a number
or a word) in a copy of the asset tree, and every screen that reads it is
opened headless: the screen is shown with what is left (exit status 0), no
sanitizer reports anything, and a log line names the file. Then a profile
holding values no screen writes is walked through the menus, and every value
it held is still in it afterwards.

    damaged_data.py MUNGO_PROGRAM ASSET_DIR

Exit code 77 (a skip for ctest) when the asset tree is missing.
"""
import math
import os
import plistlib
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SKIP = 77
SANITIZER = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")

# The screens that read each file, by their --screen names.
READERS = {
    "Gadgets.plist": ["shop", "inventory", "profile"],
    "Boosters.plist": ["shop"],
    "BoosterPrice.plist": ["shop"],
    "CheckPoints.plist": ["checkpoints"],
    "GameModes/Arcade/arcade.plist": ["checkpoints"],
    "MissionsData.plist": ["missions"],
    "DailyChallenge.plist": ["daily"],
    "LocalizedText.plist": ["title", "menu", "stages", "checkpoints", "shop", "profile", "missions", "daily"],
}


def first_entry(d):
    return next(iter(d))


def without(d, path):
    """A deep copy of the dictionary `d` with the key at `path` (a list of keys) removed."""
    d = plistlib.loads(plistlib.dumps(d))
    node = d
    for key in path[:-1]:
        node = node[key]
    del node[path[-1]]
    return d


def with_value(d, path, value):
    d = plistlib.loads(plistlib.dumps(d))
    node = d
    for key in path[:-1]:
        node = node[key]
    node[path[-1]] = value
    return d


def damages(name, original):
    """(what, bytes or None for a missing file) for the file `name` whose parsed content is `original`."""
    out = [("missing", None), ("not a property list", b"<plist><dict><key>x</key>"),
           ("an empty dictionary", plistlib.dumps({}))]
    if name == "Gadgets.plist":
        g = first_entry(original)
        out += [("a gadget without its title", plistlib.dumps(without(original, [g, "Title"]))),
                ("a gadget without a price", plistlib.dumps(without(original, [g, "Level2", "Coins"]))),
                ("a negative gadget price", plistlib.dumps(with_value(original, [g, "Level1", "Coins"], "-800"))),
                ("a gadget price not a number", plistlib.dumps(with_value(original, [g, "Level1", "Coins"],
                                                                           math.nan))),
                ("a gadget price as a word", plistlib.dumps(with_value(original, [g, "Level3", "Coins"], "lots")))]
    elif name == "Boosters.plist":
        b = first_entry(original)
        out += [("a booster without its title", plistlib.dumps(without(original, [b, "Title"])))]
    elif name == "BoosterPrice.plist":
        b = first_entry(original)
        out += [("a booster without a price", plistlib.dumps(without(original, [b, "Coins2"]))),
                ("a negative booster price", plistlib.dumps(with_value(original, [b, "Coins"], -1))),
                ("a booster price not a number", plistlib.dumps(with_value(original, [b, "Coins3"], math.nan)))]
    elif name == "CheckPoints.plist":
        out += [("a checkpoint without a price", plistlib.dumps(without(original, ["Pirate", "CheckPoint2"]))),
                ("a negative checkpoint price", plistlib.dumps(with_value(original, ["Pirate", "CheckPoint2"], "-20"))),
                ("a checkpoint price not a number",
                 plistlib.dumps(with_value(original, ["Pirate", "CheckPoint2"], math.nan))),
                ("a checkpoint price as a word", plistlib.dumps(with_value(original, ["Pirate", "CheckPoint2"],
                                                                           "free")))]
    elif name == "GameModes/Arcade/arcade.plist":
        out += [("no checkpoints", plistlib.dumps(with_value(original, ["CheckPoints"], [])))]
    elif name == "MissionsData.plist":
        kind = first_entry(original)
        out += [("a kind that is no list", plistlib.dumps(with_value(original, [kind], "none"))),
                ("a mission without its name", plistlib.dumps(without(original, [kind, 0, "name"])))]
    elif name == "DailyChallenge.plist":
        out += [("no meals", plistlib.dumps(with_value(original, ["Meals"], {}))),
                ("days without their meals",
                 plistlib.dumps(with_value(original, ["Meals"], {day: {} for day in original["Meals"]})))]
    return out


def shown_by(name, what, screens):
    """The screens that read the part of the file a damage touches (they say so in the log)."""
    whole = what in ("missing", "not a property list", "an empty dictionary")
    if name == "Gadgets.plist" and not whole:
        return ["shop"]  # the inventory takes only the pictures
    return screens


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, assets = sys.argv[1], Path(sys.argv[2])
    if not (assets / "xhdpi").is_dir():
        print(f"skipped: no asset tree at {assets}")
        return SKIP
    failures = []

    def check(what, ok, detail=""):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)
            if detail:
                print("     " + detail.strip().replace("\n", "\n     ")[-3000:])

    # Beside the asset tree: its copy is made of hard links, and a damaged file
    # is a new file, so the tree itself is never written.
    with tempfile.TemporaryDirectory(prefix="mungo-damaged-", dir=assets.parent) as tmp:
        tmp = Path(tmp)
        home = tmp / "home"
        home.mkdir()
        env = dict(os.environ, XDG_DATA_HOME=str(home), HOME=str(home), SDL_AUDIODRIVER="dummy",
                   SDL_VIDEODRIVER="dummy")
        wait = tmp / "wait.script"
        wait.write_text("wait 0.5\n")

        def run(tree, args):
            p = subprocess.run([program, "--headless", "--assets", str(tree)] + args, env=env, capture_output=True,
                               timeout=300, cwd=tmp)
            return p.returncode, p.stderr.decode("utf-8", "replace") + p.stdout.decode("utf-8", "replace")

        def copy_tree(name):
            tree = tmp / f"assets-{name}"
            if tree.exists():
                shutil.rmtree(tree)
            try:
                shutil.copytree(assets, tree, copy_function=os.link)
            except OSError:
                shutil.rmtree(tree, ignore_errors=True)
                shutil.copytree(assets, tree)
            return tree

        for name, screens in READERS.items():
            base = Path(name).name
            # Every copy of the file: the language directories hold their own.
            copies = sorted(p.relative_to(assets) for p in (assets / "Common").rglob(base)
                            if p.relative_to(assets / "Common").as_posix().endswith(name))
            if not copies:
                check(f"{name} is in the asset tree", False)
                continue
            with open(assets / copies[0], "rb") as f:
                original = plistlib.load(f)
            for what, data in damages(name, original):
                tree = copy_tree("case")
                for rel in copies:
                    (tree / rel).unlink()
                    if data is not None:
                        (tree / rel).write_bytes(data)
                for screen in screens:
                    args = ["--screen", screen, "--script", str(wait)]
                    if name == "GameModes/Arcade/arcade.plist":
                        # The first checkpoint's run cannot start: the screen stays.
                        script = tmp / "start.script"
                        script.write_text("wait 1\ntap 306 440\nwait 2\nexpect-screen checkpoints\n")
                        args = ["--screen", screen, "--script", str(script)]
                    code, log = run(tree, args)
                    label = f"{name}, {what}: --screen {screen}"
                    check(f"{label} is shown", code == 0, f"status {code}:\n{log}")
                    check(f"{label}: no sanitizer report", not SANITIZER.search(log), log)
                    if screen in shown_by(name, what, screens):
                        check(f"{label}: a log line names the file", base in log, log)

        # --- A damaged profile walked through the menus keeps its values ----
        profile = tmp / "profile"
        profile.mkdir()
        damaged = {
            "KeyOfCharacterSelected": ("int", "12"),
            "TotalBobbinCoins": ("int", "-5000"),
            "Lasagnas": ("float", "nan"),
            "KeyOfUnlockedCheckPointIndexPirate": ("int", "11"),
            "KeyOfUnlockedCheckPointIndexStoneAge": ("int", "-3"),
            "kGadget1": ("int", "42"),
            "kGadget2": ("int", "9"),
            "KeyOfUnlockedStoneAge": ("string", "true"),
            "Sneakers1": ("int", "7"),
            "Jetpack": ("int", "-1"),
            "IsBarleyUnlocked": ("string", "yes"),
            "KeyCanShowArcadeTutorialMainMenu": ("bool", "false"),
            "KeyCanShowEndlessTutorialMainMenu": ("bool", "false"),
        }
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<map>"]
        lines += [f'    <{kind} name="{key}" value="{value}"/>' for key, (kind, value) in damaged.items()]
        lines.append("</map>")
        (profile / "UserDefault.xml").write_text("\n".join(lines) + "\n")
        # Title, Play, the main menu; Arcade, the stage screen, its first
        # stage, the checkpoint screen; back twice; the shop and back; the
        # profile screen and back; missions and back; the daily challenge and back.
        walk = tmp / "walk.script"
        walk.write_text("\n".join([
            "wait 1", "expect-screen title", "tap 300 648", "wait 1.5", "expect-screen menu",
            "tap 450 592", "wait 1.5", "expect-screen stages", "tap 408 576", "wait 1.5",
            "expect-screen checkpoints", "key back", "wait 1.5", "expect-screen stages", "key back", "wait 1.5",
            "expect-screen menu", "tap 505 728", "wait 1.5", "key back", "wait 1.5", "expect-screen menu",
            "tap 305 728", "wait 1.5", "key back", "wait 1.5", "expect-screen menu",
            "tap 105 728", "wait 1.5", "key back", "wait 1.5", "expect-screen menu",
            "tap 72 45", "wait 1.5", "key back", "wait 1.5", "expect-screen menu",
        ]) + "\n")
        code, log = run(assets, ["--script", str(walk), "--profile", str(profile)])
        check("a damaged profile walks through the menus", code == 0 and not SANITIZER.search(log),
              f"status {code}:\n{log}")
        saved = (profile / "UserDefault.xml").read_text()
        for key, (kind, value) in damaged.items():
            kept = re.search(rf'<{kind} name="{re.escape(key)}" value="([^"]*)"/>', saved)
            check(f"the profile still holds {key} = {value}", kept is not None and
                  (kept.group(1) == value or kind == "float" and value == "nan" and kept.group(1).lower() == "nan"),
                  saved)

    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
