"""Stage backdrops: sky pictures, wall columns, side decorations and the large rolling pieces."""
import math

import cairo

from art.palette import INK, THEMES, UI, WHITE, hexc, darker, lighter, mix
from art.shapes import LW, circle, ellipse, flat, glow, line, poly, rrect, star, stroke, toon, vgradient


def sky(ctx, w, h, theme):
    p = THEMES[theme]
    vgradient(ctx, 0, 0, w, h, p["sky"][0], p["sky"][1])
    if theme == "futuristic":
        for i in range(60):
            x = (i * 137.5) % w
            y = (i * 89.3) % (h * 0.7)
            flat(ctx, circle(x, y, 1.2 + (i % 3) * 0.6), WHITE, 0.8)
        for i in range(7):
            bx = i * w / 6 - 40
            bh = h * (0.35 + 0.25 * ((i * 7) % 5) / 5)
            toon(ctx, rrect(bx, h - bh, w / 7, bh + 20, 8), mix(p["wall2"], p["sky"][0], 0.3), 0, shade=0.85, gloss=0)
            for j in range(int(bh / 40)):
                flat(ctx, rrect(bx + 14, h - bh + 20 + j * 40, w / 7 - 28, 10, 3), p["accent"], 0.5)
        return
    if theme == "food_factory":
        ui_tiles = 8
        for j in range(int(h / 96) + 1):
            for i in range(ui_tiles):
                if (i + j) % 2:
                    flat(ctx, rrect(i * w / ui_tiles + 4, j * 96 + 4, w / ui_tiles - 8, 88, 10), WHITE, 0.35)
        for i in range(3):
            y = h * (0.25 + 0.3 * i)
            toon(ctx, rrect(-10, y, w + 20, 26, 13), p["wall"], LW, gloss=0.3)
        return
    # sun, clouds and a far horizon
    glow(ctx, w * 0.78, h * 0.15, 150, WHITE, 0.8)
    toon(ctx, circle(w * 0.78, h * 0.15, 60), hexc("fff3a0") if theme != "stone_age" else hexc("ffd27a"), LW, shade=0.92)
    for cx, cy, s in ((0.2, 0.12, 1.0), (0.55, 0.3, 0.7), (0.15, 0.5, 0.8), (0.7, 0.62, 0.6)):
        cloud(ctx, w * cx, h * cy, 90 * s, WHITE)
    horizon = h * 0.8
    if theme == "pirate":
        vgradient(ctx, 0, horizon, w, h - horizon, p["sea"], darker(p["sea"], 0.7))
        for i in range(10):
            y = horizon + 20 + i * 22
            line(ctx, [(w * ((i * 0.37) % 1.0) - 40, y), (w * ((i * 0.37) % 1.0) + 40, y)], WHITE, 3, 0.5)
        island(ctx, w * 0.25, horizon, 150, p)
    elif theme == "stone_age":
        for i, col in enumerate((mix(p["wall"], p["sky"][1], 0.5), mix(p["wall"], p["sky"][1], 0.2))):
            pts = [(0, h)]
            for k in range(9):
                pts.append((w * k / 8, horizon - 120 + i * 60 - 90 * abs(math.sin(k * 1.3 + i))))
            pts.append((w, h))
            toon(ctx, poly(pts, 0.4), col, LW * 0.6, shade=0.9, gloss=0)
    elif theme == "egyptian":
        flat(ctx, poly([(0, horizon), (w, horizon - 20), (w, h), (0, h)]), p["ground"])
        for x, s in ((0.85, 0.45), (0.62, 0.7), (0.3, 1.0)):
            pyramid(ctx, w * x, horizon + 10, 260 * s, p)
    else:  # endless sky: just more clouds
        for cx, cy in ((0.4, 0.75), (0.85, 0.88), (0.1, 0.9)):
            cloud(ctx, w * cx, h * cy, 70, WHITE)


def cloud(ctx, cx, cy, s, color=WHITE):
    parts = [ellipse(cx - s * 0.5, cy + s * 0.1, s * 0.45, s * 0.3), ellipse(cx, cy - s * 0.1, s * 0.5, s * 0.42),
             ellipse(cx + s * 0.55, cy + s * 0.1, s * 0.42, s * 0.28), rrect(cx - s * 0.9, cy, s * 1.85, s * 0.4, s * 0.2)]

    def path(c):
        for p in parts:
            p(c)
    ctx.save()
    ctx.push_group()
    for p in parts:
        toon(ctx, p, color, LW, shade=0.93, gloss=0)
    for p in parts:
        flat(ctx, p, color)
    ctx.pop_group_to_source()
    ctx.paint()
    ctx.restore()
    # outline only around the union: stroke below, then fill again
    ctx.save()
    ctx.push_group()
    for p in parts:
        ctx.new_path()
        p(ctx)
        ctx.set_line_width(LW * 2)
        ctx.set_source_rgb(*INK)
        ctx.stroke()
    for p in parts:
        flat(ctx, p, color)
    flat(ctx, ellipse(cx + s * 0.1, cy + s * 0.25, s * 0.9, s * 0.12), darker(color, 0.9))
    ctx.pop_group_to_source()
    ctx.paint()
    ctx.restore()


def island(ctx, cx, base, s, p):
    toon(ctx, ellipse(cx, base, s, s * 0.25), p["ground"], LW, gloss=0)
    palm(ctx, cx, base - 4, s * 0.8, p)


def palm(ctx, x, base, s, p, lean=0.2, spread=0.45):
    pts = [(x, base), (x + s * lean * 0.4, base - s * 0.5), (x + s * lean, base - s * 0.95)]
    line(ctx, pts, INK, s * 0.1 + 2 * LW)
    line(ctx, pts, hexc("a0673a"), s * 0.1)
    for k in range(1, 9):
        t = k / 9.0
        yy = base - s * 0.95 * t
        xx = x + s * lean * (0.4 * t / 0.53 if t < 0.53 else 0.4 + 0.6 * (t - 0.53) / 0.47)
        line(ctx, [(xx - s * 0.04, yy), (xx + s * 0.04, yy - s * 0.01)], darker(hexc("a0673a"), 0.75), 2)
    top = pts[-1]
    for a in (-175, -145, -112, -68, -35, -5, 25, 155):
        r = math.radians(a)
        tip = (top[0] + math.cos(r) * s * spread, top[1] + math.sin(r) * s * spread * 0.7 + s * 0.1)
        mx, my = (top[0] + tip[0]) / 2, (top[1] + tip[1]) / 2
        nx, ny = -(tip[1] - top[1]), tip[0] - top[0]
        ln = math.hypot(nx, ny) or 1.0
        nx, ny = nx / ln * s * 0.055, ny / ln * s * 0.055
        toon(ctx, poly([top, (mx + nx, my + ny - s * 0.04), tip, (mx - nx, my - ny - s * 0.04)], 0.7),
             p["deco"], LW * 0.8, gloss=0)
    for dx, dy in ((-0.04, 0.03), (0.04, 0.04), (0.0, 0.07)):
        toon(ctx, circle(top[0] + dx * s, top[1] + dy * s, s * 0.035), hexc("6b4220"), LW * 0.6, gloss=0)


def pyramid(ctx, cx, base, s, p):
    toon(ctx, poly([(cx - s * 0.6, base), (cx, base - s * 0.6), (cx + s * 0.6, base)], 0.05), p["wall"], LW, shade=0.8,
         gloss=0, shade_dir=(-1, 0))
    for k in range(1, 5):
        y = base - s * 0.6 * k / 5
        half = s * 0.6 * (1 - k / 5.0)
        line(ctx, [(cx - half, y), (cx + half, y)], darker(p["wall"], 0.8), 1.5)


def wall_column(ctx, w, h, theme, far=False):
    """One repeating piece of the side wall (the pieces are stacked vertically)."""
    p = THEMES[theme]
    base = darker(p["wall"], 0.85) if far else p["wall"]
    dark = p["wall2"]
    if theme == "pirate":
        toon(ctx, rrect(0, -4, w, h + 8, 0), base, LW, gloss=0)
        n = 4
        for i in range(1, n):
            line(ctx, [(w * i / n, 0), (w * i / n, h)], dark, 3)
        for j in range(3):
            y = h * (j + 0.5) / 3
            flat(ctx, circle(w * 0.25, y, 3), INK)
            flat(ctx, circle(w * 0.75, y + 20, 3), INK)
        toon(ctx, circle(w / 2, h * 0.5, w * 0.2), hexc("5b6b7b"), LW)
        toon(ctx, circle(w / 2, h * 0.5, w * 0.13), p["sea"], LW * 0.7, gloss=0.6)
    elif theme == "stone_age":
        flat(ctx, rrect(0, 0, w, h, 0), dark)
        rows = 4
        for j in range(rows):
            for i in range(2):
                off = (j % 2) * w * 0.25
                x = i * w / 2 - off
                y = j * h / rows
                toon(ctx, rrect(x + 3, y + 3, w / 2 - 6 + (w * 0.25 if i == 1 else 0), h / rows - 6, 16),
                     mix(base, WHITE, 0.06 * ((i + j) % 3)), LW * 0.8, shade=0.82)
    elif theme == "egyptian":
        flat(ctx, rrect(0, 0, w, h, 0), dark)
        rows = 6  # even, so the brick bond continues into the next piece
        for j in range(rows):
            off = (j % 2) * w * 0.5
            for i in range(-1, 2):
                x = i * w + off
                toon(ctx, rrect(x + 2, j * h / rows + 2, w - 4, h / rows - 4, 4), base, LW * 0.7, shade=0.85, gloss=0)
        # a simple carved eye and a scarab mark
        toon(ctx, ellipse(w / 2, h * 0.3, w * 0.2, w * 0.09), hexc("fff3cf"), LW * 0.7, gloss=0)
        flat(ctx, circle(w / 2, h * 0.3, w * 0.06), p["accent"])
        toon(ctx, ellipse(w / 2, h * 0.72, w * 0.15, w * 0.18), p["accent"], LW * 0.7, gloss=0)
    elif theme == "food_factory":
        toon(ctx, rrect(0, -4, w, h + 8, 0), base, LW, gloss=0)
        for j in range(4):
            y = h * (j + 0.5) / 4
            toon(ctx, rrect(w * 0.1, y - 10, w * 0.8, 20, 10), lighter(base, 0.3), LW * 0.8)
            for x in (w * 0.2, w * 0.8):
                flat(ctx, circle(x, y, 3), INK)
        toon(ctx, rrect(w * 0.4, 0, w * 0.2, h, 6), p["accent"], LW * 0.8, gloss=0.4)
    else:  # futuristic
        toon(ctx, rrect(0, -4, w, h + 8, 0), base, LW, gloss=0)
        for j in range(3):
            y = h * j / 3
            toon(ctx, rrect(w * 0.1, y + 10, w * 0.8, h / 3 - 20, 10), dark, LW * 0.8, gloss=0)
            glow(ctx, w / 2, y + h / 6, w * 0.3, p["accent"], 0.5)
            flat(ctx, rrect(w * 0.3, y + h / 6 - 3, w * 0.4, 6, 3), p["accent"])
        line(ctx, [(w * 0.05, 0), (w * 0.05, h)], p["deco"], 3)


def side_decoration(ctx, w, h, theme, far=False):
    """The decorations hugging the wall columns (Wall-2 near, Wall-4 far)."""
    p = THEMES[theme]
    if theme == "pirate":
        # a hanging barrel on a rope, or a rolled sail for the far one
        line(ctx, [(w * 0.3, 0), (w * 0.5, h * 0.35)], hexc("c9a26b"), 4)
        if far:
            toon(ctx, poly([(w * 0.1, h * 0.3), (w * 0.9, h * 0.35), (w * 0.7, h * 0.95), (w * 0.15, h * 0.9)], 0.3),
                 hexc("f5ecd7"), LW)
            toon(ctx, circle(w * 0.45, h * 0.6, w * 0.16), hexc("2b1b14"), LW * 0.5, gloss=0)
            for d in (-1, 1):
                flat(ctx, circle(w * 0.45 + d * w * 0.06, h * 0.58, w * 0.04), WHITE)
        else:
            toon(ctx, ellipse(w * 0.5, h * 0.6, w * 0.38, h * 0.26), UI["wood"], LW)
            for dy in (-0.12, 0.12):
                line(ctx, [(w * 0.14, h * (0.6 + dy)), (w * 0.86, h * (0.6 + dy))], hexc("5b6b7b"), 4)
    elif theme == "stone_age":
        if far:
            toon(ctx, poly([(w * 0.2, h), (w * 0.25, h * 0.2), (w * 0.5, 0), (w * 0.75, h * 0.25), (w * 0.8, h)], 0.4),
                 p["wall"], LW)
            for i in range(3):
                flat(ctx, circle(w * (0.4 + 0.1 * i), h * (0.4 + 0.15 * i), 6), p["accent"])
        else:
            bone(ctx, w / 2, h * 0.5, w * 0.42)
    elif theme == "egyptian":
        if far:
            toon(ctx, rrect(w * 0.3, h * 0.1, w * 0.4, h * 0.85, 8), p["wall"], LW)
            for j in range(5):
                flat(ctx, rrect(w * 0.38, h * (0.18 + j * 0.15), w * 0.24, 8, 3), p["accent"])
        else:
            toon(ctx, poly([(w * 0.2, h), (w * 0.5, h * 0.05), (w * 0.8, h)], 0.05), p["wall"], LW, shade=0.8)
            toon(ctx, ellipse(w * 0.5, h * 0.55, w * 0.12, w * 0.06), hexc("fff3cf"), LW * 0.6, gloss=0)
    elif theme == "food_factory":
        # a conveyor of sweets crossing the hall (the game turns it by 20 degrees)
        for x in (w * 0.12, w * 0.88):
            toon(ctx, rrect(x - 10, h * 0.55, 20, h * 0.45, 6), p["wall2"], LW, gloss=0)
        toon(ctx, rrect(4, h * 0.45, w - 8, h * 0.18, h * 0.09), hexc("3b3f48"), LW, gloss=0)
        for i in range(9):
            toon(ctx, circle(w * (0.06 + 0.11 * i), h * 0.54, h * 0.06), hexc("9aa4b0"), LW * 0.6, gloss=0)
        sweets = (p["accent"], p["deco"], UI["green"], UI["blue"], UI["purple"], UI["red"])
        for i in range(7):
            x = w * (0.1 + 0.13 * i)
            col = sweets[i % len(sweets)]
            if i % 3 == 0:
                toon(ctx, ellipse(x, h * 0.33, h * 0.13, h * 0.1), col, LW * 0.8)
                for d in (-1, 1):
                    toon(ctx, poly([(x + d * h * 0.12, h * 0.33), (x + d * h * 0.22, h * 0.25), (x + d * h * 0.22, h * 0.41)],
                                   0.2), col, LW * 0.6, gloss=0)
            elif i % 3 == 1:
                toon(ctx, rrect(x - h * 0.1, h * 0.25, h * 0.2, h * 0.18, 5), col, LW * 0.8)
                line(ctx, [(x - h * 0.1, h * 0.34), (x + h * 0.1, h * 0.34)], WHITE, 2)
            else:
                toon(ctx, circle(x, h * 0.34, h * 0.1), col, LW * 0.8)
                stroke(ctx, circle(x, h * 0.34, h * 0.05), WHITE, 2)
    else:
        # futuristic: antenna tower (wall_2) or hover sign (wall_3)
        if far:
            toon(ctx, rrect(w * 0.15, h * 0.2, w * 0.7, h * 0.5, 16), p["wall2"], LW)
            glow(ctx, w / 2, h * 0.45, w * 0.4, p["deco"], 0.6)
            toon(ctx, star(w / 2, h * 0.45, w * 0.2, w * 0.09), p["deco"], LW * 0.7, gloss=0)
        else:
            toon(ctx, poly([(w * 0.35, h), (w * 0.45, h * 0.15), (w * 0.55, h * 0.15), (w * 0.65, h)]), p["wall"], LW)
            glow(ctx, w / 2, h * 0.12, w * 0.3, UI["red"], 0.8)
            toon(ctx, circle(w / 2, h * 0.12, 8), UI["red"], LW * 0.6, gloss=0)


def bone(ctx, cx, cy, s):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-0.5)
    parts = [rrect(-s * 0.8, -s * 0.14, s * 1.6, s * 0.28, s * 0.1)]
    for d in (-1, 1):
        for e in (-1, 1):
            parts.append(circle(d * s * 0.85, e * s * 0.16, s * 0.2))

    def path(c):
        for p in parts:
            p(c)
    ctx.push_group()
    for p in parts:
        ctx.new_path()
        p(ctx)
        ctx.set_line_width(LW * 2)
        ctx.set_source_rgb(*INK)
        ctx.stroke()
    for p in parts:
        flat(ctx, p, hexc("fff6e0"))
    ctx.pop_group_to_source()
    ctx.paint()
    ctx.restore()


def tree(ctx, w, h, theme, variant=1):
    p = THEMES[theme]
    if theme in ("pirate", "egyptian"):
        palm(ctx, w * 0.4, h - 4, h * 0.86, p, 0.07, 0.28)
        return
    # stone age: a round tree or a fern
    if variant == 1:
        line(ctx, [(w / 2, h), (w / 2, h * 0.45)], INK, 22)
        line(ctx, [(w / 2, h), (w / 2, h * 0.45)], hexc("8a5a2e"), 14)
        for dx, dy, r in ((-0.2, 0.35, 0.28), (0.2, 0.3, 0.3), (0, 0.18, 0.32)):
            toon(ctx, circle(w * (0.5 + dx), h * dy, w * r), p["deco"], LW)
    else:
        for a in range(-70, 71, 28):
            r = math.radians(a - 90)
            tip = (w / 2 + math.cos(r) * h * 0.48, h - 6 + math.sin(r) * h * 0.85)
            toon(ctx, poly([(w / 2 - 5, h - 4), ((w / 2 + tip[0]) / 2 - 10, (h + tip[1]) / 2), tip,
                            ((w / 2 + tip[0]) / 2 + 10, (h + tip[1]) / 2), (w / 2 + 5, h - 4)], 0.5),
                 lighter(p["deco"], 0.1), LW * 0.8, gloss=0)


def ship_wing(ctx, w, h):
    toon(ctx, poly([(0, h * 0.2), (w * 0.7, h * 0.35), (w, h * 0.25), (w * 0.85, h * 0.8), (0, h * 0.9)], 0.25),
         UI["wood"], LW)
    for i in range(1, 4):
        line(ctx, [(0, h * (0.2 + 0.17 * i)), (w * 0.88, h * (0.3 + 0.13 * i))], UI["wood_dark"], 3)
    for x in (0.25, 0.55):
        toon(ctx, circle(w * x, h * 0.55, h * 0.1), hexc("5b6b7b"), LW * 0.8)
        flat(ctx, circle(w * x, h * 0.55, h * 0.06), INK)
    line(ctx, [(w * 0.6, h * 0.32), (w * 0.62, 0)], INK, 8)
    line(ctx, [(w * 0.6, h * 0.32), (w * 0.62, 0)], UI["wood_dark"], 4)
    toon(ctx, poly([(w * 0.62, 2), (w * 0.95, h * 0.08), (w * 0.62, h * 0.16)], 0.1), UI["red"], LW * 0.8, gloss=0)


def _seamless(ctx, w, h, edge, middle):
    """A vertical gradient with the same colour at the top and bottom, so stacked pieces join."""
    g = cairo.LinearGradient(0, 0, 0, h)
    g.add_color_stop_rgb(0, *edge)
    g.add_color_stop_rgb(0.5, *middle)
    g.add_color_stop_rgb(1, *edge)
    ctx.save()
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(g)
    ctx.fill()
    ctx.restore()


def rolling_piece(ctx, w, h, theme):
    """The large pieces laid one under another behind everything (deep cliffs, cellars, towers)."""
    p = THEMES[theme]
    top, bottom = mix(p["wall2"], p["sky"][1], 0.35), p["wall2"]
    if theme == "futuristic":
        _seamless(ctx, w, h, p["wall2"], mix(p["sky"][1], p["wall2"], 0.85))
        for i in range(6):
            bx = i * w / 5 - 30
            bw = w / 6
            toon(ctx, rrect(bx, 0, bw, h, 10), mix(p["wall"], p["wall2"], 0.4 + 0.1 * (i % 3)), LW * 0.8, gloss=0)
            for j in range(int(h / 60)):
                for k in range(3):
                    if (i + j + k) % 3:
                        flat(ctx, rrect(bx + 12 + k * (bw - 24) / 3, 20 + j * 60, (bw - 24) / 3 - 6, 24, 3),
                             p["accent"] if (i + j) % 2 else p["deco"], 0.6)
        return
    if theme == "food_factory":
        _seamless(ctx, w, h, p["wall"], lighter(p["wall"], 0.1))
        for j in range(int(h / 100) + 1):
            y = j * 100 + 50
            toon(ctx, rrect(-10, y - 12, w + 20, 24, 12), p["wall2"], LW * 0.8, gloss=0.3)
            for i in range(6):
                x = (i + 0.5 * (j % 2)) * w / 5
                toon(ctx, circle(x, y - 26, 14), (p["accent"], p["deco"], UI["green"])[(i + j) % 3], LW * 0.7)
        return
    # pieces overlap by half their height: keep the ground nearly even so no edge shows
    _seamless(ctx, w, h, bottom, mix(bottom, top, 0.2))
    # rock strata with holes and gems
    for j in range(6):
        y = h * (j + 0.5) / 6
        pts = [(0, y)]
        for k in range(9):
            pts.append((w * k / 8, y + 14 * math.sin(k * 1.7 + j)))
        pts += [(w, y + 40), (0, y + 40)]
        flat(ctx, poly(pts, 0.5), darker(bottom, 0.9), 0.6)
    for i in range(10):
        x = w * ((i * 0.41) % 1.0)
        y = h * ((i * 0.29 + 0.1) % 1.0)
        toon(ctx, ellipse(x, y, 22 + (i % 3) * 10, 14 + (i % 2) * 6), darker(bottom, 0.75), LW * 0.6, shade=0.8, gloss=0)
    for i in range(5):
        x = w * ((i * 0.23 + 0.1) % 1.0)
        y = h * ((i * 0.37 + 0.2) % 1.0)
        col = (p["accent"], p["deco"], UI["gold"])[i % 3]
        toon(ctx, poly([(x, y - 10), (x + 8, y), (x, y + 10), (x - 8, y)]), col, LW * 0.6, gloss=0.5)
    if theme == "egyptian":
        # half-buried columns and a carved panel
        for x, y in ((0.22, 0.3), (0.75, 0.68)):
            toon(ctx, rrect(w * x - 30, h * y, 60, 170, 6), lighter(p["wall"], 0.15), LW, shade=0.85, gloss=0)
            toon(ctx, rrect(w * x - 40, h * y - 16, 80, 20, 5), p["wall"], LW, gloss=0)
            for j in range(4):
                line(ctx, [(w * x - 18 + j * 12, h * y + 10), (w * x - 18 + j * 12, h * y + 160)], darker(p["wall"], 0.8), 2)
        toon(ctx, rrect(w * 0.45, h * 0.12, 150, 90, 8), p["wall"], LW, shade=0.85, gloss=0)
        toon(ctx, ellipse(w * 0.45 + 40, h * 0.12 + 45, 22, 10), hexc("fff3cf"), LW * 0.7, gloss=0)
        flat(ctx, circle(w * 0.45 + 40, h * 0.12 + 45, 6), p["accent"])
        toon(ctx, ellipse(w * 0.45 + 105, h * 0.12 + 45, 14, 18), p["accent"], LW * 0.7, gloss=0)
    else:
        # fossils in the rock
        for x, y, r in ((0.3, 0.45, 0.0), (0.7, 0.2, 1.0), (0.55, 0.8, 2.0)):
            ctx.save()
            ctx.translate(w * x, h * y)
            ctx.rotate(r)
            bone(ctx, 0, 0, 30)
            ctx.restore()
        for x, y in ((0.15, 0.7), (0.85, 0.5)):
            stroke(ctx, circle(w * x, h * y, 22), lighter(bottom, 0.3), 4)
            stroke(ctx, circle(w * x + 5, h * y - 2, 12), lighter(bottom, 0.3), 3)


def balloons(ctx, w, h):
    for i, (dx, col) in enumerate(((0.35, UI["red"]), (0.65, UI["yellow"]), (0.5, UI["blue"]))):
        x, y = w * dx, h * (0.3 - 0.08 * (i == 2))
        line(ctx, [(x, y + h * 0.22), (w * 0.5, h * 0.78)], INK, 2)
        toon(ctx, ellipse(x, y, w * 0.2, h * 0.22), col, LW)
    toon(ctx, rrect(w * 0.35, h * 0.76, w * 0.3, h * 0.2, 8), UI["wood"], LW)
    line(ctx, [(w * 0.35, h * 0.82), (w * 0.65, h * 0.82)], UI["wood_dark"], 3)
