/*
 * Styles and places the label-and-field rows of forms. The measurements and the font depend on
 * whether a component or one of its parents carries the dialog mark, so mark content and parent
 * its children before styling or laying them out. nextFormRow and layoutFormHeader cut strips off
 * the top of an area passed by reference and clamp the cuts to what is left, so a form that is too
 * small ends in empty rows rather than negative sizes.
 */
#include "ui/FormLayout.h"

#include "ui/Theme.h"

#include <algorithm>
#include <limits>

namespace tvrn::ui
{
namespace
{
// A text editor keeps each run of text in the colour it had when inserted, which is the default
// look's white for text filled in before the editor joins a themed form. So a form editor carries
// the palette's colour itself, dimmed while the editor is disabled. Holds no state: one serves all.
class EditorTextColour : public juce::ComponentListener
{
public:
    static void apply(juce::TextEditor& editor)
    {
        // The true also sets the colour for text typed later.
        editor.applyColourToAllText(editor.isEnabled() ? theme::text : theme::disabledText, true);
    }

    void componentEnablementChanged(juce::Component& component) override
    {
        if (auto* editor = dynamic_cast<juce::TextEditor*>(&component))
            apply(*editor);
    }
};

EditorTextColour& editorTextColour()
{
    static EditorTextColour listener;
    return listener;
}
} // namespace

void markAsDialogContent(juce::Component& content)
{
    content.getProperties().set(dialogTypeProperty, 1);
}

bool usesDialogMetrics(const juce::Component& component)
{
    // Looks at the component itself first. The property's presence counts, whatever its value.
    for (const auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (c->getProperties().contains(dialogTypeProperty))
            return true;
    return false;
}

const FormMetrics& formMetrics(const juce::Component& context)
{
    return usesDialogMetrics(context) ? dialogMetrics : panelMetrics;
}

juce::Font formFont(const juce::Component& context)
{
    return usesDialogMetrics(context) ? theme::fonts::dialogBody() : theme::fonts::body();
}

void styleFormLabel(juce::Label& label)
{
    label.setJustificationType(juce::Justification::centredRight);
    label.setColour(juce::Label::textColourId, theme::text);
    label.setInterceptsMouseClicks(false, false);
}

void addFormCaption(juce::Component& form, juce::Label& caption, const juce::String& text)
{
    caption.setText(text, juce::dontSendNotification);
    styleFormLabel(caption);
    form.addAndMakeVisible(caption);
}

void styleSectionHeader(juce::Label& label)
{
    label.setFont(theme::fonts::sectionHeader());
    label.getProperties().set(fontSetProperty, 1);
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, theme::text);
    label.setInterceptsMouseClicks(false, false);
}

void styleFormEditor(juce::TextEditor& editor, const juce::Component& context)
{
    editor.setMultiLine(false);
    editor.setReturnKeyStartsNewLine(false);
    editor.setScrollbarsShown(false);
    editor.setPopupMenuEnabled(true);
    editor.applyFontToAllText(formFont(context), true);
    editor.setIndents(6, editor.getTopIndent());
    EditorTextColour::apply(editor);
    editor.addComponentListener(&editorTextColour()); // added once, however often an editor is styled
}

void layoutFormRow(juce::Rectangle<int> row, juce::Component& label, juce::Component& field, int labelWidth)
{
    layoutFormRowFixed(row, label, field, std::numeric_limits<int>::max(), labelWidth);
}

void layoutFormRowFixed(juce::Rectangle<int> row, juce::Component& label, juce::Component& field,
                        int fieldWidth, int labelWidth)
{
    // The label's parents decide the metrics. A panel row 200 wide gives the label 92, the gap 5
    // and the field up to 103; one 95 wide leaves 3 for the gap and 0 for the field.
    const auto& metrics = formMetrics(label);
    const auto column = labelWidth > 0 ? labelWidth : metrics.labelWidth;
    label.setBounds(row.removeFromLeft(std::min(row.getWidth(), column)));
    row.removeFromLeft(std::min(row.getWidth(), metrics.gap));
    field.setBounds(row.withWidth(std::clamp(fieldWidth, 0, row.getWidth())));
}

juce::Rectangle<int> nextFormRow(const juce::Component& context, juce::Rectangle<int>& area, int height)
{
    const auto& metrics = formMetrics(context);
    // A height of 0 stands for the standard row height. With 30 pixels left in a panel, the row
    // takes 19 and the gap 5; the next row gets the last 6.
    const auto h = std::min(height > 0 ? height : metrics.rowHeight, area.getHeight());
    const auto row = area.removeFromTop(h);
    area.removeFromTop(std::min(area.getHeight(), metrics.gap));
    return row;
}

juce::Rectangle<int> layoutFormHeader(juce::Rectangle<int>& area, juce::Component& header)
{
    header.setBounds(area.removeFromTop(std::min(area.getHeight(), 24)));
    // Copied before the gap is cut, so the band is the gap's upper half: for an area from y 0 the
    // header ends at 24, the band at 29 and the rows start at 34.
    const auto band = area.withHeight(std::min(area.getHeight(), 5));
    area.removeFromTop(std::min(area.getHeight(), 10));
    return band;
}

void drawHorizontalRule(juce::Graphics& g, juce::Rectangle<int> r)
{
    g.setColour(theme::separator);
    // Halving rounds down, so a 5 high band at y 24 gets its line at 26, and a 1 high one at its
    // own y.
    g.fillRect(r.getX(), r.getY() + r.getHeight() / 2, r.getWidth(), 1);
}

void drawVerticalRule(juce::Graphics& g, juce::Rectangle<int> r)
{
    g.setColour(theme::separator);
    g.fillRect(r.getX() + r.getWidth() / 2, r.getY(), 1, r.getHeight());
}
} // namespace tvrn::ui
