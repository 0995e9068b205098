/*
 * Runs the program in one SDL window. open picks a video driver, starts SDL video, sets the main
 * screen's scale and builds a hidden window with a software renderer and one streaming texture
 * sized in pixels. Each step turns SDL events into PointerInput and application life-cycle calls
 * and runs due main-loop work. When anything may have changed, it has cairo render the key window
 * into the locked texture and copies that to the window. The window appears with its first frame,
 * and after closing, run settles pending work before terminating.
 */
#include "shell/DesktopWindow.h"

#include "platform/components/progress/ProgressHUD.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/SvgImage.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/rendering/Renderer.h"
#include "shell/DisplayScale.h"

#include <SDL.h>
#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

constexpr int pointsWide = 390;
constexpr int pointsHigh = 844;
// The most a step in run may sleep; idleNap caps it lower.
constexpr double frameSeconds = 1.0 / 60;
// How long an idle window sleeps before looking for work other queues handed back.
constexpr double idleNap = 0.01;

// An empty variable counts as unset.
std::optional<std::string_view> environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    return std::string_view(value);
}

// Asks SDL about display 0, so it needs video started; a failing query leaves that fact empty for
// displayScale.
int chooseScale() {
    DisplayFacts facts{environment("GDK_SCALE"), environment("QT_SCALE_FACTOR"), {}, {}};
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        facts.dotsPerInch = ddpi;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        facts.usableHeightPixels = usable.h;
    return shell::displayScale(facts);
}

std::string windowTitle() {
    const auto name = foundation::Bundle::main().infoValue("CFBundleName");
    // Falls back to a fixed name when CFBundleName is missing or not a string.
    return name && name->is_string() ? name->get<std::string>() : "Velmora";
}

void setIcon(SDL_Window* window) {
    const auto path = foundation::Bundle::main().path("AppIcon", "svg", "assets/images");
    if (!path)
        return;
    // Drawn at 128 pixels from its 256-point drawing.
    auto icon = graphics::renderSvgFile(*path, 0.5);
    if (!icon || !icon.value()->bitmap())
        return;
    const auto& bitmap = *icon.value()->bitmap();
    // The surface borrows the bitmap's pixels, so it is freed while `icon` still holds them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(bitmap.pixels()), bitmap.width(), bitmap.height(), 32,
        bitmap.stride(), SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

void quietLog(void*, int, SDL_LogPriority, const char*) {
}

// The video driver for the desktop session; none without one (SDL would otherwise
// settle for a window nobody sees). SDL_VIDEODRIVER, when set, is the person's choice.
std::optional<const char*> sessionVideoDriver() {
    // Three answers: a null driver leaves SDL's choice alone, a name picks that driver, no value
    // means no display. DISPLAY wins when both it and WAYLAND_DISPLAY are set.
    if (environment("SDL_VIDEODRIVER"))
        return nullptr;
    if (environment("DISPLAY"))
        return "x11";
    if (environment("WAYLAND_DISPLAY"))
        return "wayland";
    return std::nullopt;
}

} // namespace

foundation::Result<std::unique_ptr<DesktopWindow>> DesktopWindow::open() {
    const auto driver = sessionVideoDriver();
    if (!driver)
        return foundation::Error{foundation::ErrorKind::notFound,
                                 "no display to open a window on (neither DISPLAY nor "
                                 "WAYLAND_DISPLAY is set)"};
    if (*driver)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, *driver);
    SDL_LogSetOutputFunction(quietLog, nullptr);
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Velmora");
    // Every frame is drawn by cairo and handed over whole: SDL's software renderer
    // copies it into the window's own framebuffer, and no GPU driver (nor, for
    // Mesa's software one, its compiler) is loaded at start for that one copy.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL names the window's class after the executable unless told otherwise, and
    // only when video starts.
    setenv("SDL_VIDEO_X11_WMCLASS", windowClass, 0);
    // The final 0 keeps a class the person already set in the environment.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass, 0);
    // Video stays up for the rest of the process once started: SDL's drivers do not
    // promise to start again after a shutdown (X11's sometimes finds no display).
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_Init(SDL_INIT_VIDEO) != 0)
        return foundation::Error{foundation::ErrorKind::notFound,
                                 std::string("no display to open a window on (") + SDL_GetError() +
                                     ")"};
    // Scale is chosen after SDL video starts, because chooseScale queries SDL. The main screen is
    // set before any window exists.
    std::unique_ptr<DesktopWindow> shell(new DesktopWindow);
    shell->m_scale = chooseScale();
    auto screen = foundation::Device::mainScreen();
    screen.widthPoints = pointsWide;
    screen.heightPoints = pointsHigh;
    screen.scale = shell->m_scale;
    foundation::Device::setMainScreen(screen);

    // In pixels: at scale 2 the window is 780 by 1688.
    const int width = pointsWide * shell->m_scale;
    const int height = pointsHigh * shell->m_scale;
    // Hidden until draw shows it with its first frame, so no empty window appears.
    shell->m_window = SDL_CreateWindow(windowTitle().c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
    if (shell->m_window)
        shell->m_renderer = SDL_CreateRenderer(shell->m_window, -1, SDL_RENDERER_SOFTWARE);
    if (shell->m_renderer)
        shell->m_texture = SDL_CreateTexture(shell->m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    // Each creation runs only after the previous one succeeds, so one check covers all three.
    // Dropping the pointer on this error runs the destructor, which releases whatever was made.
    if (!shell->m_texture)
        return foundation::Error{foundation::ErrorKind::notFound,
                                 std::string("cannot open a window (") + SDL_GetError() + ")"};
    setIcon(shell->m_window);
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    return shell;
}

// Reverse order of creation; any may be null after a failed open.
DesktopWindow::~DesktopWindow() {
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
}

graphics::Point DesktopWindow::pointOf(int x, int y) const {
    int width = 0;
    SDL_GetWindowSize(m_window, &width, nullptr);
    // Uses the window's actual width, so the mapping holds if the desktop resizes it. At 780
    // pixels wide, 2 pixels make a point, and pixel (390, 100) becomes point (195, 50); height
    // uses the same ratio.
    const double pixelsPerPoint = width > 0 ? double(width) / pointsWide : m_scale;
    return {x / pixelsPerPoint, y / pixelsPerPoint};
}

// Answers whether the event may have changed what is shown. Closing answers false but sets
// m_closed, which step reports.
bool DesktopWindow::handle(const SDL_Event& event) {
    auto& app = ui::Application::shared();
    switch (event.type) {
    case SDL_QUIT:
        m_closed = true;
        return false;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            m_closed = true;
            return false;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            app.resignActive();
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            app.becomeActive();
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            app.enterBackground();
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            app.enterForeground();
            return true;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return true;
        default:
            return false;
        }
    case SDL_MOUSEBUTTONDOWN:
        // Mouse events SDL synthesises from touches are ignored so a touch is not handled twice;
        // only the left button presses.
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
            return false;
        m_input.press(pointOf(event.button.x, event.button.y));
        return true;
    case SDL_MOUSEMOTION:
        if (!m_input.isPressed() || event.motion.which == SDL_TOUCH_MOUSEID)
            return false;
        m_input.move(pointOf(event.motion.x, event.motion.y));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID)
            return false;
        m_input.release(pointOf(event.button.x, event.button.y));
        return true;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        const auto point = pointOf(x, y);
        // With Ctrl held the wheel zooms, one notch up giving 1 + pinchStepPerNotch; otherwise it
        // scrolls with the vertical sign flipped.
        const double up = event.wheel.preciseY;
        if (SDL_GetModState() & KMOD_CTRL) {
            m_input.pinch(point, 1 + PointerInput::pinchStepPerNotch * up);
            return true;
        }
        return m_input.wheel(point, event.wheel.preciseX, -up);
    }
    case SDL_MULTIGESTURE: {
        int width = 0, height = 0;
        SDL_GetWindowSize(m_window, &width, &height);
        // The gesture centre arrives as fractions of the window and becomes pixels first; a
        // distance change of 0.05 gives a pinch factor of 1.2.
        m_input.pinch(pointOf(int(event.mgesture.x * width), int(event.mgesture.y * height)),
                      1 + event.mgesture.dDist * 4);
        return true;
    }
    case SDL_KEYDOWN:
        return event.key.keysym.sym == SDLK_ESCAPE && m_input.escape();
    case SDL_DROPFILE: {
        const bool handled = m_input.drop(event.drop.file);
        // SDL leaves the dropped path for the receiver to free, after drop has used it.
        SDL_free(event.drop.file);
        SDL_RaiseWindow(m_window);
        return handled;
    }
    default:
        return false;
    }
}

bool DesktopWindow::step(double maxWaitSeconds) {
    auto& loop = dispatch::RunLoop::main();
    bool changed = m_needsDraw;
    SDL_Event event;
    bool waiting = SDL_PollEvent(&event) == 1;
    // Sleeps only with no queued event, no owed draw and no animation. With maxWaitSeconds 1/60
    // the nap caps at 0.01 s; a timer due in 0.004 s makes it 4 ms, and an overdue one clamps to 0
    // ms.
    if (!waiting && !changed && ui::runningAnimationCount() == 0) {
        double wait = std::min(maxWaitSeconds, idleNap);
        if (auto next = loop.nextFireDate())
            wait = std::clamp(*next - dispatch::now(), 0.0, wait);
        waiting = SDL_WaitEventTimeout(&event, int(std::ceil(wait * 1000))) == 1;
    }
    // Drains every queued event first, so a burst of motion yields one frame.
    while (waiting) {
        changed = handle(event) || changed;
        waiting = SDL_PollEvent(&event) == 1;
    }
    changed = m_input.finishIdlePinch() || changed;
    if (m_listener && m_listener->takeRequests()) {
        activate();
        changed = true;
    }
    // Every piece of due work run counts as a change.
    while (loop.runOnce())
        changed = true;
    if (changed || ui::runningAnimationCount() > 0)
        draw();
    return !m_closed;
}

void DesktopWindow::draw() {
    // Cleared first, so a draw stopped by a missing key window or a failed lock still settles the
    // owed draw.
    m_needsDraw = false;
    auto window = ui::Window::keyWindow();
    if (!window)
        return;
    window->layoutIfNeeded();
    // Drawn straight into the texture's memory: no picture in between.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_texture, nullptr, &pixels, &pitch) != 0)
        return;
    // Wraps the locked texture memory with SDL's pitch; the surface is destroyed before the
    // unlock.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, pointsWide * m_scale,
        pointsHigh * m_scale, pitch);
    ui::Renderer::renderScreen(*window, surface, m_scale);
    cairo_surface_destroy(surface);
    SDL_UnlockTexture(m_texture);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
    // Counts only frames that reached the renderer; the first shows the window.
    if (m_framesDrawn++ == 0)
        SDL_ShowWindow(m_window);
}

void DesktopWindow::run() {
    while (step(frameSeconds)) {
    }
    // Closed: no other process may wait on this window from now on.
    m_listener.reset();
    finishPendingWork();
}

void DesktopWindow::finishPendingWork() {
    auto& app = ui::Application::shared();
    auto& loop = dispatch::RunLoop::main();
    SDL_HideWindow(m_window);
    // Hidden and backgrounded before waiting, so the program looks gone while its work settles.
    app.enterBackground();
    auto settled = [&] {
        const auto next = loop.nextOneShotFireDate();
        return !components::ProgressHUD::isVisible() && (!next || *next - dispatch::now() > 0.5);
    };
    loop.runUntil(settled, closingPatience);
    app.terminate();
    // Work that terminating queues on the main loop still runs before run returns.
    loop.runUntilIdle();
}

void DesktopWindow::activate() {
    auto& app = ui::Application::shared();
    SDL_RestoreWindow(m_window);
    SDL_RaiseWindow(m_window);
    app.enterForeground();
    // Resigning before becoming active makes the scene pass through inactive even when already
    // active, so become-active handling runs again.
    app.resignActive();
    app.becomeActive();
    m_needsDraw = true;
}

void DesktopWindow::requestActivation() {
    // Runs on the main loop, which step drains through runOnce.
    dispatch::mainQueue().async([this] { activate(); });
}

graphics::ImagePtr DesktopWindow::shownPicture() const {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0)
        return nullptr;
    auto bitmap = graphics::Bitmap::make(width, height, graphics::AlphaInfo::noneSkipFirst);
    if (!bitmap || SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                        bitmap->pixels(), bitmap->stride()) != 0)
        return nullptr;
    // Read at the renderer's pixel size and tagged with the window's scale, so it measures the
    // same in points as the screen.
    return graphics::Image::make(bitmap, m_scale);
}
