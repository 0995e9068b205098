/*
 * Provides the image picker's full-screen camera screen. loadView tries to open the back camera
 * and feeds its frames into a RenderView, which CameraPreviewView redraws. If the camera cannot
 * open, the error text goes into m_problem, the shutter is disabled and a message is shown.
 * Capture starts in viewWillAppear and stops on disappearance and on destruction. The shutter
 * passes the render view's current image to the picker, and Cancel asks the picker to cancel. Both
 * reach the picker through a weak pointer, so they do nothing once it is gone.
 */
#include "platform/components/picker/CameraCaptureController.h"

#include "platform/components/picker/ImagePickerController.h"
#include "platform/filters/Camera.h"
#include "platform/filters/RenderView.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageRenderer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <cairo.h>
#include <cstdint>
#include <numbers>

namespace components {

namespace {

// Height of the bottom bar above the safe-area inset. The buttons are centred vertically within
// this height.
constexpr double barHeight = 112;
constexpr double shutterSide = 72;

// Draws the latest frame of a render view, aspect-fill; a new picture is made
// only when a new frame has arrived.
class CameraPreviewView final : public ui::View {
public:
    // `frames` is null when no camera opened. draw then leaves only the black background.
    explicit CameraPreviewView(std::shared_ptr<filters::RenderView> frames)
        : m_frames(std::move(frames)) {
        setClipsToBounds(true);
        setBackgroundColor(graphics::Color::black());
        setAccessibilityIdentifier("ImagePicker.CameraPreview");
    }
    void draw(graphics::GraphicsContext& context) const override {
        if (!m_frames)
            return;
        const auto count = m_frames->frameCount();
        // A new image is fetched only when the frame count has changed, so repeated draws between
        // frames reuse the cached picture. Because the count starts at 0, nothing is fetched
        // before the first frame.
        if (count != m_shownFrame) {
            m_picture = m_frames->currentImage();
            m_shownFrame = count;
        }
        if (!m_picture)
            return;
        // Aspect-fill overflows the bounds on one axis. The clipping set in the constructor cuts
        // that overflow off.
        context.drawImage(*m_picture, ui::rectForContentMode(ui::ContentMode::scaleAspectFill,
                                                             m_picture->size(), bounds()));
    }

private:
    std::shared_ptr<filters::RenderView> m_frames;
    // Mutable because draw is const yet updates this cache.
    mutable std::uint64_t m_shownFrame = 0;
    mutable graphics::ImagePtr m_picture;
};

graphics::ImagePtr shutterImage() {
    graphics::ImageRenderer renderer({shutterSide, shutterSide});
    return renderer.image([](graphics::GraphicsContext& context) {
        cairo_t* cr = context.cairo();
        const double c = shutterSide / 2;
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_set_line_width(cr, 4);
        // The centre is at 36. The outer ring has radius 33 and is stroked 4 wide.
        cairo_arc(cr, c, c, c - 3, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        // The filled inner disc has radius 27, leaving a dark gap inside the ring.
        cairo_arc(cr, c, c, c - 9, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    });
}

} // namespace

CameraCaptureController::CameraCaptureController(std::weak_ptr<ImagePickerController> picker)
    : m_picker(std::move(picker)) {
}

CameraCaptureController::~CameraCaptureController() {
    // Capture is stopped here too, so a controller released while still on screen does not leave
    // the camera running.
    if (m_camera)
        m_camera->stopCapture();
}

void CameraCaptureController::loadView() {
    auto root = std::make_shared<ui::View>(ui::Screen::main().bounds());
    root->setBackgroundColor(graphics::Color::black());
    setView(root);

    auto camera = filters::Camera::make(filters::CapturePreset::preset1280x720,
                                        filters::CameraPosition::back, true);
    if (camera) {
        m_camera = camera.value();
        m_frames = std::make_shared<filters::RenderView>();
        m_camera->addTarget(m_frames);
    } else {
        m_problem = camera.error().message;
    }
    // The preview is made even without a camera. With null frames it draws nothing.
    m_preview = std::make_shared<CameraPreviewView>(m_frames);
    root->addSubview(m_preview);

    m_bar = std::make_shared<ui::View>();
    m_bar->setBackgroundColor(graphics::Color::black().withAlpha(0.55));
    root->addSubview(m_bar);

    const std::weak_ptr<const void> self = weak_from_this();
    m_shutter = std::make_shared<ui::Button>(ui::ButtonType::custom);
    m_shutter->setImage(shutterImage());
    m_shutter->setAccessibilityIdentifier("ImagePicker.Shutter");
    m_shutter->setEnabled(m_camera != nullptr);
    // Without a camera the shutter is disabled and dimmed to 40% opacity.
    m_shutter->setAlpha(m_camera ? 1 : 0.4);
    m_shutter->addTarget(self, ui::touchUpInside,
                         [this](ui::Control&, const ui::Event*) { takePicture(); });
    m_bar->addSubview(m_shutter);

    m_cancel = std::make_shared<ui::Button>(ui::ButtonType::custom);
    m_cancel->setTitle("Cancel");
    m_cancel->setTitleColor(graphics::Color::white());
    m_cancel->titleLabel()->setFont(graphics::Font::system(17));
    m_cancel->setAccessibilityIdentifier("ImagePicker.Cancel");
    // Only a copy of the weak picker pointer is captured, so Cancel reaches the picker without
    // touching this controller.
    const auto picker = m_picker;
    m_cancel->addAction(ui::touchUpInside, [picker](ui::Control&, const ui::Event*) {
        if (auto p = picker.lock())
            p->cancel();
    });
    m_bar->addSubview(m_cancel);

    if (m_problem) {
        auto message = std::make_shared<ui::Label>("No camera is available.");
        message->setFont(graphics::Font::system(17, graphics::FontWeight::semibold));
        message->setTextColor(graphics::Color::white());
        message->setTextAlignment(graphics::TextAlignment::center);
        message->setAccessibilityIdentifier("ImagePicker.NoCamera");
        m_message = message;
        root->addSubview(m_message);
    }
}

void CameraCaptureController::viewDidLayoutSubviews() {
    const auto b = view()->bounds();
    const auto insets = view()->safeAreaInsets();
    m_preview->setFrame(b);
    // Example: with a height of 800 and a bottom inset of 34, the bar starts at 654 and is 146
    // tall, reaching under the inset.
    const double top = b.height() - insets.bottom - barHeight;
    m_bar->setFrame(graphics::Rect::make(0, top, b.width(), barHeight + insets.bottom));
    m_shutter->setFrame(graphics::Rect::make(
        b.width() / 2 - shutterSide / 2, (barHeight - shutterSide) / 2, shutterSide, shutterSide));
    // The Cancel button is 44 tall and starts 34 from the bar's top, so it is centred the same way
    // as the shutter.
    m_cancel->setFrame(graphics::Rect::make(16, (barHeight - 44) / 2, 80, 44));
    if (m_message)
        m_message->setFrame(graphics::Rect::make(16, b.height() / 2 - 40, b.width() - 32, 40));
}

void CameraCaptureController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    if (m_camera)
        m_camera->startCapture();
}

void CameraCaptureController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    if (m_camera)
        m_camera->stopCapture();
}

void CameraCaptureController::takePicture() {
    // Without a camera, or before the first frame arrives, a tap picks nothing.
    if (!m_frames)
        return;
    auto shot = m_frames->currentImage();
    if (!shot)
        return;
    if (const auto picker = m_picker.lock())
        picker->pickImage(std::move(shot));
}

} // namespace components
