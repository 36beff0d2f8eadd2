"""Contact sheets: every frame of a sheet with its name, on a checkerboard, for review."""
import math
import multiprocessing
import os

import cairo
import numpy as np

from art import canvas
from pipeline import build, imageio

SCALE = 0.78125  # the hdpi set
LABEL = 11


def _checker(ctx, w, h, cell=8):
    ctx.set_source_rgb(0.82, 0.82, 0.82)
    ctx.paint()
    ctx.set_source_rgb(0.94, 0.94, 0.94)
    for y in range(0, h, cell):
        for x in range((y // cell) % 2 * cell, w, 2 * cell):
            ctx.rectangle(x, y, cell, cell)
    ctx.fill()


def contact_job(job):
    name, out_dir = job
    mod = build.load_module(name)
    items = []
    if getattr(mod, "SHEET", None):
        items += [(n, px) for n, px in build.render_frames(mod, SCALE)]
    if hasattr(mod, "files"):
        for pic in mod.files():
            items.append((pic.path, canvas.render(pic.w, pic.h, SCALE, pic.draw, *pic.args)))
    if not items:
        return None
    cell_w = max(120, min(360, max(px.shape[1] for _, px in items) + 8))
    cols = max(1, min(len(items), 1800 // cell_w))
    rows_h = []
    for r in range(int(math.ceil(len(items) / float(cols)))):
        row = items[r * cols:(r + 1) * cols]
        rows_h.append(max(px.shape[0] * min(1.0, (cell_w - 8) / float(px.shape[1])) for _, px in row) + LABEL * 2 + 10)
    width, height = cols * cell_w, int(sum(rows_h)) + 30
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(surf)
    _checker(ctx, width, height)
    ctx.set_source_rgb(0.1, 0.1, 0.1)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(14)
    ctx.move_to(6, 18)
    ctx.show_text("%s  (%d pictures, hdpi)" % (getattr(mod, "SHEET", None) or name, len(items)))
    y = 30
    for r, rh in enumerate(rows_h):
        for c, (n, px) in enumerate(items[r * cols:(r + 1) * cols]):
            x = c * cell_w
            k = min(1.0, (cell_w - 8) / float(px.shape[1]))
            h, w = px.shape[:2]
            pre = px.astype(np.uint16)
            a = pre[..., 3:4]
            bgra = np.concatenate([(pre[..., 2:3] * a // 255), (pre[..., 1:2] * a // 255),
                                   (pre[..., 0:1] * a // 255), a], axis=2).astype(np.uint8)
            img = cairo.ImageSurface.create_for_data(bytearray(bgra.tobytes()), cairo.FORMAT_ARGB32, w, h, w * 4)
            ctx.save()
            ctx.translate(x + (cell_w - w * k) / 2, y + 4)
            ctx.scale(k, k)
            ctx.set_source_surface(img, 0, 0)
            ctx.paint()
            ctx.restore()
            ctx.set_source_rgba(0.8, 0.1, 0.1, 0.6)
            ctx.set_line_width(1)
            ctx.rectangle(x + (cell_w - w * k) / 2 + 0.5, y + 4.5, w * k - 1, h * k - 1)
            ctx.stroke()
            ctx.set_source_rgb(0, 0, 0)
            ctx.set_font_size(LABEL)
            label = n if len(n) < cell_w // 6 else "..." + n[-(cell_w // 6 - 3):]
            ctx.move_to(x + 4, y + rh - LABEL)
            ctx.show_text(label)
        y += rh
    surf.flush()
    path = os.path.join(out_dir, name + ".png")
    imageio.write_image(path, canvas.surface_to_rgba(surf))
    return path


def write_contact_sheets(out_dir, modules, jobs=None):
    os.makedirs(out_dir, exist_ok=True)
    with multiprocessing.get_context("fork").Pool(jobs or os.cpu_count() or 2) as pool:
        for path in pool.imap_unordered(contact_job, [(m, out_dir) for m in modules]):
            if path:
                build.log("contact sheet %s" % path)
