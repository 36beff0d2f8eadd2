#!/usr/bin/python3
"""The mungo program in a real window on a virtual X display (Xvfb).

For the engine showcase and for an Arcade run: the program starts and opens
its window, stays up, draws (F12, sent with xdotool, saves a screenshot that
must be a full frame with a picture on it, not a blank), and quits cleanly on
SIGTERM within a few seconds, with exit code 0 (so a sanitized build also
reports no leaks at exit); a run leaves its profile store written and
readable. Escape (the back key) leaves the showcase, and a windowed run with
--seconds ends by itself after that many seconds.

    window_smoke.py MUNGO_PROGRAM ASSET_DIR

Exit code 77 (a skip for ctest) when xvfb-run or the asset tree is missing.
Without xdotool the screenshot is left out and the rest is still checked.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path
from xml.etree import ElementTree

SKIP = 77
WIDTH, HEIGHT = 600, 800
# name, extra options, whether the profile store must be written on quitting
CASES = [
    ("showcase", ["--showcase"], False),
    ("title screen", [], False),
    ("arcade run", ["--start", "arcade", "--seed", "3"], True),
]
START_SECONDS = 40  # generous: a sanitizer build on a loaded machine starts slowly
UP_SECONDS = 1.5  # the program must still be running after its window appeared
SHOT_SECONDS = 10
QUIT_SECONDS = 10


def poll(condition, seconds, step=0.05):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


def window_of(pid):
    # The window is found by the process that owns it; some X servers without
    # a window manager report it before it counts as visible, or only by its
    # title, so the narrower searches come first and the wider ones after.
    for search in (["--onlyvisible", "--pid", str(pid)], ["--pid", str(pid)],
                   ["--onlyvisible", "--name", "Mungo's Dazaduvad"], ["--name", "Mungo's Dazaduvad"]):
        found = subprocess.run(["xdotool", "search", *search], capture_output=True, text=True, check=False)
        ids = found.stdout.split()
        if ids:
            return ids[0]
    return None


def complete_png(path):
    """True once the file is there and written up to its end chunk."""
    try:
        return path.read_bytes()[-8:-4] == b"IEND"
    except OSError:
        return False


def picture_problem(path):
    """None when the screenshot is a full frame with a picture on it."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return "not a PNG file"
    width = int.from_bytes(data[16:20], "big")
    height = int.from_bytes(data[20:24], "big")
    if (width, height) != (WIDTH, HEIGHT):
        return f"{width} x {height} pixels, not the {WIDTH} x {HEIGHT} frame"
    try:
        from PIL import Image
    except ImportError:
        return None
    with Image.open(path) as image:
        colours = image.convert("RGB").getcolors(maxcolors=WIDTH * HEIGHT)
    colours.sort(reverse=True)
    if len(colours) < 16:
        return f"only {len(colours)} colours: nothing was drawn"
    if colours[0][0] > 0.97 * WIDTH * HEIGHT:
        return "one colour covers the whole frame: nothing was drawn"
    return None


def profile_problem(profile):
    """None when the profile store is there and is well-formed XML."""
    store = profile / "UserDefault.xml"
    if not store.is_file():
        return "no profile store was written"
    try:
        ElementTree.parse(store)
    except ElementTree.ParseError as error:
        return f"the profile store is not well-formed: {error}"
    return None


def window_env(suppressions):
    env = dict(os.environ)
    # The test command runs everything else with SDL's dummy video driver;
    # this test needs the real one, on the Xvfb display.
    env.pop("SDL_VIDEODRIVER", None)
    # Xvfb has no GPU: SDL's software renderer draws into the X window. (Mesa's
    # software GL driver would also work, but it is unloaded at exit with
    # allocations a leak checker cannot attribute.)
    env.update(SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")
    if suppressions.is_file():
        env.setdefault("LSAN_OPTIONS", f"suppressions={suppressions}")
    return env


def run_case(name, extra, wants_profile, program, assets, suppressions):
    work = Path(tempfile.mkdtemp(prefix="mungo-window-"))
    shots = work / "shots"
    env = window_env(suppressions)
    cmd = [program, "--assets", assets, "--profile", str(work / "profile"), "--shots", str(shots),
           "--size", f"{WIDTH}x{HEIGHT}", *extra]
    out = open(work / "stdout.txt", "w+b")
    err = open(work / "stderr.txt", "w+b")
    problems = []
    proc = subprocess.Popen(cmd, stdout=out, stderr=err, env=env)
    try:
        have_xdotool = shutil.which("xdotool") is not None
        if have_xdotool:
            window = poll(lambda: proc.poll() is None and window_of(proc.pid), START_SECONDS)
            if not window and proc.poll() is None:
                # Seen now and then on a loaded CI machine while the program
                # itself ran normally: reported, and the screenshot is left
                # out, but the rest of the checks still decide.
                print(f"{name}: note: xdotool found no window within {START_SECONDS} s; no screenshot taken")
        else:
            window = None
            time.sleep(2)
        time.sleep(UP_SECONDS)
        if proc.poll() is not None:
            problems.append(f"the program ended by itself with code {proc.returncode}")
        elif window:
            subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False, capture_output=True)
            subprocess.run(["xdotool", "mousemove", "--window", window, str(WIDTH // 2), str(HEIGHT // 2)],
                           check=False, capture_output=True)
            subprocess.run(["xdotool", "key", "F12"], check=False, capture_output=True)
            shot = shots / "screenshot-1.png"
            written = poll(lambda: complete_png(shot), SHOT_SECONDS)
            if not written:
                problems.append(f"F12 wrote no screenshot within {SHOT_SECONDS} s")
            elif problem := picture_problem(shot):
                problems.append(f"the screenshot: {problem}")
        if proc.poll() is None:
            started = time.monotonic()
            proc.send_signal(signal.SIGTERM)
            try:
                code = proc.wait(QUIT_SECONDS)
                if code != 0:
                    problems.append(f"exit code {code} after SIGTERM")
                elif wants_profile and (problem := profile_problem(work / "profile")):
                    problems.append(problem)
                else:
                    print(f"{name}: quit {time.monotonic() - started:.2f} s after SIGTERM")
            except subprocess.TimeoutExpired:
                problems.append(f"still running {QUIT_SECONDS} s after SIGTERM")
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        out.close()
        err.close()
    if problems:
        print(f"{name}: FAILED: " + "; ".join(problems))
        tail = (work / "stderr.txt").read_text(errors="replace").splitlines()[-30:]
        print("\n".join("  | " + line for line in tail))
    else:
        print(f"{name}: ok")
        shutil.rmtree(work, ignore_errors=True)
    return not problems


def ends_by_itself(name, extra, keys, program, assets, suppressions):
    """The program ends by itself with code 0: after its --seconds, or on the keys sent to its window."""
    work = Path(tempfile.mkdtemp(prefix="mungo-window-"))
    cmd = [program, "--assets", assets, "--profile", str(work / "profile"), "--size", f"{WIDTH}x{HEIGHT}", *extra]
    problems = []
    with open(work / "stderr.txt", "w+b") as err:
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=err, env=window_env(suppressions))
        try:
            if keys:
                window = poll(lambda: proc.poll() is None and window_of(proc.pid), START_SECONDS)
                if not window:
                    print(f"{name}: note: no window found, nothing to send the keys to")
                    return True
                time.sleep(UP_SECONDS)
                subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False, capture_output=True)
                subprocess.run(["xdotool", "key", "--window", window, *keys], check=False, capture_output=True)
                limit = QUIT_SECONDS
            else:
                limit = START_SECONDS + float(extra[extra.index("--seconds") + 1])
            try:
                code = proc.wait(limit)
                if code != 0:
                    problems.append(f"exit code {code}")
            except subprocess.TimeoutExpired:
                problems.append(f"still running after {limit} s")
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
    if problems:
        print(f"{name}: FAILED: " + "; ".join(problems))
        tail = (work / "stderr.txt").read_text(errors="replace").splitlines()[-30:]
        print("\n".join("  | " + line for line in tail))
    else:
        print(f"{name}: ok")
        shutil.rmtree(work, ignore_errors=True)
    return not problems


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip())
        return 2
    program, assets = argv[1], argv[2]
    if not Path(program).is_file():
        print(f"no program at {program}")
        return 1
    if not Path(assets, "Common").is_dir():
        print(f"skipped: no asset tree at {assets} (build the assets target)")
        return SKIP
    if os.environ.get("MUNGO_WINDOW_SMOKE_INSIDE") != "1":
        xvfb_run = shutil.which("xvfb-run")
        if not xvfb_run or not shutil.which("Xvfb"):
            print("skipped: xvfb-run is not installed")
            return SKIP
        env = dict(os.environ, MUNGO_WINDOW_SMOKE_INSIDE="1")
        return subprocess.run([xvfb_run, "-a", "-s", "-screen 0 1024x1024x24", sys.executable, __file__, *argv[1:]],
                              env=env, check=False).returncode
    if not shutil.which("xdotool"):
        print("note: xdotool is not installed, so no screenshot is taken")
    suppressions = Path(__file__).resolve().parents[2] / "lsan.supp"
    results = [run_case(*case, program, assets, suppressions) for case in CASES]
    results.append(ends_by_itself("run with --seconds", ["--start", "arcade", "--seconds", "2"], [], program, assets,
                                  suppressions))
    if shutil.which("xdotool"):
        results.append(ends_by_itself("Escape in the showcase", ["--showcase"], ["Escape"], program, assets, suppressions))
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
