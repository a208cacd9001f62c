/*
 * Builds the View section and keeps its clock text in step with the chosen source, frame rate,
 * cursor position, region and LTC reading. A user's choice arrives through a box's onChange, which
 * first updates the panel and then runs the owner's callback. The setters change the boxes without
 * notification and therefore repeat the needed panel updates themselves. Position, region and
 * reading are stored, so that a change of source or rate can redraw the clock at once. Two GUID
 * lists run parallel to the items of their boxes.
 */
#include "ui/ViewPanel.h"

#include "shared/Strings.h"
#include "ui/ClockTime.h"
#include "ui/FormLayout.h"
#include "ui/Theme.h"
#include "ui/ValueFields.h"

#include <algorithm>

namespace tvrn::ui
{
namespace
{
using i18n::StrId;
using i18n::tr;

constexpr int fieldWidth = 205;
constexpr int labelWidth = 78;

void styleCaption(juce::Label& label, juce::Colour colour)
{
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, colour);
    // Clicks on a caption go through to the panel beneath it.
    label.setInterceptsMouseClicks(false, false);
}

// The last item whose GUID equals guid, else the first.
int idOf(const std::vector<std::string>& guids, const std::string& guid)
{
    // Ids are the index plus one, because a ComboBox uses 0 for "nothing selected". A GUID at
    // index 2 gives id 3; an unknown one gives id 1, the "none" entry.
    int id = 1;
    for (std::size_t i = 0; i < guids.size(); ++i)
        if (guids[i] == guid)
            id = static_cast<int>(i) + 1;
    return id;
}

// The reverse of idOf. Id 0, or one past the list, gives the empty string, which also stands for
// the "none" entry.
std::string guidOf(const std::vector<std::string>& guids, int id)
{
    return id >= 1 && id <= static_cast<int>(guids.size()) ? guids[static_cast<std::size_t>(id) - 1]
                                                           : std::string();
}
} // namespace

ViewPanel::ViewPanel()
{
    addControls();
    wire();
}

void ViewPanel::addControls()
{
    header.setText(tr(StrId::viewHeader), juce::dontSendNotification);
    styleSectionHeader(header);
    const std::pair<juce::Label*, juce::String> labels[] = {{&filterLabel, tr(StrId::viewFilter)},
                                                            {&clockLabel, tr(StrId::viewClock)},
                                                            {&frameRateLabel, tr(StrId::viewFramerate)},
                                                            {&ltcLabel, "LTC Track"}};
    for (const auto& [label, text] : labels)
    {
        label->setText(text, juce::dontSendNotification);
        styleFormLabel(*label);
    }
    // Each id is the Filter value plus one; filter() and setFilter() depend on it.
    filterBox.addItem(tr(StrId::viewFilterAll), 1);
    filterBox.addItem(tr(StrId::viewFilterInRegion), 2);
    filterBox.addItem(tr(StrId::viewFilterForTimecode), 3);
    filterBox.setSelectedId(1, juce::dontSendNotification);
    timecodeBox.addItem(tr(StrId::commonNoTimecode), 1);
    timecodeBox.setSelectedId(1, juce::dontSendNotification);
    // The project entry is listed first, yet the ids still follow ClockSource plus one. The
    // preselected id 2 is therefore ProjectTime.
    clockBox.addItem(tr(StrId::viewClockProject), 2);
    clockBox.addItem(tr(StrId::viewClockRegion), 1);
    clockBox.addItem(tr(StrId::viewClockTimecode), 3);
    clockBox.setSelectedId(2, juce::dontSendNotification);
    for (std::size_t i = 0; i < clock::frameRates.size(); ++i)
        frameRateBox.addItem(clock::frameRateText(clock::frameRates[i]), static_cast<int>(i) + 1);
    // No onChange runs here, so frameRate keeps its initial value from the class; that value has
    // to agree with the rate at id 2.
    frameRateBox.setSelectedId(2, juce::dontSendNotification);
    ltcBox.addItem("No LTC Reader track", 1);
    ltcBox.setSelectedId(1, juce::dontSendNotification);

    clock.setFont(theme::fonts::clock());
    clock.getProperties().set(fontSetProperty, 1);
    clock.setJustificationType(juce::Justification::centred);
    clock.setColour(juce::Label::textColourId, theme::clockText);
    clock.setText(clock::noTime, juce::dontSendNotification);
    styleCaption(ltcCaption, theme::mutedText);
    styleCaption(regionCaption, theme::text);
    regionCaption.setText(tr(StrId::viewNoRegion), juce::dontSendNotification);

    for (juce::Component* child : std::initializer_list<juce::Component*>{
             &header, &filterLabel, &filterBox, &clockLabel, &clockBox, &frameRateLabel, &frameRateBox,
             &ltcLabel, &ltcBox, &clock, &regionCaption})
        addAndMakeVisible(child);
    // These two start hidden. showTimecodeChoice and refreshClockText turn them on, and resized
    // gives them room only while they are visible.
    addChildComponent(timecodeBox);
    addChildComponent(ltcCaption);
}

void ViewPanel::wire()
{
    filterBox.onChange = [this]
    {
        // The panel is brought up to date before the callback, so an owner that reads it from
        // there sees the new state.
        showTimecodeChoice(filter() == ForTimecode);
        if (onFilterChanged)
            onFilterChanged(filter());
    };
    timecodeBox.onChange = [this]
    {
        if (onTimecodeFilterChanged)
            onTimecodeFilterChanged(filterTimecodeGuid());
    };
    clockBox.onChange = [this]
    {
        refreshClockText();
        if (onClockSourceChanged)
            onClockSourceChanged(clockSource());
    };
    frameRateBox.onChange = [this]
    {
        // The clock text is formatted with the stored rate, so it must be replaced before the
        // refresh.
        frameRate = selectedFrameRate();
        refreshClockText();
        if (onFrameRateChanged)
            onFrameRateChanged(frameRate);
    };
    ltcBox.onChange = [this]
    {
        if (onLtcTrackChanged)
            onLtcTrackChanged(guidOf(ltcTrackGuids, ltcBox.getSelectedId()));
    };
}

ViewPanel::Filter ViewPanel::filter() const
{
    const int id = filterBox.getSelectedId();
    // Id 3 gives 2, ForTimecode; id 0, nothing selected, falls back to All.
    return id < 2 ? All : static_cast<Filter>(id - 1);
}

ViewPanel::ClockSource ViewPanel::clockSource() const
{
    const int id = clockBox.getSelectedId();
    // With nothing selected the source is RegionTime.
    return id < 2 ? RegionTime : static_cast<ClockSource>(id - 1);
}

void ViewPanel::setFilter(Filter value)
{
    filterBox.setSelectedId(static_cast<int>(value) + 1, juce::dontSendNotification);
    // The silent selection above does not run onChange, so the timecode row is shown or hidden
    // here.
    showTimecodeChoice(filterBox.getSelectedId() == 3);
}

void ViewPanel::setClockSource(ClockSource value)
{
    clockBox.setSelectedId(static_cast<int>(value) + 1, juce::dontSendNotification);
    refreshClockText();
}

double ViewPanel::selectedFrameRate() const
{
    // With nothing selected the id is 0, which is raised to 1 and gives the first rate.
    const int id = std::clamp(frameRateBox.getSelectedId(), 1, static_cast<int>(clock::frameRates.size()));
    return clock::frameRates[static_cast<std::size_t>(id) - 1];
}

int ViewPanel::frameRateIndex() const
{
    return std::clamp(frameRateBox.getSelectedId() - 1, 0, static_cast<int>(clock::frameRates.size()) - 1);
}

void ViewPanel::setFrameRateIndex(int index)
{
    // A negative index picks the first rate and one past the end the last.
    const int clamped = std::clamp(index, 0, static_cast<int>(clock::frameRates.size()) - 1);
    frameRateBox.setSelectedId(clamped + 1, juce::dontSendNotification);
    frameRate = selectedFrameRate();
    refreshClockText();
}

std::string ViewPanel::filterTimecodeGuid() const
{
    return guidOf(timecodeGuids, timecodeBox.getSelectedId());
}

void ViewPanel::setTimecodes(const std::vector<Timecode>& timecodes)
{
    // Must be read before the box and the list are cleared, or the user's choice would be lost.
    const std::string remembered = filterTimecodeGuid();
    timecodeBox.clear(juce::dontSendNotification);
    // The empty string at index 0 pairs with the "no timecode" item at id 1.
    timecodeGuids.assign(1, std::string());
    timecodeBox.addItem(tr(StrId::commonNoTimecode), 1);
    for (const auto& timecode : timecodes)
    {
        // The GUID goes in first, so the new size is the item's id: the first timecode makes the
        // size 2 and gets id 2.
        timecodeGuids.push_back(timecode.guid);
        timecodeBox.addItem(displayNumber(timecode.number) + " - " +
                                juce::String::fromUTF8(timecode.name.c_str()),
                            static_cast<int>(timecodeGuids.size()));
    }
    // An empty choice goes straight to id 1, since idOf would prefer a later entry with an empty
    // GUID. If the remembered timecode is gone, the choice also becomes id 1, and no callback
    // tells the owner.
    timecodeBox.setSelectedId(remembered.empty() ? 1 : idOf(timecodeGuids, remembered),
                              juce::dontSendNotification);
}

// Unlike setTimecodes, this takes the selection from the caller and does not keep the earlier one.
// A GUID that is not among the choices selects the "none" entry silently.
void ViewPanel::setLtcReaderTracks(const std::vector<std::pair<std::string, std::string>>& choices,
                                   const std::string& selectedGuid)
{
    ltcBox.clear(juce::dontSendNotification);
    ltcTrackGuids.assign(1, std::string());
    ltcBox.addItem("No LTC Reader track", 1);
    for (const auto& [guid, label] : choices)
    {
        ltcTrackGuids.push_back(guid);
        ltcBox.addItem(juce::String::fromUTF8(label.c_str()), static_cast<int>(ltcTrackGuids.size()));
    }
    ltcBox.setSelectedId(selectedGuid.empty() ? 1 : idOf(ltcTrackGuids, selectedGuid),
                         juce::dontSendNotification);
}

void ViewPanel::setPosition(double seconds, const std::optional<RegionInfo>& regionAtCursor)
{
    // Both values are stored before the refresh, which computes the region time from them.
    position = seconds;
    region = regionAtCursor;
    const juce::String caption =
        region ? juce::String::fromUTF8(region->name.c_str()) : tr(StrId::viewNoRegion);
    if (regionCaption.getText() != caption)
        regionCaption.setText(caption, juce::dontSendNotification);
    refreshClockText();
}

void ViewPanel::setLtcTimecode(const std::optional<LtcTimecode>& reading)
{
    ltc = reading;
    const juce::String caption =
        ltc ? "LTC Track: " + juce::String::fromUTF8(ltc->text.c_str()) : juce::String();
    if (ltcCaption.getText() != caption)
        ltcCaption.setText(caption, juce::dontSendNotification);
    refreshClockText();
}

void ViewPanel::showTimecodeChoice(bool shown)
{
    if (timecodeBox.isVisible() == shown)
        return;
    // Changing visibility does not lay the panel out again, so resized is called to open or close
    // the row.
    timecodeBox.setVisible(shown);
    resized();
}

void ViewPanel::refreshClockText()
{
    // This placeholder stays when region time is chosen without a region, or LTC without a
    // reading.
    juce::String text = clock::noTime;
    const bool ltcShown = clockSource() == Ltc;
    // The caption takes a row of its own, so the layout is redone, but only when its visibility
    // really changes.
    if (ltcCaption.isVisible() != ltcShown)
    {
        ltcCaption.setVisible(ltcShown);
        resized();
    }
    if (clockSource() == ProjectTime)
        text = clock::formatClock(position, frameRate);
    else if (clockSource() == RegionTime && region)
        text = clock::formatClock(position - region->start, frameRate);
    else if (clockSource() == Ltc && ltc)
        text = clock::formatLtc(*ltc);
    // Set only on change: the tick runs at up to 125 Hz.
    if (clock.getText() != text)
        clock.setText(text, juce::dontSendNotification);
}

void ViewPanel::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    // The rule lies directly under the header, whose height resized limits to 24 in the same way.
    drawHorizontalRule(
        g, {bounds.getX(), bounds.getY() + std::min(24, bounds.getHeight()), bounds.getWidth(), 5});
}

void ViewPanel::resized()
{
    // Rows are cut from the top of area in display order, so moving a call moves its row. Heights
    // are capped at what is left; in a panel too short, the lower rows shrink to nothing.
    auto area = getLocalBounds();
    const int headerHeight = std::min(24, area.getHeight());
    header.setBounds(area.removeFromTop(headerHeight));
    area.removeFromTop(std::min(10, area.getHeight()));
    layoutFormRowFixed(nextFormRow(*this, area), filterLabel, filterBox, fieldWidth, labelWidth);
    if (timecodeBox.isVisible())
    {
        auto row = nextFormRow(*this, area);
        // This box has no label, so the space at its left stays blank.
        row.removeFromLeft(std::min(83, row.getWidth()));
        timecodeBox.setBounds(row.withWidth(std::min(fieldWidth, row.getWidth())));
    }
    layoutFormRowFixed(nextFormRow(*this, area), clockLabel, clockBox, fieldWidth, labelWidth);
    layoutFormRowFixed(nextFormRow(*this, area), frameRateLabel, frameRateBox, fieldWidth, labelWidth);
    layoutFormRowFixed(nextFormRow(*this, area), ltcLabel, ltcBox, fieldWidth, labelWidth);
    area.removeFromTop(std::min(10, area.getHeight()));
    clock.setBounds(area.removeFromTop(std::min(49, area.getHeight())));
    // While hidden, the caption uses no height and the region caption moves up by 18.
    ltcCaption.setBounds(ltcCaption.isVisible() ? area.removeFromTop(std::min(18, area.getHeight()))
                                                : juce::Rectangle<int>());
    regionCaption.setBounds(area.removeFromTop(std::min(18, area.getHeight())));
}
} // namespace tvrn::ui
