//===- platform/foundation/JsonReading.h - JSON from outside, as a Result ---===//
//
// Every JSON document that comes from outside the program (bundle files,
// configuration, server answers, stored preferences) is read here, so no reader
// meets the JSON library's exceptions. Whatever the library would throw — a
// syntax error, a number outside a double's range ("1e400"), a value of the
// wrong type met while decoding, invalid UTF-8 — comes back as an `Error` of
// kind `corrupt` whose message names the source; a document over the size or
// nesting limit is refused (`tooLarge`) before the library builds it.
//
//     Result<Json> document = parseJson(answer.body, "the ad server's answer");
//     Result<Json> settings = readJsonFile(path);            // regular files only
//     Result<Ad> ad = decodeJson(document.value(), "the ad server's answer",
//                                [](const Json& json) { return Ad{json.at("id")...}; });
//
// `decodeJson` runs a decoding step and turns any exception the library throws
// inside it (`at()` on a missing key, `get<T>()` on the wrong type) into an
// error, so a decoder may read fields plainly where a missing one simply fails
// the document. `Json` is the library's value type; the program names only it.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace foundation {

using Json = nlohmann::json;

struct JsonLimits {
    // Far above any configuration, catalogue or answer the program reads.
    std::size_t maxBytes = 16u << 20;
    // Arrays and objects inside one another; deeper documents are refused so
    // that nothing later (copies, printing) recurses without bound.
    int maxDepth = 128;
};

// The document `text` holds; `source` names it in messages ("the ad server's
// answer", a file's path).
Result<Json> parseJson(std::string_view text, std::string_view source, JsonLimits limits = {});

// The document a regular file holds (see readFile: a FIFO or a device is
// refused without blocking); errors reading the file keep their kind.
Result<Json> readJsonFile(const std::filesystem::path& path, JsonLimits limits = {});

// The same as parseJson, for documents that must be an object.
Result<Json> parseJsonObject(std::string_view text, std::string_view source,
                             JsonLimits limits = {});

// The value as JSON text (`indent` < 0: one line). Never fails: text that is not
// valid UTF-8 (a file name, a server's words) has the bad bytes replaced.
std::string printJson(const Json& value, int indent = -1);

// The error a JSON library exception stands for, named after `source`.
Error jsonError(std::string_view source, const std::exception& failure);

// decode(document) as a Result; decode may answer a plain value or a Result.
template <typename Decode>
auto decodeJson(const Json& document, std::string_view source, Decode&& decode) {
    using Answer = std::invoke_result_t<Decode, const Json&>;
    if constexpr (requires(Answer answer) { answer.ok(); }) {
        try {
            return Answer(decode(document));
        } catch (const nlohmann::json::exception& failure) {
            return Answer(jsonError(source, failure));
        }
    } else {
        try {
            return Result<Answer>(decode(document));
        } catch (const nlohmann::json::exception& failure) {
            return Result<Answer>(jsonError(source, failure));
        }
    }
}

} // namespace foundation
