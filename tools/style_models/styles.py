"""The 27 painting styles: names, feature names and sizes the program expects, and
the design parameters that give each its character (see make_style_models.py)."""

from make_style_models import hex_palette

SQUARE = (720, 720)
PORTRAIT = (480, 640)
MEDIUM = (512, 512)


def group(names, size, input_name, output_name, styles):
    return [dict(name=n, size=size, input=input_name, output=output_name, **styles[n]) for n in names]


DESIGNS = {
    # Oil on canvas: warm, rich palette, strokes following contours, canvas weave.
    "ArtFilter1": dict(
        description="Oil on canvas", down=3, stroke=7, stroke_width=0.9, saturation=1.35,
        contrast=1.1, palette=hex_palette("2b1d14", "5a3a22", "8c5a2b", "c98b3c", "e8c27a", "f4e6c4",
                                          "2f4a3a", "5f7f4f", "9fb27a", "2d3f66", "6a86b5", "b7c9e2",
                                          "8e2f25", "c8583a", "efa07a", "ffffff"),
        beta=48, keep=0.12, edges=0.35, edge_threshold=0.1, texture=("canvas", 0.10)),
    # Watercolour: light washes on paper, soft bleeding, pigment pooling at edges.
    "ArtFilter2": dict(
        description="Watercolour", down=4, pre_blur=1, saturation=1.25, contrast=0.75,
        tint=(1.1, 1.1, 1.1),
        palette=hex_palette("fbf8f1", "d9e6ef", "a9c8de", "6f9ec4", "e9d7b8", "d3b58a", "b9d3a6",
                            "86ad7a", "f1c7c0", "e0877a", "c0504d", "7d6b8a", "4b5a6e"),
        beta=30, keep=0.25, edges=0.35, edge_threshold=0.1, edge_blur=1.6,
        ink=(0.35, 0.25, 0.25), texture=("paper", 0.1)),
    # Soft pastel: chalky, light colours, strong paper grain.
    "ArtFilter5": dict(
        description="Soft pastel", down=3, stroke=7, saturation=1.1, contrast=0.7,
        tint=(1.15, 1.12, 1.12),
        palette=hex_palette("fde2e4", "fad2e1", "e2ece9", "bee1e6", "f0efeb", "dfe7fd", "cddafd",
                            "fff1c1", "ffd6a5", "caffbf", "9bb1d4", "f4a6a0", "e5989b",
                            "b5838d", "6d6875"),
        beta=36, keep=0.10, edges=0.15, ink=(0.42, 0.38, 0.45), texture=("grain", 0.16)),
    # Woodcut: black ink, cream paper and one red, carved grain.
    "ArtFilter6": dict(
        description="Woodcut", down=2, contrast=1.5, saturation=1.2,
        palette=hex_palette("141010", "f2e8d0", "b3261e", "e7d8b4"),
        beta=120, keep=0.00, edges=0.9, edge_threshold=0.06, edge_sharpness=60,
        screen=("hatch", 5, 0.8), screen_ink=(0.08, 0.06, 0.05), texture=("wood", 0.12)),
    # Pop art: a few loud flat colours, black outlines, halftone dots.
    "ArtFilter7": dict(
        description="Pop art", down=4, contrast=1.4, saturation=1.8,
        palette=hex_palette("ff1e8c", "ffe600", "00b4ff", "ff6a00", "1a1a1a", "ffffff", "7cff4f"),
        beta=90, keep=0.00, edges=1.0, edge_threshold=0.07, edge_sharpness=50,
        screen=("halftone", 6, 0.5), screen_ink=(0.1, 0.05, 0.2)),
    # Stained glass: luminous glass colours between dark leading.
    "ArtFilter8": dict(
        description="Stained glass", down=4, pre_blur=1, contrast=1.2, saturation=1.6,
        palette=hex_palette("b0122e", "e4572e", "f3a712", "ffe066", "29a36a", "137547", "1c6dd0",
                            "0b3c7a", "6c2eb9", "d7f2ff", "3b1f2b"),
        beta=66, keep=0.00, edges=1.0, edge_source="painted", edge_threshold=0.05, edge_blur=1.2,
        edge_sharpness=60, ink=(0.06, 0.05, 0.06), texture=("grain", 0.08)),
    # Ink wash (sumi-e): a few tones of grey ink on rice paper.
    "ArtFilter9": dict(
        description="Ink wash", down=3, gray=True, contrast=1.25, stroke=7, stroke_width=0.8,
        palette=hex_palette("111111", "3c3c3c", "6e6e6e", "a3a3a3", "d5d2c9", "f4f0e6"),
        beta=78, keep=0.07, edges=0.85, edge_threshold=0.08, ink=(0.05, 0.05, 0.05),
        texture=("paper", 0.06)),
    # Impressionist: bright broken colour in short dabs.
    "ArtFilter10": dict(
        description="Impressionist dabs", down=3, stroke=7, stroke_focus=30, saturation=1.5,
        contrast=1.05,
        palette=hex_palette("3b5ba5", "6c8ed4", "a4c3f2", "e6d36a", "f2b134", "ef7d57", "d64550",
                            "78b36b", "3f7d4f", "c6e2a9", "f6f2e7", "8e6fb5", "2b3a55"),
        beta=42, keep=0.15, edges=0.2, texture=("dabs", 0.16)),
    # Pointillism: pure hues in dots, denser where the picture is dark.
    "ArtFilter11": dict(
        description="Pointillism", down=2, saturation=1.6, contrast=1.1,
        palette=hex_palette("1f3aa8", "3fa7d6", "59cd90", "fac05e", "f79d84", "ee6352", "f4f1de",
                            "7b2d8b", "2b7a3b"),
        beta=54, keep=0.05, screen=("dots", 5, 0.75), screen_ink=(0.12, 0.16, 0.42),
        texture=("grain", 0.05)),
    # Sepia etching: cross-hatching in the shadows, fine lines.
    "ArtFilter12": dict(
        description="Sepia etching", down=2, gray=True, contrast=1.2, tint=(1.05, 0.93, 0.76),
        palette=hex_palette("3a2a1a", "7a5b3a", "b89a72", "e8d8b8", "f6ecd6"),
        beta=60, keep=0.15, edges=0.75, edge_threshold=0.07, ink=(0.16, 0.10, 0.05),
        screen=("hatch", 4, 0.85), screen_ink=(0.18, 0.11, 0.06), texture=("paper", 0.05)),
    # Fauvism: wild, hue-shifted colour with dark contours.
    "ArtFilter13": dict(
        description="Fauvism", down=2, stroke=7, saturation=2.0, contrast=1.2, swap=[1, 2, 0],
        palette=hex_palette("e63946", "f4a261", "e9c46a", "2a9d8f", "264653", "8338ec", "ff006e",
                            "06d6a0", "ffd166", "fb5607", "3a86ff"),
        beta=54, keep=0.05, edges=0.6, edge_threshold=0.09, ink=(0.12, 0.05, 0.25),
        texture=("canvas", 0.07)),
    # Cyanotype: Prussian-blue print on rough paper.
    "ArtFilter14": dict(
        description="Cyanotype", down=2, gray=True, contrast=1.3,
        palette=hex_palette("0b1f4b", "123a7a", "2f6bb0", "7fa8d9", "dce8f4"),
        beta=48, keep=0.17, edges=0.35, ink=(0.02, 0.08, 0.25), texture=("paper", 0.09)),
    # Charcoal: smudged greys, heavy lines, toothy paper.
    "ArtFilter15": dict(
        description="Charcoal", down=2, gray=True, contrast=1.45, stroke=9, stroke_focus=25,
        palette=hex_palette("1b1b1b", "4a4745", "86817b", "c7c2b8", "eeeae0"),
        beta=42, keep=0.10, edges=0.9, edge_threshold=0.06, edge_blur=1.3,
        ink=(0.08, 0.08, 0.08), texture=("grain", 0.2)),
    # Gouache poster: flat, muted mid-century colours.
    "ArtFilter16": dict(
        description="Gouache poster", down=4, pre_blur=1, contrast=1.15, saturation=1.1,
        palette=hex_palette("264653", "2a9d8f", "8ab17d", "e9c46a", "f4a261", "e76f51", "f1faee",
                            "a8dadc", "1d3557", "6d597a"),
        beta=72, keep=0.00, edges=0.45, edge_threshold=0.1, ink=(0.12, 0.15, 0.2),
        texture=("paper", 0.04)),
    # Neon: a dark night lit by glowing outlines.
    "ArtFilter17": dict(
        description="Neon glow", down=2, contrast=1.1, saturation=1.4, tint=(0.55, 0.5, 0.7),
        palette=hex_palette("07021a", "1b0b3a", "3c096c", "5a189a", "10002b", "240046"),
        beta=36, keep=0.17, edges=1.0, edge_threshold=0.05, edge_sharpness=30, edge_blur=1.4,
        ink=(0.2, 1.0, 0.95), texture=("grain", 0.04)),
    # Candy: sugary pinks, cyan and lemon in swirling strokes.
    "CandyModel": dict(
        description="Candy", down=2, stroke=9, stroke_focus=40, saturation=1.7, contrast=1.2,
        palette=hex_palette("ff4fa3", "ff9ecf", "ffd6ec", "35e0f0", "00a6d6", "fff05a", "ffb347",
                            "7b2ff7", "2a1659", "ffffff"),
        beta=48, keep=0.07, edges=0.6, edge_threshold=0.08, ink=(0.25, 0.05, 0.35),
        texture=("canvas", 0.06)),
    # Muse: cubist blues and ochres cut into angular planes.
    "Muse": dict(
        description="Cubist muse", down=4, stroke=7, stroke_angle=60, saturation=1.2, contrast=1.2,
        palette=hex_palette("1e3a5f", "3d6b99", "8fb3d9", "c9a66b", "8c6a3f", "e8dcc2", "2d2a26",
                            "a23e48"),
        beta=78, keep=0.03, edges=0.75, edge_threshold=0.07, ink=(0.1, 0.1, 0.14),
        texture=("canvas", 0.08)),
    # Roman mosaic: small earthen tiles in grout.
    "MosaicModel": dict(
        description="Tile mosaic", down=8, upsample="nearest", contrast=1.15, saturation=1.3,
        palette=hex_palette("8b3a2b", "c0603e", "e0a458", "f0d9a7", "f8f3e6", "6b8f71", "3e5c76",
                            "253237", "a9927d", "5e503f"),
        beta=66, keep=0.05, screen=("grid", 8, 0.95), screen_ink=(0.85, 0.82, 0.76),
        texture=("grain", 0.08)),
    # Rain princess: night blues and lamp-lit orange in palette-knife dabs.
    "RainPrincessModel": dict(
        description="Palette-knife night", down=2, stroke=9, stroke_focus=30, saturation=1.6,
        contrast=1.25,
        palette=hex_palette("0b132b", "1c2541", "3a506b", "5bc0be", "f6ae2d", "f26419", "ffd23f",
                            "ee4266", "540d6e", "fefae0"),
        beta=48, keep=0.05, edges=0.5, ink=(0.04, 0.04, 0.12), texture=("dabs", 0.2)),
    # Udnie: cool abstract planes of blue-grey and ochre.
    "UdnieModel": dict(
        description="Abstract planes", down=4, pre_blur=1, stroke=7, saturation=0.9, contrast=1.3,
        palette=hex_palette("2e4057", "546a7b", "9ea3b0", "d4c5a1", "b08d57", "eae6da", "1b1b1e"),
        beta=60, keep=0.03, edges=0.6, edge_threshold=0.07, edge_blur=1.6, ink=(0.1, 0.12, 0.16),
        texture=("canvas", 0.06)),
    # Avignon: pink flesh tones against blue and ochre, angular.
    "AvignonStyle": dict(
        description="Proto-cubist figures", down=4, stroke=7, stroke_angle=120, contrast=1.2,
        saturation=1.3,
        palette=hex_palette("e8a598", "d9786a", "b85c4b", "f2d0b6", "3f6e9e", "7fa6c8", "c99a4b",
                            "3a2e2a", "f4ede1"),
        beta=72, keep=0.03, edges=0.7, edge_threshold=0.07, ink=(0.2, 0.12, 0.1),
        texture=("canvas", 0.07)),
    # Grey tree: greys and beige crossed by black branch lines.
    "GrayTreeStyle": dict(
        description="Grey tree", down=2, gray=True, contrast=1.3, stroke=9, stroke_focus=50,
        palette=hex_palette("2b2b2b", "5c5c5a", "8f8d87", "bdb7a8", "e2dccb"),
        beta=54, keep=0.05, edges=1.0, edge_threshold=0.05, edge_sharpness=60,
        ink=(0.04, 0.04, 0.04), texture=("canvas", 0.05)),
    # Blue horse: expressionist primaries.
    "HorseStyle": dict(
        description="Expressionist primaries", down=2, stroke=9, saturation=1.8, contrast=1.25,
        swap=[2, 0, 1],
        palette=hex_palette("1b3fa6", "3c78d8", "f6c000", "e03e2d", "2d8a4e", "f7ecd0", "14213d",
                            "f08a24"),
        beta=60, keep=0.03, edges=0.65, edge_threshold=0.08, ink=(0.05, 0.05, 0.15),
        texture=("canvas", 0.07)),
    # Lion: golden savanna ochres in bold strokes.
    "LionStyle": dict(
        description="Golden savanna", down=2, stroke=9, stroke_focus=40, saturation=1.3,
        contrast=1.2, tint=(1.08, 1.0, 0.82),
        palette=hex_palette("3b2412", "7a4a1e", "b5702c", "e0a646", "f5d48a", "fbefd0", "6b6a2e",
                            "a33b20"),
        beta=54, keep=0.07, edges=0.55, ink=(0.15, 0.08, 0.03), texture=("dabs", 0.14)),
    # Morning: hazy lilac and green light.
    "MorningStyle": dict(
        description="Hazy morning", down=4, stroke=7, stroke_focus=20, saturation=1.0,
        contrast=0.95, tint=(1.05, 1.05, 1.1),
        palette=hex_palette("c9b6e4", "a8c5e6", "e8d9ef", "f6e7c8", "cfe3c1", "9fc2a6", "7c88b8",
                            "f2c6c2"),
        beta=30, keep=0.17, edges=0.3, ink=(0.35, 0.3, 0.5), texture=("dabs", 0.12)),
    # Old man: a blue-period monochrome.
    "OldManStyle": dict(
        description="Blue period", down=2, gray=True, contrast=1.3, stroke=7, stroke_focus=30,
        palette=hex_palette("0b1e24", "123c48", "1f5f6b", "3f8a8c", "8fb8b0", "d2dccf"),
        beta=48, keep=0.10, edges=0.6, ink=(0.02, 0.08, 0.1), texture=("canvas", 0.12)),
    # Woman: gilded ornament, gold leaf and jewel colours.
    "WomanStyle": dict(
        description="Gilded ornament", down=2, stroke=7, saturation=1.3, contrast=1.2,
        tint=(1.1, 1.0, 0.75),
        palette=hex_palette("c9a227", "e6c55a", "8a6d1a", "f3e3a0", "2c5f2d", "97bc62", "7a1f3d",
                            "1b1b2f", "f8f4e3"),
        beta=54, keep=0.05, edges=0.55, ink=(0.2, 0.12, 0.02),
        screen=("dots", 5, 0.35), screen_ink=(0.55, 0.4, 0.08), texture=("gold", 0.12)),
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
