//===- platform/components/web/WebDocument.h - An HTML page as blocks of text --===//
//
// What the web view shows of a page: its title and a list of blocks (headings
// of six levels, paragraphs, list items with their marker and depth), each a
// sequence of runs of text that are plain, bold, italic or a link. Everything
// else of HTML (scripts, styles, images, forms, tables' shape) is left out;
// the text of unknown elements is kept in the block around it.
//
// Parsing goes through libxml2's forgiving HTML parser with the network off, so
// any bytes give some document; whitespace collapses as a browser collapses it.
// Safe to call from any thread.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace components {

struct WebRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    // The link's target as written in the page; absent for plain text.
    std::optional<std::string> href;
    friend bool operator==(const WebRun&, const WebRun&) = default;
};

enum class WebBlockKind { heading, paragraph, listItem };

struct WebBlock {
    WebBlockKind kind = WebBlockKind::paragraph;
    // 1...6 for headings.
    int level = 0;
    // For list items: "•" or "3." and the nesting depth (1 for a top-level list).
    std::string marker;
    int depth = 0;
    std::vector<WebRun> runs;

    std::string text() const;
};

struct WebDocument {
    std::string title;
    std::vector<WebBlock> blocks;
};

// `baseURL` only names the page in libxml2's messages (which are silenced).
WebDocument parseHTML(std::string_view html, const std::string& baseURL = {});

// The address a link of the page at `base` leads to, as RFC 3986 resolves it;
// absent when the two cannot be combined.
std::optional<std::string> resolveLink(const std::string& base, const std::string& href);

} // namespace components
