#!/usr/bin/python3
"""Writes the 27 painting-style models into a bucket folder.

No trained style-transfer weights exist for this program, so every network is
designed by hand: a convolutional graph whose weights are chosen, not learnt. Each
takes a 1x3xHxW picture with values 0...255 (RGB) and answers one of the same
shape. The stages, each switched and tuned per style in styles.py:

  1. tone: the luminance is brought towards a standard mean and spread (an
     InstanceNormalization), so a dark or flat photo is painted as readably as a
     well-exposed one; then the style's contrast, saturation and tint;
  2. downsampling by a strided blur convolution;
  3. paint: a soft Kuwahara filter. Gaussian windows shifted eight ways around
     each pixel give eight local mean colours and luminance variances; each mean
     is weighted by exp(-q * variance / mean variance), so the flattest side
     wins. Areas become flat patches of paint while edges stay where they are;
  4. the picture's contour directions: four orientation weights from a softmax
     over directional derivative energies (for stage 8);
  5. palette: a soft nearest-colour mapping onto the style's palette and a tone
     ramp (luminance to colour), mixed with the painted colour; where a style
     keeps skies blue, clearly blue paint takes the palette's colour, not the ramp's;
  6. watercolour pooling: pigment darkens where the wash changes; stained glass:
     each pane one glass colour, the picture's under it;
  7. upsampling back to full size;
  8. brush marks: seamless tiles of soft strokes of varied sizes drawn at four
     orientations (the paint's thickness lit from the upper left, bristle ridges
     along each stroke, each stroke a shade lighter (or, less, darker) than its
     neighbours and a little warmer or cooler, later strokes blending over
     earlier ones, no shadows gathered into a blot a stroke wide), blended by the
     same orientation weights so strokes follow the contours; quieter where the
     picture is flat and on its strongest edges, so a plain sky or cheek is not
     patterned and features read through the marks;
  9. ink: edges of the tone-normalised luminance at full size, so outlines sit on
     the photo's own edges and appear on low-contrast photos too; gold leaf on
     the calm parts of the picture, where a style gilds;
 10. the medium's screen or mask: hatching, halftone, pointillist dots, woodcut
     lines, mosaic tiles, glass leading, gilded ornament;
 11. a paper, canvas or grain texture, then clamped back to 0...255.

Operators used: Conv (grouped), Pad (reflect, edge), Slice, Concat, Resize, Softmax
(opset 13), InstanceNormalization, Exp, Div, Abs, Sigmoid, Relu, Add, Sub, Mul.
Everything is deterministic: the same script writes the same bytes.

Usage: make_style_models.py --out <folder> [--only Name ...]
"""

import argparse
import math
import os
import sys
import zlib

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = 13
LUMA = np.array([0.299, 0.587, 0.114], dtype=np.float32)
ANGLES = [math.pi * i / 4 for i in range(4)]


def hex_palette(*codes):
    return [[int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4)] for c in codes]


class Graph:
    def __init__(self, name):
        self.name = name
        self.nodes = []
        self.initializers = []
        self.counter = 0

    def fresh(self, stem):
        self.counter += 1
        return f"{stem}_{self.counter}"

    def const(self, array, stem="c"):
        name = self.fresh(stem)
        self.initializers.append(numpy_helper.from_array(np.asarray(array, dtype=np.float32), name))
        return name

    def const_int64(self, values, stem="i"):
        name = self.fresh(stem)
        self.initializers.append(numpy_helper.from_array(np.asarray(values, dtype=np.int64), name))
        return name

    def op(self, kind, inputs, stem=None, output=None, **attrs):
        out = output or self.fresh(stem or kind.lower())
        self.nodes.append(helper.make_node(kind, inputs, [out], **attrs))
        return out

    def pad(self, x, top, left, bottom, right, mode="reflect"):
        pads = self.const_int64([0, 0, top, left, 0, 0, bottom, right], "pads")
        return self.op("Pad", [x, pads], "pad", mode=mode)

    def conv(self, x, weight, bias=None, stride=1, pad=None, group=1, output=None):
        """A convolution whose border is padded by reflection, so that the picture's
        edges are not darkened by the zeros a plain convolution pads with."""
        weight = np.asarray(weight, dtype=np.float32)
        kh, kw = weight.shape[2], weight.shape[3]
        if pad is None:
            pad = [kh // 2, kw // 2, (kh - 1) // 2, (kw - 1) // 2]
        if any(pad):
            x = self.pad(x, *pad)
        inputs = [x, self.const(weight, "w")]
        if bias is not None:
            inputs.append(self.const(np.asarray(bias, dtype=np.float32), "b"))
        return self.op("Conv", inputs, "conv", output, kernel_shape=[kh, kw],
                       strides=[stride, stride], pads=[0, 0, 0, 0], group=group)

    def conv1x1(self, x, matrix, bias=None, output=None):
        matrix = np.asarray(matrix, dtype=np.float32)
        return self.conv(x, matrix.reshape(matrix.shape[0], matrix.shape[1], 1, 1), bias,
                         pad=[0, 0, 0, 0], output=output)

    def blur(self, x, channels, sigma):
        """A separable Gaussian blur, one channel at a time."""
        radius = max(1, int(math.ceil(2.5 * sigma)))
        k = gaussian(2 * radius + 1, sigma)
        across = self.conv(x, np.tile(k.reshape(1, 1, 1, -1), (channels, 1, 1, 1)), group=channels)
        return self.conv(across, np.tile(k.reshape(1, 1, -1, 1), (channels, 1, 1, 1)),
                         group=channels)

    def shifted(self, padded, dy, dx, margin, height, width):
        starts = self.const_int64([margin + dy, margin + dx], "starts")
        ends = self.const_int64([margin + dy + height, margin + dx + width], "ends")
        axes = self.const_int64([2, 3], "axes")
        return self.op("Slice", [padded, starts, ends, axes], "shift")

    def tiled(self, tile, height, width, stem):
        """A 1xCxHxW constant laid out from a CxhXw tile by Concat, cut to the
        picture's size by Slice where the tile does not divide it."""
        tile = np.asarray(tile, dtype=np.float32)
        name = self.const(tile[None], stem)
        rows = -(-height // tile.shape[1])
        columns = -(-width // tile.shape[2])
        if rows > 1:
            name = self.op("Concat", [name] * rows, stem, axis=2)
        if columns > 1:
            name = self.op("Concat", [name] * columns, stem, axis=3)
        if rows * tile.shape[1] != height or columns * tile.shape[2] != width:
            name = self.op("Slice", [name, self.const_int64([0, 0], "starts"),
                                     self.const_int64([height, width], "ends"),
                                     self.const_int64([2, 3], "axes")], stem)
        return name

    def resize(self, x, factor, mode):
        scales = self.const(np.array([1, 1, factor, factor], dtype=np.float32), "scales")
        roi = self.const(np.zeros(0, dtype=np.float32), "roi")
        attrs = {"mode": mode}
        if mode == "linear":
            attrs["coordinate_transformation_mode"] = "half_pixel"
        else:
            attrs["coordinate_transformation_mode"] = "asymmetric"
            attrs["nearest_mode"] = "floor"
        return self.op("Resize", [x, roi, scales], "resize", **attrs)

    def towards(self, colour, share, strength, target):
        """colour + strength * share * (target - colour): `share` has one channel,
        spread over the three of the colour by the multiplication, `target` is a
        constant colour."""
        gap = self.conv1x1(colour, -strength * np.eye(3),
                           strength * np.asarray(target, dtype=np.float32))
        return self.op("Add", [colour, self.op("Mul", [share, gap])])


# --- kernels -------------------------------------------------------------------

def gaussian(size, sigma):
    r = np.arange(size, dtype=np.float64) - (size - 1) / 2
    g = np.exp(-(r ** 2) / (2 * sigma * sigma))
    return g / g.sum()


def derivative_kernel(size, angle):
    """Change of a picture along `angle`: the difference of the two halves of a stroke."""
    c = (size - 1) / 2
    y, x = np.mgrid[0:size, 0:size].astype(np.float64) - c
    along = x * math.cos(angle) + y * math.sin(angle)
    across = -x * math.sin(angle) + y * math.cos(angle)
    k = along * np.exp(-(across ** 2) / 1.0) * np.exp(-(along ** 2) / (2 * (c + 0.5) ** 2))
    return k / np.abs(k).sum()


def colour_matrix(contrast, saturation, tint, gray=False):
    """A 3x3 matrix and bias on 0...1 colour: saturation around the luminance,
    contrast around mid-grey, then a multiplicative tint."""
    m = np.eye(3) * saturation + (1 - saturation) * np.tile(LUMA, (3, 1))
    if gray:
        m = np.tile(LUMA, (3, 1)).astype(np.float64)
    m = m * contrast
    bias = np.full(3, 0.5 * (1 - contrast))
    t = np.asarray(tint, dtype=np.float64)
    return (m * t[:, None]), bias * t


# --- tiles: textures, strokes and screens ------------------------------------------
#
# OpenCV DNN cannot broadcast a one-channel constant over a picture, and whole-size
# constants would make every file large, so each pattern is drawn as a seamless
# tile and laid out over the picture by Concat in the graph.

def tile_size(height, width, period=1, smallest=96):
    """The tile of every constant pattern: at least `smallest` pixels across, sides
    whole multiples of `period`. An equal fraction of both sides, a third of them
    or less, needs no cutting at the picture's edge; failing one, a square just
    big enough, so that big strokes do not make a model carry a quarter of its
    picture in every pattern."""
    for k in (6, 5, 4, 3):
        if height % k == 0 and width % k == 0 and (height // k) % period == 0 \
                and (width // k) % period == 0 and height // k >= smallest \
                and width // k >= smallest:
            return height // k, width // k
    side = -(-smallest // period) * period
    if side < min(height, width):
        return side, side
    return height, width


def periodic_noise(rng, h, w, scale):
    """Smooth noise that wraps around at the tile's edges."""
    white = rng.standard_normal((h, w))
    fy = np.fft.fftfreq(h)[:, None]
    fx = np.fft.rfftfreq(w)[None, :]
    spectrum = np.fft.rfft2(white) * np.exp(-(fx * fx + fy * fy) * (scale * math.pi) ** 2 * 2)
    noise = np.fft.irfft2(spectrum, s=(h, w))
    return noise / (noise.std() + 1e-9)


def wave(coordinate, period, length):
    """A sine of about `period` pixels that repeats exactly over `length`."""
    cycles = max(1, round(length / period))
    return np.sin(2 * math.pi * cycles * coordinate / length)


def texture(kind, h, w, rng, strength):
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    if kind == "canvas":
        t = wave(x, 3.0, w) * wave(y, 3.0, h) * 0.6 + 0.25 * periodic_noise(rng, h, w, 0.5)
    elif kind == "paper":
        t = periodic_noise(rng, h, w, 1.0) * 0.5 + periodic_noise(rng, h, w, 10) * 0.8
    elif kind == "grain":
        t = periodic_noise(rng, h, w, 0.3) * 0.7 + periodic_noise(rng, h, w, 1.0) * 0.6
    elif kind == "rice":
        fibres = periodic_noise(rng, h, w, 0.4)
        t = np.roll(fibres, 1, axis=1) + fibres + np.roll(fibres, 2, axis=1) \
            + periodic_noise(rng, h, w, 8) * 1.5
    else:
        raise ValueError(kind)
    t = t / (np.abs(t).max() + 1e-9)
    return (1.0 + strength * t).astype(np.float32)


def same_mix(value, warm, warmth, axis=0):
    """A dab loaded from the paint under it: `value` lighter or darker in every
    channel and `warmth` of `warm` redder against bluer, never a fleck of another
    hue. The RGB channels lie along `axis`."""
    return np.stack([value + warmth * warm, value, value - warmth * warm], axis=axis)


# How much a brush mark may darken the paint under it, at most.
DEEPEST_MARK = 0.25


def smoothstep(edge0, edge1, x):
    """0 at `edge0`, 1 at `edge1` and a smooth cubic between."""
    t = np.clip((x - edge0) / (edge1 - edge0), 0, 1)
    return t * t * (3 - 2 * t)


def wrapped_blur(tile, sigma):
    """A Gaussian blur of a tile that wraps around at its edges."""
    fy = np.fft.fftfreq(tile.shape[0])[:, None]
    fx = np.fft.fftfreq(tile.shape[1])[None, :]
    gain = np.exp(-2 * (math.pi * sigma) ** 2 * (fx * fx + fy * fy))
    return np.real(np.fft.ifft2(np.fft.fft2(tile) * gain))


def stroke_shape(kind, along, across, length, width):
    """One stroke's cover (0...1, soft at its sides and ends) and the thickness of
    its paint, in the stroke's own coordinates; the brush travels towards +along,
    so the paint is loaded at the start and thins and narrows as the brush empties."""
    t = along / (length / 2)
    travelled = np.clip((t + 1) / 2, 0, 1)
    if kind == "knife":
        # A flat plane of paint, scraped thinner towards the end, with a ridge
        # where the knife lifts.
        across_share = np.abs(across) / (width / 2)
        cover = smoothstep(1.0, 0.75, across_share) * smoothstep(-1.0, -0.85, t) \
            * smoothstep(1.0, 0.88, t)
        return cover, cover * (0.8 - 0.35 * travelled + 0.5 * smoothstep(0.7, 0.95, t))
    if kind == "dab":
        # A short loaded touch: round, thickest where the brush first pressed.
        r = np.sqrt(t * t + (across / (width / 2)) ** 2)
        cover = smoothstep(1.0, 0.55, r)
        return cover, cover * (1.0 - 0.3 * travelled)
    across_share = np.abs(across) / (width / 2 * (1 - 0.3 * travelled))
    cover = smoothstep(1.0, 0.2, across_share) * smoothstep(-1.0, -0.6, t) \
        * smoothstep(1.0, 0.3, t)
    return cover, cover * (1.0 - 0.45 * travelled)


def stroke_tiles(h, w, rng, kind, length, width, density, relief, jitter, warmth):
    """Brush marks in four orientations over a seamless h x w tile, from the same
    stroke centres, and how each stroke departs from the paint under it.

    Each stroke is a soft mark of varied size, loaded at its start and thinning
    towards its end, its bristles leaving ridges along it; strokes laid later
    cover the earlier ones with their soft edges, so overlapping strokes blend
    and no outline becomes a step. The relief (`relief`) is the paint's
    thickness, smoothed and lit from the upper left, with a soft limit, and the
    bristle ridges running along each stroke. Each stroke is also a shade
    lighter or, less, darker than its neighbours (`jitter`), and `warmth` of
    that a little
    warmer or cooler (red against blue): a brush loaded from the same mix, never
    a fleck of another hue, so a flat sky or cheek stays one colour. A monochrome
    medium has no warmth to vary.

    Answers the shade of the marks at each orientation (4 tiles, zero mean, to
    multiply the paint by one plus them) and the warmth of the strokes at the
    first orientation (3 tiles, a factor near one per channel)."""
    # A soft stroke covers about half of its length times its width.
    count = int(2 * density * h * w / (length * width))
    cy, cx = rng.uniform(0, h, count), rng.uniform(0, w, count)
    size = rng.uniform(0.7, 1.3, count)
    level = rng.uniform(0.6, 1.0, count)
    phase = rng.uniform(0, 2 * math.pi, (2, count))
    warm = np.clip(rng.standard_normal(count), -2, 2)
    # Strokes of nearly the same value: a stroke may be a little lighter, but only
    # a little darker, as a painter's touches on skin never leave dark holes.
    value = rng.uniform(-1, 1, count)
    value = np.where(value < 0, 0.4 * value, value)
    turn = rng.uniform(-0.25, 0.25, count)
    reach = int(math.ceil(1.3 * length / 2 + width)) + 1
    dy, dx = np.mgrid[-reach:reach + 1, -reach:reach + 1].astype(np.float64)
    # Bristles a few pixels apart, however broad the brush.
    spacing = max(3.0, min(4.5, width / 2.5))
    shades = []
    warmth_tile = np.zeros((h, w))
    for index, angle in enumerate(ANGLES):
        thickness = np.zeros((h, w))
        streak = np.zeros((h, w))
        tone = np.zeros((h, w))
        for i in range(count):
            a = angle + turn[i]
            ox, oy = dx - (cx[i] % 1), dy - (cy[i] % 1)
            along = ox * math.cos(a) + oy * math.sin(a)
            across = -ox * math.sin(a) + oy * math.cos(a)
            cover, paint = stroke_shape(kind, along, across, length * size[i],
                                        width * math.sqrt(size[i]))
            bristles = 0.7 * np.sin(2 * math.pi * across / spacing + phase[0, i]) \
                + 0.3 * np.sin(2 * math.pi * across / (1.7 * spacing) + phase[1, i])
            ys = (int(cy[i]) + dy.astype(int)) % h
            xs = (int(cx[i]) + dx.astype(int)) % w
            keep = 1 - cover
            thickness[ys, xs] = thickness[ys, xs] * keep + level[i] * paint
            streak[ys, xs] = streak[ys, xs] * keep + bristles * np.sqrt(cover * paint)
            tone[ys, xs] = tone[ys, xs] * keep + cover * value[i]
            if index == 0:
                warmth_tile[ys, xs] = warmth_tile[ys, xs] * keep + cover * warm[i]
        smooth = wrapped_blur(thickness, 1.2)
        lit = np.roll(np.roll(smooth, -1, 0), -1, 1) - np.roll(np.roll(smooth, 1, 0), 1, 1)
        # A soft limit instead of a division by the largest slope: a few steep
        # places do not decide how lit every other stroke is.
        lit = np.tanh(lit / (2.0 * lit.std() + 1e-9))
        ridges = streak / (streak.std() + 1e-9)
        # Each stroke departs from its neighbours, not a patch of strokes from the
        # next: several darker strokes side by side would be a stain. Half a
        # standard deviation of value for `jitter` of one.
        tone = tone - wrapped_blur(tone, length / 2)
        tone = 0.5 * tone / (tone.std() + 1e-9)
        shade = relief * (0.45 * lit + 0.22 * ridges) + jitter * tone
        # Shadows between strokes are shallow: where a dark stroke, a deep ridge
        # and the shaded side of a thick dab meet, a plain sum would be a black
        # fleck on a cheek.
        shade = np.where(shade < 0, DEEPEST_MARK * np.tanh(shade / DEEPEST_MARK), shade)
        strength = np.abs(shade - shade.mean()).mean()
        # Nor may shadows gather into a dark blot a stroke wide: what is darker
        # on average over a stroke's width is lifted back to the paint's value.
        # The marks keep the strength the relief and the value asked for
        # together: what the shadows gave up goes to the ridges, the edges and
        # the lighter strokes, which read as brushwork.
        shade = shade - np.minimum(wrapped_blur(shade, width / 2), 0)
        shade = shade - shade.mean()
        shades.append(shade * strength / (np.abs(shade).mean() + 1e-9))
    # Warmth changes hue, so it changes more gently than the shade, over a third of
    # a stroke's width.
    warmth_tile = wrapped_blur(warmth_tile, width / 3)
    warmth_tile = same_mix(np.zeros((h, w)), warmth_tile - warmth_tile.mean(), jitter * warmth)
    return np.stack(shades).astype(np.float32), (1 + warmth_tile).astype(np.float32)


def screen(kind, h, w, cell, rng):
    """A tone-screen pattern in 0...1: where the darkness exceeds it, ink shows."""
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    if kind == "halftone":
        u, v = (x + y) / (2 * cell), (x - y) / (2 * cell)
        du, dv = u - np.floor(u) - 0.5, v - np.floor(v) - 0.5
        return np.clip(np.sqrt(du * du + dv * dv) / 0.62, 0, 1)
    if kind == "hatch":
        one = np.abs(((x + y) / cell) % 1.0 - 0.5) * 2
        two = np.abs(((x - y) / cell) % 1.0 - 0.5) * 2
        three = np.abs((y / cell) % 1.0 - 0.5) * 2
        return np.minimum(np.minimum(0.2 + 0.8 * one, 0.5 + 0.5 * two), 0.75 + 0.25 * three)
    if kind == "woodcut":
        warp = periodic_noise(rng, h, w, 30) * 0.5 + periodic_noise(rng, h, w, 2) * 0.06
        return np.abs((y / cell + warp) % 1.0 - 0.5) * 2
    raise ValueError(kind)


SCREEN_PERIOD = {"halftone": 2, "hatch": 1, "woodcut": 1}


def pane_sites(h, w, size):
    """The centres of panes of glass over an h x w tile: one in each `size` x `size`
    square of a lattice, moved at random by up to a quarter of a square, so the
    panes look cut by hand yet each pixel's pane is one of the 3 x 3 squares
    around its own. The same for every caller, so the glass and the lead agree."""
    rng = np.random.RandomState(size)
    rows, columns = h // size, w // size
    i, j = np.mgrid[0:rows, 0:columns].astype(np.float64)
    py = (i + 0.5 + rng.uniform(-0.25, 0.25, (rows, columns))) * size
    px = (j + 0.5 + rng.uniform(-0.25, 0.25, (rows, columns))) * size
    return py.ravel(), px.ravel()


def nearest_site(y, x, h, w, py, px):
    """For every point, the index of its nearest site on a tile that wraps around,
    and the distances to the nearest and the second nearest."""
    best = np.full(y.shape, np.inf)
    second = np.full(y.shape, np.inf)
    owner = np.zeros(y.shape, dtype=int)
    for i in range(len(py)):
        ddy = np.abs(y - py[i])
        ddx = np.abs(x - px[i])
        d = np.hypot(np.minimum(ddy, h - ddy), np.minimum(ddx, w - ddx))
        closer = d < best
        second = np.where(closer, best, np.minimum(second, d))
        owner = np.where(closer, i, owner)
        best = np.where(closer, d, best)
    return owner, best, second


def pane_choice(h, w, size, d):
    """Which of the 3 x 3 lattice squares around its own each pixel's pane belongs
    to, at 1/d of the tile's size: nine 0/1 masks, one per (row, column) offset in
    PANE_OFFSETS, each repeated over three channels."""
    py, px = pane_sites(h, w, size)
    y, x = np.mgrid[0:h // d, 0:w // d].astype(np.float64) * d + (d - 1) / 2
    owner, _, _ = nearest_site(y, x, h, w, py, px)
    columns = w // size
    rows_off = ((owner // columns - np.floor(y / size).astype(int) + 1) % (h // size)) - 1
    cols_off = ((owner % columns - np.floor(x / size).astype(int) + 1) % columns) - 1
    masks = [(rows_off == dy) & (cols_off == dx) for dy, dx in PANE_OFFSETS]
    return np.repeat(np.stack(masks).astype(np.float32), 3, axis=0)


PANE_OFFSETS = [(dy, dx) for dy in (-1, 0, 1) for dx in (-1, 0, 1)]


def cells(h, w, rng, size, sites=None):
    """A seamless Voronoi tiling, of random sites unless `sites` are given: for
    every pixel its cell's random number and the distance to the nearest cell
    border (in pixels)."""
    if sites is None:
        count = max(4, int(h * w / (size * size)))
        sites = rng.uniform(0, h, count), rng.uniform(0, w, count)
    py, px = sites
    value = rng.uniform(0, 1, len(py))
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    owner, best, second = nearest_site(y, x, h, w, py, px)
    return value[owner], (second - best) / 2


def dot_cells(h, w, cell):
    """The pointillist dabs over an h x w tile that wraps around: one on each
    point of a lattice of `cell` pixels (every other column moved down by half a
    cell), each moved, sized, stretched and turned a little at random and its rim
    a little uneven, as a hand lays them. For every pixel, the row and column of
    the dab that covers it most (where two overlap, one is laid over the other)
    and how fully it covers, 0...1. The same for every caller, so that a dab's
    cover and its colour agree."""
    rng = np.random.RandomState(cell)
    rows, columns = h // cell, w // cell
    shift = rng.uniform(-0.18, 0.18, (2, rows, columns)) * cell
    length = rng.uniform(0.42, 0.54, (rows, columns)) * cell
    width = length * rng.uniform(0.7, 0.9, (rows, columns))
    # Mostly at the slant of one hand, never all alike.
    angle = 1.0 + rng.normal(0, 0.6, (rows, columns))
    rim = periodic_noise(rng, h, w, 0.8) * 0.06
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    base_column = np.floor(x / cell).astype(int)
    base_row = np.floor(y / cell + 0.5 * (base_column % 2)).astype(int)
    cover = np.zeros((h, w))
    row, column = np.zeros((h, w), dtype=int), np.zeros((h, w), dtype=int)
    for dc in (-1, 0, 1):
        for dr in (-1, 0, 1):
            c, r = base_column + dc, base_row + dr
            rw, cw = r % rows, c % columns
            oy = y - (r + 0.5 - 0.5 * (c % 2)) * cell - shift[0, rw, cw]
            ox = x - (c + 0.5) * cell - shift[1, rw, cw]
            a = angle[rw, cw]
            along = (ox * np.cos(a) + oy * np.sin(a)) / length[rw, cw]
            across = (-ox * np.sin(a) + oy * np.cos(a)) / width[rw, cw]
            radius = np.hypot(along, across)
            # Distance inside the rim in pixels, to first order, for a rim about
            # a pixel soft.
            slope = np.hypot(along / length[rw, cw], across / width[rw, cw]) \
                / np.maximum(radius, 1e-6)
            inside = np.clip((1 + rim - radius) / np.maximum(slope, 1e-6), 0, 1)
            better = inside > cover
            cover = np.where(better, inside, cover)
            row, column = np.where(better, rw, row), np.where(better, cw, column)
    return row, column, cover


def broken_colour(h, w, rng, cell, share, strength, hue):
    """How each pointillist dab departs in hue from the colour under it, as a
    factor on each channel whose change of luminance the graph takes away again:
    every dab a neighbouring hue (warmer or cooler by `hue`, rosier or greener by
    a third of that, as green is no neighbour of skin), so a pale sky is pale
    yellows, pinks and blues and a cheek oranges and roses, each at the luminance
    of the colour it stands for; and
    `share` of the dabs `strength` of the way past grey to the complement (2 is
    the full complement). Only where a dab covers; a constant 3-channel tile."""
    rows, columns = h // cell, w // cell
    warm, green = np.clip(rng.standard_normal((2, rows, columns)), -1.8, 1.8) * hue
    tint = np.stack([warm - green / 6, green / 3, -warm - green / 6])
    tint = tint - strength * (rng.uniform(0, 1, (rows, columns)) < share)
    row, column, cover = dot_cells(h, w, cell)
    return (tint[:, row, column] * cover).astype(np.float32)


def mask_tiles(kind, h, w, rng, cell, cover=1.6, grain_scale=0.6, drag_reach=7, pane_hue=0.1,
               dot_shade=0.22):
    """Full-strength masks of a medium: 1 where the medium covers, 0 elsewhere;
    and a multiplicative shade of the covered parts. `cover` sets how much of the
    paper pastel chalk covers (the tooth's threshold, in standard deviations),
    `grain_scale` the size of the paper's tooth and `drag_reach` how far each
    chalk stroke drags over it, in pixels; `pane_hue` how far each pane of glass
    strays from the others' hue and `dot_shade` each pointillist dot from the
    others' shade."""
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    if kind == "dots":
        # Pointillist dabs with the ground between, each a shade lighter or darker
        # than the colour it stands for, never far: a light area stays light
        # and a dark one dark.
        row, column, dot = dot_cells(h, w, cell)
        value = np.clip(rng.standard_normal((h // cell, w // cell)), -1.5, 1.5)
        return dot, 1 + dot_shade * value[row, column]
    if kind == "chalk":
        # Pastel on toned paper: diagonal chalk strokes catch the paper's tooth.
        grain = periodic_noise(rng, h, w, grain_scale)
        drag = sum(np.roll(np.roll(grain, i, 0), -i, 1)
                   for i in range(-drag_reach, drag_reach + 1)) / 4
        tooth = drag / (drag.std() + 1e-9) + 0.5 * periodic_noise(rng, h, w, 6)
        return np.clip((tooth + cover) * 1.2, 0, 1), np.ones((h, w))
    if kind == "tiles":
        # Mosaic tesserae: square tiles with grout between and a shade each.
        gx = np.minimum(x % cell, cell - 1 - (x % cell))
        gy = np.minimum(y % cell, cell - 1 - (y % cell))
        tile = np.clip(np.minimum(gx, gy) / 0.8, 0, 1)
        # Each tessera a stone of its own: a shade, and a little hue.
        shade = rng.uniform(0.82, 1.12, (h // cell + 1, w // cell + 1)) \
            * (1 + 0.1 * rng.standard_normal((3, h // cell + 1, w // cell + 1)))
        shade = shade[:, (y // cell).astype(int), (x // cell).astype(int)]
        bevel = 1 + 0.06 * np.clip((x % cell) - (y % cell), -2, 2) / 2
        return tile, shade * bevel
    if kind == "leading":
        # Stained glass: panes of glass between lead cames.
        value, border = cells(h, w, rng, cell, pane_sites(h, w, cell))
        glass = np.clip((border - 0.9) / 0.8, 0, 1)
        mottle = 1 + 0.12 * periodic_noise(rng, h, w, 3)
        # Each pane a glass of its own: its shade and a little of its own hue.
        hue = np.stack([1 + pane_hue * np.sin(2 * math.pi * (value * k + k / 3))
                        for k in (3, 5, 7)])
        return glass, (0.9 + 0.2 * value) * mottle * hue
    if kind == "facets":
        # Cubist planes: angular cells each lit a little differently.
        value, border = cells(h, w, rng, cell)
        edge = np.clip(border / 1.2, 0, 1)
        return 0.55 + 0.45 * edge, 0.75 + 0.5 * value
    if kind == "ornament":
        # Gilded ornament: spirals and small squares pressed into gold leaf.
        u, v = x % cell - cell / 2, y % cell - cell / 2
        r = np.hypot(u, v)
        spiral = np.abs(np.sin(r * 2 * math.pi / (cell / 3.2) + np.arctan2(v, u))) > 0.8
        square = (np.abs(u) > cell * 0.38) | (np.abs(v) > cell * 0.38)
        ornament = np.where(spiral | square, 0.0, 1.0)
        return 0.35 + 0.65 * ornament, 1 + 0.1 * periodic_noise(rng, h, w, 1.2)
    raise ValueError(kind)


# Masks drawn from wrapped cells repeat over any tile; the others every `cell` pixels
# (glass every two panes, so that its pattern of panes is not seen to repeat).
MASK_PERIOD = {"chalk": 0, "dots": 2, "tiles": 1, "leading": 2, "facets": 0, "ornament": 1}


# --- the network -----------------------------------------------------------------

def tone(g, x, s, d):
    """Stages 1 and 2: the luminance normalised to a standard mean and spread at
    full size (for the ink and the fine steps), and the picture at 1/d size on
    0...1 with its luminance brought `lift` of the way there, then recoloured by
    the style's matrix. Answers (normal, low picture, low normal)."""
    y = g.conv1x1(x, LUMA.reshape(1, 3) / 255.0)
    scale = g.const(np.array([0.2], dtype=np.float32))
    mean = g.const(np.array([0.5], dtype=np.float32))
    normal = g.op("InstanceNormalization", [y, scale, mean], "levels", epsilon=1e-4)
    box = np.full((d, d), 1.0 / (d * d))
    low = g.conv(x, (np.eye(3) / 255.0)[:, :, None, None] * box[None, None], stride=d,
                 pad=[0, 0, 0, 0])
    low_y = g.conv1x1(low, LUMA.reshape(1, 3))
    low_normal = g.op("InstanceNormalization", [low_y, scale, mean], "levels", epsilon=1e-4)
    change = g.conv1x1(g.op("Sub", [low_normal, low_y]), np.full((3, 1), s.get("lift", 0.5)))
    lifted = g.op("Add", [low, change])
    m, b = colour_matrix(s.get("contrast", 1.0), s.get("saturation", 1.0),
                         s.get("tint", (1, 1, 1)), s.get("gray", False))
    return normal, g.conv1x1(lifted, m, b), low_normal


def orientation_weights(g, lum, s):
    """Per-pixel weights of the four stroke orientations: high along the direction
    in which the picture changes least; a style's preferred direction on flat areas.
    Together they come to one where the picture is busy and to `stroke_calm` of
    that on flat paint (a sky, a wall, a cheek), where marks as strong as on
    foliage or hair would read as a pattern over the picture, and they give way
    on the strongest edges."""
    size = 7
    deriv = np.stack([derivative_kernel(size, a) for a in ANGLES])[:, None]
    energy = g.op("Abs", [g.conv(lum, deriv)])
    focus = s.get("stroke_focus", 40.0)
    spread = np.outer(gaussian(5, 1.5), gaussian(5, 1.5)) * -focus
    bias = np.zeros(4, dtype=np.float32)
    bias[s.get("stroke_angle", 1)] = 0.6
    logits = g.conv(energy, np.tile(spread, (4, 1, 1, 1)), bias, group=4)
    weights = g.op("Softmax", [logits], axis=1)
    # The change in every direction, read back from the logits' sum. Past what
    # grain and noise give a flat area the marks grow from `calm` to their full
    # strength; on the strongest edges (an eye, a mouth, a window) they give way
    # by half again, so the features read through them.
    calm = s.get("stroke_calm", 0.55)
    noise, texture_slope, feature, feature_slope = 0.015, 60.0, 0.3, 20.0
    change = np.full((2, 4), -1.0 / focus) * [[texture_slope], [feature_slope]]
    offset = 0.6 / focus
    sides = g.op("Sigmoid", [g.conv1x1(logits, change, [
        math.log(calm / (1 - calm)) + texture_slope * (offset - noise),
        feature_slope * (offset - feature)])])
    strength = g.conv1x1(sides, [[1.0, -0.5]])
    return g.op("Mul", [weights, strength])


def kuwahara(g, colour, sigma, q, height, width):
    """A soft generalised Kuwahara filter on a three-channel picture (stage 3):
    Gaussian windows shifted to the four diagonal sides of each pixel, each side's
    mean colour weighted by exp(-q * its luminance variance / the sides' mean
    variance)."""
    sides = 4
    y = g.conv1x1(colour, LUMA.reshape(1, 3))
    stack = g.op("Concat", [colour, y, g.op("Mul", [y, y])], axis=1)
    means = g.blur(stack, 5, sigma)
    shift = max(1, int(round(sigma * 0.8)))
    padded = g.pad(means, shift, shift, shift, shift)
    offsets = [(dy, dx) for dy in (-shift, shift) for dx in (-shift, shift)]
    shifted = g.op("Concat", [g.shifted(padded, dy, dx, shift, height, width)
                              for dy, dx in offsets], axis=1)
    pick = lambda channel: np.eye(5 * sides)[[5 * i + channel for i in range(sides)]]
    moments = g.conv1x1(shifted, np.vstack([pick(3), pick(4)]))
    ey = g.op("Slice", [moments, g.const_int64([0], "starts"), g.const_int64([sides], "ends"),
                        g.const_int64([1], "axes")], "ey")
    ey2 = g.op("Slice", [moments, g.const_int64([sides], "starts"),
                         g.const_int64([2 * sides], "ends"), g.const_int64([1], "axes")], "ey2")
    variance = g.op("Sub", [ey2, g.op("Mul", [ey, ey])])
    typical = g.conv1x1(variance, np.full((sides, sides), 1.0 / sides), np.full(sides, 1e-5))
    logits = g.conv1x1(g.op("Div", [variance, typical]), -q * np.eye(sides))
    weight = g.op("Exp", [logits])
    spread = np.zeros((5 * sides, sides))
    for i in range(sides):
        spread[5 * i:5 * i + 3, i] = 1
    weighted = g.op("Mul", [shifted, g.conv1x1(weight, spread)])
    total = np.zeros((3, 5 * sides))
    for i in range(sides):
        total[:, 5 * i:5 * i + 3] = np.eye(3)
    numerator = g.conv1x1(weighted, total)
    denominator = g.conv1x1(weight, np.ones((3, sides)))
    return g.op("Div", [numerator, denominator])


def palette_map(g, colour, s):
    """Stage 5: the painted colour mixed with its nearest palette colours and its
    tone ramp colour."""
    parts, mix = [colour], [s.get("keep", 0.3)]
    if "palette" in s:
        palette = np.asarray(s["palette"], dtype=np.float32)
        beta = s.get("beta", 40.0)
        # -beta * |colour - entry|^2, less -beta * |colour|^2, which is the same for
        # every entry and so leaves the softmax unchanged.
        near = g.conv1x1(colour, 2 * beta * palette, -beta * (palette ** 2).sum(axis=1))
        share = g.op("Softmax", [near], axis=1)
        parts.append(g.conv1x1(share, palette.T))
        mix.append(s.get("palette_weight", 1 - mix[0]))
    if "ramp" in s:
        ramp = np.asarray(s["ramp"], dtype=np.float32)
        levels = np.linspace(0, 1, len(ramp))
        beta = s.get("ramp_beta", 30.0)
        # -beta * (luminance - level)^2, less the luminance's own square, which is
        # the same for every level; straight from the colour in one convolution.
        logits = g.conv1x1(colour, np.outer(2 * beta * levels, LUMA), -beta * levels ** 2)
        share = g.op("Softmax", [logits], axis=1)
        parts.append(g.conv1x1(share, ramp.T))
        mix.append(s.get("ramp_weight", 1 - sum(mix)))
    if len(parts) == 1:
        return colour
    both = g.op("Concat", parts, axis=1)
    mapped = g.conv1x1(both, np.hstack([np.eye(3) * m for m in mix]))
    if "blue_sky" in s:
        # A ramp runs from dark to light whatever the hue, so it would turn a blue sky
        # the colour of the style's lights; where the paint is clearly blue the
        # ramp's share goes to the palette, whose blues keep a sky a sky.
        slope = s["blue_sky"]
        blue = g.op("Sigmoid", [g.conv1x1(colour, [[-slope, 0.0, slope]], [-0.08 * slope])])
        ramp_share = mix[2]
        towards_palette = g.conv1x1(both, np.hstack([np.zeros((3, 3)), np.eye(3) * ramp_share,
                                                     -np.eye(3) * ramp_share]))
        mapped = g.op("Add", [mapped, g.op("Mul", [blue, towards_palette])])
    return mapped


def panes(g, colour, share, cell, d, th, tw, height, width):
    """Stained glass: each pane of the leading (cells of `cell` pixels at full size)
    one glass colour, the mean of the picture over its lattice square, `share` of
    the way from the painted colour. Without gathering: the mean of every lattice
    square and of its eight neighbours is spread over the square by nearest
    resizing, and a constant 0/1 mask per neighbour picks, at each pixel, its pane's."""
    step = cell // d
    assert cell % d == 0 and height % cell == 0 and width % cell == 0 and th % cell == 0
    rows, columns = height // cell, width // cell
    box = np.full((3, 1, step, step), 1.0 / (step * step))
    means = g.conv(colour, box, stride=step, pad=[0, 0, 0, 0], group=3)
    padded = g.pad(means, 1, 1, 1, 1, mode="edge")
    around = g.op("Concat", [g.shifted(padded, dy, dx, 1, rows, columns)
                             for dy, dx in PANE_OFFSETS], axis=1)
    spread = g.resize(around, step, "nearest")
    chosen = g.op("Mul", [spread, g.tiled(pane_choice(th, tw, cell, d), height // d,
                                          width // d, "panes")])
    glass = g.conv1x1(chosen, np.tile(np.eye(3) * share, (1, len(PANE_OFFSETS))))
    return g.op("Add", [glass, g.conv1x1(colour, np.eye(3) * (1 - share))])


def pooling(g, colour, strength):
    """Stage 6: a wash darkens a little where it changes, as pigment gathers at the
    rim of a drying wash."""
    y = g.conv1x1(colour, LUMA.reshape(1, 3))
    soft = g.blur(y, 1, 2.0)
    rim = g.op("Abs", [g.op("Sub", [y, soft])])
    darken = g.conv1x1(rim, np.full((3, 1), -strength), np.ones(3))
    return g.op("Mul", [colour, darken])


def edge_sides(g, normal, sigma):
    """One 5x5 convolution of the normalised luminance giving its derivatives across
    and down after a Gaussian of `sigma`, and how much lighter each pixel is than its
    surroundings (positive on the light side of an edge); and their absolute values.
    Answers (signed, absolute): the gradient magnitude is |d/dx| + |d/dy|."""
    radius = 2
    r = np.arange(-radius, radius + 1, dtype=np.float64)
    k = np.exp(-r ** 2 / (2 * sigma * sigma))
    k /= k.sum()
    dk = -r * k / (sigma * sigma)
    dx = np.outer(k, dk)
    around = np.outer(gaussian(2 * radius + 1, 1.5), gaussian(2 * radius + 1, 1.5))
    lighter = -around
    lighter[radius, radius] += 1
    signed = g.conv(normal, np.stack([dx, dx.T, lighter])[:, None])
    return signed, g.op("Abs", [signed])


def edge_and_side(g, normal, sigma, sharpness, threshold, side_slope):
    """The product of a sigmoid edge mask (gradient magnitude past `threshold`) and
    a sigmoid of which side of the edge a pixel is on (`side_slope` < 0: darker)."""
    signed, absolute = edge_sides(g, normal, sigma)
    edge = g.op("Sigmoid", [g.conv1x1(absolute, [[sharpness, sharpness, 0.0]],
                                      [-sharpness * threshold])])
    side = g.op("Sigmoid", [g.conv1x1(signed, [[0.0, 0.0, side_slope]], [-0.6])])
    return g.op("Mul", [edge, side])


def ink(g, colour, normal, s):
    """Stage 9: outlines on the edges of the tone-normalised luminance, laid only
    on the darker side of each edge, so that the step from light to dark stays
    exactly where the photo has it."""
    amount_max, threshold, target = s["edges"]
    darker_edge = edge_and_side(g, normal, s.get("edge_blur", 1.0),
                                s.get("edge_sharpness", 40.0), threshold, -60.0)
    return g.towards(colour, darker_edge, amount_max, target)


def glow(g, colour, normal, s):
    """Neon: edges add light in the glow colour instead of ink, on the lighter
    side of each edge only, so the step stays in place."""
    strength, threshold, hue = s["glow"]
    lighter_edge = edge_and_side(g, normal, 1.4, 30.0, threshold, 60.0)
    light = g.conv1x1(lighter_edge, np.asarray(hue).reshape(3, 1) * strength)
    return g.op("Add", [colour, light])


def gild(g, colour, low_normal, s, d, th, tw, height, width, rng):
    """Gold leaf laid over the calm parts of the picture (grounds, robes, sky) and
    pressed with ornament, through which the painted colour shows; where the photo
    has detail (a face, hands, a figure) its own colours stay. The leaf takes the
    picture's light, so the subject stays readable under it."""
    gold, cell, amount, calm = s["gild"]
    _, change = edge_sides(g, low_normal, 1.0)
    busy = g.blur(g.conv1x1(change, [[1.0, 1.0, 0.0]]), 1, 3.0)
    # 1 where the picture is calm, 0 where it is busy; at full size.
    slope = 8.0 / calm
    flat = g.op("Sigmoid", [g.conv1x1(busy, [[-slope]], [slope * calm * 1.5])])
    leaf, _ = mask_tiles("ornament", th, tw, rng, cell)
    share = g.op("Mul", [g.resize(flat, d, "linear"),
                         g.tiled(amount * leaf[None], height, width, "leaf")])
    gold = np.asarray(gold, dtype=np.float32)
    # The lit leaf less the painted colour, in one pass.
    gap = g.conv1x1(colour, np.outer(gold * 0.9, LUMA) - np.eye(3), gold * 0.45)
    return g.op("Add", [colour, g.op("Mul", [share, gap])])


def common_tile(s, height, width):
    """One tile size for every constant pattern of a style, so they can be
    multiplied into one."""
    period = 1
    if "screen" in s:
        period = math.lcm(period, int(s["screen"][1] * SCREEN_PERIOD[s["screen"][0]]))
    if "mask" in s:
        period = math.lcm(period, max(1, int(s["mask"][1] * MASK_PERIOD[s["mask"][0]])))
    if "gild" in s:
        period = math.lcm(period, int(s["gild"][1]))
    # Big strokes on a small tile would repeat few enough marks for the eye to see
    # the tile as a wallpaper; at six strokes' length or more it cannot.
    smallest = max(96, 6 * s["strokes"][1]) if "strokes" in s else 96
    if s.get("mask", ("",))[0] == "dots":
        # Dots laid on a lattice show a small tile's repeat to a careful eye as
        # a wallpaper over a pale sky; sixteen dots across hide it.
        smallest = max(smallest, 16 * s["mask"][1])
    return tile_size(height, width, period, smallest)


def build(style, width, height):
    s = style
    g = Graph(s["name"])
    rng = np.random.RandomState(zlib.crc32(s["name"].encode()) & 0x7FFFFFFF)
    d = s.get("down", 3 if width == 720 else 2)
    lh, lw = height // d, width // d
    th, tw = common_tile(s, height, width)
    # Constant patterns multiplied in at the end, with the scale back to 0...255.
    finish = np.full((3, th, tw), 255.0)

    # 1 and 2.
    normal, low, low_normal = tone(g, s["input"], s, d)

    # 3. paint
    sigma, q, rounds = s.get("kuwahara", (2.0, 4.0, 1))
    for _ in range(rounds):
        low = kuwahara(g, low, sigma, q, lh, lw)

    if "strokes" in s:
        weights4 = orientation_weights(g, g.conv1x1(low, LUMA.reshape(1, 3)), s)
    # 5 and 6.
    low = palette_map(g, low, s)
    if "pooling" in s:
        low = pooling(g, low, s["pooling"])
    if "wash" in s:
        # A transparent wash: the paper shows through every colour.
        low = g.conv1x1(low, np.eye(3) * s["wash"], np.full(3, 1 - s["wash"]))

    if "panes" in s:
        low = panes(g, low, s["panes"], s["mask"][1], d, th, tw, height, width)

    if "cast" in s:
        # The style's own cast over everything it painted.
        low = g.conv1x1(low, np.diag(s["cast"]))

    # 7. back to full size, with the photo's fine steps: the normalised luminance
    # less its own small-size version, added as grey.
    amount = s.get("detail", 0.5)
    low = g.op("Sub", [low, g.conv1x1(low_normal, np.full((3, 1), amount))])
    colour = g.resize(low, d, "linear")
    colour = g.op("Add", [colour, g.conv1x1(normal, np.full((3, 1), amount))])

    # 8. brush marks following the contours
    if "strokes" in s:
        kind, length, stroke_width, density, relief, jitter = s["strokes"]
        warmth = 0.0 if s.get("gray", False) else s.get("stroke_warmth", 0.6)
        shades, warmer = stroke_tiles(th, tw, rng, kind, length, stroke_width, density,
                                      relief, jitter, warmth)
        marks = g.op("Mul", [g.resize(weights4, d, "linear"),
                             g.tiled(shades, height, width, "strokes")])
        light = g.conv1x1(marks, np.ones((1, 4)), np.ones(1))
        colour = g.op("Mul", [colour, light])
        finish *= warmer

    # 9. ink or glow
    if "edges" in s:
        colour = ink(g, colour, normal, s)
    if "glow" in s:
        colour = glow(g, colour, normal, s)
    if "gild" in s:
        colour = gild(g, colour, low_normal, s, d, th, tw, height, width, rng)

    # 10. the medium's screen or mask
    if "screen" in s:
        kind, cell, strength, target = s["screen"]
        gate, scale = s.get("screen_gate", (1.0, 1.0))
        # Ink where the darkness passes the pattern: sigmoid(14 * (darkness - pattern)),
        # with the 14 folded into both so it takes no pass of its own.
        darkness = g.conv1x1(colour, -14 * scale * LUMA.reshape(1, 3), [14 * scale * gate])
        pattern = g.tiled(14 * screen(kind, th, tw, cell, rng)[None], height, width, "screen")
        dots = g.op("Sigmoid", [g.op("Sub", [darkness, pattern])])
        colour = g.towards(colour, dots, strength, target)
    if "broken" in s:
        # Each dab a neighbouring hue, a few of the complement: the broken colour
        # that makes the others glow, always of the colour that is there, never
        # at random, and at its luminance, so no dab is a dark or light speck.
        share, strength = s["broken"]
        # The tile scales the colour channel by channel; the projection then takes
        # the change of luminance away (the runtime cannot scale a convolution's
        # output pixel by pixel).
        tile = broken_colour(th, tw, rng, s["mask"][1], share, strength, s.get("dot_hue", 0.1))
        scaled = g.op("Mul", [colour, g.tiled(tile, height, width, "broken")])
        colour = g.op("Add", [colour, g.conv1x1(scaled, np.eye(3) - np.tile(LUMA, (3, 1)))])
    if "mask" in s:
        kind, cell, ground, through = s["mask"]
        cover, shade = mask_tiles(kind, th, tw, rng, cell, s.get("chalk_cover", 1.6),
                                  s.get("chalk_grain", 0.6), s.get("chalk_drag", 7),
                                  s.get("pane_hue", 0.1), s.get("dot_shade", 0.22))
        # Marks: the picture under the mark's shade; between them the ground, with
        # `through` of the picture in it.
        keep = cover * shade + through * (1 - cover)
        ground = np.asarray(ground, dtype=np.float32)[:, None, None] * (1 - through) * (1 - cover)
        covered = g.op("Mul", [colour, g.tiled(np.broadcast_to(keep, (3, th, tw)), height, width,
                                               "cover")])
        colour = g.op("Add", [covered, g.tiled(ground, height, width, "ground")])

    # 11. texture, jitter and the scale to 0...255 in one product; the runtime
    # clamps what it reads to 0...255.
    if "texture" in s:
        kind, strength = s["texture"]
        finish *= texture(kind, th, tw, rng, strength)[None]
    g.op("Mul", [colour, g.tiled(finish, height, width, "finish")], output=s["output"])

    graph = helper.make_graph(
        g.nodes, s["name"],
        [helper.make_tensor_value_info(s["input"], TensorProto.FLOAT, [1, 3, height, width])],
        [helper.make_tensor_value_info(s["output"], TensorProto.FLOAT, [1, 3, height, width])],
        g.initializers)
    model = helper.make_model(graph, producer_name="velmora-style-models", producer_version="2",
                              opset_imports=[helper.make_opsetid("", OPSET)])
    model.ir_version = 7
    model.doc_string = s["description"]
    onnx.checker.check_model(model)
    return model


def main():
    # The build must not write into the source folder.
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from styles import STYLES

    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--only", nargs="*")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for style in STYLES:
        if args.only and style["name"] not in args.only:
            continue
        width, height = style["size"]
        model = build(style, width, height)
        path = os.path.join(args.out, style["name"] + ".mlmodel")
        temporary = path + ".tmp"
        with open(temporary, "wb") as f:
            f.write(model.SerializeToString())
        os.replace(temporary, path)


if __name__ == "__main__":
    main()
