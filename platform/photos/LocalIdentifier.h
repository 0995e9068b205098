//===- platform/photos/LocalIdentifier.h - Names of library objects --------===//
//
// Local identifiers are random UUIDs with a suffix naming the kind of object, in
// the phone platform's style: "XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX/L0/001" for
// assets and ".../L0/040" for albums. The UUID part also names an asset's
// original file.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace photos::detail {

std::string makeAssetIdentifier();
std::string makeCollectionIdentifier();
// The UUID part of an identifier.
std::string_view uuidOf(std::string_view localIdentifier);
// The asset identifier whose UUID part is `uuid`; absent unless `uuid` is written
// as the library writes them (upper-case hexadecimal in groups of 8-4-4-4-12).
std::optional<std::string> assetIdentifierWithUuid(std::string_view uuid);

} // namespace photos::detail
