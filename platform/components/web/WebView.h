//===- platform/components/web/WebView.h - Showing a web page ------------------===//
//
// A view that loads a page from a URL request and shows it: headings,
// paragraphs, lists and links (WebDocument.h, WebPageView.h) in a vertical
// scroll view. A tap on a link loads its target the same way (a link to a
// scheme other than http, https or file goes to the application's open).
//
// Local pages. A file:// page is shown only from inside the local page folder
// (the main bundle's folder unless set otherwise), after resolving ".." and
// links on the disk; any other file:// address fails as a page that cannot be
// shown. A page that came from the network never leads to a local one: a tap
// on its file:// link does nothing.
//
// Loading. `load` reads a file:// address on a global queue, or fetches an
// http(s):// address through the program's HTTP client, then parses off the
// main queue. The request's time-out runs on the dispatch clock: when it
// passes first, loading ends with the message "The request timed out.". A page
// that cannot be read, answers with an error status, is not HTML, or is larger
// than `maximumPageBytes` also ends loading, with a plain message in place of
// the page. A new load replaces one still running; the old one's answer is
// dropped.
//
// The loading flag is observable by key path "loading": each observer hears
// every change, with the new value, in a block posted on the main queue after
// the change (never inside `load`). An observation lasts as long as its token.
//
// Main thread only.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/components/web/WebDocument.h"
#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"
#include "platform/ui/views/View.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {
class HttpTask;
}
namespace ui {
class ScrollView;
}

namespace components {

class WebPageView;

enum class URLRequestCachePolicy { useProtocolCachePolicy, reloadIgnoringLocalCacheData };

struct URLRequest {
    foundation::Url url;
    URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::useProtocolCachePolicy;
    double timeoutInterval = 60;
};

// Keeps an observation alive; dropping it ends the observation.
class KeyValueObservation {
public:
    virtual ~KeyValueObservation() = default;
    virtual void invalidate() = 0;
};

class WebView : public ui::View {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    static constexpr std::uint64_t defaultMaximumPageBytes = 4u << 20;

    // The view with its scroll view and page.
    static std::shared_ptr<WebView> make(graphics::Rect frame = {});
    WebView(ConstructionKey, graphics::Rect frame);
    ~WebView() override;

    void load(URLRequest request);
    void stopLoading();
    bool isLoading() const { return m_loading; }
    // The address of the page shown or being loaded.
    const std::optional<foundation::Url>& url() const { return m_url; }
    const std::string& title() const;
    const WebDocument& document() const;
    // The message shown instead of a page, when the last load failed.
    const std::optional<std::string>& errorMessage() const;

    const std::filesystem::path& localPageFolder() const { return m_localPageFolder; }
    void setLocalPageFolder(std::filesystem::path folder) { m_localPageFolder = std::move(folder); }

    std::uint64_t maximumPageBytes() const { return m_maximumBytes; }
    void setMaximumPageBytes(std::uint64_t bytes) { m_maximumBytes = bytes; }

    using ChangeHandler = std::function<void(WebView& view, bool newValue)>;
    // Observes "loading"; other key paths are accepted and never change.
    [[nodiscard]] std::shared_ptr<KeyValueObservation> observe(std::string keyPath,
                                                               ChangeHandler handler);

    // Where the first link whose text contains `text` is, in this view's coordinates.
    std::optional<graphics::Rect> frameOfLink(std::string_view text) const;
    // Follows the link under a point of this view, as a tap does.
    bool followLink(graphics::Point point);

    void layoutSubviews() override;

private:
    struct Observer;
    struct Loaded;

    void setLoading(bool loading);
    void finish(unsigned long load, foundation::Result<Loaded> result);
    void fail(const std::string& title, const std::string& detail);

    std::shared_ptr<ui::ScrollView> m_scroll;
    std::shared_ptr<WebPageView> m_page;
    std::optional<foundation::Url> m_url;
    bool m_loading = false;
    unsigned long m_loads = 0;
    std::uint64_t m_maximumBytes = defaultMaximumPageBytes;
    std::filesystem::path m_localPageFolder;
    std::shared_ptr<net::HttpTask> m_task;
    std::vector<std::weak_ptr<Observer>> m_observers;
};

} // namespace components
