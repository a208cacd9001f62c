#pragma once
// REAPER changes made inside a write transaction: each old value is remembered once, just before its
// first change, and every answer is kept, so that a refusal anywhere restores everything the write
// touched, follow-ups on other items and tracks included.

#include "host/ReaperApi.h"
#include "writers/WriteTransaction.h"

#include <set>
#include <string>
#include <utility>

namespace tvrn
{
class UndoableWrites
{
public:
    UndoableWrites(const ReaperApi& api, WriteTransaction& transaction);

    bool setItemValue(MediaItem* item, const char* key, double value);
    bool setItemString(MediaItem* item, const char* key, const std::string& value);
    // The object copy and then the central record of a cue.
    bool setCueRecord(MediaItem* item, const std::string& itemGuid, const std::string& text);
    // The record as above, then the label the item's notes show.
    bool setCueRecordAndLabel(MediaItem* item, const std::string& itemGuid, const std::string& text,
                              const std::string& label);
    // The style rewrites the item's whole chunk, which a restore puts back whole: call this before
    // anything else of the item changes, so that the chunk remembered is the old one.
    void rememberBeforeStyling(MediaItem* item);
    bool applyItemStyle(MediaItem* item);

    bool failed() const { return transaction.failed(); }

private:
    // True the first time the pair is met.
    bool firstTouch(const void* object, const std::string& key);

    const ReaperApi& api;
    WriteTransaction& transaction;
    std::set<std::pair<const void*, std::string>> remembered;
};
} // namespace tvrn
