#!/usr/bin/python3
"""Suggest casts that move the painting styles' palettes apart.

Two styles are told apart by the mean difference of their pictures of the same
photo. Once the marks of a medium are settled, what is left to move is each
style's cast: a factor per channel over everything it painted. Running the
models for every trial cast would take minutes each, so this works on the
crops `style_grid --looks` writes and predicts a style's picture under a
changed cast as its picture scaled channel by channel (exact where the cast's
colour reaches the output unchanged; close enough elsewhere to rank moves).

It climbs greedily: each step takes, among the styles of the pairs closer than
--target, the one change of one channel by --step that lowers the summed
squared shortfall of that style's pairs most, less a small cost for straying
from today's cast. It prints the pairs it starts and ends with and the casts to
write into styles.py (--apply writes them). Confirm with style_grid: the
prediction ranks moves well but is not the models' own output.

Usage: spread_casts.py --looks <folder of style_grid --looks folders>
                       [--target 27] [--fixed Name,Name] [--apply]
"""

import argparse
import itertools
import os
import re
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
STYLES_FILE = os.path.join(HERE, "styles.py")


def load_looks(root, stride):
    """Every crop under root, as [picture, style, pixel values], and the names."""
    found = {}
    for folder, _, files in os.walk(root):
        for file in files:
            match = re.fullmatch(r"(\d+)_(\w+)\.png", file)
            if match:
                found[(folder, int(match.group(1)), match.group(2))] = os.path.join(folder, file)
    pictures = sorted({(folder, row) for folder, row, _ in found})
    styles = sorted({style for _, _, style in found})
    looks = None
    for p, (folder, row) in enumerate(pictures):
        for s, style in enumerate(styles):
            pixels = np.asarray(Image.open(found[(folder, row, style)]).convert("RGB"),
                                np.float32)[::stride, ::stride]
            if looks is None:
                looks = np.zeros((len(pictures), len(styles), pixels.size), np.float32)
            looks[p, s] = pixels.reshape(-1)
    return looks, [f"{os.path.relpath(f, root)}#{r}" for f, r in pictures], styles


class Spread:
    def __init__(self, looks, target, cost):
        self.looks, self.target, self.cost = looks, target, cost
        pictures, styles, _ = looks.shape
        self.factors = np.ones((styles, 3), np.float32)
        self.current = looks.copy()
        self.distance = np.full((pictures, styles, styles), np.inf, np.float32)
        for s, t in itertools.combinations(range(styles), 2):
            d = np.abs(looks[:, s] - looks[:, t]).mean(1)
            self.distance[:, s, t] = self.distance[:, t, s] = d

    def scaled(self, style, factors):
        pictures = self.looks.shape[0]
        return np.minimum(self.looks[:, style].reshape(pictures, -1, 3) * factors,
                          255).reshape(pictures, -1)

    def badness(self, distances, factors):
        shortfall = np.maximum(0, self.target - distances)
        return np.square(shortfall).sum() + self.cost * np.square(np.log(factors)).sum()

    def crowded(self):
        return {int(s) for p in range(self.distance.shape[0])
                for s in np.where((self.distance[p] < self.target).any(1))[0]}

    def step(self, movable, step, low, high):
        best = None
        for s in self.crowded() & movable:
            now = self.badness(self.distance[:, s], self.factors[s])
            for channel, sign in itertools.product(range(3), (1, -1)):
                factors = self.factors[s].copy()
                factors[channel] *= 1 + sign * step
                if not low <= factors[channel] <= high:
                    continue
                look = self.scaled(s, factors)
                d = np.abs(self.current - look[:, None, :]).mean(2)
                d[:, s] = np.inf
                gain = now - self.badness(d, factors)
                if gain > 1e-3 and (best is None or gain > best[0]):
                    best = (gain, s, factors, look, d)
        if best is None:
            return None
        _, s, factors, look, d = best
        self.factors[s], self.current[:, s] = factors, look
        self.distance[:, s, :] = self.distance[:, :, s] = d
        return s

    def pairs(self):
        """Every pair of styles on every picture, closest first."""
        pictures, styles, _ = self.distance.shape
        upper = np.triu_indices(styles, 1)
        pairs = [(self.distance[p][upper][k], p, upper[0][k], upper[1][k])
                 for p in range(pictures) for k in range(len(upper[0]))]
        return sorted(pairs)


def apply_casts(casts):
    text = open(STYLES_FILE).read()
    for name, cast in casts.items():
        start = text.index(f'    "{name}": dict(')
        end = text.find('\n    "', start + 1)
        end = len(text) if end < 0 else end
        entry = re.sub(r"cast=\([^()]*\)", "cast=(%s)" % ", ".join(str(c) for c in cast),
                       text[start:end], count=1)
        text = text[:start] + entry + text[end:]
    with open(STYLES_FILE, "w") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--looks", required=True)
    parser.add_argument("--target", type=float, default=27.0)
    parser.add_argument("--fixed", default="")
    parser.add_argument("--stride", type=int, default=3)
    parser.add_argument("--step", type=float, default=0.02)
    parser.add_argument("--low", type=float, default=0.86)
    parser.add_argument("--high", type=float, default=1.16)
    parser.add_argument("--cost", type=float, default=30.0)
    parser.add_argument("--steps", type=int, default=300)
    parser.add_argument("--apply", action="store_true")
    args = parser.parse_args()

    looks, pictures, styles = load_looks(args.looks, args.stride)
    spread = Spread(looks, args.target, args.cost)
    fixed = set(filter(None, args.fixed.split(",")))
    movable = {s for s, name in enumerate(styles) if name not in fixed}

    def show(when):
        pairs = spread.pairs()
        under = sum(1 for d, *_ in pairs if d < 25)
        print(f"{when}: {under} pairs under 25; closest " + ", ".join(
            f"{styles[s]} ~ {styles[t]} {d:.1f} on {pictures[p]}" for d, p, s, t in pairs[:6]))

    show("before")
    for _ in range(args.steps):
        if spread.step(movable, args.step, args.low, args.high) is None:
            break
    show("after")

    sys.path.insert(0, HERE)
    sys.dont_write_bytecode = True
    from styles import DESIGNS
    casts = {}
    for s, name in enumerate(styles):
        if np.allclose(spread.factors[s], 1):
            continue
        casts[name] = tuple(round(float(c * f), 2)
                            for c, f in zip(DESIGNS[name]["cast"], spread.factors[s]))
        print(f"{name}: cast {DESIGNS[name]['cast']} -> {casts[name]}")
    if args.apply:
        apply_casts(casts)


if __name__ == "__main__":
    main()
