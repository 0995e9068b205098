//===- platform/ui/views/StackView.cpp - Views in a row or a column -------===//
#include "platform/ui/views/StackView.h"

#include "platform/ui/layout/LayoutConstraint.h"

#include <algorithm>

namespace ui {

// Starts from the intrinsic size and replaces a dimension with the constant of each width or
// height constraint that has only a first item, and that item is the view itself; the relation and
// multiplier are not read, and a later such constraint wins. For example, an intrinsic size of
// (noIntrinsicMetric, 20) with a width constraint of 44 gives (44, 20).
Size fittingSize(const View& view) {
    Size size = view.intrinsicContentSize();
    // Constraints on a view's own size are installed on the view itself.
    for (const auto& constraint : view.constraints()) {
        auto item = constraint->firstItem();
        if (constraint->secondItem() || !item || item->owningView() != &view)
            continue;
        if (constraint->firstAttribute() == LayoutAttribute::width)
            size.width = constraint->constant();
        else if (constraint->firstAttribute() == LayoutAttribute::height)
            size.height = constraint->constant();
    }
    return size;
}

StackView::StackView(Rect frame) : View(frame) {
}

// Views are arranged in the order given.
std::shared_ptr<StackView> StackView::make(const std::vector<std::shared_ptr<View>>& arranged) {
    auto stack = std::make_shared<StackView>();
    for (const auto& view : arranged)
        stack->addArrangedSubview(view);
    return stack;
}

void StackView::addArrangedSubview(const std::shared_ptr<View>& view) {
    insertArrangedSubview(view, m_arranged.size());
}

void StackView::insertArrangedSubview(const std::shared_ptr<View>& view, std::size_t index) {
    // A null view is ignored.
    if (!view)
        return;
    // Erasing first makes re-inserting a view move it instead of listing it twice. The index is
    // then capped at the shortened size: [a, b, c] inserting a at 3 erases to [b, c], and min(3,
    // 2) = 2 gives [b, c, a].
    std::erase(m_arranged, view);
    m_arranged.insert(
        m_arranged.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_arranged.size())), view);
    // A view that is already a subview is not added again.
    if (view->superview().get() != this)
        addSubview(view);
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    arrangementChanged();
}

void StackView::removeArrangedSubview(const std::shared_ptr<View>& view) {
    // The view stays a subview; it is only no longer arranged.
    std::erase(m_arranged, view);
    arrangementChanged();
}

void StackView::willRemoveSubview(const std::shared_ptr<View>& subview) {
    // Removing an arranged view from the stack by any route also drops it from the arrangement.
    std::erase(m_arranged, subview);
    arrangementChanged();
}

void StackView::setAxis(LayoutAxis axis) {
    m_axis = axis;
    arrangementChanged();
}

void StackView::setDistribution(StackDistribution distribution) {
    m_distribution = distribution;
    arrangementChanged();
}

void StackView::setAlignment(StackAlignment alignment) {
    m_alignment = alignment;
    arrangementChanged();
}

void StackView::setSpacing(double spacing) {
    m_spacing = spacing;
    arrangementChanged();
}

// Every arrangement setter invalidates both the intrinsic size and the layout.
void StackView::arrangementChanged() {
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

bool StackView::acceptsSolvedFrameFor(const View& subview) const {
    // Arranged subviews get their frames from layoutSubviews, so solved frames are accepted only
    // for other subviews.
    return std::none_of(m_arranged.begin(), m_arranged.end(),
                        [&](const auto& v) { return v.get() == &subview; });
}

std::vector<std::shared_ptr<View>> StackView::visibleArranged() const {
    std::vector<std::shared_ptr<View>> result;
    // Hidden arranged views take neither space nor spacing, in both measuring and layout.
    std::copy_if(m_arranged.begin(), m_arranged.end(), std::back_inserter(result),
                 [](const auto& v) { return !v->isHidden(); });
    return result;
}

Size StackView::intrinsicContentSize() const {
    const auto views = visibleArranged();
    // With no visible arranged views, neither dimension has an intrinsic size.
    if (views.empty())
        return {noIntrinsicMetric, noIntrinsicMetric};
    const bool horizontal = m_axis == LayoutAxis::horizontal;
    double along = m_spacing * static_cast<double>(views.size() - 1);
    double across = 0;
    double longest = 0;
    bool alongKnown = true;
    bool acrossKnown = false;
    for (const auto& view : views) {
        const Size s = fittingSize(*view);
        const double a = horizontal ? s.width : s.height;
        const double c = horizontal ? s.height : s.width;
        // One view without a length makes the whole length unknown. The cross size is the largest
        // known one, and unknown only if no view has one.
        if (a == noIntrinsicMetric)
            alongKnown = false;
        else {
            along += a;
            longest = std::max(longest, a);
        }
        if (c != noIntrinsicMetric) {
            across = std::max(across, c);
            acrossKnown = true;
        }
    }
    // fillEqually sizes every slot to the longest view. For example, widths 40 and 60 with spacing
    // 8 give 108, or 60 * 2 + 8 = 128 when filling equally.
    if (m_distribution == StackDistribution::fillEqually && alongKnown)
        along = longest * static_cast<double>(views.size()) +
                m_spacing * static_cast<double>(views.size() - 1);
    const double alongValue = alongKnown ? along : noIntrinsicMetric;
    const double acrossValue = acrossKnown ? across : noIntrinsicMetric;
    return horizontal ? Size{alongValue, acrossValue} : Size{acrossValue, alongValue};
}

void StackView::layoutSubviews() {
    // The base layout runs first; the frames set below then override it for the arranged views.
    View::layoutSubviews();
    const auto views = visibleArranged();
    if (views.empty())
        return;
    const bool horizontal = m_axis == LayoutAxis::horizontal;
    const double length = horizontal ? bounds().width() : bounds().height();
    const double thickness = horizontal ? bounds().height() : bounds().width();
    const double n = static_cast<double>(views.size());
    // The room left after spacing never goes below 0.
    const double room = std::max(0.0, length - m_spacing * (n - 1));

    std::vector<double> lengths;
    if (m_distribution == StackDistribution::fillEqually) {
        lengths.assign(views.size(), room / n);
    } else {
        double fixed = 0;
        int flexible = 0;
        for (const auto& view : views) {
            const Size s = fittingSize(*view);
            const double a = horizontal ? s.width : s.height;
            lengths.push_back(a);
            if (a == noIntrinsicMetric)
                ++flexible;
            else
                fixed += a;
        }
        // Views without a length share what the fixed lengths leave, evenly and at least 0. For
        // example, width 320, spacing 10 and lengths 50, none, 60 give room 300 and left 190, so
        // the middle view gets 190.
        const double left = room - fixed;
        for (double& l : lengths) {
            if (l == noIntrinsicMetric)
                l = std::max(0.0, left / flexible);
        }
        // When every view has a length, the last one absorbs the difference, stretched or shrunk
        // but not below 0.
        if (flexible == 0)
            lengths.back() = std::max(0.0, lengths.back() + left);
    }

    double position = 0;
    for (std::size_t i = 0; i < views.size(); ++i) {
        const auto& view = views[i];
        double cross = thickness;
        double offset = 0;
        if (m_alignment != StackAlignment::fill) {
            const Size s = fittingSize(*view);
            const double wanted = horizontal ? s.height : s.width;
            // fill uses the whole thickness. Other alignments use the view's cross size capped at
            // the thickness, or the whole thickness when it has none; leading stays at offset 0,
            // center splits the remainder and trailing sits flush at the end.
            cross = wanted == noIntrinsicMetric ? thickness : std::min(wanted, thickness);
            if (m_alignment == StackAlignment::center)
                offset = (thickness - cross) / 2;
            else if (m_alignment == StackAlignment::trailing)
                offset = thickness - cross;
        }
        const Rect frame = horizontal ? Rect::make(position, offset, lengths[i], cross)
                                      : Rect::make(offset, position, cross, lengths[i]);
        view->setFrame(frame);
        // Views follow each other from the start of the axis, spaced by m_spacing.
        position += lengths[i] + m_spacing;
    }
}

} // namespace ui
