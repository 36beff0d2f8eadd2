"""One module per sprite sheet (plus the loose pictures that belong with it).

A sheet module defines:
  SHEET    the plist path inside a resource set ("user_interface/genericSprites.plist"),
           or None for a module that only writes loose pictures;
  TEXTURE  optional texture path (default: the plist path with .png);
  ROTATE   optional, True lets the packer turn frames by 90 degrees;
  frames() a list of Frame, drawn in design points;
  files()  optional list of Picture, written as loose images in every resource set.
"""
from collections import namedtuple

Frame = namedtuple("Frame", "name w h draw args")
Picture = namedtuple("Picture", "path w h draw args")


def frame(name, w, h, draw, *args):
    return Frame(name, float(w), float(h), draw, args)


def picture(path, w, h, draw, *args):
    return Picture(path, float(w), float(h), draw, args)


# Every sheet module, in build order (the big ones first so the pool stays busy).
MODULES = [
    "char_mungo", "char_rusko", "char_pipkin", "char_hank", "char_dottie", "char_barley",
    "char_nimbo", "char_bobbin", "items", "gadgets", "food",
    "platform", "obstacles", "gameplay",
    "bg_pirate", "bg_stone_age", "bg_egyptian", "bg_food_factory", "bg_futuristic_city", "bg_endless",
    "generic", "missions", "gameover", "menu", "stage", "pictures",
]
