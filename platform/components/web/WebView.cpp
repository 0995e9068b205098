/*
 * A scrolling web view: make builds a ScrollView holding a WebPageView, with a tap that follows
 * links. load picks a path by scheme: file pages inside the bundle folder are read on a background
 * queue, http and https go through HttpClient, anything else fails at once. Every path hands its
 * result to finish on the main queue tagged with a load number, while a timer on the dispatch
 * clock races them with a time-out. finish accepts only the current load while loading is on and
 * shows either the document or an error message; setLoading reports each change asynchronously to
 * observers of "loading", held weakly and owned by the Observation the caller keeps.
 */
#include "platform/components/web/WebView.h"

#include "platform/components/web/WebPageView.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/gestures/TapGestureRecognizer.h"
#include "platform/ui/views/ScrollView.h"

#include <algorithm>
#include <cctype>

namespace components {

using foundation::Error;
using foundation::ErrorKind;

namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Text that starts, after blanks, with markup and holds no NUL in its first kilobyte.
bool looksLikeMarkup(std::string_view bytes) {
    // Only the first kilobyte is examined; a NUL there marks binary data.
    const auto head = bytes.substr(0, 1024);
    if (head.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // Skips that three-byte prefix when present, so "  \n<!doctype html>" passes and "hello <b>"
    // does not.
    if (head.substr(0, 3) == "\xEF\xBB\xBF")
        start = 3;
    start = head.find_first_not_of(" \t\r\n\f", start);
    return start != std::string_view::npos && head[start] == '<';
}

bool isHTMLType(const std::string& contentType) {
    // Parameters after ';' are dropped and case is ignored: "Text/HTML; charset=utf-8" becomes
    // "text/html".
    const auto type = lowered(contentType.substr(0, contentType.find(';')));
    return type == "text/html" || type == "application/xhtml+xml";
}

bool hasHTMLExtension(const std::filesystem::path& path) {
    const auto extension = lowered(path.extension().string());
    return extension == ".html" || extension == ".htm" || extension == ".xhtml";
}

// The size cap goes to readFile; an unsupported result becomes notFound, so the reader sees "could
// not be found" rather than "not a web page".
foundation::Result<std::string> readPageFile(const std::filesystem::path& path,
                                             std::uint64_t maximumBytes) {
    auto data = foundation::readFile(path, maximumBytes);
    if (!data) {
        // A pipe or a folder where a page was named is no page at all.
        const auto kind = data.error().kind;
        return Error{kind == ErrorKind::unsupported ? ErrorKind::notFound : kind,
                     data.error().message};
    }
    return std::string(data.value().asStringView());
}

// Whether `path` (a link's target, perhaps with "..", perhaps through a link on
// the disk) lies inside `folder` once both are resolved.
bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code error;
    // weakly_canonical resolves ".." and symbolic links for the parts that exist; an error or an
    // empty folder counts as outside.
    const auto resolvedFolder = std::filesystem::weakly_canonical(folder, error);
    if (error || resolvedFolder.empty())
        return false;
    const auto resolved = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    // "a/b" is inside and "../x" outside; the folder itself gives "." and counts as inside, and a
    // path on another root gives an empty result and is outside.
    const auto relative = resolved.lexically_relative(resolvedFolder);
    return !relative.empty() && *relative.begin() != ".." && relative.is_relative();
}

bool isNetworkScheme(const std::string& scheme) {
    return scheme == "http" || scheme == "https";
}

struct Message {
    std::string title;
    std::string detail;
};

// Each error kind maps to a fixed title and detail; every other kind, network and HTTP status
// errors included, gets the connection message.
Message messageFor(const Error& error) {
    switch (error.kind) {
    case ErrorKind::timedOut:
        return {"The request timed out.", "The page took too long to answer."};
    case ErrorKind::tooLarge:
        return {"This page is too large to show.", "It is larger than a page this view reads."};
    case ErrorKind::unsupported:
        return {"This page cannot be shown.", "It is not a web page."};
    case ErrorKind::notFound:
        return {"The page could not be found.", "Nothing is stored at its address."};
    default:
        return {"The page could not be loaded.", "Check the connection and try again."};
    }
}

} // namespace

// Owned through the Observation returned to the caller; m_observers holds only weak pointers, so
// dropping the Observation stops the calls.
struct WebView::Observer {
    std::string keyPath;
    ChangeHandler handler;
};

struct WebView::Loaded {
    WebDocument document;
};

namespace {

// Keeps the observer alive through a type-erased pointer; invalidate releases it, after which
// setLoading finds the entry expired.
class Observation final : public KeyValueObservation {
public:
    explicit Observation(std::shared_ptr<void> observer) : m_observer(std::move(observer)) {}
    void invalidate() override { m_observer.reset(); }

private:
    std::shared_ptr<void> m_observer;
};

} // namespace

std::shared_ptr<WebView> WebView::make(graphics::Rect frame) {
    auto view = std::make_shared<WebView>(ConstructionKey{}, frame);
    view->m_scroll = std::make_shared<ui::ScrollView>();
    view->m_scroll->setAlwaysBounceVertical(true);
    view->m_scroll->setBackgroundColor(graphics::Color::white());
    view->m_page = std::make_shared<WebPageView>();
    view->m_scroll->addSubview(view->m_page);
    view->addSubview(view->m_scroll);
    // The tap action holds a weak pointer, so the recognizer on the page does not keep this view
    // alive; the location is in WebView coordinates.
    const std::weak_ptr<WebView> weak = view;
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addAction([weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock())
            self->followLink(recognizer.location(self.get()));
    });
    view->m_page->addGestureRecognizer(tap);
    return view;
}

WebView::WebView(ConstructionKey, graphics::Rect frame)
    : View(frame), m_localPageFolder(foundation::Bundle::main().bundlePath()) {
    setBackgroundColor(graphics::Color::white());
    setAccessibilityIdentifier("WebView");
}

WebView::~WebView() {
    // Pending main-queue blocks hold weak pointers, so once the view is gone they do nothing.
    if (m_task)
        m_task->cancel();
}

const std::string& WebView::title() const {
    return m_page->document().title;
}

const WebDocument& WebView::document() const {
    return m_page->document();
}

const std::optional<std::string>& WebView::errorMessage() const {
    return m_page->messageTitle();
}

// Expired entries are pruned on each call; the same key path may be observed several times and
// each handler runs.
std::shared_ptr<KeyValueObservation> WebView::observe(std::string keyPath, ChangeHandler handler) {
    auto observer = std::make_shared<Observer>(Observer{std::move(keyPath), std::move(handler)});
    std::erase_if(m_observers, [](const auto& weak) { return weak.expired(); });
    m_observers.push_back(observer);
    return std::make_shared<Observation>(observer);
}

// The state changes at once but notifications are posted to the main queue, so handlers run later
// even on the main thread and receive the value from posting time; the observer list is copied so
// a handler may register another.
void WebView::setLoading(bool loading) {
    if (loading == m_loading)
        return;
    m_loading = loading;
    const auto weak = foundation::weakSelf(this);
    dispatch::mainQueue().async([weak, loading] {
        const auto self = weak.lock();
        if (!self)
            return;
        const auto observers = self->m_observers;
        for (const auto& entry : observers) {
            const auto observer = entry.lock();
            if (observer && observer->keyPath == "loading" && observer->handler)
                observer->handler(*self, loading);
        }
    });
}

void WebView::load(URLRequest request) {
    if (m_task)
        m_task->cancel();
    m_task.reset();
    // Bumping the load number makes finish ignore every delivery and timer of earlier loads.
    const auto load = ++m_loads;
    // The address is stored before any answer, so followLink resolves against it even when the
    // load fails.
    m_url = request.url;
    setLoading(true);
    const auto weak = foundation::weakSelf(this);
    const auto maximum = m_maximumBytes;
    // Every outcome, success or error, travels through the main queue carrying its load number.
    auto deliver = [weak, load](foundation::Result<Loaded> result) {
        dispatch::mainQueue().async([weak, load, result = std::move(result)]() mutable {
            if (const auto self = weak.lock())
                self->finish(load, std::move(result));
        });
    };
    const auto& scheme = request.url.scheme();
    const std::string address = request.url.absoluteString();
    if (scheme == "file" && !isInside(request.url.filePath(), m_localPageFolder)) {
        deliver(Error{ErrorKind::unsupported, address + " is outside the pages this view shows"});
    } else if (scheme == "file") {
        const auto path = request.url.filePath();
        dispatch::globalQueue(dispatch::QoS::userInitiated)
            .async([path, address, maximum, deliver]() mutable {
                auto text = readPageFile(path, maximum);
                if (!text) {
                    deliver(text.error());
                } else if (!hasHTMLExtension(path) && !looksLikeMarkup(text.value())) {
                    deliver(Error{ErrorKind::unsupported, path.string() + " is not a web page"});
                } else {
                    deliver(Loaded{parseHTML(text.value(), address)});
                }
            });
    } else if (isNetworkScheme(scheme)) {
        // With a 10-second time-out the transfer limits are 15 seconds, so the 10-second timer
        // below fires first and reports timedOut.
        net::HttpRequest fetch{.url = address,
                               // The person's time-out runs on the dispatch clock below;
                               // these are the transfer's own safety nets.
                               .timeout = request.timeoutInterval + 5,
                               .stallTimeout = request.timeoutInterval + 5,
                               .maxBodyBytes = maximum};
        // Kept so a new load, stopLoading, finish and the destructor can cancel it.
        m_task = net::HttpClient::fetch(
            std::move(fetch),
            {.onCompletion = [address,
                              deliver](foundation::Result<net::HttpResponse> answer) mutable {
                if (!answer) {
                    deliver(answer.error());
                    return;
                }
                auto response = std::move(answer).value();
                if (!response.succeeded()) {
                    deliver(Error{ErrorKind::network,
                                  "HTTP status " + std::to_string(response.status)});
                    return;
                }
                // Without a content type the body is sniffed; with one the header decides, so a
                // "text/plain" answer is refused even if its body is markup.
                const bool html = response.contentType.empty() ? looksLikeMarkup(response.body)
                                                               : isHTMLType(response.contentType);
                if (!html) {
                    deliver(Error{ErrorKind::unsupported,
                                  "a " + response.contentType + " answer is not a web page"});
                    return;
                }
                // Parsing runs off the main queue; only delivery returns to it.
                dispatch::globalQueue(dispatch::QoS::userInitiated)
                    .async([body = std::move(response.body), address, deliver]() mutable {
                        deliver(Loaded{parseHTML(body, address)});
                    });
            }});
    } else {
        deliver(Error{ErrorKind::unsupported, "cannot show " + address});
    }
    // The timer runs for every load; whichever of timer and result reaches finish second is
    // dropped, since loading is already off by then.
    dispatch::mainQueue().asyncAfter(request.timeoutInterval, [weak, load] {
        if (const auto self = weak.lock())
            self->finish(load, Error{ErrorKind::timedOut, "the page did not answer in time"});
    });
}

void WebView::stopLoading() {
    if (!m_loading)
        return;
    // Orphans pending deliveries and the timer; the page keeps whatever it showed before.
    ++m_loads;
    if (m_task)
        m_task->cancel();
    m_task.reset();
    setLoading(false);
}

void WebView::finish(unsigned long load, foundation::Result<Loaded> result) {
    // Answers of replaced, stopped or timed-out loads are dropped.
    if (load != m_loads || !m_loading)
        return;
    // When the timer wins, the transfer may still be running, so it is cancelled here.
    if (m_task)
        m_task->cancel();
    m_task.reset();
    if (result) {
        m_page->setDocument(std::move(result).value().document);
        // A new document starts scrolled to the top; layout is requested below so the page's
        // height is measured again.
        m_scroll->setContentOffset({0, 0});
    } else {
        const auto message = messageFor(result.error());
        fail(message.title, message.detail);
    }
    setNeedsLayout();
    setLoading(false);
}

void WebView::fail(const std::string& title, const std::string& detail) {
    m_page->showMessage(title, detail);
}

std::optional<graphics::Rect> WebView::frameOfLink(std::string_view text) const {
    const auto frame = m_page->frameOfLink(text);
    if (!frame)
        return std::nullopt;
    // Converts from page coordinates into this view's, so the scroll offset is taken into account.
    return m_page->convert(*frame, this);
}

bool WebView::followLink(graphics::Point point) {
    // A link counts only once a page address exists; the href is resolved against it.
    const auto href = m_page->linkAt(m_page->convertFrom(point, this));
    if (!href || !m_url)
        return false;
    const auto target = resolveLink(m_url->absoluteString(), *href);
    const auto url = target ? foundation::Url::parse(*target) : std::nullopt;
    if (!url)
        return false;
    const auto& scheme = url->scheme();
    if (scheme == "file") {
        // A page from the network never leads to the disk.
        if (isNetworkScheme(m_url->scheme()))
            return false;
        load({*url});
        return true;
    }
    if (isNetworkScheme(scheme)) {
        load({*url});
        return true;
    }
    // Other schemes are passed to the application; true means something was started, not that it
    // succeeded.
    ui::Application::shared().open(*url, {});
    return true;
}

void WebView::layoutSubviews() {
    View::layoutSubviews();
    const auto b = bounds();
    m_scroll->setFrame(b);
    // The page is at least as tall as the view, so a message or a short page still fills it; the
    // content size matches the page.
    const double height = std::max(b.height(), m_page->heightForWidth(b.width()));
    m_page->setFrame(graphics::Rect::make(0, 0, b.width(), height));
    m_scroll->setContentSize({b.width(), height});
}

} // namespace components
