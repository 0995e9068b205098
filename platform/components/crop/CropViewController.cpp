/*
 * Runs the crop screen. It builds a dark root view with a strip reaching up under the status bar,
 * the crop canvas, and a bottom bar with Cancel, Rotate and Done, then lays them out. The crop
 * state lives in a canvas that canvas() makes lazily, so the crop frame, the angle and turning
 * work before the view loads. Done turns the canvas's crop into whole pixels of the turned photo,
 * then cuts the original photo either by copying rows or by drawing it through cairo under the
 * turn transform. The result goes to the weakly held delegate; otherwise the screen pops or
 * dismisses itself. The navigation bar's hidden state is saved in viewWillAppear and restored in
 * viewWillDisappear.
 */
#include "platform/components/crop/CropViewController.h"

#include "platform/components/ScreenSizedCopy.h"
#include "platform/components/crop/CropCanvasView.h"
#include "platform/components/crop/CropGeometry.h"
#include "platform/graphics/BitmapContext.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageRenderer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/views/Label.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <numbers>

namespace components {

namespace {

// Buttons are 44 points tall and centred in the bar, so they sit (52 − 44) / 2 = 4 points below
// its top.
constexpr double toolbarHeight = 52;
// The inset of the canvas's free area, and, less the buttons' 8-point content insets, of the outer
// buttons.
constexpr double margin = 16;
const graphics::Color ground{0.07, 0.07, 0.08, 1};

// The turn-anticlockwise icon: an open circle with an arrow head, 24 points.
graphics::ImagePtr rotateIcon() {
    graphics::ImageRenderer renderer({24, 24});
    return renderer.image([](graphics::GraphicsContext& context) {
        cairo_t* cr = context.cairo();
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_set_line_width(cr, 2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The square stands for the picture. It is stroked before the arc so the two paths stay
        // unconnected.
        cairo_rectangle(cr, 3, 11, 10, 10);
        cairo_stroke(cr);
        // In cairo's y-down angles, −0.9π to −0.1π sweeps over the top of the square and ends near
        // (20.6, 8.5), where the arrow head's point is placed.
        cairo_arc(cr, 13, 11, 8, -std::numbers::pi * 0.9, -std::numbers::pi * 0.1);
        cairo_stroke(cr);
        cairo_move_to(cr, 18, 4.5);
        cairo_line_to(cr, 21, 8.6);
        cairo_line_to(cr, 16.5, 9.5);
        cairo_stroke(cr);
    });
}

// The 8-point side insets of the title add to the (margin − 8) placement in the layout, so titles
// start margin points from the screen's edges.
std::shared_ptr<ui::Button> textButton(const std::string& title, bool bold) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::custom);
    button->setTitle(title);
    button->setTitleColor(graphics::Color::white());
    button->setTitleColor(graphics::Color::grey(0.6), ui::highlighted);
    button->titleLabel()->setFont(graphics::Font::system(17, bold ? graphics::FontWeight::semibold
                                                                  : graphics::FontWeight::regular));
    button->setContentEdgeInsets({0, 8, 0, 8});
    return button;
}

// An unturned crop of a photo stored upright is its rows' bytes: copied directly,
// a 24 MP photo takes a few milliseconds where drawing it through cairo takes a
// hundred and more, while the person waits for the editor. Null when the crop
// needs drawing (a turn, a stored orientation, a box reaching past the photo).
graphics::ImagePtr copiedRows(const graphics::Image& photo, const graphics::Rect& rect, int angle) {
    const auto& source = photo.bitmap();
    // A stored orientation other than up means the bitmap's rows are not the upright picture's
    // rows, so they cannot be copied as they are.
    if (angle != 0 || photo.orientation() != graphics::Orientation::up || !source)
        return nullptr;
    const auto isWhole = [](double value) {
        return value == std::floor(value);
    };
    // Fractional edges or ones past the bitmap would need resampling or clipping, so only whole
    // rectangles inside the bitmap take the row copy.
    if (!isWhole(rect.minX()) || !isWhole(rect.minY()) || !isWhole(rect.width()) ||
        !isWhole(rect.height()) || rect.minX() < 0 || rect.minY() < 0 ||
        rect.maxX() > source->width() || rect.maxY() > source->height())
        return nullptr;
    const int width = static_cast<int>(rect.width());
    const int height = static_cast<int>(rect.height());
    auto copy = graphics::Bitmap::makeUninitialized(width, height, source->alphaInfo());
    if (!copy)
        return nullptr;
    // Source and copy share alphaInfo and bytesPerPixel, so each row is one contiguous run: it
    // starts minX pixels into the source row and is width pixels long.
    const auto left = static_cast<std::size_t>(rect.minX()) * graphics::Bitmap::bytesPerPixel;
    const auto rowBytes = static_cast<std::size_t>(width) * graphics::Bitmap::bytesPerPixel;
    const int top = static_cast<int>(rect.minY());
    for (int y = 0; y < height; ++y)
        std::memcpy(copy->row(y), source->row(top + y) + left, rowBytes);
    return graphics::Image::make(std::move(copy), photo.scale(), graphics::Orientation::up);
}

} // namespace

CropViewController::CropViewController(CropViewCroppingStyle style, graphics::ImagePtr image)
    : m_style(style), m_image(std::move(image)) {
}

void CropViewController::setDoneButtonTitle(std::string title) {
    m_doneTitle = std::move(title);
    if (m_doneButton) {
        m_doneButton->setTitle(m_doneTitle);
        m_doneButton->sizeToFit();
        view()->setNeedsLayout();
    }
}

void CropViewController::setCancelButtonTitle(std::string title) {
    m_cancelTitle = std::move(title);
    if (m_cancelButton) {
        m_cancelButton->setTitle(m_cancelTitle);
        m_cancelButton->sizeToFit();
        view()->setNeedsLayout();
    }
}

// Const, but it fills the mutable m_canvas on first call. The preview is the photo fitted into the
// screen in points, times the screen scale. A 4000×3000 photo on a 390-point-wide screen at scale
// 3 fits as 390×292.5 points, which is 1170×877.5 pixels. A photo of no pixels gets a null preview
// and an empty size.
const std::shared_ptr<CropCanvasView>& CropViewController::canvas() const {
    if (!m_canvas) {
        const auto screen = ui::Screen::main().bounds().size;
        const double scale = ui::Screen::main().scale();
        graphics::Size upright = m_image ? m_image->pixelSize() : graphics::Size{};
        graphics::ImagePtr preview;
        if (m_image && !upright.isEmpty()) {
            const auto fit = crop::fittedBox(upright, graphics::Rect{{0, 0}, screen});
            preview = screenSizedCopy(m_image, {fit.width() * scale, fit.height() * scale});
        }
        m_canvas = CropCanvasView::make(preview, upright);
    }
    return m_canvas;
}

graphics::Rect CropViewController::imageCropFrame() const {
    // The canvas may hold a fractional crop after drags or zooms; rounding here gives the
    // rectangle that croppedImage cuts and that Done reports.
    return crop::integral(canvas()->cropRect(), canvas()->turnedPixels());
}

foundation::Result<void> CropViewController::setImageCropFrame(graphics::Rect rect) {
    const auto& surface = canvas();
    // The rectangle is clipped to the turned photo before rounding: (−50, −50, 100, 100) on a
    // 400×300 photo is accepted as (0, 0, 50, 50).
    const auto whole = crop::integral(rect.intersection({{0, 0}, surface->turnedPixels()}),
                                      surface->turnedPixels());
    if (rect.isEmpty() || whole.isEmpty())
        return foundation::Error{foundation::ErrorKind::invalidInput,
                                 "a crop rectangle must cover at least one pixel of the photo"};
    surface->setCropRect(whole);
    return {};
}

int CropViewController::angle() const {
    return canvas()->angle();
}

void CropViewController::rotateImageNinetyDegrees() {
    canvas()->turnAnticlockwise();
}

foundation::Result<graphics::ImagePtr> CropViewController::croppedImage() const {
    if (!m_image || !m_image->bitmap())
        return foundation::Error{foundation::ErrorKind::invalidInput, "the photo has no pixels"};
    const auto rect = imageCropFrame();
    if (rect.isEmpty())
        return foundation::Error{foundation::ErrorKind::invalidInput, "the crop is empty"};
    // The fast path returns only for an unturned, upright, whole, in-bounds crop; anything else
    // falls through to drawing.
    if (auto copied = copiedRows(*m_image, rect, angle()))
        return copied;
    auto canvasContext = graphics::BitmapContext::make(static_cast<int>(rect.width()),
                                                       static_cast<int>(rect.height()),
                                                       m_image->bitmap()->alphaInfo());
    if (!canvasContext)
        return foundation::Error{foundation::ErrorKind::tooLarge, "the crop is too large to draw"};
    auto& context = canvasContext->context();
    // Whole-pixel moves and quarter turns only: nearest pixel copies them exactly.
    context.setInterpolationQuality(graphics::InterpolationQuality::none);
    cairo_t* cr = context.cairo();
    // cairo applies the last transform set to user coordinates first, so the photo is turned
    // before the shift brings the crop's corner to (0, 0). In the other order, the shift would
    // happen in upright space.
    cairo_translate(cr, -rect.minX(), -rect.minY());
    const auto upright = m_image->pixelSize();
    const auto t = crop::turnTransform(upright, angle());
    cairo_matrix_t turn;
    cairo_matrix_init(&turn, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(cr, &turn);
    context.drawImage(*m_image, graphics::Rect{{0, 0}, upright});
    const auto pixels = canvasContext->makeImage();
    // The turn is already in the pixels, so the image is marked up, at the photo's scale.
    return graphics::Image::make(pixels->bitmap(), m_image->scale(), graphics::Orientation::up);
}

void CropViewController::done() {
    const auto delegate = m_delegate.lock();
    if (!delegate) {
        leaveScreen();
        return;
    }
    // When cutting fails, the delegate is not called and the screen stays.
    auto cropped = croppedImage();
    if (!cropped)
        return;
    delegate->cropViewControllerDidCropToImage(*this, cropped.value(), imageCropFrame(), angle());
}

void CropViewController::cancel() {
    const auto delegate = m_delegate.lock();
    if (delegate && delegate->cropViewControllerDidFinishCancelled(*this))
        return;
    leaveScreen();
}

// It pops only when it is the top screen and not the root of the stack; otherwise it dismisses
// itself if something presented it, and does nothing if not.
void CropViewController::leaveScreen() {
    const auto navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1 &&
        navigation->topViewController() == shared_from_this()) {
        navigation->popViewController(true);
        return;
    }
    if (presentingViewController())
        dismiss(true);
}

void CropViewController::loadView() {
    auto root = std::make_shared<ui::View>(ui::Screen::main().bounds());
    root->setBackgroundColor(ground);
    setView(root);

    // A navigation stack places the screen below the status bar; the dark ground
    // reaches up under it all the same.
    m_groundAbove = std::make_shared<ui::View>();
    // This covers only the area above the view, at negative y; the layout sets its frame.
    m_groundAbove->setBackgroundColor(ground);
    m_groundAbove->setUserInteractionEnabled(false);
    root->addSubview(m_groundAbove);

    // Subview order is the stacking order, so the toolbar added next covers the canvas.
    root->addSubview(canvas());

    m_toolbar = std::make_shared<ui::View>();
    m_toolbar->setBackgroundColor(ground);
    root->addSubview(m_toolbar);

    const std::weak_ptr<const void> self = weak_from_this();
    m_cancelButton = textButton(m_cancelTitle, false);
    m_cancelButton->setAccessibilityIdentifier("CropView.Cancel");
    m_cancelButton->addTarget(self, ui::touchUpInside,
                              [this](ui::Control&, const ui::Event*) { cancel(); });
    m_doneButton = textButton(m_doneTitle, true);
    m_doneButton->setAccessibilityIdentifier("CropView.Done");
    m_doneButton->addTarget(self, ui::touchUpInside,
                            [this](ui::Control&, const ui::Event*) { done(); });
    m_rotateButton = std::make_shared<ui::Button>(ui::ButtonType::custom);
    m_rotateButton->setImage(rotateIcon());
    m_rotateButton->setAccessibilityIdentifier("CropView.Rotate");
    // Turning does not by itself request layout, so the button asks the canvas to lay out again.
    m_rotateButton->addTarget(self, ui::touchUpInside, [this](ui::Control&, const ui::Event*) {
        rotateImageNinetyDegrees();
        m_canvas->setNeedsLayout();
    });
    for (const auto& button : {m_cancelButton, m_doneButton, m_rotateButton})
        m_toolbar->addSubview(button);
}

void CropViewController::viewDidLayoutSubviews() {
    const auto b = view()->bounds();
    const auto insets = view()->safeAreaInsets();
    // This is the view's top in window coordinates. When it sits 47 points down, the strip becomes
    // (0, −47, width, 47); if it is at or above the window's top, the strip has no height.
    const double above = std::max(0.0, view()->convert(graphics::Point{0, 0}, nullptr).y);
    m_groundAbove->setFrame(graphics::Rect::make(0, -above, b.width(), above));
    // Example: height 844 and bottom inset 34 put the bar's top at 758; the bar itself is 86 tall,
    // so it reaches the screen's bottom edge.
    const double barTop = b.height() - insets.bottom - toolbarHeight;
    m_toolbar->setFrame(graphics::Rect::make(0, barTop, b.width(), toolbarHeight + insets.bottom));
    // A negative x is measured from the right edge, so Done ends 8 points from it. Each button is
    // at least 44 wide, or as wide as its title needs.
    auto place = [&](ui::Button& button, double x, double minimumWidth) {
        const auto size = button.intrinsicContentSize();
        const double width = std::max(minimumWidth, size.width);
        button.setFrame(graphics::Rect::make(x < 0 ? b.width() + x - width : x,
                                             (toolbarHeight - 44) / 2, width, 44));
    };
    place(*m_cancelButton, margin - 8, 44);
    place(*m_doneButton, -(margin - 8), 44);
    m_rotateButton->setFrame(
        graphics::Rect::make(b.width() / 2 - 22, (toolbarHeight - 44) / 2, 44, 44));

    m_canvas->setFrame(graphics::Rect::make(0, 0, b.width(), barTop));
    // Example: width 390, top inset 47 and barTop 758 give a free area of (16, 63, 358, 663).
    m_canvas->setFreeArea(graphics::Rect::make(margin, insets.top + margin, b.width() - 2 * margin,
                                               barTop - insets.top - 2 * margin));
}

void CropViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (const auto navigation = navigationController()) {
        // Only the state found on the way in is saved, so it can be put back on the way out.
        m_barWasHidden = navigation->isNavigationBarHidden();
        navigation->setNavigationBarHidden(true);
    }
}

void CropViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    const auto navigation = navigationController();
    if (navigation && m_barWasHidden)
        navigation->setNavigationBarHidden(*m_barWasHidden);
    // Clearing it stops a later disappearance without a matching appearance from restoring an old
    // state.
    m_barWasHidden.reset();
}

} // namespace components
