//===- platform/ui/app/Application.h - The application object -------------===//
//
// The application runs the launch and the scenes:
//
//   launch(delegate, manifest): the delegate's didFinishLaunching, then one
//   scene connects: the delegate answers its configuration, the manifest maps
//   the configuration's name to a scene delegate class and a storyboard; the
//   scene's window (the main screen's bounds and safe area) gets the
//   storyboard's initial controller as root, becomes the scene delegate's
//   window, willConnect runs, the window becomes key and visible, and the
//   scene enters the foreground (willEnterForeground) and becomes active
//   (didBecomeActive).
//
//   The shell and the test driver then move the scene: resignActive /
//   becomeActive (a system prompt over the app), enterBackground /
//   enterForeground, and terminate (didDisconnect, then the delegate's
//   didDiscardSceneSessions).
//
// Only scene windows become key; `keyWindow` is the window that receives input.
// `open` hands an address to the system: the Settings address
// (`openSettingsURLString`), web, mail and file addresses can be opened, the
// opening is recorded (`openedURLs`, and a console line) and the completion
// gets true on a later turn of the main queue; others get false. A URL handler
// (`setURLHandler`), when one is set, is then handed every opened address.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Url.h"
#include "platform/ui/app/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Application;
class Window;

struct LaunchOptions {
    std::map<std::string, std::string> values;
};

// What the application's property list says about scenes: for each configuration
// name ("Default Configuration"), the scene delegate class and the storyboard.
struct InfoManifest {
    struct SceneEntry {
        std::string delegateClassName;
        std::string storyboardName;
    };
    std::map<std::string, SceneEntry, std::less<>> sceneConfigurations;
};

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application&, const LaunchOptions&) { return true; }
    virtual SceneConfiguration configurationForConnecting(Application&,
                                                          const SceneSession& session) {
        return {"Default Configuration", session.role()};
    }
    virtual void didDiscardSceneSessions(Application&,
                                         const std::vector<std::shared_ptr<SceneSession>>&) {}
};

class Application {
public:
    static Application& shared();
    static constexpr const char* openSettingsURLString = "app-settings:";

    // See the file comment. Answers what didFinishLaunching answered; a configuration
    // the manifest does not name connects no scene (with a console line).
    bool launch(std::shared_ptr<ApplicationDelegate> delegate, InfoManifest manifest,
                LaunchOptions options = {});
    const std::shared_ptr<ApplicationDelegate>& delegate() const { return m_delegate; }
    const std::vector<std::shared_ptr<WindowScene>>& connectedScenes() const { return m_scenes; }
    // The key window of the connected scenes, or null.
    std::shared_ptr<Window> keyWindow() const;

    void resignActive();
    void becomeActive();
    void enterBackground();
    void enterForeground();
    // Disconnects every scene and discards their sessions; the application can launch again.
    void terminate();

    bool canOpenURL(const foundation::Url& url) const;
    void open(const foundation::Url& url, const std::map<std::string, std::string>& options,
              std::function<void(bool)> completion = {});
    const std::vector<foundation::Url>& openedURLs() const { return m_opened; }
    // What takes opened addresses on to the system (a desktop's browser); none by default.
    void setURLHandler(std::function<void(const foundation::Url&)> handler) {
        m_urlHandler = std::move(handler);
    }

private:
    Application() = default;
    void connectScene();

    std::shared_ptr<ApplicationDelegate> m_delegate;
    InfoManifest m_manifest;
    std::vector<std::shared_ptr<WindowScene>> m_scenes;
    std::vector<foundation::Url> m_opened;
    std::function<void(const foundation::Url&)> m_urlHandler;
    int m_nextSession = 1;
};

} // namespace ui
