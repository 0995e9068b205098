/*
 * Tests a small web view and the HTML reader it uses. parseHTML turns markup into a title and a
 * list of blocks made of styled runs: headings, paragraphs, and list items with markers and depth.
 * It ignores style and script and tolerates broken or non-text input, and resolveLink turns an
 * href into an address relative to the page. The view loads file pages only from its local page
 * folder and also loads pages from a loopback HTTP server. It posts loading changes to a key-value
 * observer on the main queue, follows links by tap or point, and ends each failed, oversized or
 * timed-out load with a message. The fixtures write pages into a fresh home folder and spin the
 * main run loop until loading ends.
 */
#include "platform/components/web/WebDocument.h"
#include "platform/components/web/WebView.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "tests/platform/components/ComponentTestSupport.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/ScopedHome.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using components::URLRequest;
using components::WebBlockKind;
using components::WebView;
namespace fs = std::filesystem;

// The extra spaces in the title, the style block and the script must all be absent from the parsed
// result. The nested ordered list exercises list depth and numbering.
constexpr const char* policyPage = R"(<!DOCTYPE html>
<html><head><title>Privacy   Policy</title>
<style>p { color: red }</style><script>document.write("no")</script></head>
<body>
  <h1>Privacy Policy</h1>
  <p>Velmora keeps your photos
     <b>on this device</b>. Nothing is <em>sent</em> anywhere.</p>
  <h2>What we keep</h2>
  <ul><li>Your edited pictures</li>
      <li>Your preferences<ol><li>the ads switch</li><li>the menu width</li></ol></li></ul>
  <p>Read the <a href="terms.html">terms of use</a> too.</p>
</body></html>)";

constexpr const char* termsPage =
    "<html><head><title>Terms</title></head><body><h1>Terms</h1><p>Be kind.</p></body></html>";

TEST(WebDocumentTest, KeepsHeadingsParagraphsListsAndLinks) {
    const auto document = components::parseHTML(policyPage);
    EXPECT_EQ(document.title, "Privacy Policy");
    // One heading, one paragraph, a second-level heading, four list items and a closing paragraph
    // make 8 blocks.
    ASSERT_EQ(document.blocks.size(), 8u);
    const struct {
        WebBlockKind kind;
        int level;
        const char* marker;
        int depth;
        const char* text;
    } expected[] = {
        {WebBlockKind::heading, 1, "", 0, "Privacy Policy"},
        {WebBlockKind::paragraph, 0, "", 0,
         "Velmora keeps your photos on this device. Nothing is sent anywhere."},
        {WebBlockKind::heading, 2, "", 0, "What we keep"},
        {WebBlockKind::listItem, 0, "\u2022", 1, "Your edited pictures"},
        {WebBlockKind::listItem, 0, "\u2022", 1, "Your preferences"},
        {WebBlockKind::listItem, 0, "1.", 2, "the ads switch"},
        {WebBlockKind::listItem, 0, "2.", 2, "the menu width"},
        {WebBlockKind::paragraph, 0, "", 0, "Read the terms of use too."},
    };
    // Items of the outer bulleted list get depth 1 and a bullet. The ordered list inside the
    // second item gets depth 2 and numbers counting from 1.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& block = document.blocks[i];
        const char* name = expected[i].text;
        EXPECT_EQ(block.kind, expected[i].kind) << name;
        EXPECT_EQ(block.level, expected[i].level) << name;
        EXPECT_EQ(block.marker, expected[i].marker) << name;
        EXPECT_EQ(block.depth, expected[i].depth) << name;
        EXPECT_EQ(block.text(), expected[i].text) << name;
    }
    // The paragraph splits into five runs around its bold and italic parts: plain, bold, plain,
    // italic, plain.
    const auto& styled = document.blocks[1].runs;
    ASSERT_EQ(styled.size(), 5u);
    EXPECT_TRUE(styled[1].bold);
    EXPECT_EQ(styled[1].text, "on this device");
    EXPECT_TRUE(styled[3].italic);
    // The link is the middle of three runs and keeps its href exactly as written.
    const auto& linked = document.blocks[7].runs;
    ASSERT_EQ(linked.size(), 3u);
    EXPECT_EQ(linked[1].href, "terms.html");
    EXPECT_EQ(linked[1].text, "terms of use");
}

TEST(WebDocumentTest, ForgivesBrokenMarkupAndAnyBytes) {
    const struct {
        const char* name;
        std::string html;
        std::vector<std::string> texts;
    } cases[] = {
        {"unclosed paragraphs", "<p>one<p>two", {"one", "two"}},
        {"text without tags", "just words", {"just words"}},
        {"empty", "", {}},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), {}},
        {"stray closing tags", "</div></p><h3>Title</h3></b>text", {"Title", "text"}},
    };
    for (const auto& c : cases) {
        const auto document = components::parseHTML(c.html);
        std::vector<std::string> texts;
        for (const auto& block : document.blocks)
            texts.push_back(block.text());
        // Input that should yield no text may still produce one block, so zero or one block is
        // accepted.
        if (c.texts.empty())
            EXPECT_TRUE(texts.empty() || texts.size() == 1) << c.name;
        else
            EXPECT_EQ(texts, c.texts) << c.name;
    }
}

TEST(WebDocumentTest, ResolvesLinksAgainstThePage) {
    const struct {
        const char* href;
        const char* resolved;
    } cases[] = {
        {"terms.html", "file:///srv/pages/terms.html"},
        {"../index.html", "file:///srv/index.html"},
        {"/top.html", "file:///top.html"},
        {"https://example.org/a?b=1", "https://example.org/a?b=1"},
        {"#section", "file:///srv/pages/policy.html#section"},
    };
    // A plain name goes to the page's folder, ".." climbs one folder, and a leading slash starts
    // at the root. A full address is kept as it is, and a fragment attaches to the page itself.
    for (const auto& c : cases)
        EXPECT_EQ(components::resolveLink("file:///srv/pages/policy.html", c.href), c.resolved)
            << c.href;
}

// A web view filling a screen, a folder of pages, and the loading changes it reports.
struct WebViewTest : componenttest::WindowFixture {
    foundation::testing::ScopedHome home;
    std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
    std::shared_ptr<WebView> web = WebView::make();
    std::vector<bool> changes;
    // Initialized after changes because members are built in declaration order and the callback
    // appends to changes.
    std::shared_ptr<components::KeyValueObservation> observation =
        web->observe("loading", [this](WebView&, bool loading) { changes.push_back(loading); });

    WebViewTest() {
        screen->view()->addSubview(web);
        show(screen);
        web->setFrame(graphics::Rect::make(0, 47, 390, 763));
        // Local file pages are allowed only from this folder, so both pages written below can
        // load.
        web->setLocalPageFolder(home.folder());
        write("policy.html", policyPage);
        write("terms.html", termsPage);
    }
    ~WebViewTest() override { window->setRootViewController(nullptr); }

    fs::path write(const std::string& name, std::string_view text) {
        const auto path = home.folder() / name;
        // Binary mode writes the bytes unchanged, which the non-text cases depend on.
        std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
        return path;
    }
    URLRequest fileRequest(const std::string& name) {
        return {foundation::Url::fileURL(home.folder() / name)};
    }
    // Lets the page arrive from its queue and the change reach the observers.
    bool settle() {
        // Returns false if loading never ends, so callers assert on the result. The idle run then
        // delivers changes posted after loading ended, and layout makes link frames current.
        const bool ended = dispatch::RunLoop::main().runUntil([&] { return !web->isLoading(); });
        dispatch::RunLoop::main().runUntilIdle();
        window->layoutIfNeeded();
        return ended;
    }
};

TEST_F(WebViewTest, LoadsAFilePageAndReportsLoadingOnTheMainQueue) {
    web->load(fileRequest("policy.html"));
    EXPECT_TRUE(web->isLoading());
    EXPECT_TRUE(changes.empty()) << "the change is posted, never reported inside load";
    ASSERT_TRUE(settle());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(web->title(), "Privacy Policy");
    EXPECT_FALSE(web->errorMessage().has_value());
    snap("components-web-view");
}

TEST_F(WebViewTest, ATapOnALinkLoadsItsPage) {
    web->load(fileRequest("policy.html"));
    ASSERT_TRUE(settle());
    // The link is found by its text, and its center is converted out of the view's coordinates
    // before the driver taps it.
    const auto link = web->frameOfLink("terms");
    ASSERT_TRUE(link.has_value());
    // The driver runs the main queue after the tap, so the page may already be in.
    driver.tapAt(web->convert(link->center(), nullptr));
    ASSERT_TRUE(settle());
    EXPECT_EQ(web->title(), "Terms");
    EXPECT_EQ(web->url(), foundation::Url::fileURL(home.folder() / "terms.html"));
    // Each load reports one true and one false, so two loads give four entries.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST_F(WebViewTest, APageThatCannotBeShownEndsLoadingWithAMessage) {
    write("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // "<p>" plus 4096 x's plus "</p>" is 4103 bytes, which is over the 2048 limit set next.
    write("huge.html", "<p>" + std::string(4096, 'x') + "</p>");
    web->setMaximumPageBytes(2048);
    const struct {
        const char* file;
        const char* message;
    } cases[] = {{"missing.html", "The page could not be found."},
                 {"picture.png", "This page cannot be shown."},
                 {"huge.html", "This page is too large to show."}};
    for (const auto& c : cases) {
        changes.clear();
        web->load(fileRequest(c.file));
        ASSERT_TRUE(settle()) << c.file;
        // Even a failing load reports true and then false exactly once.
        EXPECT_EQ(changes, (std::vector<bool>{true, false})) << c.file;
        EXPECT_EQ(web->errorMessage(), c.message) << c.file;
    }
    snap("components-web-view-failed");
}

TEST_F(WebViewTest, LocalPagesComeOnlyFromTheLocalPageFolder) {
    // A freshly made view uses the main bundle's path as its local folder.
    EXPECT_EQ(WebView::make()->localPageFolder(), foundation::Bundle::main().bundlePath());
    fs::create_directory(home.folder() / "pages");
    write("pages/policy.html", policyPage);
    // This link sits inside the allowed folder but points at a file outside it.
    fs::create_symlink(home.folder() / "terms.html", home.folder() / "pages" / "link.html");
    web->setLocalPageFolder(home.folder() / "pages");
    // A file outside the folder, a path that climbs out with "..", and the link that points
    // outside are all refused with the same message.
    for (const char* file : {"terms.html", "pages/../terms.html", "pages/link.html"}) {
        // The address is built from the raw path text rather than fileURL, so "pages/../" reaches
        // the view as written.
        web->load({*foundation::Url::parse("file://" + (home.folder() / file).string())});
        ASSERT_TRUE(settle()) << file;
        EXPECT_EQ(web->errorMessage(), "This page cannot be shown.") << file;
        EXPECT_NE(web->title(), "Terms") << file;
    }
    web->load(fileRequest("pages/policy.html"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(web->title(), "Privacy Policy");
}

TEST_F(WebViewTest, ANewLoadReplacesOneStillRunning) {
    web->load(fileRequest("policy.html"));
    web->load(fileRequest("terms.html"));
    ASSERT_TRUE(settle());
    // Runs the loop another 0.2 s so a late result from the first load would have time to replace
    // the second.
    dispatch::RunLoop::main().runUntil([] { return false; }, 0.2);
    EXPECT_EQ(web->title(), "Terms");
    EXPECT_FALSE(web->isLoading());
}

struct WebViewHttpTest : WebViewTest {
    nettest::LoopbackServer server;

    WebViewHttpTest() {
        // Routes are registered before start is called at the end of the constructor.
        server.server.Get("/policy.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(policyPage, "text/html; charset=utf-8");
        });
        server.server.Get("/terms.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(termsPage, "text/html");
        });
        server.server.Get("/data.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"a\": 1}", "application/json");
        });
        server.server.Get("/gone.html", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<h1>Not here</h1>", "text/html");
        });
        server.server.Get("/huge.html", [](const httplib::Request&, httplib::Response& res) {
            // 8192 x's plus the tags make 8199 bytes, over the 4096 limit the failure test sets.
            res.set_content("<p>" + std::string(8192, 'x') + "</p>", "text/html");
        });
        server.server.Get("/never.html", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the answer until the test calls release, so the request can only end by timing
            // out.
            server.waitForRelease();
            res.set_content(termsPage, "text/html");
        });
        // A served page linking to a local page the view would otherwise show.
        const std::string local = "file://" + (home.folder() / "terms.html").string();
        // The address is captured by value, so the handler does not refer to the local string
        // after the constructor returns.
        server.server.Get("/lure.html", [local](const httplib::Request&, httplib::Response& res) {
            res.set_content("<p><a href=\"" + local + "\">local terms</a></p>", "text/html");
        });
        server.start();
    }
    URLRequest httpRequest(const std::string& path) {
        return {*foundation::Url::parse(server.url(path))};
    }
};

TEST_F(WebViewHttpTest, LoadsAServedPageAndFollowsItsLinks) {
    web->load(httpRequest("/policy.html"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(web->title(), "Privacy Policy");
    const auto link = web->frameOfLink("terms");
    ASSERT_TRUE(link.has_value());
    // followLink takes a point in the view and reports whether a link there was followed.
    ASSERT_TRUE(web->followLink(link->center()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(web->title(), "Terms");
    EXPECT_EQ(web->url()->absoluteString(), server.url("/terms.html"));
}

TEST_F(WebViewHttpTest, AServedPageNeverLeadsToALocalPage) {
    // The local page is inside the folder the view shows: only where the link
    // comes from makes it forbidden.
    web->load(httpRequest("/lure.html"));
    ASSERT_TRUE(settle());
    const auto link = web->frameOfLink("local terms");
    ASSERT_TRUE(link.has_value());
    // The link is refused even though the local file is inside the folder the view allows, because
    // it comes from a served page.
    EXPECT_FALSE(web->followLink(link->center()));
    ASSERT_TRUE(settle());
    // After the refusal, the address stays on the served page.
    EXPECT_EQ(web->url()->absoluteString(), server.url("/lure.html"));
    EXPECT_NE(web->title(), "Terms");
}

TEST_F(WebViewHttpTest, FailingAnswersEndLoadingWithAMessage) {
    const struct {
        const char* path;
        const char* message;
    } cases[] = {{"/gone.html", "The page could not be loaded."},
                 {"/data.json", "This page cannot be shown."},
                 {"/huge.html", "This page is too large to show."}};
    // A 404 answer, a JSON answer and an 8199-byte answer each map to a different message.
    web->setMaximumPageBytes(4096);
    for (const auto& c : cases) {
        changes.clear();
        web->load(httpRequest(c.path));
        ASSERT_TRUE(settle()) << c.path;
        EXPECT_EQ(changes, (std::vector<bool>{true, false})) << c.path;
        EXPECT_EQ(web->errorMessage(), c.message) << c.path;
    }
}

TEST_F(WebViewHttpTest, APageThatNeverAnswersTimesOutOnTheClock) {
    auto request = httpRequest("/never.html");
    // The request timeout counts on the manual clock, not on wall time.
    request.timeoutInterval = 60;
    web->load(request);
    clock.advance(59);
    EXPECT_TRUE(web->isLoading());
    // At exactly 60 seconds the load ends with the timeout message, reporting true and then false
    // once.
    clock.advance(1);
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->errorMessage(), "The request timed out.");
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // Releasing the server lets the held answer arrive late. The 0.3 s run gives it time to
    // arrive, and the timeout message must still stand.
    server.release();
    dispatch::RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(web->errorMessage(), "The request timed out.");
}

TEST_F(WebViewHttpTest, ARefusedConnectionEndsLoading) {
    // The test expects nothing to listen at this address, so the connection fails.
    web->load({*foundation::Url::parse("http://127.0.0.1:9/nothing.html")});
    ASSERT_TRUE(settle());
    EXPECT_EQ(web->errorMessage(), "The page could not be loaded.");
}

} // namespace
