/*
 * Typed reads from the app group's shared defaults. The constructor resolves the suite once
 * through appGroupDefaults, and the single instance from shared() keeps it for the process.
 * value() picks the read by kind code, and image() is the kind 4 read with its absent result
 * turned into null.
 */
#include "app/SharedStorageManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/graphics/ImageDecoder.h"

namespace {

// Answers null when the bundle has no AppGroup.json or its "AppGroupIdentifier" is missing or not
// text; every later value() call then answers absent.
std::shared_ptr<foundation::UserDefaults> appGroupDefaults() {
    const auto group = foundation::Bundle::main().jsonObject("AppGroup", "json");
    if (!group)
        return nullptr;
    const auto identifier = group.value().find("AppGroupIdentifier");
    if (identifier == group.value().end() || !identifier->is_string())
        return nullptr;
    return foundation::UserDefaults::suite(identifier->get<std::string>());
}

} // namespace

SharedStorageManager::SharedStorageManager() : userDefaults(appGroupDefaults()) {
}

SharedStorageManager& SharedStorageManager::shared() {
    // A function-local static is built on the first call only, and the language makes that first
    // construction thread-safe.
    static SharedStorageManager manager;
    return manager;
}

std::optional<SharedStorageManager::Value> SharedStorageManager::value(std::string_view key,
                                                                       std::uint8_t type) const {
    if (!userDefaults)
        return std::nullopt;
    switch (type) {
    case 1:
        return userDefaults->doubleValue(key);
    case 2:
        if (auto text = userDefaults->string(key))
            return *text;
        return std::nullopt;
    case 3:
        return userDefaults->boolValue(key);
    case 4: {
        const auto data = userDefaults->data(key);
        if (!data)
            return std::nullopt;
        auto decoded = graphics::decodeImage(*data);
        if (!decoded)
            return std::nullopt;
        return decoded.value();
    }
    default:
        // Any code other than 1 to 4, 0 included, reads an integer.
        return userDefaults->integer(key);
    }
}

graphics::ImagePtr SharedStorageManager::image(std::string_view key) const {
    const auto read = value(key, 4);
    // Every absent read, whether no suite, no data or undecodable data, becomes null here.
    return read ? std::get<graphics::ImagePtr>(*read) : nullptr;
}
