/*
 * Holds the palette as inline juce::Colour constants, so the including source files share one
 * object per colour rather than one copy each. Values are 0xAARRGGBB with alpha FF, hence opaque.
 * Aliases such as accent copy primary when they are initialised, so they must stay below it; a
 * later change to primary's value then reaches them too.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

// The one palette of the extension's windows, shared with the LTC reader plug-in.
namespace tvrn::ui::theme
{
inline const juce::Colour menuBarBackground{0xFF2E2E2E};
inline const juce::Colour windowBackground{0xFF3E3E3E};
inline const juce::Colour panelBackground{0xFF3E3E3E};
inline const juce::Colour editorBackground{0xFF2B2B2B};
inline const juce::Colour dialogBackground{0xFF4A4A4A};
inline const juce::Colour buttonBackground{0xFF545454};
inline const juce::Colour buttonBackgroundOver{0xFF646464};
inline const juce::Colour buttonBackgroundDown{0xFF3A3A3A};
inline const juce::Colour controlOutline{0xFF6E6E6E};
inline const juce::Colour controlOutlineFocused{0xFF9A9A9A};
inline const juce::Colour separator{0xFF4D4D4D};
inline const juce::Colour primary{0xFF21A999};
inline const juce::Colour primaryDarken1{0xFF17756A};
// Separate names for two meanings of the same colour: "success" and "selection".
inline const juce::Colour accent = primary;
inline const juce::Colour highlight = primary;
inline const juce::Colour legacyAccentGreen{0xFF3FD03F};
inline const juce::Colour legacyHighlightGreen{0xFF7ACC7A};
inline const juce::Colour error{0xFFFF8A80};
inline const juce::Colour captureArmed{0xFF00D8FF};
inline const juce::Colour text{0xFFD8D8D8};
inline const juce::Colour mutedText{0xFFA0A0A0};
inline const juce::Colour disabledText{0xFF777777};
inline const juce::Colour highlightedText{0xFF1A1A1A};
inline const juce::Colour clockText{0xFFB4B4B4};

namespace brand
{
inline const juce::Colour ink{0xFF101724};
inline const juce::Colour orange{0xFFF5842A};
inline const juce::Colour white{0xFFFFFFFF};
inline const juce::Colour surface{0xFF1B2433};
inline const juce::Colour outline{0xFF2E3A4D};
// Inside brand this name hides the outer mutedText, so an unqualified use here gets the bluish
// grey, while code in theme gets the neutral 0xFFA0A0A0.
inline const juce::Colour mutedText{0xFF8D99AB};
} // namespace brand
} // namespace tvrn::ui::theme
