/*
 * Lays out and paints a small fixed-size window and runs it as a modal dialog. The wordmark's
 * proportions decide where the text begins, and textTop gives that one height to both paint and
 * resized. showAbout creates the window as a local, places and shows it, then runs it; the OK
 * button and Escape end the modal state.
 */
#include "ui/about/AboutWindow.h"

#include "shared/Strings.h"
#include "ui/DialogRunner.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/ScreenPlacement.h"
#include "ui/Theme.h"
#include "ui/Version.h"
#include "ui/about/Wordmark.h"

#ifndef TVRN_PRODUCT_URL
#error "TVRN_PRODUCT_URL is set by the build"
#endif

namespace tvrn::ui
{
namespace
{
constexpr int windowWidth = 400;
constexpr int windowHeight = 276;
constexpr int pictureWidth = 280;

bool hasScreen()
{
    return !juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

// Tells showAbout whether the dialog must be always on top too, as it could otherwise open behind
// such a window.
bool anyWindowAlwaysOnTop()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (const auto* component = desktop.getComponent(i);
            component != nullptr && component->isAlwaysOnTop())
            return true;
    return false;
}
} // namespace

juce::String AboutWindow::productAddress()
{
    return TVRN_PRODUCT_URL;
}

juce::String AboutWindow::shownAddress(const juce::String& address)
{
    return address.contains("://") ? address.fromFirstOccurrenceOf("://", false, false) : address;
}

AboutWindow::AboutWindow()
    : juce::TopLevelWindow(i18n::tr(i18n::StrId::menuHelpAbout), false),
      wordmark(juce::ImageCache::getFromMemory(resources::tavrinWordmark, resources::tavrinWordmarkSize)),
      link(shownAddress(productAddress()), juce::URL(productAddress())), ok(i18n::tr(i18n::StrId::commonOk))
{
    // The false keeps the given font size instead of fitting it to the button's height.
    link.setFont(theme::fonts::dialogBody(), false, juce::Justification::centred);
    link.setColour(juce::HyperlinkButton::textColourId, theme::brand::orange);
    addAndMakeVisible(link);
    ok.addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
    ok.onClick = [this] { exitModalState(1); };
    addAndMakeVisible(ok);
    setLookAndFeel(&sharedLookAndFeel());
    setOpaque(true);
    // Comes last, because it triggers resized, which places the link and the button.
    setSize(windowWidth, windowHeight);
}

AboutWindow::~AboutWindow()
{
    // The look-and-feel is shared and not owned, so the window lets go of it before it is
    // destroyed.
    setLookAndFeel(nullptr);
}

int AboutWindow::textTop() const
{
    if (!wordmark.isValid() || wordmark.getWidth() <= 0)
        return 60;
    // The height at a width of 280, plus 60 for the space above and below the picture. A 560 by
    // 100 image gives 50 + 60 = 110. Multiplying first keeps the integer division from losing the
    // proportion.
    return wordmark.getHeight() * pictureWidth / wordmark.getWidth() + 60;
}

void AboutWindow::paint(juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto a = textTop();
    g.fillAll(theme::brand::ink);
    if (wordmark.isValid())
        g.drawImage(wordmark,
                    juce::Rectangle<float>(static_cast<float>((w - pictureWidth) / 2), 34.0f,
                                           static_cast<float>(pictureWidth), static_cast<float>(a - 60)),
                    juce::RectanglePlacement::centred);
    g.setFont(theme::fonts::dialogBody());
    g.setColour(theme::brand::white);
    const auto edition =
        i18n::tr(i18n::StrId::aboutEdition).replace("%1", juce::String(version::shortLabel()));
    g.drawText(edition, 24, a, w - 48, std::min(h - a, 20), juce::Justification::centred, true);
    g.setColour(theme::brand::orange);
    g.fillRect(0, h - 3, w, 3);
}

void AboutWindow::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto a = textTop();
    const auto room = std::min(h - a, 48);
    const auto shortfall = std::max(0, 20 - (h - a - room));
    // With a = 110 and h = 276, room is 48 and nothing falls short, so the link sits at y 158. If
    // fewer than 20 pixels remain below that, it moves up by half of what is missing.
    link.setBounds(24 + (w - 48 - 160) / 2, a + room - shortfall / 2, 160, 20);
    ok.setBounds((w - 96) / 2, h - 53, 96, 28);
}

bool AboutWindow::keyPressed(const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        exitModalState(0);
        return true;
    }
    return juce::TopLevelWindow::keyPressed(key);
}
} // namespace tvrn::ui

namespace tvrn::ui::dialogs
{
void showAbout()
{
    // Without a screen no window can be made, unless a test answers it.
    if (currentDialogRunner() == nullptr && !hasScreen())
        return;
    AboutWindow window;
    if (hasScreen())
    {
        // The constructor leaves the window off the desktop, so it is added here.
        window.addToDesktop(window.getLookAndFeel().getAlertBoxWindowFlags());
        window.setAlwaysOnTop(anyWindowAlwaysOnTop());
    }
    centreOnReaperScreen(window);
    window.setVisible(true);
    // Return and Escape reach the window only while it has the keyboard focus.
    if (window.isOnDesktop())
        window.grabKeyboardFocus();
    runOnReaperScreen(window);
}
} // namespace tvrn::ui::dialogs
