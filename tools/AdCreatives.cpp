/*
 * Draws the house-ad artwork from catalogue filters and sample photos, plus star-rating images
 * written as SVG text. makeAdPictures walks the fixed list from houseAds and finds each ad's
 * sample photo and filter by name. It filters the photo and draws four pictures from it: a
 * 240-pixel icon, a 1280 x 670 before-and-after image, a 780 x 100 banner and a 780 x 1688
 * full-screen page. Each picture gets its own bitmap context, drawn through the graphics wrappers
 * and direct cairo calls, sharing drawCover for cropped photos and drawText for laid-out text.
 */
#include "tools/AdCreatives.h"

#include "effects/FilteredPicture.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/TextLayout.h"

#include <cairo.h>
#include <cmath>
#include <numbers>
#include <sstream>

namespace assets {

namespace {

using graphics::Color;
using graphics::Rect;

const Rgb ink{0x1C / 255.0, 0x1C / 255.0, 0x1E / 255.0};
const Rgb secondary{0x7B / 255.0, 0x7A / 255.0, 0x7B / 255.0};

// Turns an Rgb into a drawing Color with the given alpha, passing each channel through clamp01.
Color colour(Rgb rgb, double alpha = 1) {
    return {clamp01(rgb.r), clamp01(rgb.g), clamp01(rgb.b), alpha};
}

graphics::Font heading(double size) {
    // Falls back to the bold system font when the named font is not available.
    if (auto font = graphics::Font::named("CabinSketch-Bold", size))
        return *font;
    return graphics::Font::system(size, graphics::FontWeight::bold);
}

void roundedRect(cairo_t* cr, Rect rect, double radius) {
    const double x = rect.minX(), y = rect.minY(), w = rect.width(), h = rect.height();
    // The radius is capped at half the shorter side, so 128 x 48 with radius 24 gives a pill with
    // fully round ends. The four arcs run clockwise from the top-right corner. cairo_new_sub_path
    // keeps any earlier point from being joined to the path.
    const double r = std::min(radius, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

void fillRounded(graphics::GraphicsContext& context, Rect rect, double radius, Color fill) {
    cairo_t* cr = context.cairo();
    roundedRect(cr, rect, radius);
    cairo_set_source_rgba(cr, fill.red, fill.green, fill.blue, fill.alpha);
    cairo_fill(cr);
}

// The picture scaled to cover `rect` and cropped to it, keeping the part at `focusY`.
void drawCover(graphics::GraphicsContext& context, const graphics::Image& picture, Rect rect,
               double focusY = 0.5) {
    const auto size = picture.size();
    // max picks the factor that fills both sides, so one side overflows and is clipped. A 1000 x
    // 500 picture in 240 x 240 scales by 0.48 to 480 x 240 and is centred at x = -120. Only
    // vertical overflow follows focusY: a 500 x 1000 picture becomes 240 x 480, and focusY 0.2
    // puts its top at -48.
    const double factor = std::max(rect.width() / size.width, rect.height() / size.height);
    const double width = size.width * factor, height = size.height * factor;
    // saveState and restoreState bound the clip, so later drawing is not cropped.
    context.saveState();
    cairo_rectangle(context.cairo(), rect.minX(), rect.minY(), rect.width(), rect.height());
    cairo_clip(context.cairo());
    const double top = rect.minY() - (height - rect.height()) * focusY;
    context.drawImage(picture, Rect::make(rect.midX() - width / 2, top, width, height));
    context.restoreState();
}

double drawText(graphics::GraphicsContext& context, const std::string& text, graphics::Font font,
                Color color, Rect rect, int lines,
                graphics::TextAlignment alignment = graphics::TextAlignment::left) {
    const graphics::TextLayout layout(text, {std::move(font), color, alignment, lines});
    // Draws into only the height the text needs, at most the rect's height. It returns that height
    // so callers can stack blocks below it.
    const double height = std::min(rect.height(), layout.measure(rect.width()).height);
    layout.draw(context, Rect::make(rect.minX(), rect.minY(), rect.width(), height));
    return height;
}

// The font of `size`, made smaller (down to three quarters of it) until `text`
// fits on one line of `width`: a banner's line is never cut short.
template <typename MakeFont>
graphics::Font fitting(MakeFont makeFont, const std::string& text, double size, double width) {
    // Tries whole-point steps down from size while above three quarters: for 34 that is 34 to 26.
    // When none fits, the font at exactly three quarters (25.5) is returned without being
    // measured.
    for (double tried = size; tried > size * 0.75; tried -= 1) {
        auto font = makeFont(tried);
        const graphics::TextLayout layout(text,
                                          {font, Color::white(), graphics::TextAlignment::left, 1});
        if (layout.measure().width <= width)
            return font;
    }
    return makeFont(size * 0.75);
}

graphics::ImagePtr makeIcon(const graphics::Image& filtered, const HouseAd& ad) {
    auto canvas = graphics::BitmapContext::make(240, 240);
    auto& context = canvas->context();
    context.setInterpolationQuality(graphics::InterpolationQuality::high);
    // The accent shows through wherever the filtered picture is transparent.
    context.fill(Rect::make(0, 0, 240, 240), colour(ad.accent));
    drawCover(context, filtered, Rect::make(0, 0, 240, 240), ad.focusY);
    // A band of the ad's colour carries the initial, so icons tell apart at a glance.
    cairo_t* cr = context.cairo();
    // The fade runs from clear at y = 140 to 95% accent at the foot. The letter's box ends at x =
    // 228, 12 pixels in from the right edge.
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 140, 0, 240);
    const Color accent = colour(ad.accent);
    cairo_pattern_add_color_stop_rgba(fade, 0, accent.red, accent.green, accent.blue, 0);
    cairo_pattern_add_color_stop_rgba(fade, 1, accent.red, accent.green, accent.blue, 0.95);
    cairo_rectangle(cr, 0, 140, 240, 100);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    drawText(context, "V", heading(64), Color::white(), Rect::make(0, 150, 228, 84), 1,
             graphics::TextAlignment::right);
    return canvas->makeImage();
}

graphics::ImagePtr makeMedia(const graphics::Image& photo, const graphics::Image& filtered,
                             double focusY) {
    constexpr int width = 1280, height = 670;
    auto canvas = graphics::BitmapContext::make(width, height);
    auto& context = canvas->context();
    context.setInterpolationQuality(graphics::InterpolationQuality::high);
    const Rect whole = Rect::make(0, 0, width, height);
    // The original photo fills the whole canvas, then the filtered one is drawn over it through a
    // clip of the right half. The left half is therefore before and the right half after, with the
    // same crop.
    drawCover(context, photo, whole, focusY);
    context.saveState();
    cairo_rectangle(context.cairo(), width / 2.0, 0, width / 2.0, height);
    cairo_clip(context.cairo());
    drawCover(context, filtered, whole, focusY);
    context.restoreState();

    cairo_t* cr = context.cairo();
    context.fill(Rect::make(width / 2.0 - 3, 0, 6, height), Color::white());
    cairo_arc(cr, width / 2.0, height / 2.0, 36, 0, 2 * std::numbers::pi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    const Color arrows = colour(ink);
    cairo_set_source_rgba(cr, arrows.red, arrows.green, arrows.blue, 1);
    // Two triangles sit on the white disc, their tips 22 pixels either side of the centre and
    // pointing outward, each 13 deep and 22 tall.
    for (const double direction : {-1.0, 1.0}) {
        const double tip = width / 2.0 + direction * 22;
        cairo_move_to(cr, tip, height / 2.0);
        cairo_line_to(cr, tip - direction * 13, height / 2.0 - 11);
        cairo_line_to(cr, tip - direction * 13, height / 2.0 + 11);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    for (const auto& [text, x] :
         {std::pair{"Before", 24.0}, std::pair{"After", width - 24.0 - 128}}) {
        fillRounded(context, Rect::make(x, height - 72, 128, 48), 24, Color{0, 0, 0, 0.55});
        drawText(context, text, graphics::Font::system(24, graphics::FontWeight::bold),
                 Color::white(), Rect::make(x, height - 72 + 9, 128, 30), 1,
                 graphics::TextAlignment::center);
    }
    return canvas->makeImage();
}

graphics::ImagePtr makeBanner(const graphics::Image& filtered, const HouseAd& ad) {
    constexpr int width = 780, height = 100;
    auto canvas = graphics::BitmapContext::make(width, height);
    auto& context = canvas->context();
    context.setInterpolationQuality(graphics::InterpolationQuality::high);
    context.fill(Rect::make(0, 0, width, height), colour(ink));
    drawCover(context, filtered, Rect::make(0, 0, 132, height), ad.focusY);
    // The button sits at x = 780 - 20 - 184 = 576 and is centred vertically (24 + 52 + 24 = 100).
    // The text column runs from 152, 20 past the 132-pixel photo, to 16 short of the button: 408
    // pixels wide. Headline and tagline shrink to fit that width on one line.
    const double buttonWidth = 184;
    const Rect button = Rect::make(width - 20 - buttonWidth, 24, buttonWidth, 52);
    const double textX = 152, textWidth = button.minX() - 16 - textX;
    drawText(context, ad.headline, fitting(heading, ad.headline, 34, textWidth), Color::white(),
             Rect::make(textX, 12, textWidth, 44), 1);
    drawText(context, ad.tagline,
             fitting([](double size) { return graphics::Font::system(size); }, ad.tagline, 20,
                     textWidth),
             colour(grey(0.78)), Rect::make(textX, 58, textWidth, 28), 1);
    fillRounded(context, button, 10, colour(ad.accent));
    drawText(context, ad.callToAction, graphics::Font::system(20, graphics::FontWeight::bold),
             colour(ink), Rect::make(button.minX(), button.minY() + 12, button.width(), 28), 1,
             graphics::TextAlignment::center);
    return canvas->makeImage();
}

graphics::ImagePtr makeFullScreen(const graphics::Image& filtered, const HouseAd& ad) {
    constexpr int width = 780, height = 1688;
    constexpr double photoHeight = 1010;
    auto canvas = graphics::BitmapContext::make(width, height);
    auto& context = canvas->context();
    context.setInterpolationQuality(graphics::InterpolationQuality::high);
    context.fill(Rect::make(0, 0, width, height), Color::white());
    drawCover(context, filtered, Rect::make(0, 0, width, photoHeight), ad.focusY);

    cairo_t* cr = context.cairo();
    // A 260-pixel fade to white at the photo's foot blends it into the white page below.
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, photoHeight - 260, 0, photoHeight);
    cairo_pattern_add_color_stop_rgba(fade, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(fade, 1, 1, 1, 1, 1);
    cairo_rectangle(cr, 0, photoHeight - 260, width, 260);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);

    const double margin = 48;
    // y stacks the text blocks: 1018 for the brand row, 1090 for the headline, then the headline's
    // drawn height plus 20 for the tagline.
    double y = photoHeight + 8;
    fillRounded(context, Rect::make(margin, y, 12, 44), 6, colour(ad.accent));
    drawText(context, "VELMORA", graphics::Font::system(26, graphics::FontWeight::bold),
             colour(secondary), Rect::make(margin + 28, y + 4, 400, 36), 1);
    y += 72;
    y += drawText(context, ad.headline, heading(84), colour(ink),
                  Rect::make(margin, y, width - 2 * margin, 220), 2);
    y += 20;
    drawText(context, ad.tagline, graphics::Font::system(34), colour(secondary),
             Rect::make(margin, y, width - 2 * margin, 150), 3);

    // The button's top is 1688 - 68 - 40 - 112 = 1468, so its foot is at 1580.
    const Rect button = Rect::make(margin, height - 68 - 40 - 112, width - 2 * margin, 112);
    fillRounded(context, button, 12, colour(ink));
    drawText(context, ad.callToAction, graphics::Font::system(38, graphics::FontWeight::bold),
             Color::white(), Rect::make(button.minX(), button.minY() + 32, button.width(), 50), 1,
             graphics::TextAlignment::center);
    return canvas->makeImage();
}

std::string starPath(double cx, double cy, double outer, double inner) {
    std::ostringstream path;
    path.precision(4);
    path << std::fixed;
    // Ten points alternate between outer and inner radius, 36 degrees apart. They start straight
    // up at -pi/2 because y grows downward. Coordinates are printed fixed to four decimals.
    for (int point = 0; point < 10; ++point) {
        const double radius = point % 2 == 0 ? outer : inner;
        const double angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
        path << (point == 0 ? "M" : "L") << cx + radius * std::cos(angle) << ","
             << cy + radius * std::sin(angle) << " ";
    }
    path << "Z";
    return path.str();
}

std::string starRatingSvg(double rating) {
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"15\" "
           "viewBox=\"0 0 80 15\">\n"
        << "  <defs><clipPath id=\"half\"><rect x=\"0\" y=\"0\" width=\"7.5\" height=\"15\"/>"
           "</clipPath></defs>\n";
    // Star centres are 16.25 apart starting at 7.5, so the last star ends at 72.5 + 7.4 = 79.9,
    // inside the 80-wide box. Every star gets its grey shape first. filled is the part of the
    // rating left for this star: 4.5 gives gold for stars 0 to 3 and a half for star 4, while 3.5
    // leaves star 4 grey.
    for (int star = 0; star < 5; ++star) {
        const auto path = starPath(7.5 + star * 16.25, 7.9, 7.4, 3.1);
        const double filled = rating - star;
        svg << "  <path d=\"" << path << "\" fill=\"#D9D9DC\"/>\n";
        if (filled >= 1) {
            svg << "  <path d=\"" << path << "\" fill=\"#F5A623\"/>\n";
        } else if (filled >= 0.5) {
            // The half star is drawn at the first star's place and moved by the group's transform.
            // That way the one clip rect, in the path's own coordinates, cuts every half star at
            // its centre.
            svg << "  <g transform=\"translate(" << star * 16.25 << ",0)\"><path d=\""
                << starPath(7.5, 7.9, 7.4, 3.1)
                << "\" fill=\"#F5A623\" clip-path=\"url(#half)\"/></g>\n";
        }
    }
    svg << "</svg>\n";
    return svg.str();
}

} // namespace

const std::vector<HouseAd>& houseAds() {
    // Built once on the first call and shared by reference. The list order is the order of the
    // drawn pictures.
    static const std::vector<HouseAd> ads{
        {"sketch-camera",
         "Sketch Camera",
         "Watch the world turn to pencil, live.",
         "Open Camera",
         "chelsea.png",
         "Pencil Sketch",
         {0.96, 0.77, 0.23}},
        {"painting-styles",
         "27 Painting Styles",
         "Gouache, ink and mosaic, made on your computer.",
         "Paint a Photo",
         "astronaut.png",
         "Pop Toon",
         {0.36, 0.67, 0.93},
         0.2},
        {"picture-frames",
         "Picture Frames",
         "Twelve frames to finish every sketch.",
         "Add a Frame",
         "coffee.png",
         "Old Postcard",
         {0.91, 0.55, 0.38}},
        {"coal-and-pencil",
         "Coal & Pencil",
         "Deep coal or a light pencil line, in one tap.",
         "Try a Look",
         "camera.png",
         "Charcoal",
         {0.62, 0.82, 0.56},
         0.3},
        {"sketch-album",
         "Your Sketch Album",
         "Every picture you make, ready to share.",
         "Open Album",
         "rocket.jpg",
         "Blueprint",
         {0.80, 0.62, 0.92},
         0.6},
    };
    return ads;
}

foundation::Result<std::vector<NamedPicture>> makeAdPictures(const AdPictureInputs& inputs) {
    std::vector<NamedPicture> pictures;
    for (const HouseAd& ad : houseAds()) {
        // Samples are pairs of name and picture, matched on the name. A missing name or an empty
        // picture ends the whole run with an error naming the ad.
        const auto sample = std::ranges::find(inputs.samples, ad.sample,
                                              &std::pair<std::string, graphics::ImagePtr>::first);
        if (sample == inputs.samples.end() || !sample->second)
            return foundation::Error{ad.identifier + ": no sample photograph " + ad.sample};
        const auto filter = std::ranges::find_if(
            inputs.filters, [&](const FilterDataModelPtr& f) { return f->name == ad.filter; });
        if (filter == inputs.filters.end())
            return foundation::Error{ad.identifier + ": no catalogue filter " + ad.filter};
        const auto filtered = effects::filteredPicture(**filter, sample->second);
        if (!filtered)
            return foundation::Error{ad.identifier + ": the filter " + ad.filter +
                                     " delivered no picture"};
        // Four pictures per ad, named by the identifier plus a suffix, so the five ads give
        // twenty.
        pictures.push_back({ad.identifier + "-icon", makeIcon(*filtered, ad)});
        pictures.push_back(
            {ad.identifier + "-media", makeMedia(*sample->second, *filtered, ad.focusY)});
        pictures.push_back({ad.identifier + "-banner", makeBanner(*filtered, ad)});
        pictures.push_back({ad.identifier + "-fullscreen", makeFullScreen(*filtered, ad)});
    }
    // Checked only after everything is drawn: any picture not drawn fails the run, naming the
    // first such one, and no partial list is returned.
    for (const auto& picture : pictures) {
        if (!picture.picture)
            return foundation::Error{"cannot draw " + picture.name};
    }
    return pictures;
}

std::vector<NamedText> makeStarRatings() {
    // Names spell the half with an underscore, as 4_5 for 4.5.
    return {{"stars_5", starRatingSvg(5)},
            {"stars_4_5", starRatingSvg(4.5)},
            {"stars_4", starRatingSvg(4)},
            {"stars_3_5", starRatingSvg(3.5)}};
}

} // namespace assets
