/*
 * Turns a WriteResult into a status line message, a refresh of the editors and, when the result
 * carries a notice, a question box. showResult() does the first two at once and posts
 * askFollowUp() to the message loop. A shared flag, cleared by the destructor, tells the posted
 * call and the code after the box whether the reporter still exists.
 */
#include "ui/ResultReporter.h"

#include "shared/Strings.h"
#include "ui/Dialogs.h"
#include "ui/Theme.h"

#include <juce_events/juce_events.h>

namespace tvrn::ui
{
namespace
{
using i18n::StrId;
using i18n::tr;
} // namespace

ResultReporter::ResultReporter(StatusLine& statusLine, Hooks reporterHooks)
    : status(statusLine), hooks(std::move(reporterHooks))
{
}

ResultReporter::~ResultReporter()
{
    *alive = false;
}

void ResultReporter::showResult(const WriteResult& result)
{
    const juce::String message = juce::String::fromUTF8(result.message.c_str());
    // The full-text popup is left out when a notice follows, because the follow-up box shows the
    // same message.
    status.show(message, result.ok ? theme::accent : theme::error,
                !result.ok && result.notice == WriteResult::noNotice);
    if (hooks.refreshAfterWrite)
        hooks.refreshAfterWrite();
    if (result.notice == WriteResult::noNotice)
        return;
    // Never a modal box inside a writer's or a form's callback.
    std::weak_ptr<bool> living = alive;
    // Copied by value, since the caller's result may be gone when the posted call runs.
    const int notice = result.notice;
    juce::MessageManager::callAsync(
        [this, living, notice, message]
        {
            const auto flag = living.lock();
            if (flag && *flag)
                askFollowUp(notice, message);
        });
}

void ResultReporter::askFollowUp(int notice, const juce::String& message)
{
    if (notice == WriteResult::numberInUse || notice == WriteResult::typeCannotChange)
    {
        const StrId title =
            notice == WriteResult::numberInUse ? StrId::commonNumberInUse : StrId::commandTypeBoundTitle;
        dialogs::askChoice(tr(title), message, {tr(StrId::commonOk)});
        return;
    }
    std::weak_ptr<bool> living = alive;
    const int answer =
        dialogs::askChoice(tr(StrId::cueNumberAdjusted), message + "\n\n" + tr(StrId::cueNumberAdjustedKeep),
                           {tr(StrId::commonYes), tr(StrId::commonNo)});
    // The box runs a modal loop: the window may have gone meanwhile.
    const auto flag = living.lock();
    // Answer 0 is Yes and keeps the adjusted number. The flag is tested before hooks, which is a
    // member and must not be read after destruction.
    if (answer != 0 && flag && *flag && hooks.undoLastWrite)
        hooks.undoLastWrite();
}

void ResultReporter::showError(const juce::String& text)
{
    status.show(text, theme::error, true);
}

void ResultReporter::showHint(const juce::String& text)
{
    status.show(text, theme::mutedText, false);
}
} // namespace tvrn::ui
