/*
 * Runs one form in two directions, fixed at construction by markersToCues. Each tick refills the
 * choices when the project's tracks or regions have changed and then lets a single selected REAPER
 * track set the cue list; a cue list the user picks goes the other way and selects its track. A
 * cue list's id is its index plus one, and convert() turns that id back into a guid, and a chosen
 * region into bounds, before it calls the writer.
 */
#include "ui/tools/ConvertMarkersContent.h"

#include "shared/Strings.h"
#include "ui/FormLayout.h"
#include "ui/Theme.h"
#include "ui/tools/ToolStatusLine.h"
#include "ui/tools/TrackChoices.h"

#include <algorithm>

namespace tvrn::ui::dialogs
{
namespace
{
using i18n::StrId;
using i18n::tr;

constexpr int margin = 12;
constexpr int stripHeight = 24;
constexpr int convertWidth = 110;
constexpr int gap = 6;
constexpr int labelWidth = 96;
constexpr int fieldWidth = 200;
constexpr int toggleIndent = 102;
} // namespace

ConvertMarkersContent::ConvertMarkersContent(ProjectReader& projectReader, ProjectWriter& projectWriter,
                                             bool toCues, ResultCallback resultCallback)
    : reader(projectReader), writer(projectWriter), cache(projectReader.reaperApi(), projectReader),
      markersToCues(toCues), onResult(std::move(resultCallback))
{
    markAsDialogContent(*this);
    addFormCaption(*this, cueListLabel, tr(StrId::convertMarkersCueList));
    cueListChoice.setComponentID("cueList");
    cueListChoice.onChange = [this] { cueListChosen(); };
    addAndMakeVisible(cueListChoice);

    addFormCaption(*this, rangeLabel, tr(StrId::convertMarkersRange));
    rangeChoice.setComponentID("range");
    rangeChoice.addItem(tr(StrId::convertMarkersWholeProject), wholeProject);
    rangeChoice.addItem(tr(StrId::convertMarkersRegion), inRegion);
    rangeChoice.setSelectedId(wholeProject, juce::dontSendNotification);
    addAndMakeVisible(rangeChoice);

    addFormCaption(*this, regionLabel, tr(StrId::convertMarkersRegion));
    regionBox.setComponentID("region");
    addAndMakeVisible(regionBox);

    replace.setButtonText(tr(StrId::convertMarkersReplace));
    replace.setComponentID("replace");
    addChildComponent(replace);
    // Shown only for markers into cues; the other direction passes no replace flag and resized()
    // gives the toggle no row.
    replace.setVisible(markersToCues);

    convertButton.setButtonText(tr(StrId::convertMarkersConvert));
    convertButton.setComponentID("convert");
    convertButton.onClick = [this] { convert(); };
    addAndMakeVisible(convertButton);

    styleToolStatusLine(status);
    addAndMakeVisible(status);

    setSize(width, height);
    // The first tick comes a second after startTimer, so the choices are filled here first.
    reload();
    startTimer(tickMs);
}

ConvertMarkersContent::~ConvertMarkersContent()
{
    stopTimer();
}

void ConvertMarkersContent::reload()
{
    const auto snapshot = cache.snapshot();
    auto lists = collectTracks(*snapshot, true);
    // Refilling drops the user's choice and goes back to the first entry, so it is done only when
    // the guids or their order differ. The box is changed silently: a notification would run
    // cueListChosen() and select a track in REAPER.
    if (lists.guids != cueListGuids)
    {
        cueListGuids = std::move(lists.guids);
        cueListChoice.clear(juce::dontSendNotification);
        for (int i = 0; i < lists.names.size(); ++i)
            cueListChoice.addItem(lists.names[i], i + 1);
        if (!cueListGuids.empty())
            cueListChoice.setSelectedId(1, juce::dontSendNotification);
    }
    regions.update(reader.listRegions());
}

void ConvertMarkersContent::followSelection()
{
    if (syncing)
        return;
    const auto selected = reader.selectedTrackGuids();
    // With none or several tracks selected there is no single one to follow, and the choice stays
    // as it is.
    if (selected.size() != 1)
        return;
    const auto found = std::find(cueListGuids.begin(), cueListGuids.end(), selected.front());
    if (found == cueListGuids.end())
        return;
    const int id = static_cast<int>(found - cueListGuids.begin()) + 1;
    if (cueListChoice.getSelectedId() == id)
        return;
    syncing = true;
    cueListChoice.setSelectedId(id, juce::dontSendNotification);
    syncing = false;
}

// Selecting the track in REAPER also keeps the next tick from undoing the choice, since
// followSelection() would otherwise return to the track selected before. syncing is held meanwhile
// so that a nested followSelection() does nothing.
void ConvertMarkersContent::cueListChosen()
{
    const int id = cueListChoice.getSelectedId();
    if (syncing || id < 1 || id > static_cast<int>(cueListGuids.size()))
        return;
    syncing = true;
    reader.selectOnlyTracks({cueListGuids[static_cast<size_t>(id - 1)]});
    syncing = false;
}

void ConvertMarkersContent::timerCallback()
{
    reload();
    followSelection();
}

void ConvertMarkersContent::showFailure(StrId message)
{
    status.show(tr(message), theme::error, false);
}

void ConvertMarkersContent::convert()
{
    const int id = cueListChoice.getSelectedId();
    // The id is 0 while the choice is empty. Refusals here and below show only in the status line:
    // the writer and onResult are not reached.
    if (id < 1 || id > static_cast<int>(cueListGuids.size()))
        return showFailure(StrId::convertMarkersNoCueLists);
    const auto& trackGuid = cueListGuids[static_cast<size_t>(id - 1)];
    // Both stay empty for the whole project; a region from 10.0 to 20.5 sends exactly those two
    // bounds.
    std::optional<double> from, to;
    if (rangeChoice.getSelectedId() == inRegion)
    {
        const auto region = regions.chosen();
        if (!region)
            return showFailure(StrId::moveMarkersNoRegion);
        from = region->start;
        to = region->end;
    }
    const auto result = markersToCues
                            ? writer.convertMarkersToCues(trackGuid, from, to, replace.getToggleState())
                            : writer.convertCuesToMarkers(trackGuid, from, to);
    showResult(status, result);
    if (onResult)
        onResult(result);
}

void ConvertMarkersContent::resized()
{
    auto area = getLocalBounds().reduced(margin);
    auto strip = area.removeFromBottom(std::min(area.getHeight(), stripHeight));
    area.removeFromBottom(std::min(area.getHeight(), gap));
    convertButton.setBounds(strip.removeFromRight(std::min(strip.getWidth(), convertWidth)));
    strip.removeFromRight(std::min(strip.getWidth(), gap));
    // The status line gets what the button leaves: 420 - 24 - 110 - 6 = 280 pixels.
    status.setBounds(strip);

    layoutFormRowFixed(nextFormRow(*this, area), cueListLabel, cueListChoice, fieldWidth, labelWidth);
    layoutFormRowFixed(nextFormRow(*this, area), rangeLabel, rangeChoice, fieldWidth, labelWidth);
    layoutFormRowFixed(nextFormRow(*this, area), regionLabel, regionBox, fieldWidth, labelWidth);
    if (markersToCues)
        replace.setBounds(nextFormRow(*this, area).withTrimmedLeft(toggleIndent));
}
} // namespace tvrn::ui::dialogs
