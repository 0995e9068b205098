//===- platform/ui/views/StackView.h - Views in a row or a column ---------===//
//
// A stack view lines up its arranged subviews along an axis, `spacing` points
// apart; hidden arranged views take no room. Each arranged view's length along
// the axis is its fitting size (a width or height constraint against a constant
// on the view itself, else its intrinsic size) under the `fill` distribution,
// with whatever room is left going to the views without a length of their own
// (or to the last view); under `fillEqually` all share the length equally.
// Across the axis arranged views fill the stack, or take their fitting size
// aligned to the start, centre or end.
//
// The stack places its arranged views itself (the constraint engine does not);
// its intrinsic size is the arrangement's.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/views/View.h"

#include <vector>

namespace ui {

enum class LayoutAxis { horizontal, vertical };
enum class StackDistribution { fill, fillEqually };
enum class StackAlignment { fill, leading, center, trailing };

class StackView : public View {
public:
    explicit StackView(Rect frame = {});
    // A stack holding `arranged` in order.
    static std::shared_ptr<StackView> make(const std::vector<std::shared_ptr<View>>& arranged);

    const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return m_arranged; }
    // Also adds the view as a subview.
    void addArrangedSubview(const std::shared_ptr<View>& view);
    void insertArrangedSubview(const std::shared_ptr<View>& view, std::size_t index);
    // Stops arranging the view; it stays a subview.
    void removeArrangedSubview(const std::shared_ptr<View>& view);

    LayoutAxis axis() const { return m_axis; }
    void setAxis(LayoutAxis axis);
    StackDistribution distribution() const { return m_distribution; }
    void setDistribution(StackDistribution distribution);
    StackAlignment alignment() const { return m_alignment; }
    void setAlignment(StackAlignment alignment);
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);

    Size intrinsicContentSize() const override;
    void layoutSubviews() override;
    void willRemoveSubview(const std::shared_ptr<View>& subview) override;

protected:
    bool acceptsSolvedFrameFor(const View& subview) const override;

private:
    std::vector<std::shared_ptr<View>> visibleArranged() const;
    void arrangementChanged();

    std::vector<std::shared_ptr<View>> m_arranged;
    LayoutAxis m_axis = LayoutAxis::horizontal;
    StackDistribution m_distribution = StackDistribution::fill;
    StackAlignment m_alignment = StackAlignment::fill;
    double m_spacing = 0;
};

// A view's preferred size: a width or height constraint against a constant on the
// view itself, else its intrinsic size, else (noIntrinsicMetric) nothing.
Size fittingSize(const View& view);

} // namespace ui
