"""MaxRects atlas packing with trimming, 2 px padding, edge extrusion and optional rotation."""
from dataclasses import dataclass

import numpy as np

PAD = 2  # transparent-free border around every frame, filled by extruding its edge


@dataclass
class PackedFrame:
    name: str
    x: int = 0          # position of the (unrotated-size) frame in the atlas
    y: int = 0
    w: int = 0          # trimmed size, unrotated
    h: int = 0
    rotated: bool = False
    trim_x: int = 0     # trimmed rectangle inside the source picture
    trim_y: int = 0
    src_w: int = 0
    src_h: int = 0
    pixels: np.ndarray = None


def trim(name, rgba):
    """Cut the fully transparent border; a fully transparent picture keeps one pixel."""
    h, w = rgba.shape[:2]
    alpha = rgba[..., 3]
    rows = np.flatnonzero(alpha.any(axis=1))
    cols = np.flatnonzero(alpha.any(axis=0))
    if rows.size == 0:
        return PackedFrame(name, w=1, h=1, trim_x=0, trim_y=0, src_w=w, src_h=h,
                           pixels=rgba[:1, :1].copy())
    y0, y1, x0, x1 = rows[0], rows[-1] + 1, cols[0], cols[-1] + 1
    return PackedFrame(name, w=int(x1 - x0), h=int(y1 - y0), trim_x=int(x0), trim_y=int(y0),
                       src_w=w, src_h=h, pixels=rgba[y0:y1, x0:x1].copy())


class MaxRects:
    def __init__(self, width, height, allow_rotation):
        self.width, self.height = width, height
        self.allow_rotation = allow_rotation
        self.free = [(0, 0, width, height)]

    def _find(self, w, h):
        best = None
        for fx, fy, fw, fh in self.free:
            for rw, rh, rot in ((w, h, False), (h, w, True)):
                if rot and (not self.allow_rotation or w == h):
                    continue
                if rw <= fw and rh <= fh:
                    short = min(fw - rw, fh - rh)
                    long_ = max(fw - rw, fh - rh)
                    key = (short, long_, fy, fx)
                    if best is None or key < best[0]:
                        best = (key, fx, fy, rw, rh, rot)
        return best

    def insert(self, w, h):
        found = self._find(w, h)
        if found is None:
            return None
        _, x, y, rw, rh, rot = found
        self._split(x, y, rw, rh)
        return x, y, rot

    def _split(self, x, y, w, h):
        out = []
        for fx, fy, fw, fh in self.free:
            if x >= fx + fw or x + w <= fx or y >= fy + fh or y + h <= fy:
                out.append((fx, fy, fw, fh))
                continue
            if x > fx:
                out.append((fx, fy, x - fx, fh))
            if x + w < fx + fw:
                out.append((x + w, fy, fx + fw - x - w, fh))
            if y > fy:
                out.append((fx, fy, fw, y - fy))
            if y + h < fy + fh:
                out.append((fx, y + h, fw, fy + fh - y - h))
        # drop rectangles contained in others
        pruned = []
        for i, a in enumerate(out):
            contained = False
            for j, b in enumerate(out):
                if i != j and a[0] >= b[0] and a[1] >= b[1] and \
                        a[0] + a[2] <= b[0] + b[2] and a[1] + a[3] <= b[1] + b[3]:
                    if a != b or i > j:
                        contained = True
                        break
            if not contained:
                pruned.append(a)
        self.free = pruned


def _candidate_sizes(max_side):
    sizes = []
    s = 64
    while s <= max_side:
        sizes.append(s)
        s *= 2
    cands = [(w, h) for w in sizes for h in sizes if max(w, h) <= 2 * min(w, h)]
    cands.sort(key=lambda wh: (wh[0] * wh[1], wh[1], wh[0]))
    return cands


def pack(frames, max_side=2048, allow_rotation=False):
    """Pack trimmed frames; returns (atlas RGBA array, (w, h)) or raises ValueError."""
    order = sorted(frames, key=lambda f: (-max(f.w, f.h), -f.w * f.h, f.name))
    need = sum((f.w + 2 * PAD) * (f.h + 2 * PAD) for f in frames)
    for aw, ah in _candidate_sizes(max_side):
        if aw * ah < need:
            continue
        mr = MaxRects(aw, ah, allow_rotation)
        ok = True
        spots = []
        for f in order:
            r = mr.insert(f.w + 2 * PAD, f.h + 2 * PAD)
            if r is None:
                ok = False
                break
            spots.append(r)
        if not ok:
            continue
        atlas = np.zeros((ah, aw, 4), np.uint8)
        for f, (x, y, rot) in zip(order, spots):
            f.rotated = rot
            f.x, f.y = x + PAD, y + PAD
            # stored turned 90 degrees clockwise when rotated
            px = np.rot90(f.pixels, k=-1) if rot else f.pixels
            ph, pw = px.shape[:2]
            padded = np.pad(px, ((PAD, PAD), (PAD, PAD), (0, 0)), mode="edge")
            atlas[y:y + ph + 2 * PAD, x:x + pw + 2 * PAD] = padded
        return atlas, (aw, ah)
    raise ValueError("frames do not fit in a %d x %d atlas" % (max_side, max_side))
