//===- app/AboutVC.h - The About screen ------------------------------------===//
//
// A static page titled "About us": three cards with the soft card shadow —
// the version, the author, and a description of what the program does —
// texts from the bundle's strings table. The back item closes it.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/collections/TableViewCell.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>

class AboutVC : public ui::ViewController {
public:
    std::weak_ptr<ui::View> versionView;
    std::weak_ptr<ui::View> authorView;
    std::weak_ptr<ui::TableViewCell> descriptionView;

    void viewDidLoad() override;
    void didClickBack();
};

namespace app {

// The view of the About scene, with its outlets connected to `about`.
std::shared_ptr<ui::View> buildAboutView(AboutVC& about);

} // namespace app
