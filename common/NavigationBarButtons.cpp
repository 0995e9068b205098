//===- common/NavigationBarButtons.cpp - A screen's navigation buttons ------===//
#include "common/NavigationBarButtons.h"

#include "platform/ui/controllers/ViewController.h"

namespace {

// Only the first right item and the left item change; each is looked up and checked because a
// screen may lack either.
void setNavigationBarButtonsEnabled(ui::ViewController& screen, bool enabled) {
    const auto& item = screen.navigationItem();
    if (auto right = item->rightBarButtonItem())
        right->setEnabled(enabled);
    if (auto left = item->leftBarButtonItem())
        left->setEnabled(enabled);
}

} // namespace

// Used to block navigation while a screen is busy; `enableNavigationBarButtons` undoes it.
void common::disableNavigationBarButtons(ui::ViewController& screen) {
    setNavigationBarButtonsEnabled(screen, false);
}

void common::enableNavigationBarButtons(ui::ViewController& screen) {
    setNavigationBarButtonsEnabled(screen, true);
}
