//===- platform/photos/ChangeSet.h - The requests one change block made -----===//
//
// While a change block runs, its thread has a current change set that the
// request functions of ChangeRequests.h add to. The library reads it once the
// block has returned.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/photos/ChangeRequests.h"

#include <memory>
#include <string>
#include <vector>

namespace photos::detail {

struct ChangeSet {
    std::vector<std::shared_ptr<AssetChangeRequest>> assetCreations;
    std::vector<std::shared_ptr<AssetCollectionChangeRequest>> collectionRequests;
    std::vector<std::string> deletedAssets;
    std::vector<std::string> deletedCollections;
};

// The change set of the block running on this thread, or null outside one.
ChangeSet* currentChangeSet();

// Makes `changes` the thread's current change set while it lives.
class ChangeBlockScope {
public:
    explicit ChangeBlockScope(ChangeSet& changes);
    ~ChangeBlockScope();
    ChangeBlockScope(const ChangeBlockScope&) = delete;
    ChangeBlockScope& operator=(const ChangeBlockScope&) = delete;

private:
    ChangeSet* m_previous;
};

} // namespace photos::detail
