//===- tools/style_models/StyleLook.h - Judging what the styles give ------===//
//
// What a person checks when looking at the painting styles, as numbers, and the
// pictures to check them on:
//
//  - lookFixtures(): photo-like pictures of the kinds that trouble a style (a
//    portrait, an overcast street, a landscape, and dimmed and fogged copies of
//    them: a dark room, a street at dusk, a landscape and a face in fog; and a
//    tower at nightfall, one smooth dark tone with a thin bright subject), drawn
//    here so tests need no photographs;
//  - dimmed() and fogged(): a photo retoned as a dim room or thick fog would give
//    it, for the fixtures and for trying the styles on real photos alike;
//  - StyleRunner: one style model file, loaded once and run on photos cropped to
//    the model's size, answering the photo as the model saw it and the styled
//    picture;
//  - nearBlackShare(): how much of a picture is near black (luminance under 40);
//  - meanDifference(): mean absolute difference per channel, in 8-bit levels;
//  - edgeOffset(): how far, in pixels, the styled picture's edges sit from the
//    photo's strong edges, measured along each edge's normal;
//  - flatHueSpread() and flatShadeSpread(): how much the hue and the shade of the
//    styled picture wander from pixel to pixel where the photo is one flat colour
//    (a sky, a wall, a cheek);
//  - huesKept(): how much of the photo's clearly warm parts (skin, wood) stays
//    warm, of its clearly blue parts (a sky, water) blue, and of its grey darks
//    anything but green;
//  - darkSpecksOnLight(): how much of the light parts of a styled picture are
//    marks much darker than the paint around them (dark dots on a pale sky);
//  - darkPatchesOnFlat(): how much of the styled picture, where the photo is one
//    flat colour, lies in patches the size of a dab darker than the paint around
//    them (stains on a cheek).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"
#include "platform/ml/Model.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace stylelook {

struct NamedPicture {
    std::string name;
    graphics::ImagePtr picture;
};

std::vector<NamedPicture> lookFixtures();

// The photo at about a third of its light with the shadows crushed.
graphics::ImagePtr dimmed(const graphics::Image& photo);

// The photo in thick fog: every tone a quarter of its distance from a light grey.
graphics::ImagePtr fogged(const graphics::Image& photo);

// The photo scaled to cover width x height and cropped to its middle.
graphics::ImagePtr coverCrop(const graphics::Image& photo, int width, int height);

struct StyledPicture {
    graphics::ImagePtr photo;
    graphics::ImagePtr styled;
};

class StyleRunner {
public:
    static foundation::Result<StyleRunner> load(const std::filesystem::path& modelFile);
    foundation::Result<StyledPicture> run(const graphics::Image& photo) const;

private:
    explicit StyleRunner(std::shared_ptr<ml::Model> model) : m_model(std::move(model)) {}
    std::shared_ptr<ml::Model> m_model;
};

double nearBlackShare(const graphics::Image& picture);

double meanDifference(const graphics::Image& first, const graphics::Image& second);

struct EdgeOffset {
    double meanPixels = 0; // mean distance of the styled edge from the photo's
    int edgePoints = 0;    // strong photo edge points measured
};

EdgeOffset edgeOffset(const graphics::Image& photo, const graphics::Image& styled);

struct HueSpread {
    double percent = 0; // root mean square of the local change in chromaticity, in %
    int flatPixels = 0; // pixels where the photo is flat, over which it was taken
};

// Chromaticity (each channel's share of the sum) is blind to shade, so strokes a
// shade lighter or darker, canvas and paper do not count; flecks of other hues do.
HueSpread flatHueSpread(const graphics::Image& photo, const graphics::Image& styled);

struct ShadeSpread {
    double levels = 0;  // root mean square of the local change in luminance, in levels
    int flatPixels = 0; // pixels where the photo is flat, over which it was taken
};

// How strong the marks are where the photo is one flat colour: brush marks, canvas
// and paper all count, so a plain sky or cheek covered in a pattern shows here.
ShadeSpread flatShadeSpread(const graphics::Image& photo, const graphics::Image& styled);

struct HuesKept {
    double warm = 1; // share of the photo's warm pixels whose styled pixel is warm
    double blue = 1; // share of the photo's blue pixels whose styled pixel is blue
    // share of the photo's grey darks (a black coat, a night) not turned green
    double darkNotGreen = 1;
    int warmPixels = 0, bluePixels = 0, greyDarkPixels = 0;
};

HuesKept huesKept(const graphics::Image& photo, const graphics::Image& styled);

struct DarkSpecks {
    double share = 0;    // share of the light flat pixels much darker than around them
    int lightPixels = 0; // pixels where the photo is flat and the styled picture light
};

// A light area is painted with light marks: a pale sky, a wall or a cheek made of
// dark dots reads as a printed screen laid over the picture, not as paint.
DarkSpecks darkSpecksOnLight(const graphics::Image& photo, const graphics::Image& styled);

struct DarkPatches {
    double share = 0;   // share of the flat pixels in a dab-sized patch darker than around it
    int flatPixels = 0; // pixels where the photo is flat, over which it was taken
};

// A painter varies the value of skin a little, stroke by stroke: strokes of nearly
// the same value read as brushwork, darker blots the size of a dab as stains.
DarkPatches darkPatchesOnFlat(const graphics::Image& photo, const graphics::Image& styled);

} // namespace stylelook
