/*
 * Answers questions about the running machine from process-wide state: the hardware identifier
 * comes from an optional override or from uname, and the screen metrics and system version are
 * stored values that setters replace. One mutex guards the override, screen and version, so
 * readers see a whole value; uname and getenv run outside it. isSystemVersionAtLeast reads the
 * version through systemVersion and parses it with takeVersionNumber.
 */
#include "platform/foundation/Device.h"

#include <charconv>
#include <cstdlib>
#include <mutex>
#include <sys/utsname.h>
#include <utility>

namespace foundation {

namespace {

std::mutex deviceMutex;
std::optional<std::string> machineOverride;
ScreenMetrics screen;
std::string version = "17.0";

// Reads the number at the front of `text` and moves past it and one '.'.
int takeVersionNumber(std::string_view& text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc())
        return 0;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (!text.empty() && text.front() == '.')
        text.remove_prefix(1);
    return number;
}

} // namespace

std::string Device::identifierFromMachineField(std::span<const char> field) {
    std::string identifier;
    for (char byte : field)
        if (byte != 0)
            identifier.push_back(byte);
    return identifier;
}

std::string Device::hardwareIdentifier() {
    {
        std::lock_guard lock(deviceMutex);
        // The override is read and converted while the lock is held, so a concurrent
        // setMachineOverride cannot replace the string during the read.
        if (machineOverride)
            return identifierFromMachineField(*machineOverride);
    }
    utsname names{};
    if (::uname(&names) != 0)
        return {};
    return identifierFromMachineField(names.machine);
}

void Device::setMachineOverride(std::optional<std::string> bytes) {
    std::lock_guard lock(deviceMutex);
    machineOverride = std::move(bytes);
}

std::optional<std::string> Device::environmentValue(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    const char* value = std::getenv(std::string(name).c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}

ScreenMetrics Device::mainScreen() {
    std::lock_guard lock(deviceMutex);
    return screen;
}

void Device::setMainScreen(ScreenMetrics metrics) {
    std::lock_guard lock(deviceMutex);
    screen = metrics;
}

std::string Device::systemVersion() {
    std::lock_guard lock(deviceMutex);
    return version;
}

void Device::setSystemVersion(std::string newVersion) {
    std::lock_guard lock(deviceMutex);
    version = std::move(newVersion);
}

bool Device::isSystemVersionAtLeast(int major, int minor) {
    const auto current = systemVersion();
    std::string_view text = current;
    // For "17.0" the first call takes 17 and leaves "0", and the second takes 0. For "17" the
    // second call meets empty text and answers 0, so (17, 0) >= (16, 4) holds.
    const int currentMajor = takeVersionNumber(text);
    const int currentMinor = takeVersionNumber(text);
    return std::pair(currentMajor, currentMinor) >= std::pair(major, minor);
}

} // namespace foundation
