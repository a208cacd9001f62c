/*
 * Applies one theme to JUCE's standard widgets in two ways: a colour table filled in by the
 * constructor, and overrides that paint or pick fonts with theme values. Small helpers keep the
 * overrides consistent: one insets outlines, one chooses between dialog and normal fonts, and one
 * lays out tooltip text for both measuring and painting. Toggle buttons delegate their box to
 * drawTickBox, which also draws radio buttons. The overrides keep no state between calls; what
 * they draw follows from the component, the arguments and the theme.
 */
#include "ui/PluginLookAndFeel.h"

#include "ui/FormLayout.h"
#include "ui/Theme.h"

#include <algorithm>
#include <cmath>

namespace tvrn::ui
{
namespace
{
constexpr float cornerRadius = 2.0f;
constexpr float disabledAlpha = 0.4f;

// A one pixel stroke is centred on its path, so the half pixel inset keeps it inside the
// component. For 80 by 24 this gives 0.5, 0.5, 79, 23, and the stroke reaches exactly from 0 to 80
// and 0 to 24. Sizes below one pixel become 0 instead of negative.
juce::Rectangle<float> innerRectangle(const juce::Component& component)
{
    const auto w = static_cast<float>(component.getWidth());
    const auto h = static_cast<float>(component.getHeight());
    return {0.5f, 0.5f, std::max(0.0f, w - 1.0f), std::max(0.0f, h - 1.0f)};
}

// Searches the parents only, so the answer for an AlertWindow itself depends on what it sits in,
// not on its own class.
bool insideMessageBox(const juce::Component& component)
{
    return component.findParentComponentOfClass<juce::AlertWindow>() != nullptr;
}

// Gives the larger context precedence: a component in a message box or in a form with dialog
// metrics gets the dialog font, the others the normal body font.
juce::Font contextFont(const juce::Component& component)
{
    return insideMessageBox(component) || usesDialogMetrics(component) ? theme::fonts::dialogBody()
                                                                       : theme::fonts::body();
}

// getTooltipBounds and drawTooltip must both use this layout; with a different font or wrapping,
// the text would not fit the size measured for it.
juce::TextLayout tooltipLayout(const juce::String& text, float maxWidth)
{
    juce::AttributedString s;
    s.setJustification(juce::Justification::topLeft);
    s.setWordWrap(juce::AttributedString::byWord);
    s.append(text, theme::fonts::smallText(), theme::text);
    juce::TextLayout layout;
    layout.createLayout(s, maxWidth);
    return layout;
}

// These are defaults of the look and feel: a colour set on a component itself still wins in
// findColour. Code that reads theme values directly, as several overrides below do, passes over
// both.
void setThemeColours(juce::LookAndFeel& lf)
{
    using namespace juce;
    const auto transparent = Colours::transparentBlack;
    const std::pair<int, Colour> ids[] = {
        {ResizableWindow::backgroundColourId, theme::windowBackground},
        {DocumentWindow::textColourId, theme::text},
        {Label::backgroundColourId, transparent},
        {Label::textColourId, theme::text},
        {Label::outlineColourId, transparent},
        {TextButton::buttonColourId, theme::buttonBackground},
        {TextButton::buttonOnColourId, theme::buttonBackgroundDown},
        {TextButton::textColourOffId, theme::text},
        {TextButton::textColourOnId, theme::text},
        {ToggleButton::textColourId, theme::text},
        {ToggleButton::tickColourId, theme::accent},
        {ToggleButton::tickDisabledColourId, theme::controlOutline},
        {TextEditor::backgroundColourId, theme::editorBackground},
        {TextEditor::textColourId, theme::text},
        {TextEditor::highlightColourId, theme::highlight},
        {TextEditor::highlightedTextColourId, theme::highlightedText},
        {TextEditor::outlineColourId, theme::controlOutline},
        {TextEditor::focusedOutlineColourId, theme::controlOutlineFocused},
        {TextEditor::shadowColourId, transparent},
        {CaretComponent::caretColourId, theme::text},
        {ComboBox::backgroundColourId, theme::editorBackground},
        {ComboBox::textColourId, theme::text},
        {ComboBox::outlineColourId, theme::controlOutline},
        {ComboBox::arrowColourId, theme::text},
        {ComboBox::buttonColourId, theme::buttonBackground},
        {ComboBox::focusedOutlineColourId, theme::controlOutlineFocused},
        {PopupMenu::backgroundColourId, theme::menuBarBackground},
        {PopupMenu::textColourId, theme::text},
        {PopupMenu::highlightedBackgroundColourId, theme::buttonBackgroundOver},
        {PopupMenu::highlightedTextColourId, theme::text},
        {PopupMenu::headerTextColourId, theme::mutedText},
        {ListBox::backgroundColourId, theme::editorBackground},
        {ListBox::textColourId, theme::text},
        {ListBox::outlineColourId, theme::controlOutline},
        {TreeView::backgroundColourId, theme::editorBackground},
        {TreeView::linesColourId, theme::separator},
        {TreeView::selectedItemBackgroundColourId, theme::highlight},
        {ScrollBar::backgroundColourId, transparent},
        {ScrollBar::thumbColourId, theme::controlOutline},
        {ScrollBar::trackColourId, theme::editorBackground},
        {AlertWindow::backgroundColourId, theme::dialogBackground},
        {AlertWindow::textColourId, theme::text},
        {AlertWindow::outlineColourId, theme::controlOutline},
        {TabbedComponent::backgroundColourId, theme::panelBackground},
        {TabbedComponent::outlineColourId, theme::separator},
        {TabbedButtonBar::tabOutlineColourId, theme::separator},
        {TabbedButtonBar::tabTextColourId, theme::mutedText},
        {TabbedButtonBar::frontTextColourId, theme::text},
        {TabbedButtonBar::frontOutlineColourId, theme::separator},
        {GroupComponent::outlineColourId, theme::separator},
        {GroupComponent::textColourId, theme::text},
        {HyperlinkButton::textColourId, theme::highlight},
        {ProgressBar::backgroundColourId, theme::editorBackground},
        {ProgressBar::foregroundColourId, theme::accent},
    };
    // The ids are plain ints from unrelated enums, so one loop can set them for all widget
    // classes.
    for (const auto& [id, colour] : ids)
        lf.setColour(id, colour);
}
} // namespace

PluginLookAndFeel::PluginLookAndFeel()
{
    setThemeColours(*this);
}

void PluginLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                             const juce::Colour& background, bool highlighted, bool down)
{
    // The passed background shows only while the button is neither hovered nor pressed, and
    // pressed wins over hovered. Disabling fades the fill alone; the outline keeps its full
    // colour.
    auto colour = background;
    if (highlighted || down)
        colour = down ? theme::buttonBackgroundDown : theme::buttonBackgroundOver;
    if (!button.isEnabled())
        colour = colour.withAlpha(disabledAlpha);

    const auto r = innerRectangle(button);
    g.setColour(colour);
    g.fillRoundedRectangle(r, cornerRadius);
    g.setColour(theme::controlOutline);
    g.drawRoundedRectangle(r, cornerRadius, 1.0f);
}

juce::Font PluginLookAndFeel::getTextButtonFont(juce::TextButton& button, int)
{
    return contextFont(button);
}

void PluginLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted,
                                         bool down)
{
    const auto font = contextFont(button);
    const auto height = static_cast<float>(button.getHeight());
    // The box grows with the font but never beyond the button. With a font height of 14 and a
    // button height of 24 it is 16.1 wide and starts at y 3.95; in a button 12 high it is 12.
    const auto t = std::min(height, 1.15f * font.getHeight());
    drawTickBox(g, button, 2.0f, (height - t) / 2.0f, t, t, button.getToggleState(), button.isEnabled(),
                highlighted, down);

    g.setColour(button.isEnabled() ? button.findColour(juce::ToggleButton::textColourId)
                                   : theme::disabledText);
    g.setFont(font);
    // The text starts 8 pixels after the rounded box size. As the box itself starts at 2, about 6
    // pixels stay free between them: for 16.1 the box ends at 18.1 and the text begins at 24.
    const auto textArea =
        button.getLocalBounds().withTrimmedLeft(juce::roundToInt(t) + 8).withTrimmedRight(2);
    g.drawFittedText(button.getButtonText(), textArea, juce::Justification::centredLeft, 3, 1.0f);
}

void PluginLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w,
                                    float h, bool ticked, bool enabled, bool, bool)
{
    // Uses the largest centred square, so that an oblong area does not distort the circle or the
    // tick.
    const auto s = std::min(w, h);
    const juce::Rectangle<float> box{x + (w - s) / 2.0f, y + (h - s) / 2.0f, s, s};
    // The component need not be a ToggleButton; the cast then gives null and the box is square. A
    // toggle with a non-zero radio group id is drawn round.
    const auto* toggle = dynamic_cast<const juce::ToggleButton*>(&component);
    const auto radio = toggle != nullptr && toggle->getRadioGroupId() != 0;

    g.setColour(theme::editorBackground);
    if (radio)
        g.fillEllipse(box);
    else
        g.fillRoundedRectangle(box, cornerRadius);
    g.setColour(enabled ? theme::controlOutline : theme::disabledText);
    if (radio)
        g.drawEllipse(box, 1.0f);
    else
        g.drawRoundedRectangle(box, cornerRadius, 1.0f);

    if (!ticked)
        return;
    g.setColour(enabled ? theme::accent : theme::disabledText);
    if (radio)
    {
        // The dot is centred by leaving 0.26 of the size on each side, which makes its diameter
        // 0.48 of it: for 16, an inset of 4.16 and a diameter of 7.68.
        const auto inset = 0.26f * s;
        const auto diameter = std::max(0.0f, s - 0.52f * s);
        g.fillEllipse(box.getX() + inset, box.getY() + inset, diameter, diameter);
        return;
    }
    juce::Path tick;
    // The points are fractions of the box, so the tick scales with it. In a box of 10 it runs from
    // (2.4, 5) down to (4.6, 7.4) and up to (8, 2.6), with a stroke 1.4 wide.
    tick.startNewSubPath(box.getX() + 0.24f * s, box.getY() + 0.5f * s);
    tick.lineTo(box.getX() + 0.46f * s, box.getY() + 0.74f * s);
    tick.lineTo(box.getX() + 0.8f * s, box.getY() + 0.26f * s);
    g.strokePath(
        tick, juce::PathStrokeType(0.14f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void PluginLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert,
                                     const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    const auto b = innerRectangle(alert);
    g.setColour(theme::dialogBackground);
    g.fillRoundedRectangle(b, cornerRadius);

    if (textLayout.getNumLines() > 0)
    {
        // The title band ends 9 pixels below the first line of the layout. With the text area at y
        // 20 and a first line ending at 18, that is 47; the band starts at 1.5, so it is 45.5 high
        // and the separator lies at 47.
        const auto titleBottom =
            static_cast<float>(textArea.getY()) + textLayout.getLine(0).getLineBoundsY().getEnd() + 9.0f;
        const auto bandTop = b.getY() + 1.0f;
        // The lower edge is held to the box and the height to at least 0, so a very low alert
        // gives an empty band.
        const auto band = std::max(0.0f, std::min(titleBottom, b.getBottom()) - bandTop);
        const auto width = std::max(0.0f, b.getWidth() - 2.0f);
        g.setColour(theme::menuBarBackground);
        g.fillRect(b.getX() + 1.0f, bandTop, width, band);
        g.setColour(theme::separator);
        g.fillRect(b.getX() + 1.0f, bandTop + band, width, 1.0f);
    }

    // Outline and text come after the band, which would otherwise paint over them.
    g.setColour(theme::controlOutline);
    g.drawRoundedRectangle(b, cornerRadius, 1.0f);
    g.setColour(theme::text);
    textLayout.draw(g, textArea.toFloat());
}

juce::Font PluginLookAndFeel::getAlertWindowTitleFont()
{
    return theme::fonts::sectionHeader();
}

juce::Font PluginLookAndFeel::getAlertWindowMessageFont()
{
    return theme::fonts::dialogBody();
}

juce::Font PluginLookAndFeel::getAlertWindowFont()
{
    return theme::fonts::dialogDetail();
}

void PluginLookAndFeel::fillTextEditorBackground(juce::Graphics& g, int width, int height,
                                                 juce::TextEditor& editor)
{
    g.setColour(editor.findColour(juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), cornerRadius);
}

void PluginLookAndFeel::drawTextEditorOutline(juce::Graphics& g, int width, int height,
                                              juce::TextEditor& editor)
{
    // Only an editor that is both read-only and disabled goes without an outline; one that is just
    // read-only or just disabled keeps it.
    if (editor.isReadOnly() && !editor.isEnabled())
        return;
    // Passing true counts focus in a child component as well. The combo box below passes false and
    // lights up only for its own focus.
    g.setColour(editor.hasKeyboardFocus(true) ? theme::controlOutlineFocused : theme::controlOutline);
    g.drawRoundedRectangle(0.5f, 0.5f, static_cast<float>(width) - 1.0f, static_cast<float>(height) - 1.0f,
                           cornerRadius, 1.0f);
}

juce::Font PluginLookAndFeel::getPopupMenuFont()
{
    return theme::fonts::menu();
}

void PluginLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                     juce::ComboBox& box)
{
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const juce::Rectangle<float> body{0.5f, 0.5f, w - 1.0f, h - 1.0f};
    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle(body, cornerRadius);
    g.setColour(box.hasKeyboardFocus(false) ? theme::controlOutlineFocused : theme::controlOutline);
    g.drawRoundedRectangle(body, cornerRadius, 1.0f);

    // The arrow area takes a third of the width, by integer division, up to 15 pixels: 10 for a
    // box 30 wide, 15 for one 120 wide. The button rectangle JUCE passes in is not used.
    const auto a = static_cast<float>(std::min(width / 3, 15));
    // Ends on the body's right edge, so the two outlines coincide: in a box 120 wide it runs from
    // 104.5 to 119.5.
    const juce::Rectangle<float> arrowButton{w - a - 0.5f, 0.5f, a, h - 1.0f};
    g.setColour(box.isEnabled() ? theme::buttonBackground : theme::buttonBackground.withAlpha(disabledAlpha));
    g.fillRoundedRectangle(arrowButton, cornerRadius);
    g.setColour(theme::controlOutline);
    g.drawRoundedRectangle(arrowButton, cornerRadius, 1.0f);

    const auto cx = arrowButton.getX() + a / 2.0f;
    const auto cy = (h - 1.0f) / 2.0f + 0.5f;
    // The triangle scales with the arrow area. For 15 pixels in a box 24 high the centre is (112,
    // 12) and d is 3.9, so it spans x 108.1 to 115.9 and y 9.66 to 14.73.
    const auto d = 0.26f * a;
    juce::Path arrow;
    arrow.addTriangle(cx - d, cy - 0.6f * d, cx + d, cy - 0.6f * d, cx, cy + 0.7f * d);
    g.setColour(box.isEnabled() ? theme::text : theme::disabledText);
    g.fillPath(arrow);
}

juce::Font PluginLookAndFeel::getComboBoxFont(juce::ComboBox& box)
{
    return contextFont(box);
}

juce::Font PluginLookAndFeel::getLabelFont(juce::Label& label)
{
    // Only the presence of the property counts, not its value. A label without it gets the context
    // font, even if setFont was called on it.
    if (label.getProperties().contains(fontSetProperty))
        return label.getFont();
    return contextFont(label);
}

juce::Rectangle<int> PluginLookAndFeel::getTooltipBounds(const juce::String& text, juce::Point<int> mouse,
                                                         juce::Rectangle<int> parentArea)
{
    const auto layout = tooltipLayout(text, 380.0f);
    // The 12 extra pixels are the 6 pixel margin on each side that drawTooltip leaves. Rounding up
    // keeps the last word from wrapping onto a line that was not measured.
    const auto w = static_cast<int>(std::ceil(layout.getWidth())) + 12;
    const auto h = static_cast<int>(std::ceil(layout.getHeight())) + 12;
    const auto centreX = parentArea.getX() + parentArea.getWidth() / 2;
    const auto centreY = parentArea.getY() + parentArea.getHeight() / 2;
    // The tooltip opens towards the middle of the parent area. In one from 0 to 1000, a tip 200
    // wide goes to 588 for a mouse at 800, ending 12 pixels left of it, and to 312 for a mouse at
    // 300.
    const auto x = mouse.x > centreX ? mouse.x - (w + 12) : mouse.x + 12;
    const auto y = mouse.y > centreY ? mouse.y - (h + 6) : mouse.y + 18;

    // The size is cut to the parent area before the position is clamped. Otherwise the upper limit
    // could fall below the lower one, for which std::clamp is undefined.
    const auto width = std::min(w, parentArea.getWidth());
    const auto height = std::min(h, parentArea.getHeight());
    return {std::clamp(x, parentArea.getX(), parentArea.getRight() - width),
            std::clamp(y, parentArea.getY(), parentArea.getBottom() - height), width, height};
}

void PluginLookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll(theme::editorBackground);
    g.setColour(theme::controlOutline);
    g.drawRect(0, 0, width, height, 1);
    // Where getTooltipBounds had to cut the width, the text wraps anew to the narrower space.
    const auto layout = tooltipLayout(text, static_cast<float>(width - 12));
    layout.draw(g, juce::Rectangle<int>(6, 6, std::max(0, width - 12), std::max(0, height - 12)).toFloat());
}

PluginLookAndFeel& sharedLookAndFeel()
{
    static PluginLookAndFeel instance;
    // The caller gets a reference and must not delete it; the object lives until static
    // destruction.
    return instance;
}
} // namespace tvrn::ui
