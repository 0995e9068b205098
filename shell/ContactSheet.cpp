/*
 * Builds the contact sheet in three steps. It sizes a grid from the pictures' widths and the
 * filter count. It hands each filter to a global-queue worker, which draws that filter's tiles
 * into a canvas of its own through drawTiles. On the calling thread it takes the finished cells
 * from a shared FinishedCells queue, places each at the slot its filter index names and writes the
 * name beneath. That queue, guarded by its mutex and signalled through its condition variable, is
 * the only state workers and caller share.
 */
#include "shell/ContactSheet.h"

#include "effects/FilteredPicture.h"
#include "effects/ListSketchRefactor.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

// All sizes are page pixels; every tile shares this height and takes its width from its picture's
// aspect ratio.
constexpr double tileHeight = 260;
constexpr double gap = 12;
constexpr double labelHeight = 34;
// Filters sit side by side while the page stays about this wide.
constexpr double widestPage = 3600;
const graphics::Color pageColor = graphics::Color::grey(0.16);

// Rounded to whole pixels: a 4:3 picture gives round(260 * 4 / 3) = 347. The caller sums the same
// values into the cell width, so cell and tiles agree.
double tileWidth(const graphics::Image& picture) {
    return std::round(tileHeight * picture.size().width / picture.size().height);
}

// One filter's tiles on the page's ground, `width` x `tileHeight`; null when no
// canvas could be made.
graphics::ImagePtr drawTiles(FilterDataModel& filter,
                             const std::vector<graphics::ImagePtr>& pictures, double width) {
    auto canvas = graphics::BitmapContext::make(
        static_cast<int>(width), static_cast<int>(tileHeight), graphics::AlphaInfo::noneSkipFirst);
    if (!canvas)
        return nullptr;
    auto& context = canvas->context();
    context.fill(graphics::Rect::make(0, 0, canvas->width(), canvas->height()), pageColor);
    double x = gap;
    for (const auto& picture : pictures) {
        const double tile = tileWidth(*picture);
        // A filter that yields no picture leaves bare ground, but x still advances so later tiles
        // keep their places.
        if (const auto filtered = effects::filteredPicture(filter, picture))
            context.drawImage(*filtered, graphics::Rect::make(x, 0, tile, tileHeight));
        x += tile + gap;
    }
    return canvas->makeImage();
}

// Finished cells, handed from the workers to the thread placing them.
struct FinishedCells {
    std::mutex mutex;
    std::condition_variable arrived;
    // The filter's catalogue index with its cell, null when drawTiles made no canvas, in whatever
    // order the workers finish.
    std::deque<std::pair<std::size_t, graphics::ImagePtr>> cells;
};

} // namespace

foundation::Result<void>
shell::writeContactSheet(const std::vector<graphics::ImagePtr>& workingCopies,
                         const std::filesystem::path& outputPngPath,
                         const ContactSheetProgress& progress) {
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
    // Two 4:3 pictures give a cell 12 + 2 * (347 + 12) = 730 wide, so 3600 / 730 gives 4 columns;
    // a cell wider than the page still gets one.
    const int columns = std::max(1, static_cast<int>(widestPage / cellWidth));
    const double cellHeight = tileHeight + labelHeight + gap;
    // Rows round up: 30 filters in 4 columns make 8 rows, so the page is 2920 by 8 * 306 + 12 =
    // 2460 pixels.
    const int rows = static_cast<int>((filters.size() + columns - 1) / columns);
    auto sheet = graphics::BitmapContext::make(static_cast<int>(cellWidth * columns),
                                               static_cast<int>(cellHeight * rows + gap),
                                               graphics::AlphaInfo::noneSkipFirst);
    if (!sheet)
        return foundation::Error{foundation::ErrorKind::tooLarge, "the page is too large"};
    auto& context = sheet->context();
    context.fill(graphics::Rect::make(0, 0, sheet->width(), sheet->height()), pageColor);
    const graphics::TextStyle labelStyle{graphics::Font::system(20), graphics::Color::white(),
                                         graphics::TextAlignment::center, 1};

    // Each filter's chain belongs to one worker; the page and the text stay here.
    const auto finished = std::make_shared<FinishedCells>();
    // Each worker posts exactly one cell, so the loop below waits for exactly as many cells as
    // filters. The shared pointer keeps the queue alive for a worker still holding it after the
    // caller has taken the last cell.
    for (std::size_t index = 0; index < filters.size(); ++index)
        dispatch::globalQueue(dispatch::QoS::userInitiated)
            .async([finished, filter = filters[index], workingCopies, index, cellWidth] {
                auto tiles = drawTiles(*filter, workingCopies, cellWidth);
                std::lock_guard lock(finished->mutex);
                finished->cells.emplace_back(index, std::move(tiles));
                finished->arrived.notify_one();
            });

    for (std::size_t placed = 0; placed < filters.size(); ++placed) {
        std::unique_lock lock(finished->mutex);
        finished->arrived.wait(lock, [&] { return !finished->cells.empty(); });
        const auto [index, tiles] = std::move(finished->cells.front());
        finished->cells.pop_front();
        // Unlocked before painting so workers can keep posting meanwhile.
        lock.unlock();
        // Placement follows the index, not arrival: with 4 columns, filter 6 lands at left 2 * 730
        // = 1460 and top 12 + 306 = 318.
        const double left = static_cast<double>(index % columns) * cellWidth;
        const double top = gap + static_cast<double>(index / columns) * cellHeight;
        if (tiles)
            context.drawImage(*tiles, graphics::Rect::make(left, top, cellWidth, tileHeight));
        graphics::TextLayout(filters[index]->name, labelStyle)
            .draw(context, graphics::Rect::make(left, top + tileHeight, cellWidth, labelHeight));
        if (progress)
            progress(placed + 1, filters.size());
    }

    const auto png = graphics::encodePng(*sheet->makeImage());
    if (!png)
        return foundation::Error{png.error().message};
    return foundation::writeAtomically(outputPngPath, png.value());
}
