"""Cartoon shapes: flat fill, one soft shade, a gloss spot and a thick dark outline."""
import math

import cairo

from art.palette import INK, WHITE, darker, lighter

LW = 3.0  # standard outline width in design points


def rrect(x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))

    def path(ctx):
        ctx.new_sub_path()
        ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
        ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
        ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
        ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
        ctx.close_path()
    return path


def ellipse(cx, cy, rx, ry):
    def path(ctx):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
        ctx.new_sub_path()
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.close_path()
    return path


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def poly(points, smooth=0.0):
    """A closed polygon; smooth in (0, 1] rounds every corner over that share of its half-edges."""
    def path(ctx):
        n = len(points)
        if smooth <= 0:
            ctx.move_to(*points[0])
            for p in points[1:]:
                ctx.line_to(*p)
            ctx.close_path()
            return
        r = min(1.0, smooth) * 0.5
        for i in range(n):
            prev, p, nxt = points[i - 1], points[i], points[(i + 1) % n]
            a = (p[0] + (prev[0] - p[0]) * r, p[1] + (prev[1] - p[1]) * r)
            b = (p[0] + (nxt[0] - p[0]) * r, p[1] + (nxt[1] - p[1]) * r)
            if i == 0:
                ctx.move_to(*a)
            else:
                ctx.line_to(*a)
            ctx.curve_to(a[0] + (p[0] - a[0]) * 0.66, a[1] + (p[1] - a[1]) * 0.66,
                         b[0] + (p[0] - b[0]) * 0.66, b[1] + (p[1] - b[1]) * 0.66, b[0], b[1])
        ctx.close_path()
    return path


def star(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts, 0.25)


def heart(cx, cy, s):
    def path(ctx):
        ctx.move_to(cx, cy + s * 0.9)
        ctx.curve_to(cx - s * 1.4, cy + s * 0.0, cx - s * 0.9, cy - s * 1.0, cx, cy - s * 0.35)
        ctx.curve_to(cx + s * 0.9, cy - s * 1.0, cx + s * 1.4, cy + s * 0.0, cx, cy + s * 0.9)
        ctx.close_path()
    return path


def union(*paths):
    def path(ctx):
        for p in paths:
            p(ctx)
    return path


def toon(ctx, path, color, lw=LW, shade=0.78, gloss=0.35, outline=INK, shade_dir=(1, 1)):
    """Fill a path flat, add a soft shade on the lower right and a gloss, then outline it."""
    ctx.save()
    ctx.new_path()
    path(ctx)
    x0, y0, x1, y1 = ctx.path_extents()
    ctx.set_source_rgb(*color)
    ctx.fill_preserve()
    size = max(1.0, min(x1 - x0, y1 - y0))
    if shade:
        ctx.save()
        ctx.clip()
        ctx.set_source_rgb(*darker(color, shade))
        ctx.paint()
        d = size * 0.14
        ctx.translate(-d * shade_dir[0], -d * shade_dir[1])
        ctx.new_path()
        path(ctx)
        ctx.set_source_rgb(*color)
        ctx.fill()
        ctx.restore()
    else:
        ctx.new_path()
    if gloss:
        ctx.save()
        ctx.new_path()
        path(ctx)
        ctx.clip()
        gx, gy = x0 + (x1 - x0) * 0.3, y0 + (y1 - y0) * 0.25
        ctx.new_path()
        ellipse(gx, gy, (x1 - x0) * 0.16, (y1 - y0) * 0.09)(ctx)
        ctx.set_source_rgba(*WHITE, gloss)
        ctx.fill()
        ctx.restore()
    if lw and outline is not None:
        ctx.new_path()
        path(ctx)
        ctx.set_line_width(lw)
        ctx.set_source_rgb(*outline)
        ctx.stroke()
    ctx.restore()


def flat(ctx, path, color, alpha=1.0):
    ctx.save()
    ctx.new_path()
    path(ctx)
    ctx.set_source_rgba(*color, alpha)
    ctx.fill()
    ctx.restore()


def stroke(ctx, path, color=INK, lw=LW, alpha=1.0):
    ctx.save()
    ctx.new_path()
    path(ctx)
    ctx.set_line_width(lw)
    ctx.set_source_rgba(*color, alpha)
    ctx.stroke()
    ctx.restore()


def line(ctx, pts, color=INK, lw=LW, alpha=1.0):
    ctx.save()
    ctx.new_path()
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.set_line_width(lw)
    ctx.set_source_rgba(*color, alpha)
    ctx.stroke()
    ctx.restore()


def limb(ctx, pts, color, width, lw=LW):
    """A rounded limb along a polyline: thick outline stroke, then the colour inside."""
    for col, wdt in ((INK, width + 2 * lw), (color, width)):
        line(ctx, pts, col, wdt)


def vgradient(ctx, x, y, w, h, top, bottom):
    g = cairo.LinearGradient(0, y, 0, y + h)
    g.add_color_stop_rgb(0, *top)
    g.add_color_stop_rgb(1, *bottom)
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()


def glow(ctx, cx, cy, r, color, alpha=0.8):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, *color, alpha)
    g.add_color_stop_rgba(1, *color, 0)
    ctx.save()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()


def text(ctx, s, cx, cy, size, color=WHITE, outline=INK, lw=None, family="Comfortaa", bold=True):
    """Centred text with an outline (used only for digits and symbols, never for words)."""
    ctx.save()
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    xb, yb, tw, th, _, _ = ctx.text_extents(s)
    ctx.move_to(cx - tw / 2 - xb, cy - th / 2 - yb)
    ctx.text_path(s)
    if outline is not None:
        ctx.set_line_width(lw if lw else size * 0.16)
        ctx.set_source_rgb(*outline)
        ctx.stroke_preserve()
    ctx.set_source_rgb(*color)
    ctx.fill()
    ctx.restore()


def eye(ctx, cx, cy, r, look=(0.25, 0.0), lid=0.0, pupil=0.55):
    """A big friendly eye: white with outline, dark pupil and a sparkle; lid closes from the top."""
    toon(ctx, ellipse(cx, cy, r * 0.85, r), WHITE, lw=LW * 0.7, shade=0.9, gloss=0)
    pr = r * pupil
    px, py = cx + look[0] * r * 0.45, cy + look[1] * r * 0.45
    flat(ctx, ellipse(px, py, pr * 0.8, pr), INK)
    flat(ctx, circle(px - pr * 0.3, py - pr * 0.4, pr * 0.32), WHITE)
    if lid > 0:
        ctx.save()
        ctx.new_path()
        ellipse(cx, cy, r * 0.85, r)(ctx)
        ctx.clip()
        ctx.rectangle(cx - r, cy - r - 1, 2 * r, 2 * r * lid + 1)
        ctx.set_source_rgb(*INK)
        ctx.fill()
        ctx.restore()


def rotated(ctx, cx, cy, angle_deg, fn):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(angle_deg))
    ctx.translate(-cx, -cy)
    fn()
    ctx.restore()


__all__ = ["LW", "rrect", "ellipse", "circle", "poly", "star", "heart", "union", "toon", "flat",
           "stroke", "line", "limb", "vgradient", "glow", "text", "eye", "rotated", "lighter",
           "darker"]
