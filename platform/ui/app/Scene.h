//===- platform/ui/app/Scene.h - Scenes, their sessions and delegates -----===//
//
// A scene is one instance of the application's interface: a session (its
// identity, role and configuration), a delegate made from the class the
// application's manifest names for the configuration, and a window built from
// the configuration's storyboard (its initial controller is the window's
// root). The application connects scenes and moves them through their states
//
//     unattached → foregroundInactive ⇄ foregroundActive
//                         ⇅
//                    background
//
// telling the delegate at each step (see Application.h).
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Window;
class WindowScene;

inline constexpr const char* windowApplicationSessionRole = "UIWindowSceneSessionRoleApplication";

struct SceneConfiguration {
    std::string name;
    std::string role;
};

class SceneSession {
public:
    SceneSession(std::string identifier, std::string role)
        : m_identifier(std::move(identifier)), m_role(std::move(role)) {}
    const std::string& persistentIdentifier() const { return m_identifier; }
    const std::string& role() const { return m_role; }
    const SceneConfiguration& configuration() const { return m_configuration; }
    void setConfiguration(SceneConfiguration configuration) {
        m_configuration = std::move(configuration);
    }

private:
    std::string m_identifier;
    std::string m_role;
    SceneConfiguration m_configuration;
};

class SceneDelegate {
public:
    virtual ~SceneDelegate() = default;
    // Filled with the storyboard's window before willConnect.
    std::shared_ptr<Window> window;

    virtual void willConnect(WindowScene&, SceneSession&) {}
    virtual void didDisconnect(WindowScene&) {}
    virtual void didBecomeActive(WindowScene&) {}
    virtual void willResignActive(WindowScene&) {}
    virtual void willEnterForeground(WindowScene&) {}
    virtual void didEnterBackground(WindowScene&) {}

    // Scene delegate classes are named in the manifest; each is registered with the
    // function that makes one.
    static void registerClass(std::string className,
                              std::function<std::shared_ptr<SceneDelegate>()> make);
    static std::shared_ptr<SceneDelegate> make(std::string_view className);
};

enum class SceneActivationState { unattached, foregroundInactive, foregroundActive, background };

class WindowScene {
public:
    WindowScene(std::shared_ptr<SceneSession> session, std::shared_ptr<SceneDelegate> delegate)
        : m_session(std::move(session)), m_delegate(std::move(delegate)) {}

    const std::shared_ptr<SceneSession>& session() const { return m_session; }
    const std::shared_ptr<SceneDelegate>& delegate() const { return m_delegate; }
    SceneActivationState activationState() const { return m_state; }
    const std::vector<std::shared_ptr<Window>>& windows() const { return m_windows; }

private:
    friend class Application;
    std::shared_ptr<SceneSession> m_session;
    std::shared_ptr<SceneDelegate> m_delegate;
    SceneActivationState m_state = SceneActivationState::unattached;
    std::vector<std::shared_ptr<Window>> m_windows;
};

} // namespace ui
