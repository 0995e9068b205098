/*
 * Drives the sketch editor through the phone fixture: open pushes it on a 120 by 90 ramp photo,
 * and the tests then tap strip thumbnails, drag sliders, long-press the picture and tap bar
 * buttons, moving the manual clock past the board's fade and the save delay. The checks look in
 * three places: the view model for stored adjustments and filtered results, the album for saved
 * pictures, and the navigation stack for where an action leads. The parameterised suite runs one
 * case per custom filter of the test catalogue. A last plain test covers editors::removeSubviews
 * on its own.
 */
#include "common/Debouncer.h"
#include "editors/FilterCell.h"
#include "editors/ViewTagRemoval.h"
#include "effects/FilterImageViewModel.h"
#include "platform/foundation/Console.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/StackView.h"
#include "tests/editors/EditorsTestSupport.h"
#include "tests/support/CaseNames.h"

namespace {

using editorstest::EditorsFixture;

struct FilterImageVCTest : EditorsFixture {
    std::shared_ptr<FilterImageVC> editor;

    void open(graphics::ImagePtr photo = editorstest::rampPicture(120, 90, {0.9, 0.4, 0.2, 1},
                                                                  {0.2, 0.4, 0.9, 1})) {
        editor = openEditor(photo);
    }

    // board locks a weak outlet, so it gives null once the board view no longer exists.
    std::shared_ptr<ui::View> board() { return editor->adjustmentBoardContainer.lock(); }
    // This reads isHidden, not alpha, so during a fade-out the board still counts as shown until
    // the fade ends.
    bool boardShown() { return !board()->isHidden(); }
    std::shared_ptr<ui::Slider> slider(const char* outlet) {
        return std::dynamic_pointer_cast<ui::Slider>(editor->outlet(outlet));
    }
    bool rowShown(const char* outlet) { return !editor->outlet(outlet)->isHidden(); }
    graphics::ImagePtr shown() { return editor->filteredImageView.lock()->image(); }
    FilterImageViewModel& model() { return *editor->filterImaveViewModel; }

    // Picks a thumbnail and lets the board's fade end.
    void choose(int item) {
        // Advancing by the fade duration lets a board that the tap began to hide finish hiding, so
        // callers see its final state.
        ASSERT_TRUE(tapItem(*editor, item));
        clock.advance(FilterImageVC::boardFadeDuration);
    }

    void tapSave() {
        // Index 0 of the right items is Save; index 1 is Add Frame, which a later test taps.
        auto save = editor->navigationItem()->rightBarButtonItems().at(0);
        ASSERT_TRUE(driver.tapBarButtonItem(*save));
    }
};

TEST_F(FilterImageVCTest, OpensOnTheUnfilteredPhotoWithTheFirstThumbnailMarked) {
    open();
    // At open the view shows the prepared photo itself, the same object the model keeps as its
    // origin, and item 0 is marked.
    EXPECT_EQ(shown(), editor->imageSeleted);
    EXPECT_EQ(model().originImage(), editor->imageSeleted);
    EXPECT_EQ(editor->indexRowSelected, (ui::IndexPath{0, 0}));
    EXPECT_FALSE(boardShown());
    EXPECT_EQ(strip(*editor)->numberOfItems(0), 4);
}

TEST_F(FilterImageVCTest, FirstThumbnailDoesNothingOnAFreshScreen) {
    open();
    const auto before = shown();
    // Item 0 is already marked, so tapping it neither filters nor opens the board, even a full
    // second later.
    ASSERT_TRUE(tapItem(*editor, 0));
    clock.advance(1);
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(model().filteredImage);
    EXPECT_FALSE(boardShown());
}

TEST_F(FilterImageVCTest, NewThumbnailAppliesItsFilterAndTheSameOneTogglesTheBoard) {
    open();
    choose(1);
    ASSERT_TRUE(model().filteredImage);
    EXPECT_EQ(shown(), model().filteredImageFinalResult);
    EXPECT_NE(shown(), editor->imageSeleted);
    EXPECT_FALSE(boardShown());

    // A second tap on the marked thumbnail shows the board at once; its alpha reaches 1 after the
    // fade.
    ASSERT_TRUE(tapItem(*editor, 1));
    EXPECT_TRUE(boardShown());
    clock.advance(FilterImageVC::boardFadeDuration);
    EXPECT_DOUBLE_EQ(board()->presentationAlpha(), 1);

    ASSERT_TRUE(tapItem(*editor, 1));
    EXPECT_TRUE(boardShown()) << "hidden only when the fade has ended";
    clock.advance(FilterImageVC::boardFadeDuration);
    EXPECT_FALSE(boardShown());

    ASSERT_TRUE(tapItem(*editor, 1));
    clock.advance(FilterImageVC::boardFadeDuration);
    choose(2);
    EXPECT_FALSE(boardShown()) << "another thumbnail always ends with the board hidden";
}

// label names the case, item is the strip index tapped, and option and blend say whether the
// saturation and blend rows are expected to be visible.
struct RowsCase {
    const char* label;
    int item;
    bool option;
    bool blend;
};

struct FilterImageVCRows : FilterImageVCTest, ::testing::WithParamInterface<RowsCase> {};

TEST_P(FilterImageVCRows, RowsFollowTheFiltersCustomFiltersAndSlidersRestart) {
    open();
    // Move every slider away from its start so the restart shows.
    slider("brightnessSlider")->setValue(0.2);
    slider("contrastSlider")->setValue(1.7);
    slider("optionSlider")->setValue(0.3);
    slider("blendSlider")->setValue(0.6);
    choose(GetParam().item);
    EXPECT_TRUE(rowShown("brightnessView"));
    EXPECT_TRUE(rowShown("contrastView"));
    EXPECT_EQ(rowShown("optionView"), GetParam().option);
    EXPECT_EQ(rowShown("blendView"), GetParam().blend);
    EXPECT_DOUBLE_EQ(slider("blendSlider")->value(), 0);
    EXPECT_DOUBLE_EQ(slider("brightnessSlider")->value(), 0);
    EXPECT_DOUBLE_EQ(slider("contrastSlider")->value(), 1);
    EXPECT_DOUBLE_EQ(slider("optionSlider")->value(), 1);
}

INSTANTIATE_TEST_SUITE_P(CustomFilters, FilterImageVCRows,
                         ::testing::Values(RowsCase{"brightness and contrast only", 1, false,
                                                    false},
                                           RowsCase{"with saturation", 2, true, false},
                                           RowsCase{"with a textured blend", 3, false, true}),
                         [](const auto& info) { return testsupport::caseName(info.param.label); });

TEST_F(FilterImageVCTest, SliderRangesComeFromTheCatalogue) {
    open();
    // Item 3 is the Blended entry, whose contrast range 0.5 to 2, mix maximum 0.8 and texture name
    // come from useTestCatalogue.
    choose(3);
    EXPECT_FLOAT_EQ(slider("contrastSlider")->minimumValue(), 0.5f);
    EXPECT_FLOAT_EQ(slider("contrastSlider")->maximumValue(), 2.0f);
    EXPECT_FLOAT_EQ(slider("blendSlider")->maximumValue(), 0.8f);
    EXPECT_EQ(model().currentTextureImageName, "texture_cream_paper");
}

TEST_F(FilterImageVCTest, EverySliderChangeReappliesAllStoredAdjustments) {
    open();
    choose(1);
    ASSERT_TRUE(tapItem(*editor, 1));
    clock.advance(FilterImageVC::boardFadeDuration);
    const auto filtered = shown();
    // settle after each drag lets whatever the drag queued run before the next step.
    ASSERT_TRUE(driver.dragSlider(*slider("brightnessSlider"), 0.2));
    settle();
    ASSERT_TRUE(driver.dragSlider(*slider("contrastSlider"), 1.6));
    settle();
    // The model keeps custom adjustments keyed by filter name. Both drags must be stored, with
    // brightness within 0.02 of the 0.2 it was dragged to.
    const auto& stored = model().customizableFilterData_toCustom;
    ASSERT_TRUE(stored.contains("BrightnessAdjustment"));
    ASSERT_TRUE(stored.contains("ContrastAdjustment"));
    EXPECT_NEAR(*stored.at("BrightnessAdjustment").listProperty.at(0).valueFloat, 0.2, 0.02);
    EXPECT_EQ(stored.at("ContrastAdjustment").listProperty.at(0).propertyName, "contrast");
    // The picture differs from the plain filter result and equals the model's final result, so the
    // change was applied.
    EXPECT_NE(shown(), filtered);
    EXPECT_EQ(shown(), model().filteredImageFinalResult);
}

TEST_F(FilterImageVCTest, OnAnOlderPhoneADragAppliesOnlyWhenTheFingerLifts) {
    open();
    // The replacement device-name function is in place before any filtering starts, giving this
    // screen the older-phone behaviour.
    editor->deviceModelName = [] {
        return std::string("Simulator iPhone 7");
    };
    choose(1);
    ASSERT_TRUE(tapItem(*editor, 1));
    clock.advance(FilterImageVC::boardFadeDuration);
    int applied = 0;
    auto brightness = slider("brightnessSlider");
    // Each value-changed event adds 1 when the brightness adjustment is already in the model, and
    // 0 otherwise.
    brightness->addAction(ui::valueChanged, [&](ui::Control&, const ui::Event*) {
        applied += model().customizableFilterData_toCustom.contains("BrightnessAdjustment");
    });
    ASSERT_TRUE(driver.dragSlider(*brightness, 0.25, 5));
    // Only the lift's value-changed found the adjustment stored (it runs after the screen's).
    EXPECT_EQ(applied, 1);
    // The value stored at the lift is within 0.02 of the 0.25 it was dragged to.
    EXPECT_NEAR(*model()
                     .customizableFilterData_toCustom.at("BrightnessAdjustment")
                     .listProperty.at(0)
                     .valueFloat,
                0.25, 0.02);
}

TEST_F(FilterImageVCTest, ASliderBeforeAnyFilterLeavesThePictureAndTheFirstTapClearsIt) {
    open();
    // A tap on item 0 would do nothing on a fresh screen, so the board is opened directly.
    editor->toggleAdjustmentBoard();
    clock.advance(FilterImageVC::boardFadeDuration);
    const auto before = shown();
    ASSERT_TRUE(driver.dragSlider(*slider("brightnessSlider"), 0.2));
    settle();
    EXPECT_EQ(shown(), before);
    EXPECT_TRUE(model().customizableFilterData_toCustom.contains("BrightnessAdjustment"));
    // Choosing a thumbnail empties the stored adjustments, including ones made before any filter
    // was chosen.
    choose(2);
    EXPECT_TRUE(model().customizableFilterData_toCustom.empty());
}

TEST_F(FilterImageVCTest, LongPressComparesWithThePhoto) {
    open();
    choose(1);
    const auto filtered = shown();
    auto picture = editor->filteredImageView.lock();
    // The picture's first gesture recognizer is taken to be the long press; this extra action
    // samples the picture when the press begins.
    auto& press = *picture->gestureRecognizers().at(0);
    bool sawPhoto = false;
    press.addAction([&](ui::GestureRecognizer& gesture) {
        if (gesture.state() == ui::GestureState::began)
            sawPhoto = shown() == model().originImage();
    });
    ASSERT_TRUE(driver.longPress(*picture, 0.8));
    EXPECT_TRUE(sawPhoto);
    // After the finger lifts, the filtered look is back.
    EXPECT_EQ(shown(), filtered);
}

TEST_F(FilterImageVCTest, ThreeSaveTapsATenthApartSaveOnePicture) {
    open();
    choose(1);
    // Taps land at 0, 0.1 and 0.2 s, and the clock ends at 0.3, only 0.1 after the last tap, so
    // the debouncer still holds the save.
    for (int tap = 0; tap < 3; ++tap) {
        tapSave();
        clock.advance(0.1);
    }
    EXPECT_TRUE(editor->debouncer);
    EXPECT_TRUE(albumAssets().empty()) << "nothing before 0.25 s after the last tap";
    // Another 0.2 puts the clock 0.3 after the last tap, past the 0.25 quiet time. The save runs
    // once and the debouncer is released.
    clock.advance(0.2);
    waitUntil([&] { return !albumAssets().empty(); });
    waitUntil([&] { return navigation->topViewController() != editor; });
    EXPECT_EQ(albumAssets().size(), 1u);
    EXPECT_FALSE(editor->debouncer);
}

TEST_F(FilterImageVCTest, ADisappearingScreenDropsAPendingSave) {
    open();
    choose(1);
    tapSave();
    clock.advance(0.1);
    // The pop comes 0.1 after the tap, inside the quiet time. A full second later the debouncer is
    // gone and nothing has been saved.
    navigation->popViewController(false);
    clock.advance(1);
    EXPECT_FALSE(editor->debouncer);
    EXPECT_TRUE(albumAssets().empty());
}

TEST_F(FilterImageVCTest, PhotoOf1200By900IsSavedAtThatPixelSize) {
    open(editorstest::rampPicture(1200, 900, {0.1, 0.5, 0.3, 1}, {0.9, 0.8, 0.2, 1}));
    choose(1);
    tapSave();
    clock.advance(FilterImageVC::saveDelay);
    ASSERT_TRUE(waitUntil([&] { return !albumAssets().empty(); }));
    EXPECT_EQ(albumAssets().at(0).pixelWidth(), 1200);
    EXPECT_EQ(albumAssets().at(0).pixelHeight(), 900);
}

TEST_F(FilterImageVCTest, ResultScreenGetsThePictureOnDisplay) {
    open();
    choose(1);
    const auto displayed = shown();
    tapSave();
    clock.advance(FilterImageVC::saveDelay);
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != editor; }));
    clock.advance(0.5);
    auto result = std::dynamic_pointer_cast<ResultImageVC>(navigation->topViewController());
    ASSERT_TRUE(result);
    // The result screen gets the very image object that was shown, and both bar buttons are
    // enabled again once the editor has been left.
    EXPECT_EQ(result->imageResult, displayed);
    EXPECT_TRUE(editor->navigationItem()->leftBarButtonItem()->isEnabled());
    EXPECT_TRUE(editor->navigationItem()->rightBarButtonItem()->isEnabled());
}

TEST_F(FilterImageVCTest, RefusedAccessShowsSaveFailedAndEnablesTheButtonsAgain) {
    open();
    choose(1);
    // Access is denied before the tap, so the save takes the failure path.
    photos::PhotoLibrary::setAuthorizationStatus(photos::AuthorizationStatus::denied);
    tapSave();
    clock.advance(FilterImageVC::saveDelay);
    // While the save runs, the left item and the first right item are disabled, but Add Frame at
    // index 1 stays enabled.
    EXPECT_FALSE(editor->navigationItem()->leftBarButtonItem()->isEnabled());
    EXPECT_FALSE(editor->navigationItem()->rightBarButtonItem()->isEnabled());
    EXPECT_TRUE(editor->navigationItem()->rightBarButtonItems().at(1)->isEnabled());
    // The look runs on the photo off the main thread before the album asks.
    ASSERT_TRUE(waitUntil(
        [&] { return window->rootViewController()->presentedViewController() != nullptr; }));
    clock.advance(0.5);
    ASSERT_TRUE(driver.chooseAction("OK")); // "Request Photo Access"
    clock.advance(0.5);
    // After OK on the first alert, a second alert reports the failure; the buttons are enabled
    // again and the editor stays on top.
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(
        window->rootViewController()->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Save Failed");
    EXPECT_EQ(alert->message(), "Failed to save image!");
    EXPECT_TRUE(editor->navigationItem()->leftBarButtonItem()->isEnabled());
    EXPECT_TRUE(editor->navigationItem()->rightBarButtonItem()->isEnabled());
    EXPECT_EQ(navigation->topViewController(), editor);
}

// The screen shows what its controls say: coming back from the result or the frame
// screen keeps the applied look, and Add Frame then frames it.
TEST_F(FilterImageVCTest, ReturningKeepsTheAppliedLookAndAddFrameFramesIt) {
    open();
    choose(1);
    const auto look = shown();
    ASSERT_NE(look, model().originImage());
    // Each entry leaves the editor one way. Both must come back to the same look, the same marked
    // item and no loading overlay.
    const std::pair<const char*, std::function<void()>> leaves[] = {
        {"after SAVE",
         [&] {
             tapSave();
             clock.advance(FilterImageVC::saveDelay);
             ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != editor; }));
         }},
        {"after Add Frame",
         [&] {
             editor->showPictureFrameVC();
         }},
    };
    for (const auto& [label, leave] : leaves) {
        leave();
        clock.advance(0.5);
        ASSERT_NE(navigation->topViewController(), editor) << label;
        navigation->popViewController(false);
        // Whatever background work the return might start has its chance to land.
        clock.advance(0.5);
        waitUntil([] { return true; });
        EXPECT_EQ(shown(), look) << label;
        EXPECT_EQ(model().filteredImageFinalResult, look) << label;
        EXPECT_EQ(editor->indexRowSelected, (ui::IndexPath{0, 1})) << label;
        EXPECT_FALSE(editor->view()->viewWithTag(FilterImageVC::LOADING_ADS_POPUP_TAG)) << label;
    }
    // After both returns, Add Frame hands the frame screen the same look.
    editor->showPictureFrameVC();
    clock.advance(0.5);
    auto frames = std::dynamic_pointer_cast<PictureFrameVC>(navigation->topViewController());
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->imageSeleted, look);
}

TEST_F(FilterImageVCTest, AddFrameOpensTheFrameScreenWithThePictureOnDisplay) {
    open();
    choose(1);
    auto addFrame = editor->navigationItem()->rightBarButtonItems().at(1);
    ASSERT_TRUE(driver.tapBarButtonItem(*addFrame));
    clock.advance(0.5);
    auto frames = std::dynamic_pointer_cast<PictureFrameVC>(navigation->topViewController());
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->imageSeleted, shown());
}

TEST_F(FilterImageVCTest, BackWithoutAnAdLeavesAtOnce) {
    open();
    // The left bar item leaves the screen; with no ad loaded, the pop lands on the home screen
    // within 0.5 s.
    ASSERT_TRUE(driver.tapBarButtonItem(*editor->navigationItem()->leftBarButtonItem()));
    clock.advance(0.5);
    EXPECT_EQ(navigation->topViewController(), homeScreen);
}

TEST_F(FilterImageVCTest, ALargePhotoIsCoveredWhileItIsShrunk) {
    // Noise does not compress: well over 6 MiB as PNG.
    auto bitmap = graphics::Bitmap::make(1800, 1200, graphics::AlphaInfo::noneSkipFirst);
    // A fixed seed of 7 makes every run produce the same noise.
    std::uint32_t state = 7;
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1800 * 4; ++x) {
            // This is a linear congruential step. Its top byte fills each colour byte, and every
            // fourth byte is set to 255.
            state = state * 1664525u + 1013904223u;
            bitmap->row(y)[x] = (x % 4 == 3) ? 255 : static_cast<std::uint8_t>(state >> 24);
        }
    auto photo = graphics::Image::make(std::move(bitmap));
    // The screen is pushed by hand instead of through openEditor, so the overlay can be checked
    // before preparation ends.
    auto screen = instantiate<FilterImageVC>("FilterImageVC");
    screen->imageSeleted = photo;
    navigation->pushViewController(screen, false);
    settle();
    // While the large photo is being shrunk, the screen carries the loading overlay and a view
    // titled as below.
    auto overlay = screen->view()->viewWithTag(FilterImageVC::LOADING_ADS_POPUP_TAG);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(driver.viewWithTitle("Proccessing Image"));
    ASSERT_TRUE(waitUntil([&] { return screen->imageSeleted != photo; }));
    settle();
    // Once imageSeleted has been replaced, the overlay is gone and the image view shows the shrunk
    // photo.
    EXPECT_FALSE(screen->view()->viewWithTag(FilterImageVC::LOADING_ADS_POPUP_TAG));
    EXPECT_EQ(screen->filteredImageView.lock()->image(), screen->imageSeleted);
}

TEST(RemoveSubviews, TakesEveryDirectSubviewWithTheTagAndNothingDeeper) {
    auto parent = std::make_shared<ui::View>();
    auto first = std::make_shared<ui::View>();
    auto other = std::make_shared<ui::View>();
    auto second = std::make_shared<ui::View>();
    auto nested = std::make_shared<ui::View>();
    // Two direct children and one grandchild share tag 145; only the two direct children may be
    // removed.
    for (auto& view : {first, second, nested})
        view->setTag(145);
    other->setTag(3);
    parent->addSubview(first);
    parent->addSubview(other);
    parent->addSubview(second);
    other->addSubview(nested);
    editors::removeSubviews(*parent, 145);
    ASSERT_EQ(parent->subviews().size(), 1u);
    EXPECT_EQ(parent->subviews().front(), other);
    // The grandchild keeps its place under other, so the removal does not descend.
    EXPECT_EQ(nested->superview(), other);
}

} // namespace
