#pragma once
// How the main window reports a write: the message in its status line (accent on success, error
// colour on failure; a cut failure without follow-up opens in full), the editors re-read, then the
// writer's follow-up, asked after the current callback has returned: "Cue number changed" (any
// answer but Yes takes the write back), "Number in use" or "Type can't be changed". A follow-up
// whose reporter is gone by then is dropped. Message thread only.

#include "model/WriteResult.h"
#include "ui/StatusLine.h"

#include <functional>
#include <memory>

namespace tvrn::ui
{
class ResultReporter
{
public:
    struct Hooks
    {
        // The cache dropped and the editors shown afresh.
        std::function<void()> refreshAfterWrite;
        // REAPER's Undo of the write, then the editors shown afresh.
        std::function<void()> undoLastWrite;
    };

    ResultReporter(StatusLine& statusLine, Hooks hooks);
    ~ResultReporter();
    ResultReporter(const ResultReporter&) = delete;
    ResultReporter& operator=(const ResultReporter&) = delete;

    void showResult(const WriteResult& result);
    // The editor forms' messages.
    void showError(const juce::String& text);
    // The main window's own notes.
    void showHint(const juce::String& text);

private:
    void askFollowUp(int notice, const juce::String& message);

    StatusLine& status;
    Hooks hooks;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
} // namespace tvrn::ui
