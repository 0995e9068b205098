//===- platform/components/sidemenu/SideMenuController.h - The side-menu container --===//
//
// A container that shows a content controller (typically a navigation
// controller) and, on request, slides the content to the right to reveal a menu
// controller underneath on the left:
//
//   closed     the content fills the container; the menu's view is hidden.
//   revealed   the content sits `menuWidth` points to the right under a dimming
//              sheet (black at 40%); a tap on the dimmed content, or a pan of it
//              (or of the menu) to the left, closes the menu again.
//
// A pan to the right that starts at the left edge of the closed content
// reveals the menu too, following the finger, unless the content is a
// navigation stack with a screen to go back to (its own edge pan goes back).
// Pans settle on whichever side the finger carried them far enough toward.
//
// Reveal and hide animate over `animationDuration` on the dispatch clock; their
// completion runs when the clock reaches the end (with false when a later move
// took over). The menu gets viewWillAppear/viewDidAppear as it is revealed and
// viewWillDisappear/viewDidDisappear as it is hidden, while the container is on
// screen; the content keeps its appearance throughout.
//
// The menu width is a preference shared by every container
// (`SideMenuController::preferences().menuWidth`): a screen may change it at any
// time and containers use it from their next layout on.
//
// `sideMenuController(controller)` finds the container that holds a controller
// (itself, or through its parents), so any screen inside the content or the
// menu can reveal or hide the menu.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/controllers/ViewController.h"

#include <functional>
#include <memory>

namespace ui {
class PanGestureRecognizer;
}

namespace components {

class SideMenuController : public ui::ViewController {
public:
    struct Preferences {
        double menuWidth = 300;
        double animationDuration = 0.3;
        // How far a pan must carry the content (as a share of the menu width) for
        // the menu to change sides when the finger lifts; a quick flick that way
        // does too.
        double settleShare = 0.3;
        double flickSpeed = 600;
        // How far from the left edge a revealing pan may start.
        double revealEdgeWidth = 30;
    };
    static Preferences& preferences();

    using Completion = std::function<void(bool finished)>;

    SideMenuController(std::shared_ptr<ui::ViewController> contentViewController,
                       std::shared_ptr<ui::ViewController> menuViewController);

    const std::shared_ptr<ui::ViewController>& contentViewController() const { return m_content; }
    // Replaces the content, keeping the menu's state.
    void setContentViewController(std::shared_ptr<ui::ViewController> controller);
    const std::shared_ptr<ui::ViewController>& menuViewController() const { return m_menu; }

    bool isMenuRevealed() const { return m_revealed; }
    void revealMenu(bool animated = true, Completion completion = {});
    void hideMenu(bool animated = true, Completion completion = {});

    void loadView() override;
    void viewWillLayoutSubviews() override;

protected:
    std::vector<std::shared_ptr<ui::ViewController>> childrenForAppearance() const override;

private:
    void install(const std::shared_ptr<ui::ViewController>& child);
    void moveMenu(bool reveal, bool animated, Completion completion);
    void placeContent(double offset);
    void handleClosingPan(ui::PanGestureRecognizer& pan);
    class RevealPanDelegate;
    bool mayBeginRevealPan(const ui::PanGestureRecognizer& pan) const;
    void handleRevealPan(ui::PanGestureRecognizer& pan);
    bool menuAppearanceFollowsContainer() const;

    std::shared_ptr<ui::ViewController> m_content;
    std::shared_ptr<ui::ViewController> m_menu;
    std::shared_ptr<ui::View> m_dimming;
    std::shared_ptr<ui::PanGestureRecognizer> m_revealPan;
    std::shared_ptr<RevealPanDelegate> m_revealPanDelegate;
    bool m_revealed = false;
    // Set while a finger drags the content; layout then leaves it where it is.
    bool m_tracking = false;
    // Bumped by every move, so a finished animation knows whether it is still the last.
    unsigned long m_moves = 0;
};

// The side-menu container holding `controller` (the controller itself when it is one),
// or null.
std::shared_ptr<SideMenuController> sideMenuController(const ui::ViewController& controller);

} // namespace components
