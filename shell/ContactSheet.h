//===- shell/ContactSheet.h - Every catalogue look on one page --------------===//
//
// One PNG on which a person can judge the filter catalogue at a glance: for each
// catalogue filter, in catalogue order, every picture given run through the
// filter, side by side, with the filter's name underneath. The pictures are
// working copies (effects/WorkingCopy.h), so each tile is what the sketch editor
// would show. The catalogue is loaded first when nobody has loaded it yet.
//
// The filters' cells are drawn in parallel on the global queues, each into a
// canvas of its own, and placed on the page on the calling thread as they come
// (the page is the same whatever the order). `progress`, when given, is called
// on the calling thread after each cell with the cells placed and their total.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/graphics/Image.h"

#include <filesystem>
#include <functional>
#include <vector>

using ContactSheetProgress = std::function<void(std::size_t done, std::size_t total)>;

namespace shell {

// Fails without pictures, without filters, or when the page cannot be drawn or
// written; the message does not repeat that it is about the contact sheet.
foundation::Result<void> writeContactSheet(const std::vector<graphics::ImagePtr>& workingCopies,
                                           const std::filesystem::path& outputPngPath,
                                           const ContactSheetProgress& progress = {});

} // namespace shell
