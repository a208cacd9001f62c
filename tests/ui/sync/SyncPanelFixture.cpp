/*
 * Opens the sync window on fake peers and lets a test work it by hand. open() builds the window
 * from one endpoint source and an optional driver that stays until TearDown(); ticks, clicks and
 * stored preferences then act on it directly. Helpers that reach into the window need open()
 * first, and close() may be repeated.
 */
#include "SyncPanelFixture.h"

#include "support/MessageLoop.h"

namespace tvrn::ui
{
void SyncPanelFixture::TearDown()
{
    // The window goes before the driver it points to, and both before the base fixture's objects.
    close();
    driver.reset();
    SyncOperationsFixture::TearDown();
}

sync::EndpointSource SyncPanelFixture::panelEndpoints()
{
    if (consolePort == 0)
        consolePort = console.port();
    const int appPort = app.port();
    // consolePort is read at each call, so a test can redirect an open window; the app's port is
    // fixed here.
    return {keys, [this, appPort](sync::Gma3Endpoints& found)
            {
                found.syncPort = appPort;
                found.controlPort = consolePort;
            }};
}

void SyncPanelFixture::open(bool withAutoSync)
{
    auto where = panelEndpoints();
    if (withAutoSync && driver == nullptr)
        driver = std::make_unique<sync::AutoSync>(api, sequencer, where);
    panel = std::make_unique<Gma3SyncPanel>(api, &sequencer, driver.get(), where,
                                            [this] { return driver.get(); });
    panel->stopTimer();
}

void SyncPanelFixture::close()
{
    panel.reset();
}

void SyncPanelFixture::tick(int times)
{
    for (int i = 0; i < times; ++i)
        panel->timerCallback();
}

bool SyncPanelFixture::awaitAnswer(const std::string& host)
{
    return testing::runMessageLoopUntil(
        [&]
        {
            const auto state = panel->consoleState();
            // Completed, not successful: a silent or refusing console also ends the wait.
            return state.completed && state.host == host;
        },
        10000);
}

void SyncPanelFixture::storeGlobal(const std::string& json)
{
    preferences.setPersistentPreferenceValues("GMA3Sync", sync::parsed(json));
}

void SyncPanelFixture::linkProject(const std::string& guid)
{
    auto* object = new juce::DynamicObject();
    object->setProperty("gma3ShowGUID", juce::String::fromUTF8(guid.c_str()));
    preferences.setProjectPreferenceValues("GMA3Sync", juce::var(object));
}

juce::Label& SyncPanelFixture::label(const juce::String& id)
{
    auto* found = dynamic_cast<juce::Label*>(panel->findChildWithID(id));
    if (found == nullptr)
        throw std::runtime_error(("no label " + id).toStdString());
    return *found;
}

juce::Button& SyncPanelFixture::button(const juce::String& id)
{
    auto* found = dynamic_cast<juce::Button*>(panel->findChildWithID(id));
    if (found == nullptr)
        throw std::runtime_error(("no button " + id).toStdString());
    return *found;
}

void SyncPanelFixture::click(const juce::String& id)
{
    auto& target = button(id);
    // onClick is called directly, so the flip a real click makes first is done here.
    if (target.getClickingTogglesState())
        target.setToggleState(!target.getToggleState(), juce::dontSendNotification);
    target.onClick();
}
} // namespace tvrn::ui
