//===- platform/ui/app/Application.cpp - The application object -----------===//
#include "platform/ui/app/Application.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Console.h"
#include "platform/ui/app/NamedRegistry.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/ViewController.h"

namespace ui {

namespace {

// The phone's status bar and home indicator.
constexpr EdgeInsets screenSafeArea{47, 0, 34, 0};

using DelegateMaker = std::function<std::shared_ptr<SceneDelegate>()>;

// A function-local static, so the registry exists on first call whatever order other statics are
// initialised in.
NamedRegistry<DelegateMaker>& delegateClasses() {
    static NamedRegistry<DelegateMaker> makers;
    return makers;
}

} // namespace

// Registering a class name again replaces the earlier maker.
void SceneDelegate::registerClass(std::string className,
                                  std::function<std::shared_ptr<SceneDelegate>()> make) {
    delegateClasses().add(std::move(className), std::move(make));
}

// An unknown name finds an empty std::function, which tests false, so the answer is null and
// connectScene falls back to a plain SceneDelegate.
std::shared_ptr<SceneDelegate> SceneDelegate::make(std::string_view className) {
    const auto maker = delegateClasses().find(className);
    return maker ? maker() : nullptr;
}

Application& Application::shared() {
    static Application application;
    return application;
}

// The scene connects even when didFinishLaunching answers false, and a null delegate counts as
// true. After terminate, launch can run again; m_nextSession keeps counting, so session
// identifiers never repeat.
bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, InfoManifest manifest,
                         LaunchOptions options) {
    m_delegate = std::move(delegate);
    m_manifest = std::move(manifest);
    const bool launched = m_delegate ? m_delegate->didFinishLaunching(*this, options) : true;
    connectScene();
    return launched;
}

// The steps run in order: configuration, manifest lookup, scene delegate, scene, window,
// willConnect, visibility, then the two foreground states. Each delegate call comes after the
// state it depends on is set.
void Application::connectScene() {
    // The first call names the session "session-1" and leaves m_nextSession at 2; the next call
    // makes "session-2".
    auto session = std::make_shared<SceneSession>("session-" + std::to_string(m_nextSession++),
                                                  windowApplicationSessionRole);
    SceneConfiguration configuration{"Default Configuration", session->role()};
    if (m_delegate)
        configuration = m_delegate->configurationForConnecting(*this, *session);
    session->setConfiguration(configuration);
    auto entry = m_manifest.sceneConfigurations.find(configuration.name);
    // The return comes before any scene is made, so m_scenes stays empty and keyWindow answers
    // null.
    if (entry == m_manifest.sceneConfigurations.end()) {
        foundation::consolePrint("Info.plist contained no scene configuration named '" +
                                 configuration.name + "'");
        return;
    }
    auto sceneDelegate = SceneDelegate::make(entry->second.delegateClassName);
    if (!sceneDelegate)
        sceneDelegate = std::make_shared<SceneDelegate>();
    auto scene = std::make_shared<WindowScene>(session, sceneDelegate);
    m_scenes.push_back(scene);

    auto window = std::make_shared<Window>(Screen::main().bounds());
    window->setSafeAreaInsets(screenSafeArea);
    // The window stays hidden until makeKeyAndVisible below.
    window->setHidden(true);
    // When the storyboard name is empty and none is found, nothing is printed and the window has
    // no root.
    if (auto storyboard = Storyboard::named(entry->second.storyboardName))
        window->setRootViewController(storyboard->instantiateInitialViewController());
    else if (!entry->second.storyboardName.empty())
        foundation::consolePrint("Could not find a storyboard named '" +
                                 entry->second.storyboardName + "'");
    scene->m_windows.push_back(window);
    // The scene keeps its own reference in m_windows, and the local `window` is what gets made key
    // below. Replacing the delegate's window inside willConnect therefore does not change which
    // window is shown.
    sceneDelegate->window = window;
    sceneDelegate->willConnect(*scene, *session);
    // The root is told it will appear, without animation, only after the window is visible. It is
    // then laid out and told it did appear. Without a root the window is only made key and
    // visible.
    if (auto root = window->rootViewController()) {
        window->makeKeyAndVisible();
        root->beginAppearanceTransition(true, false);
        window->layoutIfNeeded();
        root->endAppearanceTransition();
    } else {
        window->makeKeyAndVisible();
    }
    // The state is set before each delegate call, so willEnterForeground sees foregroundInactive
    // and didBecomeActive sees foregroundActive.
    scene->m_state = SceneActivationState::foregroundInactive;
    sceneDelegate->willEnterForeground(*scene);
    scene->m_state = SceneActivationState::foregroundActive;
    sceneDelegate->didBecomeActive(*scene);
}

// Scenes and windows are searched in order, and the first key window wins.
std::shared_ptr<Window> Application::keyWindow() const {
    for (const auto& scene : m_scenes) {
        for (const auto& window : scene->windows()) {
            if (window->isKeyWindow())
                return window;
        }
    }
    return nullptr;
}

// Only active scenes change. The delegate is told before the state changes, so willResignActive
// still sees foregroundActive.
void Application::resignActive() {
    for (const auto& scene : m_scenes) {
        if (scene->m_state != SceneActivationState::foregroundActive)
            continue;
        scene->m_delegate->willResignActive(*scene);
        scene->m_state = SceneActivationState::foregroundInactive;
    }
}

// Background scenes are skipped. The state changes before didBecomeActive runs.
void Application::becomeActive() {
    for (const auto& scene : m_scenes) {
        if (scene->m_state != SceneActivationState::foregroundInactive)
            continue;
        scene->m_state = SceneActivationState::foregroundActive;
        scene->m_delegate->didBecomeActive(*scene);
    }
}

// resignActive runs first, so an active scene goes active → inactive → background in one call and
// gets both willResignActive and didEnterBackground.
void Application::enterBackground() {
    resignActive();
    for (const auto& scene : m_scenes) {
        if (scene->m_state != SceneActivationState::foregroundInactive)
            continue;
        scene->m_state = SceneActivationState::background;
        scene->m_delegate->didEnterBackground(*scene);
    }
}

// Background scenes move to inactive first. becomeActive then activates them together with any
// scene that was already inactive.
void Application::enterForeground() {
    for (const auto& scene : m_scenes) {
        if (scene->m_state != SceneActivationState::background)
            continue;
        scene->m_delegate->willEnterForeground(*scene);
        scene->m_state = SceneActivationState::foregroundInactive;
    }
    becomeActive();
}

// enterBackground runs first, so each foreground scene gets its resign and background calls before
// didDisconnect. Every scene then becomes unattached, and its windows are hidden and lose their
// roots.
void Application::terminate() {
    enterBackground();
    std::vector<std::shared_ptr<SceneSession>> sessions;
    for (const auto& scene : m_scenes) {
        scene->m_state = SceneActivationState::unattached;
        scene->m_delegate->didDisconnect(*scene);
        for (const auto& window : scene->m_windows) {
            window->setHidden(true);
            window->setRootViewController(nullptr);
        }
        sessions.push_back(scene->m_session);
    }
    m_scenes.clear();
    // With no connected scenes, didDiscardSceneSessions is not called.
    if (m_delegate && !sessions.empty())
        m_delegate->didDiscardSceneSessions(*this, sessions);
    m_delegate.reset();
}

// The settings scheme is taken from parsing openSettingsURLString. If that parse fails, only the
// fixed web, mail and file schemes are accepted.
bool Application::canOpenURL(const foundation::Url& url) const {
    const auto& scheme = url.scheme();
    const auto settings = foundation::Url::parse(openSettingsURLString);
    return (settings && scheme == settings->scheme()) || scheme == "http" || scheme == "https" ||
           scheme == "mailto" || scheme == "file";
}

// The options map is ignored. The URL handler runs synchronously after the address is recorded.
// The completion is always posted to the main queue, even with false, so it never runs inside
// open.
void Application::open(const foundation::Url& url, const std::map<std::string, std::string>&,
                       std::function<void(bool)> completion) {
    const bool opened = canOpenURL(url);
    if (opened) {
        m_opened.push_back(url);
        foundation::consolePrint("Opened " + url.absoluteString());
        if (m_urlHandler)
            m_urlHandler(url);
    }
    if (completion)
        dispatch::mainQueue().async([completion, opened] { completion(opened); });
}

} // namespace ui
