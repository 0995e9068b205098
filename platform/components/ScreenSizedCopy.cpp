#include "platform/components/ScreenSizedCopy.h"

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace components {

namespace {

void averageRows(const graphics::Bitmap& source, graphics::Bitmap& target, int k, int firstRow,
                 int endRow) {
    const int width = target.width();
    const unsigned area = static_cast<unsigned>(k * k);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(width) * 4);
    for (int y = firstRow; y < endRow; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int dy = 0; dy < k; ++dy) {
            const std::uint8_t* in = source.row(y * k + dy);
            for (int x = 0; x < width; ++x) {
                std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * 4];
                for (int dx = 0; dx < k; ++dx, in += 4) {
                    sum[0] += in[0];
                    sum[1] += in[1];
                    sum[2] += in[2];
                    sum[3] += in[3];
                }
            }
        }
        std::uint8_t* out = target.row(y);
        for (std::size_t i = 0; i < sums.size(); ++i)
            out[i] = static_cast<std::uint8_t>((sums[i] + area / 2) / area);
    }
}

} // namespace

graphics::ImagePtr screenSizedCopy(const graphics::ImagePtr& image, graphics::Size pixels) {
    if (!image || !image->bitmap() || pixels.isEmpty())
        return image;
    const auto upright = image->pixelSize();
    const int k =
        static_cast<int>(std::min(upright.width / pixels.width, upright.height / pixels.height));
    if (k < 2)
        return image;
    const auto stored = image->bitmap();
    if (!stored)
        return image;
    const auto& source = *stored;
    auto target = graphics::Bitmap::makeUninitialized(source.width() / k, source.height() / k,
                                                      source.alphaInfo());
    if (!target)
        return image;
    const int rows = target->height();
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1,
                                   std::max(1, rows / 64));
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w)
        threads.emplace_back(averageRows, std::cref(source), std::ref(*target), k,
                             rows * w / workers, rows * (w + 1) / workers);
    averageRows(source, *target, k, 0, rows / workers);
    for (auto& thread : threads)
        thread.join();
    // The copy covers the same points: its scale shrinks with its pixels.
    return graphics::Image::make(std::move(target), image->scale() / k, image->orientation());
}

} // namespace components
