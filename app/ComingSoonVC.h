//===- app/ComingSoonVC.h - A placeholder screen ----------------------------===//
//
// A screen for a feature still to come: a short note and the back item that
// closes it. Nothing opens it yet.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/controllers/ViewController.h"

class ComingSoonVC : public ui::ViewController {
public:
    void viewDidLoad() override;
    void didClickBack();
};

namespace app {

std::shared_ptr<ui::View> buildComingSoonView(ComingSoonVC& screen);

} // namespace app
