// Every look of the shipped catalogue must be its own: on a photo-like fixture,
// no two filters' pictures may be closer than `smallestMeanDifference`.
#include "effects/FilteredPicture.h"
#include "effects/ListSketchRefactor.h"
#include "effects/WorkingCopy.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Mean absolute difference per channel, in 8-bit steps. Two looks closer than
// this read as the same filter on a phone screen (a mere saturation or
// brightness nudge of one another); distinct looks on the fixture sit well
// above it.
constexpr double smallestMeanDifference = 12;

std::uint8_t byte(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// A photo-like picture: soft colour fields (skin, sky, foliage tones), a
// brightness ramp, a dark disc and a bright bar with hard edges, and fine stripes.
graphics::ImagePtr photoFixture() {
    constexpr int width = 300, height = 200;
    auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap->row(y);
        for (int x = 0; x < width; ++x) {
            const double u = x / double(width), v = y / double(height);
            double r = 0.55 + 0.35 * std::sin(6.0 * u + 0.5) * std::cos(3.0 * v);
            double g = 0.5 + 0.3 * std::sin(4.0 * v + 2.0 * u + 1.0);
            double b = 0.45 + 0.4 * std::cos(5.0 * u - 3.0 * v);
            const double ramp = 0.35 + 0.65 * u;
            r *= ramp, g *= ramp, b *= ramp;
            if (std::hypot(x - 80.0, y - 110.0) < 45)
                r = 0.12, g = 0.1, b = 0.14;
            if (x > 170 && x < 270 && y > 30 && y < 60)
                r = 0.95, g = 0.9, b = 0.8;
            if (y > 150 && (x / 3) % 2 == 0)
                r *= 0.6, g *= 0.6, b *= 0.6;
            row[4 * x] = byte(b);
            row[4 * x + 1] = byte(g);
            row[4 * x + 2] = byte(r);
            row[4 * x + 3] = 255;
        }
    }
    return graphics::Image::make(std::move(bitmap));
}

double meanDifference(const graphics::Image& a, const graphics::Image& b) {
    const auto& first = *a.bitmap();
    const auto& second = *b.bitmap();
    EXPECT_EQ(first.width(), second.width());
    EXPECT_EQ(first.height(), second.height());
    double total = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            for (int channel = 0; channel < 3; ++channel)
                total += std::abs(first.row(y)[4 * x + channel] - second.row(y)[4 * x + channel]);
    return total / (3.0 * first.width() * first.height());
}

TEST(CatalogueDistinctnessTest, NoTwoFiltersLookAlike) {
    ListSketchRefactor::shared().loadFilters();
    const auto& catalogue = *ListSketchRefactor::shared().filters;
    const auto photo = workingCopy(photoFixture());
    std::vector<graphics::ImagePtr> looks;
    for (const auto& filter : catalogue) {
        looks.push_back(filteredPicture(*filter, photo));
        ASSERT_TRUE(looks.back()) << filter->name;
    }
    double closest = 255;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const double fromPhoto = meanDifference(*looks[i], *photo);
        EXPECT_GE(fromPhoto, smallestMeanDifference) << catalogue[i]->name << " vs the photo";
        for (std::size_t j = i + 1; j < looks.size(); ++j) {
            const double difference = meanDifference(*looks[i], *looks[j]);
            closest = std::min(closest, difference);
            EXPECT_GE(difference, smallestMeanDifference)
                << catalogue[i]->name << " vs " << catalogue[j]->name;
        }
    }
    RecordProperty("closest", std::to_string(closest));
}

} // namespace
