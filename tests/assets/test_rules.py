#!/usr/bin/python3
"""Rules behind the level blocks and the game data: the design checks of the
block builder, the map it writes, the fall-through and loop-seam checks of
check_assets.py, and the consistency checks of the data generator."""

import os
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "assetgen"))
sys.path.insert(0, HERE)

import check_assets  # noqa: E402
from data import missions, plists  # noqa: E402
from levels import build  # noqa: E402
from text import missions_text  # noqa: E402

LEGEND = build.load_legend()


def words(rows):
    return [[LEGEND[ch][0] for ch in row] for row in rows]


class DesignRules(unittest.TestCase):
    def test_grids_that_break_a_rule_are_refused(self):
        cases = {
            "ladder one column wide": ["..........", "###H######", "...H......"],
            "tunnel three columns wide": ["..........", "##TTT#####", "..TTT....."],
            "door of three cells": ["..!.......", "##...===##"],
            "button without a door": ["..!.......", "####..####"],
            "2 x 2 place on the top row": [".1........", "####..####"],
            "2 x 2 place over a platform": ["..#.......", ".1........", "####..####"],
            "box place in the air": ["..........", "....x.....", "##......##"],
            "box place against a platform": ["..........", "..#x......", "##########"],
            "box place on a ladder": ["..........", "...x......", "###HH#####"],
            "box place in the way of a belt moving left": ["..........", "...x......", "..<<<<<<<<"],
            "gap of one column at the left edge": ["..........", ".#########"],
            "gap of one column at the right edge": ["..........", "####..###.", "...c......", "###II####."],
            "box place in the way of a turbo belt moving right": ["..........", "......x...", ")))))))..."],
            "wider than ten columns": ["...........", "####..#####"],
            "ragged rows": ["..........", "####..###"],
            "unknown character": ["..........", "####..##?#"],
        }
        for what, rows in cases.items():
            with self.subTest(what):
                with self.assertRaises(build.DesignError):
                    build.validate("Case", 1, rows, LEGEND)

    def test_a_sound_grid_passes(self):
        rows = ["..........", ".1......x.", "###HH#####", "...HH.....", "..!.......", "####==.###"]
        build.validate("Case", 1, rows, LEGEND)
        # A box where its belt starts is carried away from, not into.
        build.validate("Case", 1, ["..........", ".........x", "..((((((((", "x.........", ">>>>>>>..."], LEGEND)

    def test_run_ends_get_left_and_right_except_at_the_screen_edges(self):
        pos = build._pos_types(["..####....", "####...#.#", "HH........"], LEGEND)
        self.assertEqual([pos[(x, 0)] for x in range(2, 6)], ["left", "middle", "middle", "right"])
        self.assertEqual([pos[(x, 1)] for x in range(0, 4)], ["middle", "middle", "middle", "right"])
        self.assertEqual(pos[(7, 1)], "middle")  # a single tile
        self.assertEqual(pos[(9, 1)], "middle")  # single, at the right edge
        self.assertEqual((pos[(0, 2)], pos[(1, 2)]), ("left", "right"))


class WrittenMaps(unittest.TestCase):
    def test_items_and_movers_get_layers_of_their_own(self):
        rows = ["..c.......", ".1......x.", "MMMM..MMMM", "..........", "####..####"]
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "Case_1.tmx")
            with open(path, "w") as f:
                f.write(build.to_tmx(rows, LEGEND, 96))
            width, height, tile, props, layers, _ = check_assets.read_tmx(path)
        self.assertEqual((width, height, tile), (10, 5, (96, 96)))
        kinds = {name: {props[g][0] for row in cells for g in row if g} for name, cells in layers}
        self.assertEqual(kinds, {"platforms": {"platform"}, "moving": {"move"}, "items": {"coin", "1", "box"}})
        self.assertEqual(check_assets.cell_words(width, height, props, layers), words(rows))


class FallThrough(unittest.TestCase):
    def stuck(self, rows):
        return check_assets.stuck_cells(words(rows))[1]

    def test_open_blocks_let_the_character_through(self):
        cases = {
            "gaps": ["..........", "####..####", "..........", "#.########"],
            "ladder": ["..........", "###HH#####", "...HH.....", "###HH#####"],
            "timed floors": ["..........", "###EE#####", "..........", "DDDDDDDDDD", "..........", "BBBBBBBBBB"],
            "movable pair": ["..........", "MMMM..MMMM", "..........", "MMMMMMMMM."],
        }
        for what, rows in cases.items():
            with self.subTest(what):
                self.assertEqual(self.stuck(rows), set())

    def test_traps_are_found(self):
        cases = {
            "a floor without a gap": (["..........", "####..####", "..........", "##########"], (0, 2)),
            "a box between the landing and the gap": (
                ["..........", "####..####", "..........", "...x......", "#.########"], (5, 3)),
            "a ladder whose top is above the landing": (
                ["..........", "######..HH", "........HH", "########HH"], (7, 2)),
            "a closed door under a tunnel": (
                ["..........", "###TT#####", "...TT.....", "...TT..!..", "###==#####"], (4, 3)),
        }
        for what, (rows, cell) in cases.items():
            with self.subTest(what):
                self.assertIn(cell, self.stuck(rows))


class LoopSeam(unittest.TestCase):
    rate = 22050

    def test_a_whole_number_of_periods_loops_cleanly(self):
        t = np.arange(self.rate) / self.rate
        self.assertEqual(check_assets.loop_seam_problems(0.8 * np.sin(2 * np.pi * 220 * t), self.rate), [])

    def test_a_cut_or_a_silent_end_is_found(self):
        t = np.arange(self.rate) / self.rate
        tone = 0.8 * np.sin(2 * np.pi * 220 * t)
        cut = tone[: -int(self.rate / 220 / 4)]  # a quarter period short: jumps from 0.8 to 0
        faded = tone * np.concatenate([np.ones(self.rate - 3000), np.zeros(3000)])
        self.assertTrue(check_assets.loop_seam_problems(cut, self.rate))
        self.assertTrue(check_assets.loop_seam_problems(faded, self.rate))


class DailyData(unittest.TestCase):
    def test_the_shipped_data_passes(self):
        plists.daily_challenge_spawning()

    def test_every_meal_of_the_table_has_a_picture(self):
        from data import tables
        from sheets import food
        self.assertEqual(set(tables.MEAL_NAMES), set(food.MEALS))

    def test_data_the_game_could_not_play_is_refused(self):
        from data import tables
        good = dict(meals=tables.DAILY_MEALS, rates=[40, 100], distances=[150, 250],
                    weights=[1, 0, 0, 0, 0, 0], prizes=plists.DAILY_PRIZE_TEXTS)
        bad = [
            dict(meals=tables.DAILY_MEALS[:6]),
            dict(meals=[[]] + tables.DAILY_MEALS[1:]),
            dict(meals=[["lava_cake"]] + tables.DAILY_MEALS[1:]),
            dict(rates=[]), dict(distances=[150]), dict(rates=[0, 100]),
            dict(distances=[250, 150]), dict(distances=[-1, 150]),
            dict(weights=[0] * 6), dict(weights=[1, -1, 0, 0, 0, 0]), dict(weights=[1] * 5),
            dict(prizes=plists.DAILY_PRIZE_TEXTS[:4]),
        ]
        plists.check_daily(**good)
        for change in bad:
            with self.subTest(change=change), self.assertRaises(ValueError):
                plists.check_daily(**{**good, **change})


class ModeData(unittest.TestCase):
    def test_a_bag_under_one_hundred_is_refused(self):
        with self.assertRaises(ValueError):
            plists.mode_file([(10, [100, 200], {"Plain": [100, 60]})])

    def test_weights_must_match_the_block_checkpoints(self):
        with self.assertRaises(ValueError):
            plists.mode_file([(10, [100, 200], {"Plain": [100]})])

    def test_a_kind_must_not_appear_before_its_checkpoint(self):
        checkpoints = [(1, [1], {"Plain": [90], "Ice": [10]}), (1, [2], {"Plain": [40], "Ice": [60]})]
        with self.assertRaises(ValueError):
            plists.check_introductions(checkpoints, {2: ["Ice"]})
        plists.check_introductions([(1, [1], {"Plain": [100]}), checkpoints[1]], {2: ["Ice"]})


class MissionTexts(unittest.TestCase):
    def test_plural_categories(self):
        cases = [("en", 1, "one"), ("en", 2, "other"), ("fr", 0, "one"), ("fr", 2, "other"),
                 ("ru", 1, "one"), ("ru", 21, "one"), ("ru", 11, "other"), ("ru", 3, "few"),
                 ("ru", 13, "other"), ("ru", 24, "few"), ("ru", 5, "other"), ("ja", 1, "other")]
        for lang, n, expected in cases:
            with self.subTest(lang=lang, n=n):
                self.assertEqual(missions_text.plural_category(lang, n), expected)

    def test_every_language_has_every_kind_and_small_numbers_read_right(self):
        for lang in missions_text.LANGUAGES:
            with self.subTest(lang=lang):
                self.assertEqual(set(missions_text.table(lang)["kinds"]), set(missions_text.KIND_ORDER))
                self.assertEqual(len(missions_text.table(lang)["stages"]), 5)
        self.assertEqual(missions_text.texts_for("en", "tunnel", 1)[0], "Open a secret tunnel")
        self.assertEqual(missions_text.texts_for("en", "tunnel", 5)[0].format(n=5), "Open 5 secret tunnels")
        self.assertEqual(missions_text.texts_for("ru", "Gadget", 3)[0].format(n=3), "Купи 3 разных гаджета")
        self.assertEqual(missions_text.texts_for("en", "Upgrade", 7)[0].format(n=7), "Buy 7 different boosters")

    def test_every_ladder_can_be_finished(self):
        missions.check_ladders(missions.KINDS)
        for bad in ([("Upgrade", [1, 5, 15])], [("coins", [50, 0, 200])], [("trap", [10, 5])],
                    [("Barley", [1, 2])], [("GadgetSlot", [1, 3])]):
            with self.assertRaises(ValueError, msg=bad):
                missions.check_ladders(bad)


if __name__ == "__main__":
    unittest.main()
