//===- platform/net/PartialDownloads.h - Downloads not yet complete --------===//
//
// A download into a folder goes first into a partial file beside its target,
// named "<target's name>.download-<process>-<number>", and takes the target's
// name only once it is complete and accepted; so a file under the target's name is
// always whole. A process that dies in the middle of a download leaves its
// partial file behind: removeStalePartialDownloads() removes those of processes
// that are gone, and nothing else (not the partial files of a process still
// running, not any other file).
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace net {

// The partial file for download `number` of this process towards `target`.
std::filesystem::path partialDownloadPath(const std::filesystem::path& target,
                                          std::uint64_t number);

// Removes from `folder` (not its sub-folders) the partial files of processes that
// no longer run; answers how many went.
std::size_t removeStalePartialDownloads(const std::filesystem::path& folder);

} // namespace net
