//===- common/NavigationBarButtons.h - A screen's navigation buttons on and off =//
//
// Both set the enabled flag of the screen's navigation item's right bar button
// item (the first of its right items) and then of its left bar button item.
// An absent item is skipped; the other right items keep their state.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace ui {
class ViewController;
}

namespace common {

void disableNavigationBarButtons(ui::ViewController& screen);
void enableNavigationBarButtons(ui::ViewController& screen);

} // namespace common
