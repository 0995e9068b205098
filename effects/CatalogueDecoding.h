//===- effects/CatalogueDecoding.h - Reading one catalogue file ------------===//
//
// A catalogue file is one JSON object whose member values are filter records
// (member names serve only to name a record when it fails to decode):
//
//   { "any": { "order": 1, "name": "…", "template_image_name": "…",
//              "default_filters": { "before_blend": [step…], "blend": step,
//                                   "after_blend": [step…] },
//              "custom_filters": [step…] } }
//   step:      { "filter_name": "…", "list_property": [parameter…] }
//   parameter: { "property_name": "…", "value_float": 1.0, "value_string": "…",
//                "min": 0, "max": 1 }
//
// Decoding is strict and all-or-nothing: malformed JSON, a top level that is not
// an object, a missing required key ("order", "name", "template_image_name",
// "filter_name", "list_property", "property_name") or any value of the wrong
// type anywhere fails the whole file. "order" must be an integral number (2.5
// fails, 2 passes); "value_float", "min" and "max" are numbers held as 32-bit
// floats. Optional keys that are missing or null are absent; unknown keys are
// ignored. A failure says which field failed and why, e.g.
//   record "a", default_filters.blend.list_property[0].value_float: a number
//   was expected, found text
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/FilterDataModel.h"
#include "platform/foundation/Result.h"

#include <string_view>
#include <vector>

namespace effects {

// The file's records in the object's member order, or why the file fails (kind
// `corrupt`; the message names the record and field, not the file).
foundation::Result<std::vector<FilterDataModelPtr>> decodeFilterCatalogue(std::string_view text);

} // namespace effects
