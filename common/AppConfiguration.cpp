/*
 * Holds one read-only configuration, built on first use, and checks model names against its device
 * list by exact match.
 */
#include "common/AppConfiguration.h"

#include <algorithm>

const AppConfiguration& AppConfiguration::shared() {
    static const AppConfiguration instance;
    return instance;
}

bool AppConfiguration::isListedDevice(const std::string& modelName) const {
    return std::find(devices.begin(), devices.end(), modelName) != devices.end();
}
