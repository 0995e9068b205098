//===- platform/foundation/Bundle.h - The program's resources --------------===//
//
// A bundle is a folder of resources. The main bundle is the build's bundle
// folder: the one set with setMainBundleDirectory() (the tests do), else
// $VELMORA_BUNDLE_DIR, else bundle/ next to the executable, else ../bundle.
//
// Resources are found by name and type in the folder (or a subfolder of it),
// then in the folder of the preferred language ("de.lproj", from LC_ALL,
// LC_MESSAGES or LANG), then in "en.lproj" and "Base.lproj". Info.json at the
// root holds the bundle's information dictionary; string tables are JSON
// objects in "<language>.lproj/<Table>.json".
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/JsonReading.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

class Bundle {
public:
    explicit Bundle(std::filesystem::path root) : m_root(std::move(root)) {}

    static Bundle main();
    static void setMainBundleDirectory(const std::filesystem::path& folder);

    const std::filesystem::path& bundlePath() const { return m_root; }
    const std::filesystem::path& resourceDirectory() const { return m_root; }

    // `type` may be given with or without its dot, or be empty when `name`
    // carries its own extension.
    std::optional<std::filesystem::path> path(std::string_view name, std::string_view type,
                                              std::string_view subdirectory = {}) const;
    std::optional<Url> url(std::string_view name, std::string_view type,
                           std::string_view subdirectory = {}) const;

    // The JSON object a resource holds, or why there is none: `notFound` when the
    // bundle has no such resource, the kind readJsonFile gives when it cannot be
    // read (`corrupt` when it is not a JSON object; the message names the file and
    // where parsing stopped).
    Result<Json> jsonObject(std::string_view name, std::string_view type,
                            std::string_view subdirectory = {}) const;

    // A value of Info.json; absent when the file or key is missing or the file
    // is not a JSON object.
    std::optional<Json> infoValue(std::string_view key) const;

    // The string for the key in the table ("Localizable" by default); the key
    // itself when the table or the entry is missing. A table that cannot be
    // parsed is reported on the console.
    std::string localizedString(std::string_view key, std::string_view table = "Localizable") const;

private:
    std::filesystem::path m_root;
};

} // namespace foundation
