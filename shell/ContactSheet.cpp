#include "shell/ContactSheet.h"

#include "effects/FilteredPicture.h"
#include "effects/ListSketchRefactor.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double tileHeight = 260;
constexpr double gap = 12;
constexpr double labelHeight = 34;
// Filters sit side by side while the page stays about this wide.
constexpr double widestPage = 3600;

double tileWidth(const graphics::Image& picture) {
    return std::round(tileHeight * picture.size().width / picture.size().height);
}

} // namespace

foundation::Result<void> writeContactSheet(const std::vector<graphics::ImagePtr>& workingCopies,
                                           const std::filesystem::path& outputPngPath) {
    if (workingCopies.empty())
        return foundation::Error{foundation::ErrorKind::invalidInput, "no pictures to show"};
    auto& catalogue = ListSketchRefactor::shared();
    if (!catalogue.filters)
        catalogue.loadFilters();
    const auto& filters = *catalogue.filters;
    if (filters.empty())
        return foundation::Error{foundation::ErrorKind::empty, "the filter catalogue is empty"};

    double cellWidth = gap;
    for (const auto& picture : workingCopies)
        cellWidth += tileWidth(*picture) + gap;
    const int columns = std::max(1, static_cast<int>(widestPage / cellWidth));
    const double cellHeight = tileHeight + labelHeight + gap;
    const int rows = static_cast<int>((filters.size() + columns - 1) / columns);
    auto sheet = graphics::BitmapContext::make(static_cast<int>(cellWidth * columns),
                                               static_cast<int>(cellHeight * rows + gap),
                                               graphics::AlphaInfo::noneSkipFirst);
    if (!sheet)
        return foundation::Error{foundation::ErrorKind::tooLarge, "the page is too large"};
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
        for (const auto& picture : workingCopies) {
            const double width = tileWidth(*picture);
            if (const auto filtered = filteredPicture(filter, picture))
                context.drawImage(*filtered, graphics::Rect::make(x, top, width, tileHeight));
            x += width + gap;
        }
        graphics::TextLayout(filter.name, labelStyle)
            .draw(context, graphics::Rect::make(left, top + tileHeight, cellWidth, labelHeight));
    }

    const auto png = graphics::encodePng(*sheet->makeImage());
    if (!png)
        return foundation::Error{png.error().message};
    return foundation::writeAtomically(outputPngPath, png.value());
}
