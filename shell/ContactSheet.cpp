#include "shell/ContactSheet.h"

#include "effects/FilteredPicture.h"
#include "effects/ListSketchRefactor.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array sampleNames{"chelsea.png", "astronaut.png"};
// The sketch editor filters a working copy of at most 500 points a side.
constexpr double workingSide = 500;
constexpr double tileHeight = 300;
constexpr double gap = 12;
constexpr double labelHeight = 34;
constexpr int columns = 3;

// The photo redrawn upright with its longer side at the working size, in pixels.
graphics::ImagePtr workingCopy(const graphics::Image& photo) {
    const graphics::Size size = photo.size();
    const double factor = workingSide / std::max(size.width, size.height);
    const int width = static_cast<int>(std::lround(size.width * factor));
    const int height = static_cast<int>(std::lround(size.height * factor));
    auto canvas = graphics::BitmapContext::make(width, height);
    if (!canvas)
        return nullptr;
    canvas->context().drawImage(photo, graphics::Rect::make(0, 0, width, height));
    return canvas->makeImage();
}

foundation::Result<std::vector<graphics::ImagePtr>>
loadSamples(const std::filesystem::path& samplesFolder) {
    std::vector<graphics::ImagePtr> samples;
    for (const char* name : sampleNames) {
        auto decoded = graphics::decodeImageFile(samplesFolder / name);
        if (!decoded)
            return foundation::Error{"contact sheet: " + decoded.error().message};
        auto copy = workingCopy(*decoded.value());
        if (!copy)
            return foundation::Error{std::string("contact sheet: cannot redraw ") + name};
        samples.push_back(std::move(copy));
    }
    return samples;
}

double tileWidth(const graphics::Image& sample) {
    return std::round(tileHeight * sample.size().width / sample.size().height);
}

} // namespace

foundation::Result<void> writeContactSheet(const std::filesystem::path& samplesFolder,
                                           const std::filesystem::path& outputPngPath) {
    auto& catalogue = ListSketchRefactor::shared();
    if (!catalogue.filters)
        catalogue.loadFilters();
    const auto& filters = *catalogue.filters;
    if (filters.empty())
        return foundation::Error{"contact sheet: the filter catalogue is empty"};
    auto samples = loadSamples(samplesFolder);
    if (!samples)
        return samples.error();

    double cellWidth = gap;
    for (const auto& sample : samples.value())
        cellWidth += tileWidth(*sample) + gap;
    const double cellHeight = tileHeight + labelHeight + gap;
    const int rows = static_cast<int>((filters.size() + columns - 1) / columns);
    auto sheet = graphics::BitmapContext::make(static_cast<int>(cellWidth * columns),
                                               static_cast<int>(cellHeight * rows + gap),
                                               graphics::AlphaInfo::noneSkipFirst);
    if (!sheet)
        return foundation::Error{"contact sheet: the page is too large"};
    auto& context = sheet->context();
    context.fill(graphics::Rect::make(0, 0, sheet->width(), sheet->height()),
                 graphics::Color::grey(0.16));
    const graphics::TextStyle labelStyle{graphics::Font::system(20), graphics::Color::white(),
                                         graphics::TextAlignment::center, 1};

    for (std::size_t index = 0; index < filters.size(); ++index) {
        FilterDataModel& filter = *filters[index];
        const double left = static_cast<double>(index % columns) * cellWidth;
        const double top = gap + static_cast<double>(index / columns) * cellHeight;
        double x = left + gap;
        for (const auto& sample : samples.value()) {
            const double width = tileWidth(*sample);
            const auto filtered = filteredPicture(filter, sample);
            if (filtered)
                context.drawImage(*filtered, graphics::Rect::make(x, top, width, tileHeight));
            x += width + gap;
        }
        graphics::TextLayout(filter.name, labelStyle)
            .draw(context, graphics::Rect::make(left, top + tileHeight, cellWidth, labelHeight));
    }

    auto png = graphics::encodePng(*sheet->makeImage());
    if (!png)
        return foundation::Error{"contact sheet: " + png.error().message};
    return foundation::writeAtomically(outputPngPath, png.value());
}
