//===- platform/ui/controllers/AlertController.cpp - Alerts and action sheets -===//
#include "platform/ui/controllers/AlertController.h"

#include "platform/foundation/SelfPointers.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/controllers/Transitioning.h"
#include "platform/ui/views/ActionListView.h"

#include <algorithm>

namespace ui {

// Alerts fade in and out; sheets use the toolkit's slide.
class AlertController::Transitions : public TransitioningDelegate {
public:
    // Installed only for the alert style by the constructor; presenting and dismissing each get a
    // fresh default modal animator.
    std::shared_ptr<AnimatedTransitioning>
    animationControllerForPresented(const std::shared_ptr<ViewController>&,
                                    const std::shared_ptr<ViewController>&) override {
        return makeDefaultModalAnimator(true, true);
    }
    std::shared_ptr<AnimatedTransitioning>
    animationControllerForDismissed(const std::shared_ptr<ViewController>&) override {
        return makeDefaultModalAnimator(false, true);
    }
};

std::shared_ptr<AlertAction> AlertAction::make(std::string title, AlertActionStyle style,
                                               Handler handler) {
    return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
}

std::shared_ptr<AlertController> AlertController::make(std::optional<std::string> title,
                                                       std::optional<std::string> message,
                                                       AlertControllerStyle style) {
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

AlertController::AlertController(std::optional<std::string> title,
                                 std::optional<std::string> message, AlertControllerStyle style)
    : m_alertTitle(std::move(title)), m_message(std::move(message)), m_style(style) {
    // Alerts cover the screen over the presenter and use their own transitions; m_transitions
    // holds that delegate for as long as the alert lives. Action sheets present as popovers with
    // the default transitions.
    if (style == AlertControllerStyle::alert) {
        setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
        m_transitions = std::make_shared<Transitions>();
        setTransitioningDelegate(m_transitions);
    } else {
        setModalPresentationStyle(ModalPresentationStyle::popover);
    }
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
    // Null actions are ignored; the same action can be added twice.
    if (action)
        m_actions.push_back(std::move(action));
}

bool AlertController::chooseAction(const std::shared_ptr<AlertAction>& action) {
    // Refused when a choice was already taken, the action is null or disabled, or it is not one of
    // this alert's actions.
    if (m_chosen || !action || !action->isEnabled() ||
        std::find(m_actions.begin(), m_actions.end(), action) == m_actions.end())
        return false;
    // Set before dismissal, so a second tap during the dismissal animation is refused.
    m_chosen = true;
    // The captured self keeps the alert alive until the handler has run.
    auto self = shared_from_this();
    auto run = [self, action] {
        if (action->handler())
            action->handler()(*action);
    };
    // When presented, the handler runs after the dismissal completes; otherwise it runs at once.
    if (presentingViewController())
        dismiss(true, run);
    else
        run();
    return true;
}

bool AlertController::chooseAction(std::string_view title) {
    for (const auto& action : m_actions) {
        // The first match in add order; a disabled action with that title is skipped in favour of
        // a later enabled one.
        if (action->title() == title && action->isEnabled())
            return chooseAction(action);
    }
    return false;
}

void AlertController::loadView() {
    // Sorted on a copy, so actions() keeps the order they were added in.
    std::vector<std::shared_ptr<AlertAction>> ordered = m_actions;
    // stable_partition moves every cancel action to the end and keeps the others' order: Cancel,
    // Delete, Share shows as Delete, Share, Cancel. Alerts keep the added order.
    if (m_style == AlertControllerStyle::actionSheet)
        std::stable_partition(ordered.begin(), ordered.end(), [](const auto& action) {
            return action->style() != AlertActionStyle::cancel;
        });
    std::vector<ActionListView::Entry> entries;
    const auto weak = foundation::weakSelf(this);
    for (const auto& action : ordered) {
        const auto style = action->style() == AlertActionStyle::cancel
                               ? ActionListView::EntryStyle::cancel
                               : (action->style() == AlertActionStyle::destructive
                                      ? ActionListView::EntryStyle::destructive
                                      : ActionListView::EntryStyle::normal);
        // Rows hold weak references to both the alert and the action, so the view keeps neither
        // alive.
        const std::weak_ptr<AlertAction> weakAction = action;
        // Enabled state is read at load time; a later setEnabled does not change the row, but
        // chooseAction still refuses a disabled action.
        entries.push_back({action->title(), style, action->isEnabled(), [weak, weakAction] {
                               auto self = weak.lock();
                               if (auto chosen = weakAction.lock(); self && chosen)
                                   self->chooseAction(chosen);
                           }});
    }
    auto view = ActionListView::make(m_style == AlertControllerStyle::alert
                                         ? ActionListView::Layout::centred
                                         : ActionListView::Layout::bottomSheet,
                                     m_alertTitle, m_message, std::move(entries));
    view->setFrame(Screen::main().bounds());
    setView(view);
}

} // namespace ui
