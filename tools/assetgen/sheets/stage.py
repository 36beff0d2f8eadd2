"""The stage and checkpoint selection screens."""
from sheets import frame, picture
from sheets._stage import (CHECKPOINT_KINDS, border_strip, bubble, kind_picture, map_button, photo_frame,
                           round_bubble, side_arrow)

SHEET = "user_interface/stage/stageSprites.plist"
ROTATE = True


def frames():
    out = [frame("%s_map.png" % k, 300, 230, map_button, k) for k in ("pirate", "stone", "egyptian", "food", "futuristic")]
    out += [
        frame("mungo_bubble.png", 300, 220, bubble),
        frame("checkpoint_bubble.png", 220, 220, round_bubble),
        frame("stage_border.png", 768, 110, border_strip),
        frame("character_select_arrow_left.png", 90, 90, side_arrow, -1),
        frame("character_select_arrow_right.png", 90, 90, side_arrow, 1),
        frame("checkpoint/frame.png", 250, 200, photo_frame),
    ]
    out += [frame("checkpoint/frame_%s_image.png" % k, 210, 160, kind_picture, k) for k in CHECKPOINT_KINDS]
    return out


def files():
    out = [picture("checkpoint/frame.png", 250, 200, photo_frame)]
    out += [picture("checkpoint/frame_%s_image.png" % k, 210, 160, kind_picture, k) for k in CHECKPOINT_KINDS]
    return out
