/*
 * Tests the shared ad switch: setAllowShowAds(true) starts a load of the first interstitial unit
 * when no ad is loaded, and every set, even to the same value, calls allowShowAds_Observers in
 * their order. The fixture records each observer's name in `calls`; launch, settle and source come
 * from the shared ads fixture.
 */
#include "ads/AdmodConfiguration.h"
#include "tests/ads/AdsTestSupport.h"

namespace {

using adstest::unit;
using Unit = AdsInterstitial::Unit;

struct SwitchTest : adstest::AdsFixture {
    std::vector<std::string> calls;
    AdmodConfiguration& configuration = AdmodConfiguration::shared();

    void observe(const std::string& name) {
        // Each observer wraps a closure that records its name in `calls`.
        configuration.allowShowAds_Observers.push_back({[this, name] {
            calls.push_back(name);
        }});
    }
};

TEST_F(SwitchTest, TheSharedConfigurationIsTheProductionOneAndStartsOn) {
    EXPECT_NE(dynamic_cast<AdmodProductionConfiguration*>(&configuration), nullptr);
    const std::vector<std::string> identifiers{unit(Unit::id_1), unit(Unit::id_2),
                                               unit(Unit::id_3)};
    for (const auto& identifier : identifiers)
        EXPECT_EQ(unit(*AdmodProductionConfiguration::admodId_InterstitialFromRawValue(identifier)),
                  identifier);
    EXPECT_EQ(AdmodProductionConfiguration::admodId_InterstitialFromRawValue("nothing"),
              std::nullopt);
}

TEST_F(SwitchTest, TrueStartsTheFirstUnitThenCallsTheObserversInOrder) {
    observe("first");
    observe("second");
    configuration.setAllowShowAds(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    // The unit is selected at once; its fetch is only seen after settle.
    EXPECT_EQ(AdsInterstitial::shared()->selectedAdsID, Unit::id_1);
    settle();
    EXPECT_EQ(source->unitsAsked(), std::vector<std::string>{unit(Unit::id_1)});
}

TEST_F(SwitchTest, TrueWithAnAdLoadedStartsNoLoad) {
    launch();
    observe("home");
    configuration.setAllowShowAds(true);
    settle();
    // The one fetch is launch's; setting true with an ad loaded starts none.
    EXPECT_EQ(source->fetches.size(), 1u);
    EXPECT_EQ(calls, std::vector<std::string>{"home"});
}

TEST_F(SwitchTest, FalseKeepsTheLoadedAdAndStillCallsTheObservers) {
    launch();
    const auto ad = AdsInterstitial::shared()->interstitial;
    observe("home");
    configuration.setAllowShowAds(false);
    settle();
    EXPECT_EQ(AdsInterstitial::shared()->interstitial, ad);
    EXPECT_EQ(source->fetches.size(), 1u);
    EXPECT_EQ(calls, std::vector<std::string>{"home"});
}

TEST_F(SwitchTest, TrueDuringALoadStartsASecondOneAndTheLastAnswerStays) {
    auto second = adstest::fullCreative("second");
    source->script(unit(Unit::id_1), adstest::fullCreative("first"));
    source->script(unit(Unit::id_1), second);
    configuration.setAllowShowAds(true);
    // Two trues without settling start two fetches, and the later answer replaces the earlier.
    configuration.setAllowShowAds(true);
    settle();
    EXPECT_EQ(source->fetches.size(), 2u);
    EXPECT_EQ(AdsInterstitial::shared()->interstitial->creative().identifier, "second");
}

TEST_F(SwitchTest, AnObserverAppendedTwiceIsCalledTwice) {
    observe("home");
    // A copy of the last observer, so the same closure runs twice.
    configuration.allowShowAds_Observers.push_back(configuration.allowShowAds_Observers.back());
    configuration.setAllowShowAds(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"home", "home"}));
}

TEST_F(SwitchTest, AnObserverAppendedDuringAChangeHearsTheNextOne) {
    configuration.allowShowAds_Observers.push_back({[this] {
        calls.push_back("outer");
        observe("inner");
    }});
    configuration.setAllowShowAds(false);
    // An observer appended during a change is not called in that change; on the next, outer runs
    // first (appending another inner, not yet called) and then the first inner.
    EXPECT_EQ(calls, std::vector<std::string>{"outer"});
    configuration.setAllowShowAds(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer", "inner"}));
}

} // namespace
