/*
 * Sends http and https addresses to `xdg-open` when a graphical session exists, through a launcher
 * that can be replaced. install makes the shared application's URL handler call open. open checks
 * the scheme and the session before calling the launcher. startDetached is the default launcher:
 * it spawns the program without a shell and reaps it on a detached thread.
 */
#include "platform/components/desktop/DesktopURLOpener.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/Device.h"
#include "platform/ui/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace components {

bool DesktopURLOpener::isDesktopSession() {
    // A variable counts only when it is present and non-empty, so DISPLAY set to "" is not a
    // session.
    const auto set = [](const char* name) {
        const auto value = foundation::Device::environmentValue(name);
        return value && !value->empty();
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

void DesktopURLOpener::install(Launcher launcher) {
    ui::Application::shared().setURLHandler(
        [launcher = std::move(launcher)](const foundation::Url& url) { open(url, launcher); });
}

bool DesktopURLOpener::open(const foundation::Url& url, const Launcher& launcher) {
    const auto& scheme = url.scheme();
    if (scheme != "http" && scheme != "https")
        return false;
    if (!isDesktopSession())
        return false;
    if (launcher({"xdg-open", url.absoluteString()}))
        return true;
    foundation::consolePrint("Could not start xdg-open for " + url.absoluteString());
    return false;
}

bool DesktopURLOpener::startDetached(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return false;
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawnp searches the PATH for argv[0]. A nonzero result means the program never
    // started, so the caller gets false and no thread is made.
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // xdg-open returns once the browser has the address; reap it off the main thread.
    std::thread([child] {
        int status = 0;
        // The exit status is collected only so that the finished child does not linger as a
        // zombie. Its value is ignored.
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

} // namespace components
