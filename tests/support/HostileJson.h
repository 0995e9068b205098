//===- tests/support/HostileJson.h - JSON a hostile sender would write -----===//
//
// Documents that once crashed or hung a reader, or could: numbers outside a
// double's range, nesting deeper than any stack, values of the wrong type,
// truncated text, invalid UTF-8 and documents over every size limit. Each
// reader's tests feed it every one and expect an error (or its documented
// fallback), never an exception or a crash.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct HostileJson {
    const char* name;
    std::string text;
};

inline std::vector<HostileJson> hostileJsonDocuments() {
    return {
        {"number above a double's range", R"({"order": 1e400, "device": 1e400})"},
        {"number below a double's range", R"({"order": -1e400, "fill": -1e400})"},
        {"number inside a list", R"({"back": [1e400], "ads": [-1e400]})"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
        {"deep nesting of objects",
         [] {
             std::string text;
             for (int i = 0; i < 50000; ++i)
                 text += R"({"a":)";
             return text + "1" + std::string(50000, '}');
         }()},
        {"a list at the top", "[1, 2, 3]"},
        {"text at the top", R"("text")"},
        {"a number at the top", "42"},
        {"null", "null"},
        {"wrong types inside", R"({"source": 1, "back": {}, "fill": "yes", "ads": 3,
                                    "a": [], "status": false, "identifier": 7})"},
        {"truncated", R"({"back": [{"source": "picture", "file": "a.p)"},
        {"empty", ""},
        {"invalid UTF-8", "{\"a\": \"\xff\xfe\xc3\x28\"}"},
        {"overlong UTF-8", "{\"a\": \"\xc0\xaf\"}"},
        {"huge", "{\"a\": \"" + std::string(17u << 20, 'x') + "\"}"},
    };
}

} // namespace testsupport
