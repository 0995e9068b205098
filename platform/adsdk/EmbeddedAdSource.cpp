/*
 * Serves ads from a local JSON inventory. `make` reads and checks the file once, keeps each
 * creative that parses and drops the rest with a console line. Each `fetch` starts a latency timer
 * on the main queue and picks a creative under the mutex with `choose`. If one is picked, `fetch`
 * moves to a global queue to build it through `assemble`, which loads pictures through the cached
 * `picture`. A shared PendingAnswer joins the timer and the built creative, so the completion runs
 * on the main queue only once both are in.
 */
#include "platform/adsdk/EmbeddedAdSource.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/JsonReading.h"

#include <algorithm>

namespace adsdk {

namespace {

// The caps are 1 MiB for the inventory file and 16 MiB for each picture file.
constexpr std::size_t maximumInventoryBytes = 1 << 20;
constexpr std::size_t maximumPictureBytes = 16 << 20;

} // namespace

foundation::Result<std::shared_ptr<EmbeddedAdSource>>
EmbeddedAdSource::make(EmbeddedAdSourceOptions options) {
    const auto read =
        foundation::readJsonFile(options.inventory, {.maxBytes = maximumInventoryBytes});
    // A read failure is returned prefixed with "the ad inventory: ", so no source is made.
    if (!read)
        return read.error().prefixed("the ad inventory: ");
    const auto& json = read.value();
    // The top level must be an object whose "ads" is an array; anything else is a corrupt-kind
    // error naming the file's path.
    if (!json.is_object() || !json.contains("ads") || !json["ads"].is_array())
        return foundation::Error{foundation::ErrorKind::corrupt, "the ad inventory " +
                                                                     options.inventory.string() +
                                                                     " is not {\"ads\": [...]}"};
    std::vector<CreativeDescription> creatives;
    // A failing entry is skipped, not fatal. An inventory where every entry fails still makes a
    // source, and each of its fetches answers no fill because `choose` finds nothing serving.
    for (const auto& entry : json["ads"]) {
        auto creative = parseCreative(entry);
        if (!creative) {
            foundation::consolePrint("Ads: an ad of the inventory is left out: " +
                                     creative.error().message);
            continue;
        }
        creatives.push_back(std::move(creative).value());
    }
    return std::make_shared<EmbeddedAdSource>(std::move(options), std::move(creatives));
}

EmbeddedAdSource::EmbeddedAdSource(EmbeddedAdSourceOptions options,
                                   std::vector<CreativeDescription> creatives)
    : m_options(std::move(options)), m_creatives(std::move(creatives)), m_random(m_options.seed) {
}

const CreativeDescription* EmbeddedAdSource::choose(AdFormat format) {
    std::lock_guard lock(m_mutex);
    std::uniform_real_distribution<double> draw(0, 1);
    // The fill draw comes before the format check and does not advance the rotation. The draw lies
    // in [0, 1), so fillRate 1 always fills, fillRate 0 never does, and 0.7 leaves about three
    // fetches in ten unfilled.
    if (draw(m_random) >= m_options.fillRate)
        return nullptr;
    std::vector<const CreativeDescription*> serving;
    for (const auto& creative : m_creatives) {
        if (checkServes(creative, format))
            serving.push_back(&creative);
    }
    if (serving.empty())
        return nullptr;
    // This is a round robin kept per format. With three serving creatives and a counter at 4,
    // `choose` picks serving[1] and leaves the counter at 5; banner and native fetches rotate
    // independently.
    auto& next = m_next[format];
    const auto* chosen = serving[next % serving.size()];
    ++next;
    return chosen;
}

foundation::Result<graphics::ImagePtr> EmbeddedAdSource::picture(const std::string& reference) {
    {
        std::lock_guard lock(m_mutex);
        if (const auto known = m_pictures.find(reference); known != m_pictures.end())
            return known->second;
    }
    // Normalizing keeps references inside the inventory's folder. "a/../b.png" becomes "b.png" and
    // is read. "/x.png", "" and "../x.png" are refused as invalid input.
    const auto relative = std::filesystem::path(reference).lexically_normal();
    if (relative.is_absolute() || relative.empty() || *relative.begin() == "..")
        return foundation::Error{foundation::ErrorKind::invalidInput,
                                 "the ad's picture " + reference + " is outside the inventory"};
    auto bytes =
        foundation::readFile(m_options.inventory.parent_path() / relative, maximumPictureBytes);
    if (!bytes)
        return bytes.error().prefixed("the ad's picture " + reference + ": ");
    auto decoded = VELMORA_TRY(decodeCreativeImage(bytes.value(), reference));
    // Only pictures that decode reach the cache, so a failing picture is read and decoded again on
    // each request.
    std::lock_guard lock(m_mutex);
    m_pictures.emplace(reference, decoded);
    return decoded;
}

foundation::Result<AdCreative> EmbeddedAdSource::assemble(const CreativeDescription& description,
                                                          AdFormat format) {
    // `assemble` routes picture loading through `picture`, so a build uses the cache and the
    // folder check. It runs on a global queue, which is why `picture` locks.
    return assembleCreative(description, format,
                            [this](const std::string& reference) { return picture(reference); });
}

namespace {

// An answer is handed over once both the latency has passed and the creative is
// ready, whichever comes last; both happen on the main queue.
struct PendingAnswer {
    std::optional<foundation::Result<AdCreative>> answer;
    bool due = false;
    AdFetchCompletion completion;

    // Both the timer and the answer's arrival call this. Whichever comes second finds `due` and
    // `answer` both set and delivers.
    void deliverWhenReady() {
        if (!due || !answer || !completion)
            return;
        auto finish = std::move(completion);
        // Nulling the completion after the move makes a later call return early, so delivery
        // happens at most once.
        completion = nullptr;
        finish(std::move(*answer));
    }
};

} // namespace

void EmbeddedAdSource::fetch(const AdFetch& fetch, AdFetchCompletion completion) {
    auto pending = std::make_shared<PendingAnswer>();
    pending->completion = std::move(completion);
    // The timer starts before the choice, so a no-fill answer also waits the full latency: with
    // 0.3 s, no fill arrives 0.3 s after the fetch.
    dispatch::mainQueue().asyncAfter(m_options.latencySeconds, [pending] {
        pending->due = true;
        pending->deliverWhenReady();
    });
    const auto* chosen = choose(fetch.format);
    if (!chosen) {
        pending->answer = noFillError();
        return;
    }
    // From the next turn of the main loop on: the frame being made when the fetch
    // comes (at start, the program's first) does not share the processor with the
    // decoding, which still ends long before the latency.
    dispatch::mainQueue().async([self = shared_from_this(), description = *chosen,
                                 format = fetch.format, pending]() mutable {
        // The copied description keeps the work independent of m_creatives. The captured `self`
        // keeps the source alive until decoding ends; `shared_from_this` requires shared
        // ownership, as `make` gives.
        dispatch::globalQueue(dispatch::QoS::userInitiated)
            .async([self = std::move(self), description = std::move(description), format,
                    pending = std::move(pending)]() mutable {
                auto answer = self->assemble(description, format);
                // The result returns to the main queue, where the timer also touches `pending`, so
                // `pending` changes on one thread only.
                dispatch::mainQueue().async([pending, answer = std::move(answer)]() mutable {
                    pending->answer = std::move(answer);
                    pending->deliverWhenReady();
                });
            });
    });
}

} // namespace adsdk
