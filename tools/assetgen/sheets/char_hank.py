"""The hank character sheet."""
from sheets._characters import sheet_frames

SHEET = "characters/hank/hank.plist"


def frames():
    return sheet_frames("hank")
