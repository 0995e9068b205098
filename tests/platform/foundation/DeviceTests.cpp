/*
 * Tests Device's host facts, several of which can be overridden: the hardware identifier built
 * from a machine field, environment lookups, the main screen and system version comparison. Each
 * test that overrides a value puts the default back afterwards (no machine override, the 390 by
 * 844 screen at scale 3, version 17.0), so later tests see the defaults.
 */
#include "platform/foundation/Device.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/utsname.h>

namespace foundation {
namespace {

using namespace std::string_literals;

TEST(DeviceTest, IdentifierKeepsEveryNonZeroByteOfTheField) {
    struct Case {
        std::string field;
        std::string expected;
    };
    for (const auto& [field, expected] : {
             // Zero bytes are dropped wherever they sit (before, between or after the text), so an
             // identifier split by zeros is joined.
             Case{"x86_64\0\0\0\0"s, "x86_64"},
             Case{"iPhone\0"
                  "14,2\0"s,
                  "iPhone14,2"},
             Case{"\0\0arm64"s, "arm64"},
             Case{"\0\0\0"s, ""},
             Case{""s, ""},
         }) {
        EXPECT_EQ(Device::identifierFromMachineField(field), expected);
        // The override feeds hardwareIdentifier the same way a real machine field would.
        Device::setMachineOverride(field);
        EXPECT_EQ(Device::hardwareIdentifier(), expected);
    }
    // Without an override, the identifier comes from uname's machine field.
    Device::setMachineOverride(std::nullopt);
    utsname names{};
    ASSERT_EQ(::uname(&names), 0);
    EXPECT_EQ(Device::hardwareIdentifier(), names.machine);
}

TEST(DeviceTest, EnvironmentValues) {
    ::setenv("VELMORA_DEVICE_TEST", "value", 1);
    EXPECT_EQ(Device::environmentValue("VELMORA_DEVICE_TEST"), "value");
    ::unsetenv("VELMORA_DEVICE_TEST");
    EXPECT_FALSE(Device::environmentValue("VELMORA_DEVICE_TEST"));
    // An empty name answers no value.
    EXPECT_FALSE(Device::environmentValue(""));
}

TEST(DeviceTest, MainScreenIsConfigurable) {
    const auto screen = Device::mainScreen();
    EXPECT_EQ(screen.widthPoints, 390);
    EXPECT_EQ(screen.heightPoints, 844);
    EXPECT_EQ(screen.scale, 3);
    Device::setMainScreen({320, 568, 2});
    EXPECT_EQ(Device::mainScreen().scale, 2);
    Device::setMainScreen(screen);
}

TEST(DeviceTest, SystemVersionComparesMajorThenMinor) {
    EXPECT_EQ(Device::systemVersion(), "17.0");
    struct Case {
        const char* version;
        int major;
        int minor;
        bool atLeast;
    };
    // Versions compare by major, then by minor as numbers, so 16.10 is at least 16.9. A third part
    // such as .1 is ignored, a missing minor counts as 0, and text that isn't a version is at
    // least 0.0 but below 1.0.
    for (const auto& [version, major, minor, atLeast] : {
             Case{"17.0", 17, 0, true},
             Case{"17.0", 16, 4, true},
             Case{"17.0", 17, 1, false},
             Case{"17.0", 18, 0, false},
             Case{"16.4.1", 16, 4, true},
             Case{"16.10", 16, 9, true},
             Case{"17", 17, 0, true},
             Case{"not a version", 0, 0, true},
             Case{"not a version", 1, 0, false},
         }) {
        Device::setSystemVersion(version);
        EXPECT_EQ(Device::isSystemVersionAtLeast(major, minor), atLeast)
            << version << " >= " << major << "." << minor;
    }
    // Restores the default version for later tests.
    Device::setSystemVersion("17.0");
}

} // namespace
} // namespace foundation
