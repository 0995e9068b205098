/*
 * Finds resources under a root folder, and chooses the main bundle's root lazily under a mutex.
 * path() builds the file name, refuses names that would leave the root, then probes the search
 * folders in order and answers the first file that exists. url() and jsonObject() build on path(),
 * while infoValue() and localizedString() read JSON objects and fall back to absence or to the key
 * itself. Errors that a caller would otherwise never see are printed on the console.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/Console.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace foundation {

namespace {

std::mutex mainBundleMutex;
// Empty means not chosen yet: main() fills it on its first call, and setMainBundleDirectory()
// replaces it at any time.
std::filesystem::path chosenMainDirectory;

std::filesystem::path executableFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // When /proc/self/exe cannot be read, the current working folder stands in for the
    // executable's folder.
    return error ? std::filesystem::current_path(error) : executable.parent_path();
}

std::filesystem::path defaultMainDirectory() {
    if (const char* folder = std::getenv("VELMORA_BUNDLE_DIR"); folder && *folder)
        return folder;
    const auto executable = executableFolder();
    std::error_code error;
    if (std::filesystem::is_directory(executable / "bundle", error))
        return executable / "bundle";
    if (std::filesystem::is_directory(executable.parent_path() / "bundle", error))
        return executable.parent_path() / "bundle";
    // When neither folder exists, the answer is still bundle/ beside the executable, so later
    // lookups find nothing rather than fail here.
    return executable / "bundle";
}

// "de_DE.UTF-8" gives "de"; "C" and "POSIX" name no language.
std::optional<std::string> preferredLanguage() {
    // The first variable that is set and non-empty decides: LC_ALL=C with LANG=de_DE gives no
    // language, and the loop does not go on to LANG.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        std::string language(value);
        // find_first_of answers npos for a plain "de", and substr then keeps the whole string;
        // "en_US.UTF-8" gives "en".
        language = language.substr(0, language.find_first_of("_.@"));
        if (language == "C" || language == "POSIX" || language.empty())
            return std::nullopt;
        return language;
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> searchFolders(const std::filesystem::path& root,
                                                 std::string_view subdirectory) {
    std::vector<std::filesystem::path> folders{root / subdirectory};
    // English is skipped here because en.lproj is added below anyway, so it would otherwise be
    // searched twice.
    if (auto language = preferredLanguage(); language && *language != "en")
        folders.push_back(root / (*language + ".lproj") / subdirectory);
    folders.push_back(root / "en.lproj" / subdirectory);
    folders.push_back(root / "Base.lproj" / subdirectory);
    return folders;
}

Result<Json> readJsonObject(const std::filesystem::path& file) {
    auto json = VELMORA_TRY(readJsonFile(file));
    // A file holding an array or a number parses, but it is still refused as corrupt.
    if (!json.is_object())
        return Error{ErrorKind::corrupt, file.string() + " is not a JSON object"};
    return json;
}

} // namespace

Bundle Bundle::main() {
    std::lock_guard lock(mainBundleMutex);
    if (chosenMainDirectory.empty())
        chosenMainDirectory = defaultMainDirectory();
    return Bundle(chosenMainDirectory);
}

void Bundle::setMainBundleDirectory(const std::filesystem::path& folder) {
    std::lock_guard lock(mainBundleMutex);
    chosenMainDirectory = folder;
}

std::optional<std::filesystem::path> Bundle::path(std::string_view name, std::string_view type,
                                                  std::string_view subdirectory) const {
    if (name.empty())
        return std::nullopt;
    std::string fileName(name);
    if (!type.empty()) {
        // Type "json" and ".json" both give "name.json".
        if (type.front() != '.')
            fileName.push_back('.');
        fileName += type;
    }
    // Names come from code and catalogues; none may reach outside the bundle.
    const auto relative = std::filesystem::path(subdirectory) / fileName;
    // The subdirectory is checked along with the name, so "../x" or "/etc" as either part is
    // refused before any folder is probed.
    if (relative.is_absolute() || std::any_of(relative.begin(), relative.end(),
                                              [](const auto& part) { return part == ".."; }))
        return std::nullopt;
    for (const auto& folder : searchFolders(m_root, subdirectory)) {
        std::error_code error;
        // A failed exists() counts as absent. Because the root comes first, a file there shadows
        // its localized copies.
        if (std::filesystem::exists(folder / fileName, error))
            return folder / fileName;
    }
    return std::nullopt;
}

std::optional<Url> Bundle::url(std::string_view name, std::string_view type,
                               std::string_view subdirectory) const {
    if (auto found = path(name, type, subdirectory))
        return Url::fileURL(*found);
    return std::nullopt;
}

Result<Json> Bundle::jsonObject(std::string_view name, std::string_view type,
                                std::string_view subdirectory) const {
    const auto file = path(name, type, subdirectory);
    // There is no found path to quote, so the message rebuilds the name the same way path() joined
    // it.
    if (!file)
        return Error{ErrorKind::notFound,
                     "the bundle has no resource " +
                         (std::filesystem::path(subdirectory) / name).string() +
                         (type.empty() || type.front() == '.' ? "" : ".") + std::string(type)};
    return readJsonObject(*file);
}

std::optional<Json> Bundle::infoValue(std::string_view key) const {
    const auto file = m_root / "Info.json";
    std::error_code error;
    // A missing Info.json is silent; one that exists but cannot be read as an object is reported
    // below.
    if (!std::filesystem::exists(file, error))
        return std::nullopt;
    // Info.json is read and parsed again on every call.
    const auto info = readJsonObject(file);
    if (!info) {
        consolePrint("Bundle: " + info.error().message + "; ignored");
        return std::nullopt;
    }
    const auto found = info.value().find(key);
    if (found == info.value().end())
        return std::nullopt;
    return *found;
}

std::string Bundle::localizedString(std::string_view key, std::string_view table) const {
    // The table name carries the extension and the type stays empty, so "Localizable" is looked up
    // as "Localizable.json" in the root, then in the language folders.
    const auto strings = jsonObject(std::string(table) + ".json", {});
    if (!strings) {
        // A missing table is normal and stays quiet; any other failure is reported.
        if (strings.error().kind != ErrorKind::notFound)
            consolePrint("Bundle: " + strings.error().message + "; ignored");
        return std::string(key);
    }
    const auto found = strings.value().find(key);
    // An entry that exists but is not a string also falls back to the key.
    if (found == strings.value().end() || !found->is_string())
        return std::string(key);
    return found->get<std::string>();
}

} // namespace foundation
