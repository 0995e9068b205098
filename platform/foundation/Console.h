//===- platform/foundation/Console.h - The program's console lines ---------===//
//
// Every console line of the program goes through consolePrint(): it is written
// to stderr and appended to Logs/console.log under the home folder (the folder
// and file are created on demand). A log that cannot be written is skipped
// silently: the console never stops the program. Lines from several threads
// never interleave. Lines printed while the process's static objects are
// destroyed go to stderr only.
//
// Tests read what was printed with a ConsoleCapture: while one lives it collects
// every line in order, and stderr stays quiet so test output remains readable.
// The log file is written either way.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace foundation {

void consolePrint(std::string_view line);

class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::vector<std::string> lines() const;

private:
    friend void consolePrint(std::string_view line);
    std::vector<std::string> m_lines;
};

} // namespace foundation
