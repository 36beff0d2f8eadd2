"""Shared builders of the stage background sheets and their sky pictures."""
from art import backdrop
from sheets import frame, picture

WALL = (110, 256)
DECO = (130, 220)
TREE = (170, 320)
ROLL = (640, 800)


def _sky(ctx, w, h, theme):
    backdrop.sky(ctx, w, h, theme)


def arcade_frames(theme, wall_names=("Wall-1.png", "Wall-3.png"), deco_names=("Wall-2.png", "Wall-4.png"),
                  trees=("Tree-1.png",), wing=False, roll="1Desert_bg.png", deco=DECO, roll_size=ROLL):
    out = [frame(wall_names[0], WALL[0], WALL[1], backdrop.wall_column, theme, False)]
    if wall_names[1] and wall_names[1] != wall_names[0]:
        out.append(frame(wall_names[1], WALL[0] * 1.2, WALL[1], backdrop.wall_column, theme, True))
    out.append(frame(deco_names[0], deco[0], deco[1], backdrop.side_decoration, theme, False))
    if deco_names[1]:
        out.append(frame(deco_names[1], deco[0], deco[1], backdrop.side_decoration, theme, True))
    for i, t in enumerate(trees):
        out.append(frame(t, TREE[0], TREE[1], backdrop.tree, theme, i + 1))
    if wing:
        out.append(frame("ship-wing.png", 220, 170, lambda c, w, h: backdrop.ship_wing(c, w, h)))
    out.append(frame(roll, roll_size[0], roll_size[1], backdrop.rolling_piece, theme))
    return out


def sky_picture(path, theme):
    return picture(path, 768, 1024, _sky, theme)
