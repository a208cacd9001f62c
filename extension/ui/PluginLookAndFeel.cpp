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

juce::Rectangle<float> innerRectangle(juce::Component const& component)
{
    auto const w = static_cast<float>(component.getWidth());
    auto const h = static_cast<float>(component.getHeight());
    return {0.5f, 0.5f, std::max(0.0f, w - 1.0f), std::max(0.0f, h - 1.0f)};
}

bool insideMessageBox(juce::Component const& component)
{
    return component.findParentComponentOfClass<juce::AlertWindow>() != nullptr;
}

juce::Font contextFont(juce::Component const& component)
{
    return insideMessageBox(component) || usesDialogMetrics(component) ? theme::fonts::dialogBody()
                                                                       : theme::fonts::body();
}

juce::TextLayout tooltipLayout(juce::String const& text, float maxWidth)
{
    juce::AttributedString s;
    s.setJustification(juce::Justification::topLeft);
    s.setWordWrap(juce::AttributedString::byWord);
    s.append(text, theme::fonts::smallText(), theme::text);
    juce::TextLayout layout;
    layout.createLayout(s, maxWidth);
    return layout;
}

void setThemeColours(juce::LookAndFeel& lf)
{
    using namespace juce;
    auto const transparent = Colours::transparentBlack;
    std::pair<int, Colour> const ids[] = {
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
    for (auto const& [id, colour] : ids)
        lf.setColour(id, colour);
}
} // namespace

PluginLookAndFeel::PluginLookAndFeel()
{
    setThemeColours(*this);
}

void PluginLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                             juce::Colour const& background, bool highlighted, bool down)
{
    auto colour = background;
    if (highlighted || down)
        colour = down ? theme::buttonBackgroundDown : theme::buttonBackgroundOver;
    if (!button.isEnabled())
        colour = colour.withAlpha(disabledAlpha);

    auto const r = innerRectangle(button);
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
    auto const font = contextFont(button);
    auto const height = static_cast<float>(button.getHeight());
    auto const t = std::min(height, 1.15f * font.getHeight());
    drawTickBox(g, button, 2.0f, (height - t) / 2.0f, t, t, button.getToggleState(), button.isEnabled(),
                highlighted, down);

    g.setColour(button.isEnabled() ? button.findColour(juce::ToggleButton::textColourId)
                                   : theme::disabledText);
    g.setFont(font);
    auto const textArea =
        button.getLocalBounds().withTrimmedLeft(juce::roundToInt(t) + 8).withTrimmedRight(2);
    g.drawFittedText(button.getButtonText(), textArea, juce::Justification::centredLeft, 3, 1.0f);
}

void PluginLookAndFeel::drawTickBox(juce::Graphics& g, juce::Component& component, float x, float y, float w,
                                    float h, bool ticked, bool enabled, bool, bool)
{
    auto const s = std::min(w, h);
    juce::Rectangle<float> const box{x + (w - s) / 2.0f, y + (h - s) / 2.0f, s, s};
    auto const* toggle = dynamic_cast<juce::ToggleButton const*>(&component);
    auto const radio = toggle != nullptr && toggle->getRadioGroupId() != 0;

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
        auto const inset = 0.26f * s;
        auto const diameter = std::max(0.0f, s - 0.52f * s);
        g.fillEllipse(box.getX() + inset, box.getY() + inset, diameter, diameter);
        return;
    }
    juce::Path tick;
    tick.startNewSubPath(box.getX() + 0.24f * s, box.getY() + 0.5f * s);
    tick.lineTo(box.getX() + 0.46f * s, box.getY() + 0.74f * s);
    tick.lineTo(box.getX() + 0.8f * s, box.getY() + 0.26f * s);
    g.strokePath(
        tick, juce::PathStrokeType(0.14f * s, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void PluginLookAndFeel::drawAlertBox(juce::Graphics& g, juce::AlertWindow& alert,
                                     juce::Rectangle<int> const& textArea, juce::TextLayout& textLayout)
{
    auto const b = innerRectangle(alert);
    g.setColour(theme::dialogBackground);
    g.fillRoundedRectangle(b, cornerRadius);

    if (textLayout.getNumLines() > 0)
    {
        auto const titleBottom =
            static_cast<float>(textArea.getY()) + textLayout.getLine(0).getLineBoundsY().getEnd() + 9.0f;
        auto const bandTop = b.getY() + 1.0f;
        auto const band = std::max(0.0f, std::min(titleBottom, b.getBottom()) - bandTop);
        auto const width = std::max(0.0f, b.getWidth() - 2.0f);
        g.setColour(theme::menuBarBackground);
        g.fillRect(b.getX() + 1.0f, bandTop, width, band);
        g.setColour(theme::separator);
        g.fillRect(b.getX() + 1.0f, bandTop + band, width, 1.0f);
    }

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
    if (editor.isReadOnly() && !editor.isEnabled())
        return;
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
    auto const w = static_cast<float>(width);
    auto const h = static_cast<float>(height);
    juce::Rectangle<float> const body{0.5f, 0.5f, w - 1.0f, h - 1.0f};
    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle(body, cornerRadius);
    g.setColour(box.hasKeyboardFocus(false) ? theme::controlOutlineFocused : theme::controlOutline);
    g.drawRoundedRectangle(body, cornerRadius, 1.0f);

    auto const a = static_cast<float>(std::min(width / 3, 15));
    juce::Rectangle<float> const arrowButton{w - a - 0.5f, 0.5f, a, h - 1.0f};
    g.setColour(box.isEnabled() ? theme::buttonBackground : theme::buttonBackground.withAlpha(disabledAlpha));
    g.fillRoundedRectangle(arrowButton, cornerRadius);
    g.setColour(theme::controlOutline);
    g.drawRoundedRectangle(arrowButton, cornerRadius, 1.0f);

    auto const cx = arrowButton.getX() + a / 2.0f;
    auto const cy = (h - 1.0f) / 2.0f + 0.5f;
    auto const d = 0.26f * a;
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
    if (label.getProperties().contains(fontSetProperty))
        return label.getFont();
    return contextFont(label);
}

juce::Rectangle<int> PluginLookAndFeel::getTooltipBounds(juce::String const& text, juce::Point<int> mouse,
                                                         juce::Rectangle<int> parentArea)
{
    auto const layout = tooltipLayout(text, 380.0f);
    auto const w = static_cast<int>(std::ceil(layout.getWidth())) + 12;
    auto const h = static_cast<int>(std::ceil(layout.getHeight())) + 12;
    auto const centreX = parentArea.getX() + parentArea.getWidth() / 2;
    auto const centreY = parentArea.getY() + parentArea.getHeight() / 2;
    auto const x = mouse.x > centreX ? mouse.x - (w + 12) : mouse.x + 12;
    auto const y = mouse.y > centreY ? mouse.y - (h + 6) : mouse.y + 18;

    auto const width = std::min(w, parentArea.getWidth());
    auto const height = std::min(h, parentArea.getHeight());
    return {std::clamp(x, parentArea.getX(), parentArea.getRight() - width),
            std::clamp(y, parentArea.getY(), parentArea.getBottom() - height), width, height};
}

void PluginLookAndFeel::drawTooltip(juce::Graphics& g, juce::String const& text, int width, int height)
{
    g.fillAll(theme::editorBackground);
    g.setColour(theme::controlOutline);
    g.drawRect(0, 0, width, height, 1);
    auto const layout = tooltipLayout(text, static_cast<float>(width - 12));
    layout.draw(g, juce::Rectangle<int>(6, 6, std::max(0, width - 12), std::max(0, height - 12)).toFloat());
}

PluginLookAndFeel& sharedLookAndFeel()
{
    static PluginLookAndFeel instance;
    return instance;
}
} // namespace tvrn::ui
