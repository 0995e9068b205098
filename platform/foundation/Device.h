//===- platform/foundation/Device.h - The machine the program runs on ------===//
//
// What the program asks of its device: the hardware identifier (uname's
// machine field), environment variables, the main screen's size in points and
// its scale, and the system version. Screen and version describe the phone the
// program was designed for (390 x 844 points at scale 3, version "17.0") until
// the shell or a test configures others; the machine field can be overridden
// with raw bytes, zeros included, to exercise the identifier's construction.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace foundation {

struct ScreenMetrics {
    double widthPoints = 390;
    double heightPoints = 844;
    double scale = 3;
};

class Device {
public:
    // Every non-zero byte of the machine field, in order; zero bytes are
    // skipped, not taken as the end.
    static std::string hardwareIdentifier();
    static std::string identifierFromMachineField(std::span<const char> field);
    // Raw bytes used in place of uname's field; std::nullopt restores uname.
    static void setMachineOverride(std::optional<std::string> bytes);

    static std::optional<std::string> environmentValue(std::string_view name);

    static ScreenMetrics mainScreen();
    static void setMainScreen(ScreenMetrics metrics);

    static std::string systemVersion();
    static void setSystemVersion(std::string version);
    // Compares the leading "major.minor" numbers of systemVersion(); missing
    // parts count as 0.
    static bool isSystemVersionAtLeast(int major, int minor);
};

} // namespace foundation
