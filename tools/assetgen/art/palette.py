"""Colours: the shared ink and UI colours, one palette per stage theme and one per character."""


def hexc(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def darker(c, f=0.75):
    return tuple(x * f for x in c)


def lighter(c, f=0.35):
    return mix(c, (1.0, 1.0, 1.0), f)


INK = hexc("2b1b14")          # outlines everywhere
WHITE = (1.0, 1.0, 1.0)
SHADOW = (0.0, 0.0, 0.0)

UI = {
    "wood": hexc("b86b2d"), "wood_dark": hexc("7d4419"), "cream": hexc("fff1cf"),
    "green": hexc("5fc63b"), "green_dark": hexc("338a22"), "orange": hexc("ff9d1e"),
    "red": hexc("e8443a"), "blue": hexc("3aa7e8"), "blue_dark": hexc("1f6fb0"),
    "yellow": hexc("ffd43b"), "purple": hexc("9b5de5"), "grey": hexc("8d99a6"),
    "pink": hexc("ff7eb6"), "gold": hexc("ffc930"), "gold_dark": hexc("c7831a"),
    "sky": hexc("8fd3ff"), "panel": hexc("fbe3a8"), "panel_dark": hexc("d59a4a"),
}

# Stage themes: sky (top, bottom), wall stone, wall dark, accent, decoration colours
THEMES = {
    "pirate": {"sky": (hexc("6fc3ee"), hexc("e6f7ff")), "wall": hexc("9c6a3c"),
               "wall2": hexc("6f4424"), "accent": hexc("d9343a"), "deco": hexc("3f9b4b"),
               "ground": hexc("f0d28a"), "sea": hexc("2f8fc9")},
    "stone_age": {"sky": (hexc("f7b267"), hexc("fde4c3")), "wall": hexc("a29a8c"),
                  "wall2": hexc("6f675c"), "accent": hexc("e07a35"), "deco": hexc("6a9a3a"),
                  "ground": hexc("c79b63"), "sea": hexc("8bb174")},
    "egyptian": {"sky": (hexc("ffcf7a"), hexc("fff3cf")), "wall": hexc("e3b35f"),
                 "wall2": hexc("b07d34"), "accent": hexc("2e86c1"), "deco": hexc("4a9e5c"),
                 "ground": hexc("f2cd80"), "sea": hexc("d9a441")},
    "food_factory": {"sky": (hexc("ffd6e7"), hexc("fff4f8")), "wall": hexc("9fb8c8"),
                     "wall2": hexc("5f7d92"), "accent": hexc("ff6f91"), "deco": hexc("ffc75f"),
                     "ground": hexc("c9d6df"), "sea": hexc("f9a03f")},
    "futuristic": {"sky": (hexc("20175a"), hexc("5a3fa8")), "wall": hexc("4b5d8a"),
                   "wall2": hexc("2c3659"), "accent": hexc("39f0ff"), "deco": hexc("ff4fd8"),
                   "ground": hexc("3a2f7a"), "sea": hexc("39f0ff")},
    "endless": {"sky": (hexc("5ab8f5"), hexc("d7f0ff")), "wall": hexc("ffffff"),
                "wall2": hexc("cfe7f7"), "accent": hexc("ff7a59"), "deco": hexc("ffd43b"),
                "ground": hexc("ffffff"), "sea": hexc("9ad7ff")},
}
