#!/usr/bin/python3
"""Writes the 27 painting-style models into a bucket folder.

No trained style-transfer weights exist for this program, so every network is
designed by hand: a real convolutional net whose weights are chosen, not learnt.
Each one takes a 1x3xHxW picture with values 0...255 (RGB) and answers one of the
same shape, in stages:

  1. colour: a 1x1 convolution that sets the style's contrast, saturation and tint;
  2. downsampling: a strided blur convolution to a half, quarter or eighth size;
  3. brush strokes: colour smoothed along four orientations, each weighted by how
     little the picture changes along it (a softmax over directional derivative
     energies), so strokes follow the picture's own contours;
  4. palette: a soft nearest-colour mapping onto the style's palette (logits
     -beta * |x - p|^2 from two 1x1 convolutions, a softmax over the entries, a
     1x1 convolution back to colour), mixed with the smoothed colour;
  5. upsampling back to full size (linear, or nearest for tiles);
  6. ink: Sobel edges of the original's luminance darken or colour the outlines;
  7. a tone screen (hatching, halftone dots) gated by the original's darkness;
  8. a canvas, paper or grain texture multiplied in as a constant;
  9. clamped back to 0...255.

The graphs use only operators that OpenCV DNN 4.6 runs (opset 13). Everything is
deterministic: the same script writes the same bytes.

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

    def op(self, kind, inputs, stem=None, output=None, **attrs):
        out = output or self.fresh(stem or kind.lower())
        self.nodes.append(helper.make_node(kind, inputs, [out], **attrs))
        return out

    def conv(self, x, weight, bias=None, stride=1, pad=None, group=1, output=None):
        """A convolution whose border is padded by reflection, so that the picture's
        edges are not darkened by the zeros a plain convolution pads with."""
        weight = np.asarray(weight, dtype=np.float32)
        kh, kw = weight.shape[2], weight.shape[3]
        if pad is None:
            pad = [kh // 2, kw // 2, (kh - 1) // 2, (kw - 1) // 2]
        if any(pad):
            top, left, bottom, right = pad
            pads = self.const_int64([0, 0, top, left, 0, 0, bottom, right])
            x = self.op("Pad", [x, pads], "pad", mode="reflect")
        inputs = [x, self.const(weight, "w")]
        if bias is not None:
            inputs.append(self.const(np.asarray(bias, dtype=np.float32), "b"))
        return self.op("Conv", inputs, "conv", output, kernel_shape=[kh, kw],
                       strides=[stride, stride], pads=[0, 0, 0, 0], group=group)

    def const_int64(self, values):
        name = self.fresh("pads")
        self.initializers.append(numpy_helper.from_array(np.asarray(values, dtype=np.int64), name))
        return name

    def conv1x1(self, x, matrix, bias=None, output=None):
        matrix = np.asarray(matrix, dtype=np.float32)
        return self.conv(x, matrix.reshape(matrix.shape[0], matrix.shape[1], 1, 1), bias,
                         pad=[0, 0, 0, 0], output=output)

    def tiled(self, tile, height, width, stem):
        """A 1x3xHxW constant laid out from a 3-channel tile by Concat."""
        name = self.const(np.repeat(np.asarray(tile, dtype=np.float32)[None, None], 3, axis=1), stem)
        rows = height // tile.shape[0]
        columns = width // tile.shape[1]
        if rows > 1:
            name = self.op("Concat", [name] * rows, stem, axis=2)
        if columns > 1:
            name = self.op("Concat", [name] * columns, stem, axis=3)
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


# --- kernels -------------------------------------------------------------------

def gaussian(size, sigma):
    r = np.arange(size, dtype=np.float64) - (size - 1) / 2
    g = np.exp(-(r ** 2) / (2 * sigma * sigma))
    return g / g.sum()


def line_kernel(size, angle, width=0.7):
    """A normalised smoothing stroke of `size` pixels along `angle` (radians)."""
    c = (size - 1) / 2
    y, x = np.mgrid[0:size, 0:size].astype(np.float64) - c
    along = x * math.cos(angle) + y * math.sin(angle)
    across = -x * math.sin(angle) + y * math.cos(angle)
    k = np.exp(-(across ** 2) / (2 * width * width)) * np.exp(-(along ** 2) / (2 * (c + 0.5) ** 2))
    return k / k.sum()


def derivative_kernel(size, angle):
    """Change of a picture along `angle`: the difference of the two halves of a stroke."""
    c = (size - 1) / 2
    y, x = np.mgrid[0:size, 0:size].astype(np.float64) - c
    along = x * math.cos(angle) + y * math.sin(angle)
    across = -x * math.sin(angle) + y * math.cos(angle)
    k = along * np.exp(-(across ** 2) / 1.0) * np.exp(-(along ** 2) / (2 * (c + 0.5) ** 2))
    return k / np.abs(k).sum()


def colour_matrix(contrast, saturation, tint, gray=False, swap=None):
    """A 3x3 matrix and bias on 0...1 colour: saturation around the luminance,
    contrast around mid-grey, then a multiplicative tint."""
    m = np.eye(3) * saturation + (1 - saturation) * np.tile(LUMA, (3, 1))
    if gray:
        m = np.tile(LUMA, (3, 1)).astype(np.float64)
    if swap is not None:
        m = m[swap]
    m = m * contrast
    bias = np.full(3, 0.5 * (1 - contrast))
    t = np.asarray(tint, dtype=np.float64)
    return (m * t[:, None]), bias * t


# --- textures and screens --------------------------------------------------------
#
# OpenCV DNN cannot broadcast a one-channel constant over a picture, and whole-size
# three-channel constants would make every file large, so each pattern is drawn
# as a seamless tile and laid out over the picture by Concat in the graph.

def tile_size(height, width, period=1):
    """The smallest tile, an equal fraction of both sides, whose sides are whole
    multiples of `period` pixels."""
    for k in (8, 6, 5, 4, 3, 2):
        if height % k == 0 and width % k == 0 and (height // k) % period == 0 \
                and (width // k) % period == 0 and height // k >= 64 and width // k >= 64:
            return height // k, width // k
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
        t = wave(x, 3.3, w) * wave(y, 3.3, h) * 0.5 + wave(x + y * w / h, 7.0, w) * 0.25 \
            + 0.3 * periodic_noise(rng, h, w, 0.5)
    elif kind == "paper":
        t = periodic_noise(rng, h, w, 1.5) * 0.6 + periodic_noise(rng, h, w, 12) * 0.8
    elif kind == "grain":
        t = periodic_noise(rng, h, w, 0.3) * 0.7 + periodic_noise(rng, h, w, 1.0) * 0.6
    elif kind == "wood":
        warp = periodic_noise(rng, h, w, 14) * 2.0
        t = np.sin(2 * math.pi * (round(h / 11.0) * y / h) + warp) + 0.3 * periodic_noise(rng, h, w, 0.4)
    elif kind == "gold":
        t = wave(x, 9, w) * wave(y, 9, h) + periodic_noise(rng, h, w, 3)
    elif kind == "dabs":
        t = periodic_noise(rng, h, w, 2.5) * 1.2 + wave(x - y * w / h, 8, w) * 0.4
    else:
        raise ValueError(kind)
    t = t / (np.abs(t).max() + 1e-9)
    return (1.0 + strength * t).astype(np.float32)


def screen(kind, h, w, cell):
    """A tone-screen pattern in 0...1: where the darkness exceeds it, ink shows."""
    y, x = np.mgrid[0:h, 0:w].astype(np.float64)
    if kind == "halftone":
        u, v = (x + y) / (2 * cell), (x - y) / (2 * cell)
        du, dv = u - np.floor(u) - 0.5, v - np.floor(v) - 0.5
        return np.clip(np.sqrt(du * du + dv * dv) / 0.62, 0, 1)
    if kind == "hatch":
        one = np.abs(((x + y) / cell) % 1.0 - 0.5) * 2
        two = np.abs(((x - y) / cell) % 1.0 - 0.5) * 2
        return np.minimum(0.25 + 0.75 * one, 0.55 + 0.45 * two)
    if kind == "dots":
        du = (x / cell) % 1.0 - 0.5
        dv = ((y / cell) + 0.5 * (np.floor(x / cell) % 2)) % 1.0 - 0.5
        return np.clip(np.sqrt(du * du + dv * dv) / 0.55, 0, 1)
    if kind == "grid":
        gx = np.minimum(x % cell, cell - 1 - (x % cell))
        gy = np.minimum(y % cell, cell - 1 - (y % cell))
        return np.clip(np.minimum(gx, gy) / 1.2, 0, 1)
    raise ValueError(kind)


SCREEN_PERIOD = {"halftone": 2, "hatch": 1, "dots": 2, "grid": 1}


# --- the network -----------------------------------------------------------------

def build(style, width, height):
    s = style
    g = Graph(s["name"])
    rng = np.random.RandomState(zlib.crc32(s["name"].encode()) & 0x7FFFFFFF)
    x = s["input"]

    # 1 and 2. colour and downsampling in one strided convolution: the colour
    # matrix (on 0...1 values) times a normalised blur kernel.
    m, b = colour_matrix(s.get("contrast", 1.0), s.get("saturation", 1.0),
                         s.get("tint", (1, 1, 1)), s.get("gray", False), s.get("swap"))
    d = s.get("down", 2)
    k = gaussian(2 * d, d * 0.6)
    blur = np.outer(k, k)
    weight = (m / 255.0)[:, :, None, None] * blur[None, None]
    low = g.conv(x, weight, b, stride=d, pad=[d // 2, d // 2, d - d // 2, d - d // 2])
    for _ in range(s.get("pre_blur", 0)):
        k5 = np.outer(gaussian(5, 1.2), gaussian(5, 1.2))
        low = g.conv(low, np.tile(k5, (3, 1, 1, 1)), group=3)

    # 3. brush strokes along the picture's own contours
    stroke = s.get("stroke", 0)
    if stroke:
        angles = [math.pi * i / 4 for i in range(4)] if s.get("stroke_angle") is None else \
            [math.radians(s["stroke_angle"])] * 4
        lum = g.conv1x1(low, LUMA.reshape(1, 3))
        deriv = np.stack([derivative_kernel(stroke, a) for a in angles])[:, None]
        energy = g.op("Abs", [g.conv(lum, deriv)])
        focus = -s.get("stroke_focus", 60.0)
        spread = np.outer(gaussian(5, 1.5), gaussian(5, 1.5)) * focus
        logits = g.conv(energy, np.tile(spread, (4, 1, 1, 1)), group=4)
        weights4 = g.op("Softmax", [logits], axis=1)
        expand = np.zeros((12, 4), dtype=np.float32)
        for c in range(3):
            for o in range(4):
                expand[c * 4 + o, o] = 1
        weights12 = g.conv1x1(weights4, expand)
        lines = np.zeros((12, 1, stroke, stroke), dtype=np.float32)
        for c in range(3):
            for o, a in enumerate(angles):
                lines[c * 4 + o, 0] = line_kernel(stroke, a, s.get("stroke_width", 0.7))
        smeared = g.conv(low, lines, group=3)
        chosen = g.op("Mul", [weights12, smeared])
        collapse = np.zeros((3, 12), dtype=np.float32)
        for c in range(3):
            collapse[c, c * 4:(c + 1) * 4] = 1
        low = g.conv1x1(chosen, collapse)

    # 4. soft nearest-palette mapping
    palette = np.asarray(s["palette"], dtype=np.float32)
    p = len(palette)
    beta = s.get("beta", 14.0)
    squares = g.op("Mul", [low, low])
    near = g.conv1x1(low, 2 * beta * palette, -beta * (palette ** 2).sum(axis=1))
    far = g.conv1x1(squares, np.full((p, 3), -beta, dtype=np.float32))
    logits = g.op("Add", [near, far])
    share = g.op("Softmax", [logits], axis=1)
    painted = g.conv1x1(share, palette.T)
    keep = s.get("keep", 0.2)
    mixed = g.op("Concat", [painted, low], axis=1)
    low = g.conv1x1(mixed, np.hstack([np.eye(3) * (1 - keep), np.eye(3) * keep]))

    # 5. back to full size
    up = s.get("upsample", "linear")
    colour = g.resize(low, d, up)

    # 6. ink outlines from the original's luminance
    if s.get("edges", 0) > 0:
        if s.get("edge_source") == "painted":
            y_full = g.conv1x1(colour, LUMA.reshape(1, 3))
        else:
            y_full = g.conv1x1(x, LUMA.reshape(1, 3) / 255.0)
    if s.get("edges", 0) > 0:
        smooth = np.outer(gaussian(5, s.get("edge_blur", 1.0)), gaussian(5, s.get("edge_blur", 1.0)))
        soft = g.conv(y_full, smooth[None, None])
        sobel = np.array([[-1, 0, 1], [-2, 0, 2], [-1, 0, 1]], dtype=np.float32) / 4
        grads = g.conv(soft, np.stack([sobel, sobel.T])[:, None])
        magnitude = g.conv1x1(g.op("Abs", [grads]), np.ones((1, 2)))
        sharp = s.get("edge_sharpness", 40.0)
        edge = g.op("Sigmoid", [g.conv1x1(magnitude, [[sharp]], [-sharp * s.get("edge_threshold", 0.08)])])
        amount = g.conv1x1(edge, np.full((3, 1), s["edges"]))
        ink = np.asarray(s.get("ink", (0.05, 0.04, 0.04)), dtype=np.float32)
        towards = g.conv1x1(colour, -np.eye(3), ink)
        colour = g.op("Add", [colour, g.op("Mul", [amount, towards])])

    # 7. tone screen gated by darkness
    if "screen" in s:
        kind, cell, strength = s["screen"]
        darkness = g.conv1x1(x, -np.tile(LUMA, (3, 1)) / 255.0, [1.0, 1.0, 1.0])
        th, tw = tile_size(height, width, int(cell * SCREEN_PERIOD[kind]))
        pattern = g.tiled(screen(kind, th, tw, cell), height, width, "screen")
        gap = g.op("Sub", [darkness, pattern])
        dots = g.op("Sigmoid", [g.op("Mul", [gap, g.const(np.array([12.0], dtype=np.float32))])])
        amount = g.op("Mul", [dots, g.const(np.array([strength], dtype=np.float32))])
        ink = np.asarray(s.get("screen_ink", (0.05, 0.05, 0.08)), dtype=np.float32)
        towards = g.conv1x1(colour, -np.eye(3), ink)
        colour = g.op("Add", [colour, g.op("Mul", [amount, towards])])

    # 8. texture
    if "texture" in s:
        kind, strength = s["texture"]
        th, tw = tile_size(height, width)
        t = texture(kind, th, tw, rng, strength)
        colour = g.op("Mul", [colour, g.tiled(t, height, width, "texture")])

    # 9. back to 0...255, clamped
    scaled = g.op("Mul", [colour, g.const(np.array([255.0], dtype=np.float32))])
    floor = g.op("Relu", [scaled])
    flipped = g.conv1x1(floor, -np.eye(3), [255.0, 255.0, 255.0])
    g.op("Relu", [flipped], output="ceiling")
    g.conv1x1("ceiling", -np.eye(3), [255.0, 255.0, 255.0], output=s["output"])

    graph = helper.make_graph(
        g.nodes, s["name"],
        [helper.make_tensor_value_info(s["input"], TensorProto.FLOAT, [1, 3, height, width])],
        [helper.make_tensor_value_info(s["output"], TensorProto.FLOAT, [1, 3, height, width])],
        g.initializers)
    model = helper.make_model(graph, producer_name="velmora-style-models", producer_version="1",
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
