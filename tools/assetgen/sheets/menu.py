"""Menu screens: main menu, settings and profile pieces, the character portraits."""
from art import icons, ui
from art.palette import UI, WHITE
from sheets import frame, picture
from sheets._screens import *  # noqa: F401,F403

SHEET = "user_interface/menuSprites.plist"
ROTATE = True

PORTRAITS = ("mungo", "rusko", "hank", "nimbo", "bobbin")


def frames():
    out = [
        frame("user_interface/edge01.png", 768, 1024, _edge),
        frame("light01.png", 420, 420, _light),
        frame("top01.png", 768, 110, _top),
        frame("btn_arcard01.png", 360, 150, _mode_button, UI["red"], "arcade"),
        frame("btn_endless01.png", 360, 150, _mode_button, UI["blue"], "endless"),
        frame("btn_shop01.png", 230, 96, lambda c, w, h: ui.button(c, w, h, UI["orange"], icons.cart, "left")),
        frame("user_interface/index-2.png", 90, 90, _icon_round, UI["gold"], icons.trophy),
        frame("user_interface/index-3.png", 90, 90, _icon_round, UI["blue"], icons.podium),
        frame("user_interface/index-4.png", 90, 90, _icon_round, UI["red"], icons.calendar),
        frame("icon_home01.png", 90, 90, _icon_round, UI["green"], icons.home),
        frame("icon_setting01.png", 90, 90, _icon_round, UI["grey"], icons.gear, WHITE),
        frame("game_control_box.png", 730, 170, _box),
        frame("user_interface/settings/sound_music_box.png", 700, 130, _box),
        frame("user_interface/settings/sound_music_box_b.png", 200, 70, _track),
        frame("aero.png", 60, 60, _aero),
        frame("buttons.png", 120, 60, _buttons_pic),
        frame("character_select.png", 700, 200, _board),
        frame("tio01.png", 340, 110, _plaque, UI["blue"]),
    ]
    out += [frame("%s.png" % who, 290, 318, portrait, who) for who in PORTRAITS]
    return out


def files():
    return [picture("user_interface/profile/%s.png" % who, 290, 318, portrait, who)
            for who in ("pipkin", "dottie", "barley")] + \
        [picture("user_interface/edge01.png", 768, 1024, _edge),
         picture("user_interface/settings/sound_music_box.png", 700, 130, _box),
         picture("user_interface/settings/sound_music_box_b.png", 200, 70, _track)] + \
        [picture("user_interface/index-%d.png" % n, 90, 90, _icon_round, col, fn)
         for n, col, fn in ((2, UI["gold"], icons.trophy), (3, UI["blue"], icons.podium), (4, UI["red"], icons.calendar))]
