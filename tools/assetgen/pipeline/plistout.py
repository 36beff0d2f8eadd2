"""Sprite-sheet plists in the packer tools' format 2."""
import plistlib


def _rect(x, y, w, h):
    return "{{%d,%d},{%d,%d}}" % (x, y, w, h)


def _pair(a, b):
    def fmt(v):
        return ("%d" % v) if float(v).is_integer() else ("%g" % v)
    return "{%s,%s}" % (fmt(a), fmt(b))


def sheet_plist(placed, texture_name, atlas_size):
    """placed: list of PackedFrame; returns the plist bytes."""
    frames = {}
    for p in placed:
        # offset: trimmed centre minus source centre, y up
        ox = (p.trim_x + p.w / 2.0) - p.src_w / 2.0
        oy = p.src_h / 2.0 - (p.trim_y + p.h / 2.0)
        frames[p.name] = {
            "frame": _rect(p.x, p.y, p.w, p.h),
            "offset": _pair(ox, oy),
            "rotated": bool(p.rotated),
            "sourceColorRect": _rect(p.trim_x, p.trim_y, p.w, p.h),
            "sourceSize": _pair(p.src_w, p.src_h),
        }
    meta = {
        "format": 2,
        "realTextureFileName": texture_name,
        "size": _pair(*atlas_size),
        "smartupdate": "",
        "textureFileName": texture_name,
        "pixelFormat": "RGBA8888",
        "premultiplyAlpha": False,
    }
    return plistlib.dumps({"frames": frames, "metadata": meta}, fmt=plistlib.FMT_XML,
                          sort_keys=True)


def dict_plist(obj):
    return plistlib.dumps(obj, fmt=plistlib.FMT_XML, sort_keys=True)
