/*
 * Parses the text of a tour into steps, line by line, stopping at the first bad line. Each line
 * loses its comment and its surrounding blanks and is split into words, with quotes honoured. Its
 * first word picks a StepSyntax from the step table, and that syntax's Shape decides how the
 * remaining words fill the step's target, number or text. Errors carry the tour name and line
 * number, and argument errors also quote the usage from the table.
 */
#include "shell/TourScript.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>

using foundation::Error;
using foundation::ErrorKind;
using Kind = TourStep::Kind;

namespace {

// A word and whether it was written in double quotes. A quoted word is always a title target and
// never a step name.
struct Word {
    std::string text;
    bool quoted = false;
};

// What follows the step's name on its line.
enum class Shape {
    nothing,
    target,
    targetAndOptionalSeconds,
    targetToValue,
    targetAndNumber,
    targetAndIndex,
    targetAndDirection,
    number,
    text,
};

// One table row: the step kind produced, the shape of its arguments, and the usage quoted in
// errors.
struct StepSyntax {
    Kind kind;
    Shape shape;
    const char* usage;
};

// Built once on first use and shared by every parse; the keys are the step names as written in a
// tour.
const std::map<std::string, StepSyntax, std::less<>>& steps() {
    static const std::map<std::string, StepSyntax, std::less<>> table{
        {"tap", {Kind::tap, Shape::target, "tap TARGET"}},
        {"tap-item", {Kind::tapItem, Shape::targetAndIndex, "tap-item TARGET N"}},
        {"long-press",
         {Kind::longPress, Shape::targetAndOptionalSeconds, "long-press TARGET [SECONDS]"}},
        {"drag", {Kind::drag, Shape::targetToValue, "drag TARGET to VALUE"}},
        {"pinch", {Kind::pinch, Shape::targetAndNumber, "pinch TARGET SCALE"}},
        {"swipe", {Kind::swipe, Shape::targetAndDirection, "swipe [TARGET] left|right|up|down"}},
        {"pick-file", {Kind::pickFile, Shape::text, "pick-file PATH"}},
        {"choose", {Kind::choose, Shape::text, "choose TITLE"}},
        {"back", {Kind::back, Shape::nothing, "back"}},
        {"wait", {Kind::wait, Shape::number, "wait SECONDS"}},
        {"screenshot", {Kind::screenshot, Shape::text, "screenshot NAME"}},
        {"expect-screen", {Kind::expectScreen, Shape::text, "expect-screen IDENTIFIER"}},
        {"expect-text", {Kind::expectText, Shape::text, "expect-text TEXT"}},
        {"expect-gone", {Kind::expectGone, Shape::target, "expect-gone TARGET"}},
        {"expect-shown", {Kind::expectShown, Shape::target, "expect-shown TARGET"}},
        {"expect-items", {Kind::expectItems, Shape::targetAndIndex, "expect-items TARGET N"}},
    };
    return table;
}

// The line without its comment.
std::string_view withoutComment(std::string_view line) {
    // A # starts a comment only outside quotes, and only at the line's start or as a word of its
    // own. So `tap #save # the button` keeps `tap #save `, and #id targets survive.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Quotes toggle, so the # in "a # b" stays text.
        if (line[i] == '"')
            quoted = !quoted;
        const bool startsWord = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
        const bool endsWord = i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t';
        if (!quoted && line[i] == '#' && (i == 0 || (startsWord && endsWord)))
            return line.substr(0, i);
    }
    return line;
}

std::string_view trimmed(std::string_view text) {
    // Also drops \r, so a line ending in \r\n does not leave \r on its last word.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Splits on blanks into words. #"…" and @"…" stay one unquoted word with their sigil, so target()
// reads them as an identifier or an outlet. A bare "…" becomes a quoted word, and an unclosed
// quote fails the line.
foundation::Result<std::vector<Word>> splitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        // #"an identifier" and @"an outlet" with spaces.
        if ((line[i] == '#' || line[i] == '@') && i + 1 < line.size() && line[i + 1] == '"') {
            const auto close = line.find('"', i + 2);
            if (close == std::string_view::npos)
                return Error{ErrorKind::invalidInput, "a quote is not closed"};
            words.push_back({line[i] + std::string(line.substr(i + 2, close - i - 2)), false});
            i = close + 1;
            continue;
        }
        if (line[i] == '"') {
            const auto close = line.find('"', i + 1);
            if (close == std::string_view::npos)
                return Error{ErrorKind::invalidInput, "a quote is not closed"};
            words.push_back({std::string(line.substr(i + 1, close - i - 1)), true});
            i = close + 1;
            continue;
        }
        // A plain word also ends at a quote, so tap"x" gives two words.
        const auto end = line.find_first_of(" \t\"", i);
        const auto stop = end == std::string_view::npos ? line.size() : end;
        words.push_back({std::string(line.substr(i, stop - i)), false});
        i = stop;
    }
    return words;
}

// Takes the whole word as one finite decimal. Trailing characters, inf and nan all fail, e.g. "2s"
// is not a number. from_chars also refuses a leading +.
std::optional<double> number(const Word& word) {
    double value = 0;
    const auto* first = word.text.data();
    const auto* last = first + word.text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A sigil needs at least one character after it, so a lone # or @ is taken as a title. Quoted
// words are titles even when they start with # or @.
std::optional<TourTarget> target(const Word& word) {
    if (word.quoted)
        return TourTarget{TourTarget::Kind::title, word.text};
    if (word.text.size() > 1 && word.text.front() == '#')
        return TourTarget{TourTarget::Kind::accessibilityIdentifier, word.text.substr(1)};
    if (word.text.size() > 1 && word.text.front() == '@')
        return TourTarget{TourTarget::Kind::outlet, word.text.substr(1)};
    if (!word.text.empty())
        return TourTarget{TourTarget::Kind::title, word.text};
    return std::nullopt;
}

// Fills `step` from the words after the step's name; answers what is wrong, or nothing.
std::optional<std::string> readArguments(const StepSyntax& syntax, const std::vector<Word>& words,
                                         TourStep& step) {
    const std::size_t count = words.size();
    auto readTarget = [&]() -> bool {
        auto found = count >= 1 ? target(words[0]) : std::nullopt;
        if (found)
            step.target = *found;
        return found.has_value();
    };
    switch (syntax.shape) {
    case Shape::nothing:
        return count == 0 ? std::nullopt : std::optional<std::string>("takes nothing more");
    case Shape::target:
        if (count != 1 || !readTarget())
            return "wants one target";
        return std::nullopt;
    case Shape::targetAndOptionalSeconds:
        if (count < 1 || count > 2 || !readTarget())
            return "wants a target and may take seconds";
        // A long press lasts 0.8 seconds unless a positive number follows.
        step.number = 0.8;
        if (count == 2) {
            auto seconds = number(words[1]);
            if (!seconds || *seconds <= 0)
                return "\"" + words[1].text + "\" is not a number of seconds";
            step.number = *seconds;
        }
        return std::nullopt;
    case Shape::targetToValue: {
        // The literal "to" must be unquoted, as in drag #volume to 0.5.
        if (count != 3 || !readTarget() || words[1].text != "to" || words[1].quoted)
            return "wants a target, \"to\" and a value";
        auto value = number(words[2]);
        if (!value)
            return "\"" + words[2].text + "\" is not a number";
        step.number = *value;
        return std::nullopt;
    }
    case Shape::targetAndNumber: {
        if (count != 2 || !readTarget())
            return "wants a target and a number";
        auto value = number(words[1]);
        if (!value || *value <= 0)
            return "\"" + words[1].text + "\" is not a positive number";
        step.number = *value;
        return std::nullopt;
    }
    case Shape::targetAndIndex: {
        if (count != 2 || !readTarget())
            return "wants a target and an item number";
        auto value = number(words[1]);
        // Only whole non-negative numbers pass: 2 is an item number, while 2.5 and -1 fail.
        if (!value || *value < 0 || *value != std::floor(*value))
            return "\"" + words[1].text + "\" is not an item number";
        step.number = *value;
        return std::nullopt;
    }
    case Shape::targetAndDirection: {
        // Without a target: across the screen in front.
        if (count == 2 ? !readTarget() : count != 1)
            return "wants a direction, and may take a target first";
        // The direction is always the last word.
        const auto& direction = words[count - 1].text;
        if (direction != "left" && direction != "right" && direction != "up" && direction != "down")
            return "\"" + direction + "\" is not left, right, up or down";
        step.text = direction;
        return std::nullopt;
    }
    case Shape::number: {
        auto value = count == 1 ? number(words[0]) : std::nullopt;
        // Zero seconds is accepted.
        if (!value || *value < 0)
            return "wants a number of seconds";
        step.number = *value;
        return std::nullopt;
    }
    case Shape::text:
        // An empty quoted word "" is refused.
        if (count != 1 || words[0].text.empty())
            return "wants one word (quote it when it has spaces)";
        step.text = words[0].text;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// Writes the target the way a tour would spell it, for messages.
std::string TourTarget::spelled() const {
    switch (kind) {
    case Kind::title:
        return "\"" + name + "\"";
    case Kind::accessibilityIdentifier:
        return "#" + name;
    case Kind::outlet:
        return "@" + name;
    }
    return name;
}

foundation::Result<Tour> shell::parseTour(std::string_view text, std::string name) {
    Tour tour{std::move(name), {}};
    int lineNumber = 0;
    while (!text.empty()) {
        // A last line with no newline is still read, and a trailing newline adds no empty line.
        const auto newline = text.find('\n');
        const auto rawLine = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        ++lineNumber;
        const auto line = trimmed(withoutComment(rawLine));
        if (line.empty())
            continue;
        auto fail = [&](const std::string& message) {
            return Error{ErrorKind::invalidInput,
                         tour.name + ":" + std::to_string(lineNumber) + ": " + message};
        };
        auto words = splitWords(line);
        if (!words)
            return fail(words.error().message);
        auto& list = words.value();
        // A step name must match a table key exactly, and a quoted first word never names a step.
        const auto syntax = steps().find(list.front().text);
        if (list.front().quoted || syntax == steps().end())
            return fail("unknown step \"" + list.front().text + "\"");
        TourStep step;
        step.kind = syntax->second.kind;
        step.line = lineNumber;
        step.source = std::string(line);
        // Drops the step name so readArguments sees only the arguments.
        list.erase(list.begin());
        // Gives e.g. tour.txt:4: wait wants a number of seconds (wait SECONDS).
        if (auto wrong = readArguments(syntax->second, list, step))
            return fail(syntax->first + " " + *wrong + " (" + syntax->second.usage + ")");
        tour.steps.push_back(std::move(step));
    }
    return tour;
}
