//===- platform/ui/app/Pasteboard.h - The clipboard -----------------------===//
//
// The general pasteboard holds what was last copied: texts, pictures and
// addresses, replaced as a whole by each copy. It lives in the process; the
// share sheet's Copy activity writes to it. Main thread only.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Url.h"
#include "platform/graphics/Image.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

class Pasteboard {
public:
    static Pasteboard& general();

    void setContents(std::vector<std::string> strings, std::vector<graphics::ImagePtr> images,
                     std::vector<foundation::Url> urls);
    void clear() { setContents({}, {}, {}); }
    const std::vector<std::string>& strings() const { return m_strings; }
    const std::vector<graphics::ImagePtr>& images() const { return m_images; }
    const std::vector<foundation::Url>& urls() const { return m_urls; }
    std::optional<std::string> string() const;
    // Grows by one with every change.
    int changeCount() const { return m_changeCount; }

private:
    std::vector<std::string> m_strings;
    std::vector<graphics::ImagePtr> m_images;
    std::vector<foundation::Url> m_urls;
    int m_changeCount = 0;
};

} // namespace ui
