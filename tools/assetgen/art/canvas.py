"""Vector rendering at a resource set's scale into straight-alpha RGBA arrays."""
import math

import cairo
import numpy as np

# name, pixels per design point, resource size
RESOURCE_SETS = (
    ("xhdpi", 1.25, (800, 1280)),
    ("hdpi", 0.78125, (480, 800)),
    ("mdpi", 0.46875, (320, 480)),
)


def pixel_size(w_pts, h_pts, scale):
    return max(1, int(math.ceil(w_pts * scale - 1e-6))), max(1, int(math.ceil(h_pts * scale - 1e-6)))


def surface_to_rgba(surface):
    surface.flush()
    w, h = surface.get_width(), surface.get_height()
    stride = surface.get_stride()
    buf = np.frombuffer(surface.get_data(), np.uint8).reshape(h, stride)[:, :w * 4]
    bgra = buf.reshape(h, w, 4).astype(np.uint16)
    a = bgra[..., 3]
    out = np.zeros((h, w, 4), np.uint8)
    nz = a > 0
    for src, dst in ((2, 0), (1, 1), (0, 2)):
        ch = np.zeros((h, w), np.uint16)
        ch[nz] = (bgra[..., src][nz] * 255 + a[nz] // 2) // a[nz]
        out[..., dst] = np.minimum(ch, 255).astype(np.uint8)
    out[..., 3] = a.astype(np.uint8)
    return out


def render(w_pts, h_pts, scale, draw, *args):
    """Run draw(ctx, w_pts, h_pts, *args) on a transparent canvas scaled to the set."""
    pw, ph = pixel_size(w_pts, h_pts, scale)
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, pw, ph)
    ctx = cairo.Context(surface)
    ctx.set_antialias(cairo.ANTIALIAS_GOOD)
    ctx.scale(pw / float(w_pts), ph / float(h_pts))
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    draw(ctx, w_pts, h_pts, *args)
    return surface_to_rgba(surface)
