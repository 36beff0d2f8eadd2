"""The pipkin character sheet."""
from sheets._characters import sheet_frames

SHEET = "characters/pipkin/pipkin.plist"


def frames():
    return sheet_frames("pipkin")
