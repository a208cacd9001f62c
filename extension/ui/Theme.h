#pragma once

#include "shared/ThemeColours.h"

// The palette comes from shared/ (the plug-in uses it too); the font set is the extension's own.
namespace tvrn::ui::theme::fonts
{
juce::Font body();
juce::Font dialogBody();
juce::Font dialogDetail();
juce::Font sectionHeader();
juce::Font menu();
juce::Font smallText();
juce::Font monospaced(float height);
juce::Font clock();
} // namespace tvrn::ui::theme::fonts
