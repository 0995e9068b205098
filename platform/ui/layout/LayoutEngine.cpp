//===- platform/ui/layout/LayoutEngine.cpp - Solving a tree's constraints -===//
#include "platform/ui/layout/LayoutEngine.h"

#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/layout/LayoutGuide.h"
#include "platform/ui/views/View.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <unordered_map>

namespace ui {

namespace {

// A global layout revision: invalidate bumps it, and solveIfNeeded re-solves any root whose stored
// revision differs.
unsigned long g_revision = 1;
// True while a solve runs. ApplyingScope saves and restores it, so nested scopes leave the outer
// value in place.
bool g_applying = false;

// Coefficients at or below coefficientEpsilon are dropped by compact. conflictEpsilon is the
// tolerance on the constant left when an equation reduces to no variables.
constexpr double coefficientEpsilon = 1e-9;
constexpr double conflictEpsilon = 1e-6;

struct Term {
    int variable;
    double coefficient;
};

// constant + Σ coefficient · variable
struct Expression {
    std::vector<Term> terms;
    double constant = 0;

    static Expression of(int variable) { return {{{variable, 1}}, 0}; }
    static Expression value(double constant) { return {{}, constant}; }
    // Appends terms without merging, so a variable may repeat until compact runs.
    Expression& add(const Expression& other, double factor = 1) {
        for (const Term& t : other.terms)
            terms.push_back({t.variable, t.coefficient * factor});
        constant += other.constant * factor;
        return *this;
    }
    Expression plus(const Expression& other, double factor = 1) const {
        Expression copy = *this;
        copy.add(other, factor);
        return copy;
    }
};

// Equalities eliminated one at a time: each accepted equation makes one variable
// basic, expressed in the non-basic ones; basic variables never appear on the
// right-hand side of another row.
class EqualitySolver {
public:
    // A variable index addresses both its row (empty while the variable is non-basic) and its
    // scratch slot.
    int newVariable() {
        m_rows.emplace_back();
        m_scratch.push_back(0);
        return static_cast<int>(m_rows.size()) - 1;
    }

    enum class Outcome { accepted, redundant, conflicting };

    // Adds `expression = 0`.
    Outcome add(const Expression& expression) {
        // Substituting basic variables leaves only non-basic ones. With none left, the equation is
        // either 0 = 0 (redundant) or c = 0 with c ≠ 0 (conflicting), and a conflicting one is
        // never stored, which is how weaker equations give way.
        Expression reduced = substituteBasics(expression);
        if (reduced.terms.empty())
            return std::abs(reduced.constant) < conflictEpsilon ? Outcome::redundant
                                                                : Outcome::conflicting;
        // Pivots on the largest coefficient magnitude. For example, 2x − 4y + 8 = 0 picks y with
        // factor 0.25, giving the row y = 0.5x + 2.
        auto pivot = std::max_element(reduced.terms.begin(), reduced.terms.end(),
                                      [](const Term& a, const Term& b) {
                                          return std::abs(a.coefficient) < std::abs(b.coefficient);
                                      });
        const int basic = pivot->variable;
        const double factor = -1 / pivot->coefficient;
        Expression row;
        row.constant = reduced.constant * factor;
        for (const Term& t : reduced.terms) {
            if (t.variable != basic)
                row.terms.push_back({t.variable, t.coefficient * factor});
        }
        // Substitutes the new row into every existing row that mentions the new basic variable.
        // This keeps basic variables off every right-hand side.
        for (auto& other : m_rows) {
            if (!other)
                continue;
            auto it = std::find_if(other->terms.begin(), other->terms.end(),
                                   [&](const Term& t) { return t.variable == basic; });
            if (it == other->terms.end())
                continue;
            const double coefficient = it->coefficient;
            other->terms.erase(it);
            other->add(row, coefficient);
            compact(*other);
        }
        m_rows[static_cast<std::size_t>(basic)] = std::move(row);
        return Outcome::accepted;
    }

    // The value of a variable once every variable has been pinned by some equation.
    double value(int variable) const {
        // Reads only the row's constant, so the result is exact only once the row has no terms
        // left. The stays added at the end of a solve guarantee this.
        const auto& row = m_rows[static_cast<std::size_t>(variable)];
        return row ? row->constant : 0;
    }

private:
    Expression substituteBasics(const Expression& expression) {
        Expression result;
        result.constant = expression.constant;
        for (const Term& t : expression.terms) {
            const auto& row = m_rows[static_cast<std::size_t>(t.variable)];
            if (row)
                result.add(*row, t.coefficient);
            else
                result.terms.push_back(t);
        }
        compact(result);
        return result;
    }

    // Merges repeated variables and drops the ones whose coefficient vanished.
    void compact(Expression& expression) {
        // m_scratch works as a dense accumulator where 0 means "not seen yet". A sum that cancels
        // to exactly 0 is replaced by the smallest positive double, so the variable is not pushed
        // twice. It later falls under the epsilon and is dropped.
        std::vector<int> seen;
        for (const Term& t : expression.terms) {
            double& slot = m_scratch[static_cast<std::size_t>(t.variable)];
            if (slot == 0)
                seen.push_back(t.variable);
            slot += t.coefficient;
            if (slot == 0)
                slot = std::numeric_limits<double>::min();
        }
        expression.terms.clear();
        for (int variable : seen) {
            double& slot = m_scratch[static_cast<std::size_t>(variable)];
            if (std::abs(slot) > coefficientEpsilon)
                expression.terms.push_back({variable, slot});
            // Resetting each slot to 0 leaves the scratch array clean for the next call.
            slot = 0;
        }
    }

    std::vector<std::optional<Expression>> m_rows;
    std::vector<double> m_scratch;
};

struct RectExpression {
    Expression x, y, width, height;
};

// An equation `expression = 0` to be added in priority order.
struct WeightedEquation {
    double priority;
    Expression expression;
};

class TreeSolve {
public:
    explicit TreeSolve(View& root) : m_root(root) {}

    // A solve runs in stages: collect the constraints in the tree, give the involved views
    // unknowns, build the equations, add them strongest first, pin leftovers with stays, then
    // store the frames.
    void run() {
        collectConstraints(m_root);
        // Without constraints, no unknowns are made and every view in the tree has its solved
        // frame cleared.
        if (m_constraints.empty()) {
            clearSolvedFrames(m_root);
            return;
        }
        for (const auto& constraint : m_constraints) {
            // Involving each item's owning view also involves its ancestors up to the root.
            for (const auto& item : {constraint->firstItem(), constraint->secondItem()}) {
                if (item)
                    involve(item->owningView());
            }
        }
        std::vector<WeightedEquation> equations;
        // Equations are built as autoresizing first, then constraints, then intrinsic sizes. The
        // stable sort keeps this order among equal priorities, so at equal priority an earlier
        // equation wins a conflict.
        for (View* view : m_order) {
            if (view->translatesAutoresizingMaskIntoConstraints())
                addAutoresizing(*view, equations);
        }
        for (const auto& constraint : m_constraints) {
            if (auto equation = equationFor(*constraint))
                equations.push_back({constraint->priority(), std::move(*equation)});
        }
        for (View* view : m_order) {
            if (!view->translatesAutoresizingMaskIntoConstraints())
                addIntrinsicSize(*view, equations);
        }
        // Sorted by descending priority, so stronger equations are accepted first and weaker ones
        // that conflict with them are rejected.
        std::stable_sort(equations.begin(), equations.end(),
                         [](const auto& a, const auto& b) { return a.priority > b.priority; });
        for (const auto& equation : equations) {
            // Only required conflicts are reported; weaker conflicting equations are dropped
            // silently.
            if (m_solver.add(equation.expression) == EqualitySolver::Outcome::conflicting &&
                equation.priority >= LayoutConstraint::required) {
                std::fprintf(stderr, "ui: a required layout constraint conflicts with others and "
                                     "was not satisfied\n");
            }
        }
        // Every variable was made with a stay, and the stays are added last. A variable that is
        // still free takes its current value, and stays for determined variables come back
        // redundant or conflicting and are ignored. Afterwards every variable is basic, so value()
        // reads plain constants.
        for (const auto& [variable, current] : m_stays)
            m_solver.add(Expression::of(variable).plus(Expression::value(-current)));
        store();
    }

private:
    // Takes constraints installed on the root and its descendants only when every present item's
    // view is inside this root. A constraint whose first item is gone is skipped.
    void collectConstraints(View& view) {
        for (const auto& constraint : view.constraints()) {
            if (isInTree(constraint->firstItem()) &&
                (!constraint->secondItem() || isInTree(constraint->secondItem())))
                m_constraints.push_back(constraint);
        }
        for (const auto& child : view.subviews())
            collectConstraints(*child);
    }

    bool isInTree(const std::shared_ptr<LayoutItem>& item) const {
        View* view = item ? item->owningView() : nullptr;
        return view && view->isDescendant(m_root);
    }

    // The view's current rectangle in its superview, as the engine sees it.
    static Rect currentLayoutFrame(const View& view) {
        // The bounds size is scaled and centred on the view's center. For example, bounds 100×50,
        // scale 2 and center (100,100) give origin (0,50) and size 200×100.
        const double scale = LayoutEngine::layoutScale(view);
        const Size size{view.bounds().width() * scale, view.bounds().height() * scale};
        return Rect{{view.center().x - size.width / 2, view.center().y - size.height / 2}, size};
    }

    void involve(View* view) {
        // Walks up from the view, giving each newly met view four staying unknowns at its current
        // frame. It stops at the root, which stays constant, or at an already involved view, whose
        // ancestors are involved already.
        while (view && view != &m_root && !m_rects.contains(view)) {
            const Rect current = currentLayoutFrame(*view);
            RectExpression rect;
            rect.x = variable(current.minX());
            rect.y = variable(current.minY());
            rect.width = variable(current.width());
            rect.height = variable(current.height());
            auto parent = view->superview();
            m_rects.emplace(view, rect);
            m_order.push_back(view);
            view = parent.get();
        }
    }

    // A fresh unknown that keeps `current` (relative to its superview for positions)
    // when nothing stronger decides it.
    int stayingVariable(double current) {
        const int v = m_solver.newVariable();
        m_stays.push_back({v, current});
        return v;
    }
    Expression variable(double current) { return Expression::of(stayingVariable(current)); }

    // Positions in layout space; stays are relative, so add the parent's position.
    RectExpression layoutRect(View& view) {
        // The root, and views no constraint touches, enter the equations as constants.
        if (&view == &m_root || !m_rects.contains(&view))
            return constantRect(view);
        RectExpression rect = m_rects.at(&view);
        const RectExpression parent = parentRect(view);
        // Stays are relative to the superview, so the parent's layout-space position is added
        // recursively. For example, a child unknown x under a parent at 20 becomes 20 + x.
        rect.x.add(parent.x);
        rect.y.add(parent.y);
        return rect;
    }

    RectExpression parentRect(View& view) {
        auto parent = view.superview();
        return parent ? layoutRect(*parent) : RectExpression{};
    }

    // A view outside the solve keeps its place.
    RectExpression constantRect(View& view) {
        // The root sits at the origin of layout space with its unscaled bounds size.
        if (&view == &m_root)
            return {Expression::value(0), Expression::value(0),
                    Expression::value(view.bounds().width()),
                    Expression::value(view.bounds().height())};
        const Rect current = currentLayoutFrame(view);
        RectExpression parent = parentRect(view);
        return {parent.x.plus(Expression::value(current.minX())),
                parent.y.plus(Expression::value(current.minY())),
                Expression::value(current.width()), Expression::value(current.height())};
    }

    RectExpression guideRect(LayoutGuide& guide) {
        View* owner = guide.owningView();
        RectExpression rect = layoutRect(*owner);
        switch (guide.kind()) {
        case LayoutGuide::Kind::frame:
            return rect;
        // For example, insets of left 10 and right 20 give x + 10 and width − 30.
        case LayoutGuide::Kind::safeArea: {
            const EdgeInsets insets = owner->safeAreaInsets();
            rect.x.add(Expression::value(insets.left));
            rect.y.add(Expression::value(insets.top));
            rect.width.add(Expression::value(-insets.left - insets.right));
            rect.height.add(Expression::value(-insets.top - insets.bottom));
            return rect;
        }
        case LayoutGuide::Kind::content:
            return contentRect(*owner);
        }
        return rect;
    }

    RectExpression contentRect(View& scrollView) {
        auto found = m_contentSizes.find(&scrollView);
        // The content size unknowns are made once per scroll view and cached. They stay at the
        // scroll view's constrained content size, or zero without one.
        if (found == m_contentSizes.end()) {
            const Size size = LayoutEngine::constrainedContentSize(scrollView).value_or(Size{});
            const int width = stayingVariable(size.width);
            const int height = stayingVariable(size.height);
            found = m_contentSizes.emplace(&scrollView, std::pair{width, height}).first;
        }
        RectExpression rect = layoutRect(scrollView);
        rect.width = Expression::of(found->second.first);
        rect.height = Expression::of(found->second.second);
        return rect;
    }

    // A scroll view's own edges, seen from inside it, are its content's edges.
    RectExpression itemRect(LayoutItem& item, const std::shared_ptr<LayoutItem>& other) {
        // A view with a constrained content size, paired in a constraint with one of its
        // descendants, is seen through its content rect. So a subview pinned to its scroll view's
        // bottom is pinned to the content's bottom.
        if (auto* guide = dynamic_cast<LayoutGuide*>(&item))
            return guideRect(*guide);
        View& view = *item.owningView();
        if (LayoutEngine::constrainedContentSize(view)) {
            View* otherView = other ? other->owningView() : nullptr;
            if (otherView && otherView != &view && otherView->isDescendant(view))
                return contentRect(view);
        }
        return layoutRect(view);
    }

    static Expression attributeOf(const RectExpression& r, LayoutAttribute attribute) {
        switch (attribute) {
        case LayoutAttribute::left:
        case LayoutAttribute::leading:
            return r.x;
        case LayoutAttribute::right:
        case LayoutAttribute::trailing:
            // Trailing is x + width, and centres below are position + half the length.
            return r.x.plus(r.width);
        case LayoutAttribute::top:
            return r.y;
        case LayoutAttribute::bottom:
            return r.y.plus(r.height);
        case LayoutAttribute::centerX:
            return r.x.plus(r.width, 0.5);
        case LayoutAttribute::centerY:
            return r.y.plus(r.height, 0.5);
        case LayoutAttribute::width:
            return r.width;
        case LayoutAttribute::height:
            return r.height;
        case LayoutAttribute::notAnAttribute:
            break;
        }
        // notAnAttribute gives an empty expression (0), so a constraint against a constant reduces
        // to first − constant = 0.
        return {};
    }

    std::optional<Expression> equationFor(const LayoutConstraint& constraint) {
        auto first = constraint.firstItem();
        auto second = constraint.secondItem();
        if (!first)
            return std::nullopt;
        // Builds first − constant − multiplier·second = 0. For example, height = 0.75 × width
        // becomes height − 0.75·width.
        Expression equation = attributeOf(itemRect(*first, second), constraint.firstAttribute());
        equation.add(Expression::value(-constraint.constant()));
        if (second) {
            equation.add(attributeOf(itemRect(*second, first), constraint.secondAttribute()),
                         -constraint.multiplier());
        }
        return equation;
    }

    // Turns the autoresizing mask into two required equations per axis. They keep the current
    // margin and size when the parent's length is unchanged, and split any change in that length
    // among the flexible parts.
    void addAutoresizing(View& view, std::vector<WeightedEquation>& out) {
        auto parent = view.superview();
        if (!parent)
            return;
        const RectExpression self = layoutRect(view);
        const RectExpression outer = layoutRect(*parent);
        const Rect frame = currentLayoutFrame(view);
        // The parent's unscaled bounds size is the baseline that a change in parent length is
        // measured from.
        const Size parentSize = parent->bounds().size;
        const unsigned mask = view.autoresizingMask();
        auto axis = [&](const Expression& position, const Expression& length,
                        const Expression& outerPosition, const Expression& outerLength,
                        double before, double size, double outerSize, bool flexBefore,
                        bool flexLength, bool flexAfter) {
            // For example, parent 300, x 20 and width 100 leave 180 after. With a flexible left
            // margin and width, the sum is 120, so a 60-point growth moves x by 10 and widens it
            // by 50.
            const double after = outerSize - before - size;
            const double sum =
                (flexBefore ? before : 0) + (flexLength ? size : 0) + (flexAfter ? after : 0);
            const int count = flexBefore + flexLength + flexAfter;
            auto share = [&](bool flexible, double part) {
                if (!flexible)
                    return 0.0;
                // When the flexible parts are all zero-sized, the change is split equally. count
                // is at least 1 here, because an inflexible part returns before the division.
                return sum > 0 ? part / sum : 1.0 / count;
            };
            // delta = outerLength - outerSize
            const Expression delta = outerLength.plus(Expression::value(-outerSize));
            out.push_back(
                {LayoutConstraint::required, position.plus(outerPosition, -1)
                                                 .plus(Expression::value(-before))
                                                 .plus(delta, -share(flexBefore, before))});
            out.push_back(
                {LayoutConstraint::required,
                 length.plus(Expression::value(-size)).plus(delta, -share(flexLength, size))});
        };
        axis(self.x, self.width, outer.x, outer.width, frame.minX(), frame.width(),
             parentSize.width, mask & flexibleLeftMargin, mask & flexibleWidth,
             mask & flexibleRightMargin);
        axis(self.y, self.height, outer.y, outer.height, frame.minY(), frame.height(),
             parentSize.height, mask & flexibleTopMargin, mask & flexibleHeight,
             mask & flexibleBottomMargin);
    }

    // Views driven by constraints get their scaled intrinsic width and height at
    // intrinsicSizePriority. An axis reporting noIntrinsicMetric adds nothing.
    void addIntrinsicSize(View& view, std::vector<WeightedEquation>& out) {
        const Size intrinsic = view.intrinsicContentSize();
        const double scale = LayoutEngine::layoutScale(view);
        const RectExpression rect = m_rects.at(&view);
        if (intrinsic.width != noIntrinsicMetric)
            out.push_back({LayoutConstraint::intrinsicSizePriority,
                           rect.width.plus(Expression::value(-intrinsic.width * scale))});
        if (intrinsic.height != noIntrinsicMetric)
            out.push_back({LayoutConstraint::intrinsicSizePriority,
                           rect.height.plus(Expression::value(-intrinsic.height * scale))});
    }

    static void clearSolvedFrames(View& view) {
        LayoutEngine::storeSolvedFrame(view, std::nullopt);
        for (const auto& child : view.subviews())
            clearSolvedFrames(*child);
    }

    void store() {
        // The whole tree is cleared first, so only the involved constraint-driven views end up
        // with solved frames.
        clearSolvedFrames(m_root);
        for (View* view : m_order) {
            // Autoresizing views take part in the equations, but no solved frame is stored for
            // them.
            if (view->translatesAutoresizingMaskIntoConstraints())
                continue;
            const RectExpression& rect = m_rects.at(view);
            const Rect solved =
                Rect::make(value(rect.x), value(rect.y), value(rect.width), value(rect.height));
            LayoutEngine::storeSolvedFrame(*view, solved);
            // The superview is marked only when the frame actually moves.
            if (solved != currentLayoutFrame(*view)) {
                if (auto parent = view->superview())
                    parent->setNeedsLayout();
            }
        }
        for (const auto& [scrollView, variables] : m_contentSizes)
            LayoutEngine::storeSolvedContentSize(
                *scrollView, {m_solver.value(variables.first), m_solver.value(variables.second)});
    }

    double value(const Expression& expression) const {
        double result = expression.constant;
        for (const Term& t : expression.terms)
            result += t.coefficient * m_solver.value(t.variable);
        return result;
    }

    View& m_root;
    EqualitySolver m_solver;
    std::vector<std::shared_ptr<LayoutConstraint>> m_constraints;
    // Each involved view's unknowns: position relative to its superview, and size.
    std::unordered_map<View*, RectExpression> m_rects;
    // Views in the order they were involved. Unlike m_rects, this gives the equations a fixed
    // order.
    std::vector<View*> m_order;
    // Maps each scroll view to the indices of its content width and height unknowns.
    std::map<View*, std::pair<int, int>> m_contentSizes;
    // Pairs each variable with the current value it stays at.
    std::vector<std::pair<int, double>> m_stays;
};

} // namespace

// Solving happens later and on demand; this only makes every root's stored revision out of date.
void LayoutEngine::invalidate() {
    ++g_revision;
}

// A view without a superview uses scale 1.
double LayoutEngine::layoutScale(const View& view) {
    auto parent = view.superview();
    return parent ? parent->layoutScaleFor(view) : 1;
}

void LayoutEngine::storeSolvedFrame(View& view, std::optional<graphics::Rect> frame) {
    view.m_solvedFrame = frame;
}

std::optional<graphics::Size> LayoutEngine::constrainedContentSize(const View& view) {
    return view.constrainedContentSize();
}

void LayoutEngine::storeSolvedContentSize(View& view, graphics::Size size) {
    view.setConstrainedContentSize(size);
}

bool LayoutEngine::isApplying() {
    return g_applying;
}

LayoutEngine::ApplyingScope::ApplyingScope() : m_previous(g_applying) {
    g_applying = true;
}

LayoutEngine::ApplyingScope::~ApplyingScope() {
    g_applying = m_previous;
}

// A root already solved at the current revision is skipped. One invalidate anywhere makes every
// root re-solve on its next call.
void LayoutEngine::solveIfNeeded(View& root) {
    if (root.m_solvedRevision == g_revision)
        return;
    solve(root);
    root.m_solvedRevision = g_revision;
}

void LayoutEngine::solve(View& root) {
    // isApplying() reports true for the whole solve and returns to its previous value afterwards.
    ApplyingScope applying;
    TreeSolve(root).run();
}

} // namespace ui
