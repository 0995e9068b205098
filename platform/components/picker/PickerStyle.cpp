/*
 * Draws the picker's icons and builds its bar buttons. lineIcon sets up a 24-by-24 renderer with a
 * 2-point, round-capped stroke in the given colour, lets each icon's lambda add its path, then
 * strokes everything once. pickerButton makes bar items that call a member function of the picker
 * through a weak pointer.
 */
#include "platform/components/picker/PickerStyle.h"

#include "platform/components/picker/ImagePickerController.h"
#include "platform/graphics/ImageRenderer.h"

#include <cairo.h>
#include <functional>
#include <numbers>

namespace components::pickerstyle {

namespace {

// `path` must only add geometry: colour, width and caps are set before it runs, and the single
// stroke comes after it returns.
graphics::ImagePtr lineIcon(graphics::Color color, const std::function<void(cairo_t*)>& path) {
    graphics::ImageRenderer renderer({24, 24});
    return renderer.image([&](graphics::GraphicsContext& context) {
        cairo_t* cr = context.cairo();
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        path(cr);
        cairo_stroke(cr);
    });
}

} // namespace

graphics::ImagePtr folderIcon(graphics::Color color) {
    return lineIcon(color, [](cairo_t* cr) {
        // A folder outline: the body runs from (3,19) to (21,8.5), the tab rises to y 5 between x
        // 4.5 and 9.5, and close_path joins the tab back to (3,6.5).
        cairo_move_to(cr, 3, 6.5);
        cairo_line_to(cr, 3, 19);
        cairo_line_to(cr, 21, 19);
        cairo_line_to(cr, 21, 8.5);
        cairo_line_to(cr, 11.5, 8.5);
        cairo_line_to(cr, 9.5, 5);
        cairo_line_to(cr, 4.5, 5);
        cairo_close_path(cr);
    });
}

graphics::ImagePtr pictureIcon(graphics::Color color) {
    return lineIcon(color, [](cairo_t* cr) {
        // Frame, a mountain line across its lower part, and a sun; new_sub_path keeps the arc from
        // being joined to the line ending at (21,18).
        cairo_rectangle(cr, 3, 4, 18, 16);
        cairo_move_to(cr, 3, 17);
        cairo_line_to(cr, 9, 11);
        cairo_line_to(cr, 14, 16);
        cairo_line_to(cr, 16.5, 13.5);
        cairo_line_to(cr, 21, 18);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 16, 8.5, 1.5, 0, 2 * std::numbers::pi);
    });
}

graphics::ImagePtr enclosingFolderIcon(graphics::Color color) {
    return lineIcon(color, [](cairo_t* cr) {
        // An upward arrow: a shaft from (12,19) to (12,5), with two strokes meeting at its tip.
        cairo_move_to(cr, 12, 19);
        cairo_line_to(cr, 12, 5);
        cairo_move_to(cr, 6, 11);
        cairo_line_to(cr, 12, 5);
        cairo_line_to(cr, 18, 11);
    });
}

std::shared_ptr<ui::BarButtonItem> pickerButton(const std::string& title,
                                                const std::string& accessibilityIdentifier,
                                                std::weak_ptr<ImagePickerController> picker,
                                                void (ImagePickerController::*action)()) {
    // The picker is locked at tap time, not at creation, and ->* calls the stored member function
    // on it.
    auto item = std::make_shared<ui::BarButtonItem>(title, ui::BarButtonItem::Style::plain,
                                                    [picker, action](ui::BarButtonItem&) {
                                                        if (auto p = picker.lock())
                                                            (p.get()->*action)();
                                                    });
    item->setAccessibilityIdentifier(accessibilityIdentifier);
    item->setTintColor(ink);
    return item;
}

} // namespace components::pickerstyle
