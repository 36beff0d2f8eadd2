#!/usr/bin/python3
"""Game data, level blocks and sounds of the asset tree.

The asset pipeline imports this module and calls generate(out_dir, ctx); it
also runs on its own:

    /usr/bin/python3 tools/assetgen/data/generate.py --out DIR [--only data,levels,audio]

Everything written here comes from the committed sources beside it (tables,
text grids, sound recipes) and is byte-for-byte the same on every run.
"""

import argparse
import os
import sys
import time

ASSETGEN_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
if ASSETGEN_DIR not in sys.path:
    sys.path.insert(0, ASSETGEN_DIR)

from data import plists  # noqa: E402
from levels import build as levels_build  # noqa: E402
from audio import synth  # noqa: E402

PARTS = ("data", "levels", "audio")


def generate(out_dir, ctx=None, only=None):
    """Writes the data files, level blocks and sounds under out_dir.

    ctx is the pipeline's context; only its parallel map is used (for the
    sounds). The tile-set picture of the blocks is drawn by the level builder.
    """
    parts = only or PARTS
    timings = {}
    if "levels" in parts:
        start = time.monotonic()
        levels_build.build(out_dir)
        timings["levels"] = time.monotonic() - start
    if "data" in parts:
        start = time.monotonic()
        plists.write_all(out_dir)
        timings["data"] = time.monotonic() - start
    if "audio" in parts:
        start = time.monotonic()
        synth.write_all(out_dir, getattr(ctx, "map", None))
        timings["audio"] = time.monotonic() - start
    return timings


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="root of the asset tree")
    parser.add_argument("--only", default=",".join(PARTS), help="comma-separated subset of " + ",".join(PARTS))
    args = parser.parse_args(argv)
    only = [p for p in args.only.split(",") if p]
    unknown = [p for p in only if p not in PARTS]
    if unknown:
        parser.error("unknown part(s): " + ", ".join(unknown))
    timings = generate(args.out, None, only)
    for part, seconds in timings.items():
        print(f"data/generate: {part} written in {seconds:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
