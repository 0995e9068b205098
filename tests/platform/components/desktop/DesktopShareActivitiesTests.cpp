// The share sheet on a Linux desktop: the pictures folder under names nothing
// uses, the hand-overs to xdg-open and xdg-email (started through a fake
// launcher), the copied path, and what is hidden where it cannot work.
#include "platform/components/desktop/DesktopShareActivities.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/ImageRenderer.h"
#include "platform/ui/app/Pasteboard.h"
#include "tests/support/ScopedHome.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using components::desktopActivityType::copyFilePath;
using components::desktopActivityType::email;
using components::desktopActivityType::openInAnotherApp;

// A 4 x 3 image filled with one colour: just enough for a picture item on the sheet.
graphics::ImagePtr picture(graphics::Color colour) {
    return graphics::ImageRenderer({4, 3}, {1, true}).image([&](graphics::GraphicsContext& c) {
        c.fill(graphics::Rect::make(0, 0, 4, 3), colour);
    });
}

// The fake services record each launched command and copied text instead of touching the desktop.
// They report a program as startable only while its name is in available, and they point the
// pictures and hand-over folders into a scoped home.
struct DesktopShareTest : testing::Test {
    foundation::testing::ScopedHome home;
    std::filesystem::path pictures = home.folder() / "Pictures";
    std::filesystem::path handOver = home.folder() / "handed";
    std::vector<std::vector<std::string>> launched;
    std::vector<std::string> available{"xdg-open", "xdg-email"};
    std::vector<std::string> clipboard;

    // The pictures folder exists from the start, so a save needs no folder creation.
    DesktopShareTest() { std::filesystem::create_directories(pictures); }
    // Clears the system activities that installDesktopShareActivities set up, so later tests start
    // without them.
    ~DesktopShareTest() override { ui::ActivityViewController::setSystemActivities({}); }

    // Reinstalls the desktop activities with fresh fakes on each call, then builds a sheet with no
    // application activities of its own. Its list therefore holds only the installed system
    // activities that accept the items.
    std::shared_ptr<ui::ActivityViewController> sheet(std::vector<ui::ActivityItem> items) {
        components::DesktopShareServices services;
        // Every launch reports success, so a test sees only the command line asked for.
        services.launch = [this](const std::vector<std::string>& command) {
            launched.push_back(command);
            return true;
        };
        // Reads available when asked, so a test can change it before building a sheet.
        services.canStart = [this](const std::string& program) {
            return std::ranges::find(available, program) != available.end();
        };
        services.picturesFolder = [this] {
            return pictures;
        };
        services.handOverFolder = [this] {
            return handOver;
        };
        services.copyToClipboard = [this](const std::string& text) {
            clipboard.push_back(text);
        };
        components::installDesktopShareActivities(services);
        return std::make_shared<ui::ActivityViewController>(
            std::move(items), std::vector<std::shared_ptr<ui::Activity>>{});
    }
    // Titles in the order the sheet offers them.
    static std::vector<std::string> titles(ui::ActivityViewController& sheet) {
        std::vector<std::string> found;
        for (const auto& activity : sheet.availableActivities())
            found.push_back(activity->title());
        return found;
    }
};

TEST_F(DesktopShareTest, OffersWhatWorksHereAndNothingOfThePhone) {
    const struct {
        const char* label;
        std::vector<std::string> programs;
        bool withPicture;
        std::vector<std::string> offered;
    } cases[] = {
        {"a picture, both programs",
         {"xdg-open", "xdg-email"},
         true,
         {"Save to Pictures", "Open in Another App", "E-mail", "Copy File Path", "Copy"}},
        {"a picture, no xdg-utils", {}, true, {"Save to Pictures", "Copy File Path", "Copy"}},
        {"a link, both programs", {"xdg-open", "xdg-email"}, false, {"E-mail", "Copy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Set before sheet() so the installed activities see this case's programs.
        available = c.programs;
        auto shared =
            c.withPicture
                ? sheet({picture(graphics::Color{1, 0, 0, 1})})
                : sheet({std::string("Velmora"), *foundation::Url::parse("https://velmora.app")});
        EXPECT_EQ(titles(*shared), c.offered);
    }
}

TEST_F(DesktopShareTest, SaveToPicturesNeverOverwritesAndSaysWhere) {
    // The same picture is saved twice. The second save must take the name with " 2" before the
    // extension rather than overwrite the first.
    for (const char* name : {"Velmora.png", "Velmora 2.png"}) {
        SCOPED_TRACE(name);
        auto shared = sheet({picture(graphics::Color{0, 0, 1, 1})});
        ASSERT_TRUE(shared->performActivity(ui::activityType::saveToFiles));
        const auto file = pictures / name;
        EXPECT_TRUE(graphics::decodeImageFile(file)) << "a PNG the person can open";
        const auto activities = ui::ActivityViewController::systemActivities();
        // The first system activity's message must give the full path just written.
        EXPECT_EQ(activities.front()->completionMessage(), "Saved to " + file.string());
    }
    // Saving starts no program.
    EXPECT_TRUE(launched.empty());
}

TEST_F(DesktopShareTest, HandOversStartTheDesktopsPrograms) {
    auto shared = sheet({picture(graphics::Color{0, 1, 0, 1})});
    // The picture is written into the hand-over folder, and that path alone is passed to xdg-open.
    ASSERT_TRUE(shared->performActivity(openInAnotherApp));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0],
              (std::vector<std::string>{"xdg-open", (handOver / "Velmora.png").string()}));
    EXPECT_TRUE(std::filesystem::exists(handOver / "Velmora.png"));

    // The earlier hand-over file is still there, so this one gets the " 2" name. The text item
    // becomes the body and the subject follows the sheet's setting, in the argument order checked
    // below.
    auto mail = sheet({picture(graphics::Color{0, 1, 0, 1}), std::string("Made with Velmora")});
    mail->setSubject("My sketch");
    ASSERT_TRUE(mail->performActivity(email));
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[1], (std::vector<std::string>{"xdg-email", "--subject", "My sketch",
                                                     "--body", "Made with Velmora", "--attach",
                                                     (handOver / "Velmora 2.png").string()}));
}

TEST_F(DesktopShareTest, CopyFilePathSavesThePictureAndCopiesWhereItIs) {
    auto shared = sheet({picture(graphics::Color{1, 1, 0, 1})});
    // Copy File Path saves into the pictures folder, not the hand-over folder, and copies exactly
    // that path.
    ASSERT_TRUE(shared->performActivity(copyFilePath));
    const auto file = pictures / "Velmora.png";
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(clipboard, std::vector<std::string>{file.string()});
}

TEST_F(DesktopShareTest, AFolderThatCannotBeWrittenIsSaidAndNothingCompletes) {
    // The pictures path now names a regular file, so saving into it must fail.
    pictures = home.folder() / "a-file";
    ASSERT_TRUE(foundation::writeAtomically(pictures, foundation::Data::fromString("x")));
    auto shared = sheet({picture(graphics::Color{1, 1, 0, 1})});
    std::optional<bool> completed;
    shared->setCompletionWithItemsHandler(
        [&](std::optional<ui::ActivityType>, bool done) { completed = done; });
    // The activity still runs, but the completion handler is told false and the message starts
    // with the fixed failure text.
    ASSERT_TRUE(shared->performActivity(ui::activityType::saveToFiles));
    EXPECT_EQ(completed, false);
    const auto said = ui::ActivityViewController::systemActivities().front()->completionMessage();
    EXPECT_TRUE(said.starts_with("The picture could not be saved: ")) << said;
}

} // namespace
