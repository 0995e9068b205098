//===- album/AlbumEmptyState.h - What the album shows with no pictures ----===//
//
// The album's empty state, in the house style: the album icon in "App.Grey",
// the heading "No pictures yet" in "CabinSketch-Bold", and a line of body text
// saying where pictures come from, centred in the screen's width with 32-point
// margins, a little above the middle of the grid's area. The grid shows it over
// its white ground whenever it has no picture to show and none is on its way.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/views/View.h"

#include <memory>

class AlbumEmptyState : public ui::View {
public:
    static constexpr const char* heading = "No pictures yet";
    static constexpr const char* message =
        "The pictures you save from the editors and the sketch camera appear here.";

    static std::shared_ptr<AlbumEmptyState> make();

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_icon;
    std::shared_ptr<ui::View> m_heading;
    std::shared_ptr<ui::View> m_message;
};
