#!/usr/bin/python3
"""Overview picture of every level block, for review.

    preview.py ASSET_DIR OUT.png [--set xhdpi] [--scale 0.3]

Each block is rendered by Tiled's own tmxrasterizer (so the picture shows what
the editor shows) on the sky colour of the run, labelled with its file name.
"""

import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw

SKY = (118, 182, 232, 255)


def render(job):
    tmx, png, scale = job
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    proc = subprocess.run(["tmxrasterizer", "--scale", str(scale), tmx, png], capture_output=True, env=env)
    return tmx, png, proc.returncode == 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("asset_dir")
    parser.add_argument("out")
    parser.add_argument("--set", default="xhdpi")
    parser.add_argument("--scale", type=float, default=0.3)
    parser.add_argument("--columns", type=int, default=10)
    args = parser.parse_args(argv)
    tmx_dir = os.path.join(args.asset_dir, args.set, "TmxFiles")
    names = sorted(f for f in os.listdir(tmx_dir) if f.endswith(".tmx"))
    if not names:
        print(f"preview: no blocks in {tmx_dir}")
        return 1
    with tempfile.TemporaryDirectory() as tmp:
        jobs = [(os.path.join(tmx_dir, n), os.path.join(tmp, n + ".png"), args.scale) for n in names]
        with concurrent.futures.ThreadPoolExecutor() as pool:
            results = list(pool.map(render, jobs))
        failed = [os.path.basename(t) for t, _, ok in results if not ok]
        if failed:
            print("preview: tmxrasterizer failed for " + ", ".join(failed))
            return 1
        pictures = [(os.path.basename(t)[:-4], Image.open(p).convert("RGBA")) for t, p, _ in results]
        cell_w = max(im.width for _, im in pictures) + 16
        cell_h = max(im.height for _, im in pictures) + 34
        rows = (len(pictures) + args.columns - 1) // args.columns
        sheet = Image.new("RGBA", (cell_w * args.columns, cell_h * rows), (40, 44, 52, 255))
        draw = ImageDraw.Draw(sheet)
        for i, (name, im) in enumerate(pictures):
            x, y = (i % args.columns) * cell_w + 8, (i // args.columns) * cell_h + 26
            draw.rectangle([x, y, x + im.width - 1, y + im.height - 1], fill=SKY)
            sheet.alpha_composite(im, (x, y))
            draw.text((x, y - 18), name, fill=(255, 255, 255, 255))
        sheet.save(args.out)
    print(f"preview: {len(pictures)} blocks -> {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
