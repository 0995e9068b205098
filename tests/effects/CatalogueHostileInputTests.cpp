/*
 * Runs each hostile JSON document through the filter catalogue decoder and expects it to be
 * refused as corrupt or too large, naming the failing document. A number too big for a double must
 * be reported as a JSON overflow.
 */
#include "effects/CatalogueDecoding.h"
#include "tests/support/HostileJson.h"

#include <gtest/gtest.h>

namespace {

TEST(CatalogueHostileInputTest, EveryHostileDocumentFailsTheFileWithAReason) {
    for (const auto& document : testsupport::hostileJsonDocuments()) {
        const auto decoded = effects::decodeFilterCatalogue(document.text);
        ASSERT_FALSE(decoded) << document.name;
        EXPECT_TRUE(decoded.error().kind == foundation::ErrorKind::corrupt ||
                    decoded.error().kind == foundation::ErrorKind::tooLarge)
            << document.name << ": " << decoded.error().message;
    }
}

TEST(CatalogueHostileInputTest, ANumberOutOfRangeNamesTheProblem) {
    // 1e400 is beyond the largest double, about 1.8e308, so the message must carry the JSON
    // layer's overflow prefix.
    const auto decoded = effects::decodeFilterCatalogue(R"({"a": {"order": 1e400}})");
    ASSERT_FALSE(decoded);
    EXPECT_TRUE(decoded.error().message.starts_with("not valid JSON: number overflow"))
        << decoded.error().message;
}

} // namespace
