"""Checks of the asset pipeline: packing, sheet plists, determinism, incremental builds and frame names."""
import os
import plistlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np
from PIL import Image

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "assetgen")
HERE = os.path.normpath(HERE)
sys.path.insert(0, HERE)

import sheets  # noqa: E402
from art import canvas  # noqa: E402
from pipeline import build, packer, plistout  # noqa: E402

SETS = ("xhdpi", "hdpi", "mdpi")


def parse_rect(s):
    n = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", s)]
    return n


def picture(w, h, box, seed):
    """A w x h picture, transparent outside box (x, y, bw, bh), with distinct pixels inside."""
    rng = np.random.RandomState(seed)
    px = np.zeros((h, w, 4), np.uint8)
    x, y, bw, bh = box
    px[y:y + bh, x:x + bw] = rng.randint(1, 256, (bh, bw, 4))
    return px


class PackerTest(unittest.TestCase):
    CASES = [  # name, source size, opaque box
        ("a", (32, 32), (4, 5, 28, 26)),
        ("b", (100, 20), (0, 0, 100, 20)),
        ("c", (20, 100), (3, 10, 10, 80)),
        ("d", (64, 64), (30, 30, 1, 1)),
        ("e", (200, 60), (10, 0, 150, 60)),
        ("f", (50, 50), (0, 0, 50, 50)),
    ]

    def pack(self, rotate):
        frames = [packer.trim(n, picture(w, h, box, i)) for i, (n, (w, h), box) in enumerate(self.CASES)]
        atlas, size = packer.pack(frames, 512, rotate)
        return frames, atlas, size

    def test_frames_keep_their_pixels_and_do_not_overlap(self):
        for rotate in (False, True):
            frames, atlas, (aw, ah) = self.pack(rotate)
            self.assertEqual(atlas.shape[:2], (ah, aw))
            taken = np.zeros((ah, aw), bool)
            for i, f in enumerate(frames):
                n, (w, h), box = self.CASES[i]
                fw, fh = (f.h, f.w) if f.rotated else (f.w, f.h)
                self.assertTrue(f.x - packer.PAD >= 0 and f.y - packer.PAD >= 0)
                self.assertTrue(f.x + fw + packer.PAD <= aw and f.y + fh + packer.PAD <= ah)
                region = taken[f.y - packer.PAD:f.y + fh + packer.PAD, f.x - packer.PAD:f.x + fw + packer.PAD]
                self.assertFalse(region.any(), "frame %s overlaps another" % n)
                region[:] = True
                stored = atlas[f.y:f.y + fh, f.x:f.x + fw]
                if f.rotated:
                    stored = np.rot90(stored, k=1)  # stored turned clockwise: turn back
                src = picture(w, h, box, i)
                x, y, bw, bh = box
                np.testing.assert_array_equal(stored, src[y:y + bh, x:x + bw])

    def test_padding_extrudes_the_edge(self):
        frames, atlas, _ = self.pack(False)
        f = next(fr for fr in frames if fr.name == "f")
        np.testing.assert_array_equal(atlas[f.y - 1, f.x:f.x + f.w], atlas[f.y, f.x:f.x + f.w])
        np.testing.assert_array_equal(atlas[f.y:f.y + f.h, f.x - 2], atlas[f.y:f.y + f.h, f.x])

    def test_plist_offsets_and_rects(self):
        frames, atlas, size = self.pack(True)
        data = plistlib.loads(plistout.sheet_plist(frames, "t.png", size))
        self.assertEqual(data["metadata"]["format"], 2)
        self.assertEqual(data["metadata"]["textureFileName"], "t.png")
        a = data["frames"]["a"]
        # trimmed {{4,5},{28,26}} in a 32 x 32 source: offset {2,-2}
        self.assertEqual(parse_rect(a["offset"]), [2, -2])
        self.assertEqual(parse_rect(a["sourceColorRect"]), [4, 5, 28, 26])
        self.assertEqual(parse_rect(a["sourceSize"]), [32, 32])
        for f in frames:
            x, y, w, h = parse_rect(data["frames"][f.name]["frame"])
            self.assertEqual((w, h), (f.w, f.h))
            self.assertEqual(data["frames"][f.name]["rotated"], f.rotated)

    def test_fully_transparent_picture_keeps_one_pixel(self):
        f = packer.trim("empty", np.zeros((10, 12, 4), np.uint8))
        self.assertEqual((f.w, f.h, f.src_w, f.src_h), (1, 1, 12, 10))

    def test_too_many_frames_fail_instead_of_overflowing(self):
        frames = [packer.trim("x%d" % i, picture(300, 300, (0, 0, 300, 300), i)) for i in range(4)]
        with self.assertRaises(ValueError):
            packer.pack(frames, 512, False)


class FailureTest(unittest.TestCase):
    def test_missing_font_package_fails_the_build(self):
        saved = build.FONTS
        build.FONTS = (("/nonexistent/Font.ttf", "Common/Mungo.ttf"),)
        try:
            with tempfile.TemporaryDirectory() as out:
                with self.assertRaises(FileNotFoundError) as ctx:
                    build.install_fonts(out)
                self.assertIn("/nonexistent/Font.ttf", str(ctx.exception))
                self.assertFalse(os.path.exists(os.path.join(out, "Common/Mungo.ttf")))
        finally:
            build.FONTS = saved


class BeltArtTest(unittest.TestCase):
    """The belt frames show a belt moving right: the game mirrors them for a belt moving left."""

    SCALE = 2.0

    @classmethod
    def setUpClass(cls):
        frames = {f.name: f for f in build.load_module("platform").frames()}
        cls.masks = {}
        for f in range(1, 5):
            fr = frames["conveyer_belt_tile_anim%d2.png" % f]  # a middle piece: arrows only
            px = canvas.render(fr.w, fr.h, cls.SCALE, fr.draw, *fr.args).astype(int)
            # The arrows' yellow.
            cls.masks[f] = (px[..., 0] > 200) & (px[..., 1] > 160) & (px[..., 2] < 130) & (px[..., 3] > 200)

    @staticmethod
    def run_centres(row, margin=4):
        """Centres of the yellow runs along a row, leaving out arrows cut by the belt's edges."""
        out, start = [], None
        for x, on in enumerate(list(row) + [False]):
            if on and start is None:
                start = x
            elif not on and start is not None:
                if start > margin and x < len(row) - margin:
                    out.append((start + x - 1) / 2.0)
                start = None
        return out

    def arrow_rows(self, mask):
        rows = np.nonzero(mask.any(axis=1))[0]
        top, bottom = rows.min(), rows.max()
        return (top + bottom) // 2, top + 1  # the tip's row and a row near the tail's corner

    def nearest_offsets(self, a, b):
        """From each run of a to the nearest run of b, when that lies within half the arrows' spacing."""
        spacing = build.load_module("platform").TILE / 2 * self.SCALE
        offsets = [min((y - x for y in b), key=abs) for x in a] if b else []
        return [off for off in offsets if abs(off) < spacing / 2]

    def test_arrows_point_right(self):
        for f, mask in self.masks.items():
            middle, edge = self.arrow_rows(mask)
            tips, tails = self.run_centres(mask[middle]), self.run_centres(mask[edge])
            self.assertTrue(tips and tails, f)
            # Along the middle row an arrow reaches further right than along its edge.
            for off in self.nearest_offsets(tails, tips):
                self.assertGreater(off, 0, "frame %d" % f)

    def test_frames_one_to_four_move_the_arrows_right(self):
        for f in range(1, 4):
            middle, _ = self.arrow_rows(self.masks[f])
            now, then = self.run_centres(self.masks[f][middle]), self.run_centres(self.masks[f + 1][middle])
            offsets = self.nearest_offsets(now, then)
            self.assertTrue(offsets, f)
            for off in offsets:
                self.assertGreater(off, 0, "frame %d to %d" % (f, f + 1))


class TreeTest(unittest.TestCase):
    """Builds the art tree once (without the data generator) and checks what the game loads."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="assetgen-test-")
        cls.out = os.path.join(cls.tmp, "a")
        build.build(cls.out, list(sheets.MODULES), with_data=False)
        cls.sheets = {}
        for m in sheets.MODULES:
            mod = build.load_module(m)
            if mod.SHEET:
                cls.sheets[mod.SHEET] = mod

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def frames_of(self, sheet, res="xhdpi"):
        with open(os.path.join(self.out, res, sheet), "rb") as f:
            return plistlib.load(f)

    def test_every_frame_fits_its_texture(self):
        for res in SETS:
            for sheet, mod in self.sheets.items():
                data = self.frames_of(sheet, res)
                tex = os.path.join(os.path.dirname(os.path.join(self.out, res, sheet)),
                                   data["metadata"]["textureFileName"])
                with Image.open(tex) as img:
                    tw, th = img.size
                self.assertLessEqual(max(tw, th), 2048, sheet)
                for name, fr in data["frames"].items():
                    x, y, w, h = parse_rect(fr["frame"])
                    if fr["rotated"]:
                        w, h = h, w
                    self.assertTrue(x >= 0 and y >= 0 and x + w <= tw and y + h <= th, "%s %s %s" % (res, sheet, name))

    def test_sets_hold_the_same_files_at_their_scale(self):
        lists = {res: sorted(os.path.relpath(os.path.join(r, f), os.path.join(self.out, res))
                             for r, _, fs in os.walk(os.path.join(self.out, res)) for f in fs) for res in SETS}
        self.assertEqual(lists["xhdpi"], lists["hdpi"])
        self.assertEqual(lists["xhdpi"], lists["mdpi"])
        with Image.open(os.path.join(self.out, "xhdpi", "backgrounds/pirate/pirate_bg.jpg")) as a, \
                Image.open(os.path.join(self.out, "mdpi", "backgrounds/pirate/pirate_bg.jpg")) as b:
            self.assertEqual(a.size, (960, 1280))
            self.assertEqual(b.size, (360, 480))

    def test_character_frames_follow_the_roster(self):
        from sheets._characters import ROSTER
        for who, (stem, trap, run, n_run, n_ice, n_mud, n_land) in ROSTER.items():
            names = set(self.frames_of("characters/%s/%s.plist" % (who, who))["frames"])
            for word, count, fmt in (("running", n_run, "running/normal/%s_%s%%04d.png" % (stem, run)),
                                     ("ice", n_ice, "ice/normal/%s_ice%%04d.png" % stem),
                                     ("mud", n_mud, "mud/normal/%s_mud%%04d.png" % stem),
                                     ("landing", n_land, "landing/normal/%s_landing%%04d.png" % stem),
                                     ("toycar", 4, "toycar/normal/%s_toycar%%04d.png" % stem)):
                for i in range(1, count + 1):
                    self.assertIn(fmt % i, names, who)
                self.assertNotIn(fmt % (count + 1), names, who)
        checks = {"mungo": ["ladder/normal/Mungo_lader.png", "falling/normal/Mungo_fall.png",
                            "trap/normal/Mungo_trap01.png", "trap/normal/Mungo_trap02.png"],
                  "barley": ["pogostick/normal/barley_pogostic.png", "falling/normal/barley_fall.png"],
                  "rusko": ["running/normal/rusko_run0010.png", "trap/normal/Rusko_trap01.png"],
                  "hank": ["trap/normal/Hank_trap02.png", "falling/normal/hank_falling.png"],
                  "dottie": ["trap/normal/Hank_trap01.png", "trap/normal/Hank_trap02.png"],
                  "pipkin": ["trap/normal/Mungo_trap01.png", "falling/normal/pipkin_fall.png"],
                  "bobbin": ["superman/normal/bobbin_superman.png", "anchor/normal/bobbin_anchor.png",
                             "standing/normal/bobbin_standing.png", "trap/normal/Bobbin_trap01.png"]}
        for who, names in checks.items():
            have = set(self.frames_of("characters/%s/%s.plist" % (who, who))["frames"])
            for n in names:
                self.assertIn(n, have, who)

    def test_named_frames_are_in_their_sheets(self):
        need = {
            "objects/platforms/platform.plist": ["objects/platforms/fire_%02d.png" % k for k in range(1, 10)] +
            ["conveyer_belt_tile_anim%d%d.png" % (f, p) for f in range(1, 5) for p in (1, 2, 3)] +
            ["tunnel_door.png", "objects/platforms/red_such_button.png", "wafers-crack-4.png", "light11.png"],
            "backgrounds/pirate/pirateBackground.plist": ["Wall-1.png", "Wall-2.png", "Wall-3.png", "Wall-4.png",
                                                          "Tree-1.png", "ship-wing.png", "1Desert_bg.png"],
            "backgrounds/stone_age/stone_age.plist": ["Tree-2.png", "1Desert_bg.png"],
            "backgrounds/egyptian/EgyptianDesert.plist": ["Desert_bg.png", "Wall-4.png"],
            "backgrounds/food_factory/food_factory.plist": ["wall_1.png", "wall_2.png", "wall_3.png"],
            "backgrounds/futuristic_city/futuristic_city.plist": ["wall_1.png", "wall_3.png", "building_bg.png"],
            "backgrounds/normal/endless_background.plist": ["clouds_1.png", "clouds_3.png", "air_balloons.png"],
            "objects/in_game_items/itemSprites.plist": ["dollar0004.png", "logo0005.png", "ice_cube_03.png",
                                                        "Gold-coin-154x154.png"],
            "objects/food/foodSprites.plist": ["apple.png", "strawberry_sundae.png", "pbj_sandwich.png"],
        }
        for sheet, names in need.items():
            have = set(self.frames_of(sheet)["frames"])
            for n in names:
                self.assertIn(n, have, sheet)
        # a frame name sits in one sheet only, so loading order never changes a picture
        seen = {}
        for sheet in self.sheets:
            if sheet.startswith("characters/") or sheet.startswith("backgrounds/"):
                continue
            for n in self.frames_of(sheet)["frames"]:
                self.assertNotIn(n, seen, "%s in %s and %s" % (n, sheet, seen.get(n)))
                seen[n] = sheet

    def test_pictures_named_by_the_data_exist(self):
        try:
            sys.path.insert(0, os.path.join(HERE, "data"))
            from data import missions, tables
        except ImportError:
            self.skipTest("no data generator")
        frames = set()
        for sheet in self.sheets:
            frames |= set(self.frames_of(sheet)["frames"])
        for name in missions.all_images():
            self.assertIn(name, frames)
        for entry in getattr(tables, "GADGETS", []) + getattr(tables, "BOOSTERS", []):
            self.assertIn(entry[2], frames)

    def test_rebuild_is_identical_and_incremental(self):
        other = os.path.join(self.tmp, "b")
        build.build(other, ["food", "gadgets"], jobs=2, with_data=False)
        for res in SETS:
            for rel in ("objects/food/foodSprites.png", "objects/food/foodSprites.plist",
                        "objects/gadgets/gadgetSprites.png"):
                with open(os.path.join(self.out, res, rel), "rb") as a, open(os.path.join(other, res, rel), "rb") as b:
                    self.assertEqual(a.read(), b.read(), rel)
        stamp = os.path.getmtime(os.path.join(other, "xhdpi", "objects/food/foodSprites.png"))
        build.build(other, ["food", "gadgets"], jobs=2, with_data=False)
        self.assertEqual(stamp, os.path.getmtime(os.path.join(other, "xhdpi", "objects/food/foodSprites.png")))
        # a lost output is rebuilt
        os.remove(os.path.join(other, "mdpi", "objects/food/foodSprites.plist"))
        build.build(other, ["food"], jobs=2, with_data=False)
        self.assertTrue(os.path.exists(os.path.join(other, "mdpi", "objects/food/foodSprites.plist")))
        # a picture the sheet no longer writes is removed when the sheet is rebuilt
        import json
        state_path = os.path.join(other, build.STATE_FILE)
        with open(state_path) as f:
            state = json.load(f)
        stale = os.path.join("hdpi", "objects/food/old_meal.png")
        open(os.path.join(other, stale), "wb").close()
        state["food:hdpi"]["written"].append(stale)
        state["food:hdpi"]["digest"] = "changed"
        with open(state_path, "w") as f:
            json.dump(state, f)
        build.build(other, ["food"], jobs=2, with_data=False)
        self.assertFalse(os.path.exists(os.path.join(other, stale)))

    def test_manifest_and_fonts(self):
        with open(os.path.join(self.out, "manifest.txt")) as f:
            listed = f.read().split()
        self.assertEqual(listed, sorted(listed))
        for name in ("Common/Mungo.ttf", "Common/Fonts/Comfortaa-LICENSE.txt", "Common/Fonts/NotoSansCJK-Bold.ttc",
                     "xhdpi/user_interface/genericSprites.plist", "mdpi/objects/platforms/platform.png"):
            self.assertIn(name, listed)
        for name in listed:
            self.assertTrue(os.path.isfile(os.path.join(self.out, name)), name)

    def test_plists_parse_with_plistutil(self):
        tool = shutil.which("plistutil")
        if not tool:
            self.skipTest("plistutil not installed")
        for sheet in list(self.sheets)[:4]:
            r = subprocess.run([tool, "-i", os.path.join(self.out, "hdpi", sheet), "-f", "bin", "-o", "/dev/null"],
                               capture_output=True)
            self.assertEqual(r.returncode, 0, sheet)


if __name__ == "__main__":
    unittest.main()
