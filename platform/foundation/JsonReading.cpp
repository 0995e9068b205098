/*
 * Turns the JSON library's parsing and its exceptions into Result values. parseJson checks the
 * byte limit before parsing and the depth limit during it. parseJsonObject and readJsonFile build
 * on parseJson, and named puts the source in front of every message.
 */
#include "platform/foundation/JsonReading.h"

#include "platform/foundation/DataFiles.h"

namespace foundation {

namespace {

// Thrown from the parser's callback to stop a document that nests too deep;
// caught below, never seen outside this file.
struct NestedTooDeep {};

std::string named(std::string_view source, const std::string& problem) {
    // An empty source gives the bare problem; "config.json" gives "config.json: not a JSON
    // object".
    return source.empty() ? problem : std::string(source) + ": " + problem;
}

// The library's message without its own tag ("[json.exception.parse_error.101] ").
std::string reasonOf(const std::exception& failure) {
    const std::string_view reason = failure.what();
    const auto tagEnd = reason.find("] ");
    // An empty or untagged message is kept whole. The find test runs first, so front() is never
    // read on an empty message.
    return std::string(tagEnd == reason.npos || reason.front() != '[' ? reason
                                                                      : reason.substr(tagEnd + 2));
}

} // namespace

Error jsonError(std::string_view source, const std::exception& failure) {
    return Error{ErrorKind::corrupt, named(source, "not valid JSON: " + reasonOf(failure))};
}

std::string printJson(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

Result<Json> parseJson(std::string_view text, std::string_view source, JsonLimits limits) {
    if (text.size() > limits.maxBytes)
        return Error{ErrorKind::tooLarge,
                     named(source, "the JSON text is larger than " +
                                       std::to_string(limits.maxBytes) + " bytes")};
    // The library calls this for each parse event with the current nesting depth. Throwing stops
    // the parse at the first value past maxDepth, and answering true keeps every value.
    const auto limitDepth = [&](int depth, Json::parse_event_t, Json&) {
        if (depth > limits.maxDepth)
            throw NestedTooDeep{};
        return true;
    };
    try {
        return Json::parse(text, limitDepth);
    } catch (const Json::exception& failure) {
        return jsonError(source, failure);
    } catch (const NestedTooDeep&) {
        return Error{ErrorKind::tooLarge,
                     named(source, "the JSON nests deeper than " + std::to_string(limits.maxDepth) +
                                       " levels")};
    }
}

Result<Json> parseJsonObject(std::string_view text, std::string_view source, JsonLimits limits) {
    auto document = VELMORA_TRY(parseJson(text, source, limits));
    if (!document.is_object())
        return Error{ErrorKind::corrupt, named(source, "not a JSON object")};
    return document;
}

Result<Json> readJsonFile(const std::filesystem::path& path, JsonLimits limits) {
    // readFile is given maxBytes too, so an oversized file is refused while it is read, and its
    // errors pass up with their kind unchanged.
    const auto data = VELMORA_TRY(readFile(path, limits.maxBytes));
    return parseJson(data.asStringView(), path.string(), limits);
}

} // namespace foundation
