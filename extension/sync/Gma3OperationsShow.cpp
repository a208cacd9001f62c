// What the console's show holds beyond the project's own cue lists: the take-over of objects the app
// records as other projects', the console timecodes on offer, and their import.

#include "model/LegacySchema.h"
#include "shared/JsonValue.h"
#include "sync/Gma3ImportStep.h"
#include "sync/Gma3OperationFrame.h"
#include "sync/Gma3Operations.h"
#include "sync/Gma3ResultWording.h"
#include "sync/Gma3ShowReplies.h"

#include <utility>

namespace tvrn::sync
{
namespace
{
// Limits the take-over request and both import requests, the list and the plan.
constexpr int showRequestTimeoutMs = 2000;

// Puts the separator before a piece only once there is text, so "a" and "b" give "a, b" without a
// trailing separator.
std::string joined(const std::vector<std::string>& pieces, const char* separator)
{
    std::string result;
    for (const auto& piece : pieces)
        result += (result.empty() ? "" : separator) + piece;
    return result;
}

// Builds one line in a fixed order: the counts, restored deletions, skipped tracks, then the
// messages of the apply. The middle two appear only when there is something to tell.
std::string importMessage(const ApplyResult& result, const std::vector<std::string>& skipped)
{
    auto message = "imported: " + describeImport(result);
    if (result.removedTombstones > 0)
        message += "; restored " + std::to_string(result.removedTombstones) + " deleted objects";
    if (!skipped.empty())
        message += "; skipped: " + joined(skipped, ", ");
    // The sources REAPER could not take, so that none is left out without a word.
    for (const auto& line : result.messages)
        message += "; " + line;
    return message;
}
} // namespace

// The rows are emptied before the run starts, so a failed or cancelled call never leaves the
// caller with the list of an earlier one.
SyncOutcome Gma3Operations::takeOverShow(const std::atomic<bool>& cancel, const std::string& mode,
                                         std::vector<OwnershipRow>& rows) const
{
    rows.clear();
    return guarded(source, [&] { return runTakeOver(cancel, mode, rows); });
}

// One request serves two purposes. With an empty mode it only lists the objects of other projects;
// with a mode set, the snapshot carries it as "apply" and the app is asked to take them over.
SyncOutcome Gma3Operations::runTakeOver(const std::atomic<bool>& cancel, const std::string& mode,
                                        std::vector<OwnershipRow>& rows) const
{
    if (cancel)
        return failure("cancelled");
    auto session = readSession(api, source);
    if (const auto refreshed = controlClientFor(session.endpoints, cancel).refresh(); !refreshed.ok)
        return failure(unlessCancelled(refreshed.error, cancel));
    // The object is shared with the snapshot, so the property set here goes out with the request.
    // It must be set before the request is made.
    if (auto* object = session.snapshot.getDynamicObject(); object != nullptr && !mode.empty())
        object->setProperty("apply", jsonText(mode));
    const auto reply = syncClientFor(session.endpoints, cancel)
                           .request("reaper.ownershipTakeover", session.snapshot, showRequestTimeoutMs);
    if (!reply.ok)
        return failure(reply.error);
    if (!reply.error.empty())
        return refused(reply.error, reply.payload);
    // Filled in both modes, so the caller also gets the rows the app returned with a take-over.
    rows = ownershipRowsFrom(property(reply.payload, "rows"));
    if (!mode.empty())
        return success("this project now owns what it uses in the show");
    return success(std::to_string(rows.size()) + " objects belong to other projects");
}

// Offers the console's timecodes for import and changes nothing in the project; the list is
// cleared first, as in takeOverShow.
SyncOutcome Gma3Operations::listTimecodes(const std::atomic<bool>& cancel,
                                          std::vector<ImportableTimecode>& timecodes) const
{
    timecodes.clear();
    return guarded(source, [&] { return runList(cancel, timecodes); });
}

SyncOutcome Gma3Operations::runList(const std::atomic<bool>& cancel,
                                    std::vector<ImportableTimecode>& timecodes) const
{
    if (cancel)
        return failure("cancelled");
    std::string identity;
    // No keys are passed, because the question is about the whole show, and the console is
    // refreshed first so that the list is current. The identity is filled in but not needed here,
    // as nothing is applied.
    const auto reply =
        askAboutImport(api, source, "reaper.timecodeImportList", nullptr, identity, true, cancel);
    if (!reply.ok)
        return failure(reply.error);
    // Only the editor's ownership is worded here; any other code is shown as the app sent it.
    if (reply.error == "editor-owns-show")
        return refused(reply.error, reply.payload);
    if (!reply.error.empty())
        return failure(reply.error);
    // Entries without a key are already dropped at this point, so a reply holding only such
    // entries ends as "no timecodes" too.
    timecodes = importableTimecodesFrom(property(reply.payload, "timecodes"));
    if (timecodes.empty())
        return failure("the console reports no timecodes");
    return success(std::to_string(timecodes.size()) + " timecodes on the console");
}

// With refreshFirst false the console is not read again before the plan is asked for, and the plan
// rests on what the app already has.
SyncOutcome Gma3Operations::importTimecodes(const std::vector<std::string>& keys,
                                            const std::atomic<bool>& cancel, bool refreshFirst) const
{
    return guarded(source, [&] { return runImport(keys, cancel, refreshFirst); });
}

SyncOutcome Gma3Operations::runImport(const std::vector<std::string>& keys, const std::atomic<bool>& cancel,
                                      bool refreshFirst) const
{
    // Checked before any request, so an empty selection costs no refresh and is not sent to the
    // app as a plan request.
    if (keys.empty())
        return failure("no timecode selected");
    if (cancel)
        return failure("cancelled");
    // Filled by askAboutImport from the same session as the snapshot, then handed to
    // importPlanned, so that the plan can be tied to the project it was made for.
    std::string identity;
    const auto reply =
        askAboutImport(api, source, "reaper.timecodeImportPlan", &keys, identity, refreshFirst, cancel);
    if (!reply.ok)
        return failure(reply.error);
    if (!reply.error.empty())
        return refused(reply.error, reply.payload);
    const auto plan = property(reply.payload, "reaperImport");
    // A plan that is missing or is not an object stops here, before importPlanned sees it.
    if (plan.getDynamicObject() == nullptr)
        return failure("the main app returned no import plan");
    // The last chance to cancel: from importPlanned on the project may have changed, and the
    // import runs through to its message.
    if (cancel)
        return failure("cancelled");
    const auto imported = importPlanned(api, identity, plan, reply.payload);
    // No result means the project was no longer the one planned for; a result that did run but
    // failed is caught by the next check.
    if (!imported)
        return failure("the REAPER project changed while planning; nothing was applied");
    if (const auto* failed = importFailureIn(*imported))
        return failure(*failed);
    const auto skipped = skippedTrackPieces(property(plan, "skippedTracks"));
    // The endpoints are read again here, because the session used for the request stayed inside
    // askAboutImport.
    reportSyncedState(api, source, syncClientFor(readEndpoints(api, source), cancel));
    return success(importMessage(*imported, skipped));
}

// Shared by the list and the import: reads the project, refreshes the console if asked, and sends
// the snapshot under the given request type. The identity is set before anything can fail.
SyncResponse askAboutImport(const ReaperApi& api, const EndpointSource& source, const std::string& type,
                            const std::vector<std::string>* keys, std::string& identity, bool refreshFirst,
                            const std::atomic<bool>& cancel)
{
    auto session = readSession(api, source);
    identity = session.projectIdentity;
    // A failed refresh is returned as a response with ok false and no payload, so callers handle
    // it like a failed request.
    if (refreshFirst)
        if (const auto refreshed = controlClientFor(session.endpoints, cancel).refresh(); !refreshed.ok)
            return {false, {}, unlessCancelled(refreshed.error, cancel)};
    // A null list means no "timecodeKeys" property at all, which is how the list request differs
    // from a plan for chosen keys.
    if (auto* object = session.snapshot.getDynamicObject(); object != nullptr && keys != nullptr)
        object->setProperty("timecodeKeys", jsonTextArray(*keys));
    return syncClientFor(session.endpoints, cancel).request(type, session.snapshot, showRequestTimeoutMs);
}
} // namespace tvrn::sync
