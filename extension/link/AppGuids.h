#pragma once
// GUIDs the timeline editor chooses for the tracks, items and takes an edit batch makes. Each is
// checked before REAPER is given it: REAPER takes any text it can read as a GUID, also one another
// object of the project already has, and two objects under one GUID can no longer be told apart by
// the editor, the batch's lookups or the stored records. Message thread only.

#include "host/ReaperApi.h"

#include <optional>
#include <string>

namespace tvrn::link
{
// REAPER's braced form, {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, in hexadecimal digits of either case.
bool isWellFormedGuid(const std::string& text);

// Why the GUID cannot be given to a new object of the project: not well-formed, already the GUID of
// a track, item or take there (letters compared without case, as REAPER reads them), or the key of
// one of the model's stored records or tombstones. The item being replaced, and its takes, do not
// count. None when it can be given.
std::optional<std::string> unusableGuid(const ReaperApi& api, ReaProject* project, const std::string& guid,
                                        MediaItem* replaced = nullptr);
} // namespace tvrn::link
