/*
 * Chooses a display and a rectangle for dialogs and tool windows, then applies it. The installed
 * locator supplies REAPER's window bounds; without them the mouse position picks the display.
 * placeOnReaperScreen() works only on the values passed in, while centreOnReaperScreen() feeds it
 * the live desktop, and runOnReaperScreen() adds the modal loop on top.
 */
#include "ui/ScreenPlacement.h"

#include "ui/DialogRunner.h"

#include <algorithm>

namespace tvrn::ui
{
namespace
{
// Holds an empty function until setReaperWindowLocator() fills it; being a local static, it exists
// by the first call whatever the start-up order.
WindowLocator& locator()
{
    static WindowLocator instance;
    return instance;
}

const ScreenArea* primaryScreen(const std::vector<ScreenArea>& screens)
{
    const auto it = std::find_if(screens.begin(), screens.end(), [](const auto& s) { return s.primary; });
    // With no display flagged as primary the first one serves, so null means the list is empty.
    return it != screens.end() ? &*it : (screens.empty() ? nullptr : &screens.front());
}

// Picks the display with the largest overlap; a tie keeps the earlier one. A window with 300 x 500
// pixels on one display and 700 x 500 on the next belongs to the second. No overlap gives the
// primary display.
const ScreenArea* screenHolding(juce::Rectangle<int> window, const std::vector<ScreenArea>& screens)
{
    const ScreenArea* best = nullptr;
    long long bestArea = 0;
    for (const auto& s : screens)
    {
        const auto overlap = s.totalArea.getIntersection(window);
        // Widened before the multiplication, so the product is not computed in int.
        const auto area = static_cast<long long>(overlap.getWidth()) * overlap.getHeight();
        if (area > bestArea)
        {
            best = &s;
            bestArea = area;
        }
    }
    return best != nullptr ? best : primaryScreen(screens);
}

const ScreenArea* screenUnder(juce::Point<int> mouse, const std::vector<ScreenArea>& screens)
{
    const auto it = std::find_if(screens.begin(), screens.end(),
                                 [mouse](const auto& s) { return s.totalArea.contains(mouse); });
    return it != screens.end() ? &*it : primaryScreen(screens);
}

std::vector<ScreenArea> desktopScreens()
{
    std::vector<ScreenArea> screens;
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        screens.push_back({d.totalArea, d.userArea, d.isMain});
    return screens;
}
} // namespace

void setReaperWindowLocator(WindowLocator newLocator)
{
    locator() = std::move(newLocator);
}

std::optional<juce::Rectangle<int>> reaperWindowBounds()
{
    // Calling an empty std::function throws, hence the test; no locator reads as no known window.
    return locator() ? locator()() : std::nullopt;
}

std::optional<juce::Rectangle<int>> placeOnReaperScreen(int width, int height,
                                                        std::optional<juce::Rectangle<int>> reaperWindow,
                                                        const std::vector<ScreenArea>& screens,
                                                        juce::Point<int> mouse)
{
    const ScreenArea* screen = nullptr;
    juce::Point<int> centre;
    if (reaperWindow)
    {
        screen = screenHolding(*reaperWindow, screens);
        // The centre of the whole window, even where part of it lies off the display; the clamping
        // below brings the result back inside.
        centre = {reaperWindow->getX() + reaperWindow->getWidth() / 2,
                  reaperWindow->getY() + reaperWindow->getHeight() / 2};
    }
    else
    {
        screen = screenUnder(mouse, screens);
        if (screen != nullptr)
            centre = screen->userArea.getCentre();
    }
    if (screen == nullptr)
        return std::nullopt;

    const auto& u = screen->userArea;
    // On a user area from 0 to 1920, a width of 600 centred at 1800 would start at 1500 and is
    // clamped to 1320. The max with 0 keeps the upper limit from falling below the lower one,
    // which std::clamp requires; an oversized component starts at the left edge and is cut to the
    // area's size.
    const auto x = std::clamp(centre.x - width / 2, u.getX(), u.getX() + std::max(0, u.getWidth() - width));
    const auto y =
        std::clamp(centre.y - height / 2, u.getY(), u.getY() + std::max(0, u.getHeight() - height));
    return juce::Rectangle<int>(x, y, std::min(width, u.getWidth()), std::min(height, u.getHeight()));
}

void centreOnReaperScreen(juce::Component& component)
{
    const auto screens = desktopScreens();
    if (screens.empty())
        return;
    if (const auto bounds =
            placeOnReaperScreen(component.getWidth(), component.getHeight(), reaperWindowBounds(), screens,
                                juce::Desktop::getMousePosition()))
        component.setBounds(*bounds);
}

int runOnReaperScreen(juce::Component& component)
{
    centreOnReaperScreen(component);
    if (auto* runner = dialogs::currentDialogRunner())
        return runner->runModal(component);
    return component.runModalLoop();
}
} // namespace tvrn::ui
