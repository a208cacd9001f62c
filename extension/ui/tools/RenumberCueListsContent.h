#pragma once
// The Renumber CueLists window's content: every sequence track of the project in a list, and four
// actions on the selected rows (all rows when none is selected): consecutive cue-list numbers, one
// page, consecutive executors, one timecode. The rows follow REAPER's track selection on the timer and
// a click on them selects the tracks in REAPER; the syncing flag keeps either direction from echoing
// the other. The track list is read at opening and after each action only (through a project cache of
// its own). Message thread only.

#include "model/ProjectCache.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"
#include "shared/Strings.h"
#include "ui/tools/ListModel.h"
#include "ui/tools/TrackChoices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>
#include <vector>

namespace tvrn::ui::dialogs
{
class RenumberCueListsContent : public juce::Component, public juce::Timer
{
public:
    using ResultCallback = std::function<void(const WriteResult&)>;

    static constexpr int width = 720;
    static constexpr int height = 280;
    static constexpr int tickMs = 500;

    RenumberCueListsContent(ProjectReader& reader, ProjectWriter& writer, ResultCallback onResult);
    ~RenumberCueListsContent() override;

    // Reads the project's sequence tracks and timecodes again; the number fields keep their text.
    void reload();
    // REAPER's track selection, shown in the rows.
    void timerCallback() override;
    void resized() override;

    juce::ListBox& rowList() { return list; }
    const juce::StringArray& rowTexts() const { return model.rows; }

private:
    struct FieldRow
    {
        juce::Label label;
        juce::TextEditor field;
        juce::TextButton button;
    };
    using NumberAction = WriteResult (ProjectWriter::*)(const std::vector<std::string>&, double) const;

    void addFieldRow(FieldRow& row, i18n::StrId caption, i18n::StrId action, const char* id,
                     NumberAction write);
    void runNumberAction(FieldRow& row, NumberAction write);
    void runTimecodeAction();
    void report(const WriteResult& result);
    std::vector<std::string> targets() const;
    std::vector<std::string> selectedRowGuids() const;
    void listSelectionChanged();
    // Highlights exactly the rows of these tracks, sending nothing to REAPER.
    void showSelected(const std::vector<std::string>& guids);

    ProjectReader& reader;
    ProjectWriter& writer;
    // A reload after an action decodes only the records the action changed.
    ProjectCache cache;
    ResultCallback onResult;
    ListModel model;
    juce::ListBox list;
    TrackChoices tracks;
    bool syncing = false;
    FieldRow number, page, executor;
    juce::Label timecodeLabel;
    juce::ComboBox timecodeChoice;
    juce::TextButton timecodeButton;
    std::vector<std::string> timecodeGuids;
};
} // namespace tvrn::ui::dialogs
