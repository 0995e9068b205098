//===- platform/adsdk/EmbeddedAdSource.h - House ads served from the bundle -===//
//
// The default ad source, so the program shows ads offline and out of the
// box: an ad inventory (a JSON file, {"ads": [creative, ...]} as AdCreative.h
// describes) whose pictures sit beside it, served locally.
//
// Each fetch takes the next creative of the inventory that serves the format,
// in turn, and fills with probability `fillRate` (drawn from a generator seeded
// with `seed`, so a run is repeatable); an unfilled fetch answers no fill.
// Answers arrive `latencySeconds` after the fetch on the dispatch clock, the
// way a network answer would take a moment, or once the creative's pictures
// are decoded if that takes longer. Pictures are decoded on a global queue,
// once per file, and kept, starting from the main loop's next turn so that a
// frame drawn in the turn of the fetch (the first, at start) never waits for
// them. Fetch on the main queue.
//
// A creative of the inventory that cannot be read is left out with a console
// line; an inventory that cannot be read at all makes no source.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/adsdk/AdSource.h"
#include "platform/dispatch/Clock.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>

namespace adsdk {

struct EmbeddedAdSourceOptions {
    std::filesystem::path inventory;
    dispatch::Seconds latencySeconds = 0.3;
    double fillRate = 1;
    std::uint32_t seed = 1;
};

class EmbeddedAdSource final : public AdSource,
                               public std::enable_shared_from_this<EmbeddedAdSource> {
public:
    static foundation::Result<std::shared_ptr<EmbeddedAdSource>>
    make(EmbeddedAdSourceOptions options);

    void fetch(const AdFetch& fetch, AdFetchCompletion completion) override;

    const std::vector<CreativeDescription>& creatives() const { return m_creatives; }

    EmbeddedAdSource(EmbeddedAdSourceOptions options, std::vector<CreativeDescription> creatives);

private:
    // The creative the next fetch of `format` shows, or none for no fill.
    const CreativeDescription* choose(AdFormat format);
    foundation::Result<graphics::ImagePtr> picture(const std::string& reference);
    foundation::Result<AdCreative> assemble(const CreativeDescription& description,
                                            AdFormat format);

    EmbeddedAdSourceOptions m_options;
    std::vector<CreativeDescription> m_creatives;
    std::mutex m_mutex;
    std::mt19937 m_random;
    std::map<AdFormat, std::size_t> m_next;
    std::map<std::string, graphics::ImagePtr> m_pictures;
};

} // namespace adsdk
