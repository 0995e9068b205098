// The ads read three kinds of outside JSON: the configuration in the bundle, the
// inventory of house ads and the ad server's answers. Each is refused with a
// reason whatever it holds.
#include "platform/adsdk/AdCreative.h"
#include "platform/adsdk/AdSourceConfiguration.h"
#include "platform/adsdk/EmbeddedAdSource.h"
#include "platform/foundation/DataFiles.h"
#include "tests/support/HostileJson.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

namespace {

// Every hostile document must be refused, and the reason must begin with "the ads configuration:
// ", whichever check caught it.
TEST(AdInputsTest, HostileConfigurationsAreRefused) {
    for (const auto& document : testsupport::hostileJsonDocuments()) {
        const auto configuration = adsdk::parseAdSourceConfiguration(document.text, "/ads");
        ASSERT_FALSE(configuration) << document.name;
        EXPECT_TRUE(configuration.error().message.starts_with("the ads configuration: "))
            << document.name << ": " << configuration.error().message;
    }
}

TEST(AdInputsTest, HostileServerAnswersAreRefused) {
    for (const auto& document : testsupport::hostileJsonDocuments()) {
        const auto answer = adsdk::parseAdAnswer(document.text);
        ASSERT_FALSE(answer) << document.name;
        EXPECT_NE(answer.error().message.find("not an ad answer"), std::string::npos)
            << document.name << ": " << answer.error().message;
    }
    // A well-formed answer whose ad id is a number is refused. The creative's own error is nested
    // after "the ad is unusable: ".
    const auto unusable = adsdk::parseAdAnswer(R"({"fill": true, "ad": {"id": 1e300}})");
    ASSERT_FALSE(unusable);
    EXPECT_EQ(unusable.error().message, "the ad is unusable: ad field \"id\" is not text");
    // `"fill": false` is a success holding no ad: an unfilled request is not an error.
    const auto empty = adsdk::parseAdAnswer(R"({"fill": false})");
    ASSERT_TRUE(empty) << empty.error().message;
    EXPECT_FALSE(empty.value());
}

// Each hostile document in turn replaces the same inventory file inside a scoped home. Making a
// source from it must fail, with a reason that begins "the ad inventory".
TEST(AdInputsTest, HostileInventoriesMakeNoSource) {
    foundation::testing::ScopedHome home;
    const auto inventory = home.folder() / "Inventory.json";
    for (const auto& document : testsupport::hostileJsonDocuments()) {
        ASSERT_TRUE(
            foundation::writeAtomically(inventory, foundation::Data::fromString(document.text)));
        adsdk::EmbeddedAdSourceOptions options;
        options.inventory = inventory;
        const auto source = adsdk::EmbeddedAdSource::make(options);
        ASSERT_FALSE(source) << document.name;
        EXPECT_TRUE(source.error().message.starts_with("the ad inventory"))
            << document.name << ": " << source.error().message;
    }
}

} // namespace
