/*
 * Holds the process-wide ads switch and the table that maps interstitial units to their
 * identifiers. Setting the switch can start an interstitial load through AdsInterstitial's shared
 * controller before any observer is called, so observers run after that load has begun.
 */
#include "ads/AdmodConfiguration.h"

#include "ads/AdsInterstitial.h"

#include <array>
#include <utility>

namespace {

using Unit = AdmodProductionConfiguration::admodId_Interstitial;

// Both conversions search this one table, in the order id_1, id_2, id_3.
constexpr std::array<std::pair<Unit, std::string_view>, 3> interstitialUnits{{
    {Unit::id_1, "velmora-house/interstitial/1"},
    {Unit::id_2, "velmora-house/interstitial/2"},
    {Unit::id_3, "velmora-house/interstitial/3"},
}};

} // namespace

AdmodConfiguration& AdmodConfiguration::shared() {
    // A function-local static, made on the first call and kept for the whole run.
    static AdmodProductionConfiguration configuration;
    return configuration;
}

void AdmodConfiguration::setAllowShowAds(bool allow) {
    m_allowShowAds = allow;
    allowShowAdsDidChange();
}

void AdmodConfiguration::allowShowAdsDidChange() {
    if (m_allowShowAds) {
        const auto& interstitial = AdsInterstitial::shared();
        // The shared switch must also be on, and nothing loads while an ad is already held.
        if (AdmodConfiguration::shared().allowShowAds() && !interstitial->interstitial) {
            interstitial->selectedAdsID = AdmodProductionConfiguration::admodId_Interstitial::id_1;
            interstitial->loadAds();
        }
    }
    // The observers as they stand now: one appended by an observer hears the next change.
    const auto observers = allowShowAds_Observers;
    for (const auto& observer : observers) {
        if (observer.onChange)
            observer.onChange();
    }
}

std::string_view AdmodProductionConfiguration::rawValue(admodId_Interstitial unit) {
    for (const auto& [known, identifier] : interstitialUnits) {
        if (known == unit)
            return identifier;
    }
    // A value outside the table gets the first unit's identifier.
    return interstitialUnits.front().second;
}

std::optional<AdmodProductionConfiguration::admodId_Interstitial>
AdmodProductionConfiguration::admodId_InterstitialFromRawValue(std::string_view rawValue) {
    for (const auto& [unit, identifier] : interstitialUnits) {
        // Only an exact match counts: a different case or one extra character gives no unit.
        if (identifier == rawValue)
            return unit;
    }
    return std::nullopt;
}
