"""The game-over screen's buttons."""
from art import icons, ui
from art.palette import UI, WHITE
from sheets import frame

SHEET = "user_interface/game_over/gameoverSprites.plist"


def _btn(ctx, w, h, color, icon, *args):
    ui.button(ctx, w, h, color, icon, "left", *args)


def frames():
    return [frame("btn_home01.png", 230, 96, _btn, UI["orange"], icons.home),
            frame("btn_boost01.png", 230, 96, _btn, UI["purple"], icons.thunderbolt),
            frame("btn_play01_go.png", 230, 96, _btn, UI["green"], icons.play, WHITE)]
