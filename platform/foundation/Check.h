//===- platform/foundation/Check.h - Stop on a broken invariant -----------===//
//
// `VELMORA_CHECK(condition, message)` states something that holds unless the
// program itself is wrong: a nib missing from the bundle, an index the caller
// computed out of range, a state machine in a state it cannot reach. When the
// condition is false it writes where and why to standard error and aborts, in
// every build, so the fault is found where it happens rather than as corruption
// later.
//
// It is not for input: a damaged file, a refused download or a bad setting is an
// `Error` in a `Result` (Result.h), which the caller reports and survives.
//
//===----------------------------------------------------------------------===//
#pragma once

namespace foundation {

// Writes "file:line: check failed: condition (message)" to standard error with a
// single write, without allocating (the heap may be what is broken), and aborts.
[[noreturn]] void checkFailed(const char* file, int line, const char* condition,
                              const char* message) noexcept;

} // namespace foundation

#define VELMORA_CHECK(condition, message)                                                          \
    do {                                                                                           \
        if (!(condition)) [[unlikely]]                                                             \
            ::foundation::checkFailed(__FILE__, __LINE__, #condition, message);                    \
    } while (false)
