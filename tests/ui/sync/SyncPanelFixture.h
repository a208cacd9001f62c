#pragma once
// The grandMA3 Sync window over the simulated REAPER, the sync worker and the fake peers: the
// window's timer is stopped so that each test ticks it by hand.

#include "../../sync/SyncOperationsFixture.h"
#include "sync/AutoSync.h"
#include "ui/sync/Gma3SyncPanel.h"

#include <memory>
#include <string>

namespace tvrn::ui
{
class SyncPanelFixture : public sync::SyncOperationsFixture
{
protected:
    void TearDown() override;

    // The window's peers: the fake app and whichever console consolePort names.
    sync::EndpointSource panelEndpoints();
    void open(bool withAutoSync = false);
    void close();
    void tick(int times = 1);
    // Serves the message thread until the probe has answered for this host.
    bool awaitAnswer(const std::string& host);
    void storeGlobal(const std::string& json);
    void linkProject(const std::string& guid);

    juce::Label& label(const juce::String& id);
    juce::Button& button(const juce::String& id);
    void click(const juce::String& id);
    juce::String text(const juce::String& id) { return label(id).getText(); }
    juce::Colour colour(const juce::String& id) { return label(id).findColour(juce::Label::textColourId); }

    int consolePort = 0;
    std::unique_ptr<sync::AutoSync> driver;
    std::unique_ptr<Gma3SyncPanel> panel;
};
} // namespace tvrn::ui
