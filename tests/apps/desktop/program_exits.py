#!/usr/bin/python3
"""The mungo program's exit status when things go wrong.

Bad options and unusable inputs are refused with a clear message and exit
status 2 before anything starts; a run whose results cannot be kept (the
profile or the report cannot be written) or that cannot start exits non-zero
and says why; a level check touches no profile.

    program_exits.py MUNGO_PROGRAM ASSET_DIR

Exit code 77 (a skip for ctest) when the asset tree is missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SKIP = 77
RUN = ["--headless", "--autoplay", "--start", "arcade", "--seconds", "1"]


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, assets = sys.argv[1], Path(sys.argv[2])
    if not (assets / "xhdpi").is_dir():
        print(f"skipped: no asset tree at {assets}")
        return SKIP
    failures = []
    with tempfile.TemporaryDirectory(prefix="mungo-exits-") as tmp:
        tmp = Path(tmp)
        home = tmp / "home"
        (home / "mungo").mkdir(parents=True)
        env = dict(os.environ, XDG_DATA_HOME=str(home), HOME=str(home), SDL_AUDIODRIVER="dummy",
                   SDL_VIDEODRIVER="dummy")

        def run(args, profile=None):
            args = list(args) + (["--profile", str(profile)] if profile else [])
            p = subprocess.run([program, "--assets", str(assets)] + args, env=env, capture_output=True,
                               timeout=300, cwd=tmp)
            return p.returncode, p.stderr.decode("latin-1")

        def check(what, ok, detail=""):
            print(("ok   " if ok else "FAIL ") + what)
            if not ok:
                failures.append(what)
                if detail:
                    print("     " + detail.strip().replace("\n", "\n     "))

        def script(name, data):
            path = tmp / name
            path.write_bytes(data)
            return str(path)

        empty = tmp / "empty"
        empty.mkdir()
        big = script("big.script", b"wait 0\n" * 200000)

        # --- Refused before anything starts: status 2 and what was wrong -----
        refused = [
            ("ten billion frames", ["--headless", "--seconds", "10000000", "--fps", "1000"], "frames a run"),
            ("an empty profile name", ["--headless", "--profile", ""], "--profile needs a directory"),
            ("an endless script", ["--headless", "--script", "/dev/zero"], "not a regular file"),
            ("a directory as script", ["--headless", "--script", str(empty)], "a directory"),
            ("a script too large", ["--headless", "--script", big], "larger than"),
            ("a tap beyond any float", ["--headless", "--script", script("far.script", b"tap 1e39 1e39\n")],
             "tap needs X Y"),
            ("a binary script line", ["--headless", "--script", script("bin.script", b"\x01\x1b[2J\xff 1\n")],
             "\\x01\\x1b[2J\\xff"),
            ("a binary option", ["--\x01\x1b"], "'--\\x01\\x1b'"),
            ("a level check of an empty directory", ["--lint-levels", str(empty)], "no level block"),
        ]
        for what, args, said in refused:
            code, err = run(args)
            check(f"{what}: status 2, says '{said}'", code == 2 and said in err, f"status {code}: {err}")
            check(f"{what}: nothing unprintable echoed",
                  not any(ord(c) < 0x20 and c != "\n" or ord(c) >= 0x7f for c in err), repr(err))
        check("no refused option touched the profile", not any((home / "mungo").iterdir()))

        # --- Results that cannot be kept: non-zero and why ------------------
        code, err = run(RUN + ["--report", "/dev/full"], tmp / "p-report")
        check("a report to a full disk exits non-zero", code != 0 and "cannot write the report" in err,
              f"status {code}: {err}")

        unsaved = tmp / "p-unsaved"
        (unsaved / "UserDefault.xml.bak" / "in-the-way").mkdir(parents=True)
        (unsaved / "UserDefault.xml").write_text('<map><int name="GCoins" value="1"/></map>\n')
        code, err = run(RUN, unsaved)
        check("a profile that cannot be saved exits non-zero and says so",
              code != 0 and "profile was not saved" in err, f"status {code}: {err}")

        unreadable = tmp / "p-unreadable"
        (unreadable / "UserDefault.xml" / "in-the-way").mkdir(parents=True)
        (unreadable / "UserDefault.xml.bak").write_text('<map><int name="GCoins" value="1"/></map>\n')
        code, err = run(RUN, unreadable)
        check("a profile that cannot be read is not written over, and the run says so",
              code != 0 and (unreadable / "UserDefault.xml" / "in-the-way").is_dir()
              and not list(unreadable.glob("*.damaged*")), f"status {code}: {err}")

        # --- A level check touches no profile ------------------------------
        damaged = b"<map><int name="
        (home / "mungo" / "UserDefault.xml").write_bytes(damaged)
        blocks = assets / "xhdpi" / "TmxFiles"
        block = sorted(blocks.glob("*.tmx"))[0] if blocks.is_dir() else None
        code, err = run(["--lint-levels", str(block)])
        check("a level check leaves the user's profile alone",
              code == 0 and (home / "mungo" / "UserDefault.xml").read_bytes() == damaged
              and sorted(p.name for p in (home / "mungo").iterdir()) == ["UserDefault.xml"],
              f"status {code}: {err}; {sorted(p.name for p in (home / 'mungo').iterdir())}")

        # --- A run that cannot start does not pretend ------------------------
        broken = tmp / "assets-broken-character"
        shutil.copytree(assets, broken, symlinks=True)
        for sheet in broken.glob("*/characters/mungo/*.plist"):
            sheet.write_text("not a sheet")
        p = subprocess.run([program, "--assets", str(broken), "--profile", str(tmp / "p-broken")] + RUN, env=env,
                           capture_output=True, timeout=300, cwd=tmp)
        err = p.stderr.decode("latin-1")
        check("a run whose character cannot be built does not start and says why",
              p.returncode != 0 and "character" in err, f"status {p.returncode}: {err}")

    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
