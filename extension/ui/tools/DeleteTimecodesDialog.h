#pragma once
// Deleting timecodes with their folder and member tracks, once the user has seen what goes and
// confirmed it. Nothing to delete opens nothing; a cancelled question writes and reports nothing. Modal,
// message thread only; returns when the question has closed.

#include "model/ProjectWriter.h"
#include "model/WriteResult.h"

#include <functional>
#include <string>
#include <vector>

namespace tvrn::ui::dialogs
{
void showDeleteTimecodesDialog(ProjectWriter& writer, const std::vector<std::string>& timecodeGuids,
                               std::function<void(const WriteResult&)> onResult);
} // namespace tvrn::ui::dialogs
