//===- effects/ListSketchRefactor.h - The loaded filter catalogue ----------===//
//
// `ListSketchRefactor::shared()` holds the catalogue for the whole run. Its
// `filters` is absent until the first `loadFilters()`, then a list (possibly
// empty) of shared filter instances.
//
// `loadFilters()` reads the seven catalogue files of the main bundle, in the
// order of `listFileFilterJsonName`, on a user-initiated global queue while the
// caller waits. Each file's records are sorted by "order" (stable) and appended
// after the previous file's; records of different files never interleave. A
// file that is absent is skipped silently; one that cannot be read prints the
// reason; one that fails to decode prints
//   ** ==X==XX=XXX=XX==X== Decode Error ==X==XX=XXX=XX==X==
// followed by a line naming the file, the record and the field that failed
// ("VintageFilters.json: record \"y\", template_image_name: missing"), and
// contributes nothing. Every load makes new instances and replaces the list
// as a whole; instances handed out earlier keep their stored live chains.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/FilterDataModel.h"

#include <optional>
#include <string>
#include <vector>

struct ListSketchRefactor {
    std::optional<std::vector<FilterDataModelPtr>> filters;
    const std::vector<std::string> listFileFilterJsonName{
        "SketchFilters",  "VintageFilters",    "LookupPencil", "LookupCoal",
        "HardLightBlend", "LookupCoalReverse", "Colorful",
    };

    static ListSketchRefactor& shared();

    // Replaces `filters` of the shared instance with the files' records.
    void loadFilters();
};
