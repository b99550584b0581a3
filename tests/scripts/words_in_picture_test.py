"""scripts/words_in_picture.py on small pictures drawn as text: # a letter's pixel, + a faint one
(a letter's edge, smoothed), o a tint's, . the ground."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import words_in_picture  # noqa: E402

SHADES = {"#": (70, 70, 70), "+": (200, 200, 200), "o": (255, 149, 0), ".": (255, 255, 255)}

# A card's title and summary at 8 points in Noto Sans: the summary's g ends in a tail that a faint
# row parts from its letter, and reaches the box's last row.
TITLE = """
......................
..####+..#............
.+#......#............
.+#......####+..####..
..###....#+.+#.+#..##.
....+##..#...#.##..+#.
......##.#...#.##..+#.
.......#.#...#.+#..##.
.+####...#...#..####..
"""
SUMMARY = """
........#+...#........
........##...#........
........##+..#..+##+#.
........#.#..#.#+.+#..
........#.+#.#.#...#..
........#..#+#.#...#..
........#..+##.#+.+#..
........#...##..###...
................++....
...............#+.....
..............####....
"""
APART_WITH_A_TAIL = TITLE + "......................\n" * 4 + SUMMARY.lstrip("\n")
# The same words with no free row between the title and the summary.
RUN_TOGETHER = TITLE + SUMMARY.lstrip("\n")

# A title, and a summary of short letters whose i's dot a free row parts from its letter; a
# tinted badge beside them is no word.
APART_WITH_A_DOT = """
.................ooo.
.####+..#........ooo.
+#......#........ooo.
+#......####+....ooo.
.###....#+.+#........
...+##..#...#........
.....##.#...#........
......#.#...#........
+####...#...#........
.....................
.....................
.....................
.#...................
.....................
.#..#+##.............
.#..##..#............
.#..#...#............
.#..#...#............
.#..#...#............
.....................
"""

# A button's words inside its frame, a line drawn around its box (its corners rounded off).
IN_A_FRAME = """
.####################.
#....................#
#....................#
#...####+..#.........#
#..+#......#.........#
#..+#......####+.....#
#...###....#+.+#.....#
#.....+##..#...#.....#
#..+####...#...#.....#
#....................#
.####################.
"""


def picture(art):
    rows = art.strip("\n").split("\n")
    return len(rows[0]), len(rows), lambda x, y: SHADES[rows[y][x]]


class WordsInPictureTest(unittest.TestCase):
    def test_lines_as_a_person_reads_them(self):
        # (name, picture, (height, width, above, below, lines))
        cases = [
            ("apart, with a tail", APART_WITH_A_TAIL, (23, 19, 1, 0, 2)),
            ("run together", RUN_TOGETHER, (19, 19, 1, 0, 1)),
            ("apart, with a dot", APART_WITH_A_DOT, (18, 12, 1, 1, 2)),
            ("in a frame", IN_A_FRAME, (6, 12, 2, 1, 1)),
        ]
        for name, art, expected in cases:
            width, height, pixel = picture(art)
            with self.subTest(name):
                self.assertEqual(words_in_picture.words(pixel, width, height, (0, 0, width, height), 0), expected)

    def test_tinted_words_count_in_any_colour(self):
        width, height, pixel = picture(APART_WITH_A_DOT)
        # The tinted badge beside the title is then words too, and reaches the box's first row.
        self.assertEqual(words_in_picture.words(pixel, width, height, (0, 0, width, height), 0, tinted=True),
                         (19, 19, 0, 1, 2))

    def test_the_left_columns_and_a_box_without_words(self):
        width, height, pixel = picture(APART_WITH_A_DOT)
        self.assertEqual(words_in_picture.words(pixel, width, height, (0, 0, width, height), 9)[1], 4)
        self.assertIsNone(words_in_picture.words(pixel, width, height, (0, 9, 6, 3), 0))


if __name__ == "__main__":
    unittest.main()
