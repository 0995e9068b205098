//===- platform/foundation/Result.h - A value or the reason there is none -===//
//
// Operations that can fail for reasons a person should read (a missing file, a
// full disk, a damaged picture, a catalogue field of the wrong type) answer a
// `Result<T>`: either the value or an `Error` whose kind says what sort of failure
// it was and whose message says what went wrong and where, fit for a log line.
// `Result<void>` is the same for operations that produce nothing but success.
//
// `VELMORA_TRY(expression)` passes an error up to the caller and otherwise yields
// the value, so a chain of fallible steps reads as straight-line code:
//
//     Result<Picture> load(const Path& path) {
//         Data bytes = VELMORA_TRY(readFile(path));
//         return VELMORA_TRY(decode(bytes));
//     }
//
//===----------------------------------------------------------------------===//
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace foundation {

enum class ErrorKind {
    failed,           // nothing more specific applies
    notFound,         // a file, record or resource that is not there
    permissionDenied, // the system refused access
    io,               // reading or writing failed (full disk, broken medium)
    busy,             // another process holds what is needed
    empty,            // zero bytes where content was expected
    unsupported,      // a format or a feature of one that is not handled
    truncated,        // the data ends before its content does
    corrupt,          // the data contradicts its own format
    tooLarge,         // over a size or pixel limit
    invalidInput,     // a caller passed something unusable
    timedOut,         // an answer did not arrive in time
    network,          // a transfer failed
    cancelled         // stopped on request
};

struct Error {
    Error(std::string message) : message(std::move(message)) {}
    Error(const char* message) : message(message) {}
    Error(ErrorKind kind, std::string message) : kind(kind), message(std::move(message)) {}

    // The same failure told with more context in front: "reading x: " + message.
    Error prefixed(const std::string& context) const { return {kind, context + message}; }

    ErrorKind kind = ErrorKind::failed;
    std::string message;
};

template <typename T = void> class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : m_state(std::in_place_index<1>, std::move(error)) {}
    // A message that also converts to the value is refused rather than guessed at:
    // without this, `Result<bool> r = "no disk";` would be `true` (a pointer converts
    // to bool before it converts to an Error). Say `Error("no disk")` or give a T.
    template <typename Message>
    requires(!std::is_same_v<std::remove_cvref_t<Message>, T> &&
             !std::is_same_v<std::remove_cvref_t<Message>, Error> &&
             std::is_convertible_v<Message, Error> && std::is_convertible_v<Message, T>)
        Result(Message&&)
    = delete;

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    const T& value() const& { return std::get<0>(m_state); }
    T& value() & { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    // Only valid when !ok().
    const Error& error() const& { return std::get<1>(m_state); }
    Error&& error() && { return std::get<1>(std::move(m_state)); }

    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, Error> m_state;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }
    void value() const {}
    // Only valid when !ok().
    const Error& error() const& { return *m_error; }
    Error&& error() && { return std::move(*m_error); }

private:
    std::optional<Error> m_error;
};

} // namespace foundation

// Evaluates a Result; on failure returns its error from the enclosing function,
// otherwise yields the value (nothing for Result<void>). A GNU statement
// expression, which g++ and clang both accept.
#define VELMORA_TRY(...)                                                                           \
    ({                                                                                             \
        auto velmoraTryResult_ = (__VA_ARGS__);                                                    \
        if (!velmoraTryResult_.ok())                                                               \
            return std::move(velmoraTryResult_).error();                                           \
        std::move(velmoraTryResult_).value();                                                      \
    })
