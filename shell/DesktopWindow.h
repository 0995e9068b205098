//===- shell/DesktopWindow.h - The program in an SDL window -----------------===//
//
// The desktop's window onto the key window of the application: 390 x 844
// points at the display's scale (DisplayScale.h), titled with the bundle's
// name and wearing the bundle's "AppIcon". Each `step` takes the desktop's
// events (PointerInput.h says what the mouse, wheel and keys become), runs
// the main run loop's due work, and draws only when something may have
// changed: an event, work run on the main loop (other queues' results, timers,
// camera frames), an animation in flight, or the window shown again.
// Between steps it sleeps until the next event, the next timer, or a short
// while when work may come from other queues.
//
// The scene follows the window: focus lost and regained are resign-active and
// become-active; minimise and restore are background and foreground. Closing
// the window gives up its activation socket at once (a second start never
// waits on a closing window), then lets pending work finish first (the progress
// overlay down, no one-shot timer due within half a second, at most
// `closingPatience` seconds; repeating timers never finish, so they are not
// waited for), then terminates the application.
//
// `open` sets the main screen's scale before anything is drawn; launch the
// application after it. SDL's own messages stay off the console.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"
#include "shell/ActivationSocket.h"
#include "shell/PointerInput.h"

#include <memory>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

class DesktopWindow {
public:
    static constexpr double closingPatience = 15;

    // The window's class (X11 WM_CLASS, Wayland app id), whatever the executable is
    // called: the desktop entry's StartupWMClass names it. SDL_VIDEO_X11_WMCLASS or
    // SDL_VIDEO_WAYLAND_WMCLASS in the environment still choose another.
    static constexpr const char* windowClass = "velmora";

    // Fails (kind `notFound`) when there is no display to open a window on.
    static foundation::Result<std::unique_ptr<DesktopWindow>> open();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    int scale() const { return m_scale; }
    PointerInput& input() { return m_input; }

    // One turn: events, the main loop's due work, and a frame when needed; sleeps
    // first for up to `maxWaitSeconds` when nothing is waiting. Answers false once the
    // person has closed the window.
    bool step(double maxWaitSeconds);
    // Steps until the window is closed, then lets pending work finish and terminates
    // the application.
    void run();
    // Draws the key window now, whatever changed.
    void draw();
    // Raises the window and lets the scene pass through inactive to active again, as
    // when the person comes back to the program (the share hand-off checks then).
    void activate();
    // Hands `activate` to the next step; safe from any thread.
    void requestActivation();
    // Each step answers the requests of other processes to come to the front.
    void listenForActivation(std::unique_ptr<ActivationListener> listener) {
        m_listener = std::move(listener);
    }

    // What the window shows now, read back from the renderer.
    graphics::ImagePtr shownPicture() const;
    int framesDrawn() const { return m_framesDrawn; }
    // SDL's window, for what the desktop sees of it.
    SDL_Window* sdlWindow() const { return m_window; }

private:
    DesktopWindow() = default;
    bool handle(const SDL_Event& event);
    graphics::Point pointOf(int x, int y) const;
    void finishPendingWork();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_scale = 1;
    PointerInput m_input;
    bool m_closed = false;
    bool m_needsDraw = true;
    int m_framesDrawn = 0;
    std::unique_ptr<ActivationListener> m_listener;
};
