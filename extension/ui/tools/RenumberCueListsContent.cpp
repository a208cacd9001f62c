/*
 * Applies a number, page, executor or timecode to the cue lists highlighted in a list, or to all
 * listed when none is. An action reads its input, collects targets(), calls the writer, hands the
 * result to onResult and then runs reload(), because the write may have changed what is shown. The
 * timer does not read the tracks again; it only copies REAPER's track selection into the list,
 * while selecting rows copies it the other way. syncing keeps the two from answering each other.
 */
#include "ui/tools/RenumberCueListsContent.h"

#include "shared/Strings.h"
#include "ui/FormLayout.h"
#include "ui/ValueFields.h"

#include <algorithm>

namespace tvrn::ui::dialogs
{
namespace
{
using i18n::StrId;
using i18n::tr;

constexpr int margin = 12;
constexpr int formWidth = 420;
constexpr int listGap = 14;
constexpr int buttonWidth = 150;
constexpr int buttonGap = 6;
constexpr int labelWidth = 140;

// Bad input never reaches the writer, so a result is made up here to take the same way through
// report().
WriteResult failure(StrId message)
{
    WriteResult result;
    result.ok = false;
    result.message = tr(message).toStdString();
    return result;
}
} // namespace

RenumberCueListsContent::RenumberCueListsContent(ProjectReader& projectReader, ProjectWriter& projectWriter,
                                                 ResultCallback resultCallback)
    : reader(projectReader), writer(projectWriter), cache(projectReader.reaperApi(), projectReader),
      onResult(std::move(resultCallback))
{
    markAsDialogContent(*this);
    model.onSelectionChanged = [this](int) { listSelectionChanged(); };
    list.setModel(&model);
    list.setRowHeight(22);
    list.setMultipleSelectionEnabled(true);
    list.setComponentID("tracks");
    addAndMakeVisible(list);

    addFieldRow(number, StrId::renumberCueListsNumber, StrId::renumberCueListsAutoIncrement, "number",
                &ProjectWriter::renumberCueListNumbers);
    addFieldRow(page, StrId::renumberCueListsPage, StrId::renumberCueListsSetToSelection, "page",
                &ProjectWriter::setSequencePage);
    addFieldRow(executor, StrId::renumberCueListsExecutor, StrId::renumberCueListsAutoIncrement, "executor",
                &ProjectWriter::renumberExecutors);

    addFormCaption(*this, timecodeLabel, tr(StrId::renumberCueListsTimecode));
    timecodeChoice.setComponentID("timecode");
    addAndMakeVisible(timecodeChoice);
    timecodeButton.setButtonText(tr(StrId::renumberCueListsSetToSelection));
    timecodeButton.setComponentID("timecodeButton");
    timecodeButton.onClick = [this] { runTimecodeAction(); };
    addAndMakeVisible(timecodeButton);

    setSize(width, height);
    reload();
    startTimer(tickMs);
}

RenumberCueListsContent::~RenumberCueListsContent()
{
    stopTimer();
    // The list keeps a plain pointer to model, so it is detached before the members go.
    list.setModel(nullptr);
}

void RenumberCueListsContent::addFieldRow(FieldRow& row, StrId caption, StrId action, const char* id,
                                          NumberAction write)
{
    addFormCaption(*this, row.label, tr(caption));
    styleFormEditor(row.field, *this);
    restrictToInteger(row.field);
    row.field.setComponentID(id);
    addAndMakeVisible(row.field);
    row.button.setButtonText(tr(action));
    row.button.setComponentID(juce::String(id) + "Button");
    // row is captured by reference and must live as long as its button does; the callers pass the
    // members number, page and executor. write is a pointer to a ProjectWriter method, copied into
    // the handler.
    row.button.onClick = [this, &row, write] { runNumberAction(row, write); };
    addAndMakeVisible(row.button);
}

void RenumberCueListsContent::reload()
{
    const auto read = cache.snapshot();
    const auto& snapshot = *read;
    // An action can move tracks (into a timecode's folder): the same tracks stay highlighted.
    const auto selected = selectedRowGuids();
    // selectedRowGuids() looks rows up in tracks, so it had to run before this line;
    // showSelected() then finds the same guids at their new rows.
    tracks = collectTracks(snapshot, false);
    model.rows = tracks.names;
    list.updateContent();
    showSelected(selected);
    list.repaint();

    timecodeChoice.clear(juce::dontSendNotification);
    // Keeps guid index and item id one apart: index 0 is the empty guid for id 1, the first
    // timecode goes to index 1 with id 2. The choice is back on no timecode after each reload.
    timecodeGuids.assign(1, {});
    timecodeChoice.addItem(tr(StrId::commonNoTimecode), 1);
    for (const auto& timecode : snapshot.timecodes)
    {
        timecodeGuids.push_back(timecode.guid);
        timecodeChoice.addItem(displayNumber(timecode.number) + " - " +
                                   juce::String::fromUTF8(timecode.name.c_str()),
                               static_cast<int>(timecodeGuids.size()));
    }
    timecodeChoice.setSelectedId(1, juce::dontSendNotification);
}

std::vector<std::string> RenumberCueListsContent::selectedRowGuids() const
{
    std::vector<std::string> guids;
    for (int row = 0; row < static_cast<int>(tracks.guids.size()); ++row)
        if (list.isRowSelected(row))
            guids.push_back(tracks.guids[static_cast<size_t>(row)]);
    return guids;
}

std::vector<std::string> RenumberCueListsContent::targets() const
{
    const auto selected = selectedRowGuids();
    // Nothing highlighted means every listed track, not none.
    return selected.empty() ? tracks.guids : selected;
}

void RenumberCueListsContent::report(const WriteResult& result)
{
    if (onResult)
        onResult(result);
}

void RenumberCueListsContent::runNumberAction(FieldRow& row, NumberAction write)
{
    bool ok = false;
    const auto value = parseOptionalInteger(row.field.getText(), ok);
    // Refused input leaves the project and the field as they are, without a reload.
    if (!ok || !value)
        return report(failure(StrId::commonInvalidNumber));
    report((writer.*write)(targets(), *value));
    reload();
}

void RenumberCueListsContent::runTimecodeAction()
{
    const int id = timecodeChoice.getSelectedId();
    // Ids below 2 stand for no timecode and give an empty guid; id 3 gives timecodeGuids[2].
    const auto guid = id < 2 || id > static_cast<int>(timecodeGuids.size())
                          ? std::string()
                          : timecodeGuids[static_cast<size_t>(id - 1)];
    report(writer.setSequenceTimecode(targets(), guid));
    reload();
}

void RenumberCueListsContent::listSelectionChanged()
{
    if (syncing)
        return;
    const auto guids = selectedRowGuids();
    // Clearing the list leaves REAPER's selection alone, so the next tick brings the rows back if
    // their tracks are still selected.
    if (guids.empty())
        return;
    syncing = true;
    reader.selectOnlyTracks(guids);
    syncing = false;
}

void RenumberCueListsContent::timerCallback()
{
    if (!syncing)
        showSelected(reader.selectedTrackGuids());
}

void RenumberCueListsContent::showSelected(const std::vector<std::string>& guids)
{
    // Guids without a row are skipped, so tracks selected in REAPER that are not listed have no
    // effect; if none is listed, the rows are cleared.
    juce::SparseSet<int> rows;
    for (int row = 0; row < static_cast<int>(tracks.guids.size()); ++row)
        if (std::find(guids.begin(), guids.end(), tracks.guids[static_cast<size_t>(row)]) != guids.end())
            rows.addRange({row, row + 1});
    if (rows == list.getSelectedRows())
        return;
    syncing = true;
    list.setSelectedRows(rows, juce::dontSendNotification);
    syncing = false;
}

void RenumberCueListsContent::resized()
{
    auto area = getLocalBounds().reduced(margin);
    auto form = area.removeFromRight(std::min(area.getWidth(), formWidth));
    area.removeFromRight(std::min(area.getWidth(), listGap));
    list.setBounds(area);

    const auto layoutRow = [this, &form](juce::Label& label, juce::Component& field, juce::Button& button)
    {
        auto row = nextFormRow(*this, form);
        button.setBounds(row.removeFromRight(std::min(row.getWidth(), buttonWidth)));
        row.removeFromRight(std::min(row.getWidth(), buttonGap));
        // Button and gap take 156 of the row, which leaves up to 264 of the form's 420 for caption
        // and field.
        layoutFormRow(row, label, field, labelWidth);
    };
    for (auto* row : {&number, &page, &executor})
        layoutRow(row->label, row->field, row->button);
    layoutRow(timecodeLabel, timecodeChoice, timecodeButton);
}
} // namespace tvrn::ui::dialogs
