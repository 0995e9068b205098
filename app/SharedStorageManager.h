//===- app/SharedStorageManager.h - The defaults shared with the extension ---===//
//
// Typed reads of the app group's defaults, the suite the share extension
// writes into (its name is the bundle's AppGroup.json "AppGroupIdentifier").
// `value(forKey:type:)` takes a one-byte kind code:
//
//     1  double   0 when the key is missing
//     2  text     absent when the key is missing or holds no text
//     3  Bool     false when the key is missing
//     4  image    decoded from the stored data; absent when the key is missing,
//                 holds no data, or the data does not decode
//     *  integer  0 when the key is missing
//
// Without the suite (no app group configured) every read answers absent.
// One shared instance, made on first use.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

class SharedStorageManager {
public:
    using Value = std::variant<double, std::string, bool, graphics::ImagePtr, std::int64_t>;

    static SharedStorageManager& shared();

    const std::string ShareExtensionDataIdentifier = "ShareExtensionDataIdentifier";
    std::shared_ptr<foundation::UserDefaults> userDefaults;

    std::optional<Value> value(std::string_view key, std::uint8_t type) const;

    // The image the kind code 4 reads, or null.
    graphics::ImagePtr image(std::string_view key) const;

private:
    SharedStorageManager();
};
