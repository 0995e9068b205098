//===- platform/ui/app/Pasteboard.cpp - The clipboard ---------------------===//
#include "platform/ui/app/Pasteboard.h"

namespace ui {

// One process-wide pasteboard, created on first call.
Pasteboard& Pasteboard::general() {
    static Pasteboard pasteboard;
    return pasteboard;
}

// Each call replaces all three lists and increments the change count, even for clear or unchanged
// contents.
void Pasteboard::setContents(std::vector<std::string> strings,
                             std::vector<graphics::ImagePtr> images,
                             std::vector<foundation::Url> urls) {
    m_strings = std::move(strings);
    m_images = std::move(images);
    m_urls = std::move(urls);
    ++m_changeCount;
}

// The answer is the first copied string, or nullopt when no string was copied.
std::optional<std::string> Pasteboard::string() const {
    if (m_strings.empty())
        return std::nullopt;
    return m_strings.front();
}

} // namespace ui
