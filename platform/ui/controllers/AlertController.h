//===- platform/ui/controllers/AlertController.h - Alerts and action sheets -===//
//
// An alert controller shows a title, a message and a list of actions, either
// as an alert (a panel in the middle of the screen, fading in) or as an action
// sheet (a panel at the bottom, sliding up; its popover presentation
// controller records a source view, as on a tablet). It is presented like any
// controller, keeps the presenter on screen, and tints its buttons with its
// view's tint colour.
//
// Choosing an action (a tap on its button, or `chooseAction`) dismisses the
// alert, animated, and runs the action's handler once the dismissal has
// completed. The handler keeps whatever it captures until the alert goes away.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/controllers/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class ActionListView;

enum class AlertControllerStyle { actionSheet, alert };
enum class AlertActionStyle { defaultStyle, cancel, destructive };

class AlertAction {
public:
    using Handler = std::function<void(AlertAction&)>;

    static std::shared_ptr<AlertAction> make(std::string title, AlertActionStyle style,
                                             Handler handler = {});
    AlertAction(std::string title, AlertActionStyle style, Handler handler)
        : m_title(std::move(title)), m_style(style), m_handler(std::move(handler)) {}

    const std::string& title() const { return m_title; }
    AlertActionStyle style() const { return m_style; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    const Handler& handler() const { return m_handler; }

private:
    std::string m_title;
    AlertActionStyle m_style;
    bool m_enabled = true;
    Handler m_handler;
};

class AlertController : public ViewController {
public:
    static std::shared_ptr<AlertController> make(std::optional<std::string> title,
                                                 std::optional<std::string> message,
                                                 AlertControllerStyle style);
    AlertController(std::optional<std::string> title, std::optional<std::string> message,
                    AlertControllerStyle style);

    const std::optional<std::string>& alertTitle() const { return m_alertTitle; }
    const std::optional<std::string>& message() const { return m_message; }
    AlertControllerStyle preferredStyle() const { return m_style; }

    // Actions show in the order added, except that an action sheet's cancel action
    // stands last.
    void addAction(std::shared_ptr<AlertAction> action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return m_actions; }

    // What a tap on the action's button does (see the file comment). Disabled actions,
    // actions of another alert, and a second choice are ignored; answers whether the
    // choice was taken.
    bool chooseAction(const std::shared_ptr<AlertAction>& action);
    // The first enabled action with that title.
    bool chooseAction(std::string_view title);

    void loadView() override;

private:
    class Transitions;

    std::optional<std::string> m_alertTitle;
    std::optional<std::string> m_message;
    AlertControllerStyle m_style;
    std::vector<std::shared_ptr<AlertAction>> m_actions;
    std::shared_ptr<TransitioningDelegate> m_transitions;
    bool m_chosen = false;
};

} // namespace ui
