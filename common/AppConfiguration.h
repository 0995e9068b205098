//===- common/AppConfiguration.h - Fixed values the screens share ----------===//
//
// The application's display name, its store page and the older phone models on
// which the sketch editor applies slider changes only when the finger lifts. All
// read-only for the whole run.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <string>
#include <vector>

class AppConfiguration {
public:
    static const AppConfiguration& shared();

    const std::string appName = "Velmora";
    const std::string linkToAppStore = "https://apps.velmora.app/app/velmora";
    // Marketing names spelt exactly as `UIDevice::modelName()` answers them.
    const std::vector<std::string> devices = {"iPhone 6s",     "iPhone 6s Plus", "iPhone 7",
                                              "iPhone 7 Plus", "iPhone SE",      "iPhone 5s"};

    bool isListedDevice(const std::string& modelName) const;

private:
    AppConfiguration() = default;
};
