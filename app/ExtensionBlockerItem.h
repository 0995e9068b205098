//===- app/ExtensionBlockerItem.h - An item no share target can use --------===//
//
// The third item of the menu's share sheet. It offers nothing to any activity
// (an empty placeholder, no item, an empty subject, no thumbnail) and names
// the application's bundle identifier as its data type, so the application's
// own share extension, whose activity type is that identifier, is left out.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/controllers/ActivityViewController.h"

#include <string>

namespace app {

// The application's bundle identifier, from the bundle's Info.json
// ("CFBundleIdentifier"); empty when the bundle does not name one.
std::string applicationBundleIdentifier();

} // namespace app

class ExtensionBlockerItem final : public ui::ActivityItemSource {
public:
    ui::SharedItem placeholderItem(ui::ActivityViewController&) override;
    std::optional<ui::SharedItem> item(ui::ActivityViewController&,
                                       const ui::ActivityType&) override;
    std::string subject(ui::ActivityViewController&, const ui::ActivityType&) override;
    std::string dataTypeIdentifier(ui::ActivityViewController&, const ui::ActivityType&) override;
    graphics::ImagePtr thumbnail(ui::ActivityViewController&, const ui::ActivityType&,
                                 graphics::Size) override;
};
