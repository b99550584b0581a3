"""Where the words lie in a box of a window's picture, for `ui_walk.py ink`: read as a person
reads them, whichever font drew them."""
import collections

# A run of rows less than this part of the tallest run's height is a part of a letter that a
# faint row parts from it (the dot of an i, an accent, a small font's descender tail), not a line.
LINE_SHARE = 0.5
# How far from its ground a pixel of words lies, in lightness (or, tinted, in a channel).
INK_STEP = 70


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


def inside_frame(inked, bounds):
    """BOUNDS (first x, first y, last x, last y) drawn in by the lines of a frame along its edges
    (a button's): an edge is moved in while more than half of it is inked, which no line of words
    is."""
    inked = set(inked)
    first_x, first_y, last_x, last_y = bounds
    moved = True
    while moved and first_x < last_x and first_y < last_y:
        moved = False
        sides = {"top": [(x, first_y) for x in range(first_x, last_x + 1)],
                 "bottom": [(x, last_y) for x in range(first_x, last_x + 1)],
                 "left": [(first_x, y) for y in range(first_y, last_y + 1)],
                 "right": [(last_x, y) for y in range(first_y, last_y + 1)]}
        for side, points in sides.items():
            if 2 * sum(point in inked for point in points) <= len(points):
                continue
            moved = True
            if side == "top":
                first_y += 1
            elif side == "bottom":
                last_y -= 1
            elif side == "left":
                first_x += 1
            else:
                last_x -= 1
    return first_x, first_y, last_x, last_y


def words(pixel, width, height, box, left, tinted=False):
    """(height, width, above, below, lines) of the words in BOX (x, y, width, height) of a picture
    WIDTH by HEIGHT whose pixel(x, y) is (red, green, blue): its pixels of an even grey (text's
    colours, not a badge's or a tint's) well darker than its ground, the commonest colour of the
    box, or, TINTED, of any colour well apart from it in some channel (a sentence in a warning's
    colour), LEFT columns at its left left out, inside the lines of a frame along its edges; above
    and below are the free rows between them and the box's edges (its frame's), lines what lines()
    makes of their rows. None when it holds none."""
    box_x, box_y, box_width, box_height = box
    xs = range(max(0, box_x + left), min(width, box_x + box_width))
    ys = range(max(0, box_y), min(height, box_y + box_height))
    colours = {(x, y): pixel(x, y) for y in ys for x in xs}
    if not colours:
        return None
    commonest = collections.Counter(colours.values()).most_common(1)[0][0]
    ground = lightness(commonest)

    def inks(colour):
        if tinted:
            return max(abs(channel - along) for channel, along in zip(colour, commonest)) >= INK_STEP
        return max(colour) - min(colour) <= 40 and ground - lightness(colour) >= INK_STEP
    inked = [(x, y) for (x, y), colour in colours.items() if inks(colour)]
    first_x, first_y, last_x, last_y = inside_frame(inked, (xs[0], ys[0], xs[-1], ys[-1]))
    inked = [(x, y) for x, y in inked if first_x <= x <= last_x and first_y <= y <= last_y]
    if not inked:
        return None
    top, bottom = min(y for _, y in inked), max(y for _, y in inked)
    first, last = min(x for x, _ in inked), max(x for x, _ in inked)
    return (bottom - top + 1, last - first + 1, top - first_y, last_y - bottom, lines({y for _, y in inked}))
