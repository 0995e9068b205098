//===- platform/components/web/WebPageView.h - A page's blocks, laid out -------===//
//
// Draws a WebDocument with pango in the house style: headings in
// "CabinSketch-Bold" (a plain bold face when it is missing), body text in the
// system face at 15 points with a line height of 1.3, list items with their
// marker in a hanging indent, links underlined. It sizes itself to its width
// (`heightForWidth`) and answers which link lies under a point.
//
// Instead of a document it can show a plain message: a short title and a line
// of detail, centred (how the web view reports a page that did not load).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/components/web/WebDocument.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace components {

class WebPageView final : public ui::View {
public:
    static constexpr double margin = 16;

    WebPageView();
    ~WebPageView() override;

    void setDocument(WebDocument document);
    const WebDocument& document() const { return m_document; }
    void showMessage(std::string title, std::string detail);
    // The message shown instead of a page; absent while a page shows.
    const std::optional<std::string>& messageTitle() const { return m_messageTitle; }

    double heightForWidth(double width) const;
    // The link target under a point of this view, if any.
    std::optional<std::string> linkAt(graphics::Point point) const;
    // Where the first link whose text contains `text` starts (its first line).
    std::optional<graphics::Rect> frameOfLink(std::string_view text) const;

    void draw(graphics::GraphicsContext& context) const override;

private:
    struct Laid;
    // Lays the blocks out for the width (kept until the width or document changes).
    const std::vector<Laid>& laidOut(double width) const;

    WebDocument m_document;
    std::optional<std::string> m_messageTitle;
    std::string m_messageDetail;
    mutable std::vector<Laid> m_laid;
    mutable double m_laidWidth = -1;
};

} // namespace components
