/*
 * Turns a scope, an offset and one of two arrow buttons into a single writer.moveMarkers() call.
 * move() checks the offset first and then the bounds the scope needs; the first check that fails
 * is shown in the status line, and neither the writer nor onResult is reached. Past the checks,
 * the result goes to the status line and to onResult, whether the move succeeded or not. The timer
 * touches the region choice alone.
 */
#include "ui/tools/MoveMarkersContent.h"

#include "shared/Strings.h"
#include "ui/FormLayout.h"
#include "ui/Theme.h"
#include "ui/ValueFields.h"
#include "ui/tools/ToolStatusLine.h"

namespace tvrn::ui::dialogs
{
namespace
{
using i18n::StrId;
using i18n::tr;

constexpr int margin = 12;
constexpr int stripHeight = 24;
constexpr int arrowWidth = 70;
constexpr int gap = 6;
constexpr int labelWidth = 96;
constexpr int choiceWidth = 190;
constexpr int offsetWidth = 70;
} // namespace

MoveMarkersContent::MoveMarkersContent(ProjectReader& projectReader, ProjectWriter& projectWriter,
                                       ResultCallback resultCallback)
    : reader(projectReader), writer(projectWriter), onResult(std::move(resultCallback))
{
    markAsDialogContent(*this);
    addFormCaption(*this, scopeLabel, tr(StrId::moveMarkersScope));
    scopeChoice.setComponentID("scope");
    scopeChoice.addItem(tr(StrId::moveMarkersAll), allMarkers);
    scopeChoice.addItem(tr(StrId::moveMarkersSelected), selectedMarkers);
    scopeChoice.addItem(tr(StrId::moveMarkersInRegion), markersInRegion);
    scopeChoice.setSelectedId(allMarkers, juce::dontSendNotification);
    addAndMakeVisible(scopeChoice);

    addFormCaption(*this, regionLabel, tr(StrId::moveMarkersRegion));
    regionBox.setComponentID("region");
    addAndMakeVisible(regionBox);

    addFormCaption(*this, offsetLabel, tr(StrId::moveMarkersOffset));
    styleFormEditor(offset, *this);
    // 0 sets no length limit; the list only filters characters, so text such as "1-2" can still be
    // entered and parseOptionalNumber() has the last word in move().
    offset.setInputRestrictions(0, "-0123456789.,");
    offset.setComponentID("offset");
    offset.setText("2", juce::dontSendNotification);
    addAndMakeVisible(offset);

    back.setButtonText("<<<");
    back.setComponentID("back");
    back.onClick = [this] { move(-1); };
    forward.setButtonText(">>>");
    forward.setComponentID("forward");
    forward.onClick = [this] { move(1); };
    addAndMakeVisible(back);
    addAndMakeVisible(forward);

    styleToolStatusLine(status);
    addAndMakeVisible(status);

    setSize(width, height);
    // Fills the region choice before the first tick, which comes a second after startTimer.
    regions.update(reader.listRegions());
    startTimer(tickMs);
}

MoveMarkersContent::~MoveMarkersContent()
{
    stopTimer();
}

void MoveMarkersContent::showFailure(StrId message)
{
    status.show(tr(message), theme::error, false);
}

void MoveMarkersContent::move(int direction)
{
    bool ok = false;
    const auto seconds = parseOptionalNumber(offset.getText(), ok);
    // An offset is required: a parse that succeeds without a value is refused too.
    if (!ok || !seconds)
        return showFailure(StrId::commonInvalidNumber);

    // All markers go with empty bounds and region index 0; both other scopes become MarkersInRange
    // and differ only in where the bounds come from and, for a region, in its number.
    auto scope = MarkerMoveScope::AllMarkers;
    std::optional<double> from, to;
    int regionIndex = 0;
    if (scopeChoice.getSelectedId() == selectedMarkers)
    {
        // No marker selection can be read from REAPER: the markers inside the time selection are
        // the ones the user has picked out in the arrange view.
        double start = 0.0;
        double end = 0.0;
        if (!reader.timeSelection(start, end))
            return showFailure(StrId::moveMarkersNoTimeSelection);
        scope = MarkerMoveScope::MarkersInRange;
        from = start;
        to = end;
    }
    else if (scopeChoice.getSelectedId() == markersInRegion)
    {
        const auto region = regions.chosen();
        if (!region)
            return showFailure(StrId::moveMarkersNoRegion);
        scope = MarkerMoveScope::MarkersInRange;
        from = region->start;
        to = region->end;
        regionIndex = region->number;
    }

    // The sign of the offset counts as well: 2 with "<<<" gives -2.0 seconds, while -2 with "<<<"
    // gives +2.0.
    const auto result = writer.moveMarkers(scope, direction * *seconds, from, to, regionIndex);
    showResult(status, result);
    if (onResult)
        onResult(result);
}

void MoveMarkersContent::timerCallback()
{
    regions.update(reader.listRegions());
}

void MoveMarkersContent::resized()
{
    auto area = getLocalBounds().reduced(margin);
    auto strip = area.removeFromBottom(std::min(area.getHeight(), stripHeight));
    area.removeFromBottom(std::min(area.getHeight(), gap));
    forward.setBounds(strip.removeFromRight(std::min(strip.getWidth(), arrowWidth)));
    strip.removeFromRight(std::min(strip.getWidth(), gap));
    back.setBounds(strip.removeFromRight(std::min(strip.getWidth(), arrowWidth)));
    strip.removeFromRight(std::min(strip.getWidth(), gap));
    // The arrows are taken from the right, forward first, so back ends up on its left. The status
    // line keeps 400 - 24 - 2 * (70 + 6) = 224 pixels.
    status.setBounds(strip);

    layoutFormRowFixed(nextFormRow(*this, area), scopeLabel, scopeChoice, choiceWidth, labelWidth);
    layoutFormRowFixed(nextFormRow(*this, area), regionLabel, regionBox, choiceWidth, labelWidth);
    layoutFormRowFixed(nextFormRow(*this, area), offsetLabel, offset, offsetWidth, labelWidth);
}
} // namespace tvrn::ui::dialogs
