//===- platform/ui/views/View.h - The retained view tree ------------------===//
//
// `View` is a rectangle in a tree of views: it owns its subviews, knows its
// superview weakly, and is drawn by the renderer (Renderer.h) from its current
// properties. Views are always made with std::make_shared; a view that is not
// held by a shared_ptr cannot join a tree.
//
// Geometry follows the phone platform: `bounds` is the view's own coordinate
// space (its origin scrolls the content), `center` places the view in its
// superview, and `transform` turns the bounds about the centre. `frame` is the
// smallest upright rectangle around the transformed bounds in the superview;
// setting it sets the centre and the bounds size.
//
// Layout: a view is laid out when it needs it (`setNeedsLayout`) and someone asks
// (`layoutIfNeeded`). The default `layoutSubviews` applies the frames the
// constraint engine found (LayoutConstraint.h); views that arrange their
// subviews by hand override it and call the base first. A view whose
// `translatesAutoresizingMaskIntoConstraints` is true keeps its frame and
// follows its superview's size changes as its autoresizing mask says.
//
// Animation: setting centre, bounds, frame, transform, alpha or background
// colour inside `ui::animate` (Animation.h) changes the model value at once and
// records an animation; the `presentation*` accessors answer what is on screen
// at the clock's current time, and the renderer draws those.
//
// Touches: the window hit-tests a new touch (`hitTest`), hands it to the
// gesture recognizers of the hit view and its ancestors, and to the view's
// touch handlers, which pass it up to the superview unless overridden.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/gestures/Touch.h"
#include "platform/ui/layout/LayoutAnchor.h"
#include "platform/ui/views/Layer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace graphics {
class GraphicsContext;
} // namespace graphics

namespace ui {

class Event;
class GestureRecognizer;
class LayoutConstraint;
class LayoutGuide;
class Touch;
class Window;
struct ViewAnimations;

using graphics::AffineTransform;
using graphics::Color;
using graphics::EdgeInsets;
using graphics::Point;
using graphics::Rect;
using graphics::Size;

// How a view places content whose size differs from its bounds (images mostly).
enum class ContentMode {
    scaleToFill,
    scaleAspectFit,
    scaleAspectFill,
    redraw,
    center,
    top,
    bottom,
    left,
    right,
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
};

// Which margins and dimensions of a view stretch when its superview's size changes.
enum AutoresizingMask : unsigned {
    autoresizingNone = 0,
    flexibleLeftMargin = 1 << 0,
    flexibleWidth = 1 << 1,
    flexibleRightMargin = 1 << 2,
    flexibleTopMargin = 1 << 3,
    flexibleHeight = 1 << 4,
    flexibleBottomMargin = 1 << 5,
};

// Told around each layout of the view it listens to (before the constraints are
// solved, so it may still change them, and after `layoutSubviews`); a view
// controller listens to its root view this way.
class ViewLayoutListener {
public:
    virtual ~ViewLayoutListener() = default;
    virtual void viewWillLayoutSubviews() = 0;
    virtual void viewDidLayoutSubviews() = 0;
};

// The size a view has no preference for, in intrinsicContentSize().
inline constexpr double noIntrinsicMetric = -1;

class View : public LayoutItem, public std::enable_shared_from_this<View> {
public:
    explicit View(Rect frame = {});
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // --- Geometry (model values) ---
    Rect frame() const;
    void setFrame(Rect frame);
    Rect bounds() const { return m_bounds; }
    void setBounds(Rect bounds);
    Point center() const { return m_center; }
    void setCenter(Point center);
    AffineTransform transform() const { return m_transform; }
    void setTransform(AffineTransform transform);

    // --- Appearance ---
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    // Absent means clear: nothing is drawn behind the content.
    std::optional<Color> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::optional<Color> color);
    // The tint of this view, inherited from the superview when not set (system blue at the root).
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips) { m_clipsToBounds = clips; }
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& accessibilityIdentifier() const { return m_accessibilityIdentifier; }
    void setAccessibilityIdentifier(std::string identifier) {
        m_accessibilityIdentifier = std::move(identifier);
    }
    Layer& layer() { return m_layer; }
    const Layer& layer() const { return m_layer; }

    // --- What the screen shows now: model values with running animations applied ---
    Point presentationCenter() const;
    Rect presentationBounds() const;
    AffineTransform presentationTransform() const;
    double presentationAlpha() const;
    std::optional<Color> presentationBackgroundColor() const;
    bool hasRunningAnimations() const;

    // --- Hierarchy ---
    std::shared_ptr<View> superview() const { return m_superview.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    // Moves `view` from wherever it is to the front of this view's subviews.
    void addSubview(const std::shared_ptr<View>& view);
    // Index 0 is the back; an index past the end adds at the front.
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view,
                            const std::shared_ptr<View>& sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view,
                            const std::shared_ptr<View>& sibling);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    // Also deactivates the constraints that tie this subtree to views outside it.
    void removeFromSuperview();
    // The window at the root of this view's tree, if the root is one (a window is its
    // own). A stored link, set and cleared as the view's subtree joins and leaves trees.
    virtual std::shared_ptr<Window> window() const;
    bool isDescendant(const View& ancestor) const;
    // This view or the first descendant (depth first) with the tag.
    std::shared_ptr<View> viewWithTag(int tag);

    // --- Coordinates; a null view means the root of this view's tree (the window) ---
    Point convert(Point point, const View* to) const;
    Point convertFrom(Point point, const View* from) const;
    Rect convert(Rect rect, const View* to) const;
    Rect convertFrom(Rect rect, const View* from) const;

    // --- Touches ---
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    bool isMultipleTouchEnabled() const { return m_multipleTouchEnabled; }
    void setMultipleTouchEnabled(bool enabled) { m_multipleTouchEnabled = enabled; }
    // The deepest visible, interactive view under `point` (in this view's bounds), or null.
    // Hidden views, views with alpha below 0.01 and non-interactive views are skipped
    // together with their subviews.
    virtual std::shared_ptr<View> hitTest(Point point, const Event* event);
    virtual bool pointInside(Point point, const Event* event) const;
    // Touch handlers pass the touches up to the superview unless overridden.
    virtual void touchesBegan(const Touches& touches, const Event& event);
    virtual void touchesMoved(const Touches& touches, const Event& event);
    virtual void touchesEnded(const Touches& touches, const Event& event);
    virtual void touchesCancelled(const Touches& touches, const Event& event);

    // --- Gesture recognizers ---
    // Adding one already attached here changes nothing; one attached elsewhere moves here.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const {
        return m_gestureRecognizers;
    }
    // Asked before a recognizer attached to this view or an ancestor begins on touches
    // in this view; controls refuse recognizers that would steal their own tracking.
    virtual bool gestureRecognizerShouldBegin(const GestureRecognizer& recognizer) const;

    // --- Layout ---
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    // Brings the constraint solution up to date and lays out this subtree where needed.
    void layoutIfNeeded();
    virtual void layoutSubviews();
    // Held weakly; null stops the calls.
    void setLayoutListener(std::weak_ptr<ViewLayoutListener> listener) {
        m_layoutListener = std::move(listener);
    }
    std::shared_ptr<ViewLayoutListener> layoutListener() const { return m_layoutListener.lock(); }
    // The size the content wants, or noIntrinsicMetric in a dimension without one.
    virtual Size intrinsicContentSize() const;
    void invalidateIntrinsicContentSize();
    // The size that best fits `size`; the intrinsic size where there is one, else the bounds.
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();
    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }
    bool translatesAutoresizingMaskIntoConstraints() const { return m_translatesAutoresizingMask; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    // The constraints installed on this view (their closest common ancestor).
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const {
        return m_constraints;
    }
    // The part of the bounds not covered by the window's bars and rounded corners.
    EdgeInsets safeAreaInsets() const;
    const std::shared_ptr<LayoutGuide>& safeAreaLayoutGuide();

    LayoutXAxisAnchor leadingAnchor() { return xAnchor(LayoutAttribute::leading); }
    LayoutXAxisAnchor trailingAnchor() { return xAnchor(LayoutAttribute::trailing); }
    LayoutXAxisAnchor leftAnchor() { return xAnchor(LayoutAttribute::left); }
    LayoutXAxisAnchor rightAnchor() { return xAnchor(LayoutAttribute::right); }
    LayoutXAxisAnchor centerXAnchor() { return xAnchor(LayoutAttribute::centerX); }
    LayoutYAxisAnchor topAnchor() { return yAnchor(LayoutAttribute::top); }
    LayoutYAxisAnchor bottomAnchor() { return yAnchor(LayoutAttribute::bottom); }
    LayoutYAxisAnchor centerYAnchor() { return yAnchor(LayoutAttribute::centerY); }
    LayoutDimension widthAnchor() { return dimension(LayoutAttribute::width); }
    LayoutDimension heightAnchor() { return dimension(LayoutAttribute::height); }

    // --- Drawing ---
    // Draws the view's own content (not its background, border or subviews) in its
    // bounds coordinates. `context` is already clipped and transformed for this view.
    virtual void draw(graphics::GraphicsContext& context) const;

    // --- Hooks for subclasses and the controller layer ---
    virtual void willMoveToSuperview(const std::shared_ptr<View>& newSuperview);
    virtual void didMoveToSuperview();
    // Runs for every view of a subtree that joins or leaves a window.
    virtual void didMoveToWindow();
    virtual void didAddSubview(const std::shared_ptr<View>& subview);
    virtual void willRemoveSubview(const std::shared_ptr<View>& subview);

    // LayoutItem
    View* owningView() override { return this; }

protected:
    // A view that refuses a layout frame from the constraint engine (the stack view's
    // arranged subviews get theirs by hand) overrides this.
    virtual bool acceptsSolvedFrameFor(const View& subview) const;
    // The extra factor the layout engine multiplies this view's size by: the scroll
    // view's zoom for the view it zooms.
    virtual double layoutScaleFor(const View& subview) const;
    // A view whose content area the constraints size (the scroll view: its content
    // layout guide, and its own edges seen from inside it) answers the area's size
    // and takes the solved one; the others have none.
    virtual std::optional<Size> constrainedContentSize() const;
    virtual void setConstrainedContentSize(Size size);
    // The insets a tree's root gives the safe area of every view in it; none when the
    // root has no safe area (a window has the device's).
    virtual std::optional<EdgeInsets> rootSafeAreaInsets() const;

private:
    friend class LayoutEngine;
    friend class LayoutConstraint;
    friend struct AnimationRecorder;

    LayoutXAxisAnchor xAnchor(LayoutAttribute attribute);
    LayoutYAxisAnchor yAnchor(LayoutAttribute attribute);
    LayoutDimension dimension(LayoutAttribute attribute);
    void insertSubviewAt(const std::shared_ptr<View>& view, std::size_t index);
    // Links this subtree to `window`; answers whether this view's window changed.
    bool linkToWindow(const std::shared_ptr<Window>& window);
    void notifyMovedToWindow(bool windowChanged);
    void resizeSubviewsWithOldSize(Size oldSize);
    void installConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void uninstallConstraint(const LayoutConstraint& constraint);
    void deactivateConstraintsLeavingSubtree();
    // Model setters that neither record animations nor stop them.
    void assignCenter(Point center);
    void assignBounds(Rect bounds);
    const View* root() const;

    Point m_center;
    Rect m_bounds;
    AffineTransform m_transform;
    double m_alpha = 1;
    bool m_hidden = false;
    std::optional<Color> m_backgroundColor;
    std::optional<Color> m_tintColor;
    bool m_clipsToBounds = false;
    ContentMode m_contentMode = ContentMode::scaleToFill;
    int m_tag = 0;
    std::string m_accessibilityIdentifier;
    bool m_userInteractionEnabled = true;
    bool m_multipleTouchEnabled = false;
    Layer m_layer;

    std::weak_ptr<View> m_superview;
    std::weak_ptr<Window> m_window;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::vector<std::shared_ptr<GestureRecognizer>> m_gestureRecognizers;

    bool m_needsLayout = true;
    std::weak_ptr<ViewLayoutListener> m_layoutListener;
    unsigned m_autoresizingMask = autoresizingNone;
    bool m_translatesAutoresizingMask = true;
    std::vector<std::shared_ptr<LayoutConstraint>> m_constraints;
    std::shared_ptr<LayoutGuide> m_safeAreaGuide;
    // The layout rectangle in the superview (untransformed, sizes times the layout
    // scale) that the last solve gave this view, and for a root the solve's revision.
    std::optional<Rect> m_solvedFrame;
    unsigned long m_solvedRevision = 0;

    std::unique_ptr<ViewAnimations> m_animations;
};

using ViewPtr = std::shared_ptr<View>;

} // namespace ui
