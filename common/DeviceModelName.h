//===- common/DeviceModelName.h - Marketing names of phone models ----------===//
//
// Turns the device's hardware identifier (uname's machine field, such as
// "iPhone8,4") into the marketing name the sketch editor compares with
// `AppConfiguration::devices`. Unknown hardware answers its raw identifier; the
// simulator identifiers answer "Simulator " and the simulated model's name.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace UIDevice {

// The device's marketing name, computed once on first read (thread-safe).
const std::string& modelName();

// The mapping itself: `environment` answers the value of an environment variable
// ("SIMULATOR_MODEL_IDENTIFIER") or nothing.
std::string modelName(const std::string& identifier,
                      const std::function<std::optional<std::string>(const char*)>& environment);

} // namespace UIDevice
