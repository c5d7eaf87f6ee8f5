#!/usr/bin/env python3
"""Writes the picture and sound resources of the resource library.

The bitmaps, icons, cursors, sounds and GIF pictures are generated artwork:
simple glyphs on the transparent grey of the toolbars, in the sizes and bit
depths the windows expect. Run from anywhere; it rewrites res/bitmaps,
res/icons, res/cursors, res/sounds, res/gifs and rc/pictures.rc.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
RES = os.path.join(ROOT, 'res')
GREY = (192, 192, 192)


def runs(text):
    out = []
    for part in text.split(','):
        part = part.strip()
        if '-' in part:
            a, b = part.split('-')
            out += range(int(a), int(b) + 1)
        elif part:
            out.append(int(part))
    return out


BITMAPS = runs('51-68, 74-78, 83-90, 92-102, 105-106, 1001-1006, 1008-1012, 1017, 1022-1023, 1050-1051, '
               '1055-1056, 2000, 6296, 7620-7697, 9365-9366, 9370, 9402-9425, 9525, 9664-9665, 9700, '
               '12000-12001, 20102, 25005, 25009, 25144-25151, 25189-25190, 25222, 25281-25283, 25287-25288, '
               '25349, 25530-25531, 25750, 25765, 26001-26006, 26020-26027, 26046, 26075, 26077-26078, 26142, '
               '26183, 26675-26678, 28100-28101, 28103-28105, 29199, 29201, 29245, 29270, 29281-29282, 29359, '
               '29372-29376, 29378-29381, 29386, 29402, 29404-29421, 29423-29446, 29497-29499, 29509, '
               '29565-29574, 29577, 29579, 32071-32072')
# Bitmaps another resource file of the library provides.
ELSEWHERE = {25005, 25009}

# Button strips of the toolbars: (cell width, cell height, images).
TOOLBAR_STRIPS = {1001: (16, 16, 10), 1002: (16, 16, 19), 1003: (16, 16, 40), 1004: (16, 16, 19), 1005: (16, 16, 3),
                  1006: (16, 16, 3), 1008: (16, 16, 7), 1009: (16, 16, 24), 1010: (16, 16, 14), 1011: (16, 16, 9),
                  1012: (16, 16, 3), 1017: (16, 16, 1), 1022: (16, 16, 1), 1023: (16, 16, 1), 1056: (16, 16, 3),
                  2000: (16, 16, 14), 25281: (14, 14, 6), 25282: (16, 16, 6), 25283: (16, 16, 5),
                  25349: (16, 16, 4)}
# Other strips and pictures whose size the windows rely on: (cell w, cell h, cells).
STRIPS = {51: (16, 16, 7), 52: (32, 32, 2), 54: (64, 64, 5), 55: (16, 16, 13), 57: (16, 16, 11), 84: (13, 13, 2),
          85: (13, 13, 2), 88: (16, 16, 1), 90: (16, 18, 6), 95: (16, 16, 18), 96: (16, 16, 4), 98: (400, 300, 1),
          99: (300, 200, 1), 101: (16, 16, 4), 102: (16, 16, 2), 1050: (44, 32, 1), 1051: (64, 32, 1),
          1055: (32, 32, 18), 9366: (32, 16, 4), 9525: (16, 16, 18), 9664: (16, 16, 1), 9665: (16, 16, 1),
          9700: (16, 16, 2), 12000: (13, 13, 1), 12001: (13, 13, 1), 25147: (16, 16, 3), 25287: (60, 21, 1),
          26046: (64, 64, 5), 26075: (16, 16, 6), 26078: (16, 16, 7), 26142: (16, 16, 6), 29245: (20, 20, 2),
          29359: (20, 20, 1), 29372: (16, 16, 1), 29379: (16, 16, 1), 29380: (16, 16, 1), 29381: (16, 16, 2),
          29386: (16, 16, 1), 29402: (16, 16, 2), 29404: (14, 14, 1)}
for i in range(7620, 7698):
    STRIPS[i] = (64, 16, 1) if 7656 <= i <= 7661 else (32, 16, 1)
for i in range(26675, 26679):
    STRIPS[i] = (24, 24, 1)
# Strips laid out in a grid rather than a row: (columns, rows).
GRID = {95: (3, 6), 9525: (3, 6)}
DEPTH = {i: 8 for i in list(range(60, 69)) + list(range(74, 79))}
DEPTH[83] = 4
DEPTH[29372] = 32

# The tray icons are drawn by hand (res/tray, rc/endpoints.rc).
TRAY_ICONS = {159, 160, 161, 162, 6688, 7020, 7023, 7024}
ICON_GROUPS = runs('2, 4-5, 151-164, 6507-6509, 6545-6548, 6687-6688, 7020-7027, 7029, 7051, 26184-26193, 26196')
CURSOR_GROUPS = runs('992-999, 1401-1425, 1451-1475, 1501-1525')
SOUNDS = {821: (22050, 16), 822: (11025, 8), 823: (11025, 8), 824: (11025, 8), 825: (22050, 8)}
GIFS = {28000 + i: (390, 270) for i in range(1, 19)}
GIFS[28012] = (390, 282)
GIFS[28014] = (390, 245)


def hue(seed):
    h = (seed * 0.6180339887) % 1.0
    i = int(h * 6)
    f = h * 6 - i
    v, s = 0.85, 0.7
    p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i % 6]
    return int(r * 255), int(g * 255), int(b * 255)


def glyph(w, h, seed):
    """One cell: a shape chosen by the seed on the transparent grey."""
    col = hue(seed)
    dark = tuple(c // 2 for c in col)
    kind = seed % 6
    px = [[GREY] * w for _ in range(h)]
    cx, cy = (w - 1) / 2, (h - 1) / 2
    r = min(w, h) / 2 - 1.5
    for y in range(h):
        for x in range(w):
            dx, dy = x - cx, y - cy
            inside = {0: dx * dx + dy * dy <= r * r,
                      1: abs(dx) <= r and abs(dy) <= r * 0.8,
                      2: dy >= -r and abs(dx) <= (dy + r) / 2,
                      3: abs(dx) + abs(dy) <= r,
                      4: abs(dy) <= r and (int(x * 4 / max(w, 1)) % 2 == 0),
                      5: abs(dx) <= r * 0.35 or abs(dy) <= r * 0.35}[kind]
            if inside:
                edge = {0: dx * dx + dy * dy >= (r - 1.2) ** 2, 3: abs(dx) + abs(dy) >= r - 1.2}.get(kind, False)
                px[y][x] = dark if edge else col
    return px


def picture(w, h, seed):
    """A larger picture: a framed panel with a line chart."""
    base = hue(seed)
    px = [[(240, 240, 240)] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if y < max(4, h // 8):
                px[y][x] = tuple(c // 2 + 40 for c in base)
            elif x in (0, w - 1) or y == h - 1:
                px[y][x] = (96, 96, 96)
    pts = [int(h * 0.6 + h * 0.25 * math.sin((x + seed) / max(w, 1) * 9)) for x in range(w)]
    for x in range(1, w - 1):
        for y in range(min(pts[x - 1], pts[x]), max(pts[x - 1], pts[x]) + 1):
            if 0 < y < h - 1:
                px[y][x] = base
    return px


def strip(cw, ch, cells, seed, grid=None):
    cols, rows = grid or (cells, 1)
    w, h = cw * cols, ch * rows
    if cw >= 44 or ch >= 40:
        big = picture(cw, ch, seed)
        tiles = [big] * cells
    else:
        tiles = [glyph(cw, ch, seed * 31 + i) for i in range(cells)]
    px = [[GREY] * w for _ in range(h)]
    for i, t in enumerate(tiles):
        ox, oy = (i % cols) * cw, (i // cols) * ch
        for y in range(ch):
            px[oy + y][ox:ox + cw] = t[y]
    return px


def bmp(px, depth):
    h, w = len(px), len(px[0])
    palette = b''
    if depth <= 8:
        colours = []
        for row in px:
            for c in row:
                if c not in colours:
                    colours.append(c)
        limit = 1 << depth
        if len(colours) > limit:
            colours = colours[:limit]
        index = {c: i for i, c in enumerate(colours)}

        def nearest(c):
            if c in index:
                return index[c]
            return min(range(len(colours)), key=lambda i: sum((a - b) ** 2 for a, b in zip(colours[i], c)))
        palette = b''.join(struct.pack('<BBBB', c[2], c[1], c[0], 0) for c in colours)
        palette += b'\0' * (4 * limit - len(palette))
    stride = ((w * depth + 31) // 32) * 4
    data = b''
    for row in reversed(px):
        if depth == 24:
            line = b''.join(struct.pack('<BBB', c[2], c[1], c[0]) for c in row)
        elif depth == 32:
            line = b''.join(struct.pack('<BBBB', c[2], c[1], c[0], 0 if c == GREY else 255) for c in row)
        elif depth == 8:
            line = bytes(nearest(c) for c in row)
        else:
            ids = [nearest(c) for c in row] + [0]
            line = bytes((ids[i] << 4) | ids[i + 1] for i in range(0, w, 2))
        data += line + b'\0' * (stride - len(line))
    off = 14 + 40 + len(palette)
    head = b'BM' + struct.pack('<IHHI', off + len(data), 0, 0, off)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, depth, 0, len(data), 2835, 2835,
                       (1 << depth) if depth <= 8 else 0, 0)
    return head + info + palette + data


def icon_image(size, seed, cursor=False, depth=32):
    """One image of an icon or cursor file: header, colours (depth 1, 4 or 32)
    and the AND mask. Cursors are monochrome arrows with a mark of the seed."""
    if cursor:
        px = [[None] * size for _ in range(size)]
        for y in range(size * 3 // 4):
            for x in range(y // 2 + 1):
                px[y][x] = (0, 0, 0) if x in (0, y // 2) or y == size * 3 // 4 - 1 else (255, 255, 255)
        mark = glyph(size // 3, size // 3, seed)
        for y, row in enumerate(mark):
            for x, c in enumerate(row):
                if c != GREY:
                    px[size * 2 // 3 + y - 2][size * 2 // 3 + x - 2] = (0, 0, 0)
        depth = 1
    else:
        px = [[None if c == GREY else c for c in row] for row in glyph(size, size, seed)]
    colours = []
    if depth <= 8:
        colours = [(0, 0, 0), (255, 255, 255)] if depth == 1 else []
        for row in px:
            for c in row:
                if c and c not in colours and len(colours) < (1 << depth):
                    colours.append(c)
        colours += [(0, 0, 0)] * ((1 << depth) - len(colours))

    def index(c):
        if c is None:
            return 0
        if c in colours:
            return colours.index(c)
        return min(range(len(colours)), key=lambda i: sum((a - b) ** 2 for a, b in zip(colours[i], c)))
    stride = ((size * depth + 31) // 32) * 4
    mstride = ((size + 31) // 32) * 4
    xor = b''
    mask = b''
    for row in reversed(px):
        if depth == 32:
            line = b''.join(struct.pack('<BBBB', c[2], c[1], c[0], 255) if c else b'\0\0\0\0' for c in row)
        else:
            bits = bytearray(stride)
            per = 8 // depth
            for x, c in enumerate(row):
                bits[x // per] |= index(c) << (8 - depth - (x % per) * depth)
            line = bytes(bits)
        xor += line + b'\0' * (stride - len(line))
        m = bytearray(mstride)
        for x, c in enumerate(row):
            if c is None:
                m[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(m)
    palette = b''.join(struct.pack('<BBBB', c[2], c[1], c[0], 0) for c in colours)
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, depth, 0, len(xor) + len(mask), 0, 0,
                       len(colours), 0)
    return info + palette + xor + mask


def ico(sizes, seed, cursor=False, hotspot=(0, 0), depth=32):
    images = [icon_image(s, seed, cursor, depth) for s in sizes]
    out = struct.pack('<HHH', 0, 2 if cursor else 1, len(images))
    off = 6 + 16 * len(images)
    for s, img in zip(sizes, images):
        planes, bits = (hotspot if cursor else (1, depth))
        out += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, planes, bits, len(img), off)
        off += len(img)
    return out + b''.join(images)


def wave(rate, bits, seed):
    n = int(rate * (0.18 + 0.06 * (seed % 3)))
    f1, f2 = 660 + 110 * (seed % 5), 990 + 55 * (seed % 4)
    samples = []
    for i in range(n):
        t = i / rate
        env = min(1.0, i / (rate * 0.01)) * math.exp(-6 * t)
        v = env * (0.6 * math.sin(2 * math.pi * f1 * t) + 0.3 * math.sin(2 * math.pi * f2 * t))
        samples.append(v)
    if bits == 16:
        data = b''.join(struct.pack('<h', int(v * 30000)) for v in samples)
    else:
        data = bytes(128 + int(v * 120) for v in samples)
    block = bits // 8
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate * block, block, bits)
    return b'RIFF' + struct.pack('<I', 4 + 8 + len(fmt) + 8 + len(data)) + b'WAVE' + \
        b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + data


def lzw(indices, min_code):
    clear, end = 1 << min_code, (1 << min_code) + 1
    out = bytearray()
    acc = nbits = 0

    def put(code, size):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 255)
            acc >>= 8
            nbits -= 8
    size = min_code + 1
    table = {(i,): i for i in range(clear)}
    nxt = end + 1
    put(clear, size)
    w = ()
    for k in indices:
        wk = w + (k,)
        if wk in table:
            w = wk
            continue
        put(table[w], size)
        if nxt < 4096:
            table[wk] = nxt
            nxt += 1
            if nxt > (1 << size) and size < 12:
                size += 1
        else:
            put(clear, size)
            table = {(i,): i for i in range(clear)}
            nxt = end + 1
            size = min_code + 1
        w = (k,)
    if w:
        put(table[w], size)
    put(end, size)
    if nbits:
        out.append(acc & 255)
    return bytes(out)


def gif(frames, w, h, palette, delay=0):
    pal = b''.join(struct.pack('BBB', *c) for c in palette) + b'\0' * (3 * (16 - len(palette)))
    out = b'GIF89a' + struct.pack('<HHBBB', w, h, 0xF3, 0, 0) + pal
    if len(frames) > 1:
        out += b'\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00'
    for f in frames:
        if len(frames) > 1:
            out += b'\x21\xF9\x04\x04' + struct.pack('<H', delay) + b'\x00\x00'
        data = lzw([i for row in f for i in row], 4)
        out += b'\x2C' + struct.pack('<HHHHB', 0, 0, w, h, 0) + b'\x04'
        for i in range(0, len(data), 255):
            chunk = data[i:i + 255]
            out += bytes([len(chunk)]) + chunk
        out += b'\x00'
    return out + b'\x3B'


def preview(w, h, seed):
    """A wizard preview: a pane with a title bar, a grid of rows and a chart."""
    f = [[0] * w for _ in range(h)]
    accent = 2 + seed % 6
    for y in range(h):
        for x in range(w):
            if y < 22:
                f[y][x] = 1
            elif x < 6 or x >= w - 6 or y >= h - 6:
                f[y][x] = 9
            elif y < h // 2 and (y - 22) % 18 == 0:
                f[y][x] = 10
            elif y < h // 2 and x in (w // 3, 2 * w // 3):
                f[y][x] = 10
    for x in range(8, w - 8):
        v = int(h * 0.72 + h * 0.15 * math.sin((x + seed * 40) / 23.0) * math.cos(x / 71.0))
        for y in range(v, min(h - 8, v + 3)):
            f[y][x] = accent
        for y in range(max(h // 2 + 10, v + 3), h - 8, 4):
            f[y][x] = 11
    return f


def spinner(n, i):
    f = [[0] * n for _ in range(n)]
    c = (n - 1) / 2
    for k in range(8):
        a = 2 * math.pi * k / 8
        shade = 1 + ((k - i) % 8)
        x, y = c + (n / 2.6) * math.cos(a), c + (n / 2.6) * math.sin(a)
        for yy in range(n):
            for xx in range(n):
                if (xx - x) ** 2 + (yy - y) ** 2 <= 4.5:
                    f[yy][xx] = min(shade, 8)
    return f


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as out:
        out.write(data)


def main():
    rc = ['// Pictures and sounds: toolbar and button bitmaps, icons, cursors, the',
          '// notification sounds, the wizard previews and the refresh animation.',
          '// Generated by tools/make_pictures.py.', '']
    rc.append('// Bitmaps')
    for i in BITMAPS:
        if i in ELSEWHERE:
            continue
        if i in TOOLBAR_STRIPS:
            cw, ch, n = TOOLBAR_STRIPS[i]
        else:
            cw, ch, n = STRIPS.get(i, (16, 16, 1))
        px = strip(cw, ch, n, i, GRID.get(i))
        write(os.path.join(RES, 'bitmaps', '%d.bmp' % i), bmp(px, DEPTH.get(i, 24)))
        rc.append('%-6d BITMAP "res/bitmaps/%d.bmp"' % (i, i))
    rc += ['', '// Icons (group 2 is the application icon, 6688 the tray icon)']
    for n, g in enumerate(ICON_GROUPS):
        if g in TRAY_ICONS:
            continue
        sizes = [16, 24, 32, 48] if n < 7 else [16, 32, 48]
        depth = 32 if g in (2, 6688) else 4
        write(os.path.join(RES, 'icons', '%d.ico' % g), ico(sizes, g, depth=depth))
        rc.append('%-6d ICON "res/icons/%d.ico"' % (g, g))
    rc += ['', '// Cursors']
    for g in CURSOR_GROUPS:
        write(os.path.join(RES, 'cursors', '%d.cur' % g), ico([32], g, cursor=True, hotspot=(0, 0)))
        rc.append('%-6d CURSOR "res/cursors/%d.cur"' % (g, g))
    rc += ['', '// Notification sounds, numbered from 821 by notice kind']
    for s, (rate, bits) in SOUNDS.items():
        write(os.path.join(RES, 'sounds', '%d.wav' % s), wave(rate, bits, s))
        rc.append('%-6d WAVE "res/sounds/%d.wav"' % (s, s))
    rc += ['', '// Previews of the page-settings wizard, one per frame content']
    palette = [(255, 255, 255), (58, 84, 128), (218, 32, 39), (0, 153, 51), (0, 112, 192), (255, 140, 0),
               (112, 48, 160), (0, 150, 150), (40, 40, 40), (128, 128, 128), (210, 210, 210), (180, 200, 230)]
    for g, (w, h) in GIFS.items():
        write(os.path.join(RES, 'gifs', '%d.gif' % g), gif([preview(w, h, g)], w, h, palette))
        rc.append('%-6d RCDATA "res/gifs/%d.gif"' % (g, g))
    rc += ['', '// The refresh animation']
    grey = [(255, 255, 255)] + [(40 + 25 * k, 40 + 25 * k, 40 + 25 * k) for k in range(8)]
    write(os.path.join(RES, 'gifs', 'refresh.gif'), gif([spinner(24, i) for i in range(8)], 24, 24, grey, delay=8))
    rc.append('1000   ANIGIF "res/gifs/refresh.gif"')
    with open(os.path.join(ROOT, 'rc', 'pictures.rc'), 'w') as out:
        out.write('\n'.join(rc) + '\n')


if __name__ == '__main__':
    main()
