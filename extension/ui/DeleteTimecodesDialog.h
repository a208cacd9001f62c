#pragma once
// Deleting timecodes with their folder and member tracks, confirmed by the user first. Modal,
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
