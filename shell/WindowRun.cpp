#include "shell/WindowRun.h"

#include "platform/components/desktop/DesktopShareActivities.h"
#include "platform/components/desktop/DesktopURLOpener.h"
#include "platform/components/prompts/PermissionAlertPrompt.h"
#include "platform/components/prompts/TrackingAlertPrompt.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/ui/app/Pasteboard.h"
#include "shell/DesktopWindow.h"
#include "shell/SharedPictureSender.h"

#include <SDL.h>
#include <cstdlib>

namespace {

// In a window a person answers the system's questions; the scripted answers stay
// behind for when no window can show them.
void installPromptsAPersonAnswers() {
    const auto name = foundation::Bundle::main().infoValue("CFBundleName");
    const std::string applicationName =
        name && name->is_string() ? name->get<std::string>() : "Velmora";
    photos::setPermissionPrompt(std::make_shared<components::PermissionAlertPrompt>(
        applicationName, photos::permissionPrompt()));
    tracking::setTrackingPrompt(std::make_shared<components::TrackingAlertPrompt>(
        applicationName, "Your data will be used to show you ads that are more relevant to you.",
        tracking::trackingPrompt()));
}

// Web addresses go to the browser, and the share sheet offers what this desktop
// can do; copied paths reach the desktop's clipboard as well as the program's.
void connectToTheDesktop() {
    components::DesktopURLOpener::install();
    components::DesktopShareServices services;
    services.copyToClipboard = [](const std::string& text) {
        ui::Pasteboard::general().setContents({text}, {}, {});
        SDL_SetClipboardText(text.c_str());
    };
    components::installDesktopShareActivities(std::move(services));
}

} // namespace

int shell::runWindow(const ApplicationLauncher& launch, std::ostream& err) {
    // One window a home: a second start brings the first to the front.
    const auto socket = shell::activationSocketPath();
    if (socket && shell::askToActivate(socket.value()))
        return 0;
    auto window = DesktopWindow::open();
    if (!window) {
        err << "velmora: " << window.error().message << "\n";
        return 1;
    }
    installPromptsAPersonAnswers();
    connectToTheDesktop();
    if (auto launched = launch(); !launched) {
        err << "velmora: the application did not start: " << launched.error().message << "\n";
        return 1;
    }
    auto& shell = *window.value();
    auto listener = socket
                        ? ActivationListener::listen(socket.value())
                        : foundation::Result<std::unique_ptr<ActivationListener>>(socket.error());
    if (listener)
        shell.listenForActivation(std::move(listener.value()));
    else
        foundation::consolePrint("velmora: other programs cannot reach this window: " +
                                 listener.error().message);
    shell.input().onDroppedElsewhere = [&shell](const std::filesystem::path& file) {
        if (auto handed = shell::sendSharedPicture(file); handed)
            shell.activate();
        else
            foundation::consolePrint("velmora: " + handed.error().message);
    };
    window.value()->draw();
    if (const char* once = std::getenv("VELMORA_EXIT_AFTER_FIRST_FRAME"); once && *once)
        return 0;
    window.value()->run();
    return 0;
}
