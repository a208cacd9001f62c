/*
 * Turns the counts of an applied plan and the JSON replies of the app into short English sentences
 * for the user. The describe functions read arrays out of a payload through forEach and countOf,
 * gather numbers and reasons in local lists, and join them into one text. A missing array simply
 * adds nothing, so a reply without problems gives an empty string. The texts on left-out and
 * left-behind objects begin with "; " because they are meant to be appended to a message. Nothing
 * is kept between calls except a constant table of wordings.
 */
#include "sync/Gma3ResultWording.h"

#include "model/LegacySchema.h"
#include "shared/PeerText.h"
#include "writers/ItemNotes.h"

#include <utility>
#include <vector>

namespace tvrn::sync
{
namespace
{
// The one place where a payload's list is looked up. Null means there is no array under the key,
// and forEach and countOf both read that as no entries.
const juce::Array<juce::var>* arrayOf(const juce::var& payload, const char* key)
{
    return legacy::objectProperty(payload, key).getArray();
}

template <typename Each> void forEach(const juce::var& payload, const char* key, Each each)
{
    if (const auto* entries = arrayOf(payload, key))
        for (const auto& entry : *entries)
            each(entry);
}

int countOf(const juce::var& payload, const char* key)
{
    const auto* entries = arrayOf(payload, key);
    return entries == nullptr ? 0 : entries->size();
}

std::string numberText(const juce::var& entry, const char* key)
{
    return detail::formatNumber(legacy::numericProperty(entry, key), "?");
}

// Goes by position, not by whether there is text yet, so an empty first entry still gets its
// separator: "" and "a" give ", a".
std::string joined(const std::vector<std::string>& texts, const std::string& separator)
{
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i)
        out += (i == 0 ? "" : separator) + texts[i];
    return out;
}

// Compares with each known text in turn and keeps the order of first appearance: 5, 7, 5 becomes
// 5, 7. The lists are short, so no set is needed.
void addDistinct(std::vector<std::string>& list, const std::string& text)
{
    for (const auto& known : list)
        if (known == text)
            return;
    list.push_back(text);
}

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The parts of the left-out text, "; " between them.
class Parts
{
public:
    void add(const std::string& part) { text += (text.empty() ? "" : "; ") + part; }
    const std::string& str() const { return text; }

private:
    std::string text;
};

// The count covers each entry, the numbers only distinct ones. Three tracks that lack timecode 5
// give a count of 3 and the single number 5.
struct Group
{
    int count = 0;
    std::vector<std::string> numbers;
};

// Each known reason has a text before and a text after the numbers: "timecode-missing" with "3, 4"
// becomes "timecode 3, 4 does not exist on the console".
std::string groupText(const std::string& reason, const std::string& numbers)
{
    // Built once, at the first call; C++ makes that initialisation thread-safe, and the table is
    // only read afterwards.
    static const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> wording{
        {"timecode-missing", {"timecode ", " does not exist on the console"}},
        {"timecode-track-groups", {"timecode ", " needs exactly one track group"}},
        {"timecode-ambiguous", {"timecode number ", " is used twice on the console"}},
        {"timecode-other-project", {"timecode ", " belongs to another REAPER project"}},
        {"missing-timecode-number", {"no timecode assigned (sequence ", ")"}},
        {"sequence-number-occupied", {"sequence ", " already exists on the console"}},
        {"executor-occupied", {"its page/executor is already used on the console (sequence ", ")"}},
        {"missing-executor", {"no page/executor set (sequence ", ")"}},
        {"missing-track-type", {"no track type (sequence ", ")"}},
    };
    for (const auto& [known, around] : wording)
        if (known == reason)
            return around.first + numbers + around.second;
    // A reason the table does not know is still shown, as its raw code with the numbers behind it,
    // so a new code from the app is not lost.
    return reason + " (" + numbers + ")";
}

// Groups the skipped tracks by reason, so that ten tracks with the same problem make one phrase
// rather than ten.
std::string skippedTracks(const juce::var& payload)
{
    // A vector instead of a map keeps the reasons in the order in which the reply first names
    // them.
    std::vector<std::pair<std::string, Group>> groups;
    forEach(payload, "provisioningSkipped",
            [&groups](const juce::var& entry)
            {
                const auto reason = legacy::stringProperty(entry, "reason");
                // The prefix decides which number is shown, and it must fit the wording table:
                // "timecode-missing" names the timecode, while "missing-timecode-number" does not
                // start with "timecode" and so names the sequence, the only number that helps
                // there.
                const auto number =
                    numberText(entry, startsWith(reason, "timecode") ? "timecodeNumber" : "sequenceNumber");
                auto found = groups.begin();
                while (found != groups.end() && found->first != reason)
                    ++found;
                // Inserting may move the vector's storage, so the iterator is taken from insert;
                // the old one must not be used any more.
                if (found == groups.end())
                    found = groups.insert(groups.end(), {reason, Group{}});
                ++found->second.count;
                addDistinct(found->second.numbers, number);
            });
    std::vector<std::string> texts;
    // The bracket holds the number of entries: "timecode 3, 4 does not exist on the console [5]"
    // stands for five tracks on two timecodes.
    for (const auto& [reason, group] : groups)
        texts.push_back(groupText(reason, joined(group.numbers, ", ")) + " [" + std::to_string(group.count) +
                        "]");
    return joined(texts, ", ");
}

// Words one conflict, with the differing lengths side by side and " / " between them, so that the
// user can find the items to correct.
std::string releaseConflict(const juce::var& entry)
{
    std::vector<std::string> lengths;
    if (const auto* values = legacy::objectProperty(entry, "reaperLengths").getArray())
        for (const auto& value : *values)
            lengths.push_back(detail::formatNumber(static_cast<double>(value), "?"));
    return "sequence " + numberText(entry, "sequenceNumber") +
           ": Top+Release items have different lengths (" + joined(lengths, " / ") +
           "), release time not sent";
}
} // namespace

// Messages are only counted here, not quoted; a caller that wants their text has to add it.
std::string describe(const ApplyResult& result)
{
    auto text = "bound " + std::to_string(result.tracks) + " tracks, " + std::to_string(result.boundEvents) +
                " events; created " + std::to_string(result.createdItems) + ", deleted " +
                std::to_string(result.deletedItems) + ", updated " + std::to_string(result.updatedItems) +
                " cues, retimed " + std::to_string(result.retimedItems) + " items";
    if (!result.messages.empty())
        text += "; skipped " + std::to_string(result.messages.size());
    return text;
}

std::string describeImport(const ApplyResult& result)
{
    return "added " + std::to_string(result.tracks) + " tracks with " + std::to_string(result.createdItems) +
           " items, " + std::to_string(result.timecodes) + " new timecodes";
}

// Collects first and words afterwards, so the order of the sentences is fixed by the code and not
// by the order in the reply. The console's warnings are kept apart, since they are not things left
// out.
std::string describeLeftOut(const juce::var& payload)
{
    std::vector<std::string> warnings;
    forEach(payload, "consoleWarnings",
            [&warnings](const juce::var& value) { warnings.push_back(value.toString().toStdString()); });
    std::vector<std::string> duplicates;
    std::vector<std::string> autoTriggered;
    // Counts items, not entries: one entry that lists three item GUIDs adds 3.
    int withoutNumber = 0;
    forEach(payload, "cueTrackProblems",
            [&](const juce::var& entry)
            {
                // A reason other than these three adds nothing to the text.
                const auto reason = legacy::stringProperty(entry, "reason");
                if (reason == "duplicate-cue-number")
                    duplicates.push_back(numberText(entry, "cueNumber"));
                else if (reason == "missing-cue-number")
                    withoutNumber += countOf(entry, "reaperItemGUIDs");
                else if (reason == "auto-triggered-cue")
                    autoTriggered.push_back("cue " + numberText(entry, "cueNumber") + " (" +
                                            legacy::stringProperty(entry, "trigType") + ")");
            });
    const int renumberConflicts = countOf(payload, "cueRenumberConflicts");

    Parts parts;
    if (!autoTriggered.empty())
        parts.add(
            "no timecode event for " + joined(autoTriggered, ", ") +
            ": the console fires these cues on its own, an event would fire them twice. Set their trigger to "
            "Go on the console or give the REAPER cues other numbers");
    // The leading number is the total of entries, so it equals the sum of the bracketed counts:
    // [3] and [2] follow "5 track(s) not created".
    if (const int skipped = countOf(payload, "provisioningSkipped"); skipped > 0)
        parts.add(std::to_string(skipped) + " track(s) not created: " + skippedTracks(payload));
    if (!duplicates.empty())
        parts.add("two items share one console event (cue " + joined(duplicates, ", ") +
                  "); a pasted cue still carries the binding of the cue it was copied from");
    if (withoutNumber > 0)
        parts.add(std::to_string(withoutNumber) + " item(s) without a cue number");
    if (renumberConflicts > 0)
        parts.add(std::to_string(renumberConflicts) + " cue renumber(s) onto a number already taken");
    // Each conflict becomes a part of its own, as its sentence already names the sequence and the
    // lengths.
    forEach(payload, "releaseTimeConflicts",
            [&parts](const juce::var& entry) { parts.add(releaseConflict(entry)); });

    // The lead-in appears only when there are parts. With warnings alone the text starts at ";
    // note: ", and with neither it stays empty.
    std::string result = parts.str().empty() ? std::string() : "; left out, not synced: " + parts.str();
    // The console's warnings are its own texts, quoted as one.
    if (const auto note = joined(warnings, "; "); !note.empty())
        result += "; note: " + quotePeerText(note);
    return result;
}

// Sorts what stays on the console into two lists and gives each its own sentence, because the user
// has to do something different for a sequence than for a timecode track.
std::string describeLeftBehind(const juce::var& payload)
{
    std::vector<std::string> sequences;
    std::vector<std::string> timecodeTracks;
    forEach(payload, "leftOut",
            [&](const juce::var& entry)
            {
                const auto number = numberText(entry, "sequenceNumber");
                // The condition picks the list to add to; any value but "sequence" counts as a
                // timecode track. Repeated numbers are named once, so 4, 4, 7 reads "sequences 4,
                // 7".
                addDistinct(legacy::stringProperty(entry, "leftBehind") == "sequence" ? sequences
                                                                                      : timecodeTracks,
                            number);
            });
    std::string result;
    if (!sequences.empty())
    {
        // Decides singular or plural for the whole sentence, from the distinct numbers and not
        // from the entries in the reply.
        const bool one = sequences.size() == 1;
        result +=
            std::string("; ") + (one ? "sequence " : "sequences ") + joined(sequences, ", ") +
            " not deleted: the timecode track on the console no longer points at " +
            (one ? "it. That sequence and its cues stay" : "them. Those sequences and their cues stay") +
            " on the console, and the question does not come back - delete them there";
    }
    // Independent of the first sentence: both can appear, one after the other, each with its own
    // leading "; ".
    if (!timecodeTracks.empty())
        result +=
            std::string("; the timecode track of ") +
            (timecodeTracks.size() == 1 ? "sequence " : "sequences ") + joined(timecodeTracks, ", ") +
            " not removed: on the console it no longer points at that sequence. It stays there until you "
            "remove it, and the question does not come back";
    return result;
}
} // namespace tvrn::sync
