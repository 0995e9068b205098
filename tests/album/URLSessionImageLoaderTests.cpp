// The default image loader: placeholder at once, the picture on the main queue,
// the placeholder kept on every kind of failure.
#include "album/ImageLoader.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/ui/views/ImageView.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/ScopedHome.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

// Wraps a blank bitmap of the given size in an image. The tests here compare only sizes and
// pointer identity, never pixel values.
graphics::ImagePtr picture(int width, int height) {
    return graphics::Image::make(graphics::Bitmap::make(width, height));
}

// Encodes a fresh picture as PNG bytes for the server routes and the disk file. value() is taken
// directly, so a failed encode would not be reported here.
std::string pngBytes(int width, int height) {
    auto data = graphics::encodePng(*picture(width, height));
    return std::string(data.value().asStringView());
}

// Each test gets its own loopback server, home folder, image view and 2 x 2 placeholder. The
// placeholder's pointer is what the tests compare the view's image against, so it is made once per
// fixture.
struct LoaderTest : ::testing::Test {
    nettest::LoopbackServer server;
    foundation::testing::ScopedHome home;
    std::shared_ptr<ui::ImageView> imageView = std::make_shared<ui::ImageView>();
    graphics::ImagePtr placeholder = picture(2, 2);
    URLSessionImageLoader loader;

    LoaderTest() {
        // Three routes: a 30 x 20 PNG, a text body, and a 404 whose body is still a valid 4 x 4
        // PNG. The failure test expects no image from the 404, so a pass shows the loader rejects
        // on status even when the body would decode.
        server.server.Get("/photo.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(pngBytes(30, 20), "image/png");
        });
        server.server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("not a picture", "text/plain");
        });
        server.server.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(pngBytes(4, 4), "image/png");
        });
        // Routes are registered before start, so every request a test makes finds them.
        server.start();
    }

    // Filled by the completion. shownWhenAnswered records the view's image at the moment the
    // callback runs, which shows whether the view was filled before the completion was called.
    struct Answer {
        bool arrived = false;
        bool onMainThread = false;
        graphics::ImagePtr image;
        graphics::ImagePtr shownWhenAnswered;
    };

    // Loads and runs the main loop until the answer arrives.
    Answer load(const foundation::Url& url) {
        // Held by shared_ptr because the callback captures it and may run after loadImage has
        // returned; the run loop below polls arrived through it.
        auto answer = std::make_shared<Answer>();
        loader.loadImage(url, placeholder, imageView, [this, answer](graphics::ImagePtr image) {
            answer->arrived = true;
            answer->onMainThread = dispatch::isMainThread();
            answer->image = std::move(image);
            answer->shownWhenAnswered = imageView->image();
        });
        // Checked right after loadImage returns and before the main loop turns, so the placeholder
        // has to be set synchronously.
        EXPECT_EQ(imageView->image(), placeholder) << "the placeholder shows at once";
        // The callback is expected on the main queue, so the main loop must turn for it to run at
        // all.
        dispatch::RunLoop::main().runUntil([&] { return answer->arrived; });
        return *answer;
    }
};

TEST_F(LoaderTest, APictureOverHttpReplacesThePlaceholderOnTheMainQueue) {
    const Answer answer = load(*foundation::Url::parse(server.url("/photo.png")));
    ASSERT_TRUE(answer.arrived);
    EXPECT_TRUE(answer.onMainThread);
    ASSERT_TRUE(answer.image);
    // 30 x 20 matches the /photo.png route, so the decoded body came back and not the 2 x 2
    // placeholder.
    EXPECT_EQ(answer.image->pixelSize(), (graphics::Size{30, 20}));
    // The view already shows the loaded image when the callback runs, so filling the view comes
    // before the completion.
    EXPECT_EQ(answer.shownWhenAnswered, answer.image);
}

TEST_F(LoaderTest, APictureFileLoadsFromDisk) {
    const auto path = home.folder() / "local.png";
    // The temporary ofstream flushes and closes at the end of this statement, before load reads
    // the file.
    std::ofstream(path, std::ios::binary) << pngBytes(5, 7);
    const Answer answer = load(foundation::Url::fileURL(path));
    ASSERT_TRUE(answer.image);
    EXPECT_EQ(answer.image->pixelSize(), (graphics::Size{5, 7}));
    EXPECT_EQ(imageView->image(), answer.image);
}

struct FailureCase {
    const char* name;
    const char* path;
};

class LoaderFailureTest : public LoaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoaderFailureTest, KeepsThePlaceholderAndAnswersNothing) {
    // A path starting with / becomes a server address. "file" becomes a file URL to a file that is
    // never written. Anything else, here the ftp address, is parsed as it stands.
    std::string address = GetParam().path;
    if (address.starts_with("/"))
        address = server.url(address);
    else if (address == "file")
        address = foundation::Url::fileURL(home.folder() / "absent.png").absoluteString();
    const Answer answer = load(*foundation::Url::parse(address));
    // Even on failure the callback must arrive, on the main thread, with a null image, and the
    // placeholder must stay in the view.
    ASSERT_TRUE(answer.arrived);
    EXPECT_TRUE(answer.onMainThread);
    EXPECT_FALSE(answer.image);
    EXPECT_EQ(imageView->image(), placeholder);
}

// The name field of each case becomes that instantiation's test name suffix.
INSTANTIATE_TEST_SUITE_P(Failures, LoaderFailureTest,
                         ::testing::Values(FailureCase{"httpError", "/missing.png"},
                                           FailureCase{"notAPicture", "/text"},
                                           FailureCase{"missingFile", "file"},
                                           FailureCase{"unsupportedScheme", "ftp://host/a.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Drops the fixture's only handle on the view before the answer arrives. The callback must still
// receive the picture, and the view must be gone afterwards.
TEST_F(LoaderTest, AnImageViewGoneMeanwhileIsNotFilled) {
    std::weak_ptr<ui::ImageView> weak = imageView;
    bool arrived = false;
    graphics::ImagePtr loaded;
    // A null placeholder is passed; this test checks only the callback and the view's lifetime.
    loader.loadImage(*foundation::Url::parse(server.url("/photo.png")), nullptr, imageView,
                     [&](graphics::ImagePtr image) {
                         arrived = true;
                         loaded = std::move(image);
                     });
    imageView.reset();
    dispatch::RunLoop::main().runUntil([&] { return arrived; });
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(loaded);
    // Expired after the answer means the loader held no strong reference to the view once it
    // completed.
    EXPECT_TRUE(weak.expired());
}

} // namespace
