"""Frames of one character sheet ("characters/<sheet>/<sheet>.plist"): names and counts per character."""
from art import rig
from sheets import frame

# sheet word: stem, trap stem, running word, running, ice, mud, landing frames, special names
ROSTER = {
    "mungo": ("Mungo", "Mungo", "running", 20, 14, 32, 7),
    "rusko": ("rusko", "Rusko", "run", 10, 9, 17, 8),
    "pipkin": ("pipkin", "Mungo", "running", 14, 14, 32, 7),
    "hank": ("hank", "Hank", "running", 17, 9, 22, 7),
    "dottie": ("dottie", "Hank", "running", 17, 9, 32, 8),
    "barley": ("barley", "Mungo", "run", 10, 12, 30, 5),
    "nimbo": ("nimbo", "Hank", "running", 17, 9, 32, 8),
    "bobbin": ("bobbin", "Bobbin", "running", 9, 12, 20, 7),
}
# the character each trap stem shows
TRAP_OWNER = {"Mungo": "mungo", "Rusko": "rusko", "Hank": "hank", "Bobbin": "bobbin"}
FALL_NAME = {"mungo": "_fall.png", "pipkin": "_fall.png", "barley": "_fall.png"}
# The run's body is about 83 x 154 points; the rig is drawn
# 1.5 times its design size so the picture fills it, feet at the bottom of the body.
SCALE = 1.5
W, H = rig.FRAME_W * SCALE, rig.FRAME_H * SCALE


def _draw(ctx, w, h, who, pose, behind, front, t):
    b = (lambda c, a: behind(c, a, t)) if behind else None
    f = (lambda c, a: front(c, a, t)) if front else None
    ctx.scale(SCALE, SCALE)
    rig.draw(ctx, rig.FRAME_W, rig.FRAME_H, who, pose, b, f)


def _trap_draw(ctx, w, h, who, k):
    pose = dict(rig.TRAP)
    if k == 2:
        pose["tint"] = (0.25, 0.25, 0.3)
        pose["tilt"] = 4
    ctx.scale(SCALE, SCALE)
    rig.draw(ctx, rig.FRAME_W, rig.FRAME_H, who, pose, None, lambda c, a: rig.sparks(c, a, k))


def sheet_frames(who):
    stem, trap_stem, run_word, n_run, n_ice, n_mud, n_land = ROSTER[who]
    out = []

    def add(name, pose, behind=None, front=None, t=0.0):
        out.append(frame(name, W, H, _draw, who, pose, behind, front, t))

    for i in range(1, n_run + 1):
        add("running/normal/%s_%s%04d.png" % (stem, run_word, i), rig.run_pose((i - 1) / float(n_run)))
    for i in range(1, n_ice + 1):
        t = (i - 1) / float(n_ice)
        add("ice/normal/%s_ice%04d.png" % (stem, i), rig.ice_pose(t), rig.ice_patch, None, t)
    for i in range(1, n_mud + 1):
        t = (i - 1) / float(n_mud)
        add("mud/normal/%s_mud%04d.png" % (stem, i), rig.mud_pose(t), None, rig.mud_puddle, t)
    for i in range(1, n_land + 1):
        t = (i - 1) / float(max(1, n_land - 1))
        add("landing/normal/%s_landing%04d.png" % (stem, i), rig.landing_pose(t), rig.dust_puffs, None, t)
    for i in range(1, 5):
        t = (i - 1) / 4.0
        pose = dict(rig.TOYCAR)
        pose["dy"] = -2 - (i % 2) * 1.5
        add("toycar/normal/%s_toycar%04d.png" % (stem, i), pose, None, rig.car_front, t)
    # Characters that share another's trap frames carry them in their own sheet too (only their own
    # sheet is loaded for a run), drawn as that character so every sheet shows the same picture.
    for k in (1, 2):
        out.append(frame("trap/normal/%s_trap%02d.png" % (trap_stem, k), W, H, _trap_draw, TRAP_OWNER[trap_stem], k))
    add("standing/normal/%s_standing.png" % stem, rig.STANDING)
    add("falling/normal/%s%s" % (stem, FALL_NAME.get(who, "_falling.png")), rig.FALLING)
    # the ladder picture doubles as the jetpack picture: the climbing pose only, no ladder drawn
    add("ladder/normal/Mungo_lader.png" if who == "mungo" else "ladder/normal/%s_ladder.png" % stem, rig.LADDER)
    add("superman/normal/%s_superman.png" % stem, rig.SUPERMAN)
    add("anchor/normal/%s_anchor.png" % stem, rig.ANCHOR, None, rig.anchor_front)
    add("pogostick/normal/barley_pogostic.png" if who == "barley" else "pogostick/normal/%s_pogostick.png" % stem,
        rig.POGO, None, rig.pogo_under)
    return out
