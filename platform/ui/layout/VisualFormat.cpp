//===- platform/ui/layout/VisualFormat.cpp - Constraints from "H:|-[a]-|" -===//
//
// A small recursive reader of the visual format language. It understands the
// superview bars, connections ("", "-", "-8-", "-(8)-", "-metric-") and view
// sizes ("[a(44)]", "[a(==b)]", "[a(>=0,==44@750)]" keeps only the equalities,
// with their priority).
//
//===----------------------------------------------------------------------===//
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/views/View.h"

#include <cctype>
#include <cstdlib>
#include <optional>

namespace ui {

namespace {

// The gap used for a bare "-" next to a view or bar, in the same units as numeric gaps.
constexpr double standardSpacing = 8;

// Reads one format string left to right with m_position as the only cursor; each helper consumes
// its token or reports failure. It holds references to the string and maps, so it must not outlive
// them.
class VisualFormatReader {
public:
    VisualFormatReader(const std::string& format,
                       const std::map<std::string, std::shared_ptr<View>>& views,
                       const std::map<std::string, double>& metrics)
        : m_text(format), m_views(views), m_metrics(metrics) {}

    // Returns constraints in parse order, each view's size predicates before the edge that places
    // it. Example "|-[a]-8-[b]|" gives a.leading = superview.leading + 8, b.leading = a.trailing +
    // 8, superview.trailing = b.trailing + 0.
    std::optional<std::vector<std::shared_ptr<LayoutConstraint>>> read() {
        bool vertical = false;
        if (consume("V:"))
            vertical = true;
        else
            consume("H:");
        const auto leadingAttribute = vertical ? LayoutAttribute::top : LayoutAttribute::leading;
        const auto trailingAttribute =
            vertical ? LayoutAttribute::bottom : LayoutAttribute::trailing;
        const auto sizeAttribute = vertical ? LayoutAttribute::height : LayoutAttribute::width;

        std::vector<std::shared_ptr<LayoutConstraint>> result;
        const bool startsAtSuperview = consume("|");
        // The gap read after the last bar or view, used by the next edge; without a leading bar it
        // stays empty until the first view, which then gets no leading edge.
        std::optional<double> pending;
        if (startsAtSuperview) {
            pending = connection();
            if (!pending)
                return std::nullopt;
        }
        std::shared_ptr<View> previous;
        while (peek() == '[') {
            auto view = viewWithSizes(sizeAttribute, result);
            if (!view)
                return std::nullopt;
            // Each edge puts the later item first so its constant is the gap: view.leading =
            // previous.trailing + pending.
            if (previous) {
                result.push_back(
                    edge(view, leadingAttribute, previous, trailingAttribute, *pending));
            } else if (startsAtSuperview) {
                // The bar means the first view's superview, looked up here; a view without one
                // fails the whole format.
                auto parent = view->superview();
                if (!parent)
                    return std::nullopt;
                result.push_back(edge(view, leadingAttribute, parent, leadingAttribute, *pending));
            }
            previous = view;
            pending = connection();
            if (!pending)
                return std::nullopt;
        }
        if (!previous)
            return std::nullopt;
        if (consume("|")) {
            auto parent = previous->superview();
            if (!parent)
                return std::nullopt;
            // The superview comes first here, so the constant is again a positive gap inside the
            // trailing bar.
            result.push_back(
                edge(parent, trailingAttribute, previous, trailingAttribute, *pending));
        }
        if (!atEnd())
            return std::nullopt;
        return result;
    }

private:
    static std::shared_ptr<LayoutConstraint> edge(const std::shared_ptr<View>& a,
                                                  LayoutAttribute aAttribute,
                                                  const std::shared_ptr<View>& b,
                                                  LayoutAttribute bAttribute, double constant) {
        return std::make_shared<LayoutConstraint>(a, aAttribute, b, bAttribute, 1, constant);
    }

    // A connection before a view or bar: nothing (0), "-" (standard) or "-n-".
    std::optional<double> connection() {
        // No dash means the items touch: "[a][b]" gives a gap of 0.
        if (!consume("-"))
            return 0.0;
        // A dash directly followed by a view or bar is the standard gap, as in "|-[a]".
        if (peek() == '[' || peek() == '|')
            return standardSpacing;
        const bool parenthesised = consume("(");
        // A number or metric name, optionally in parentheses, must be closed by a second dash:
        // "-(8)-" and "-8-" both give 8.
        auto value = number();
        if (!value)
            return std::nullopt;
        if (parenthesised && !consume(")"))
            return std::nullopt;
        if (!consume("-"))
            return std::nullopt;
        return value;
    }

    std::shared_ptr<View> viewWithSizes(LayoutAttribute sizeAttribute,
                                        std::vector<std::shared_ptr<LayoutConstraint>>& out) {
        // The caller has already seen '['; a name missing from the map or mapped to null fails the
        // format.
        consume("[");
        const std::string name = identifier();
        auto found = m_views.find(name);
        if (found == m_views.end() || !found->second)
            return nullptr;
        auto view = found->second;
        if (consume("(")) {
            // Predicates are comma-separated, and each may add a constraint to out before the view
            // itself is placed.
            do {
                if (!sizePredicate(view, sizeAttribute, out))
                    return nullptr;
            } while (consume(","));
            if (!consume(")"))
                return nullptr;
        }
        if (!consume("]"))
            return nullptr;
        return view;
    }

    bool sizePredicate(const std::shared_ptr<View>& view, LayoutAttribute attribute,
                       std::vector<std::shared_ptr<LayoutConstraint>>& out) {
        // The relation defaults to equality. ">=" and "<=" are parsed and their priority read, but
        // the constraint is dropped, so "[a(>=0,==44@750)]" yields only width == 44 at priority
        // 750.
        bool equality = true;
        if (consume(">=") || consume("<="))
            equality = false;
        else
            consume("==");
        std::shared_ptr<LayoutConstraint> constraint;
        // number() also accepts metric names, so a metric sharing a name with a view wins and the
        // predicate becomes a constant.
        if (auto value = number()) {
            constraint =
                std::make_shared<LayoutConstraint>(view, attribute, std::weak_ptr<LayoutItem>{},
                                                   LayoutAttribute::notAnAttribute, 0, *value);
        } else {
            auto other = m_views.find(identifier());
            if (other == m_views.end() || !other->second)
                return false;
            // Naming a view matches the same attribute on it: "[a(==b)]" gives a.width = b.width *
            // 1 + 0.
            constraint =
                std::make_shared<LayoutConstraint>(view, attribute, other->second, attribute, 1, 0);
        }
        if (consume("@")) {
            auto priority = number();
            if (!priority)
                return false;
            constraint->setPriority(*priority);
        }
        if (equality)
            out.push_back(constraint);
        return true;
    }

    // Reads an optionally signed run of digits and dots with strtod, or else a metric name. On
    // failure the cursor is restored, so the caller can read the same text as a view name.
    std::optional<double> number() {
        const std::size_t start = m_position;
        if (peek() == '-' || peek() == '+')
            ++m_position;
        while (std::isdigit(static_cast<unsigned char>(peek())) || peek() == '.')
            ++m_position;
        if (m_position > start)
            return std::strtod(m_text.substr(start, m_position - start).c_str(), nullptr);
        const std::size_t before = m_position;
        auto metric = m_metrics.find(identifier());
        if (metric != m_metrics.end())
            return metric->second;
        m_position = before;
        return std::nullopt;
    }

    std::string identifier() {
        const std::size_t start = m_position;
        while (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_')
            ++m_position;
        return m_text.substr(start, m_position - start);
    }

    bool consume(const char* token) {
        const std::string_view t(token);
        if (m_text.compare(m_position, t.size(), t) != 0)
            return false;
        m_position += t.size();
        return true;
    }
    char peek() const { return m_position < m_text.size() ? m_text[m_position] : '\0'; }
    bool atEnd() const { return m_position >= m_text.size(); }

    const std::string& m_text;
    const std::map<std::string, std::shared_ptr<View>>& m_views;
    const std::map<std::string, double>& m_metrics;
    std::size_t m_position = 0;
};

} // namespace

std::vector<std::shared_ptr<LayoutConstraint>> LayoutConstraint::constraintsWithVisualFormat(
    const std::string& format, const std::map<std::string, std::shared_ptr<View>>& views,
    const std::map<std::string, double>& metrics) {
    // Whitespace is stripped first so the reader never sees spaces: "H: | - [a]" reads like
    // "H:|-[a]".
    std::string compact;
    for (char c : format) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            compact += c;
    }
    VisualFormatReader reader(compact, views, metrics);
    // Any parse failure yields an empty list, dropping the constraints already built for earlier
    // views.
    return reader.read().value_or(std::vector<std::shared_ptr<LayoutConstraint>>{});
}

} // namespace ui
