//===- ads/AdmodConfiguration.h - The ads switch -----------------------------===//
//
// One process-wide switch decides whether the application shows ads at all.
// Every assignment of `allowShowAds` runs the change handler, also when the
// value does not change: with the switch on and no interstitial loaded it
// starts loading one from the first unit, then it calls every observer in the
// order they were appended. Observers stay for the rest of the run.
//
// The shared configuration is an AdmodProductionConfiguration, on from the
// start. It names the three interstitial units in the order they are tried.
// Main queue only.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class AdmodConfiguration {
public:
    struct Observer {
        std::function<void()> onChange;
    };

    AdmodConfiguration() = default;
    virtual ~AdmodConfiguration() = default;
    AdmodConfiguration(const AdmodConfiguration&) = delete;
    AdmodConfiguration& operator=(const AdmodConfiguration&) = delete;

    static AdmodConfiguration& shared();

    bool allowShowAds() const { return m_allowShowAds; }
    // Stores the value, then runs the change handler.
    void setAllowShowAds(bool allow);

    std::vector<Observer> allowShowAds_Observers;

private:
    void allowShowAdsDidChange();

    bool m_allowShowAds = true;
};

class AdmodProductionConfiguration : public AdmodConfiguration {
public:
    // The interstitial ad units, in the order they are tried.
    enum class admodId_Interstitial { id_1, id_2, id_3 };

    static std::string_view rawValue(admodId_Interstitial unit);
    // The unit whose identifier is `rawValue`; none when no unit has it.
    static std::optional<admodId_Interstitial>
    admodId_InterstitialFromRawValue(std::string_view rawValue);
};

class AdmodDebuggerConfiguration : public AdmodConfiguration {};
