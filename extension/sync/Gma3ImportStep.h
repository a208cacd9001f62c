#pragma once
// The step of an operation that imports console timecodes: the "reaperImport" payload applied on the
// message thread in the same call that checks the project is still the one it was planned for.

#include "host/ReaperApi.h"
#include "sync/Gma3Apply.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace tvrn::sync
{
// None, and nothing applied, when the current project's identity is no longer this one. The reply's
// show is adopted first, so that the link is in the import's undo state: one undo or the rollback of
// a failed import takes both, and a redo brings both back.
std::optional<ApplyResult> importPlanned(const ReaperApi& api, const std::string& identity,
                                         const juce::var& payload, const juce::var& reply);
// The result's first line that says the import failed and was rolled back; null when it did not fail.
const std::string* importFailureIn(const ApplyResult& result);
} // namespace tvrn::sync
