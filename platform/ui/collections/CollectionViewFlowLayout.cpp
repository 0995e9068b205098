//===- platform/ui/collections/CollectionViewFlowLayout.cpp - Items in lines -===//
#include "platform/ui/collections/CollectionViewFlowLayout.h"

#include "platform/ui/collections/CollectionView.h"

#include <algorithm>

namespace ui {

namespace {

// Sizes along the line ("main") and across it ("cross").
struct Oriented {
    // True for horizontal scrolling. Lines then run down the view, so the main axis is height and
    // the cross axis is width.
    bool horizontal;
    double main(graphics::Size s) const { return horizontal ? s.height : s.width; }
    double cross(graphics::Size s) const { return horizontal ? s.width : s.height; }
    // Maps line coordinates back to x and y: for horizontal scrolling the cross position becomes x
    // and the main position becomes y.
    graphics::Rect rect(double mainPos, double crossPos, graphics::Size s) const {
        return horizontal ? graphics::Rect::make(crossPos, mainPos, s.width, s.height)
                          : graphics::Rect::make(mainPos, crossPos, s.width, s.height);
    }
};

} // namespace

void CollectionViewFlowLayout::prepare(CollectionView& view) {
    // Frames are rebuilt from scratch, so items that no longer exist have no frame afterwards.
    m_frames.clear();
    const Oriented o{scrollDirection == ScrollDirection::horizontal};
    auto delegate = view.delegate();
    const graphics::Size bounds = view.bounds().size;
    // Grows through every section, so sections stack one after another along the cross axis.
    double crossPos = 0;
    for (int section = 0; section < view.numberOfSections(); ++section) {
        graphics::EdgeInsets inset = sectionInset;
        double lineSpacing = minimumLineSpacing;
        double itemSpacing = minimumInteritemSpacing;
        if (delegate) {
            // When the delegate answers nullopt, `value_or` keeps the layout's own value.
            inset = delegate->insetForSection(view, *this, section).value_or(inset);
            lineSpacing = delegate->minimumLineSpacing(view, *this, section).value_or(lineSpacing);
            itemSpacing =
                delegate->minimumInteritemSpacing(view, *this, section).value_or(itemSpacing);
        }
        const double mainStart = o.horizontal ? inset.top : inset.left;
        // Clamped at 0, so insets wider than the view cannot make the line length negative.
        const double mainExtent =
            std::max(0.0, o.main(bounds) -
                              (o.horizontal ? inset.top + inset.bottom : inset.left + inset.right));
        crossPos += o.horizontal ? inset.left : inset.top;
        const int count = view.numberOfItems(section);
        std::vector<std::pair<IndexPath, graphics::Size>> line;
        double lineMain = 0;
        bool firstLine = true;
        // Places the pending line. `last` is true only for a section's final line, which keeps the
        // minimum spacing.
        auto flush = [&](bool last) {
            if (line.empty())
                return;
            if (!firstLine)
                crossPos += lineSpacing;
            firstLine = false;
            double spacing = itemSpacing;
            // Full lines share their leftover space. Example: an extent of 320 with three items 90
            // wide and spacing 10 gives lineMain 290, so spacing becomes 10 + 30/2 = 25. The items
            // sit at 0, 115 and 230, and the last one ends at 320.
            if (!last && line.size() > 1)
                spacing += (mainExtent - lineMain) / static_cast<double>(line.size() - 1);
            double lineCross = 0;
            for (const auto& entry : line)
                lineCross = std::max(lineCross, o.cross(entry.second));
            double mainPos = mainStart;
            for (const auto& [indexPath, size] : line) {
                m_frames[indexPath] =
                    o.rect(mainPos, crossPos + (lineCross - o.cross(size)) / 2, size);
                mainPos += o.main(size) + spacing;
            }
            crossPos += lineCross;
            line.clear();
            lineMain = 0;
        };
        for (int item = 0; item < count; ++item) {
            const IndexPath indexPath{section, item};
            graphics::Size size = itemSize;
            if (delegate)
                size = delegate->sizeForItem(view, *this, indexPath).value_or(size);
            const double needed = lineMain + (line.empty() ? 0 : itemSpacing) + o.main(size);
            // A new line starts only when the line already holds an item, so one item wider than
            // the extent still gets a line of its own. The 1e-9 tolerance keeps rounding from
            // pushing an item that fits exactly onto the next line.
            if (!line.empty() && needed > mainExtent + 1e-9)
                flush(false);
            lineMain += (line.empty() ? 0 : itemSpacing) + o.main(size);
            line.push_back({indexPath, size});
        }
        // An empty section adds no line here, but its two cross-axis insets are still added.
        flush(true);
        crossPos += o.horizontal ? inset.right : inset.bottom;
    }
    // Along the main axis the content is exactly the bounds, so only the cross axis can exceed the
    // view.
    m_contentSize = o.horizontal ? graphics::Size{crossPos, bounds.height}
                                 : graphics::Size{bounds.width, crossPos};
}

std::optional<graphics::Rect> CollectionViewFlowLayout::frameForItem(IndexPath indexPath) const {
    auto found = m_frames.find(indexPath);
    if (found == m_frames.end())
        return std::nullopt;
    return found->second;
}

// Scans every frame. The map is ordered by `IndexPath` (section, then item), so the result is in
// that order. The comparisons are strict, so frames that only touch the rectangle's edge, and
// zero-size frames, are left out.
std::vector<IndexPath> CollectionViewFlowLayout::indexPathsInRect(graphics::Rect rect) const {
    std::vector<IndexPath> answer;
    for (const auto& [indexPath, frame] : m_frames) {
        if (frame.maxX() > rect.minX() && frame.minX() < rect.maxX() &&
            frame.maxY() > rect.minY() && frame.minY() < rect.maxY())
            answer.push_back(indexPath);
    }
    return answer;
}

} // namespace ui
