// A transparent photo is laid on white wherever a step cannot keep its alpha:
// the style models' opaque buffers, the style editor's photo, the sketch editor's
// photo.
#include "editors/ArtCartoonVC.h"
#include "effects/FilterImageViewModel.h"
#include "effects/PixelBufferImage.h"
#include "platform/ui/views/ImageView.h"
#include "tests/editors/EditorsTestSupport.h"
#include "tests/support/TransparentPicture.h"

namespace {

using editorstest::pixelAt;

// Samples the middle row at one eighth in from each side; for a width of 16 that is x = 2 and x =
// 13. The left sample must be near white in every channel, alpha included, and the right one pure
// red. The ASSERT leaves only this helper, so the caller carries on after a missing bitmap.
void expectWhiteThenRed(const graphics::Image& picture, const char* where) {
    ASSERT_TRUE(picture.bitmap()) << where;
    const int y = static_cast<int>(picture.pixelSize().height) / 2;
    const int width = static_cast<int>(picture.pixelSize().width);
    const auto clear = pixelAt(picture, width / 8, y);
    EXPECT_GE(std::min({clear.r, clear.g, clear.b, clear.a}), 250)
        << where << ": the clear half is white";
    const auto red = pixelAt(picture, width - 1 - width / 8, y);
    EXPECT_GE(red.r, 245) << where;
    EXPECT_LE(std::max(red.g, red.b), 10) << where << ": the red half stays red";
}

// A 16 × 8 half-clear picture goes into a pixel buffer and back, so any flattening must land on
// white, not black.
TEST(TransparentPhoto, TheStyleModelsBufferLaysItOnWhite) {
    const auto buffer = effects::pixelBuffer(*testsupport::halfClearPicture(16, 8));
    ASSERT_TRUE(buffer);
    const auto back = effects::imageFromPixelBuffer(*buffer);
    ASSERT_TRUE(back);
    expectWhiteThenRed(*back, "pixel buffer");
}

struct TransparentPhotoEditors : editorstest::EditorsFixture {};

TEST_F(TransparentPhotoEditors, TheSketchEditorShowsItOnWhite) {
    const auto editor = openEditor(testsupport::halfClearPicture(64, 48));
    const auto shown = editor->filteredImageView.lock()->image();
    ASSERT_TRUE(shown);
    expectWhiteThenRed(*shown, "sketch editor");
    // The editor's working copy is checked as well as the image on screen, since later filtering
    // reads from that copy.
    expectWhiteThenRed(*editor->filterImaveViewModel->originImageClone, "working copy");
}

TEST_F(TransparentPhotoEditors, TheStyleEditorWorksOnItOnWhite) {
    auto editor = std::make_shared<ArtCartoonVC>();
    // The photo is set before the view loads, and imageOriginal is only checked after
    // loadViewIfNeeded has run.
    editor->imageSeleted = testsupport::halfClearPicture(64, 48);
    editor->loadViewIfNeeded();
    ASSERT_TRUE(editor->imageOriginal);
    expectWhiteThenRed(*editor->imageOriginal, "style editor");
}

} // namespace
