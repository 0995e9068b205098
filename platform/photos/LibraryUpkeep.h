//===- platform/photos/LibraryUpkeep.h - Tidying and recovering originals --===//
//
// What a library does when it opens with the folder to itself, holding the folder
// lock exclusively (FolderLock.h) so that no other library is half-way through a
// change.
//
// tidyOriginals() removes what interrupted changes leave behind, and only that:
// hidden temporary files of interrupted writes, and the files the database lists
// as in flight (written for a change that never committed, or belonging to an
// asset whose deletion committed). It removes only files last written before
// `startedAt`. A file that no asset lists and the database does not name as in
// flight is never deleted: it cannot be proved to be a leftover (the database may
// have been set aside as damaged and started anew, or the file put there by hand).
//
// adoptUnlistedOriginals() imports such files again, all in one transaction: each
// that decodes as a picture becomes an asset, under the identifier its name gives
// when the library made the name, dated by its EXIF DateTimeOriginal or else its
// modification time. A file that does not decode stays where it is and is named
// on the console.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/photos/Asset.h"

#include <cstddef>
#include <filesystem>

namespace photos::detail {

class LibraryDatabase;

foundation::Result<void> tidyOriginals(LibraryDatabase& database,
                                       const std::filesystem::path& folder,
                                       std::filesystem::file_time_type startedAt);

// Answers how many files became assets again.
foundation::Result<std::size_t> adoptUnlistedOriginals(LibraryDatabase& database,
                                                       const std::filesystem::path& folder);

} // namespace photos::detail
