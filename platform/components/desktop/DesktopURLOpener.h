//===- platform/components/desktop/DesktopURLOpener.h - Web addresses to a browser -===//
//
// Takes the web addresses the application opens on to the person's browser:
// in a desktop session (DISPLAY or WAYLAND_DISPLAY set) an http or https
// address is handed to `xdg-open`, started on its own and never waited for;
// elsewhere (a scripted run, a server) the application's console line is the
// only record. Other schemes are left to the application.
//
//   components::DesktopURLOpener::install();   // at launch, in window mode
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Url.h"

#include <functional>
#include <string>
#include <vector>

namespace components {

class DesktopURLOpener {
public:
    // Starts a program with its arguments; answers whether it started.
    using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;

    static bool isDesktopSession();
    // Makes the shared application hand opened web addresses to `launcher`.
    static void install(Launcher launcher = startDetached);
    // What install() does for one address; answers whether it went to the launcher.
    static bool open(const foundation::Url& url, const Launcher& launcher);
    // Starts the program without a shell and reaps it in the background.
    static bool startDetached(const std::vector<std::string>& arguments);
};

} // namespace components
