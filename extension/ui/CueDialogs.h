#pragma once
// The modal dialogs that add a single cue: Add Cue at the selection position on the selected track,
// Insert Cue on a given track at a given time. Each reports its write to the callback when one is
// given. Message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"

#include <functional>
#include <string>

namespace tvrn::ui::dialogs
{
using ResultCallback = std::function<void(const WriteResult&)>;

void showAddCueDialog(const ReaperApi& api, ProjectReader& reader, ProjectWriter& writer,
                      ResultCallback onResult);
void showInsertCueDialog(const ReaperApi& api, ProjectReader& reader, ProjectWriter& writer,
                         const std::string& trackGuid, double time, ResultCallback onResult);
} // namespace tvrn::ui::dialogs
