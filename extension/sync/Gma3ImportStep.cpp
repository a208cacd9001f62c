/*
 * Applies planned timecode imports on the message thread and picks the failure line out of the
 * result.
 */
#include "sync/Gma3ImportStep.h"

#include "model/ProjectReader.h"
#include "sync/Gma3OperationFrame.h"

namespace tvrn::sync
{
std::optional<ApplyResult> importPlanned(const ReaperApi& api, const std::string& identity,
                                         const juce::var& payload, const juce::var& reply)
{
    return onMainThread<std::optional<ApplyResult>>(
        [&]() -> std::optional<ApplyResult>
        {
            // Nullopt means the project changed; an import that ran and failed still returns a
            // result, to be checked with importFailureIn.
            if (projectIdentity(api) != identity)
                return std::nullopt;
            adoptShowHere(api, reply);
            return Gma3Apply(api).applyImport(payload);
        });
}

// The pointer refers into the result's messages, so the result must outlive it. Only the start of
// a line counts: "import failed: x" matches, "the import failed" does not.
const std::string* importFailureIn(const ApplyResult& result)
{
    for (const auto& line : result.messages)
        if (line.rfind("import failed", 0) == 0)
            return &line;
    return nullptr;
}
} // namespace tvrn::sync
