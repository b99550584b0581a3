"""Where the words lie in a box of a window's picture, for `ui_walk.py ink`: read as a person
reads them, whichever font drew them."""
import collections

# A run of rows less than this part of the tallest run's height is a part of a letter that a
# faint row parts from it (the dot of an i, an accent, a small font's descender tail), not a line.
LINE_SHARE = 0.5


def lightness(colour):
    red, green, blue = colour
    return (red * 299 + green * 587 + blue * 114) // 1000


def lines(rows):
    """How many lines of words the rows with words make: their runs between free rows, leaving
    out the runs too short to be a line."""
    runs, start = [], None
    for y in sorted(rows):
        if start is None or y - 1 not in rows:
            start = y
            runs.append([start, y])
        runs[-1][1] = y
    tallest = max((last - first + 1 for first, last in runs), default=0)
    return sum(1 for first, last in runs if last - first + 1 >= tallest * LINE_SHARE)


def words(pixel, width, height, box, left):
    """(height, width, above, below, lines) of the words in BOX (x, y, width, height) of a picture
    WIDTH by HEIGHT whose pixel(x, y) is (red, green, blue): its pixels of an even grey (text's
    colours, not a badge's or a tint's) well darker than its ground, the commonest colour of the
    box, LEFT columns at its left left out; above and below are the free rows between them and
    the box's edges, lines what lines() makes of their rows. None when it holds none."""
    box_x, box_y, box_width, box_height = box
    xs = range(max(0, box_x + left), min(width, box_x + box_width))
    ys = range(max(0, box_y), min(height, box_y + box_height))
    colours = {(x, y): pixel(x, y) for y in ys for x in xs}
    if not colours:
        return None
    ground = lightness(collections.Counter(colours.values()).most_common(1)[0][0])
    inked = [(x, y) for (x, y), colour in colours.items()
             if max(colour) - min(colour) <= 40 and ground - lightness(colour) >= 70]
    if not inked:
        return None
    top, bottom = min(y for _, y in inked), max(y for _, y in inked)
    first, last = min(x for x, _ in inked), max(x for x, _ in inked)
    return (bottom - top + 1, last - first + 1, top - box_y, box_y + box_height - 1 - bottom,
            lines({y for _, y in inked}))
