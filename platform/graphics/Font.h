//===- platform/graphics/Font.h - Typefaces at a size -----------------------===//
//
// A `Font` is a face and a size in points. Named fonts are found through
// fontconfig by PostScript name ("CabinSketch-Bold"); a name fontconfig does not
// know gives no font at all, never a stand-in face. The system font is DejaVu
// Sans at a weight.
//
// Text is drawn through pango-cairo in a user space of points (renderers scale
// to pixels), so `pangoDescription()` sets an absolute size: one point of font
// size is one unit of user space, whatever pango's notional resolution.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <memory>
#include <optional>
#include <pango/pango.h>
#include <string>
#include <string_view>

namespace graphics {

enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

struct PangoFontDescriptionRelease {
    void operator()(PangoFontDescription* description) const {
        pango_font_description_free(description);
    }
};
using PangoFontDescriptionPtr = std::unique_ptr<PangoFontDescription, PangoFontDescriptionRelease>;

class Font {
public:
    // Absent when no installed face has that PostScript name.
    static std::optional<Font> named(std::string_view postScriptName, double pointSize);
    static Font system(double pointSize, FontWeight weight = FontWeight::regular);

    const std::string& familyName() const { return m_family; }
    double pointSize() const { return m_pointSize; }
    Font withSize(double pointSize) const;

    PangoFontDescriptionPtr pangoDescription() const;

    friend bool operator==(const Font&, const Font&) = default;

private:
    Font(std::string family, int pangoWeight, int pangoStyle, int pangoStretch, double pointSize);

    std::string m_family;
    int m_weight;
    int m_style;
    int m_stretch;
    double m_pointSize;
};

} // namespace graphics
