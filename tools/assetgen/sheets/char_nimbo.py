"""The nimbo character sheet."""
from sheets._characters import sheet_frames

SHEET = "characters/nimbo/nimbo.plist"


def frames():
    return sheet_frames("nimbo")
