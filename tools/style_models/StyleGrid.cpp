// style_grid: every painting style on every picture in one grid, for a person to
// look at, and the figures a person would check, printed.
//
// Rows are pictures: the photos in --samples (each also dimmed and fogged, the
// kinds of photo that trouble a style) and the drawn fixtures of StyleLook.h.
// Columns are the photo as the model saw it, then the styles in their order.
// Printed: for each picture and style, how much more of it is near black than the
// photo, how far its edges sit from the photo's, how much its hue wanders where the
// photo is flat and how strong its marks are there, how much of the photo's warm
// and blue parts stay so, and the closest pair of styles.
//
// --looks writes the square crops the pairs are compared on, one PNG per picture
// and style (<row>_<style>.png), so palettes can be weighed against each other
// without running the models again.
//
// Usage: style_grid --bucket <folder> --out <grid.png> [--samples <folder>]
//                   [--side <pixels>] [--styles Name,Name,...] [--fixtures no]
//                   [--looks <folder>]
#include "effects/NSTDemoModel.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "tools/ToolOptions.h"
#include "tools/style_models/StyleLook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using foundation::Error;
using foundation::Result;

// The mean red, green and blue of a picture, in levels.
std::array<double, 3> meanColour(const graphics::Image& picture) {
    const auto& bitmap = *picture.bitmap();
    std::array<double, 3> total{};
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            for (int c = 0; c < 3; ++c)
                total[static_cast<std::size_t>(c)] += bitmap.row(y)[4 * x + 2 - c];
    for (auto& t : total)
        t /= static_cast<double>(bitmap.width()) * bitmap.height();
    return total;
}

std::vector<stylelook::NamedPicture> pictures(const std::string& samples, bool withFixtures) {
    std::vector<stylelook::NamedPicture> all;
    if (!samples.empty()) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(samples))
            files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
            if (auto photo = graphics::decodeImageFile(file); photo)
                all.push_back({file.filename().string(), photo.value()});
        const auto count = all.size();
        for (std::size_t i = 0; i < count; ++i) {
            const auto flat = stylelook::coverCrop(*all[i].picture, 480, 480);
            all.push_back({all[i].name + " dimmed", stylelook::dimmed(*flat)});
            all.push_back({all[i].name + " fogged", stylelook::fogged(*flat)});
        }
    }
    if (withFixtures)
        for (auto& fixture : stylelook::lookFixtures())
            all.push_back(std::move(fixture));
    return all;
}

Result<void> saveLook(const graphics::Image& look, const std::filesystem::path& folder,
                      std::size_t row, const std::string& style) {
    auto png = graphics::encodePng(look);
    if (!png)
        return Error(png.error().message);
    return foundation::writeAtomically(folder / (std::to_string(row) + "_" + style + ".png"),
                                       png.value());
}

std::vector<NSTDemoModel> chosenStyles(const std::string& names) {
    std::vector<NSTDemoModel> styles;
    for (const auto style : NSTDemoModel::allCases())
        if (names.empty() ||
            ("," + names + ",").find("," + style.rawValue() + ",") != std::string::npos)
            styles.push_back(style);
    return styles;
}

Result<void> run(const std::map<std::string, std::string>& options) {
    for (const char* key : {"--bucket", "--out"})
        if (!options.contains(key))
            return Error(std::string("missing ") + key);
    const int side = options.contains("--side")
                         ? std::clamp(std::atoi(options.at("--side").c_str()), 16, 1024)
                         : 160;
    const auto styles = chosenStyles(options.contains("--styles") ? options.at("--styles") : "");
    const auto photos =
        pictures(options.contains("--samples") ? options.at("--samples") : "",
                 !options.contains("--fixtures") || options.at("--fixtures") != "no");

    std::vector<stylelook::StyleRunner> runners;
    for (const auto style : styles) {
        auto runner = stylelook::StyleRunner::load(std::filesystem::path(options.at("--bucket")) /
                                                   (style.rawValue() + ".mlmodel"));
        if (!runner)
            return Error(style.rawValue() + ": " + runner.error().message);
        runners.push_back(std::move(runner.value()));
    }

    constexpr int gap = 4;
    const int columns = static_cast<int>(styles.size()) + 1;
    auto canvas = graphics::BitmapContext::make(
        columns * (side + gap) + gap, static_cast<int>(photos.size()) * (side + gap) + gap,
        graphics::AlphaInfo::noneSkipFirst);
    canvas->context().fill(graphics::Rect::make(0, 0, canvas->width(), canvas->height()),
                           graphics::Color{1, 1, 1, 1});
    const auto place = [&](const graphics::Image& picture, int row, int column) {
        canvas->context().drawImage(*stylelook::coverCrop(picture, side, side),
                                    graphics::Rect::make(gap + column * (side + gap),
                                                         gap + row * (side + gap), side, side));
    };

    double worstDark = -1, worstEdge = 0, closest = 255;
    std::string worstDarkAt, worstEdgeAt, closestAt;
    for (std::size_t row = 0; row < photos.size(); ++row) {
        const auto& [name, photo] = photos[row];
        std::printf("row %zu: %s\n", row + 1, name.c_str());
        place(*photo, static_cast<int>(row), 0);
        // Each style's picture, compared on one square crop so every pair is comparable.
        std::vector<graphics::ImagePtr> looks;
        for (std::size_t i = 0; i < styles.size(); ++i) {
            auto styled = runners[i].run(*photo);
            if (!styled)
                return Error(styles[i].rawValue() + ": " + styled.error().message);
            place(*styled.value().styled, static_cast<int>(row), static_cast<int>(i) + 1);
            const double darker = stylelook::nearBlackShare(*styled.value().styled) -
                                  stylelook::nearBlackShare(*styled.value().photo);
            const auto edges = stylelook::edgeOffset(*styled.value().photo, *styled.value().styled);
            const auto mean = meanColour(*styled.value().styled);
            const auto spread =
                stylelook::flatHueSpread(*styled.value().photo, *styled.value().styled);
            const auto shade =
                stylelook::flatShadeSpread(*styled.value().photo, *styled.value().styled);
            const auto kept = stylelook::huesKept(*styled.value().photo, *styled.value().styled);
            std::printf("  %-18s darker %+5.1f%%  edges %.2f px (%d)  mean %3.0f %3.0f %3.0f  "
                        "flat hue %.2f%%  flat shade %4.1f  warm kept %3.0f%%  "
                        "blue kept %3.0f%%  dark not green %3.0f%%\n",
                        styles[i].rawValue().c_str(), darker * 100, edges.meanPixels,
                        edges.edgePoints, mean[0], mean[1], mean[2], spread.percent, shade.levels,
                        kept.warm * 100, kept.blue * 100, kept.darkNotGreen * 100);
            if (darker > worstDark)
                worstDark = darker, worstDarkAt = styles[i].rawValue() + " on " + name;
            if (edges.meanPixels > worstEdge)
                worstEdge = edges.meanPixels, worstEdgeAt = styles[i].rawValue() + " on " + name;
            looks.push_back(stylelook::coverCrop(*styled.value().styled, 240, 240));
            if (options.contains("--looks"))
                if (auto saved = saveLook(*looks.back(), options.at("--looks"), row + 1,
                                          styles[i].rawValue());
                    !saved)
                    return saved;
        }
        double rowClosest = 255;
        std::string rowPair;
        for (std::size_t i = 0; i < looks.size(); ++i)
            for (std::size_t j = i + 1; j < looks.size(); ++j) {
                const double d = stylelook::meanDifference(*looks[i], *looks[j]);
                if (d < 25)
                    std::printf("  close: %s ~ %s, %.1f levels\n", styles[i].rawValue().c_str(),
                                styles[j].rawValue().c_str(), d);
                if (d < rowClosest)
                    rowClosest = d, rowPair = styles[i].rawValue() + " ~ " + styles[j].rawValue();
            }
        if (looks.size() > 1) {
            std::printf("  closest pair: %s, %.1f levels\n", rowPair.c_str(), rowClosest);
            if (rowClosest < closest)
                closest = rowClosest, closestAt = rowPair + " on " + name;
        }
    }
    std::printf("most darkened: %s, %+.1f%%\nfarthest edges: %s, %.2f px\nclosest pair: %s, %.1f "
                "levels\n",
                worstDarkAt.c_str(), worstDark * 100, worstEdgeAt.c_str(), worstEdge,
                closestAt.c_str(), closest);
    auto png = graphics::encodePng(*canvas->makeImage());
    if (!png)
        return Error(png.error().message);
    return foundation::writeAtomically(options.at("--out"), png.value());
}

} // namespace

int main(int argc, char** argv) {
    const auto options = ToolOptions::parse(
        argc, argv,
        {"--bucket", "--out", "--samples", "--side", "--styles", "--fixtures", "--looks"});
    if (!options) {
        std::fprintf(stderr, "style_grid: %s\n", options.error().message.c_str());
        return 2;
    }
    if (auto done = run(options.value().lastValues()); !done) {
        std::fprintf(stderr, "style_grid: %s\n", done.error().message.c_str());
        return 1;
    }
    return 0;
}
