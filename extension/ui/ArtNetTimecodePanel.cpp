/*
 * Builds the settings form, turns its controls into a Config and hands that to the apply handler.
 * The constructor fills the controls from the opened settings before it attaches the change
 * handlers. From then on, user edits run through apply, which reads the controls with shownConfig
 * and shownLtcTrack and drops the call when nothing differs from the last settings handed back. A
 * timer separately polls the timecode source for the clock. Chooser ids start at 1, so the code
 * shifts between ids and zero-based indexes throughout.
 */
#include "ui/ArtNetTimecodePanel.h"

#include "ui/FormLayout.h"
#include "ui/Theme.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace tvrn::ui
{
namespace
{
// The order must match the frame rate items added in fillControls, because item id minus 1 is the
// index here.
constexpr std::array<double, 4> frameRates{24.0, 25.0, 29.97, 30.0};
constexpr const char* localhost = "127.0.0.1";
constexpr const char* emptyClock = "--:--:--:--";
// These ids must match the order of the mode items, which fillControls numbers from 1.
constexpr int modeBroadcast = 1;
constexpr int modeUnicast = 2;
constexpr int modeLocalhost = 3;

int frameRateId(double rate)
{
    // The tolerance of 0.01 keeps 29.97 and 30 apart, which differ by 0.03, yet accepts 30000/1001
    // as 29.97. A rate that matches none, such as 23.976, is shown as id 2, 25 fps.
    for (int index = 3; index >= 0; --index)
        if (std::abs(rate - frameRates[static_cast<std::size_t>(index)]) < 0.01)
            return index + 1;
    return 2;
}

int modeId(const ArtNetTimecodeSender::Config& config)
{
    if (!config.broadcast && config.unicastAddress == localhost)
        return modeLocalhost;
    return config.broadcast ? modeBroadcast : modeUnicast;
}

juce::String text(const std::string& value)
{
    return juce::String::fromUTF8(value.c_str());
}

juce::String clockText(const std::optional<ArtNetTimecode>& time)
{
    if (!time)
        return emptyClock;
    // Room for the widest output: four ints of up to 11 characters, three colons and the
    // terminator make 48.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d:%02d", time->hours, time->minutes, time->seconds,
                  time->frames);
    return buffer;
}
} // namespace

ArtNetTimecodePanel::ArtNetTimecodePanel(Config config, std::vector<NetworkInterface> activeInterfaces,
                                         std::vector<LtcTrackChoice> tracks, std::string ltcTrackGuid,
                                         ApplyHandler applyHandler, TimecodeSource timecode)
    : initialConfig(std::move(config)), appliedConfig(initialConfig),
      appliedLtcTrackGuid(std::move(ltcTrackGuid)), interfaces(std::move(activeInterfaces)),
      ltcTracks(std::move(tracks)), onApply(std::move(applyHandler)), currentTimecode(std::move(timecode))
{
    title.setText("Art-Net Timecode", juce::dontSendNotification);
    styleSectionHeader(title);
    addAndMakeVisible(title);
    addRow(senderLabel, "Sender", sender, "sender");
    addRow(modeLabel, "Mode", mode, "mode");
    addRow(interfaceLabel, "Network Interface", interfaceChoice, "interface");
    addRow(targetLabel, "Unicast Target", target, "target");
    addRow(sourceLabel, "Clock Source", source, "source");
    addRow(rateLabel, "Frame Rate", frameRate, "frameRate");
    addRow(ltcLabel, "LTC Reader Track", ltcTrack, "ltcTrack");
    styleFormEditor(target, *this);
    // 15 characters fit the longest dotted address, 255.255.255.255. The filter limits characters
    // only; it does not check that the text forms an address.
    target.setInputRestrictions(15, "0123456789.");

    status.setComponentID("status");
    status.setColour(juce::Label::textColourId, theme::mutedText);
    addAndMakeVisible(status);
    heading.setText("Currently Sending", juce::dontSendNotification);
    styleSectionHeader(heading);
    addAndMakeVisible(heading);
    clock.setComponentID("clock");
    clock.setFont(theme::fonts::clock());
    clock.setColour(juce::Label::textColourId, theme::clockText);
    clock.setJustificationType(juce::Justification::centred);
    clock.getProperties().set(fontSetProperty, 1);
    clock.setText(emptyClock, juce::dontSendNotification);
    addAndMakeVisible(clock);

    fillControls();
    for (auto* choice : {&sender, &interfaceChoice, &source, &frameRate, &ltcTrack})
        choice->onChange = [this] { apply(); };
    mode.onChange = [this]
    {
        updateModeVisibility();
        apply();
    };
    // Return and a later loss of focus both apply the same text; the second call ends at
    // sameAsApplied.
    target.onReturnKey = [this] { apply(); };
    target.onFocusLost = [this] { apply(); };

    updateModeVisibility();
    // 33 ms gives about 30 clock updates a second.
    startTimer(33);
    setSize(defaultWidth, defaultHeight);
}

ArtNetTimecodePanel::~ArtNetTimecodePanel()
{
    stopTimer();
}

void ArtNetTimecodePanel::addRow(juce::Label& label, const juce::String& caption, juce::Component& field,
                                 const char* id)
{
    label.setText(caption, juce::dontSendNotification);
    styleFormLabel(label);
    field.setComponentID(id);
    addAndMakeVisible(label);
    addAndMakeVisible(field);
}

// Filled without change notifications: opening must not hand back settings the user did not choose.
void ArtNetTimecodePanel::fillControls()
{
    sender.addItemList({"Off", "On"}, 1);
    sender.setSelectedId(initialConfig.enabled ? 2 : 1, juce::dontSendNotification);
    mode.addItemList({"Broadcast", "Unicast", "Localhost"}, 1);
    mode.setSelectedId(modeId(initialConfig), juce::dontSendNotification);

    // 0 means that no listed interface has the opened bind address; real ids start at 1.
    int chosen = 0;
    for (std::size_t index = 0; index < interfaces.size(); ++index)
    {
        const auto& entry = interfaces[index];
        interfaceChoice.addItem(text(entry.name) + " - " + text(entry.address) + " - Broadcast " +
                                    text(entry.broadcastAddress),
                                static_cast<int>(index) + 1);
        if (entry.address == initialConfig.bindAddress)
            chosen = static_cast<int>(index) + 1;
    }
    const bool localhostMode = modeId(initialConfig) == modeLocalhost;
    // An extra item is needed when the opened binding is not in the list, or is empty and so means
    // every interface. Localhost mode needs none because its chooser is hidden, and with neither
    // interfaces nor a bind address the placeholder below is enough.
    if (chosen == 0 && !localhostMode && !(interfaces.empty() && initialConfig.bindAddress.empty()))
    {
        keepsOpenedInterface = true;
        const auto caption = initialConfig.bindAddress.empty()
                                 ? juce::String("Every interface")
                                 : text(initialConfig.bindAddress) + " - not active";
        interfaceChoice.addItem(caption, keptInterfaceId());
        chosen = keptInterfaceId();
    }
    // This placeholder takes id 1 while interfaces is empty and keepsOpenedInterface is false, so
    // shownConfig matches neither branch and leaves both addresses empty.
    if (interfaceChoice.getNumItems() == 0)
        interfaceChoice.addItem("No active IPv4 interface", 1);
    // In Localhost mode chosen can still be 0; the first entry is then preselected and takes
    // effect if the user switches to another mode.
    interfaceChoice.setSelectedId(chosen == 0 ? 1 : chosen, juce::dontSendNotification);

    target.setText(initialConfig.unicastAddress.empty() ? "2.0.0.1" : text(initialConfig.unicastAddress),
                   juce::dontSendNotification);
    source.addItemList({"Project Time", "Region Time", "Timecode"}, 1);
    source.setSelectedId(initialConfig.source + 1, juce::dontSendNotification);
    frameRate.addItemList({"24 fps", "25 fps", "29.97 fps", "30 fps"}, 1);
    frameRate.setSelectedId(frameRateId(initialConfig.frameRate), juce::dontSendNotification);

    ltcTrack.addItem("No LTC Reader track", 1);
    // Id 1 stands for no track, so the track at index 0 has id 2. A GUID that is not in the list
    // leaves the chooser on id 1.
    int ltcId = 1;
    for (std::size_t index = 0; index < ltcTracks.size(); ++index)
    {
        ltcTrack.addItem(text(ltcTracks[index].label), static_cast<int>(index) + 2);
        if (ltcTracks[index].trackGuid == appliedLtcTrackGuid)
            ltcId = static_cast<int>(index) + 2;
    }
    ltcTrack.setSelectedId(ltcId, juce::dontSendNotification);
}

int ArtNetTimecodePanel::keptInterfaceId() const
{
    // The id after the last listed interface: with three interfaces using 1 to 3, the kept item is
    // 4.
    return static_cast<int>(interfaces.size()) + 1;
}

ArtNetTimecodePanel::Config ArtNetTimecodePanel::shownConfig() const
{
    Config next;
    next.enabled = sender.getSelectedId() == 2;
    next.broadcast = mode.getSelectedId() == modeBroadcast;
    // With nothing selected the id is 0; the clamps here and on the next line turn that into
    // source 0 and the first frame rate instead of a negative index.
    next.source = juce::jmax(0, source.getSelectedId() - 1);
    next.frameRate = frameRates[static_cast<std::size_t>(juce::jlimit(1, 4, frameRate.getSelectedId()) - 1)];
    next.bindAddress.clear();
    next.broadcastAddress.clear();
    // Localhost ignores the interface chooser and the target field. Setting the unicast address,
    // with broadcast already false, is what lets modeId recognise the mode later.
    if (mode.getSelectedId() == modeLocalhost)
    {
        next.bindAddress = localhost;
        next.unicastAddress = localhost;
        return next;
    }
    const int id = interfaceChoice.getSelectedId();
    // The kept item returns the opened addresses unchanged, including an empty bind address,
    // rather than its caption.
    if (keepsOpenedInterface && id == keptInterfaceId())
    {
        next.bindAddress = initialConfig.bindAddress;
        next.broadcastAddress = initialConfig.broadcastAddress;
    }
    else if (id >= 1 && id <= static_cast<int>(interfaces.size()))
    {
        next.bindAddress = interfaces[static_cast<std::size_t>(id - 1)].address;
        next.broadcastAddress = interfaces[static_cast<std::size_t>(id - 1)].broadcastAddress;
    }
    // The target is read in Broadcast mode too, although it is hidden there, so the typed address
    // survives a change of mode.
    next.unicastAddress = target.getText().trim().toStdString();
    return next;
}

std::string ArtNetTimecodePanel::shownLtcTrack() const
{
    const int id = ltcTrack.getSelectedId();
    if (id >= 2 && id - 2 < static_cast<int>(ltcTracks.size()))
        return ltcTracks[static_cast<std::size_t>(id - 2)].trackGuid;
    return {};
}

// The frame rate is compared with a tolerance, so an opened 30000/1001 equals the 29.97 that the
// chooser yields and does not count as a change.
bool ArtNetTimecodePanel::sameAsApplied(const Config& next, const std::string& track) const
{
    return next.enabled == appliedConfig.enabled && next.broadcast == appliedConfig.broadcast &&
           next.bindAddress == appliedConfig.bindAddress &&
           next.broadcastAddress == appliedConfig.broadcastAddress &&
           next.unicastAddress == appliedConfig.unicastAddress && next.source == appliedConfig.source &&
           std::abs(next.frameRate - appliedConfig.frameRate) < 0.001 && track == appliedLtcTrackGuid;
}

void ArtNetTimecodePanel::apply()
{
    const auto next = shownConfig();
    const auto track = shownLtcTrack();
    if (sameAsApplied(next, track))
        return;
    // Recorded before the handler runs and kept even if it fails. A focus loss during or after the
    // call then finds no difference, and failed settings are handed back again only after
    // something changes.
    appliedConfig = next;
    appliedLtcTrackGuid = track;
    const auto failure = onApply ? onApply(next, track) : std::string();
    if (!failure.empty())
    {
        status.setColour(juce::Label::textColourId, theme::error);
        status.setText("Art-Net Timecode failed: " + text(failure), juce::dontSendNotification);
        return;
    }
    status.setColour(juce::Label::textColourId, theme::mutedText);
    status.setText(next.enabled ? "Art-Net Timecode enabled" : "Art-Net Timecode disabled",
                   juce::dontSendNotification);
}

void ArtNetTimecodePanel::updateModeVisibility()
{
    const int id = mode.getSelectedId();
    for (juce::Component* part :
         {static_cast<juce::Component*>(&targetLabel), static_cast<juce::Component*>(&target)})
        part->setVisible(id == modeUnicast);
    for (juce::Component* part :
         {static_cast<juce::Component*>(&interfaceLabel), static_cast<juce::Component*>(&interfaceChoice)})
        part->setVisible(id != modeLocalhost);
    // Changing a child's visibility does not lay out the panel, so the rows must be placed again
    // to close or open the gap.
    resized();
}

void ArtNetTimecodePanel::timerCallback()
{
    const auto shown = clockText(currentTimecode ? currentTimecode() : std::nullopt);
    if (clock.getText() != shown)
        clock.setText(shown, juce::dontSendNotification);
}

void ArtNetTimecodePanel::paint(juce::Graphics& g)
{
    g.fillAll(theme::windowBackground);
    // The 20 pixels below this rule are the status strip; resized reserves the same height.
    drawHorizontalRule(g, {0, getHeight() - 20, getWidth(), 1});
}

void ArtNetTimecodePanel::resized()
{
    auto bounds = getLocalBounds();
    // At the default height of 302, the strip takes 20, the margins 20, the title block 34 and the
    // clock block 73, which leaves 155 for the rows.
    auto area = bounds.withTrimmedBottom(20).reduced(10);
    title.setBounds(area.removeFromTop(24));
    area.removeFromTop(10);
    const std::array<std::pair<juce::Label*, juce::Component*>, 7> rows{{{&senderLabel, &sender},
                                                                         {&modeLabel, &mode},
                                                                         {&interfaceLabel, &interfaceChoice},
                                                                         {&targetLabel, &target},
                                                                         {&sourceLabel, &source},
                                                                         {&rateLabel, &frameRate},
                                                                         {&ltcLabel, &ltcTrack}}};
    // A hidden field takes no height. Only the field is tested, so a label must be shown and
    // hidden together with it, as updateModeVisibility does.
    for (const auto& [label, field] : rows)
        if (field->isVisible())
            layoutFormRow(nextFormRow(*this, area), *label, *field, 150);
    area.removeFromTop(10);
    heading.setBounds(area.removeFromTop(24));
    area.removeFromTop(5);
    clock.setBounds(area.removeFromTop(34));
    status.setBounds(bounds.removeFromBottom(20).reduced(10, 0));
}
} // namespace tvrn::ui
