//===- platform/ui/views/View.cpp - The retained view tree ----------------===//
#include "platform/ui/views/View.h"

#include "platform/ui/animation/AnimationState.h"
#include "platform/ui/gestures/GestureRecognizer.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/layout/LayoutEngine.h"
#include "platform/ui/layout/LayoutGuide.h"

#include <algorithm>

namespace ui {

namespace {

// Fallback tint that tintColor() returns when neither this view nor any ancestor has its own tint.
const Color systemBlue{0, 122.0 / 255, 1, 1};

// The transform that takes a point of `view`'s bounds to its superview, at the
// given presentation or model values.
AffineTransform toSuperview(Point center, Rect bounds, const AffineTransform& transform) {
    // The transform moves the bounds centre to the origin, applies the view's transform about it,
    // then moves it to `center`. Example: bounds (0,0,100,50), center (200,300), identity
    // transform: the bounds point (0,0) goes to (-50,-25), then to (150,275).
    const Point boundsCenter{bounds.origin.x + bounds.size.width / 2,
                             bounds.origin.y + bounds.size.height / 2};
    return AffineTransform::translation(-boundsCenter.x, -boundsCenter.y)
        .concatenating(transform)
        .concatenating(AffineTransform::translation(center.x, center.y));
}

// Uses model values, not presentation ones, so hit testing and coordinate conversion ignore
// running animations.
AffineTransform toSuperview(const View& view) {
    return toSuperview(view.center(), view.bounds(), view.transform());
}

// Maps this view's bounds coordinates to the root's.
AffineTransform toRoot(const View& view) {
    // Each step appends the parent's mapping after the child's, so points go innermost first. The
    // root's own transform is never applied, since the loop stops at the view without a superview.
    AffineTransform result;
    const View* current = &view;
    while (auto parent = current->superview()) {
        result = result.concatenating(toSuperview(*current));
        current = parent.get();
    }
    return result;
}

// Maps all four corners, because a rotation can carry any corner to an extreme. A 100x50 rectangle
// turned a quarter turn gives a 50x100 box.
Rect boundingBox(const Rect& rect, const AffineTransform& t) {
    const Point corners[] = {t.apply(rect.origin), t.apply({rect.maxX(), rect.minY()}),
                             t.apply({rect.minX(), rect.maxY()}),
                             t.apply({rect.maxX(), rect.maxY()})};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

} // namespace

// The bounds origin starts at zero, and the frame only gives a size and a centre. Example: frame
// (10,20,100,50) gives bounds (0,0,100,50) and center (60,45).
View::View(Rect frame) : m_layer(*this) {
    m_bounds = Rect{{0, 0}, frame.size};
    m_center = frame.center();
}

View::~View() = default;

// --- Geometry ---

Rect View::frame() const {
    // The bounds origin is left out on purpose: scrolling the content never moves the frame.
    if (m_transform.isIdentity())
        return Rect{{m_center.x - m_bounds.width() / 2, m_center.y - m_bounds.height() / 2},
                    m_bounds.size};
    // With a transform, the frame is the upright box around the transformed bounds, so its size
    // can differ from the bounds size.
    return boundingBox(Rect{{0, 0}, m_bounds.size},
                       toSuperview(m_center, Rect{{0, 0}, m_bounds.size}, m_transform));
}

// Setting the frame goes through setCenter and setBounds, so it is recorded for animation the same
// way.
void View::setFrame(Rect frame) {
    if (m_transform.isIdentity()) {
        setCenter(frame.center());
        setBounds(Rect{m_bounds.origin, frame.size});
        return;
    }
    // With a transform the frame's size is the transformed size; undo the scale.
    const double sx = m_transform.xScale(), sy = m_transform.yScale();
    // Dividing by the transform's scale turns the frame size back into a bounds size: a frame 200
    // wide under scale 2 gives bounds 100 wide. A zero or negative scale gives size 0 instead of
    // dividing by it.
    setCenter(frame.center());
    setBounds(
        Rect{m_bounds.origin, {sx > 0 ? frame.width() / sx : 0, sy > 0 ? frame.height() / sy : 0}});
}

void View::setBounds(Rect bounds) {
    // The recorder is told before the assignment, while the old model value is still in place.
    AnimationRecorder::willChange(*this, AnimatedProperty::bounds);
    assignBounds(bounds);
}

void View::setCenter(Point center) {
    AnimationRecorder::willChange(*this, AnimatedProperty::center);
    assignCenter(center);
}

void View::assignCenter(Point center) {
    // Equal values return early, so the solution is not invalidated for nothing.
    if (center == m_center)
        return;
    m_center = center;
    // While layoutSubviews applies solved frames (its ApplyingScope), the change came from the
    // solution itself and does not mark it stale.
    if (!LayoutEngine::isApplying())
        LayoutEngine::invalidate();
}

void View::assignBounds(Rect bounds) {
    if (bounds == m_bounds)
        return;
    const Size oldSize = m_bounds.size;
    m_bounds = bounds;
    if (!LayoutEngine::isApplying())
        LayoutEngine::invalidate();
    // Only a size change relays out the view and its autoresizing subviews; a change of the origin
    // alone (scrolling) does neither.
    if (oldSize != bounds.size) {
        setNeedsLayout();
        resizeSubviewsWithOldSize(oldSize);
    }
}

// No equality check here: every call records for animation and invalidates the solution.
void View::setTransform(AffineTransform transform) {
    AnimationRecorder::willChange(*this, AnimatedProperty::transform);
    m_transform = transform;
    LayoutEngine::invalidate();
}

// --- Appearance ---

void View::setAlpha(double alpha) {
    AnimationRecorder::willChange(*this, AnimatedProperty::alpha);
    // Out-of-range values are clamped, so 1.5 is stored as 1 and -0.2 as 0.
    m_alpha = std::clamp(alpha, 0.0, 1.0);
}

void View::setHidden(bool hidden) {
    // An unchanged flag returns early, so the superview is not invalidated for nothing.
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    // A stack view gives a hidden arranged view no room.
    if (auto parent = superview())
        parent->invalidateIntrinsicContentSize();
}

void View::setBackgroundColor(std::optional<Color> color) {
    AnimationRecorder::willChange(*this, AnimatedProperty::backgroundColor);
    m_backgroundColor = color;
}

// Walks up through the superviews; the nearest view with its own tint wins, and an absent tint
// means inherit.
Color View::tintColor() const {
    for (const View* view = this; view; view = view->superview().get()) {
        if (view->m_tintColor)
            return *view->m_tintColor;
    }
    return systemBlue;
}

void View::setTintColor(std::optional<Color> color) {
    m_tintColor = color;
}

void View::setContentMode(ContentMode mode) {
    m_contentMode = mode;
}

// --- Presentation ---

Point View::presentationCenter() const {
    // A view with no animation record answers its model values directly.
    if (!m_animations)
        return m_center;
    return std::get<Point>(AnimationRecorder::present(*this, AnimatedProperty::center, m_center));
}

Rect View::presentationBounds() const {
    if (!m_animations)
        return m_bounds;
    return std::get<Rect>(AnimationRecorder::present(*this, AnimatedProperty::bounds, m_bounds));
}

AffineTransform View::presentationTransform() const {
    if (!m_animations)
        return m_transform;
    return std::get<AffineTransform>(
        AnimationRecorder::present(*this, AnimatedProperty::transform, m_transform));
}

double View::presentationAlpha() const {
    if (!m_animations)
        return m_alpha;
    return std::get<double>(AnimationRecorder::present(*this, AnimatedProperty::alpha, m_alpha));
}

std::optional<Color> View::presentationBackgroundColor() const {
    if (!m_animations)
        return m_backgroundColor;
    // An absent colour animates as clear. Once a fade to no background reaches alpha 0 it reads as
    // absent again, so the renderer draws nothing rather than a clear fill.
    const Color model = m_backgroundColor.value_or(Color::clear());
    const Color shown = std::get<Color>(
        AnimationRecorder::present(*this, AnimatedProperty::backgroundColor, model));
    if (!m_backgroundColor && shown.alpha == 0)
        return std::nullopt;
    return shown;
}

// Having an animation record is not enough; it counts only while something in it is running.
bool View::hasRunningAnimations() const {
    return m_animations && !m_animations->running.empty();
}

// --- Hierarchy ---

void View::addSubview(const std::shared_ptr<View>& view) {
    // The end of the vector is the front.
    insertSubviewAt(view, m_subviews.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    insertSubviewAt(view, index);
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view,
                              const std::shared_ptr<View>& sibling) {
    // A sibling that is not a subview here sends the view to the front.
    auto it = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    if (it == m_subviews.end()) {
        addSubview(view);
        return;
    }
    // If the view already sits below the sibling, taking it out shifts the sibling down one place.
    // Example: [A,V,B], V above B: index 3 becomes 2, and after the erase [A,B] gives [A,B,V].
    std::size_t index = static_cast<std::size_t>(it - m_subviews.begin()) + 1;
    if (view->superview().get() == this) {
        auto own = std::find(m_subviews.begin(), m_subviews.end(), view);
        if (own < it)
            --index;
    }
    insertSubviewAt(view, index);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view,
                              const std::shared_ptr<View>& sibling) {
    // A sibling that is not a subview here sends the view to the back.
    auto it = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    if (it == m_subviews.end()) {
        insertSubviewAt(view, 0);
        return;
    }
    // Example: [V,A,B], V below B: index 2 drops to 1 because V comes earlier, and [A,B] becomes
    // [A,V,B].
    std::size_t index = static_cast<std::size_t>(it - m_subviews.begin());
    if (view->superview().get() == this) {
        auto own = std::find(m_subviews.begin(), m_subviews.end(), view);
        if (own < it)
            --index;
    }
    insertSubviewAt(view, index);
}

void View::insertSubviewAt(const std::shared_ptr<View>& view, std::size_t index) {
    // Rejects null, this view itself, and any ancestor of this view, which would make a cycle.
    if (!view || view.get() == this || isDescendant(*view))
        return;
    // Holds a reference of its own, so the view survives being erased from a subviews vector that
    // `view` may refer into.
    const auto keepAlive = view;
    // The index is clamped after the erase, so an index past the end puts the view at the front.
    if (view->superview().get() == this) {
        // A move within this view keeps constraints and does not announce a new superview.
        m_subviews.erase(std::find(m_subviews.begin(), m_subviews.end(), view));
        m_subviews.insert(m_subviews.begin() +
                              static_cast<std::ptrdiff_t>(std::min(index, m_subviews.size())),
                          view);
        return;
    }
    // Needs this view to be owned by a shared_ptr.
    const auto self = shared_from_this();
    // Constraints are dropped while the old superview is still linked, since the walk goes up that
    // chain. The old parent hears willRemoveSubview before the view leaves its list.
    view->willMoveToSuperview(self);
    if (auto old = view->superview()) {
        view->deactivateConstraintsLeavingSubtree();
        old->willRemoveSubview(view);
        old->m_subviews.erase(std::find(old->m_subviews.begin(), old->m_subviews.end(), view));
        old->setNeedsLayout();
    }
    m_subviews.insert(
        m_subviews.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_subviews.size())), view);
    // The superview is set before the window link and the hooks, so every later step sees the new
    // tree.
    view->m_superview = self;
    const bool windowChanged = view->linkToWindow(window());
    LayoutEngine::invalidate();
    setNeedsLayout();
    view->setNeedsLayout();
    view->didMoveToSuperview();
    didAddSubview(view);
    // Window hooks run last, once the tree, flags and superview hooks are all settled.
    view->notifyMovedToWindow(windowChanged);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
    if (it == m_subviews.end())
        return;
    // Rotating keeps the order of the other subviews.
    std::rotate(it, it + 1, m_subviews.end());
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
    if (it == m_subviews.end())
        return;
    std::rotate(m_subviews.begin(), it, it + 1);
}

void View::removeFromSuperview() {
    auto parent = superview();
    if (!parent)
        return;
    // Keeps this view alive after the erase below, in case the parent held the only reference.
    const auto self = shared_from_this();
    willMoveToSuperview(nullptr);
    deactivateConstraintsLeavingSubtree();
    parent->willRemoveSubview(self);
    parent->m_subviews.erase(std::find(parent->m_subviews.begin(), parent->m_subviews.end(), self));
    // The superview is cleared before unlinking, so the window read back in linkToWindow is the
    // view's own, if it has one.
    m_superview.reset();
    const bool windowChanged = linkToWindow(nullptr);
    parent->setNeedsLayout();
    LayoutEngine::invalidate();
    didMoveToSuperview();
    notifyMovedToWindow(windowChanged);
}

bool View::linkToWindow(const std::shared_ptr<Window>& window) {
    // The window is read back through the virtual window(), so a view that answers itself keeps
    // that answer whatever is passed in.
    const auto before = this->window();
    m_window = window;
    // A window stays its own, and so its subtree stays linked to it.
    const auto after = this->window();
    if (after == before)
        return false;
    // Descends only while the window changes; subtrees already linked to the same window are left
    // alone.
    for (const auto& child : m_subviews)
        child->linkToWindow(after);
    return true;
}

void View::notifyMovedToWindow(bool windowChanged) {
    if (!windowChanged)
        return;
    // Parents hear didMoveToWindow before their subviews.
    didMoveToWindow();
    // Copied: a hook may change the subviews.
    const auto children = m_subviews;
    for (const auto& child : children)
        child->notifyMovedToWindow(true);
}

void View::deactivateConstraintsLeavingSubtree() {
    // Constraints installed above this view that name a view of this subtree no longer
    // have a common ancestor once it leaves.
    for (auto ancestor = superview(); ancestor; ancestor = ancestor->superview()) {
        // Works on a copy, so deactivating a constraint cannot disturb this loop even if it
        // changes the ancestor's list. Constraints installed inside the subtree are kept.
        const auto installed = ancestor->m_constraints;
        for (const auto& constraint : installed) {
            // Leaves after the first matching item, so a constraint naming two views of the
            // subtree is deactivated only once.
            for (const auto& item : {constraint->firstItem(), constraint->secondItem()}) {
                View* owner = item ? item->owningView() : nullptr;
                if (owner && (owner == this || owner->isDescendant(*this))) {
                    constraint->setActive(false);
                    break;
                }
            }
        }
    }
}

const View* View::root() const {
    const View* current = this;
    while (auto parent = current->superview())
        current = parent.get();
    // A detached view is its own root.
    return current;
}

std::shared_ptr<Window> View::window() const {
    return m_window.lock();
}

bool View::isDescendant(const View& ancestor) const {
    // Counts the view itself, so v.isDescendant(v) is true.
    for (const View* current = this; current; current = current->superview().get()) {
        if (current == &ancestor)
            return true;
    }
    return false;
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Preorder search with this view first. The default tag is 0, so asking for 0 usually returns
    // this view.
    if (m_tag == tag)
        return shared_from_this();
    for (const auto& child : m_subviews) {
        if (auto found = child->viewWithTag(tag))
            return found;
    }
    return nullptr;
}

void View::willMoveToSuperview(const std::shared_ptr<View>&) {
}
void View::didMoveToSuperview() {
}
void View::didMoveToWindow() {
}
void View::didAddSubview(const std::shared_ptr<View>&) {
}
void View::willRemoveSubview(const std::shared_ptr<View>&) {
}

// --- Coordinates ---

Point View::convert(Point point, const View* to) const {
    // Goes through the root's bounds coordinates, and then through the target's inverse mapping to
    // reach its bounds.
    const Point inRoot = toRoot(*this).apply(point);
    if (!to)
        return inRoot;
    return toRoot(*to).inverted().apply(inRoot);
}

Point View::convertFrom(Point point, const View* from) const {
    // A null `from` means the point is already in the root's coordinates.
    const Point inRoot = from ? toRoot(*from).apply(point) : point;
    return toRoot(*this).inverted().apply(inRoot);
}

Rect View::convert(Rect rect, const View* to) const {
    AffineTransform t = toRoot(*this);
    if (to)
        t = t.concatenating(toRoot(*to).inverted());
    // Gives the upright box around the mapped rectangle, so a rotated path gives a larger
    // rectangle.
    return boundingBox(rect, t);
}

Rect View::convertFrom(Rect rect, const View* from) const {
    AffineTransform t = from ? toRoot(*from) : AffineTransform{};
    t = t.concatenating(toRoot(*this).inverted());
    return boundingBox(rect, t);
}

// --- Touches ---

std::shared_ptr<View> View::hitTest(Point point, const Event* event) {
    // A failed test drops the whole subtree, so subviews sticking out past this view's bounds
    // can't be hit.
    if (m_hidden || !m_userInteractionEnabled || m_alpha < 0.01 || !pointInside(point, event))
        return nullptr;
    // Front-to-back order: the last subview is on top and is tried first.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        const auto& child = *it;
        // Maps the point from this view's bounds into the child's bounds using the child's centre,
        // bounds and transform.
        const Point inChild = toSuperview(*child).inverted().apply(point);
        if (auto hit = child->hitTest(inChild, event))
            return hit;
    }
    // No subview took the point, so this view is the deepest hit.
    return shared_from_this();
}

bool View::pointInside(Point point, const Event*) const {
    // Tested in bounds coordinates, so a scrolled bounds origin moves the area that can be hit.
    return m_bounds.contains(point);
}

void View::touchesBegan(const Touches& touches, const Event& event) {
    // The root has no superview, so touches that reach it unhandled are dropped.
    if (auto parent = superview())
        parent->touchesBegan(touches, event);
}

void View::touchesMoved(const Touches& touches, const Event& event) {
    if (auto parent = superview())
        parent->touchesMoved(touches, event);
}

void View::touchesEnded(const Touches& touches, const Event& event) {
    if (auto parent = superview())
        parent->touchesEnded(touches, event);
}

void View::touchesCancelled(const Touches& touches, const Event& event) {
    if (auto parent = superview())
        parent->touchesCancelled(touches, event);
}

// --- Gesture recognizers ---

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    // A null recognizer is ignored.
    if (!recognizer)
        return;
    if (auto current = recognizer->view()) {
        if (current.get() == this)
            return;
        // A recognizer is attached to one view at most; it is detached from the old view before
        // moving here.
        current->removeGestureRecognizer(recognizer);
    }
    m_gestureRecognizers.push_back(recognizer);
    recognizer->attach(shared_from_this());
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    // Removing a recognizer this view does not hold does nothing.
    auto it = std::find(m_gestureRecognizers.begin(), m_gestureRecognizers.end(), recognizer);
    if (it == m_gestureRecognizers.end())
        return;
    m_gestureRecognizers.erase(it);
    recognizer->attach(nullptr);
}

bool View::gestureRecognizerShouldBegin(const GestureRecognizer&) const {
    return true;
}

// --- Layout ---

void View::setNeedsLayout() {
    // Only sets the flag; nothing happens until layoutIfNeeded.
    m_needsLayout = true;
}

void View::layoutIfNeeded() {
    // Lays out the whole tree from the root, not only this view's subtree.
    View& top = const_cast<View&>(*root());
    // A layout pass may ask for another (a stack view resizing its rows, a screen
    // changing constants in its handler); a few rounds settle every real tree.
    for (int round = 0; round < 8; ++round) {
        bool laidOut = false;
        // Depth-first preorder with an explicit stack; subviews are pushed in reverse so they pop
        // back to front.
        std::vector<std::shared_ptr<View>> pending{top.shared_from_this()};
        while (!pending.empty()) {
            auto view = std::move(pending.back());
            pending.pop_back();
            if (view->m_needsLayout) {
                // The listener hears viewWillLayoutSubviews before the solve, so constraint
                // changes it makes are solved in the same pass.
                auto listener = view->m_layoutListener.lock();
                if (listener)
                    listener->viewWillLayoutSubviews();
                LayoutEngine::solveIfNeeded(top);
                // The flag is cleared before layoutSubviews, so a layoutSubviews that asks for
                // layout again gets another round.
                view->m_needsLayout = false;
                view->layoutSubviews();
                if (listener)
                    listener->viewDidLayoutSubviews();
                laidOut = true;
            }
            // Subviews are pushed after layoutSubviews, so views it adds are visited in the same
            // round.
            for (auto it = view->m_subviews.rbegin(); it != view->m_subviews.rend(); ++it)
                pending.push_back(*it);
        }
        // A round that laid nothing out means the tree has settled.
        if (!laidOut)
            return;
    }
}

void View::layoutSubviews() {
    // The scope keeps the setters below from invalidating the solution they apply.
    LayoutEngine::ApplyingScope applying;
    for (const auto& child : m_subviews) {
        // Skips subviews without a solved frame, and those this view places itself (the stack
        // view's arranged subviews).
        if (!child->m_solvedFrame || !acceptsSolvedFrameFor(*child))
            continue;
        const Rect solved = *child->m_solvedFrame;
        const double scale = layoutScaleFor(*child);
        child->setCenter(solved.center());
        // The solved size includes the layout scale, so it is divided back out. A zoom of 2 with a
        // solved 200x100 gives bounds 100x50. The bounds origin (the scroll offset) is kept.
        child->setBounds(
            Rect{child->m_bounds.origin, {solved.width() / scale, solved.height() / scale}});
    }
}

bool View::acceptsSolvedFrameFor(const View&) const {
    return true;
}

double View::layoutScaleFor(const View&) const {
    return 1;
}

// Has no preference in either dimension.
Size View::intrinsicContentSize() const {
    return {noIntrinsicMetric, noIntrinsicMetric};
}

void View::invalidateIntrinsicContentSize() {
    // The solution is invalidated, and both this view and its superview are marked for layout,
    // because the superview may size this view by its content.
    LayoutEngine::invalidate();
    if (auto parent = superview())
        parent->setNeedsLayout();
    setNeedsLayout();
}

Size View::sizeThatFits(Size) const {
    // The size argument is ignored. Each dimension falls back to the bounds on its own: intrinsic
    // (80, noIntrinsicMetric) with bounds 100x40 gives 80x40.
    const Size intrinsic = intrinsicContentSize();
    return {intrinsic.width == noIntrinsicMetric ? m_bounds.width() : intrinsic.width,
            intrinsic.height == noIntrinsicMetric ? m_bounds.height() : intrinsic.height};
}

void View::sizeToFit() {
    const Size fitting = sizeThatFits(m_bounds.size);
    const Rect current = frame();
    // Keeps the frame's top-left corner and moves the centre: frame (10,10,100,40) fitted to 80x40
    // moves the centre from (60,30) to (50,30).
    setFrame(Rect{current.origin, fitting});
}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool translates) {
    if (translates == m_translatesAutoresizingMask)
        return;
    m_translatesAutoresizingMask = translates;
    LayoutEngine::invalidate();
    if (auto parent = superview())
        parent->setNeedsLayout();
}

void View::resizeSubviewsWithOldSize(Size oldSize) {
    const Size newSize = m_bounds.size;
    for (const auto& child : m_subviews) {
        const unsigned mask = child->m_autoresizingMask;
        // Only subviews that keep their frames and have a mask take part.
        if (mask == autoresizingNone || !child->m_translatesAutoresizingMask)
            continue;
        // The change of each axis is shared among its flexible parts in proportion
        // to their sizes (equally when they are all zero).
        auto share = [](double before, double length, double after, double delta, bool flexBefore,
                        bool flexLength, bool flexAfter) {
            // Example: the width goes from 300 to 400; a child at x 50, width 100, right margin
            // 150, with both margins flexible. The sum is 200, so the left margin gains 25 and the
            // right 75: x becomes 75 and the width stays 100.
            const double parts[3] = {flexBefore ? before : 0, flexLength ? length : 0,
                                     flexAfter ? after : 0};
            const bool flexible[3] = {flexBefore, flexLength, flexAfter};
            // The mask check before each call guarantees at least one flexible part, so the equal
            // split never divides by zero.
            const int count = flexBefore + flexLength + flexAfter;
            const double sum = parts[0] + parts[1] + parts[2];
            double add[3] = {0, 0, 0};
            for (int i = 0; i < 3; ++i) {
                if (flexible[i])
                    add[i] = sum > 0 ? delta * parts[i] / sum : delta / count;
            }
            return std::pair{before + add[0], length + add[1]};
        };
        // The child's frame is its transformed box, and its margins are measured against the
        // superview's old size.
        const Rect f = child->frame();
        Rect result = f;
        const double dx = newSize.width - oldSize.width;
        const double dy = newSize.height - oldSize.height;
        if (dx != 0 && (mask & (flexibleLeftMargin | flexibleWidth | flexibleRightMargin))) {
            auto [x, w] =
                share(f.minX(), f.width(), oldSize.width - f.maxX(), dx, mask & flexibleLeftMargin,
                      mask & flexibleWidth, mask & flexibleRightMargin);
            result.origin.x = x;
            result.size.width = w;
        }
        if (dy != 0 && (mask & (flexibleTopMargin | flexibleHeight | flexibleBottomMargin))) {
            auto [y, h] =
                share(f.minY(), f.height(), oldSize.height - f.maxY(), dy, mask & flexibleTopMargin,
                      mask & flexibleHeight, mask & flexibleBottomMargin);
            result.origin.y = y;
            result.size.height = h;
        }
        // Only a changed frame is set, so unaffected subviews do not invalidate the solution.
        if (result != f)
            child->setFrame(result);
    }
}

void View::installConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    m_constraints.push_back(constraint);
}

void View::uninstallConstraint(const LayoutConstraint& constraint) {
    // Removes every entry for that constraint, duplicates included.
    std::erase_if(m_constraints, [&](const auto& c) { return c.get() == &constraint; });
}

EdgeInsets View::safeAreaInsets() const {
    // Only the root decides whether there is a safe area; without one every view gets zero insets.
    const View* top = root();
    const auto rootInsets = top->rootSafeAreaInsets();
    if (!rootInsets)
        return {};
    const EdgeInsets insets = *rootInsets;
    // The view's box in the root's coordinates, with the root's bounds origin taken off below.
    const Rect inRoot = convert(m_bounds, nullptr);
    const Rect rootBounds = top->bounds();
    // Each edge keeps only the part of the root's inset this view reaches into. Example: a top
    // inset of 44 and a view top at 30 in the root give 14; a view top at 60 gives 0.
    return {std::max(0.0, insets.top - (inRoot.minY() - rootBounds.minY())),
            std::max(0.0, insets.left - (inRoot.minX() - rootBounds.minX())),
            std::max(0.0, inRoot.maxY() - (rootBounds.maxY() - insets.bottom)),
            std::max(0.0, inRoot.maxX() - (rootBounds.maxX() - insets.right))};
}

std::optional<Size> View::constrainedContentSize() const {
    return std::nullopt;
}

void View::setConstrainedContentSize(Size) {
}

std::optional<EdgeInsets> View::rootSafeAreaInsets() const {
    return std::nullopt;
}

const std::shared_ptr<LayoutGuide>& View::safeAreaLayoutGuide() {
    // Made on first use and kept, so each call returns the same guide.
    if (!m_safeAreaGuide)
        m_safeAreaGuide = std::make_shared<LayoutGuide>(*this, LayoutGuide::Kind::safeArea);
    return m_safeAreaGuide;
}

LayoutXAxisAnchor View::xAnchor(LayoutAttribute attribute) {
    // A view not held by a shared_ptr gives an anchor with no item.
    return {std::weak_ptr<LayoutItem>(weak_from_this().lock()), attribute};
}

LayoutYAxisAnchor View::yAnchor(LayoutAttribute attribute) {
    return {std::weak_ptr<LayoutItem>(weak_from_this().lock()), attribute};
}

LayoutDimension View::dimension(LayoutAttribute attribute) {
    return {std::weak_ptr<LayoutItem>(weak_from_this().lock()), attribute};
}

// --- Drawing ---

void View::draw(graphics::GraphicsContext&) const {
}

} // namespace ui
