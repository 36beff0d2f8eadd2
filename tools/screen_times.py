#!/usr/bin/python3
"""How fast each screen opens: walks the screens between runs and reports,
per screen change, the time from the tap (or back key) to the end of the
first frame with the new screen on stage, as the program prints it.

    tools/screen_times.py [--mungo PATH] [--runs 5] [--lang CODE] [--window] [--gameover]

Each run starts a new process on a fresh profile whose first-time hints are
all seen, so the menus answer at once: title, Play, Arcade, the Pirate stage,
back, back, shop, its booster tab, back, profile, its inventory tab, back,
missions, back, daily challenge, back, settings, back. Headless (the default)
the walk is a script of fixed frames; with --window it runs in a real window
(on the display of $DISPLAY, e.g. under xvfb-run) and the taps are clicks and
keys sent with xdotool, so each figure includes the wait for the frame that
takes the input. --gameover adds, headless, an Arcade run left to burn and
the game-over screen that follows it, and the way back to the menu.

Prints, per change, the median and the range over the runs of the time to
the first frame and the median of the frame in which the screen first shows;
the tab switches (headless) as the time of their script line (press and
release, two frames).
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCREEN = re.compile(r"^screen (\S+) \(from (\S+)\): ([\d.]+) ms .* its first visible frame ([\d.]+) ms")
LINE = re.compile(r"^line (\d+) done at [\d.]+ s \(([\d.]+) ms\)")
HINTS = ["CanShowTutorial", "KeyCanShowLRTutorial", "KeyCanShowItemTutorial", "KeyCanShowArcadeTutorialMainMenu",
         "KeyCanShowEndlessTutorialMainMenu", "KeyCanShowArcadeTutorialGameplay",
         "KeyCanShowEndlessTutorialGameplay", "KeyCanShowFirstShopTutorial", "CanShowShopTutorail",
         "CanShowInventoryTutorial", "CanShowDailyChallengeTutorial", "CanShowDailyChallengeTutorial2",
         "CanShowDailyChallengeTutorial3"]
# Frame pixels of the default 600 x 800 frame.
WALK = [("tap", 300, 648), ("tap", 450, 592), ("tap", 408, 576), ("back",), ("back",), ("tap", 505, 728),
        ("tab", 420, 747), ("back",), ("tap", 305, 728), ("tab", 515, 742), ("back",), ("tap", 105, 728),
        ("back",), ("tap", 72, 43), ("back",), ("tap", 497, 43), ("back",)]
TABS = {"tab 420 747": "shop booster tab", "tab 515 742": "profile inventory tab"}


def fresh_profile(root):
    profile = os.path.join(root, "profile")
    os.makedirs(profile)
    with open(os.path.join(profile, "UserDefault.xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<map>\n')
        for key in HINTS:
            f.write(f'    <bool name="{key}" value="false"/>\n')
        f.write("</map>\n")
    return profile


def script_text():
    lines, tabs = ["wait 1"], {}
    for step in WALK:
        if step[0] == "back":
            lines += ["key back", "wait 1.5"]
        else:
            lines.append(f"tap {step[1]} {step[2]}")
            if step[0] == "tab":
                tabs[len(lines)] = TABS[f"tab {step[1]} {step[2]}"]
            lines.append("wait 1.5")
    return "\n".join(lines) + "\n", tabs


def headless_run(mungo, lang, gameover):
    work = tempfile.mkdtemp(prefix="mungo-screen-times-")
    try:
        script, tabs = script_text()
        path = os.path.join(work, "walk.script")
        with open(path, "w") as f:
            f.write(script)
        args = [mungo, "--headless", "--lang", lang, "--profile", fresh_profile(work), "--script", path,
                "--shots", os.path.join(work, "shots")]
        out = subprocess.run(args, capture_output=True, text=True, check=False).stdout
        if gameover:
            with open(path, "w") as f:
                f.write("wait 40\nexpect-screen gameover\nkey back\nwait 1.5\n")
            args[args.index("--profile") + 1] = fresh_profile(os.path.join(work, "run"))
            out += subprocess.run(args + ["--start", "arcade"], capture_output=True, text=True,
                                  check=False).stdout
        found = []
        for line in out.splitlines():
            m = SCREEN.match(line)
            if m:
                found.append((f"{m.group(2)} -> {m.group(1)}", float(m.group(3)), float(m.group(4))))
            m = LINE.match(line)
            if m and int(m.group(1)) in tabs:
                found.append((tabs[int(m.group(1))], float(m.group(2)), None))
        return found
    finally:
        shutil.rmtree(work, ignore_errors=True)


def window_run(mungo, lang):
    work = tempfile.mkdtemp(prefix="mungo-screen-times-")
    env = dict(os.environ)
    env.pop("SDL_VIDEODRIVER", None)
    env.update(SDL_AUDIODRIVER="dummy")
    try:
        with open(os.path.join(work, "out.txt"), "w+") as out:
            proc = subprocess.Popen([mungo, "--lang", lang, "--profile", fresh_profile(work), "--size", "600x800"],
                                    stdout=out, stderr=subprocess.STDOUT, env=env)
            window = None
            for _ in range(400):
                ids = subprocess.run(["xdotool", "search", "--pid", str(proc.pid)], capture_output=True,
                                     text=True, check=False).stdout.split()
                if ids:
                    window = ids[0]
                    break
                time.sleep(0.05)
            if not window:
                proc.kill()
                proc.wait()
                sys.exit("screen_times: no window appeared (is there a display?)")
            time.sleep(1.5)
            for step in WALK:
                if step[0] == "back":
                    cmd = ["key", "--window", window, "Escape"]
                else:
                    cmd = ["mousemove", "--window", window, str(step[1]), str(step[2]), "click", "1"]
                subprocess.run(["xdotool", *cmd], check=False)
                time.sleep(1.6)
            proc.send_signal(signal.SIGTERM)
            proc.wait(20)
            out.seek(0)
            return [(f"{m.group(2)} -> {m.group(1)}", float(m.group(3)), float(m.group(4)))
                    for m in map(SCREEN.match, out.read().splitlines()) if m]
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--mungo", default=os.path.join(HERE, "..", "build", "release", "mungo"))
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--lang", default="0")
    p.add_argument("--window", action="store_true")
    p.add_argument("--gameover", action="store_true")
    a = p.parse_args()
    if a.window and not shutil.which("xdotool"):
        sys.exit("screen_times: --window needs xdotool")
    rows, order = {}, []
    for _ in range(a.runs):
        found = window_run(a.mungo, a.lang) if a.window else headless_run(a.mungo, a.lang, a.gameover)
        seen = {}
        for name, first, visible in found:
            # The same change twice in a walk (menu -> ...) is told apart by its turn.
            seen[name] = seen.get(name, 0) + 1
            key = (name, seen[name])
            if key not in rows:
                rows[key] = ([], [])
                order.append(key)
            rows[key][0].append(first)
            if visible is not None:
                rows[key][1].append(visible)
    print(f"{'change':<28} {'to first frame (ms)':>26}   {'first visible frame':>20}")
    for key in order:
        first, visible = rows[key]
        shown = f"{statistics.median(visible):6.1f}" if visible else "     -"
        print(f"{key[0]:<28} median {statistics.median(first):6.1f}  {min(first):6.1f}-{max(first):6.1f}"
              f"   median {shown}   ({len(first)} runs)")
    try:
        print(f"load average {' '.join(f'{x:.1f}' for x in os.getloadavg())}")
    except OSError:
        pass


if __name__ == "__main__":
    main()
