// Pictures named by a configuration or a person may be anything on the disk; a
// pipe, a device or a folder is refused at once instead of being waited on.
#include "platform/foundation/Home.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/SvgImage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(NonRegularFileTest, DecodersRefusePipesDevicesAndFolders) {
    const auto folder = foundation::homeDirectory() / "NonRegularFiles";
    fs::create_directories(folder / "folder.png");
    ASSERT_EQ(::mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe.svg").c_str(), 0600), 0);
    for (const fs::path& path :
         {folder / "pipe.png", fs::path("/dev/zero"), folder / "folder.png"}) {
        const auto image = graphics::decodeImageFile(path);
        ASSERT_FALSE(image) << path;
        EXPECT_NE(image.error().message.find("not a regular file"), std::string::npos)
            << image.error().message;
    }
    for (const fs::path& path : {folder / "pipe.svg", fs::path("/dev/zero")}) {
        const auto image = graphics::renderSvgFile(path, 1);
        ASSERT_FALSE(image) << path;
        EXPECT_EQ(image.error().kind, foundation::ErrorKind::unsupported) << image.error().message;
    }
    fs::remove_all(folder);
}

} // namespace
