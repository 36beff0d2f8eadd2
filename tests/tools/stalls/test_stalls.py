#!/usr/bin/python3
"""The stall finder reads demo output as the desktop program writes it."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools"))

import stalls  # noqa: E402


def demo(samples):
    """Demo lines for (second, metres, rest) samples."""
    return "\n".join(f"{t:6.2f} s  frame {int(t * 60)}  run: {d} m, 0 checkpoints passed{rest}"
                     for t, d, rest in samples) + "\nran 600 frames, 10.00 game seconds\n"


class Scan(unittest.TestCase):
    def test_still_stretches(self):
        cases = {
            # A wedge: the same distance from 3 s to 9 s.
            "held fast": ([(t, 100 + 10 * min(t, 3) + 10 * max(t - 9, 0), "") for t in range(12)], 6, False),
            # Standing still after the end does not count.
            "after the end": ([(0, 0, ""), (1, 50, ""), (2, 80, ", ended")] + [(t, 80, ", ended")
                                                                          for t in range(3, 9)], 0, True),
            # At the end of an Arcade level the distance stops: the row tells
            # a character still falling from one held in place.
            "falling at the level end": ([(t, 10000, f", in Mixed_1 at 3,{t}") for t in range(6)], 0, False),
            "held at the level end": ([(t, 10000, ", in Ladder_2 at 0,9") for t in range(6)], 5, False),
        }
        for what, (samples, longest, ended) in cases.items():
            with self.subTest(what):
                found, _, _, has_ended = stalls.scan(demo(samples))
                self.assertEqual((found, has_ended), (longest, ended))


if __name__ == "__main__":
    unittest.main()
