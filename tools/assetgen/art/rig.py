"""The character rig: eight friends built from one body plan, posed per frame.

A pose is a dict; missing keys take the standing values. Angles are degrees, 0 pointing straight
down, positive swinging forward (to the right, the direction the character faces).
"""
import math

from art import icons
from art.palette import INK, UI, WHITE, hexc, darker, lighter, mix
from art.shapes import (LW, circle, ellipse, eye, flat, glow, limb, line, poly, rrect, star, stroke,
                        toon, union)

FRAME_W, FRAME_H = 110.0, 120.0
CX, CY = 55.0, 60.0

CHARACTERS = {
    "mungo": dict(body=hexc("ff8c2b"), belly=hexc("ffd9a0"), shape="round", hat="cap", hat_col=hexc("e8443a"),
                  limb=hexc("e0711a"), shoe=hexc("3a86ff"), ears=True),
    "rusko": dict(body=hexc("3aa7e8"), belly=hexc("c6ecff"), shape="tall", hat="beanie", hat_col=hexc("ffd43b"),
                  limb=hexc("2b85c0"), shoe=hexc("e8443a")),
    "pipkin": dict(body=hexc("7ed957"), belly=hexc("e3f9c8"), shape="small", hat="sprout", hat_col=hexc("3f9b4b"),
                   limb=hexc("5fb83e"), shoe=hexc("9b5de5")),
    "hank": dict(body=hexc("a0673a"), belly=hexc("f0cfa0"), shape="square", hat="cowboy", hat_col=hexc("5b3a1f"),
                 limb=hexc("84522b"), shoe=hexc("333333"), badge=hexc("ffc930")),
    "dottie": dict(body=hexc("ff7eb6"), belly=hexc("ffe0ee"), shape="round", hat="bow", hat_col=hexc("9b5de5"),
                   limb=hexc("e85f9b"), shoe=hexc("ffd43b"), dots=True, lashes=True),
    "barley": dict(body=hexc("f2c94c"), belly=hexc("fff3c4"), shape="big", hat="viking", hat_col=hexc("9aa6b2"),
                   limb=hexc("d9a92a"), shoe=hexc("6f4424"), beard=hexc("e07a35")),
    "nimbo": dict(body=hexc("8f7ae8"), belly=hexc("e4ddff"), shape="fluffy", hat="headphones", hat_col=hexc("333a45"),
                  limb=hexc("7561cf"), shoe=hexc("39c0b0")),
    "bobbin": dict(body=hexc("e8443a"), belly=hexc("ffd0c8"), shape="slim", hat="goggles", hat_col=hexc("39c0ff"),
                   limb=hexc("c22f27"), shoe=hexc("222222"), scarf=hexc("ffd43b")),
}

# body half-width, half-height, vertical centre offset, leg length, arm length
SHAPES = {
    "round": (27, 28, 0, 16, 19),
    "tall": (23, 32, -3, 17, 21),
    "small": (22, 23, 5, 13, 16),
    "square": (28, 27, 0, 15, 19),
    "big": (33, 30, 2, 13, 19),
    "fluffy": (31, 28, 1, 14, 18),
    "slim": (21, 29, -1, 19, 21),
}

STAND = dict(arm_b=-12, arm_f=12, elbow=0, leg_b=-6, leg_f=6, knee=0, tilt=0, dx=0, dy=0, sx=1.0, sy=1.0, reach=1.0,
             eyes="open", look=(0.35, 0.0), mouth="smile", prop=None, phase=0.0, tint=None)


def _body_path(shape, rx, ry, cx, cy):
    if shape == "square":
        return rrect(cx - rx, cy - ry, 2 * rx, 2 * ry, rx * 0.55)
    if shape == "tall":
        return poly([(cx - rx * 0.8, cy - ry), (cx + rx * 0.8, cy - ry), (cx + rx, cy + ry * 0.6),
                     (cx + rx * 0.7, cy + ry), (cx - rx * 0.7, cy + ry), (cx - rx, cy + ry * 0.6)], 0.9)
    if shape == "big":
        return poly([(cx - rx * 0.7, cy - ry), (cx + rx * 0.7, cy - ry), (cx + rx * 1.05, cy + ry * 0.3),
                     (cx + rx * 0.8, cy + ry), (cx - rx * 0.8, cy + ry), (cx - rx * 1.05, cy + ry * 0.3)], 0.95)
    if shape == "fluffy":
        pts = []
        for i in range(14):
            a = i * 2 * math.pi / 14
            r = 1.0 if i % 2 == 0 else 0.88
            pts.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
        return poly(pts, 0.9)
    return ellipse(cx, cy, rx, ry)


def _limb_end(x, y, length, angle, bend=0.0):
    a = math.radians(angle)
    mx, my = x + math.sin(a) * length * 0.55, y + math.cos(a) * length * 0.55
    b = math.radians(angle + bend)
    return (mx, my), (mx + math.sin(b) * length * 0.5, my + math.cos(b) * length * 0.5)


def _leg(ctx, c, hip, length, angle, bend, width):
    mid, foot = _limb_end(hip[0], hip[1], length, angle, bend)
    limb(ctx, [hip, mid, foot], c["limb"], width)
    ang = math.radians(angle + bend)
    toon(ctx, ellipse(foot[0] + 3.5 * math.cos(ang * 0.3), foot[1] + 1.5, 7.5, 4.8), c["shoe"], LW * 0.8, gloss=0.25)
    return foot


def _arm(ctx, c, sh, length, angle, bend, width):
    mid, hand = _limb_end(sh[0], sh[1], length, angle, bend)
    limb(ctx, [sh, mid, hand], c["limb"], width)
    toon(ctx, circle(hand[0], hand[1], 5.2), c["limb"], LW * 0.8, gloss=0)
    return hand


def _hat(ctx, c, hx, top, rx):
    kind, col = c["hat"], c["hat_col"]
    if kind == "cap":
        toon(ctx, ellipse(hx + rx * 0.55, top + 5, rx * 0.55, 4), darker(col, 0.85), LW * 0.8, gloss=0)
        ctx.save()
        ctx.new_path()
        ctx.arc(hx, top + 7, rx * 0.72, math.pi, 2 * math.pi)
        ctx.close_path()
        path = ctx.copy_path()
        ctx.restore()
        toon(ctx, lambda k: k.append_path(path), col, LW)
        flat(ctx, circle(hx, top - rx * 0.7 + 7, 2.5), WHITE)
    elif kind == "beanie":
        toon(ctx, ellipse(hx, top + 3, rx * 0.75, 11), col, LW)
        toon(ctx, rrect(hx - rx * 0.78, top + 2, rx * 1.56, 7, 3.5), darker(col, 0.85), LW * 0.8, gloss=0)
        toon(ctx, circle(hx, top - 9, 5.5), WHITE, LW * 0.8)
    elif kind == "sprout":
        line(ctx, [(hx, top + 4), (hx + 1, top - 7)], INK, 4.5)
        line(ctx, [(hx, top + 4), (hx + 1, top - 7)], col, 2)
        for d in (-1, 1):
            toon(ctx, ellipse(hx + d * 7, top - 9, 7, 3.8), lighter(col, 0.2), LW * 0.7, gloss=0)
    elif kind == "cowboy":
        toon(ctx, ellipse(hx, top + 5, rx * 1.1, 5.5), col, LW)
        toon(ctx, poly([(hx - rx * 0.55, top + 4), (hx - rx * 0.45, top - 12), (hx, top - 8), (hx + rx * 0.45, top - 12),
                        (hx + rx * 0.55, top + 4)], 0.5), col, LW)
        toon(ctx, rrect(hx - rx * 0.55, top - 1, rx * 1.1, 4, 2), UI["red"], LW * 0.6, gloss=0)
    elif kind == "bow":
        for d in (-1, 1):
            toon(ctx, poly([(hx + d * 2, top + 1), (hx + d * 14, top - 8), (hx + d * 15, top + 9)], 0.4), col, LW * 0.9)
        toon(ctx, circle(hx, top + 1, 4.5), darker(col, 0.9), LW * 0.8, gloss=0)
    elif kind == "viking":
        for d in (-1, 1):
            toon(ctx, poly([(hx + d * rx * 0.55, top + 4), (hx + d * rx * 1.05, top - 12), (hx + d * rx * 0.75, top - 1)], 0.3),
                 hexc("fff3d6"), LW * 0.8)
        ctx.save()
        ctx.new_path()
        ctx.arc(hx, top + 8, rx * 0.68, math.pi, 2 * math.pi)
        ctx.close_path()
        path = ctx.copy_path()
        ctx.restore()
        toon(ctx, lambda k: k.append_path(path), col, LW)
        toon(ctx, rrect(hx - rx * 0.72, top + 4, rx * 1.44, 5, 2.5), UI["gold"], LW * 0.7, gloss=0)
    elif kind == "headphones":
        ctx.save()
        ctx.new_path()
        ctx.arc(hx, top + 14, rx * 0.85, math.pi * 1.05, math.pi * 1.95)
        ctx.set_line_width(7)
        ctx.set_source_rgb(*INK)
        ctx.stroke_preserve()
        ctx.set_line_width(3.5)
        ctx.set_source_rgb(*col)
        ctx.stroke()
        ctx.restore()
        for d in (-1, 1):
            toon(ctx, rrect(hx + d * rx * 0.85 - 5, top + 10, 10, 14, 4), UI["pink"], LW * 0.8, gloss=0)
    elif kind == "goggles":
        toon(ctx, rrect(hx - rx * 0.8, top + 5, rx * 1.6, 5, 2.5), INK, 0, shade=0, gloss=0)
        for d in (-1, 1):
            toon(ctx, circle(hx + d * 7, top + 7, 6), col, LW * 0.8)
            flat(ctx, circle(hx + d * 7 - 2, top + 5, 1.8), WHITE)


def _mouth(ctx, kind, x, y, s):
    if kind == "smile":
        ctx.save()
        ctx.new_path()
        ctx.arc(x, y - s * 0.3, s, 0.2 * math.pi, 0.8 * math.pi)
        ctx.set_line_width(2.4)
        ctx.set_source_rgb(*INK)
        ctx.stroke()
        ctx.restore()
    elif kind == "grin":
        ctx.save()
        ctx.new_path()
        ctx.arc(x, y - s * 0.4, s * 1.1, 0.1 * math.pi, 0.9 * math.pi)
        ctx.close_path()
        path = ctx.copy_path()
        ctx.restore()
        toon(ctx, lambda k: k.append_path(path), hexc("b3262d"), 2.0, shade=0, gloss=0)
    elif kind == "o":
        toon(ctx, ellipse(x, y, s * 0.45, s * 0.6), hexc("7a1d1d"), 2.0, shade=0, gloss=0)
    elif kind == "open":
        toon(ctx, ellipse(x, y, s * 0.75, s * 0.5), hexc("b3262d"), 2.0, shade=0, gloss=0)
    elif kind == "grit":
        toon(ctx, rrect(x - s * 0.8, y - s * 0.3, s * 1.6, s * 0.6, s * 0.2), WHITE, 2.0, shade=0, gloss=0)
        line(ctx, [(x - s * 0.8, y), (x + s * 0.8, y)], INK, 1.2)
    elif kind == "wavy":
        line(ctx, [(x - s * 0.8, y), (x - s * 0.4, y - s * 0.3), (x, y), (x + s * 0.4, y - s * 0.3), (x + s * 0.8, y)],
             INK, 2.2)


def _eyes(ctx, kind, ex, ey, r, look):
    for d in (-1, 1):
        x = ex + d * r * 1.05
        if kind == "closed":
            ctx.save()
            ctx.new_path()
            ctx.arc(x, ey, r * 0.6, 0.1 * math.pi, 0.9 * math.pi)
            ctx.set_line_width(2.4)
            ctx.set_source_rgb(*INK)
            ctx.stroke()
            ctx.restore()
        elif kind == "dizzy":
            toon(ctx, ellipse(x, ey, r * 0.85, r), WHITE, LW * 0.7, shade=0.9, gloss=0)
            line(ctx, [(x - r * 0.45, ey - r * 0.45), (x + r * 0.45, ey + r * 0.45)], INK, 2.2)
            line(ctx, [(x - r * 0.45, ey + r * 0.45), (x + r * 0.45, ey - r * 0.45)], INK, 2.2)
        elif kind == "squint":
            eye(ctx, x, ey, r, look, lid=0.45)
        elif kind == "wide":
            eye(ctx, x, ey, r * 1.15, look, pupil=0.4)
        else:
            eye(ctx, x, ey, r, look)


def draw(ctx, w, h, name, pose_in=None, props_behind=None, props_front=None):
    """Draw the character 'name' in the pose; props are callables (ctx, anchors) for held items."""
    c = CHARACTERS[name]
    pose = dict(STAND)
    pose.update(pose_in or {})
    rx, ry, oy, leg_len, arm_len = SHAPES[c["shape"]]
    ctx.save()
    cx, cy = CX + pose["dx"], CY + oy + pose["dy"]
    arm_len *= pose["reach"]
    foot_y = cy + ry + leg_len
    # squash and stretch around the feet, then lean
    ctx.translate(cx, foot_y)
    ctx.rotate(math.radians(pose["tilt"]))
    ctx.scale(pose["sx"], pose["sy"])
    ctx.translate(-cx, -foot_y)
    hip_y = cy + ry * 0.78
    sh_y = cy + ry * 0.3
    anchors = {"cx": cx, "cy": cy, "rx": rx, "ry": ry, "foot_y": foot_y, "hip_y": hip_y, "sh_y": sh_y}
    if props_behind:
        props_behind(ctx, anchors)
    limbw = 7.5 if c["shape"] not in ("big", "fluffy") else 9.0
    back_col = dict(c)
    back_col["limb"] = darker(c["limb"], 0.82)
    back_col["shoe"] = darker(c["shoe"], 0.82)
    _arm(ctx, back_col, (cx - rx * 0.78, sh_y), arm_len, pose["arm_b"], pose["elbow"], limbw)
    _leg(ctx, back_col, (cx - rx * 0.38, hip_y), leg_len + 4, pose["leg_b"], pose["knee"], limbw + 1)
    scarf_y = cy + ry * 0.12
    if c.get("scarf"):
        wave = math.sin(pose["phase"] * 2 * math.pi)
        for k, dy in ((0, -1), (1, 5)):
            w2 = wave * (4 if k == 0 else -3)
            toon(ctx, poly([(cx - rx * 0.6, scarf_y - 4 + dy * 0.5), (cx - rx - 10, scarf_y - 6 + dy + w2),
                            (cx - rx - 24, scarf_y - 2 + dy + w2 * 1.6), (cx - rx - 20, scarf_y + 5 + dy + w2 * 1.4),
                            (cx - rx - 8, scarf_y + 3 + dy + w2), (cx - rx * 0.6, scarf_y + 4 + dy * 0.5)], 0.5),
                 darker(c["scarf"], 0.9) if k else c["scarf"], LW * 0.8, gloss=0)
    _leg(ctx, c, (cx + rx * 0.38, hip_y), leg_len + 4, pose["leg_f"], pose["knee"], limbw + 1)
    body_col = pose["tint"] or c["body"]
    if c.get("ears"):
        for d in (-1, 1):
            toon(ctx, circle(cx + d * rx * 0.95, cy - ry * 0.25, rx * 0.3), body_col, LW * 0.9, gloss=0)
            flat(ctx, circle(cx + d * rx * 0.95, cy - ry * 0.25, rx * 0.16), c["belly"])
    toon(ctx, _body_path(c["shape"], rx, ry, cx, cy), body_col)
    flat(ctx, ellipse(cx + rx * 0.12, cy + ry * 0.42, rx * 0.58, ry * 0.45),
         mix(c["belly"], body_col, 0.35) if pose["tint"] else c["belly"])
    if c.get("dots"):
        for dx, dy in ((-0.6, -0.35), (0.55, -0.55), (-0.75, 0.3), (0.75, 0.25), (-0.2, -0.8)):
            flat(ctx, circle(cx + dx * rx, cy + dy * ry, rx * 0.1), WHITE, 0.85)
    if c.get("scarf"):
        toon(ctx, rrect(cx - rx * 0.92, scarf_y - 5, rx * 1.84, 10, 5), c["scarf"], LW * 0.8, gloss=0)
        for i in range(3):
            flat(ctx, rrect(cx - rx * 0.6 + i * rx * 0.5, scarf_y - 5, rx * 0.18, 10, 2), UI["red"], 0.8)
    ex, ey = cx + rx * 0.18, cy - ry * 0.38
    er = min(rx, ry) * 0.36
    if c.get("beard"):
        toon(ctx, poly([(ex - rx * 0.75, ey + er * 0.9), (ex + rx * 0.75, ey + er * 0.9), (ex + rx * 0.55, ey + er * 3.2),
                        (ex + rx * 0.2, ey + er * 3.9), (ex, ey + er * 3.4), (ex - rx * 0.2, ey + er * 3.9),
                        (ex - rx * 0.55, ey + er * 3.2)], 0.6), c["beard"], LW * 0.9, gloss=0.15)
    if c.get("badge"):
        toon(ctx, star(cx - rx * 0.45, cy + ry * 0.45, rx * 0.26, rx * 0.12), c["badge"], LW * 0.7, gloss=0.3)
    _eyes(ctx, pose["eyes"], ex, ey, er, pose["look"])
    if c.get("lashes") and pose["eyes"] not in ("closed", "dizzy"):
        for d in (-1, 1):
            x = ex + d * er * 1.05
            for k in (-1, 0, 1):
                line(ctx, [(x + k * er * 0.35, ey - er * 0.95), (x + k * er * 0.5, ey - er * 1.35)], INK, 1.8)
    for d in (-1, 1):
        flat(ctx, ellipse(ex + d * er * 2.4, ey + er * 1.5, er * 0.5, er * 0.3), UI["pink"], 0.55)
    _mouth(ctx, pose["mouth"], ex + 1, ey + er * 2.0, er * 0.75)
    _hat(ctx, c, cx + rx * 0.05, cy - ry - 2, rx)
    if props_front:
        props_front(ctx, anchors)
    anchors["hand"] = _arm(ctx, c, (cx + rx * 0.78, sh_y), arm_len, pose["arm_f"], pose["elbow"], limbw)
    ctx.restore()


# ---- poses ---------------------------------------------------------------------------------------

def run_pose(t):
    s = math.sin(2 * math.pi * t)
    c = math.cos(2 * math.pi * t)
    return dict(leg_f=38 * s, leg_b=-38 * s, knee=-25 * max(0.0, c), arm_f=-50 * s, arm_b=50 * s, elbow=35,
                tilt=8, dy=-3.5 * abs(c), phase=t, mouth="smile", look=(0.6, 0.1))


def ice_pose(t):
    s = math.sin(2 * math.pi * t)
    return dict(leg_f=45 + 12 * s, leg_b=-40 + 12 * s, knee=0, arm_f=130 - 35 * s, arm_b=-130 + 35 * s, elbow=20 * s,
                tilt=-10 + 10 * s, dy=0, eyes="wide", mouth="o", phase=t, look=(0.0, -0.5))


def mud_pose(t):
    s = math.sin(2 * math.pi * t)
    return dict(leg_f=15 * s, leg_b=-15 * s, knee=-20, arm_f=40 + 15 * s, arm_b=-10 + 15 * s, elbow=25,
                tilt=14, dy=4 + 1.5 * abs(s), sy=0.96 + 0.03 * s, eyes="squint", mouth="grit", phase=t)


def landing_pose(t):
    # impact squash, rebound stretch, settle
    k = math.sin(math.pi * min(1.0, t * 1.6)) * (1 - t)
    squash = 1 - 0.32 * math.exp(-6 * t) * math.cos(7 * t)
    return dict(sy=squash, sx=2 - squash * 0.98, leg_f=30 * k + 10, leg_b=-30 * k - 10, knee=-30 * k,
                arm_f=80 * (1 - t) + 12, arm_b=-80 * (1 - t) - 12, eyes="squint" if t < 0.3 else "open",
                mouth="open" if t < 0.3 else "smile")


STANDING = dict(mouth="smile")
FALLING = dict(arm_f=160, arm_b=-160, elbow=15, reach=1.5, leg_f=25, leg_b=-20, knee=20, eyes="wide", mouth="o",
               look=(0, -0.6), dy=6)
LADDER = dict(arm_f=172, arm_b=-172, elbow=-6, reach=1.55, dy=8, leg_f=-20, leg_b=20, knee=-50, eyes="open", mouth="smile", look=(0, -0.5))
SUPERMAN = dict(arm_f=150, arm_b=-40, elbow=0, reach=1.3, leg_f=-55, leg_b=-65, knee=0, tilt=22, dx=-12, dy=4,
                eyes="squint", mouth="grin",
                look=(0.8, -0.3))
ANCHOR = dict(arm_f=40, arm_b=20, elbow=-40, reach=1.1, dy=-8, leg_f=-30, leg_b=30, knee=-40, eyes="squint", mouth="grit", tilt=0,
              look=(0, 0.7))
POGO = dict(arm_f=75, arm_b=40, elbow=-50, leg_f=14, leg_b=-4, knee=0, eyes="open", mouth="grin", dy=-14)
TOYCAR = dict(arm_f=70, arm_b=50, elbow=-30, leg_f=80, leg_b=80, knee=-70, eyes="open", mouth="grin", dy=-2)
TRAP = dict(arm_f=125, arm_b=-125, elbow=-30, leg_f=30, leg_b=-30, knee=30, eyes="dizzy", mouth="wavy")


def sparks(ctx, a, k, color=UI["yellow"]):
    cx, cy, rx, ry = a["cx"], a["cy"], a["rx"], a["ry"]
    for i in range(6):
        ang = i * math.pi / 3 + k * 0.5
        x0, y0 = cx + math.cos(ang) * (rx + 4), cy + math.sin(ang) * (ry + 4)
        x1, y1 = cx + math.cos(ang) * (rx + 16), cy + math.sin(ang) * (ry + 16)
        mx, my = (x0 + x1) / 2 + math.sin(ang) * 5, (y0 + y1) / 2 - math.cos(ang) * 5
        line(ctx, [(x0, y0), (mx, my), (x1, y1)], INK, 5)
        line(ctx, [(x0, y0), (mx, my), (x1, y1)], color, 2.4)


def mud_puddle(ctx, a, t):
    x, y = a["cx"], a["foot_y"] + 2
    toon(ctx, poly([(x - 40, y + 2), (x - 30, y - 8), (x - 12, y - 10), (x + 8, y - 9), (x + 30, y - 8), (x + 42, y + 2),
                    (x + 20, y + 8), (x - 20, y + 8)], 0.8), hexc("7a4b25"), LW, gloss=0.2)
    for i in range(3):
        ph = (t + i / 3.0) % 1.0
        bx = x - 30 + i * 28 + ph * 8
        by = y - 10 - 22 * math.sin(math.pi * ph)
        toon(ctx, circle(bx, by, 3.2 * (1 - ph * 0.5)), hexc("8a5a2e"), LW * 0.6, gloss=0)


def ice_patch(ctx, a, t):
    x, y = a["cx"], a["foot_y"] + 4
    toon(ctx, rrect(x - 44, y - 3, 88, 7, 3.5), hexc("bdefff"), LW * 0.8, gloss=0.5)
    for i in range(3):
        xx = x - 40 - 10 * i - (t * 20) % 10
        line(ctx, [(xx, y - 12 + i * 5), (xx - 10, y - 12 + i * 5)], WHITE, 2.5)


def dust_puffs(ctx, a, t):
    if t > 0.8:
        return
    x, y = a["cx"], a["foot_y"]
    for d in (-1, 1):
        for i in range(2):
            r = (4 + 6 * t) * (1 - i * 0.3)
            toon(ctx, circle(x + d * (22 + 30 * t + i * 10), y - 3 - i * 4, r), hexc("efe6d6"), LW * 0.6, shade=0.9,
                 gloss=0)


def car_front(ctx, a, t):
    x, y = a["cx"], a["foot_y"] - 6
    icons.toy_car(ctx, x, y, 48, spin=t, color=UI["red"])


def pogo_under(ctx, a, t):
    """A pogo stick from the hands down past the feet: handle, foot pegs and spring."""
    x = a["cx"] + a["rx"] * 0.55
    top, peg, bottom = a["sh_y"] + 4, a["foot_y"] - 1, min(FRAME_H - 3, a["foot_y"] + 16)
    toon(ctx, rrect(x - 2.5, top, 5, bottom - top - 6, 2), hexc("d8d8d8"), LW * 0.8, gloss=0)
    toon(ctx, rrect(x - 12, top - 3, 24, 6, 3), UI["red"], LW * 0.8, gloss=0)
    toon(ctx, rrect(x - 16, peg - 2, 32, 5, 2.5), hexc("3a86ff"), LW * 0.8, gloss=0)
    n = 4
    pts = [(x + (4 if i % 2 else -4), peg + 4 + (bottom - peg - 6) * i / n) for i in range(n + 1)]
    line(ctx, pts, INK, 4.5)
    line(ctx, pts, hexc("c0c8d0"), 2)
    toon(ctx, ellipse(x, bottom - 1.5, 6, 2.5), INK, 0, shade=0, gloss=0)


def anchor_front(ctx, a, t):
    icons.anchor(ctx, a["cx"] + a["rx"] * 0.75, a["cy"] + a["ry"] * 0.55, 26)


def ladder_behind(ctx, a, t):
    x0, x1 = a["cx"] - 30, a["cx"] + 30
    for x in (x0, x1):
        toon(ctx, rrect(x - 3.5, 2, 7, FRAME_H - 4, 3), UI["wood"], LW * 0.8, gloss=0)
    for i in range(5):
        y = 10 + i * 24
        toon(ctx, rrect(x0, y, x1 - x0, 5, 2.5), UI["wood"], LW * 0.7, gloss=0)
