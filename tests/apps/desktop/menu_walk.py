#!/usr/bin/python3
"""A new player's walk through the menus, and the next launch that finds it all kept.

walk-new-player.script plays a first session on a profile made afresh (with
nothing in it but a cookie balance): the first-time hints where they come, an
Arcade run to its game over, a gadget bought in the shop and put into its
slot, a second character bought and chosen, the missions and the daily
challenge. walk-next-launch.script then starts the program again on the same
profile and checks that no hint comes back and that the gadget, its slot, the
character and the balance are as the first session left them. Both must end
with exit status 0. Then every kind of failing script step must end the
program with exit status 1 and name its line.

    menu_walk.py MUNGO_PROGRAM ASSET_DIR SHOTS_DIR [--window]

With --window the same scripts drive a real window on a virtual X display
(Xvfb); exit code 77 (a skip for ctest) when xvfb-run is missing. Exit code 77
also when the asset tree is missing.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SKIP = 77
DATA = Path(__file__).resolve().parents[2] / "data" / "desktop"
# An unsteered run brings too few cookies for a gadget; the new profile holds
# only this balance.
START_BALANCE = 3000
# The same fixed clock headless and in the window, for the daily challenge.
DATE = "2026-01-01"

# A script whose step on line 3 fails, and what the program must say.
FAILURES = [
    ("a wrong screen", "wait 1\n# the title screen shows first\nexpect-screen menu\n", "expected the screen menu"),
    ("a missing text", "wait 1\n\nexpect-text Arcade Endless\n", 'no text "Arcade Endless"'),
    ("a screen that never comes", "wait 0.5\n\nwait-screen gameover 1\n", "did not show within 1 s"),
    ("a hint that is not there", "wait 1\n\nexpect-hint shown\n", "no first-time hint"),
    ("a stored value that differs", "wait 0.2\n\nexpect-stored TotalBobbinCoins 12\n", "holds 3000 under"),
]
# In a window each launch costs seconds: the first failure stands for all.
WINDOW_FAILURES = FAILURES[:1]


def new_profile(path):
    path.mkdir(parents=True)
    (path / "UserDefault.xml").write_text(f'<map><int name="TotalBobbinCoins" value="{START_BALANCE}"/></map>\n')


def main(argv):
    args = [a for a in argv[1:] if a != "--window"]
    window = "--window" in argv[1:]
    if len(args) != 3:
        print(__doc__.strip())
        return 2
    program, assets, shots = args
    if not Path(assets, "Common").is_dir():
        print(f"skipped: no asset tree at {assets} (build the assets target)")
        return SKIP
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    prefix = []
    mode = ["--headless"]
    if window:
        xvfb_run = shutil.which("xvfb-run")
        if not xvfb_run or not shutil.which("Xvfb"):
            print("skipped: xvfb-run is not installed")
            return SKIP
        prefix = [xvfb_run, "-a", "-s", "-screen 0 1024x1024x24"]
        mode = []
        # The real video driver on the virtual display, drawing with SDL's
        # software renderer (Xvfb has no GPU, and Mesa's software GL leaves
        # allocations at exit that a leak checker cannot attribute).
        env.pop("SDL_VIDEODRIVER", None)
        env.update(SDL_RENDER_DRIVER="software")
        suppressions = Path(__file__).resolve().parents[2] / "lsan.supp"
        if suppressions.is_file():
            env.setdefault("LSAN_OPTIONS", f"suppressions={suppressions}")
    failures = []

    def run(script, profile, shots_dir):
        cmd = prefix + [program, *mode, "--assets", assets, "--date", DATE, "--profile", str(profile),
                        "--shots", str(shots_dir), "--script", str(script)]
        p = subprocess.run(cmd, env=env, capture_output=True, timeout=900)
        return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")

    def check(what, ok, detail=""):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)
            if detail:
                tail = detail.strip().splitlines()[-25:]
                print("\n".join("     | " + line for line in tail))

    where = "in a window" if window else "headless"
    with tempfile.TemporaryDirectory(prefix="mungo-walk-") as tmp:
        tmp = Path(tmp)
        profile = tmp / "profile"
        new_profile(profile)
        code, out, err = run(DATA / "walk-new-player.script", profile, shots)
        check(f"a new player's walk {where}: status 0", code == 0, out + err)
        if code == 0:
            hints = re.findall(r'^answering the hint "(.*)"', out, re.M)
            print(f"     ({len(hints)} hints of the runs answered as they came)")
            code, out, err = run(DATA / "walk-next-launch.script", profile, shots)
            check(f"the next launch {where} finds everything kept: status 0", code == 0, out + err)

        for what, text, said in WINDOW_FAILURES if window else FAILURES:
            script = tmp / "failing.script"
            script.write_text(text)
            fresh = tmp / ("p-" + what.replace(" ", "-"))
            new_profile(fresh)
            code, out, err = run(script, fresh, tmp / "shots")
            check(f"{what} {where}: status 1, and the line named",
                  code == 1 and "script line 3: " in err and said in err, f"status {code}\n{err}")

    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
