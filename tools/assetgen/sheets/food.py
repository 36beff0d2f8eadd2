"""The daily challenge's meals, one picture per meal name."""
import math

from art.palette import INK, UI, WHITE, hexc, darker, lighter
from art.shapes import circle, ellipse, flat, glow, line, poly, rrect, star, stroke, toon
from sheets import frame

SHEET = "objects/food/foodSprites.plist"
S = 72.0


def _plate(ctx, cx, cy, s):
    toon(ctx, ellipse(cx, cy + s * 0.55, s * 0.95, s * 0.3), WHITE, 2.5, shade=0.85, gloss=0)


def _bowl(ctx, cx, cy, s, soup, top=None):
    toon(ctx, ellipse(cx, cy - s * 0.05, s * 0.85, s * 0.25), soup, 2.5, gloss=0.2)
    if top:
        top(ctx, cx, cy, s)
    toon(ctx, poly([(cx - s * 0.9, cy - s * 0.05), (cx + s * 0.9, cy - s * 0.05), (cx + s * 0.55, cy + s * 0.6),
                    (cx - s * 0.55, cy + s * 0.6)], 0.4), hexc("f2f2f2"), 2.5)
    flat(ctx, rrect(cx - s * 0.7, cy + s * 0.15, s * 1.4, s * 0.12, 2), UI["blue"], 0.8)


def _cup(ctx, cx, cy, s, drink, straw=False, lid=False, col=WHITE):
    toon(ctx, poly([(cx - s * 0.5, cy - s * 0.65), (cx + s * 0.5, cy - s * 0.65), (cx + s * 0.38, cy + s * 0.8),
                    (cx - s * 0.38, cy + s * 0.8)], 0.15), col, 2.5)
    flat(ctx, poly([(cx - s * 0.47, cy - s * 0.4), (cx + s * 0.47, cy - s * 0.4), (cx + s * 0.4, cy + s * 0.55),
                    (cx - s * 0.4, cy + s * 0.55)], 0.1), drink)
    if straw:
        line(ctx, [(cx + s * 0.1, cy - s * 0.5), (cx + s * 0.3, cy - s * 1.0), (cx + s * 0.55, cy - s * 1.0)], INK, 5)
        line(ctx, [(cx + s * 0.1, cy - s * 0.5), (cx + s * 0.3, cy - s * 1.0), (cx + s * 0.55, cy - s * 1.0)],
             UI["red"], 2.5)
    if lid:
        toon(ctx, rrect(cx - s * 0.58, cy - s * 0.8, s * 1.16, s * 0.2, s * 0.08), lighter(drink, 0.3), 2.2, gloss=0)


def cheeseburger(ctx, cx, cy, s):
    toon(ctx, ellipse(cx, cy + s * 0.45, s * 0.85, s * 0.22), hexc("e0a050"), 2.5)
    toon(ctx, rrect(cx - s * 0.88, cy + s * 0.05, s * 1.76, s * 0.3, s * 0.15), hexc("7a3e1d"), 2.5)
    toon(ctx, poly([(cx - s * 0.9, cy), (cx + s * 0.9, cy), (cx + s * 0.6, cy + s * 0.22), (cx + s * 0.2, cy + s * 0.08),
                    (cx - s * 0.3, cy + s * 0.25), (cx - s * 0.7, cy + s * 0.1)], 0.2), UI["yellow"], 2)
    line(ctx, [(cx - s * 0.85, cy - s * 0.05), (cx + s * 0.85, cy - s * 0.05)], hexc("5fc63b"), 4)
    ctx.save()
    ctx.new_path()
    ctx.arc(cx, cy - s * 0.08, s * 0.85, math.pi, 2 * math.pi)
    ctx.close_path()
    p = ctx.copy_path()
    ctx.restore()
    toon(ctx, lambda k: k.append_path(p), hexc("f0b45a"), 2.5)
    for dx, dy in ((-0.4, -0.45), (0, -0.6), (0.4, -0.4), (0.2, -0.25), (-0.2, -0.3)):
        flat(ctx, ellipse(cx + dx * s, cy + dy * s, s * 0.05, s * 0.03), WHITE)


def strawberry_sundae(ctx, cx, cy, s):
    toon(ctx, poly([(cx - s * 0.6, cy - s * 0.1), (cx + s * 0.6, cy - s * 0.1), (cx + s * 0.15, cy + s * 0.45),
                    (cx - s * 0.15, cy + s * 0.45)], 0.2), hexc("cfefff"), 2.5)
    toon(ctx, rrect(cx - s * 0.08, cy + s * 0.4, s * 0.16, s * 0.3, 2), hexc("cfefff"), 2)
    toon(ctx, ellipse(cx, cy + s * 0.75, s * 0.4, s * 0.1), hexc("cfefff"), 2)
    for dx, dy, col in ((-0.3, -0.2, hexc("ffb3c6")), (0.3, -0.2, hexc("fff1cf")), (0, -0.45, hexc("ff8fab"))):
        toon(ctx, circle(cx + dx * s, cy + dy * s, s * 0.3), col, 2.2)
    toon(ctx, ellipse(cx, cy - s * 0.85, s * 0.16, s * 0.2), UI["red"], 2)


def coffee(ctx, cx, cy, s):
    for i in range(3):
        line(ctx, [(cx - s * 0.25 + i * s * 0.25, cy - s * 0.55), (cx - s * 0.15 + i * s * 0.25, cy - s * 0.8),
                   (cx - s * 0.25 + i * s * 0.25, cy - s * 1.0)], hexc("bbbbbb"), 2.5)
    stroke(ctx, ellipse(cx + s * 0.62, cy + s * 0.05, s * 0.22, s * 0.25), INK, 6)
    stroke(ctx, ellipse(cx + s * 0.62, cy + s * 0.05, s * 0.22, s * 0.25), WHITE, 2.5)
    toon(ctx, rrect(cx - s * 0.6, cy - s * 0.45, s * 1.2, s * 1.0, s * 0.3), WHITE, 2.5)
    flat(ctx, ellipse(cx, cy - s * 0.4, s * 0.5, s * 0.1), hexc("6f3b1d"))
    toon(ctx, ellipse(cx, cy + s * 0.65, s * 0.85, s * 0.14), WHITE, 2.2, gloss=0)


def blueberry_muffin(ctx, cx, cy, s):
    toon(ctx, poly([(cx - s * 0.6, cy), (cx + s * 0.6, cy), (cx + s * 0.45, cy + s * 0.75), (cx - s * 0.45, cy + s * 0.75)],
                   0.1), UI["blue"], 2.5)
    for i in range(5):
        line(ctx, [(cx - s * 0.45 + i * s * 0.22, cy + s * 0.05), (cx - s * 0.4 + i * s * 0.2, cy + s * 0.7)],
             darker(UI["blue"], 0.7), 1.5)
    toon(ctx, ellipse(cx, cy - s * 0.15, s * 0.78, s * 0.5), hexc("e8b86a"), 2.5)
    for dx, dy in ((-0.35, -0.2), (0.1, -0.4), (0.4, -0.1), (-0.05, 0.0), (-0.4, -0.45)):
        toon(ctx, circle(cx + dx * s, cy + dy * s, s * 0.09), hexc("4a3fa8"), 1.2, gloss=0)


def sausage_roll(ctx, cx, cy, s):
    toon(ctx, rrect(cx - s * 0.85, cy - s * 0.35, s * 1.7, s * 0.7, s * 0.35), hexc("f0c070"), 2.5)
    for i in range(4):
        line(ctx, [(cx - s * 0.5 + i * s * 0.33, cy - s * 0.3), (cx - s * 0.6 + i * s * 0.33, cy + s * 0.3)],
             hexc("c08a3a"), 2)
    toon(ctx, ellipse(cx + s * 0.85, cy, s * 0.15, s * 0.3), hexc("c0503a"), 2)


def cheese_cake(ctx, cx, cy, s):
    toon(ctx, poly([(cx - s * 0.85, cy + s * 0.5), (cx + s * 0.8, cy + s * 0.1), (cx + s * 0.8, cy - s * 0.2),
                    (cx - s * 0.85, cy + s * 0.15)], 0.05), hexc("fff0b8"), 2.5)
    toon(ctx, poly([(cx - s * 0.85, cy + s * 0.5), (cx + s * 0.8, cy + s * 0.1), (cx + s * 0.8, cy + s * 0.3),
                    (cx - s * 0.85, cy + s * 0.7)], 0.05), hexc("c98a4a"), 2.5)
    toon(ctx, poly([(cx - s * 0.85, cy + s * 0.15), (cx + s * 0.8, cy - s * 0.2), (cx + s * 0.4, cy - s * 0.45)], 0.1),
         hexc("ff6f91"), 2.2)


def soup(colour, bits):
    def draw(ctx, cx, cy, s):
        def top(c, x, y, k):
            for dx, dy, col in bits:
                toon(c, circle(x + dx * k, y - s * 0.05 + dy * k, k * 0.1), col, 1.2, gloss=0)
        _bowl(ctx, cx, cy, s, colour, top)
    return draw


def meatloaf(ctx, cx, cy, s):
    _plate(ctx, cx, cy, s)
    toon(ctx, rrect(cx - s * 0.7, cy - s * 0.25, s * 1.4, s * 0.7, s * 0.2), hexc("8a4a2a"), 2.5)
    line(ctx, [(cx - s * 0.55, cy - s * 0.2), (cx - s * 0.2, cy - s * 0.05), (cx + s * 0.2, cy - s * 0.2),
               (cx + s * 0.55, cy - s * 0.05)], UI["red"], 4)


def spagetti_bowl(ctx, cx, cy, s):
    def top(c, x, y, k):
        for i in range(5):
            stroke(c, ellipse(x - k * 0.35 + i * k * 0.18, y - k * 0.15, k * 0.25, k * 0.12), hexc("f4d06f"), 2.5)
        toon(c, circle(x, y - k * 0.3, k * 0.2), hexc("b33a2a"), 1.5)
    _bowl(ctx, cx, cy, s, hexc("f4d06f"), top)


def drink(colour, straw=True, lid=False, cup=WHITE):
    def draw(ctx, cx, cy, s):
        _cup(ctx, cx, cy, s, colour, straw, lid, cup)
    return draw


def sunny_eggs(ctx, cx, cy, s):
    _plate(ctx, cx, cy - s * 0.3, s)
    for dx in (-0.35, 0.35):
        toon(ctx, poly([(cx + dx * s + s * 0.4 * math.cos(a) * (1 + 0.15 * math.sin(3 * a)),
                         cy + s * 0.05 + s * 0.3 * math.sin(a)) for a in [i * math.pi / 6 for i in range(12)]], 0.8),
             WHITE, 2.2, shade=0.9)
        toon(ctx, circle(cx + dx * s, cy + s * 0.02, s * 0.15), UI["orange"], 2)


def sausage(ctx, cx, cy, s):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-0.4)
    toon(ctx, rrect(-s * 0.85, -s * 0.25, s * 1.7, s * 0.5, s * 0.25), hexc("c0503a"), 2.5)
    for i in range(3):
        line(ctx, [(-s * 0.4 + i * s * 0.4, -s * 0.12), (-s * 0.3 + i * s * 0.4, s * 0.05)], hexc("ffb08a"), 2)
    ctx.restore()


def toast(ctx, cx, cy, s):
    toon(ctx, poly([(cx - s * 0.65, cy + s * 0.75), (cx - s * 0.65, cy - s * 0.2), (cx - s * 0.75, cy - s * 0.6),
                    (cx - s * 0.3, cy - s * 0.85), (cx + s * 0.3, cy - s * 0.85), (cx + s * 0.75, cy - s * 0.6),
                    (cx + s * 0.65, cy - s * 0.2), (cx + s * 0.65, cy + s * 0.75)], 0.4), hexc("c9843a"), 2.5)
    flat(ctx, rrect(cx - s * 0.5, cy - s * 0.55, s * 1.0, s * 1.15, s * 0.2), hexc("f6d58e"))
    toon(ctx, rrect(cx - s * 0.25, cy - s * 0.15, s * 0.5, s * 0.35, s * 0.08), hexc("fff1a8"), 1.5, gloss=0)


def chocolate_donut(ctx, cx, cy, s):
    toon(ctx, ellipse(cx, cy, s * 0.85, s * 0.7), hexc("e8b86a"), 2.5)
    toon(ctx, poly([(cx + s * 0.75 * math.cos(a) * (1 + 0.06 * math.sin(5 * a)),
                     cy - s * 0.05 + s * 0.6 * math.sin(a)) for a in [i * math.pi / 8 for i in range(16)]], 0.8),
         hexc("5a2e12"), 2)
    toon(ctx, ellipse(cx, cy - s * 0.03, s * 0.25, s * 0.18), WHITE, 2, shade=0.7, gloss=0)
    for i, col in enumerate((UI["pink"], UI["yellow"], UI["blue"], UI["green"], WHITE, UI["pink"])):
        a = i * 1.05 + 0.3
        x, y = cx + math.cos(a) * s * 0.52, cy + math.sin(a) * s * 0.42
        line(ctx, [(x - 2.5, y), (x + 2.5, y + 1.5)], col, 2.2)


def handful_skittles(ctx, cx, cy, s):
    cols = (UI["red"], UI["orange"], UI["yellow"], UI["green"], UI["purple"], UI["red"], UI["green"])
    spots = ((-0.45, 0.2), (0.0, 0.3), (0.45, 0.2), (-0.25, -0.15), (0.25, -0.15), (0.0, -0.5), (-0.6, -0.3))
    for (dx, dy), col in zip(spots, cols):
        toon(ctx, ellipse(cx + dx * s, cy + dy * s, s * 0.24, s * 0.2), col, 2)
        flat(ctx, circle(cx + dx * s, cy + dy * s, s * 0.05), WHITE, 0.7)


def chips_bag(ctx, cx, cy, s):
    toon(ctx, poly([(cx - s * 0.6, cy - s * 0.8), (cx + s * 0.6, cy - s * 0.8), (cx + s * 0.7, cy + s * 0.8),
                    (cx - s * 0.7, cy + s * 0.8)], 0.2), UI["red"], 2.5)
    toon(ctx, ellipse(cx, cy, s * 0.35, s * 0.3), UI["yellow"], 2)
    for d in (-1, 1):
        line(ctx, [(cx - s * 0.6, cy + d * s * 0.7), (cx + s * 0.6, cy + d * s * 0.7)], darker(UI["red"], 0.7), 2)


def coke_can(ctx, cx, cy, s):
    toon(ctx, rrect(cx - s * 0.45, cy - s * 0.8, s * 0.9, s * 1.6, s * 0.15), UI["red"], 2.5)
    flat(ctx, rrect(cx - s * 0.45, cy - s * 0.1, s * 0.9, s * 0.2, 1), WHITE)
    toon(ctx, ellipse(cx, cy - s * 0.8, s * 0.42, s * 0.1), hexc("d0d0d0"), 2, gloss=0)


def pretzel(ctx, cx, cy, s):
    for path_w, col in ((s * 0.34, INK), (s * 0.22, hexc("b86b2d"))):
        ctx.save()
        ctx.new_path()
        ctx.move_to(cx - s * 0.7, cy + s * 0.6)
        ctx.curve_to(cx - s * 1.0, cy - s * 0.6, cx + s * 0.2, cy - s * 0.8, cx + s * 0.1, cy + s * 0.1)
        ctx.curve_to(cx, cy + s * 0.5, cx - s * 0.3, cy + s * 0.4, cx + s * 0.7, cy + s * 0.6)
        ctx.move_to(cx + s * 0.7, cy + s * 0.6)
        ctx.curve_to(cx + s * 1.0, cy - s * 0.6, cx - s * 0.2, cy - s * 0.8, cx - s * 0.1, cy + s * 0.1)
        ctx.curve_to(cx, cy + s * 0.5, cx + s * 0.3, cy + s * 0.4, cx - s * 0.7, cy + s * 0.6)
        ctx.set_line_width(path_w)
        ctx.set_source_rgb(*col)
        ctx.stroke()
        ctx.restore()
    for dx, dy in ((-0.5, -0.2), (0.5, -0.2), (0, 0.3), (-0.2, -0.5), (0.3, -0.5)):
        flat(ctx, rrect(cx + dx * s, cy + dy * s, 3, 2, 1), WHITE)


def hot_dog(ctx, cx, cy, s):
    toon(ctx, rrect(cx - s * 0.85, cy - s * 0.05, s * 1.7, s * 0.5, s * 0.25), hexc("f0c070"), 2.5)
    toon(ctx, rrect(cx - s * 0.95, cy - s * 0.25, s * 1.9, s * 0.35, s * 0.17), hexc("c0503a"), 2.5)
    line(ctx, [(cx - s * 0.7, cy - s * 0.1), (cx - s * 0.4, cy - s * 0.2), (cx - s * 0.1, cy - s * 0.1),
               (cx + s * 0.2, cy - s * 0.2), (cx + s * 0.5, cy - s * 0.1), (cx + s * 0.75, cy - s * 0.2)], UI["yellow"], 3)
    toon(ctx, rrect(cx - s * 0.85, cy + s * 0.05, s * 1.7, s * 0.45, s * 0.22), hexc("e8b060"), 2.5)


def fries(ctx, cx, cy, s):
    for i in range(6):
        x = cx - s * 0.45 + i * s * 0.18
        toon(ctx, rrect(x - s * 0.07, cy - s * (0.85 - (i % 2) * 0.15), s * 0.14, s * 0.9, 2), UI["yellow"], 1.8, gloss=0)
    toon(ctx, poly([(cx - s * 0.6, cy - s * 0.2), (cx + s * 0.6, cy - s * 0.2), (cx + s * 0.45, cy + s * 0.8),
                    (cx - s * 0.45, cy + s * 0.8)], 0.1), UI["red"], 2.5)
    toon(ctx, circle(cx, cy + s * 0.3, s * 0.18), UI["yellow"], 1.8, gloss=0)


def banana_bread(ctx, cx, cy, s):
    toon(ctx, rrect(cx - s * 0.85, cy - s * 0.3, s * 1.7, s * 0.85, s * 0.2), hexc("a8652a"), 2.5)
    flat(ctx, rrect(cx - s * 0.75, cy - s * 0.15, s * 1.5, s * 0.62, s * 0.12), hexc("e8c07a"))
    for dx in (-0.4, 0.0, 0.4):
        toon(ctx, circle(cx + dx * s, cy + s * 0.15, s * 0.1), hexc("fff1a8"), 1.2, gloss=0)
    ctx.save()
    ctx.translate(cx + s * 0.2, cy - s * 0.5)
    ctx.rotate(-0.3)
    toon(ctx, poly([(-s * 0.5, 0), (0, s * 0.12), (s * 0.5, -s * 0.1), (s * 0.4, s * 0.05), (0, s * 0.25),
                    (-s * 0.5, s * 0.1)], 0.5), UI["yellow"], 2)
    ctx.restore()


def apple(ctx, cx, cy, s):
    line(ctx, [(cx, cy - s * 0.5), (cx + s * 0.1, cy - s * 0.9)], INK, 5)
    line(ctx, [(cx, cy - s * 0.5), (cx + s * 0.1, cy - s * 0.9)], hexc("7a4b25"), 2)
    toon(ctx, ellipse(cx + s * 0.35, cy - s * 0.8, s * 0.25, s * 0.12), UI["green"], 2, gloss=0)
    toon(ctx, poly([(cx, cy - s * 0.5), (cx + s * 0.5, cy - s * 0.7), (cx + s * 0.85, cy - s * 0.1),
                    (cx + s * 0.5, cy + s * 0.75), (cx, cy + s * 0.6), (cx - s * 0.5, cy + s * 0.75),
                    (cx - s * 0.85, cy - s * 0.1), (cx - s * 0.5, cy - s * 0.7)], 0.7), UI["red"], 2.5)


def pbj_sandwich(ctx, cx, cy, s):
    for dy, col in ((0.25, hexc("f6d58e")), (0.05, hexc("9b2d5a")), (-0.05, hexc("c98a3a")), (-0.25, hexc("f6d58e"))):
        toon(ctx, poly([(cx - s * 0.85, cy + dy * s + s * 0.3), (cx + s * 0.85, cy + dy * s + s * 0.3),
                        (cx, cy + dy * s - s * 0.5)], 0.15), col, 2.2, gloss=0)


def salad(ctx, cx, cy, s):
    def top(c, x, y, k):
        for dx, dy, col in ((-0.4, -0.15, UI["green"]), (0.0, -0.3, hexc("8fdc5a")), (0.4, -0.15, UI["green"]),
                            (-0.15, -0.1, UI["red"]), (0.25, -0.05, UI["orange"])):
            toon(c, circle(x + dx * k, y + dy * k, k * 0.22), col, 1.5, gloss=0)
    _bowl(ctx, cx, cy, s, hexc("5fc63b"), top)


MEALS = {
    "cheeseburger": cheeseburger, "strawberry_sundae": strawberry_sundae, "coffee": coffee,
    "blueberry_muffin": blueberry_muffin, "sausage_roll": sausage_roll, "cheese_cake": cheese_cake,
    "borsch_soup": soup(hexc("b3263f"), ((-0.3, 0, WHITE), (0.25, -0.05, hexc("5fc63b")))),
    "salad_bowl": salad, "meatloaf": meatloaf, "spagetti_bowl": spagetti_bowl,
    "orange_juice": drink(UI["orange"]), "sunny_eggs": sunny_eggs, "sausage": sausage, "toast": toast,
    "grape_fanta": drink(UI["purple"], True, True, hexc("e4ddff")), "chocolate_donut": chocolate_donut,
    "handful_skittles": handful_skittles, "chips_bag": chips_bag, "coke_can": coke_can, "pretzel": pretzel,
    "hot_dog": hot_dog, "fries": fries, "apple_juice": drink(hexc("f2c94c"), True, False, hexc("e3f9c8")),
    "banana_bread": banana_bread, "apple": apple, "pbj_sandwich": pbj_sandwich,
}


def _meal(ctx, w, h, fn):
    glow(ctx, w / 2, h / 2, w * 0.5, WHITE, 0.6)
    fn(ctx, w / 2, h / 2, w * 0.4)


def frames():
    return [frame(name + ".png", S, S, _meal, fn) for name, fn in sorted(MEALS.items())]
