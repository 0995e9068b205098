/*
 * Builds the small application that the shell tests drive. A storyboard named "ShellTest" has a
 * Root that wraps Home in a navigation controller, plus an Editor scene. A scene delegate class
 * appends each scene callback it receives to one shared list. launchTestApp registers both, clears
 * that list, and launches the shared application with a manifest whose default configuration names
 * the delegate and the storyboard. It fails when no key window results. Home's buttons push the
 * editor, present an alert that writes Home's answer label, and present an image picker whose
 * delegate writes the picked file's name into that same label.
 */
#include "tests/shell/ShellTestApp.h"

#include "platform/components/picker/ImagePickerController.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/views/Label.h"

#include <cstdio>

namespace shelltest {

namespace {

using graphics::Rect;

// Every button sits at x 40 and is 310 wide and 44 high, so callers only choose y. Home uses 170,
// 220 and 270, which leaves 6 points between buttons. The action ignores the control and the event
// it is handed.
std::shared_ptr<ui::Button> addButton(ui::View& parent, const std::string& title, double y,
                                      std::function<void()> action) {
    auto button = std::make_shared<ui::Button>(ui::ButtonType::system);
    button->setTitle(title);
    button->setFrame(Rect::make(40, y, 310, 44));
    button->addAction(ui::touchUpInside,
                      [action = std::move(action)](ui::Control&, const ui::Event*) { action(); });
    parent.addSubview(button);
    return button;
}

// Labels are 40 high in a bold 22-point system font, at the same x and width as the buttons.
std::shared_ptr<ui::Label> addLabel(ui::View& parent, const std::string& text, double y) {
    auto label = std::make_shared<ui::Label>(text);
    label->setFont(graphics::Font::system(22, graphics::FontWeight::bold));
    label->setFrame(Rect::make(40, y, 310, 40));
    parent.addSubview(label);
    return label;
}

// The label is set only when it is still alive and the info has an image URL. std::get assumes
// that entry holds a foundation::Url. The picker is dismissed either way.
class PickerReceiver : public components::ImagePickerControllerDelegate {
public:
    // Held weakly, so the receiver does not keep Home's label alive. Each tap on Pick points it at
    // the current answer label.
    std::weak_ptr<ui::Label> label;
    void imagePickerControllerDidFinishPickingMediaWithInfo(
        components::ImagePickerController& picker,
        const components::ImagePickerInfo& info) override {
        const auto url = info.find(components::ImagePickerInfoKey::imageURL);
        if (auto shown = label.lock(); shown && url != info.end())
            shown->setText("Picked " + std::get<foundation::Url>(url->second).lastPathComponent());
        picker.dismiss(true);
    }
};

// Callback names are appended in the order they arrive. The tour tests read the last one, for
// example "disconnect" once a run has ended the application.
class RecordingSceneDelegate : public ui::SceneDelegate {
public:
    void willConnect(ui::WindowScene&, ui::SceneSession&) override {
        sceneEvents().push_back("connect");
    }
    void willEnterForeground(ui::WindowScene&) override { sceneEvents().push_back("foreground"); }
    void didBecomeActive(ui::WindowScene&) override { sceneEvents().push_back("active"); }
    void willResignActive(ui::WindowScene&) override { sceneEvents().push_back("resign"); }
    void didEnterBackground(ui::WindowScene&) override { sceneEvents().push_back("background"); }
    void didDisconnect(ui::WindowScene&) override { sceneEvents().push_back("disconnect"); }
};

// Home's button actions capture weak pointers to the controller and its answer label rather than
// shared ones.
std::shared_ptr<ui::View> buildHome(ui::ViewController& home) {
    home.setTitle("Home");
    auto view = std::make_shared<ui::View>(Rect::make(0, 0, 390, 844));
    view->setBackgroundColor(graphics::Color::white());
    addLabel(*view, "Shell test app", 110);
    const std::weak_ptr<ui::ViewController> weak = home.weak_from_this();
    auto answer = addLabel(*view, "No answer", 330);
    answer->setAccessibilityIdentifier("answer");
    auto open = addButton(*view, "Open editor", 170, [weak] {
        auto self = weak.lock();
        // The lock is assumed to succeed; the controller must still exist when the button is
        // tapped.
        self->navigationController()->pushViewController(
            self->storyboard()->instantiateViewController("Editor"), true);
    });
    open->setAccessibilityIdentifier("openEditor");
    const std::weak_ptr<ui::Label> weakAnswer = answer;
    addButton(*view, "Ask", 220, [weak, weakAnswer] {
        auto alert =
            ui::AlertController::make("Question", "Yes or no?", ui::AlertControllerStyle::alert);
        // title points at a string literal, so capturing it by value in each action stays valid
        // after the loop ends.
        for (const char* title : {"Yes", "No"})
            alert->addAction(ui::AlertAction::make(
                title, ui::AlertActionStyle::defaultStyle, [weakAnswer, title](ui::AlertAction&) {
                    weakAnswer.lock()->setText(std::string("Answered ") + title);
                }));
        weak.lock()->present(alert, true);
    });
    // This is a function-local static, so it is created on the first build and every later Home
    // view reuses the same receiver.
    static auto receiver = std::make_shared<PickerReceiver>();
    addButton(*view, "Pick", 270, [weak, weakAnswer] {
        auto picker = std::make_shared<components::ImagePickerController>();
        receiver->label = weakAnswer;
        picker->setDelegate(receiver);
        picker->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
        weak.lock()->present(picker, true);
    });
    return view;
}

// The slider starts at 0.5 to match the label's "Strength 0.50". The outlet name "strengthSlider"
// is what a tour's @strengthSlider targets. The "Covered" button spans y 400 to 444, inside the
// panel that spans y 380 to 480. The panel is added after the button, so it lies on top, and a
// tour tap reports the button as covered.
std::shared_ptr<ui::View> buildEditor(ui::ViewController& editor) {
    editor.setTitle("Editor");
    auto view = std::make_shared<ui::View>(Rect::make(0, 0, 390, 844));
    view->setBackgroundColor(graphics::Color{0.92, 0.95, 1, 1});
    auto value = addLabel(*view, "Strength 0.50", 120);
    auto slider = std::make_shared<ui::Slider>(Rect::make(40, 200, 310, 40));
    slider->setValue(0.5);
    slider->setAccessibilityIdentifier("strength");
    const std::weak_ptr<ui::Label> weakValue = value;
    slider->addAction(ui::valueChanged, [weakValue](ui::Control& control, const ui::Event*) {
        char text[32];
        // Two decimals turn a dragged 0.8 into "Strength 0.80", the text the tour test expects.
        // snprintf truncates to the 32-byte buffer if needed.
        std::snprintf(text, sizeof text, "Strength %.2f",
                      static_cast<ui::Slider&>(control).value());
        weakValue.lock()->setText(text);
    });
    view->addSubview(slider);
    editor.connectOutlet("strengthSlider", slider);
    addButton(*view, "Covered", 400, [] {});
    auto panel = std::make_shared<ui::View>(Rect::make(0, 380, 390, 100));
    panel->setBackgroundColor(graphics::Color{0.3, 0.3, 0.35, 1});
    view->addSubview(panel);
    return view;
}

// "Root" is the initial scene and has no view builder. It only wraps a fresh Home in a navigation
// controller. Home and Editor are plain view controllers given their views by the builders above.
// The delegate class name registered here must match the one that launchTestApp puts in the
// manifest.
void registerStoryboard() {
    using ui::Storyboard;
    auto plain = [](Storyboard&) {
        return std::make_shared<ui::ViewController>();
    };
    Storyboard::registerStoryboard("ShellTest", "Root",
                                   {{"Root",
                                     {[](Storyboard& sb) {
                                          return ui::NavigationController::withRoot(
                                              sb.instantiateViewController("Home"));
                                      },
                                      {}}},
                                    {"Home", {plain, buildHome}},
                                    {"Editor", {plain, buildEditor}}});
    ui::SceneDelegate::registerClass("ShellTestSceneDelegate",
                                     [] { return std::make_shared<RecordingSceneDelegate>(); });
}

} // namespace

// A function-local static, so the list exists on first use and survives across launches within one
// process. launchTestApp empties it, and tests may empty it too.
std::vector<std::string>& sceneEvents() {
    static std::vector<std::string> events;
    return events;
}

foundation::Result<void> launchTestApp() {
    // Registration runs on every launch and registers the same names each time.
    registerStoryboard();
    sceneEvents().clear();
    ui::InfoManifest manifest;
    manifest.sceneConfigurations["Default Configuration"] = {"ShellTestSceneDelegate", "ShellTest"};
    ui::Application::shared().launch(std::make_shared<ui::ApplicationDelegate>(), manifest);
    // Without a key window none of the tour steps could find a view, so the launch is reported as
    // an error.
    if (!ui::Application::shared().keyWindow())
        return foundation::Error{"the test app has no window"};
    return {};
}

} // namespace shelltest
