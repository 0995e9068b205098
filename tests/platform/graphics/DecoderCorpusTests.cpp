// The decoders' fuzz corpus starts from the damaged pictures the tests make, so
// every replay of it (CTest's image_decoders_corpus) runs the faults found once.
#include "tests/support/Fixtures.h"
#include "tests/support/pictures/MalformedPictures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(DecoderCorpusTest, HoldsEveryDamagedPictureOfTheTests) {
    const auto corpus = testsupport::sourceDirectory() / "fuzz" / "corpus" / "image_decoders";
    for (const auto& damaged : graphics::testing::malformedPictures())
        EXPECT_TRUE(std::filesystem::is_regular_file(corpus / damaged.name))
            << damaged.name << " is missing from " << corpus
            << "; write the corpus again with make_decoder_corpus";
}

} // namespace
