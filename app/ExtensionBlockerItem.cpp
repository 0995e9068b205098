/*
 * Implements the share-sheet item that gives no content to any activity; its only non-empty answer
 * is its data type, which it reads from the bundle's identifier on each call.
 */
#include "app/ExtensionBlockerItem.h"

#include "platform/foundation/Bundle.h"

std::string app::applicationBundleIdentifier() {
    const auto value = foundation::Bundle::main().infoValue("CFBundleIdentifier");
    // A missing key and a value that is not a string both give an empty string, so callers always
    // get a string back.
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

ui::SharedItem ExtensionBlockerItem::placeholderItem(ui::ActivityViewController&) {
    return std::string();
}

std::optional<ui::SharedItem> ExtensionBlockerItem::item(ui::ActivityViewController&,
                                                         const ui::ActivityType&) {
    return std::nullopt;
}

std::string ExtensionBlockerItem::subject(ui::ActivityViewController&, const ui::ActivityType&) {
    return {};
}

std::string ExtensionBlockerItem::dataTypeIdentifier(ui::ActivityViewController&,
                                                     const ui::ActivityType&) {
    return app::applicationBundleIdentifier();
}

graphics::ImagePtr ExtensionBlockerItem::thumbnail(ui::ActivityViewController&,
                                                   const ui::ActivityType&, graphics::Size) {
    return nullptr;
}
