//===- tests/effects/EffectsTestSupport.h - Fixtures for the effects tests ===//
//
// Small solid-colour pictures, a throw-away bundle the catalogue and the image
// assets can be read from, and a compact way to write catalogue steps in code.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/CatalogueRecords.h"
#include "effects/FilterDataModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFiles.h"
#include "platform/graphics/ImageEncoder.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace effectstest {

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// An opaque picture of one colour.
inline graphics::ImagePtr solidPicture(int width, int height, Rgb colour, double scale = 1) {
    auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = bitmap->row(y) + 4 * x;
            p[0] = static_cast<std::uint8_t>(colour.b);
            p[1] = static_cast<std::uint8_t>(colour.g);
            p[2] = static_cast<std::uint8_t>(colour.r);
            p[3] = 255;
        }
    return graphics::Image::make(std::move(bitmap), scale);
}

inline graphics::ImagePtr greyPicture(int level) {
    return solidPicture(8, 6, {level, level, level});
}

inline Rgb centreColour(const graphics::Image& image) {
    const auto& bitmap = *image.bitmap();
    const std::uint8_t* p = bitmap.row(bitmap.height() / 2) + 4 * (bitmap.width() / 2);
    return {p[2], p[1], p[0]};
}

// Within one 8-bit step per channel: each operation rounds to 8 bits.
inline void expectColourNear(Rgb actual, Rgb expected) {
    EXPECT_NEAR(actual.r, expected.r, 1) << actual;
    EXPECT_NEAR(actual.g, expected.g, 1) << actual;
    EXPECT_NEAR(actual.b, expected.b, 1) << actual;
}

inline Property number(std::string name, float value) {
    return Property{.propertyName = std::move(name), .valueFloat = value};
}

inline Property text(std::string name, std::string value) {
    return Property{.propertyName = std::move(name), .valueString = std::move(value)};
}

inline Property bare(std::string name) {
    return Property{.propertyName = std::move(name)};
}

inline FilterData step(std::string name, std::vector<Property> properties = {}) {
    return FilterData{std::move(name), std::move(properties)};
}

inline FilterDataModelPtr filterWith(std::optional<DefaultFilters> defaults,
                                     std::optional<std::vector<FilterData>> custom = {}) {
    return std::make_shared<FilterDataModel>(1, "Fixture", "thumb_fixture", std::move(defaults),
                                             std::move(custom));
}

// A bundle in a temporary folder that is the main bundle while it lives. Image
// assets are cached by name for the whole process, so every asset gets a name
// no other test uses.
class FixtureBundle {
public:
    FixtureBundle() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-effects-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        std::filesystem::create_directories(m_root / "assets" / "images");
        foundation::Bundle::setMainBundleDirectory(m_root);
    }
    ~FixtureBundle() {
        foundation::Bundle::setMainBundleDirectory(VELMORA_BUNDLE_DIR);
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    FixtureBundle(const FixtureBundle&) = delete;
    FixtureBundle& operator=(const FixtureBundle&) = delete;

    // Adds an image asset and answers its (unique) name.
    std::string addImage(const std::string& base, const graphics::ImagePtr& picture) {
        static int counter = 0;
        const std::string name = base + "_" + std::to_string(++counter);
        writeFile("assets/images/" + name + ".png", graphics::encodePng(*picture).value());
        return name;
    }
    std::string addGreyImage(const std::string& base, int level) {
        return addImage(base, greyPicture(level));
    }
    // A name no asset has.
    static std::string missingName() {
        static int counter = 0;
        return "missing_asset_" + std::to_string(++counter);
    }

    void writeFile(const std::string& relativePath, const foundation::Data& data) {
        ASSERT_TRUE(foundation::writeAtomically(m_root / relativePath, data).ok());
    }
    void writeText(const std::string& relativePath, std::string_view text) {
        writeFile(relativePath, foundation::Data::fromString(text));
    }
    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

} // namespace effectstest
