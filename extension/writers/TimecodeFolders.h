#pragma once
// Timecode folder tracks as the stored timecodes ask for them: every timecode record gets its folder
// track (placed among the top-level timecode folders in number order), and every sequence track whose
// record names a timecode but that sits in no timecode folder moves into its timecode's folder. Runs
// inside the caller's write; message thread only.

#include "host/ReaperApi.h"
#include "writers/WriteTransaction.h"

namespace tvrn::detail
{
// True when REAPER took every change; changes (when given) counts the folders made and tracks moved.
bool migrateTimecodeFolders(const ReaperApi& api, ReaProject* project, WriteTransaction& write,
                            int* changes = nullptr);
} // namespace tvrn::detail
