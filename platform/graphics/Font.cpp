/*
 * Turns a PostScript name into a family, weight, style and stretch by listing matching faces
 * through fontconfig, and turns a Font into a pango description. The fields hold pango's own
 * weight, style and stretch values as ints, and pangoDescription casts them back.
 */
#include "platform/graphics/Font.h"

#include <fontconfig/fontconfig.h>
#include <string>

namespace graphics {

namespace {

struct FontFace {
    std::string family;
    int weight;
    int style;
    int stretch;
};

// Each band runs up to a fontconfig width constant. For example, 90 lies between condensed (75)
// and normal (100) and becomes semi-condensed, while 110 becomes semi-expanded.
PangoStretch stretchFromFontconfig(int width) {
    if (width <= FC_WIDTH_ULTRACONDENSED)
        return PANGO_STRETCH_ULTRA_CONDENSED;
    if (width <= FC_WIDTH_EXTRACONDENSED)
        return PANGO_STRETCH_EXTRA_CONDENSED;
    if (width <= FC_WIDTH_CONDENSED)
        return PANGO_STRETCH_CONDENSED;
    if (width < FC_WIDTH_NORMAL)
        return PANGO_STRETCH_SEMI_CONDENSED;
    if (width == FC_WIDTH_NORMAL)
        return PANGO_STRETCH_NORMAL;
    if (width <= FC_WIDTH_SEMIEXPANDED)
        return PANGO_STRETCH_SEMI_EXPANDED;
    if (width <= FC_WIDTH_EXPANDED)
        return PANGO_STRETCH_EXPANDED;
    if (width <= FC_WIDTH_EXTRAEXPANDED)
        return PANGO_STRETCH_EXTRA_EXPANDED;
    return PANGO_STRETCH_ULTRA_EXPANDED;
}

std::optional<FontFace> faceWithPostScriptName(const std::string& name) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    // FcFontList returns only faces that match every property in the pattern, with no
    // substitution, so an unknown name yields an empty set.
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);

    std::optional<FontFace> face;
    if (fonts && fonts->nfont > 0) {
        // The first face listed is taken when several share the name.
        FcPattern* found = fonts->fonts[0];
        FcChar8* family = nullptr;
        // These defaults stay when the face lacks the property.
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL;
        if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch) {
            FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(found, FC_SLANT, 0, &slant);
            FcPatternGetInteger(found, FC_WIDTH, 0, &width);
            // The family string belongs to the font set, so it is copied into the std::string
            // here, before the set is destroyed below.
            face = FontFace{
                reinterpret_cast<const char*>(family),
                FcWeightToOpenType(weight),
                slant == FC_SLANT_ITALIC    ? PANGO_STYLE_ITALIC
                : slant == FC_SLANT_OBLIQUE ? PANGO_STYLE_OBLIQUE
                                            : PANGO_STYLE_NORMAL,
                stretchFromFontconfig(width),
            };
        }
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    return face;
}

PangoWeight pangoWeight(FontWeight weight) {
    switch (weight) {
    case FontWeight::ultraLight:
        return PANGO_WEIGHT_ULTRALIGHT;
    case FontWeight::thin:
        return PANGO_WEIGHT_THIN;
    case FontWeight::light:
        return PANGO_WEIGHT_LIGHT;
    case FontWeight::regular:
        return PANGO_WEIGHT_NORMAL;
    case FontWeight::medium:
        return PANGO_WEIGHT_MEDIUM;
    case FontWeight::semibold:
        return PANGO_WEIGHT_SEMIBOLD;
    case FontWeight::bold:
        return PANGO_WEIGHT_BOLD;
    case FontWeight::heavy:
        return PANGO_WEIGHT_HEAVY;
    case FontWeight::black:
        return PANGO_WEIGHT_ULTRAHEAVY;
    }
    // Reached only by a value outside the enumerators.
    return PANGO_WEIGHT_NORMAL;
}

} // namespace

Font::Font(std::string family, int weight, int style, int stretch, double pointSize)
    : m_family(std::move(family)), m_weight(weight), m_style(style), m_stretch(stretch),
      m_pointSize(pointSize) {
}

std::optional<Font> Font::named(std::string_view postScriptName, double pointSize) {
    const auto face = faceWithPostScriptName(std::string(postScriptName));
    if (!face)
        return std::nullopt;
    return Font(face->family, face->weight, face->style, face->stretch, pointSize);
}

Font Font::system(double pointSize, FontWeight weight) {
    // The family is fixed; only the weight varies.
    return Font("DejaVu Sans", pangoWeight(weight), PANGO_STYLE_NORMAL, PANGO_STRETCH_NORMAL,
                pointSize);
}

Font Font::withSize(double pointSize) const {
    Font resized = *this;
    // Family, weight, style and stretch are copied unchanged.
    resized.m_pointSize = pointSize;
    return resized;
}

PangoFontDescriptionPtr Font::pangoDescription() const {
    PangoFontDescriptionPtr description(pango_font_description_new());
    pango_font_description_set_family(description.get(), m_family.c_str());
    pango_font_description_set_weight(description.get(), static_cast<PangoWeight>(m_weight));
    pango_font_description_set_style(description.get(), static_cast<PangoStyle>(m_style));
    pango_font_description_set_stretch(description.get(), static_cast<PangoStretch>(m_stretch));
    // Pango counts 1024 units to one unit of size, so 12 points becomes 12288 as an absolute size,
    // independent of resolution.
    pango_font_description_set_absolute_size(description.get(), m_pointSize * PANGO_SCALE);
    return description;
}

} // namespace graphics
