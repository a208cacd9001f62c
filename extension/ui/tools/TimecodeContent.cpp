/*
 * Edits the project's timecodes: a list on the left, and on the right a form with the name, number
 * and frame rate of the selected one. Selecting a row runs rowSelected, which stores the
 * timecode's GUID in selected and fills the form; remove and commit act on that GUID and do
 * nothing while it is empty. Return, loss of focus and a newly chosen frame rate write the form at
 * once, without a save button. Adding and removing report their result and then call reload, which
 * reads the project again and restores the selection by GUID.
 */
#include "ui/tools/TimecodeContent.h"

#include "shared/Strings.h"
#include "ui/FormLayout.h"
#include "ui/ValueFields.h"
#include "ui/tools/DeleteTimecodesDialog.h"

#include <algorithm>
#include <cmath>

namespace tvrn::ui::dialogs
{
namespace
{
using i18n::StrId;
using i18n::tr;

constexpr int margin = 12;
constexpr int formWidth = 340;
constexpr int listGap = 14;
constexpr int stripHeight = 24;
constexpr int buttonsWidth = 54;
constexpr int addWidth = 24;
constexpr int buttonGap = 6;
constexpr int labelWidth = 110;

juce::String utf8(const std::string& text)
{
    // JUCE's constructor for plain char text expects ASCII, so names with accented letters have to
    // come in through fromUTF8.
    return juce::String::fromUTF8(text.c_str());
}

juce::String framerateText(double fps)
{
    return displayNumber(fps) + "fps";
}

WriteResult failure(StrId message)
{
    WriteResult result;
    result.ok = false;
    result.message = tr(message).toStdString();
    return result;
}
} // namespace

TimecodeContent::TimecodeContent(ProjectReader& projectReader, ProjectWriter& projectWriter,
                                 ResultCallback resultCallback)
    : reader(projectReader), writer(projectWriter), onResult(std::move(resultCallback))
{
    markAsDialogContent(*this);
    model.onSelectionChanged = [this](int row) { rowSelected(row); };
    list.setModel(&model);
    list.setRowHeight(22);
    list.setMultipleSelectionEnabled(false);
    list.setComponentID("timecodes");
    addAndMakeVisible(list);

    addFormCaption(*this, nameLabel, tr(StrId::timecodeName));
    addFormCaption(*this, numberLabel, tr(StrId::timecodeNumber));
    addFormCaption(*this, framerateLabel, tr(StrId::timecodeFramerate));
    for (auto [editor, id] : {std::pair{&name, "name"}, std::pair{&number, "number"}})
    {
        styleFormEditor(*editor, *this);
        editor->setComponentID(id);
        editor->onReturnKey = [this] { commit(std::nullopt); };
        editor->onFocusLost = [this] { commit(std::nullopt); };
        addAndMakeVisible(*editor);
    }
    restrictToInteger(number);

    framerate.setComponentID("framerate");
    for (size_t i = 0; i < framerates.size(); ++i)
        framerate.addItem(framerateText(framerates[i]), static_cast<int>(i) + 1);
    framerate.setSelectedId(1, juce::dontSendNotification);
    framerate.onChange = [this]
    {
        const int id = std::max(framerate.getSelectedId(), 1);
        if (id <= static_cast<int>(framerates.size()))
            commit(framerates[static_cast<size_t>(id - 1)]);
    };
    addAndMakeVisible(framerate);

    addButton.setButtonText("+");
    addButton.setComponentID("add");
    addButton.onClick = [this] { add(); };
    removeButton.setButtonText("-");
    removeButton.setComponentID("remove");
    removeButton.onClick = [this] { remove(); };
    addAndMakeVisible(addButton);
    addAndMakeVisible(removeButton);

    setSize(width, height);
    // Comes last, because selecting the first row fills the fields and the frame rate box set up
    // above.
    reload();
}

TimecodeContent::~TimecodeContent()
{
    // The list holds a plain pointer to the model, which must not be used once the members are
    // being destroyed.
    list.setModel(nullptr);
}

void TimecodeContent::reload()
{
    // A copy is needed: the deselection below reaches rowSelected, which clears selected.
    const auto kept = selected;
    timecodes = reader.readCurrentProject().timecodes;
    model.rows.clear();
    for (const auto& timecode : timecodes)
        model.rows.add(displayNumber(timecode.number) + " - " + utf8(timecode.name));
    list.updateContent();
    // A row that stays selected from before would not announce the timecode now in it.
    list.deselectAllRows();
    list.repaint();

    const auto found = std::find_if(timecodes.begin(), timecodes.end(),
                                    [&](const Timecode& timecode) { return timecode.guid == kept; });
    if (!kept.empty() && found != timecodes.end())
        list.selectRow(static_cast<int>(found - timecodes.begin()));
    else
    {
        // The remembered timecode is gone or there was none, so the first row takes over. In a
        // project without timecodes selected stays empty, which makes commit and remove do
        // nothing.
        selected.clear();
        if (!timecodes.empty())
            list.selectRow(0);
    }
}

void TimecodeContent::rowSelected(int row)
{
    if (row < 0 || row >= static_cast<int>(timecodes.size()))
    {
        selected.clear();
        return;
    }
    const auto& timecode = timecodes[static_cast<size_t>(row)];
    selected = timecode.guid;
    name.setText(utf8(timecode.name), juce::dontSendNotification);
    number.setText(editableNumber(timecode.number), juce::dontSendNotification);
    showFramerate(timecode.fps);
}

// Each path sets the box silently, because its onChange would write the displayed rate back to the
// project. Without a stored rate the second entry is shown.
void TimecodeContent::showFramerate(std::optional<double> fps)
{
    if (!fps)
        return framerate.setSelectedId(2, juce::dontSendNotification);
    const double whole = std::trunc(*fps);
    for (size_t i = 0; i < framerates.size(); ++i)
        if (whole == framerates[i])
            return framerate.setSelectedId(static_cast<int>(i) + 1, juce::dontSendNotification);
    // A console's rate (29.97, 23.976) is shown as stored, without becoming an item to choose.
    framerate.setText(framerateText(*fps), juce::dontSendNotification);
}

void TimecodeContent::add()
{
    // Ends up one above the highest number and leaves gaps unfilled: 2 and 5 give 6, unless
    // firstNewNumber is higher. A timecode without a number contributes 1.
    double next = firstNewNumber;
    for (const auto& timecode : timecodes)
        next = std::max(next, timecode.number ? *timecode.number + 1.0 : 1.0);
    report(writer.createTimecode(newTimecodeName, next, newTimecodeRate));
    reload();
}

void TimecodeContent::remove()
{
    if (selected.empty())
        return;
    // The dialog's callback may run after this component is destroyed; the pointer then reads as
    // null and the result is dropped.
    juce::Component::SafePointer<TimecodeContent> self(this);
    showDeleteTimecodesDialog(writer, {selected},
                              [self](const WriteResult& result)
                              {
                                  if (self == nullptr)
                                      return;
                                  self->report(result);
                                  self->reload();
                              });
}

// Sends name and number together, whichever of them was edited; fps has a value only when a rate
// was picked from the box. An invalid or missing number reports a failure and writes nothing, so a
// name typed beside it is not stored either.
void TimecodeContent::commit(std::optional<double> fps)
{
    if (selected.empty())
        return;
    bool ok = false;
    const auto value = parseOptionalInteger(number.getText(), ok);
    if (!ok || !value)
        return report(failure(StrId::commonInvalidNumber));
    report(writer.editTimecode(selected, name.getText().toStdString(), *value, fps));
}

void TimecodeContent::report(const WriteResult& result)
{
    if (onResult)
        onResult(result);
}

void TimecodeContent::resized()
{
    // The form takes its fixed width from the right first, and the list gets what remains, so
    // extra window width goes to the list.
    auto area = getLocalBounds().reduced(margin);
    auto form = area.removeFromRight(std::min(area.getWidth(), formWidth));
    area.removeFromRight(std::min(area.getWidth(), listGap));

    auto strip = area.removeFromBottom(std::min(area.getHeight(), stripHeight));
    area.removeFromBottom(std::min(area.getHeight(), buttonGap));
    list.setBounds(area);
    auto buttons = strip.removeFromRight(std::min(strip.getWidth(), buttonsWidth));
    addButton.setBounds(buttons.removeFromLeft(std::min(buttons.getWidth(), addWidth)));
    buttons.removeFromLeft(std::min(buttons.getWidth(), buttonGap));
    removeButton.setBounds(buttons);

    layoutFormRow(nextFormRow(*this, form), nameLabel, name, labelWidth);
    layoutFormRow(nextFormRow(*this, form), numberLabel, number, labelWidth);
    layoutFormRow(nextFormRow(*this, form), framerateLabel, framerate, labelWidth);
}
} // namespace tvrn::ui::dialogs
