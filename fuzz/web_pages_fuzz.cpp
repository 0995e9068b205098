// Feeds arbitrary bytes to the web view's reader of pages from the network: the
// first line is the page's address, the rest the page. Every link of the page
// is resolved against that address, as the view does when one is followed. A
// finding is any crash, hang, sanitizer report or leak, or a document the view
// could not lay out (a heading outside levels 1...6, a list item outside a
// list, an empty run).
#include "platform/components/web/WebDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool layable(const components::WebBlock& block) {
    if (block.runs.empty())
        return false;
    for (const auto& run : block.runs)
        if (run.text.empty())
            return false;
    switch (block.kind) {
    case components::WebBlockKind::heading:
        return block.level >= 1 && block.level <= 6;
    case components::WebBlockKind::listItem:
        return block.depth >= 1 && !block.marker.empty();
    case components::WebBlockKind::paragraph:
        return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lineEnd = bytes.find('\n');
    const std::string address(bytes.substr(0, lineEnd));
    const auto page =
        lineEnd == std::string_view::npos ? std::string_view{} : bytes.substr(lineEnd + 1);
    const auto document = components::parseHTML(page, address);
    for (const auto& block : document.blocks) {
        if (!layable(block))
            std::abort();
        for (const auto& run : block.runs)
            if (run.href)
                (void)components::resolveLink(address, *run.href);
    }
    return 0;
}
