#include "ui/DeleteTimecodesDialog.h"

#include "shared/Strings.h"
#include "ui/Dialogs.h"
#include "ui/ValueFields.h"

namespace tvrn::ui::dialogs
{
namespace
{
using i18n::StrId;
using i18n::tr;

// One line per timecode, then one indented line per member track.
juce::String summary(const std::vector<TimecodeDeletion>& plan)
{
    juce::StringArray lines;
    for (const auto& timecode : plan)
    {
        const auto number = displayNumber(timecode.number);
        lines.add(number.isEmpty() ? juce::String(timecode.name)
                                   : number + " " + juce::String(timecode.name));
        for (const auto& member : timecode.members)
            lines.add("  " + juce::String(member.name) + " (" + juce::String(member.cueCount) + ")");
    }
    return lines.joinIntoString("\n");
}
} // namespace

// Until the full dialog with its table is built, the plan is confirmed in a question box.
void showDeleteTimecodesDialog(ProjectWriter& writer, const std::vector<std::string>& timecodeGuids,
                               std::function<void(const WriteResult&)> onResult)
{
    const auto plan = writer.timecodeWriter.planDeletion(timecodeGuids);
    if (plan.empty())
        return;
    const auto message = tr(StrId::deleteTimecodesQuestion) + "\n\n" + summary(plan);
    if (askChoice(tr(StrId::deleteTimecodesTitle), message,
                  {tr(StrId::deleteTimecodesConfirm), tr(StrId::commonCancel)}) != 0)
        return;
    const auto result = writer.deleteTimecodes(timecodeGuids);
    if (onResult)
        onResult(result);
}
} // namespace tvrn::ui::dialogs
