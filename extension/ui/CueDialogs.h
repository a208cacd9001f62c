#pragma once
// The modal dialogs that add or change a single cue: Add Cue at the selection position on the
// selected track, Insert Cue on a given track at a given time, Edit Cue for one cue item. Every write
// goes through the ProjectWriter; the outcome goes to the callback when one is given, never for a
// cancelled dialog. Message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"
#include "shared/Strings.h"

#include <functional>
#include <string>

namespace tvrn::ui::dialogs
{
using ResultCallback = std::function<void(const WriteResult&)>;

void showAddCueDialog(const ReaperApi& api, ProjectReader& reader, ProjectWriter& writer,
                      ResultCallback onResult);
void showInsertCueDialog(const ReaperApi& api, ProjectReader& reader, ProjectWriter& writer,
                         const std::string& trackGuid, double time, ResultCallback onResult);
// Cue list and Video tracks ask for name, number and fade time; other types get a cue at once.
void addCueOnTrackAt(const ReaperApi& api, ProjectReader& reader, ProjectWriter& writer,
                     const std::string& trackGuid, double time, i18n::StrId title, ResultCallback onResult);
void showEditCueDialog(ProjectReader& reader, ProjectWriter& writer, const std::string& trackGuid,
                       const std::string& cueGuid, ResultCallback onResult);
} // namespace tvrn::ui::dialogs
