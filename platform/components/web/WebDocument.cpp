/*
 * Turns HTML text into a WebDocument. parseHTML hands the bytes to libxml2's recovering HTML
 * parser, then a Builder walks the tree depth-first, appending styled runs to one block under
 * construction and flushing that block into the document whenever a heading, list, list item or
 * block-level element starts or ends. Inline elements only change the style later runs take, and
 * restore it on the way out; whitespace is collapsed across text nodes through a pending-space
 * flag. The title comes from the first title element whose collapsed text is not empty.
 * resolveLink joins a link to its page address through libxml2's URI builder.
 */
#include "platform/components/web/WebDocument.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <libxml/uri.h>
#include <memory>
#include <set>

namespace components {

namespace {

// Deleter for the unique_ptr in parseHTML, so the parsed tree is freed on every return path.
struct XmlDocRelease {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// The HTML whitespace set; unlike std::isspace it leaves out the vertical tab.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Lower-cases the tag name byte by byte, so the set lookups below match whatever case the page
// used.
std::string name(const xmlNode* node) {
    std::string text = reinterpret_cast<const char*>(node->name);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Elements dropped with their whole subtree, text included; "head" never reaches this check
// because walk routes it to findTitle first.
const std::set<std::string, std::less<>> skipped = {"head",     "script", "style",  "noscript",
                                                    "template", "svg",    "iframe", "object",
                                                    "select",   "button"};
// These end the current block before and after their content, so their own text becomes one
// paragraph block; td is absent, so the cells of one tr join into a single block.
const std::set<std::string, std::less<>> blockLevel = {
    "p",     "div",        "section", "article", "header",   "footer",     "main",  "nav",
    "aside", "blockquote", "pre",     "address", "figure",   "figcaption", "table", "tr",
    "dl",    "dt",         "dd",      "form",    "fieldset", "hr",         "body",  "html"};

// Walks the tree, gathering runs into the block being built.
class Builder {
public:
    // Filled by flush and findTitle; complete only after finish.
    WebDocument document;

    // Text and CDATA go to addText, comments and other node kinds are ignored, and title/head are
    // searched only for the title, so their text never enters a block.
    void walk(const xmlNode* node) {
        for (; node; node = node->next) {
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                addText(reinterpret_cast<const char*>(node->content));
                continue;
            }
            if (node->type != XML_ELEMENT_NODE)
                continue;
            const auto tag = name(node);
            if (tag == "title" || tag == "head") {
                findTitle(node);
                continue;
            }
            if (skipped.contains(tag))
                continue;
            element(node, tag);
        }
    }

    // Must follow the last walk: the runs of the final block stay in m_block until this flush.
    void finish() { flush(); }

private:
    // The open list's kind and the number the next item of an ordered list will print.
    struct ListState {
        bool ordered;
        int next;
    };

    // The checks run in a fixed order; any tag not matched above the inline branch, including
    // unknown ones, is treated as inline, so its text stays in the surrounding block.
    void element(const xmlNode* node, const std::string& tag) {
        // "h3" gives level 3; flushing before and after makes the heading text a block of its own.
        if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6') {
            flush();
            m_block.kind = WebBlockKind::heading;
            m_block.level = tag[1] - '0';
            walk(node->children);
            flush();
            return;
        }
        if (tag == "ul" || tag == "ol") {
            flush();
            // Each list starts counting at 1 and is popped after its children, so a nested list
            // does not disturb its parent's numbering.
            m_lists.push_back({tag == "ol", 1});
            walk(node->children);
            flush();
            m_lists.pop_back();
            return;
        }
        if (tag == "li") {
            flush();
            m_block.kind = WebBlockKind::listItem;
            // Depth is the number of open lists, at least 1 for a stray li: an li in a ul inside
            // an ol gets depth 2 and a bullet, since only the innermost list decides; the third
            // item of an ol gets "3.".
            m_block.depth = std::max<int>(1, static_cast<int>(m_lists.size()));
            if (!m_lists.empty() && m_lists.back().ordered)
                m_block.marker = std::to_string(m_lists.back().next++) + ".";
            else
                m_block.marker = "\u2022";
            walk(node->children);
            flush();
            return;
        }
        if (tag == "br") {
            // Whitespace pending before the break is dropped; the newline merges into the last run
            // when styles match, and trailing newlines are trimmed at flush.
            m_pendingSpace = false;
            addRaw("\n");
            return;
        }
        if (blockLevel.contains(tag)) {
            flush();
            walk(node->children);
            flush();
            return;
        }
        // Inline elements: their runs take the element's style.
        const auto saved = m_style;
        if (tag == "b" || tag == "strong")
            m_style.bold = true;
        else if (tag == "i" || tag == "em" || tag == "cite")
            m_style.italic = true;
        else if (tag == "a") {
            // The attribute is copied into the style and freed; an a without href keeps any link
            // style it sits in.
            if (xmlChar* href = xmlGetProp(node, reinterpret_cast<const xmlChar*>("href"))) {
                m_style.href = reinterpret_cast<const char*>(href);
                xmlFree(href);
            }
        }
        walk(node->children);
        m_style = saved;
    }

    void findTitle(const xmlNode* node) {
        if (!document.title.empty())
            return;
        if (name(node) == "title") {
            document.title = collapsed(textOf(node));
            return;
        }
        for (auto* child = node->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE)
                findTitle(child);
    }

    // The concatenated text of every descendant; a null result gives an empty string.
    static std::string textOf(const xmlNode* node) {
        xmlChar* content = xmlNodeGetContent(node);
        std::string text = content ? reinterpret_cast<const char*>(content) : "";
        xmlFree(content);
        return text;
    }

    // Drops leading and trailing whitespace and turns each inner run into one space: "  a \n b  "
    // gives "a b".
    static std::string collapsed(const std::string& text) {
        std::string out;
        bool space = false;
        for (char c : text) {
            if (isSpace(c)) {
                space = !out.empty();
                continue;
            }
            if (space)
                out += ' ';
            space = false;
            out += c;
        }
        return out;
    }

    // A space is emitted only before a later non-space character and only once the block has text,
    // so whitespace at a block's start or end disappears; the pending flag carries over between
    // text nodes.
    void addText(const char* raw) {
        if (!raw)
            return;
        std::string text;
        for (const char* p = raw; *p; ++p) {
            if (isSpace(*p)) {
                m_pendingSpace = true;
                continue;
            }
            if (m_pendingSpace && m_hasText) {
                // A space between runs goes with the one that is not a link, so an
                // underline starts and ends with the link's letters.
                if (text.empty() && !m_block.runs.empty() && !m_block.runs.back().href)
                    m_block.runs.back().text += ' ';
                else
                    text += ' ';
            }
            m_pendingSpace = false;
            text += *p;
            m_hasText = true;
        }
        addRaw(text);
    }

    // Runs merge when bold, italic and href all match, so adjacent text of one style forms a
    // single run.
    void addRaw(const std::string& text) {
        if (text.empty())
            return;
        auto& runs = m_block.runs;
        if (!runs.empty() && runs.back().bold == m_style.bold &&
            runs.back().italic == m_style.italic && runs.back().href == m_style.href)
            runs.back().text += text;
        else
            runs.push_back({text, m_style.bold, m_style.italic, m_style.href});
    }

    // Trims newlines left by trailing br elements, then discards empty runs; a block with no runs
    // is never added.
    void flush() {
        auto& runs = m_block.runs;
        while (!runs.empty() && !runs.back().text.empty() && runs.back().text.back() == '\n')
            runs.back().text.pop_back();
        std::erase_if(runs, [](const WebRun& run) { return run.text.empty(); });
        if (!runs.empty())
            document.blocks.push_back(std::move(m_block));
        // Resetting to a default block makes kind, level, marker and depth apply to one block
        // only.
        m_block = WebBlock{};
        m_hasText = false;
        m_pendingSpace = false;
    }

    WebBlock m_block;
    // Holds the current style; its text member is never used.
    WebRun m_style;
    std::vector<ListState> m_lists;
    // Whether the block has a visible character yet, which decides whether a pending space is
    // written.
    bool m_hasText = false;
    bool m_pendingSpace = false;
};

} // namespace

std::string WebBlock::text() const {
    std::string all;
    for (const auto& run : runs)
        all += run.text;
    return all;
}

WebDocument parseHTML(std::string_view html, const std::string& baseURL) {
    Builder builder;
    // Empty input returns an empty document without calling the parser.
    if (html.empty())
        return builder.document;
    // The length is narrowed to int for libxml2's API; the flags recover from malformed markup,
    // silence errors and warnings, and forbid network access.
    std::unique_ptr<xmlDoc, XmlDocRelease> doc(htmlReadMemory(
        html.data(), static_cast<int>(html.size()), baseURL.empty() ? nullptr : baseURL.c_str(),
        "UTF-8",
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
    if (!doc)
        return builder.document;
    // A document without a root gives a null node, over which walk simply does nothing.
    builder.walk(xmlDocGetRootElement(doc.get()));
    builder.finish();
    return builder.document;
}

std::optional<std::string> resolveLink(const std::string& base, const std::string& href) {
    // href is resolved against base; for a page at /a/b.html, "../c.html" gives "/c.html". A null
    // result means they could not be combined.
    xmlChar* built = xmlBuildURI(reinterpret_cast<const xmlChar*>(href.c_str()),
                                 reinterpret_cast<const xmlChar*>(base.c_str()));
    if (!built)
        return std::nullopt;
    std::string resolved = reinterpret_cast<const char*>(built);
    xmlFree(built);
    return resolved;
}

} // namespace components
