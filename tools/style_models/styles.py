"""The 27 painting styles: names, feature names and sizes the program expects, and
the design parameters that give each its medium and palette (see
make_style_models.py for what each key does).

Keys: down (working scale), lift (tone normalisation), contrast, saturation, tint,
gray, kuwahara (sigma, sharpness, rounds), palette, beta, palette_weight, ramp,
ramp_beta, ramp_weight, keep (painted colour kept), pooling, blue_sky (with a ramp:
how sharply clearly blue paint takes the palette's colour instead of the ramp's),
wash, cast (a mild warmth or coolness over what it painted: a varnish, a night),
detail (the photo's fine steps added back), strokes (kind, length, width, density,
relief, jitter), edges (amount, threshold, ink colour), glow, screen (kind, cell,
strength, ink colour) with screen_gate (gate, scale), mask (kind, cell, ground,
picture kept between marks) with chalk_cover (how much of the toned paper pastel
chalk covers), chalk_grain and chalk_drag (the size of the paper's tooth and the
length of the chalk strokes over it), panes (with the leading mask: how much of each
pane's colour is one glass colour over the whole pane), pane_hue (how far each pane
of glass strays in hue), dot_shade (how far each pointillist dot strays in shade),
dot_hue (how far each pointillist dot strays in hue, at the same luminance), broken
(the share of pointillist dots of the complementary colour, and how far),
stroke_warmth (how much of each stroke's departure in shade is also one in warmth;
0.6 unless given), stroke_calm (how strong the brush marks are where the picture
is flat, as a share of their strength where it is busy; 0.55 unless given), gild
(gold, cell, amount, calm: gold leaf pressed with ornament on the parts of the
picture calmer than `calm`), texture (kind, strength).

No colour of any style is darker than a luminance of about 45 of 255 except thin
ink, so no style turns the middle tones of a photo black."""

from make_style_models import hex_palette

SQUARE = (720, 720)
PORTRAIT = (480, 640)
MEDIUM = (512, 512)


def group(names, size, input_name, output_name, styles):
    return [dict(name=n, size=size, input=input_name, output=output_name,
        **styles[n]) for n in names]


DESIGNS = {
    # Oil on canvas: an old master's warm varnished palette, flat patches of paint
    # laid in long loaded strokes that follow the forms, canvas weave.
    "ArtFilter1": dict(
        description="Oil on canvas", detail=0.9, cast=(1.02, 1.02, 0.74), down=4, lift=0.9,
        contrast=1.3, saturation=1.2,
        tint=(1.06, 1.0, 0.86), kuwahara=(1.5, 5.0, 1),
        palette=hex_palette("5a3a22", "8c5a2b", "c98b3c", "e8c27a", "f4e6c4", "4f6a4a", "7f9a5f",
                            "3d557a", "7090b8", "a8402e", "d8784a", "f0b08a"),
        beta=40, keep=0.35, strokes=("oil", 24, 7, 1.6, 0.60, 0.24),
        edges=(0.35, 0.12, (0.25, 0.15, 0.08)), texture=("canvas", 0.06)),
    # Watercolour: transparent washes on white paper, pigment gathered at the rims
    # of the washes, a light pencil drawing under them.
    "ArtFilter2": dict(
        description="Watercolour", detail=0.8, cast=(0.95, 1.08, 1.09), lift=0.9, contrast=1.3,
        saturation=2.6,
        kuwahara=(2.0, 3.0, 1),
        palette=hex_palette("d9e6ef", "a9c8de", "6f9ec4", "e9d7b8", "d3b58a", "b9d3a6", "86ad7a",
                            "f1c7c0", "e0877a", "c0504d", "7d6b8a", "4b5a6e"),
        beta=30, keep=0.45, pooling=6.0, wash=0.64,
        edges=(0.4, 0.14, (0.42, 0.4, 0.4)), edge_blur=1.2, texture=("paper", 0.08)),
    # Soft pastel: light chalk colours dragged over a dark blue-grey toned paper that
    # shows through the tooth, on a light drawing of the contours.
    "ArtFilter5": dict(
        description="Soft pastel", detail=2.2, cast=(1.03, 1.13, 1.26), lift=0.9, contrast=1.25,
        saturation=1.2, tint=(1.1, 1.08, 1.1),
        kuwahara=(1.5, 3.0, 1),
        palette=hex_palette("b8506c", "d8607c", "f59060", "fcc080", "fff0d0", "e8a0b8", "9ccf9a",
                            "5f8f6f", "5f9fb0", "c3a6e0"),
        beta=30, keep=0.7, strokes=("oil", 30, 8, 1.6, 0.24, 0.10),
        mask=("chalk", 1, (0.26, 0.3, 0.42), 0.3), chalk_cover=2.2, chalk_grain=1.2,
        chalk_drag=5, edges=(0.5, 0.1, (0.22, 0.24, 0.34)), texture=("grain", 0.05)),
    # Woodcut: indigo-black ink cut in flowing parallel lines on cream paper, cut
    # broad enough to stay lines, not a grey, on a thumbnail.
    "ArtFilter6": dict(
        description="Woodcut", detail=1.8, cast=(0.91, 0.91, 0.92), gray=True, lift=0.85,
        contrast=1.4, kuwahara=(1.5, 4.0, 1),
        ramp=hex_palette("b8a37a", "eadbb4", "fbf2da"), ramp_beta=20, keep=0.0,
        screen=("woodcut", 9, 1.0, (0.12, 0.16, 0.4)), screen_gate=(0.94, 2.4),
        edges=(0.9, 0.1, (0.12, 0.16, 0.4)), edge_sharpness=60, texture=("grain", 0.05)),
    # Pop art: a few loud flat colours, black outlines and Ben-Day dots.
    "ArtFilter7": dict(
        description="Pop art", detail=1.5, cast=(1.1, 0.91, 1.0), down=4, lift=0.9, contrast=1.3,
        saturation=1.6, kuwahara=(1.9, 6.0, 1),
        palette=hex_palette("ff1e8c", "ffe600", "00a8f0", "ff6a00", "ffffff", "7cff4f", "3b2d9e",
                            "ffc2d9", "27306b", "f6c7a8", "9a9fb0"),
        beta=60, keep=0.1, edges=(1.0, 0.08, (0.12, 0.1, 0.2)), edge_sharpness=60,
        screen=("halftone", 6, 0.4, (0.9, 0.1, 0.35)), screen_gate=(0.95, 1.2)),
    # Stained glass: panes of luminous jewel colours, each one glass of the colour of
    # the picture under it, held by dark lead.
    "ArtFilter8": dict(
        description="Stained glass", detail=1.2, cast=(1.15, 1.05, 1.15), lift=0.9,
        contrast=1.15, saturation=1.6,
        tint=(1.1, 1.1, 1.1), kuwahara=(2.5, 8.0, 1),
        palette=hex_palette("c0203e", "e4572e", "f3a712", "ffe066", "29a36a", "137547", "1c6dd0",
                            "2b5fa8", "6c2eb9", "d7f2ff"),
        beta=50, keep=0.15, down=4, panes=0.85, mask=("leading", 40, (0.36, 0.34, 0.36), 0.45),
        pane_hue=0.05,
        edges=(0.85, 0.08, (0.2, 0.19, 0.22)), edge_sharpness=60, texture=("grain", 0.06)),
    # Ink wash (sumi-e): a few tones of grey ink brushed on rice paper.
    "ArtFilter9": dict(
        description="Ink wash", detail=0.9, cast=(1.12, 1.15, 1.16), gray=True, lift=0.9, contrast=1.8,
        kuwahara=(2.5, 3.0, 1),
        ramp=hex_palette("46464a", "6a6a6e", "e6e4de", "f6f2e8", "fbf8f1"),
        ramp_beta=25, keep=0.0, pooling=3.0,
        edges=(0.7, 0.1, (0.2, 0.2, 0.22)), edge_blur=1.4, texture=("rice", 0.08)),
    # Impressionist: broken colour in short thick dabs, violet shadows, warm light.
    "ArtFilter10": dict(
        description="Impressionist dabs", detail=1.2, cast=(1.08, 1.0, 0.74), lift=0.9,
        contrast=1.2, saturation=2.4,
        tint=(1.04, 1.02, 0.95),
        kuwahara=(1.5, 4.0, 1),
        palette=hex_palette("3b5ba5", "6c8ed4", "a4c3f2", "e6d36a", "f2b134", "ef7d57", "d64550",
                            "78b36b", "4a3f7a", "c6e2a9", "f6f2e7", "8e6fb5"),
        beta=40, keep=0.25, ramp=hex_palette("5b4f9a", "8d7fc8", "c0b0dc", "f5cf6a", "ffe8a0"),
        ramp_weight=0.35, strokes=("dab", 16, 9, 2.0, 0.40, 0.22), texture=("canvas", 0.08)),
    # Pointillism: dabs of the neighbouring hues of the colours that are there, at
    # their luminance, and a few of the complementary colour, side by side on a
    # light ground; the darks in a deep violet-indigo, as the painters mixed them,
    # not black turned green.
    "ArtFilter11": dict(
        description="Pointillism", detail=1.8, cast=(1.19, 1.34, 0.98), lift=0.9, contrast=1.1,
        saturation=1.7, kuwahara=(1.5, 3.0, 1),
        palette=hex_palette("1f3aa8", "3fa7d6", "59cd90", "fac05e", "f79d84", "ee6352", "f4f1de",
                            "7b2d8b", "2b7a3b", "c0703c", "8a5034", "2e2b55"),
        beta=50, keep=0.4, mask=("dots", 15, (0.96, 0.93, 0.85), 0.8), dot_shade=0.12,
        dot_hue=0.25, broken=(0.12, 1.2),
        texture=("grain", 0.04)),
    # Sepia etching: cross-hatching in brown ink on cream paper.
    "ArtFilter12": dict(
        description="Sepia etching", detail=0.9, cast=(1.02, 1.01, 0.99), gray=True, lift=0.9,
        contrast=1.2, kuwahara=(1.2, 2.0, 1),
        ramp=hex_palette("b39a78", "d8c4a0", "efe3c8", "f7efdc"), keep=0.0,
        screen=("hatch", 8, 0.9, (0.36, 0.24, 0.14)), screen_gate=(0.97, 2.0),
        edges=(0.8, 0.1, (0.3, 0.2, 0.12)), texture=("paper", 0.05)),
    # Fauvism: wild unnatural colour in loaded strokes, blue contours.
    "ArtFilter13": dict(
        description="Fauvism", detail=1.3, cast=(1.17, 1.21, 0.8), lift=0.9, saturation=2.0, contrast=1.15,
        kuwahara=(2.0, 4.0, 1),
        palette=hex_palette("e63946", "f4a261", "e9c46a", "2a9d8f", "8338ec", "ff006e", "06d6a0",
                            "ffd166", "fb5607", "ff7fb0"),
        beta=40, keep=0.1, strokes=("oil", 20, 8, 1.8, 0.24, 0.22), stroke_warmth=0.9,
        edges=(0.6, 0.1, (0.15, 0.2, 0.55)), texture=("canvas", 0.06)),
    # Cyanotype: a Prussian-blue sun print on rough paper.
    "ArtFilter14": dict(
        description="Cyanotype", cast=(1.02, 1.02, 1.04), gray=True, lift=0.9, contrast=1.25,
        kuwahara=(1.2, 2.0, 1),
        ramp=hex_palette("1c48a8", "2e6ad0", "5b98e8", "a9cff4", "f4f8fb"), keep=0.0,
        edges=(0.3, 0.12, (0.1, 0.2, 0.45)), texture=("paper", 0.12)),
    # Charcoal and white chalk on blue-grey paper: smudged darks, heavy lines.
    "ArtFilter15": dict(
        description="Charcoal", detail=1.3, cast=(0.88, 0.9, 1.08), gray=True, lift=0.9, contrast=1.85,
        kuwahara=(1.5, 3.0, 1),
        ramp=hex_palette("2c2d31", "3e434b", "7c8692", "c6ccd2", "f6f5f0"),
        keep=0.0, strokes=("oil", 28, 4, 2.0, 0.36, 0.32),
        edges=(0.85, 0.08, (0.22, 0.22, 0.24)), edge_blur=1.3, texture=("grain", 0.23)),
    # Gouache poster: flat mid-century colours: terracotta, sand, mustard, sage and teal.
    "ArtFilter16": dict(
        description="Gouache poster", detail=0.9, cast=(1.03, 1.04, 0.93), lift=0.9,
        contrast=0.85, saturation=2.2, tint=(1.1, 1.0, 0.9), down=4, kuwahara=(1.5, 6.0, 1),
        palette=hex_palette("e07a5f", "f2cc8f", "e9c46a", "81b29a", "2a7f75", "f4f1de", "b5543c",
                            "f0a787"),
        beta=60, keep=0.1, strokes=("knife", 20, 12, 1.6, 0.30, 0.14), stroke_warmth=0.9,
        edges=(0.45, 0.1, (0.15, 0.2, 0.25)), texture=("paper", 0.04)),
    # Neon: a violet night lit by glowing outlines.
    "ArtFilter17": dict(
        description="Neon glow", cast=(1.0, 0.72, 1.0), lift=0.75, saturation=0.6,
        kuwahara=(1.5, 3.0, 1),
        ramp=hex_palette("2e1f66", "3f2a86", "5a3aa6", "7f5cc8", "a888e0"), keep=0.15,
        glow=(0.9, 0.06, (0.1, 1.0, 0.95)), texture=("grain", 0.12)),
    # Candy: sugary pinks, cyan and lemon in swirling strokes.
    "CandyModel": dict(
        description="Candy", detail=0.8, cast=(1.4, 0.96, 1.23), lift=0.8, saturation=1.7, contrast=1.15,
        tint=(1.15, 1.0, 1.1), kuwahara=(2.0, 4.0, 1),
        palette=hex_palette("ff4fa3", "ff9ecf", "ffd6ec", "35e0f0", "00a6d6", "fff05a", "ffb347",
                            "7b2ff7", "5a3a99", "ffffff"),
        beta=48, keep=0.4, strokes=("oil", 22, 7, 1.8, 0.24, 0.26),
        edges=(0.45, 0.1, (0.45, 0.1, 0.45)), texture=("canvas", 0.05)),
    # Muse: cubist blues and ochres cut into angular planes.
    "Muse": dict(
        description="Cubist muse", detail=0.9, cast=(0.95, 1.02, 0.84), down=4, lift=0.8,
        contrast=1.35, saturation=1.4,
        tint=(0.97, 0.97, 1.05),
        kuwahara=(3.0, 8.0, 1),
        palette=hex_palette("1e3a5f", "3d6b99", "8fb3d9", "c9a66b", "8c6a3f", "e8dcc2", "a23e48"),
        beta=60, keep=0.15, mask=("facets", 28, (0.2, 0.2, 0.3), 0.3),
        edges=(0.75, 0.08, (0.15, 0.15, 0.22)), texture=("canvas", 0.06)),
    # Roman mosaic: small earthen tesserae in pale grout.
    "MosaicModel": dict(
        description="Tile mosaic", detail=1.5, cast=(1.28, 0.91, 0.84), down=4, lift=0.5,
        contrast=1.45, saturation=1.6, kuwahara=(0.8, 6.0, 1),
        palette=hex_palette("8b3a2b", "c0603e", "e0a458", "f0d9a7", "f8f3e6", "6b8f71", "3e5c76",
                            "4a5560", "a9927d", "5e503f"),
        beta=60, keep=0.2, mask=("tiles", 8, (0.78, 0.75, 0.7), 0.55),
        edges=(1.0, 0.08, (0.25, 0.2, 0.18)), texture=("grain", 0.05)),
    # Rain princess: night blues and lamp-lit orange laid on with a palette knife.
    "RainPrincessModel": dict(
        description="Palette-knife night", cast=(0.8, 0.84, 1.1), lift=0.35, contrast=1.3,
        saturation=2.0,
        kuwahara=(2.0, 4.0, 1), palette=hex_palette("3a506b", "5bc0be", "ee4266", "fefae0"),
        palette_weight=0.2, ramp=hex_palette("26305e", "3a4f8f", "c07040", "f2a93b", "ffe08a"),
        ramp_weight=0.65, keep=0.15, strokes=("knife", 18, 10, 1.8, 0.60, 0.16),
        edges=(0.4, 0.1, (0.1, 0.1, 0.25)), texture=("canvas", 0.05)),
    # Udnie: pale flowing planes of blue-grey, pink and ochre.
    "UdnieModel": dict(
        description="Abstract planes", cast=(0.98, 0.92, 1.37), down=4, lift=0.85,
        saturation=1.7, contrast=1.15,
        tint=(0.97, 1.0, 1.08), kuwahara=(3.0, 7.0, 1),
        palette=hex_palette("3f5575", "6f87a8", "a9b8cf", "e0a0a0", "c98f3f", "f2e0d0", "4f3f55",
                            "f0b8c8"),
        beta=80, keep=0.1, mask=("facets", 36, (0.3, 0.35, 0.45), 0.25),
        edges=(0.5, 0.1, (0.18, 0.2, 0.28)), texture=("canvas", 0.05)),
    # Avignon: pink flesh against blue and ochre, cut into chunky angular planes.
    "AvignonStyle": dict(
        description="Proto-cubist figures", detail=0.9, cast=(1.4, 0.88, 1.27), down=4, lift=0.9,
        contrast=1.2, saturation=1.3,
        tint=(1.08, 0.98, 1.0),
        kuwahara=(2.5, 8.0, 1),
        palette=hex_palette("e8a598", "d9786a", "b85c4b", "f2d0b6", "3f6e9e", "7fa6c8", "c99a4b",
                            "5a4640", "f4ede1"),
        beta=60, keep=0.25, mask=("facets", 24, (0.3, 0.22, 0.2), 0.5),
        strokes=("oil", 20, 8, 1.8, 0.20, 0.20),
        edges=(0.75, 0.08, (0.3, 0.18, 0.14)), texture=("canvas", 0.07)),
    # Grey tree: silver and slate greys broken into faceted planes, each lit a little
    # differently, crossed by black branching lines.
    "GrayTreeStyle": dict(
        description="Grey tree", cast=(0.88, 1.0, 0.87), gray=True, lift=0.6, contrast=1.3,
        kuwahara=(2.0, 4.0, 1),
        ramp=hex_palette("474a4c", "72777a", "a2a49e", "cfcec4", "efede6"),
        keep=0.0, strokes=("oil", 24, 5, 1.6, 0.20, 0.14),
        mask=("facets", 20, (0.16, 0.16, 0.17), 0.3),
        edges=(1.0, 0.06, (0.2, 0.2, 0.21)), edge_blur=1.2, edge_sharpness=50,
        texture=("canvas", 0.06)),
    # Blue horse: expressionist primaries in curved blocky planes.
    "HorseStyle": dict(
        description="Expressionist primaries", cast=(1.08, 1.02, 1.19), lift=0.8, saturation=2.0,
        contrast=1.4,
        kuwahara=(2.5, 8.0, 1),
        palette=hex_palette("1b3fa6", "3c78d8", "f6c000", "e03e2d", "2d8a4e", "f7ecd0", "f08a24"),
        beta=60, keep=0.25, palette_weight=0.35,
        ramp=hex_palette("1b2f86", "3a5cc8", "d0483a", "f2b418", "fbe9a0"), ramp_beta=80,
        ramp_weight=0.4,
        strokes=("oil", 22, 8, 1.8, 0.44, 0.2), stroke_warmth=0.9,
        edges=(0.55, 0.1, (0.1, 0.12, 0.35)), texture=("canvas", 0.06)),
    # Lion: a savanna in the sun: golden and dry-grass ochres, olive scrub, a pale
    # blue-grey sky and cool violet-umber shadows, laid in bold dabs.
    "LionStyle": dict(
        description="Golden savanna", detail=1.0, cast=(1.08, 1.13, 0.91), lift=0.88, contrast=1.45,
        saturation=1.3,
        kuwahara=(2.0, 4.0, 1),
        palette=hex_palette("d08a3a", "e8b070", "b0602c", "7e3a22", "6e7434", "9aa050", "8fb2cc",
                            "5b7fa3", "5a4860", "f4e2c4"),
        beta=50, palette_weight=0.35,
        ramp=hex_palette("3e3a66", "6a4a6a", "c8803a", "ecc060", "faf0c8"), ramp_beta=80,
        ramp_weight=0.65,
        keep=0.1, blue_sky=30, strokes=("dab", 26, 14, 2.2, 0.60, 0.22), stroke_warmth=0.9,
        edges=(0.5, 0.1, (0.3, 0.2, 0.14)), texture=("canvas", 0.07)),
    # Morning: sunlight through haze: pale gold and peach lights, soft sky blues
    # and young greens, shadows only a cool blue-grey, in small soft dabs.
    "MorningStyle": dict(
        description="Hazy morning", detail=1.3, cast=(1.21, 1.14, 0.76), lift=0.6, contrast=1.0,
        saturation=1.8,
        kuwahara=(1.5, 3.0, 1),
        palette=hex_palette("ffd28a", "ffbe96", "fff0c8", "a4d2f2", "78aadc", "b4e09a", "7cbc7c",
                            "7486b8"),
        beta=70, palette_weight=0.25,
        ramp=hex_palette("6a84c0", "9cb4dc", "f8c890", "ffd888", "fff0c8"), ramp_beta=80,
        ramp_weight=0.45,
        keep=0.3, strokes=("dab", 14, 8, 2.0, 0.30, 0.10),
        edges=(0.5, 0.1, (0.4, 0.42, 0.5)), texture=("paper", 0.03)),
    # Old man: the blue period: Prussian and grey blues and blue-greens, with the
    # flesh and the lights in warmer ochre-greens and bone white, in long strokes.
    "OldManStyle": dict(
        description="Blue period", detail=0.8, cast=(0.78, 1.02, 1.08), lift=0.7, contrast=1.2,
        saturation=1.3, tint=(0.84, 0.96, 1.22),
        kuwahara=(2.0, 4.0, 1),
        palette=hex_palette("1c3460", "2c5a94", "5a86b8", "8fb0cc", "2a4a7a", "a89a6a", "c8b48a",
                            "e6e0cc"),
        beta=45, palette_weight=0.45,
        ramp=hex_palette("1a3866", "2c5a94", "5a88b8", "9cc0d8", "e6ecea"), ramp_weight=0.4,
        keep=0.15, strokes=("oil", 32, 8, 1.8, 0.56, 0.16),
        edges=(0.5, 0.1, (0.1, 0.2, 0.28)), texture=("canvas", 0.1)),
    # Woman: gold leaf pressed with spirals and squares, beside the real colours of
    # the figure and jewel-like greens, reds and blues.
    "WomanStyle": dict(
        description="Gilded ornament", detail=0.9, cast=(0.94, 1.17, 0.8), lift=0.5,
        contrast=1.3, saturation=1.3,
        tint=(1.03, 1.0, 0.94), kuwahara=(2.0, 4.0, 1),
        palette=hex_palette("2c5f2d", "97bc62", "7a1f3d", "c84a3a", "f8f4e3", "3a4a8a", "e8b898",
                            "d9b84a", "5a3a2a"),
        beta=45, palette_weight=0.4,
        ramp=hex_palette("6b5a1e", "a8892c", "d9b84a", "f0dc8a", "fbf4d8"), ramp_weight=0.15,
        keep=0.45, gild=((0.8, 0.6, 0.16), 32, 0.95, 0.022),
        edges=(0.5, 0.1, (0.35, 0.22, 0.05)), texture=("grain", 0.08)),
}

STYLES = (
    group(["ArtFilter1", "ArtFilter2", "ArtFilter5", "ArtFilter6", "ArtFilter7", "ArtFilter8",
           "ArtFilter9", "ArtFilter10"], SQUARE, "inputImage", "outputImage", DESIGNS)
    + group(["ArtFilter11"], SQUARE, "myInput", "myOutput", DESIGNS)
    + group(["ArtFilter12", "ArtFilter13", "ArtFilter14", "ArtFilter15", "ArtFilter16",
             "ArtFilter17"], PORTRAIT, "input1", "output1", DESIGNS)
    + group(["CandyModel", "Muse", "MosaicModel", "RainPrincessModel", "UdnieModel"], MEDIUM,
            "input.1", "128", DESIGNS)
    + group(["AvignonStyle", "GrayTreeStyle", "HorseStyle", "LionStyle", "MorningStyle",
             "OldManStyle", "WomanStyle"], PORTRAIT, "image", "stylizedImage", DESIGNS)
)
