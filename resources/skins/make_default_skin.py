#!/usr/bin/env python3
"""Generates the default skin: FaceDatas.inf, ButsData.inf, the button sheets and
every window background, all from the one layout table below.

    make_default_skin.py [output folder]   writes the skin (default: "default" beside it)
    make_default_skin.py --check [folder]  regenerates into a scratch folder and fails
                                           when the folder's files differ from it

Every control rectangle, every strip of the button sheet and every picture comes from
the same entry of WINDOWS, so a rectangle and the strip that paints it cannot drift
apart. Texts are drawn with the glyph table glyphs.txt (made by make_glyphs.py), so the
output depends on nothing but this folder and is the same on every machine.

A window adds its keys by adding entries to its section in WINDOWS: Rect/Label/Value
entries go into FaceDatas.inf; Button entries also cut a strip (four frames, a second
row when two-state) into the sheets under the strip key, drawn over the window's own
background at the button's place.
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# ----------------------------------------------------------------------------- palette
# One palette for every window. BODY is the grey the program's skinned labels paint
# behind their text, so labels sit on the window without a visible box.
BODY = (234, 234, 234)
TITLE_TOP = (44, 82, 138)
TITLE_BOTTOM = (31, 61, 107)
BORDER = (24, 46, 82)
TEXT = (21, 21, 21)
MUTED = (96, 104, 116)
ACCENT = (46, 110, 190)
ACCENT_DARK = (30, 80, 146)
ACCENT_LIGHT = (214, 230, 248)
PANEL = (255, 255, 255)
PANEL_EDGE = (176, 184, 196)
NAV_BAND = (222, 226, 232)
WHITE = (255, 255, 255)
PASS = (46, 140, 84)
BLOCK = (196, 58, 50)
DISABLED_TEXT = (160, 164, 170)
TITLE_H = 30


# ------------------------------------------------------------------------------ glyphs
def load_glyphs():
    faces = {}
    with open(os.path.join(HERE, "glyphs.txt")) as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            face, code, width, height, data = line.split()
            faces.setdefault(face, {})[int(code)] = (int(width), int(height), bytes.fromhex(data))
    return faces


GLYPHS = load_glyphs()


def text_width(text, face):
    return sum(GLYPHS[face].get(ord(c), GLYPHS[face][63])[0] for c in text)


def text_height(face):
    return GLYPHS[face][65][1]


# ------------------------------------------------------------------------------ canvas
class Canvas:
    def __init__(self, width, height, color=(0, 0, 0)):
        self.width, self.height = width, height
        self.px = bytearray(bytes(color) * (width * height))

    def get(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.px[i:i + 3])

    def blend(self, x, y, color, alpha):
        if alpha <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        i = (y * self.width + x) * 3
        if alpha >= 1:
            self.px[i:i + 3] = bytes(color)
            return
        for k in range(3):
            self.px[i + k] = int(round(self.px[i + k] * (1 - alpha) + color[k] * alpha))

    def fill(self, x, y, w, h, color):
        for yy in range(max(0, y), min(self.height, y + h)):
            for xx in range(max(0, x), min(self.width, x + w)):
                self.blend(xx, yy, color, 1)

    def gradient(self, x, y, w, h, top, bottom):
        for row in range(h):
            t = row / max(1, h - 1)
            color = tuple(int(round(top[k] + (bottom[k] - top[k]) * t)) for k in range(3))
            self.fill(x, y + row, w, 1, color)

    def shape(self, sdf, box, color, opacity=1.0):
        """Antialiased fill of the area where the signed distance is negative."""
        x0, y0, x1, y1 = (int(math.floor(v)) for v in box)
        for y in range(y0 - 1, y1 + 2):
            for x in range(x0 - 1, x1 + 2):
                coverage = min(1.0, max(0.0, 0.5 - sdf(x + 0.5, y + 0.5)))
                self.blend(x, y, color, coverage * opacity)

    def round_rect(self, x, y, w, h, r, color, opacity=1.0):
        self.shape(round_rect_sdf(x, y, w, h, r), (x, y, x + w, y + h), color, opacity)

    def outline(self, x, y, w, h, r, width, color):
        inner = round_rect_sdf(x + width / 2.0, y + width / 2.0, w - width, h - width, max(0, r - width / 2.0))
        self.shape(lambda px, py: abs(inner(px, py)) - width / 2.0, (x, y, x + w, y + h), color)

    def frame(self, x, y, w, h, r, edge, inside):
        self.round_rect(x, y, w, h, r, edge)
        self.round_rect(x + 1, y + 1, w - 2, h - 2, max(0, r - 1), inside)

    def line(self, ax, ay, bx, by, width, color):
        self.shape(capsule_sdf(ax, ay, bx, by, width / 2.0),
                   (min(ax, bx) - width, min(ay, by) - width, max(ax, bx) + width, max(ay, by) + width),
                   color)

    def circle(self, cx, cy, r, color):
        self.shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r), color)

    def ring(self, cx, cy, r, width, color):
        self.shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2.0,
                   (cx - r - width, cy - r - width, cx + r + width, cy + r + width), color)

    def polygon(self, points, color):
        self.shape(convex_sdf(points), bounding(points), color)

    def text(self, x, y, text, face, color):
        for c in text:
            width, height, data = GLYPHS[face].get(ord(c), GLYPHS[face][63])
            for row in range(height):
                for col in range(width):
                    alpha = data[row * width + col]
                    if alpha:
                        self.blend(x + col, y + row, color, alpha / 255.0)
            x += width

    def text_centered(self, x, y, w, h, text, face, color):
        self.text(x + (w - text_width(text, face)) // 2, y + (h - text_height(face)) // 2, text, face, color)

    def crop(self, x, y, w, h):
        part = Canvas(w, h)
        for row in range(h):
            for col in range(w):
                sx, sy = min(self.width - 1, max(0, x + col)), min(self.height - 1, max(0, y + row))
                part.blend(col, row, self.get(sx, sy), 1)
        return part

    def paste(self, other, x, y):
        for row in range(other.height):
            start = ((y + row) * self.width + x) * 3
            self.px[start:start + other.width * 3] = other.px[row * other.width * 3:(row + 1) * other.width * 3]

    def bmp_mono(self):
        """A two-colour bitmap: black where the pixel is black, white elsewhere."""
        stride = ((self.width + 31) // 32) * 4
        rows = []
        for y in range(self.height - 1, -1, -1):
            row = bytearray(stride)
            for x in range(self.width):
                if self.get(x, y) != (0, 0, 0):
                    row[x >> 3] |= 0x80 >> (x & 7)
            rows.append(bytes(row))
        pixels = b"".join(rows)
        palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
        header = struct.pack("<2sIHHI", b"BM", 62 + len(pixels), 0, 0, 62)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 1, 0, len(pixels), 3780, 3780, 2, 2)
        return header + info + palette + pixels

    def bmp(self):
        stride = (self.width * 3 + 3) & ~3
        rows = []
        for y in range(self.height - 1, -1, -1):
            row = self.px[y * self.width * 3:(y + 1) * self.width * 3]
            rgb_to_bgr = bytearray(len(row))
            rgb_to_bgr[0::3], rgb_to_bgr[1::3], rgb_to_bgr[2::3] = row[2::3], row[1::3], row[0::3]
            rows.append(bytes(rgb_to_bgr) + bytes(stride - len(row)))
        pixels = b"".join(rows)
        header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
        return header + info + pixels


def round_rect_sdf(x, y, w, h, r):
    cx, cy, hx, hy = x + w / 2.0, y + h / 2.0, w / 2.0, h / 2.0

    def sdf(px, py):
        qx, qy = abs(px - cx) - hx + r, abs(py - cy) - hy + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return sdf


def capsule_sdf(ax, ay, bx, by, r):
    def sdf(px, py):
        dx, dy = bx - ax, by - ay
        t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - ax - t * dx, py - ay - t * dy) - r
    return sdf


def convex_sdf(points):
    """Signed distance to a convex polygon: the largest distance outside any edge."""
    cx = sum(p[0] for p in points) / float(len(points))
    cy = sum(p[1] for p in points) / float(len(points))
    edges = []
    for i in range(len(points)):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
        nx, ny = by - ay, -(bx - ax)
        length = math.hypot(nx, ny) or 1.0
        nx, ny = nx / length, ny / length
        if (cx - ax) * nx + (cy - ay) * ny > 0:
            nx, ny = -nx, -ny
        edges.append((ax, ay, nx, ny))
    return lambda px, py: max((px - ax) * nx + (py - ay) * ny for ax, ay, nx, ny in edges)


def bounding(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


# ------------------------------------------------------------------------------- icons
# Each icon is drawn into a square of side s at (x, y) in one colour.
def icon_lock(c, x, y, s, color):
    c.ring(x + s / 2, y + s * 0.38, s * 0.22, s * 0.09, color)
    c.round_rect(x + s * 0.18, y + s * 0.42, s * 0.64, s * 0.5, s * 0.08, color)


def icon_eye(c, x, y, s, color):
    c.ring(x + s / 2, y + s / 2, s * 0.36, s * 0.08, color)
    c.circle(x + s / 2, y + s / 2, s * 0.14, color)
    c.line(x + s * 0.12, y + s * 0.88, x + s * 0.88, y + s * 0.12, s * 0.1, color)


def icon_popup(c, x, y, s, color):
    c.outline(x + s * 0.08, y + s * 0.14, s * 0.84, s * 0.72, 2, 1.6, color)
    c.fill(int(x + s * 0.1), int(y + s * 0.16), int(s * 0.8), int(s * 0.14), color)
    c.line(x + s * 0.36, y + s * 0.42, x + s * 0.64, y + s * 0.7, s * 0.09, color)
    c.line(x + s * 0.64, y + s * 0.42, x + s * 0.36, y + s * 0.7, s * 0.09, color)


def icon_bug(c, x, y, s, color):
    c.ring(x + s * 0.42, y + s * 0.42, s * 0.26, s * 0.1, color)
    c.line(x + s * 0.62, y + s * 0.62, x + s * 0.88, y + s * 0.88, s * 0.14, color)


def icon_help(c, x, y, s, color):
    c.ring(x + s / 2, y + s / 2, s * 0.4, s * 0.09, color)
    c.text_centered(int(x), int(y), int(s), int(s), "?", "bold", color)


def icon_shield(c, x, y, s, color):
    c.polygon([(x + s * 0.5, y + s * 0.04), (x + s * 0.92, y + s * 0.2), (x + s * 0.8, y + s * 0.7),
               (x + s * 0.5, y + s * 0.96), (x + s * 0.2, y + s * 0.7), (x + s * 0.08, y + s * 0.2)], color)


def icon_bulb(c, x, y, s, color):
    c.circle(x + s / 2, y + s * 0.38, s * 0.3, color)
    c.polygon([(x + s * 0.3, y + s * 0.5), (x + s * 0.7, y + s * 0.5), (x + s * 0.62, y + s * 0.74),
               (x + s * 0.38, y + s * 0.74)], color)
    c.round_rect(x + s * 0.36, y + s * 0.78, s * 0.28, s * 0.07, s * 0.03, color)
    c.round_rect(x + s * 0.39, y + s * 0.88, s * 0.22, s * 0.07, s * 0.03, color)


def glyph_close(c, x, y, s, color):
    c.line(x + s * 0.3, y + s * 0.3, x + s * 0.7, y + s * 0.7, 1.6, color)
    c.line(x + s * 0.7, y + s * 0.3, x + s * 0.3, y + s * 0.7, 1.6, color)


def glyph_min(c, x, y, s, color):
    c.line(x + s * 0.3, y + s * 0.66, x + s * 0.7, y + s * 0.66, 1.8, color)


def glyph_help(c, x, y, s, color):
    c.text_centered(int(x), int(y), int(s), int(s), "?", "bold", color)


def glyph_pin(c, x, y, s, color):
    c.polygon([(x + s * 0.36, y + s * 0.22), (x + s * 0.64, y + s * 0.22), (x + s * 0.6, y + s * 0.52),
               (x + s * 0.4, y + s * 0.52)], color)
    c.line(x + s * 0.28, y + s * 0.54, x + s * 0.72, y + s * 0.54, 1.6, color)
    c.line(x + s * 0.5, y + s * 0.56, x + s * 0.5, y + s * 0.8, 1.4, color)


def glyph_skin(c, x, y, s, color):
    for i, (dx, dy) in enumerate(((0.32, 0.34), (0.62, 0.3), (0.36, 0.64), (0.64, 0.64))):
        c.circle(x + s * dx, y + s * dy, s * 0.12, color)


# ------------------------------------------------------------------------------ frames
# A button style draws frame f (0 normal, 1 hover, 2 pressed, 3 disabled) of row r
# (0 first row; 1 the second row of a two-state button) onto a canvas that already
# holds the window background under the button.
def push_style(caption, accent=None):
    def draw(c, f, row, w, h):
        fills = [(250, 251, 253), (240, 246, 253), (214, 228, 246), (240, 240, 240)]
        edges = [(150, 160, 174), ACCENT, ACCENT_DARK, (196, 200, 206)]
        text = [TEXT, TEXT, TEXT, DISABLED_TEXT]
        if accent and f != 3:
            fills = [accent, lighten(accent, 0.15), darken(accent, 0.2)]
            edges = [darken(accent, 0.25)] * 3
            text = [WHITE] * 3
        c.frame(0, 0, w, h, 4, edges[f], fills[f])
        shift = 1 if f == 2 else 0
        c.text_centered(shift, shift, w, h, caption, "bold", text[f])
    return draw


def title_style(glyph, danger=False, toggle=False):
    """A caption button; a two-state one shows its first row (state 1: on) pressed in."""
    def draw(c, f, row, w, h):
        if toggle and row == 0 and f != 3:
            c.round_rect(0, 0, w, h, 3, WHITE, 0.36)
        elif f in (1, 2):
            back = (BLOCK if danger else WHITE) if f == 1 else (darken(BLOCK, 0.2) if danger else WHITE)
            c.round_rect(0, 0, w, h, 3, back, 1.0 if danger else (0.22 if f == 1 else 0.36))
        glyph(c, 0, 0, w, (150, 164, 186) if f == 3 else WHITE)
    return draw


def tool_style(icon, caption, on_caption=None):
    """A toolbar button: icon over caption; the second row is the feature's on state."""
    def draw(c, f, row, w, h):
        on = row == 1
        if on:
            c.frame(1, 1, w - 2, h - 2, 5, ACCENT_DARK, ACCENT)
        elif f in (1, 2):
            c.frame(1, 1, w - 2, h - 2, 5, ACCENT if f == 1 else ACCENT_DARK, (244, 248, 253) if f == 1 else ACCENT_LIGHT)
        color = DISABLED_TEXT if f == 3 else (WHITE if on else ACCENT_DARK)
        shift = 1 if f == 2 else 0
        icon(c, (w - 22) // 2 + shift, 6 + shift, 22, color)
        c.text_centered(shift, h - 20 + shift, w, 16, on_caption if on and on_caption else caption,
                        "bold", DISABLED_TEXT if f == 3 else (WHITE if on else TEXT))
    return draw


def tab_style(caption):
    """A view tab; the disabled frame is the current tab."""
    def draw(c, f, row, w, h):
        if f == 3:
            c.round_rect(0, 0, w, h + 6, 5, PANEL)
            c.fill(8, h - 3, w - 16, 3, ACCENT)
            c.text_centered(0, -1, w, h, caption, "bold", ACCENT_DARK)
            return
        if f in (1, 2):
            c.round_rect(0, 0, w, h + 6, 5, (246, 248, 251) if f == 1 else ACCENT_LIGHT)
        c.text_centered(0, -1, w, h, caption, "bold", TEXT if f else MUTED)
    return draw


def link_style(caption, on_caption=None):
    """A button of the link panel: an arrow and a caption, underlined under the mouse."""
    def draw(c, f, row, w, h):
        label = on_caption if row == 1 and on_caption else caption
        if f in (1, 2):
            c.round_rect(0, 0, w, h, 4, ACCENT_LIGHT if f == 2 else (242, 246, 252))
        color = DISABLED_TEXT if f == 3 else ACCENT_DARK
        mid = h / 2.0
        c.polygon([(8, mid - 4), (13, mid), (8, mid + 4)], color)
        c.text(20, (h - text_height("bold")) // 2, label, "bold", color)
        if f == 1:
            c.fill(20, int(mid) + 6, text_width(label, "bold"), 1, color)
    return draw


def side_style(icon, caption):
    """A page button of the options frame; the disabled frame is the current page."""
    def draw(c, f, row, w, h):
        if f == 3:
            c.round_rect(0, 0, w, h, 5, BODY)
            c.fill(0, 4, 3, h - 8, ACCENT)
        elif f in (1, 2):
            c.round_rect(0, 0, w, h, 5, (232, 238, 246) if f == 1 else ACCENT_LIGHT)
        color = ACCENT_DARK if f == 3 else MUTED
        icon(c, 10, (h - 18) // 2, 18, color)
        c.text(36, (h - text_height("bold")) // 2, caption, "bold", TEXT if f in (1, 2, 3) else MUTED)
    return draw


def check_style(first_row_ticked=True):
    """A check box; one row is ticked, the other empty."""
    def draw(c, f, row, w, h):
        ticked = (row == 0) == first_row_ticked
        s = min(w, h)
        x, y = (w - s) // 2, (h - s) // 2
        edge = [(120, 130, 144), ACCENT, ACCENT_DARK, (190, 194, 200)][f]
        if ticked and f != 3:
            c.frame(x, y, s, s, 3, edge, ACCENT if f < 2 else ACCENT_DARK)
        else:
            c.frame(x, y, s, s, 3, edge, (236, 236, 236) if f == 3 else (PANEL if f != 2 else ACCENT_LIGHT))
        if ticked:
            mark = WHITE if f != 3 else DISABLED_TEXT
            c.line(x + s * 0.25, y + s * 0.52, x + s * 0.43, y + s * 0.7, 2.0, mark)
            c.line(x + s * 0.43, y + s * 0.7, x + s * 0.76, y + s * 0.3, 2.0, mark)
    return draw


def radio_style():
    """A radio button; the disabled frame is the chosen option."""
    def draw(c, f, row, w, h):
        s = min(w, h)
        cx, cy = w / 2.0, h / 2.0
        edge = [(120, 130, 144), ACCENT, ACCENT_DARK, ACCENT][f]
        c.circle(cx, cy, s / 2.0 - 0.5, edge)
        c.circle(cx, cy, s / 2.0 - 1.5, ACCENT_LIGHT if f == 2 else PANEL)
        if f == 3:
            c.circle(cx, cy, s * 0.22, ACCENT)
    return draw


def lighten(color, t):
    return tuple(int(round(v + (255 - v) * t)) for v in color)


def darken(color, t):
    return tuple(int(round(v * (1 - t))) for v in color)


# ------------------------------------------------------------------------ layout table
class Rect:
    """A face rectangle: left, top, width, height in the window's client coordinates."""
    def __init__(self, key, x, y, w, h):
        self.key, self.x, self.y, self.w, self.h = key, x, y, w, h


class Label(Rect):
    """A static text or group frame; the program draws its text."""


class Panel(Rect):
    """A rectangle the background draws as a white, framed panel (grids and meters)."""


class Button(Rect):
    """A control with a strip: face rectangle key, strip key, style, two-state."""
    def __init__(self, key, strip, x, y, w, h, style, toggle=False):
        Rect.__init__(self, key, x, y, w, h)
        self.strip, self.style, self.toggle = strip, style, toggle


class Value:
    """Any other key: an integer, colour, point or text, written as given."""
    def __init__(self, key, text):
        self.key, self.text = key, text


class Strip:
    """A strip with no face rectangle of its own (a second slot reads the same key,
    or the grid's cell images)."""
    def __init__(self, strip, w, h, style, toggle=False, masked=False):
        self.strip, self.w, self.h, self.style, self.toggle, self.masked = strip, w, h, style, toggle, masked


class Piece:
    """A single picture cut from the sheets (the traffic meter's pieces)."""
    def __init__(self, strip, w, h, draw):
        self.strip, self.w, self.h, self.draw = strip, w, h, draw


def color(key, value):
    return Value(key, "RGB(%d,%d,%d)" % value)


def point(key, x, y):
    return Value(key, "%d,%d" % (x, y))


def caption_buttons(width, keys):
    """Caption buttons at the right end of the title strip, given right to left; an
    entry may end with True for a two-state button."""
    items = []
    for i, (key, strip, glyph, danger, *toggle) in enumerate(keys):
        two_state = bool(toggle and toggle[0])
        items.append(Button(key, strip, width - 26 - 22 * i, 6, 18, 18, title_style(glyph, danger, two_state),
                            two_state))
    return items


def close_button(width, key="But_Close", strip="Close"):
    return caption_buttons(width, [(key, strip, glyph_close, True)])


def help_and_close(width, help_key, close_key, close_strip="Close"):
    return caption_buttons(width, [(close_key, close_strip, glyph_close, True),
                                   (help_key, "TitleButHelp", glyph_help, False)])


def offset(items, dx, dy):
    """Page rectangles are written in their host's coordinates."""
    for item in items:
        if isinstance(item, Rect):
            item.x += dx
            item.y += dy
    return items


PUSH_W, PUSH_H = 84, 26
MAIN_W, MAIN_H = 640, 460
SUB_MIN = (12, 132, 452, 316)
SUB_MAX = (12, 132, 616, 316)
OPTION_W, OPTION_H = 580, 400
OPTION_FRAME = (168, 40, 402, 350)
EDIT_W, EDIT_H = 440, 270
EDIT_FRAME = (10, 62, 420, 198)


def main_window():
    w = MAIN_W
    items = [Value("Dlg", "0,0,%d,%d" % (w, MAIN_H)), point("Radius", 8, 8), Rect("Title", 0, 0, w, TITLE_H)]
    items += caption_buttons(w, [("TitleButClose", "Close", glyph_close, True),
                                 ("TitleButMin", "Min", glyph_min, False),
                                 ("TitleButHelp", "TitleButHelp", glyph_help, False),
                                 ("TitleButTop", "Top", glyph_pin, False, True),
                                 ("TitleButSkins", "Skin", glyph_skin, False)])
    tools = [("ToolButLock", "Lock", icon_lock, "Net Lock", "Locked", True),
             ("ToolButHideComputer", "HideComputer", icon_eye, "Stealth", "Hidden", True),
             ("ToolButPopup", "Popup", icon_popup, "Pop-ups", "Stopping", True),
             ("ToolButSpyware", "Spyware", icon_bug, "Scan", None, False),
             ("ToolButHelp", "Help", icon_help, "Help", None, False)]
    for i, (key, strip, icon, caption, on_caption, toggle) in enumerate(tools):
        items.append(Button(key, strip, 12 + 84 * i, 38, 80, 52, tool_style(icon, caption, on_caption), toggle))
    tabs = [("NavButMonitor", "Monitor", "Net State"), ("NavButAcl", "AclApp", "Programs"),
            ("NavButLog", "Log", "Logs")]
    for i, (key, strip, caption) in enumerate(tabs):
        items.append(Button(key, strip, 20 + 112 * i, 102, 108, 30, tab_style(caption)))
    items.append(Button("ToolButHide_Top", "Hide", 470, 140, 154, 28,
                        link_style("More room", "Show links"), True))
    items.append(Rect("ToolButHide_Bottom", 474, 100, 154, 28))
    links = [("ToolButAclWeb", "AclWeb", "Banned sites"), ("ToolButAclPopup", "AclPopup", "Pop-up exceptions"),
             ("ToolButZVSetExcept", "ZV_SetExcept", "Spyware exceptions"),
             ("ToolButZVRestore", "ZV_Restore", "Restore spyware"), ("ToolButOption", "Option", "Options"),
             # About is one of the panel's links: "More room" hides it with them.
             ("TitleButAbout", "About", "About Tessarine")]
    for i, (key, strip, caption) in enumerate(links):
        items.append(Button(key, strip, 470, 180 + 32 * i, 154, 28, link_style(caption)))
    items += [Rect("SubFram_Min", *SUB_MIN), Rect("SubFram_Max", *SUB_MAX),
              Value("HideComputer", "0"), Value("bShowWarnDialog", "1")]
    return items


def view(meter):
    """A view page: rectangles in the main window's coordinates, as the loaders expect."""
    x, y, w, h = SUB_MIN
    items = []
    top = y
    if meter:
        items.append(Panel("FluxFram", x, y, METER_W, METER_H))
        top = y + METER_H + 6
    items += [Panel("List_Min", x, top, w, y + h - top), Rect("List_Max", x, top, SUB_MAX[2], y + h - top),
              color("List_Bk_Color", PANEL)]
    return items


METER_W, METER_H = 452, 64
SEGMENT = (8, 10)
TRIANGLE = (8, 10)
METER_RIGHT = 168
IN_ROW, OUT_ROW = 14, 40
IN_COLORS = ((206, 226, 214), (46, 160, 92))
OUT_COLORS = ((212, 222, 240), (46, 110, 190))


def meter_background(c, w, h):
    c.fill(0, 0, w, h, PANEL)
    c.fill(w - METER_RIGHT, 0, METER_RIGHT, h, (244, 246, 249))
    c.fill(w - METER_RIGHT, 6, 1, h - 12, PANEL_EDGE)


def segment(colour):
    return lambda c, w, h: c.round_rect(0, 0, w, h, 2, colour)


def triangle(colour):
    return lambda c, w, h: c.polygon([(1, 1), (w - 1, h / 2.0), (1, h - 1)], colour)


def flux_meter():
    right = METER_W - METER_RIGHT
    return [
        color("TextColor", TEXT), Value("RectCount", "28"), Value("ItemValue", "1024"),
        Value("bOwnerDraw", "0"),
        color("In_Color", IN_COLORS[0]), color("InLight_Color", IN_COLORS[1]),
        color("Out_Color", OUT_COLORS[0]), color("OutLight_Color", OUT_COLORS[1]),
        Value("bHaveBkPicture", "1"), Value("RightWidth", str(METER_RIGHT)),
        color("LeftBK_Color", PANEL), color("RightBK_Color", (244, 246, 249)),
        point("RectangleSize", *SEGMENT), point("TriangleSize", *TRIANGLE),
        point("ptLeftText_In", 10, IN_ROW), point("ptLeftText_Out", 10, OUT_ROW),
        point("ptLeft_In", 44, IN_ROW), point("ptLeft_Out", 44, OUT_ROW),
        point("ptRight_In", right + 12, IN_ROW), point("ptRight_Out", right + 12, OUT_ROW),
        point("ptRightText_In", right + 26, IN_ROW), point("ptRightText_Out", right + 26, OUT_ROW),
        # The totals sit right of their titles, right-aligned.
        Rect("Right_Data_In", right + 86, IN_ROW - 2, METER_RIGHT - 92, 14),
        Rect("Right_Data_Out", right + 86, OUT_ROW - 2, METER_RIGHT - 92, 14),
        Piece("Background", METER_W, METER_H, meter_background),
        Piece("In", SEGMENT[0], SEGMENT[1], segment(IN_COLORS[0])),
        Piece("InLight", SEGMENT[0], SEGMENT[1], segment(IN_COLORS[1])),
        Piece("In_Triangle", TRIANGLE[0], TRIANGLE[1], triangle(IN_COLORS[1])),
        Piece("Out", SEGMENT[0], SEGMENT[1], segment(OUT_COLORS[0])),
        Piece("OutLight", SEGMENT[0], SEGMENT[1], segment(OUT_COLORS[1])),
        Piece("Out_Triangle", TRIANGLE[0], TRIANGLE[1], triangle(OUT_COLORS[1])),
    ]


def list_window():
    w, h = 480, 400
    items = [Value("Dlg", "0,0,%d,%d" % (w, h)), point("Radius", 8, 8)]
    items += help_and_close(w, "TitleButHelp", "Close")
    items += [Button("RadioPass", "Radio", 18, 46, 16, 16, radio_style()),
              Label("Label_Pass", 40, 46, 170, 16),
              Button("RadioQuery", "Radio", 18, 70, 16, 16, radio_style()),
              Label("Label_Query", 40, 70, 170, 16),
              Label("Label_Default", 240, 48, 100, 16), Rect("Combox", 342, 44, 124, 200),
              Panel("List", 12, 98, w - 24, 250), color("List_Bk_Color", PANEL),
              Button("ButAdd", "Add", 12, h - 40, PUSH_W, PUSH_H, push_style("Add...")),
              Button("ButDel", "Del", 12 + PUSH_W + 8, h - 40, PUSH_W, PUSH_H, push_style("Delete")),
              Button("ButFinish", "Finish", w - 12 - PUSH_W, h - 40, PUSH_W, PUSH_H, push_style("Done", ACCENT))]
    return items


def grid_cell():
    return [color("Cell_Color", PANEL), color("Cell_Text_Color", TEXT), color("Cell_Sel_Color", ACCENT_LIGHT),
            color("Cell_Sel_Text_Color", TEXT), color("Grid_Line_Color", (222, 226, 232)),
            Value("Shut", "0,0,40,16"), Value("Check", "0,0,16,16"), Value("Radio", "0,0,16,16"),
            Value("Shut_Active", "0,0,40,16"), Value("Check_Active", "0,0,16,16"),
            Value("Radio_Active", "0,0,16,16"),
            Strip("Shut", 40, 16, push_style("Shut"), masked=True),
            Strip("Radio", 16, 16, radio_style(), masked=True),
            Strip("Check", 16, 16, check_style(first_row_ticked=False), toggle=True, masked=True)]


TIPS = [
    "The firewall asks once for every program that goes online. Tick Remember to keep your answer.",
    "Net Lock cuts every connection at once; programs you allowed under net lock still pass.",
    "Stealth hides this computer from scans of the local network.",
    "The Net State view shows every open connection. Press Shut to close one.",
    "Banned sites are blocked for every program, whatever its own rule says.",
    "The pop-up stopper asks before a browser opens a new window; add trusted sites as exceptions.",
    "Double-click a program in the Programs view to see its file and rule details.",
]


def tips_dialog():
    w, h = 440, 270
    items = [Value("Show", "1"), Value("Dlg", "0,0,%d,%d" % (w, h)), point("Radius", 8, 8)]
    items += close_button(w)
    items += [Rect("Icon", 20, 48, 32, 32), Label("Static_1", 68, 46, 350, 18), Label("Static_2", 68, 72, 350, 130),
              Button("Check", "Check", 20, h - 40, 16, 16, check_style(), True),
              Label("Check_Static", 42, h - 40, 180, 16),
              Button("But_Next", "Next", w - 2 * (PUSH_W + 10), h - 46, PUSH_W, PUSH_H, push_style("Next >>")),
              Button("But_Close2", "Close2", w - PUSH_W - 12, h - 46, PUSH_W, PUSH_H, push_style("Close", ACCENT)),
              Value("Text_Title", "Tip of the Day"), Value("Text_Query", "Did you know..."),
              Value("Text_Check", "Show tips at startup"), Value("Count", str(len(TIPS))), Value("Current", "0")]
    items += [Value(str(i), tip) for i, tip in enumerate(TIPS)]
    return items


def about_dialog():
    w, h = 420, 320
    items = [Value("Dlg", "0,0,%d,%d" % (w, h)), point("Radius", 8, 8)]
    items += close_button(w)
    rows = ["Label_OstrevaneInfo", "Label_OtherInfo", "Label_Version", "Label_SpywareInfo",
            "Label_SpywareVersion", "Label_UpdateInfo", "Label_WebURL", "Label_Copyright", "Label_Corporation"]
    items += [Label(key, 108, 46 + 24 * i, w - 124, 16) for i, key in enumerate(rows)]
    items.append(Button("But_Ok", "Ok", w - PUSH_W - 14, h - 42, PUSH_W, PUSH_H, push_style("OK", ACCENT)))
    return items


def option_frame():
    w, h = OPTION_W, OPTION_H
    items = [Value("Dlg", "0,0,%d,%d" % (w, h)), point("Radius", 8, 8)]
    items += help_and_close(w, "TitleButHelp", "But_Close")
    pages = [("SubBut_system", "System", icon_shield, "System"), ("SubBut_Firewall", "Firewall", icon_lock, "Firewall"),
             ("SubBut_Popup", "Popup", icon_popup, "Pop-up Stopper"), ("SubBut_Spyware", "Spyware", icon_bug, "Spyware")]
    for i, (key, strip, icon, caption) in enumerate(pages):
        items.append(Button(key, strip, 8, 44 + 42 * i, 150, 36, side_style(icon, caption)))
    items.append(Rect("Sub_Fram", *OPTION_FRAME))
    return items


def page_buttons(width, height):
    y = height - PUSH_H - 14
    return [Button("But_Apply", "Apply", width - 3 * (PUSH_W + 8) - 6, y, PUSH_W, PUSH_H, push_style("Apply")),
            Button("But_Ok", "Ok", width - 2 * (PUSH_W + 8) - 6, y, PUSH_W, PUSH_H, push_style("OK", ACCENT)),
            Button("But_Cancel", "Cancel", width - PUSH_W - 14, y, PUSH_W, PUSH_H, push_style("Cancel"))]


def check_rows(names):
    """Check boxes with their labels, one per row; every check reads the strip "Check"."""
    items = [Button("Check_" + name, "Check", 22, 28 + 40 * i, 16, 16, check_style(), True)
             for i, name in enumerate(names)]
    # A label runs to the frame's right edge and has room for a second line: the alert
    # options' texts are longer than one line of the page.
    items += [Label("Label_" + name, 46, 28 + 40 * i, OPTION_FRAME[2] - 58, 30) for i, name in enumerate(names)]
    return items


def option_page(section):
    fx, fy, fw, fh = OPTION_FRAME
    items = [color("Color", BODY)]
    if section == "Option_System_Dlg":
        items += check_rows(["AutoStart", "Welcome", "Update", "UpdateSpyware"])
    elif section == "Option_Firewall_Dlg":
        items += check_rows(["Log", "Sound", "Message", "Stealth"])
        items += [Label("Label_Log_Unit", 110, 184, 120, 16), Rect("Combox_LogSize", 46, 180, 60, 200)]
    elif section == "Option_Popup_Dlg":
        items += check_rows(["Sound", "Message"])
    else:
        items += [Label("Label_AutoScan", 22, 30, 280, 16), Rect("Edit_AutoScan", 306, 26, 80, 22),
                  Label("Label_Backup", 22, 64, 280, 16), Rect("Edit_Backup", 306, 60, 80, 22)]
    items += page_buttons(fw, fh)
    return offset(items, fx, fy)


def edit_host():
    w, h = EDIT_W, EDIT_H
    items = [point("Radius", 8, 8)]
    items += [Value(key, "0,0,%d,%d" % (w, h)) for key in ("Dlg_App", "Dlg_Web", "Dlg_Popup")]
    items += close_button(w)
    items.append(Label("Label_Info", 14, 38, w - 28, 18))
    items += [Rect(key, *EDIT_FRAME) for key in ("Sub_Fram_App", "Sub_Fram_Web", "Sub_Fram_Popup")]
    return items


def edit_page(section):
    fx, fy, fw, fh = EDIT_FRAME
    items = [color("Color", BODY), Rect("Dlg", 0, 0, fw, fh)]
    if section == "AppEditDlg":
        items += [Label("Label_App", 10, 14, 90, 16), Rect("Combox_App", 104, 10, 222, 200),
                  Button("But_App", "Application", 334, 9, 76, 24, push_style("Browse...")),
                  Label("Label_Right", 10, 50, 90, 16), Rect("Combox_Right", 104, 46, 120, 200),
                  Label("Label_LockRight", 10, 86, 90, 16), Rect("Combox_LockRight", 104, 82, 120, 200)]
    else:
        site = "Label_WebSite", "Edit_WebSite"
        items += [Label(site[0], 10, 14, 90, 16), Rect(site[1], 104, 10, 306, 22),
                  Label("Label_Right", 10, 50, 90, 16), Rect("Combox_Right", 104, 46, 120, 200),
                  Label("Label_Memo", 10, 86, 90, 16), Rect("Edit_Memo", 104, 82, 306, 22)]
    items += [Button("But_Ok", "Ok", fw - 2 * (PUSH_W + 8) - 2, fh - PUSH_H - 8, PUSH_W, PUSH_H, push_style("OK", ACCENT)),
              Button("But_Cancel", "Cancel", fw - PUSH_W - 10, fh - PUSH_H - 8, PUSH_W, PUSH_H, push_style("Cancel"))]
    return offset(items, fx, fy)


APP_INFO_W, APP_INFO_H, APP_MONITOR_H = 400, 366, 246


def app_info():
    w = APP_INFO_W
    items = [Value("Dlg_AclApp", "0,0,%d,%d" % (w, APP_INFO_H)), Value("Dlg_Monitor", "0,0,%d,%d" % (w, APP_MONITOR_H)),
             point("Radius", 8, 8),
             Label("Label_Group_Info1", 12, 40, w - 24, 148), Label("Label_Group_Info2", 12, 196, w - 24, 60),
             Label("Label_Group_Info3", 12, 264, w - 24, 52), Rect("Icon", 26, 62, 32, 32)]
    rows = [("Label_Product", "Product"), ("Label_FileName", "FileName1"), (None, "FileName2"),
            ("Label_Product_version", "Product_version"), ("Label_Create_Date", "Create_Date"),
            ("Label_File_Size", "File_Size")]
    for i, (label, value) in enumerate(rows):
        if label:
            items.append(Label(label, 72, 60 + 20 * i, 104, 16))
        items.append(Label(value, 180, 60 + 20 * i, w - 200, 16))
    items += [Label("Label_Access_Right", 26, 214, 150, 16), Label("Access_Right", 180, 214, 160, 16),
              Label("Label_Lock_Right", 26, 234, 150, 16), Label("Lock_Right", 180, 234, 160, 16),
              Label("Label_Memo", 26, 280, w - 52, 30),  # two lines: the hint is long
              Button("But_Delete", "Delete", w - 2 * (PUSH_W + 8) - 6, APP_INFO_H - 40, PUSH_W, PUSH_H,
                     push_style("Delete Rule")),
              Button("But_Cancel_AclApp", "Cancel", w - PUSH_W - 14, APP_INFO_H - 40, PUSH_W, PUSH_H,
                     push_style("Close", ACCENT)),
              Rect("But_Cancel_Monitor", w - PUSH_W - 14, APP_MONITOR_H - 40, PUSH_W, PUSH_H)]
    return items


CORNER_W = 320


BLOCK_APP_H = 190


def block_app():
    # The message takes two lines: "<program> was prevented from ..." is long.
    w, h = CORNER_W, BLOCK_APP_H
    return [color("Color", BODY), Value("Dlg", "0,0,%d,%d" % (w, h)), point("Radius", 8, 0),
            Label("Label_Group_Info", 10, 38, w - 20, h - 48), Rect("Icon", 22, 58, 32, 32),
            Label("Label_Product", 66, 58, w - 84, 30),
            Label("Label_Local_Port", 66, 94, 96, 16), Label("Local_Port", 166, 94, w - 184, 16),
            Label("Label_Remote_Site", 66, 114, 96, 16), Label("Remote_Site", 166, 114, w - 184, 16),
            Label("Label_Remote_Port", 66, 134, 96, 16), Label("Remote_Port", 166, 134, w - 184, 16)]


def block_popup():
    w, h = CORNER_W, 150
    return [color("Color", BODY), Value("Dlg", "0,0,%d,%d" % (w, h)), point("Radius", 8, 0),
            Label("GroupInfo", 10, 38, w - 20, h - 48), Rect("Icon", 22, 58, 32, 32),
            Label("Source_Site", 66, 58, w - 84, 32),
            Label("PopupURL", 66, 96, 76, 16), Label("PopupURL_V", 144, 96, w - 162, 32)]


QUERY_APP_H = 292
QUERY_REPEAT_H = 236   # a repeat request shows neither check: its buttons move up


def query_app():
    # The listen question ("<program> is trying to initialize a listen port ...") takes
    # four lines with a long program name, and the Remember label two lines of its own.
    w, h = CORNER_W, QUERY_APP_H
    # A "Color" of 0 makes the window paint its picture, whose title strip tells a new
    # request from a repeat one.
    items = [color("Color", (0, 0, 0)), Value("Dlg_New", "0,0,%d,%d" % (w, h)),
             Value("Dlg_Repeat", "0,0,%d,%d" % (w, QUERY_REPEAT_H)),
             point("Radius", 8, 0), Label("GroupInfo", 10, 38, w - 20, 144), Rect("Icon", 22, 56, 32, 32),
             Label("ProductName", 64, 54, w - 82, 60)]
    for i, key in enumerate(("LocalPort", "RemoteSite", "RemotePort")):
        items += [Label(key, 22, 118 + 20 * i, 90, 16), Label(key + "_V", 116, 118 + 20 * i, w - 134, 16)]
    items += [Button("Check_LockPass", "Check", 14, 192, 16, 16, check_style(), True),
              Label("Label_LockPass", 36, 192, w - 50, 16),
              Button("Check_Save", "Check", 14, 214, 16, 16, check_style(), True),
              Label("Label_Save", 36, 214, w - 50, 30)]
    pass_x, block_x, y, repeat_y = w // 2 - 100, w // 2 + 8, h - 42, QUERY_REPEAT_H - 42
    items += [Button("But_Pass_New", "Pass", pass_x, y, 92, 30, push_style("Pass", PASS)),
              Button("But_Block_New", "Block", block_x, y, 92, 30, push_style("Block", BLOCK)),
              Rect("But_Pass_Repeat", pass_x, repeat_y, 92, 30), Rect("But_Block_Repeat", block_x, repeat_y, 92, 30)]
    return items


def query_web():
    w, h = CORNER_W, 200
    return [color("Color", BODY), Value("Dlg", "0,0,%d,%d" % (w, h)), point("Radius", 8, 0),
            Label("GroupInfo", 10, 38, w - 20, 94), Rect("Icon", 22, 56, 32, 32),
            Label("ProductName", 64, 54, w - 82, 32),
            Label("RemoteSite", 22, 100, 90, 16), Label("RemoteSite_V", 116, 100, w - 134, 16),
            Button("Check_Save", "Check", 14, 142, 16, 16, check_style(), True), Label("Label_Save", 36, 142, 200, 16),
            Button("But_Pass", "Pass", w // 2 - 100, h - 44, 92, 30, push_style("Pass", PASS)),
            Button("But_Block", "Block", w // 2 + 8, h - 44, 92, 30, push_style("Block", BLOCK))]


def query_popup():
    w, h = CORNER_W, 230
    return [color("Color", BODY), Value("Dlg", "0,0,%d,%d" % (w, h)), point("Radius", 8, 0),
            Label("GroupInfo", 10, 38, w - 20, 110), Rect("Icon", 22, 56, 32, 32),
            Label("Source_Site", 64, 54, w - 82, 32),
            Label("PopupURL", 22, 100, 76, 16), Label("PopupURL_V", 102, 100, w - 120, 32),
            Button("Check_Sound", "Check", 14, 158, 16, 16, check_style(), True),
            Label("Label_Sound", 36, 158, 110, 16),
            Button("Check_Save", "Check", 160, 158, 16, 16, check_style(), True),
            Label("Label_Save", 182, 158, 110, 16),
            Button("But_Pass", "Pass", w // 2 - 100, h - 44, 92, 30, push_style("Allow", PASS)),
            Button("But_Block", "Block", w // 2 + 8, h - 44, 92, 30, push_style("Block", BLOCK))]


# Each window: section, its items, and its background picture: (key in
# [Dialog_Bitmap_File], file, size).
WINDOWS = [
    ("About_Dialog", about_dialog(), [("About_Dialog", "About.bmp", (420, 320))]),
    ("TipsForDay", tips_dialog(), [("Tips_Dialog", "Tips.bmp", (440, 270))]),
    ("MainDlg", main_window(), [("Main_Dialog", "Main.bmp", (MAIN_W, MAIN_H))]),
    ("MonitorDlg", view(meter=True), []),
    ("FluxFram", flux_meter(), []),
    ("Acl_AppDlg", view(meter=False), []),
    ("Acl_WebDlg", list_window(), [("AclWeb_Dialog", "AclWeb.bmp", (480, 400))]),
    ("Acl_PopupDlg", list_window(), [("AclPopup_Dialog", "AclPopup.bmp", (480, 400))]),
    ("LogDlg", view(meter=False), []),
    ("OptionDlg", option_frame(), [("Option_Dialog", "Option.bmp", (OPTION_W, OPTION_H))]),
    ("Option_System_Dlg", option_page("Option_System_Dlg"), []),
    ("Option_Firewall_Dlg", option_page("Option_Firewall_Dlg"), []),
    ("Option_Popup_Dlg", option_page("Option_Popup_Dlg"), []),
    ("Option_Spyware_Dlg", option_page("Option_Spyware_Dlg"), []),
    ("MenuEdit_App", app_info(), [("RightMenu_AppEdit", "AppEdit.bmp", (APP_INFO_W, APP_INFO_H)),
                                  ("AppInfo", "AppInfo.bmp", (APP_INFO_W, APP_MONITOR_H))]),
    ("Block_Message_App", block_app(), [("Msg_App_Site_Dialog", "MsgApp.bmp", (CORNER_W, BLOCK_APP_H))]),
    ("Block_Message_Popup", block_popup(), [("Msg_Popup_Dialog", "MsgPopup.bmp", (CORNER_W, 150))]),
    ("Query_AppDlg", query_app(), [("Query_App_Dialog_New", "QueryAppNew.bmp", (CORNER_W, QUERY_APP_H)),
                                   ("Query_App_Dialog_Repeat", "QueryAppRepeat.bmp", (CORNER_W, QUERY_REPEAT_H))]),
    ("Query_WebDlg", query_web(), []),
    ("Query_PopupDlg", query_popup(), []),
    ("EditDlg", edit_host(), [("Edit_Dialog", "Edit.bmp", (EDIT_W, EDIT_H))]),
    ("AppEditDlg", edit_page("AppEditDlg"), []),
    ("WebEditDlg", edit_page("WebEditDlg"), []),
    ("PopupEditDlg", edit_page("PopupEditDlg"), []),
    ("Grid_Cell", grid_cell(), []),
]

# Windows whose controls sit on a picture of another section (pages on their host's
# picture) or on their plain "Color" when they have none.
BACKDROP_OF = {
    "Option_System_Dlg": "OptionDlg", "Option_Firewall_Dlg": "OptionDlg", "Option_Popup_Dlg": "OptionDlg",
    "Option_Spyware_Dlg": "OptionDlg", "AppEditDlg": "EditDlg", "WebEditDlg": "EditDlg", "PopupEditDlg": "EditDlg",
}
PLAIN_WINDOWS = {"Query_WebDlg": (CORNER_W, 200), "Query_PopupDlg": (CORNER_W, 230)}
WELCOME = ("Welcome", "Welcome.bmp", (420, 240))


# ------------------------------------------------------------------------- backgrounds
def window_background(section, items, size, accent=None):
    w, h = size
    c = Canvas(w, h, BODY)
    c.gradient(0, 0, w, TITLE_H, TITLE_TOP, TITLE_BOTTOM)
    if accent:
        c.fill(0, TITLE_H - 3, w, 3, accent)
    c.fill(0, TITLE_H, w, 1, BORDER)
    if section == "MainDlg":
        c.fill(0, TITLE_H + 1, w, 100 - TITLE_H, (242, 243, 245))
        c.fill(0, 131, w, 1, (210, 214, 220))
        x, y, pw, ph = SUB_MIN
        # The panel is body grey inside: the "I Want..." strip is cut once and shows both
        # in the panel (compact) and on the tab row (expanded).
        c.frame(466, y, w - 478, ph, 6, PANEL_EDGE, BODY)
    if section == "OptionDlg":
        c.fill(0, TITLE_H + 1, OPTION_FRAME[0] - 6, h - TITLE_H - 1, NAV_BAND)
        c.fill(OPTION_FRAME[0] - 6, TITLE_H + 1, 1, h - TITLE_H - 1, (206, 210, 216))
    if section == "About_Dialog":
        icon_shield(c, 24, 50, 64, ACCENT)
        icon_lock(c, 40, 68, 32, WHITE)
    if section == "TipsForDay":
        # The tips window has no icon control: its picture carries the bulb at "Icon".
        icon = next(item for item in items if item.key == "Icon")
        c.circle(icon.x + icon.w / 2.0, icon.y + icon.h / 2.0, icon.w / 2.0 + 6, ACCENT_LIGHT)
        icon_bulb(c, icon.x, icon.y, icon.w, ACCENT)
    for item in items:
        if isinstance(item, Panel):
            c.frame(item.x - 1, item.y - 1, item.w + 2, item.h + 2, 3, PANEL_EDGE, PANEL)
    # A one-pixel outline so the window stands apart from whatever lies behind it.
    for x in range(w):
        c.blend(x, h - 1, BORDER, 1)
    for y in range(h):
        c.blend(0, y, BORDER, 1)
        c.blend(w - 1, y, BORDER, 1)
    # The window's region rounds its bottom corners ("Radius" is top, bottom): the
    # outline follows them there, or the corners show without it.
    radius = next((int(item.text.split(",")[1]) for item in items
                   if isinstance(item, Value) and item.key == "Radius"), 0)
    if radius:
        inner = round_rect_sdf(0.5, 0.5, w - 1, h - 1, radius - 0.5)
        ring = lambda px, py: abs(inner(px, py)) - 0.5
        for x0 in (0, w - radius - 1):
            c.shape(ring, (x0, h - radius - 1, x0 + radius, h - 1), BORDER)
    return c


def welcome_picture(size):
    w, h = size
    c = Canvas(w, h)
    c.gradient(0, 0, w, h, TITLE_TOP, TITLE_BOTTOM)
    icon_shield(c, 40, 62, 96, (84, 140, 214))
    icon_lock(c, 64, 88, 48, WHITE)
    c.text(160, 78, "Tessarine", "title", WHITE)
    c.text(162, 116, "Personal Firewall", "bold", (200, 216, 240))
    c.fill(162, 140, 210, 1, (96, 132, 186))
    c.text(162, 150, "Starting protection...", "regular", (200, 216, 240))
    c.fill(0, h - 4, w, 4, ACCENT)
    return c


# ------------------------------------------------------------------------------ sheets
class SheetPacker:
    """Places strips row by row in a sheet of fixed width."""
    def __init__(self, width):
        self.width, self.x, self.y, self.row_h, self.places = width, 0, 0, 0, []

    def place(self, w, h):
        if self.x + w > self.width:
            self.x, self.y, self.row_h = 0, self.y + self.row_h + 2, 0
        spot = (self.x, self.y)
        self.x += w + 2
        self.row_h = max(self.row_h, h)
        return spot


def render_strip(style, w, h, rows, under, masked):
    """The four frames of every row over the background under the button. A masked
    strip (grid cells, whose background changes) is black outside its shape, with a
    mask that is white there; the other strips are opaque and their mask all black."""
    image = Canvas(4 * w, rows * h)
    mask = Canvas(4 * w, rows * h)
    for row in range(rows):
        for frame in range(4):
            if masked:
                shape = Canvas(w, h, (0, 0, 0))
                style(shape, frame, row, w, h)
                probe = Canvas(w, h, (255, 255, 255))
                style(probe, frame, row, w, h)
                for y in range(h):
                    for x in range(w):
                        solid = shape.get(x, y) != (0, 0, 0) or probe.get(x, y) != (255, 255, 255)
                        if not solid:
                            mask.blend(frame * w + x, row * h + y, WHITE, 1)
                        else:
                            image.blend(frame * w + x, row * h + y, probe.get(x, y), 1)
            else:
                cell = under.crop(0, 0, w, h)
                style(cell, frame, row, w, h)
                image.paste(cell, frame * w, row * h)
    return image, mask


def build(out_dir):
    face = []
    buts = []
    pictures = {}
    backgrounds = {}
    bitmap_keys = [("Welcome", WELCOME[1]), ("Buttons", "Buttons.bmp"), ("ButtonsMask", "ButtonsMask.bmp")]
    for section, items, pics in WINDOWS:
        for key, name, size in pics:
            bitmap_keys.append((key, name))
            accent = (120, 170, 230) if key == "Query_App_Dialog_Repeat" else None
            pictures[name] = window_background(section, items, size, accent)
            backgrounds.setdefault(section, pictures[name])
    for section, size in PLAIN_WINDOWS.items():
        backgrounds[section] = window_background(section, [], size)
    pictures[WELCOME[1]] = welcome_picture(WELCOME[2])

    packer = SheetPacker(1024)
    strips = []
    for section, items, _ in WINDOWS:
        face_lines, but_lines = [], []
        backdrop = backgrounds.get(section) or backgrounds.get(BACKDROP_OF.get(section))
        drawn = {}
        for item in items:
            if isinstance(item, Rect):
                face_lines.append("%s=%d,%d,%d,%d" % (item.key, item.x, item.y, item.w, item.h))
            if isinstance(item, Value):
                face_lines.append("%s=%s" % (item.key, item.text))
            if isinstance(item, (Button, Strip, Piece)):
                strip = item.strip
                if strip in drawn:
                    continue
                if isinstance(item, Piece):
                    canvas = Canvas(item.w, item.h, BODY)
                    item.draw(canvas, item.w, item.h)
                    image, mask = canvas, Canvas(item.w, item.h)
                else:
                    rows = 2 if item.toggle else 1
                    if isinstance(item, Button) and backdrop:
                        under = backdrop.crop(item.x, item.y, item.w, item.h)
                    else:
                        under = Canvas(item.w, item.h, PANEL if isinstance(item, Strip) and item.masked else BODY)
                    masked = isinstance(item, Strip) and item.masked
                    image, mask = render_strip(item.style, item.w, item.h, rows, under, masked)
                x, y = packer.place(image.width, image.height)
                strips.append((x, y, image, mask))
                drawn[strip] = "%d,%d,%d,%d" % (x, y, image.width, image.height)
        for item in items:
            if isinstance(item, (Button, Strip, Piece)) and item.strip not in [k for k, _ in but_lines]:
                but_lines.append((item.strip, drawn[item.strip]))
        face.append((section, face_lines))
        if but_lines:
            buts.append((section, ["%s=%s" % kv for kv in but_lines]))

    sheet_h = packer.y + packer.row_h
    sheet, sheet_mask = Canvas(1024, sheet_h), Canvas(1024, sheet_h, WHITE)
    for x, y, image, mask in strips:
        sheet.paste(image, x, y)
        sheet_mask.paste(mask, x, y)
    pictures["Buttons.bmp"] = sheet
    pictures["ButtonsMask.bmp"] = sheet_mask

    face.insert(0, ("Dialog_Bitmap_File", ["%s=%s" % kv for kv in bitmap_keys]))
    os.makedirs(out_dir, exist_ok=True)
    write_ini(os.path.join(out_dir, "FaceDatas.inf"), face)
    write_ini(os.path.join(out_dir, "ButsData.inf"), buts)
    for name, canvas in pictures.items():
        with open(os.path.join(out_dir, name), "wb") as out:
            out.write(canvas.bmp_mono() if name == "ButtonsMask.bmp" else canvas.bmp())


def write_ini(path, sections):
    text = "; Generated by make_default_skin.py from its layout table; edit the table, not this file.\r\n"
    for section, lines in sections:
        text += "\r\n[%s]\r\n" % section + "".join(line + "\r\n" for line in lines)
    with open(path, "wb") as out:
        out.write(text.encode("ascii"))


def check(folder):
    import filecmp
    import tempfile
    with tempfile.TemporaryDirectory() as scratch:
        build(scratch)
        expected = sorted(os.listdir(scratch))
        present = sorted(name for name in os.listdir(folder) if not name.startswith("."))
        problems = ["missing: " + name for name in expected if name not in present]
        problems += ["not generated: " + name for name in present if name not in expected]
        problems += ["differs: " + name for name in expected
                     if name in present and not filecmp.cmp(os.path.join(scratch, name), os.path.join(folder, name),
                                                            shallow=False)]
    for problem in problems:
        print(problem)
    if problems:
        print("The skin in %s does not match make_default_skin.py: run it and commit the result." % folder)
    return 1 if problems else 0


if __name__ == "__main__":
    default_folder = os.path.join(HERE, "default")
    if len(sys.argv) > 1 and sys.argv[1] == "--check":
        sys.exit(check(sys.argv[2] if len(sys.argv) > 2 else default_folder))
    build(sys.argv[1] if len(sys.argv) > 1 else default_folder)
