/*
 * Styles the footer's three children, hooks up their clicks and places them with layoutFooterRow.
 * The constructor prepares them without a parent, addTo puts them into the footer component, and
 * layout has to run again whenever the footer's size or the indicator's preferred width changes.
 */
#include "ui/FooterControls.h"

#include "shared/Strings.h"
#include "ui/FooterLayout.h"
#include "ui/FormLayout.h"
#include "ui/Theme.h"
#include "ui/Version.h"

namespace tvrn::ui
{
namespace
{
void styleSmallText(juce::Label& label, juce::Justification justification)
{
    label.setFont(theme::fonts::smallText());
    // Marks the label as carrying a font of its own, for the look-and-feel that reads this
    // property.
    label.getProperties().set(fontSetProperty, 1);
    label.setColour(juce::Label::textColourId, theme::mutedText);
    label.setJustificationType(justification);
}
} // namespace

FooterControls::FooterControls(std::function<void()> onSyncClick, std::function<void()> onVersionClick)
{
    styleSmallText(status, juce::Justification::centredLeft);
    syncIndicator.onClick = std::move(onSyncClick);
    styleSmallText(versionLabel, juce::Justification::centredRight);
    // layoutFooterRow adds just 4 pixels to the measured text width; a label's default border
    // would take more than that and squeeze the text.
    versionLabel.setBorderSize({});
    versionLabel.setText(juce::String::fromUTF8(version::shortLabel().c_str()), juce::dontSendNotification);
    versionLabel.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    versionLabel.setTooltip(i18n::tr(i18n::StrId::menuHelpAbout));
    versionLabel.onClick = std::move(onVersionClick);
}

void FooterControls::addTo(juce::Component& footer)
{
    footer.addAndMakeVisible(syncIndicator);
    footer.addAndMakeVisible(versionLabel);
    footer.addAndMakeVisible(status);
}

void FooterControls::layout(juce::Rectangle<int> footerBounds)
{
    const float versionWidth = theme::fonts::smallText().getStringWidthFloat(versionLabel.getText());
    const auto rects = layoutFooterRow(footerBounds, versionWidth, syncIndicator.preferredWidth());
    status.setBounds(rects.status);
    syncIndicator.setBounds(rects.indicator);
    versionLabel.setBounds(rects.version);
}
} // namespace tvrn::ui
