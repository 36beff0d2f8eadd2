"""The mungo character sheet."""
from sheets._characters import sheet_frames

SHEET = "characters/mungo/mungo.plist"


def frames():
    return sheet_frames("mungo")
