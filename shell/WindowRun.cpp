#include "shell/WindowRun.h"

#include "shell/DesktopWindow.h"

int runWindow(const ApplicationLauncher& launch, std::ostream& err) {
    auto window = DesktopWindow::open();
    if (!window) {
        err << "velmora: " << window.error().message << "\n";
        return 1;
    }
    if (auto launched = launch(); !launched) {
        err << "velmora: the application did not start: " << launched.error().message << "\n";
        return 1;
    }
    window.value()->draw();
    window.value()->run();
    return 0;
}
