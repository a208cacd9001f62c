/*
 * Picks a cue list, a scope, a first number and a step, and has the writer renumber the cues from
 * them. A timer polls REAPER: it takes over a single selected track, keeps the count line current
 * and now and then rebuilds the chooser. The chooser's item ids index trackGuids, so the two are
 * replaced together, and the panel's own chooser changes are silent so that they do not go back to
 * REAPER as a new track selection. A click on the button goes through number parsing, scope
 * resolution and a retry loop that offers a smaller step.
 */
#include "ui/tools/RenumberCuesPanel.h"

#include "shared/Strings.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/Theme.h"
#include "ui/ToolWindow.h"
#include "ui/ValueFields.h"

#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>

namespace tvrn::ui
{
namespace
{
using i18n::StrId;
using i18n::tr;

constexpr int tickMilliseconds = 200;
// The chooser is read again every fifth tick, about once a second.
constexpr int ticksPerReload = 5;
// The first attempt and at most four with a step a tenth as large.
constexpr int maxAttempts = 5;

// Returns a pointer into the snapshot's own track list, or null when the GUID is not there, so the
// caller has to hold the snapshot for as long as it uses the track.
const SequenceTrack* findTrack(const ProjectSnapshot& snapshot, const std::string& guid)
{
    const auto found = std::find_if(snapshot.tracks.begin(), snapshot.tracks.end(),
                                    [&guid](const SequenceTrack& track) { return track.guid == guid; });
    return found == snapshot.tracks.end() ? nullptr : &*found;
}

int countBetween(const SequenceTrack& track, double from, double to)
{
    return static_cast<int>(std::count_if(track.items.begin(), track.items.end(),
                                          [from, to](const CueEvent& cue)
                                          { return cue.position >= from && cue.position <= to; }));
}

// As printf's %g: up to 6 significant digits, 0.1 as 0.1.
juce::String generalNotation(double value)
{
    std::ostringstream out;
    // The classic locale fixes the decimal point, so 0.05 does not turn into 0,05 where the global
    // locale uses a comma.
    out.imbue(std::locale::classic());
    out << std::setprecision(6) << value;
    return out.str();
}

juce::String counted(StrId id, int part, int total)
{
    return tr(id).replace("%1", juce::String(part)).replace("%2", juce::String(total));
}

void styleSmallLine(juce::Label& label, juce::Colour colour)
{
    label.setFont(theme::fonts::smallText());
    label.getProperties().set(fontSetProperty, 1);
    label.setColour(juce::Label::textColourId, colour);
    label.setJustificationType(juce::Justification::centredLeft);
}
} // namespace

std::unique_ptr<juce::DocumentWindow>
RenumberCuesPanel::createWindow(ProjectReader& reader, ProjectWriter& writer,
                                std::function<void(const WriteResult&)> onResult,
                                std::function<void()> onClose)
{
    return createToolWindow(tr(StrId::renumberCuesTitle),
                            new RenumberCuesPanel(reader, writer, std::move(onResult)), std::move(onClose));
}

RenumberCuesPanel::RenumberCuesPanel(ProjectReader& projectReader, ProjectWriter& projectWriter,
                                     std::function<void(const WriteResult&)> resultCallback)
    : reader(projectReader), writer(projectWriter), onResult(std::move(resultCallback)),
      cache(projectReader.reaperApi(), projectReader)
{
    markAsDialogContent(*this);
    const auto addLabel = [this](juce::Label& label, StrId text)
    {
        label.setText(tr(text), juce::dontSendNotification);
        styleFormLabel(label);
        addAndMakeVisible(label);
    };
    const auto addField = [this](juce::TextEditor& field)
    {
        styleFormEditor(field, *this);
        restrictToDecimal(field, false);
        field.setText("1", juce::dontSendNotification);
        addAndMakeVisible(field);
    };
    addLabel(cueListLabel, StrId::renumberCuesCueList);
    addAndMakeVisible(cueLists);
    addLabel(scopeLabel, StrId::renumberCuesScope);
    scopes.addItem(tr(StrId::renumberCuesScopeAll), allCues);
    scopes.addItem(tr(StrId::renumberCuesScopeTimeSelection), timeSelection);
    scopes.addItem(tr(StrId::renumberCuesScopeRegion), regionAtCursor);
    scopes.addItem(tr(StrId::renumberCuesScopeSelected), selectedCues);
    scopes.setSelectedId(allCues, juce::dontSendNotification);
    addAndMakeVisible(scopes);
    addLabel(firstNumberLabel, StrId::renumberCuesFirstNumber);
    addField(firstNumber);
    addLabel(stepLabel, StrId::renumberCuesStep);
    addField(step);
    renumberCommand.setButtonText(tr(StrId::renumberCuesRenumber));
    addAndMakeVisible(renumberCommand);
    styleSmallLine(count, theme::text);
    addAndMakeVisible(count);
    styleSmallLine(status, theme::mutedText);
    addAndMakeVisible(status);

    renumberCommand.onClick = [this] { renumber(); };
    scopes.onChange = [this] { refreshScopeCount(); };
    cueLists.onChange = [this]
    {
        pushTrackSelection();
        refreshScopeCount();
    };

    // The chooser has to be filled before the count is taken, since the count belongs to the
    // chosen cue list. The timer starts after both, so the first tick finds them ready.
    reloadTracks();
    refreshScopeCount();
    startTimer(tickMilliseconds);
    setSize(344, 168);
}

RenumberCuesPanel::~RenumberCuesPanel()
{
    stopTimer();
}

std::string RenumberCuesPanel::selectedTrackGuid() const
{
    // Item id 3 stands for trackGuids[2]. Id 0, which the box gives when nothing is chosen, fails
    // the range check and yields an empty GUID.
    const auto id = cueLists.getSelectedId();
    if (id < 1 || id > static_cast<int>(trackGuids.size()))
        return {};
    return trackGuids[static_cast<std::size_t>(id - 1)];
}

void RenumberCuesPanel::reloadTracks()
{
    // Read before trackGuids is replaced, because the chosen id is an index into the old list.
    const auto remembered = selectedTrackGuid();
    const auto snapshot = cache.snapshot();
    std::vector<std::string> guids;
    std::vector<juce::String> names;
    for (const auto& track : snapshot->tracks)
    {
        if (track.type != TrackType::CueList)
            continue;
        guids.push_back(track.guid);
        names.push_back(track.name.empty() ? juce::String("(unnamed)") : juce::String(track.name));
    }
    // The same GUIDs in the same order leave the box and its choice alone; a cue list that was
    // added, removed or moved rebuilds it.
    if (guids == trackGuids)
        return;

    trackGuids = std::move(guids);
    cueLists.clear(juce::dontSendNotification);
    for (std::size_t i = 0; i < names.size(); ++i)
        cueLists.addItem(names[i], static_cast<int>(i) + 1);
    if (trackGuids.empty())
        return;
    // The earlier choice is found again by GUID, not by position. With A, B, C listed and B
    // chosen, deleting A leaves B, C, and B gets id 1. If the chosen track itself is gone, the
    // first cue list takes its place.
    const auto kept = std::find(trackGuids.begin(), trackGuids.end(), remembered);
    const auto id = kept == trackGuids.end() ? 1 : static_cast<int>(kept - trackGuids.begin()) + 1;
    cueLists.setSelectedId(id, juce::dontSendNotification);
}

void RenumberCuesPanel::pullTrackSelection()
{
    if (syncingSelection)
        return;
    const auto selected = reader.selectedTrackGuids();
    if (selected.size() != 1)
        return;
    const auto found = std::find(trackGuids.begin(), trackGuids.end(), selected.front());
    if (found == trackGuids.end())
        return;
    const auto id = static_cast<int>(found - trackGuids.begin()) + 1;
    if (cueLists.getSelectedId() == id)
        return;
    const auto before = syncingSelection;
    syncingSelection = true;
    // The change is silent, so onChange neither sends the selection back to REAPER nor updates the
    // count, hence the explicit refresh.
    cueLists.setSelectedId(id, juce::dontSendNotification);
    refreshScopeCount();
    syncingSelection = before;
}

void RenumberCuesPanel::pushTrackSelection()
{
    const auto guid = selectedTrackGuid();
    // An empty chooser must not touch REAPER's track selection, so nothing is sent without a GUID.
    // The flag makes pullTrackSelection return at once should the selection change lead back into
    // the panel during the call.
    if (syncingSelection || guid.empty())
        return;
    syncingSelection = true;
    reader.selectOnlyTracks({guid});
    syncingSelection = false;
}

std::optional<RegionInfo> RenumberCuesPanel::cursorRegion() const
{
    return reader.regionAt(reader.readSelection().position);
}

// Works out the text from scratch on every call, since cues, cursor, time selection and item
// selection can change between two ticks. Without a chosen cue list, or when its track is missing
// from the snapshot, the text stays empty and clears the line.
void RenumberCuesPanel::refreshScopeCount()
{
    juce::String text;
    const auto guid = selectedTrackGuid();
    const auto snapshot = guid.empty() ? nullptr : cache.snapshot();
    if (const auto* track = snapshot == nullptr ? nullptr : findTrack(*snapshot, guid))
    {
        const auto total = static_cast<int>(track->items.size());
        switch (scopes.getSelectedId())
        {
        case selectedCues:
        {
            const auto items = reader.selectedItemGuids();
            // Only the cues of this track are looked up, so items selected on other tracks do not
            // raise the count.
            const auto chosen =
                std::count_if(track->items.begin(), track->items.end(),
                              [&items](const CueEvent& cue)
                              { return std::find(items.begin(), items.end(), cue.guid) != items.end(); });
            text = counted(StrId::renumberCuesCountSelected, static_cast<int>(chosen), total);
            break;
        }
        case regionAtCursor:
            // The region's name goes in last, after %1 and %2 are filled, so a name that itself
            // contains %1 is shown unchanged.
            if (const auto region = cursorRegion())
                text = counted(StrId::renumberCuesCountRegion,
                               countBetween(*track, region->start, region->end), total)
                           .replace("%3", juce::String(region->name));
            else
                text = tr(StrId::renumberCuesNoRegion);
            break;
        case timeSelection:
        {
            double start = 0.0;
            double end = 0.0;
            if (reader.timeSelection(start, end))
                text =
                    counted(StrId::renumberCuesCountTimeSelection, countBetween(*track, start, end), total);
            else
                text = tr(StrId::renumberCuesNoTimeSelection);
            break;
        }
        default:
            text = tr(StrId::renumberCuesCountAll).replace("%1", juce::String(total));
            break;
        }
    }
    // Compared with what the line shows, so a text that comes back after an empty line shows again.
    if (text != shownCount)
    {
        shownCount = text;
        count.setText(text, juce::dontSendNotification);
    }
}

// Fills in only what the choice restricts: the selected flag, or the from and to limits. For all
// cues the scope keeps the values it was constructed with.
bool RenumberCuesPanel::resolveScope(CueWriter::RenumberScope& scope)
{
    switch (scopes.getSelectedId())
    {
    case selectedCues:
        scope.selectedOnly = true;
        return true;
    case regionAtCursor:
        if (const auto region = cursorRegion())
        {
            scope.from = region->start;
            scope.to = region->end;
            return true;
        }
        report(WriteResult::failure(tr(StrId::renumberCuesNoRegion).toStdString()));
        return false;
    case timeSelection:
    {
        double start = 0.0;
        double end = 0.0;
        if (reader.timeSelection(start, end))
        {
            scope.from = start;
            scope.to = end;
            return true;
        }
        report(WriteResult::failure(tr(StrId::renumberCuesNoTimeSelection).toStdString()));
        return false;
    }
    default:
        return true;
    }
}

void RenumberCuesPanel::renumber()
{
    const auto guid = selectedTrackGuid();
    if (guid.empty())
    {
        showStatus(tr(StrId::renumberCuesNoCueLists), theme::error);
        return;
    }
    bool firstOk = false;
    bool stepOk = false;
    const auto start = parseOptionalNumber(firstNumber.getText(), firstOk);
    auto stepValue = parseOptionalNumber(step.getText(), stepOk);
    if (!firstOk || !stepOk || !start.has_value() || !stepValue.has_value())
    {
        showStatus(tr(StrId::commonInvalidNumber), theme::error);
        return;
    }
    // Resolved once, before the loop, so a retry keeps the same from and to limits even if the
    // cursor or the time selection has moved since.
    CueWriter::RenumberScope scope;
    if (!resolveScope(scope))
        return;

    WriteResult result;
    // Ends on success, on the fifth attempt or when the refusal carries no usable step; the
    // negated comparison also stops on NaN. If a step of 1 is refused with 0.1 suggested and the
    // user agrees, the second pass writes with 0.1 and the same first number.
    for (int attempt = 1;; ++attempt)
    {
        result = writer.renumberCues(guid, *start, *stepValue, scope);
        if (result.ok || attempt == maxAttempts || !(result.suggestedStep > 0.0))
            break;
        if (!askSmallerStep(result))
        {
            report(result);
            return;
        }
        stepValue = result.suggestedStep;
        step.setText(editableNumber(stepValue), juce::dontSendNotification);
    }
    showStatus(juce::String(result.message), result.ok ? theme::accent : theme::error);
    if (onResult)
        onResult(result);
}

bool RenumberCuesPanel::askSmallerStep(const WriteResult& refused) const
{
    const auto message = juce::String(refused.message) + "\n\n" +
                         tr(StrId::renumberCuesStepTooCoarseQuestion) + " " +
                         generalNotation(refused.suggestedStep) + "?";
    return dialogs::askChoice(tr(StrId::renumberCuesStepTooCoarse), message,
                              {tr(StrId::commonYes), tr(StrId::commonNo)}) == 0;
}

void RenumberCuesPanel::report(const WriteResult& result)
{
    showStatus(juce::String(result.message), theme::error);
    if (onResult)
        onResult(result);
}

void RenumberCuesPanel::showStatus(const juce::String& text, juce::Colour colour)
{
    status.show(text, colour, false);
}

void RenumberCuesPanel::timerCallback()
{
    // The old value of ticks is compared: four calls see 0 to 3 and only count up, the fifth sees
    // 4, starts again at 0 and reloads.
    if (ticks++ >= ticksPerReload - 1)
    {
        ticks = 0;
        reloadTracks();
    }
    // Follows the reload, so that a cue list just added is already in trackGuids when REAPER's
    // selection is matched against it.
    pullTrackSelection();
    refreshScopeCount();
}

void RenumberCuesPanel::paint(juce::Graphics& g)
{
    g.fillAll(theme::windowBackground);
}

void RenumberCuesPanel::resized()
{
    auto area = getLocalBounds().reduced(12);
    auto bottom = area.removeFromBottom(std::min(area.getHeight(), 24));
    status.setBounds(12, bottom.getY(), 202, bottom.getHeight());
    renumberCommand.setBounds(220, bottom.getY(), 96, bottom.getHeight());
    area.removeFromBottom(std::min(area.getHeight(), 18));

    const auto& metrics = formMetrics(*this);
    layoutFormRowFixed(nextFormRow(*this, area), cueListLabel, cueLists, 196, 104);
    layoutFormRowFixed(nextFormRow(*this, area), scopeLabel, scopes, 196, 104);
    // This line is placed by hand, not by nextFormRow, so its 18 pixels and the usual gap are
    // taken off the area explicitly; otherwise the number row would lie over it.
    count.setBounds(area.getX() + 110, area.getY(), std::max(0, area.getWidth() - 110), 18);
    area.removeFromTop(std::min(area.getHeight(), 18 + metrics.gap));

    auto row = nextFormRow(*this, area);
    auto left = row.removeFromLeft(std::min(row.getWidth(), 180));
    layoutFormRowFixed(left, firstNumberLabel, firstNumber, 70, 104);
    row.removeFromLeft(std::min(row.getWidth(), 14));
    layoutFormRowFixed(row, stepLabel, step, 70, 34);
}
} // namespace tvrn::ui
