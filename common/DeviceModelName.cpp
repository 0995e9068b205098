/*
 * Maps hardware identifiers to marketing names by a linear search of a fixed table in which
 * several identifiers can share one name. Identifiers not in the table come back unchanged. The
 * two simulator identifiers instead read the simulated model's identifier through the caller's
 * environment lookup, map that, and prefix "Simulator ". The no-argument form feeds in the real
 * device's identifier and environment once and keeps the answer for the life of the program.
 */
#include "common/DeviceModelName.h"

#include "platform/foundation/Device.h"

#include <array>
#include <string_view>

namespace UIDevice {

namespace {

// One marketing name and every identifier that answers it; a row with no identifiers matches
// nothing.
struct ModelRow {
    std::initializer_list<std::string_view> identifiers;
    std::string_view name;
};

// The 40 must equal the number of rows: an extra row fails to compile, and a missing one leaves an
// empty row. The search returns the first row holding the identifier, so "iPhone9,3" answers
// "iPhone 7".
const std::array<ModelRow, 40> modelTable = {{
    {{"iPod5,1"}, "iPod Touch 5"},
    {{"iPod7,1"}, "iPod Touch 6"},
    {{"iPhone3,1", "iPhone3,2", "iPhone3,3"}, "iPhone 4"},
    {{"iPhone4,1"}, "iPhone 4s"},
    {{"iPhone5,1", "iPhone5,2"}, "iPhone 5"},
    {{"iPhone5,3", "iPhone5,4"}, "iPhone 5c"},
    {{"iPhone6,1", "iPhone6,2"}, "iPhone 5s"},
    {{"iPhone7,2"}, "iPhone 6"},
    {{"iPhone7,1"}, "iPhone 6 Plus"},
    {{"iPhone8,1"}, "iPhone 6s"},
    {{"iPhone8,2"}, "iPhone 6s Plus"},
    {{"iPhone9,1", "iPhone9,3"}, "iPhone 7"},
    {{"iPhone9,2", "iPhone9,4"}, "iPhone 7 Plus"},
    {{"iPhone8,4"}, "iPhone SE"},
    {{"iPhone10,1", "iPhone10,4"}, "iPhone 8"},
    {{"iPhone10,2", "iPhone10,5"}, "iPhone 8 Plus"},
    {{"iPhone10,3", "iPhone10,6"}, "iPhone X"},
    {{"iPhone11,2"}, "iPhone XS"},
    {{"iPhone11,4", "iPhone11,6"}, "iPhone XS Max"},
    {{"iPhone11,8"}, "iPhone XR"},
    {{"iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4"}, "iPad 2"},
    {{"iPad3,1", "iPad3,2", "iPad3,3"}, "iPad 3"},
    {{"iPad3,4", "iPad3,5", "iPad3,6"}, "iPad 4"},
    {{"iPad4,1", "iPad4,2", "iPad4,3"}, "iPad Air"},
    {{"iPad5,3", "iPad5,4"}, "iPad Air 2"},
    {{"iPad6,11", "iPad6,12"}, "iPad 5"},
    {{"iPad7,5", "iPad7,6"}, "iPad 6"},
    {{"iPad2,5", "iPad2,6", "iPad2,7"}, "iPad Mini"},
    {{"iPad4,4", "iPad4,5", "iPad4,6"}, "iPad Mini 2"},
    {{"iPad4,7", "iPad4,8", "iPad4,9"}, "iPad Mini 3"},
    {{"iPad5,1", "iPad5,2"}, "iPad Mini 4"},
    {{"iPad6,3", "iPad6,4"}, "iPad Pro (9.7-inch)"},
    {{"iPad6,7", "iPad6,8"}, "iPad Pro (12.9-inch)"},
    {{"iPad7,1", "iPad7,2"}, "iPad Pro (12.9-inch) (2nd generation)"},
    {{"iPad7,3", "iPad7,4"}, "iPad Pro (10.5-inch)"},
    {{"iPad8,1", "iPad8,2", "iPad8,3", "iPad8,4"}, "iPad Pro (11-inch)"},
    {{"iPad8,5", "iPad8,6", "iPad8,7", "iPad8,8"}, "iPad Pro (12.9-inch) (3rd generation)"},
    {{"AppleTV5,3"}, "Apple TV"},
    {{"AppleTV6,2"}, "Apple TV 4K"},
    {{"AudioAccessory1,1"}, "HomePod"},
}};

// Only these two identifiers count as a simulator; any other unknown identifier falls through to
// be returned as it is.
bool isSimulator(std::string_view identifier) {
    return identifier == "i386" || identifier == "x86_64";
}

std::string mapIdentifier(const std::string& identifier,
                          const std::function<std::optional<std::string>(const char*)>& environment,
                          bool allowSimulator) {
    for (const auto& row : modelTable) {
        for (auto candidate : row.identifiers) {
            if (candidate == identifier)
                return std::string(row.name);
        }
    }
    if (allowSimulator && isSimulator(identifier)) {
        // The simulated model is mapped once more but never as a simulator again, so a
        // variable naming a simulator identifier cannot recurse forever.
        const auto simulated = environment("SIMULATOR_MODEL_IDENTIFIER").value_or("iOS");
        // For example, "x86_64" with SIMULATOR_MODEL_IDENTIFIER set to "iPhone10,3" gives
        // "Simulator iPhone X"; with the variable unset, "iOS" is in no row and gives "Simulator
        // iOS".
        return "Simulator " + mapIdentifier(simulated, environment, false);
    }
    return identifier;
}

} // namespace

std::string modelName(const std::string& identifier,
                      const std::function<std::optional<std::string>(const char*)>& environment) {
    return mapIdentifier(identifier, environment, true);
}

// The function-local static is initialized once, safely across threads, so later changes to the
// environment are not seen.
const std::string& modelName() {
    static const std::string name =
        modelName(foundation::Device::hardwareIdentifier(), [](const char* variable) {
            return foundation::Device::environmentValue(variable);
        });
    return name;
}

} // namespace UIDevice
