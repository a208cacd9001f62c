/*
 * Measures and draws a deletion plan in two passes that must agree. The constructor copies the
 * plan, wraps the question to the text width, then adds up one height per entry to fix the
 * component's size. Painting walks the same entries with the same fonts and offsets, so a change
 * to a row, gap or font in one pass needs the matching change in the other. The headline and count
 * texts are static and need no instance.
 */
#include "ui/tools/TimecodeDeletionSummary.h"

#include "shared/Strings.h"
#include "ui/Theme.h"
#include "ui/ValueFields.h"

#include <algorithm>
#include <cmath>

namespace tvrn::ui
{
namespace
{
using i18n::StrId;
using i18n::tr;

constexpr int textLeft = 26;
// Kept free to the right of a member's name for its cue count, both when measuring and when
// drawing.
constexpr int countColumn = 68;
constexpr int rowHeight = 20;
constexpr int emptyWidth = 304;
constexpr int narrowest = 300;
constexpr int widest = 456;

juce::String utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str());
}

juce::String memberName(const TimecodeDeletion::Member& member)
{
    return member.name.empty() ? juce::String("-") : utf8(member.name);
}

juce::Font boldBody()
{
    return theme::fonts::dialogBody().boldened();
}

float lineWidth(const juce::Font& font, const juce::String& text)
{
    return font.getStringWidthFloat(text);
}

// Must equal the distance paint moves down for the entry. Three members take 60 + 3 * 20 = 120.
// From 12 members on it is 60 for the head, ten rows and the "more" row: 60 + 200 + 20 = 280, the
// same as for 11 members shown in full.
int entryHeight(const TimecodeDeletion& deletion)
{
    const auto members = static_cast<int>(deletion.members.size());
    if (members == 0)
        return 52;
    if (members < TimecodeDeletionSummary::allShownBelow)
        return 60 + rowHeight * members;
    return 280;
}

int cueTotal(const TimecodeDeletion& deletion)
{
    int total = 0;
    for (const auto& member : deletion.members)
        total += member.cueCount;
    return total;
}
} // namespace

TimecodeDeletionSummary::TimecodeDeletionSummary(const std::vector<TimecodeDeletion>& deletions)
    : plan(deletions)
{
    // The plan is already copied here, which textWidth needs, and the question's height is known
    // only after wrapping to that width.
    juce::AttributedString sentence;
    sentence.append(
        tr(plan.size() == 1 ? StrId::deleteTimecodeQuestionOne : StrId::deleteTimecodeQuestionMany),
        theme::fonts::dialogBody(), theme::text);
    sentence.setWordWrap(juce::AttributedString::byWord);
    question.createLayout(sentence, static_cast<float>(textWidth()));
    questionHeight = static_cast<int>(std::ceil(question.getHeight()));

    int height = questionHeight + 8;
    for (const auto& deletion : plan)
        height += entryHeight(deletion);
    setSize(textWidth() + textLeft, height);
}

// Every member name counts, even those folded into the "more" row; the subline is not measured and
// is cut with an ellipsis if too long.
int TimecodeDeletionSummary::textWidth() const
{
    if (plan.empty())
        return emptyWidth;
    float w = narrowest;
    const auto plain = theme::fonts::dialogBody();
    const auto bold = boldBody();
    for (const auto& deletion : plan)
    {
        w = std::max(w, lineWidth(bold, headline(deletion)));
        for (const auto& member : deletion.members)
            w = std::max(w, lineWidth(plain, memberName(member)) + countColumn);
    }
    // The cast drops the fraction and the 4 pixels make up for it: a longest line of 350.7 gives
    // 354, and one of 600 is capped at 456 and gives 460.
    return std::min(static_cast<int>(w), widest) + 4;
}

// A missing name is replaced by a placeholder text, and without a number the name stands alone.
juce::String TimecodeDeletionSummary::headline(const TimecodeDeletion& deletion)
{
    const auto name = deletion.name.empty() ? tr(StrId::deleteTimecodeUnnamed) : utf8(deletion.name);
    if (!deletion.number)
        return name;
    return tr(StrId::deleteTimecodeNumbered)
        .replace("%1", name)
        .replace("%2", editableNumber(deletion.number));
}

juce::String TimecodeDeletionSummary::subline(const TimecodeDeletion& deletion)
{
    const auto tracks = static_cast<int>(deletion.members.size());
    if (tracks == 0)
        return tr(StrId::deleteTimecodeNoTracks);
    auto text = tracks == 1 ? tr(StrId::deleteTimecodeTrackCountOne)
                            : tr(StrId::deleteTimecodeTrackCountMany).replace("%1", juce::String(tracks));
    // The cue part is left out when the total is 0, so the line then gives the tracks only.
    if (const int cues = cueTotal(deletion); cues > 0)
        text << ", " << cueCountText(cues);
    return text;
}

juce::String TimecodeDeletionSummary::cueCountText(int count)
{
    return count == 1 ? tr(StrId::deleteTimecodeCueCountOne)
                      : tr(StrId::deleteTimecodeCueCountMany).replace("%1", juce::String(count));
}

void TimecodeDeletionSummary::paintWarningMark(juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto box = area.toFloat();
    juce::Path triangle;
    triangle.addTriangle(box.getCentreX(), box.getY(), box.getRight(), box.getBottom(), box.getX(),
                         box.getBottom());
    g.setColour(theme::error);
    g.fillPath(triangle);
    // Drawn in the dialog's background colour, the "!" looks cut out of the triangle; the 3 pixels
    // push it down to where the shape is wider.
    g.setColour(theme::dialogBackground);
    g.setFont(theme::fonts::dialogDetail().boldened());
    g.drawText("!", area.withTrimmedTop(3), juce::Justification::centredTop, false);
}

void TimecodeDeletionSummary::paint(juce::Graphics& g)
{
    const int tw = textWidth();
    const auto left = juce::Justification::centredLeft;
    paintWarningMark(g, {0, 1, 16, 16});
    question.draw(g, juce::Rectangle<int>(textLeft, 0, tw, questionHeight).toFloat());

    const int counts = std::min(tw, countColumn);
    int y = questionHeight + 8;
    for (const auto& deletion : plan)
    {
        g.setColour(theme::text);
        g.setFont(boldBody());
        g.drawText(headline(deletion), textLeft, y + 12, tw, rowHeight, left, true);
        g.setColour(theme::mutedText);
        g.setFont(theme::fonts::dialogDetail());
        g.drawText(subline(deletion), textLeft, y + 32, tw, rowHeight, left, true);
        // Headline and subline end at y + 52, so an entry without members stops there, with no
        // rule and no rows.
        if (deletion.members.empty())
        {
            y += 52;
            continue;
        }
        g.setColour(theme::controlOutline.withMultipliedAlpha(0.55f));
        g.fillRect(textLeft, y + 56, tw, 1);

        const auto total = static_cast<int>(deletion.members.size());
        // With 11 members all are listed; with 12 the first ten are, and the last row says 2 more.
        const int shown = total < allShownBelow ? total : tenShown;
        int rowY = y + 60;
        for (int i = 0; i < shown; ++i, rowY += rowHeight)
        {
            const auto& member = deletion.members[static_cast<size_t>(i)];
            g.setColour(theme::text);
            g.setFont(theme::fonts::dialogBody());
            g.drawText(memberName(member), textLeft, rowY, tw - counts, rowHeight, left, true);
            if (member.cueCount > 0)
            {
                g.setColour(theme::mutedText);
                g.setFont(theme::fonts::dialogDetail());
                g.drawText(cueCountText(member.cueCount), textLeft + tw - counts, rowY, counts, rowHeight,
                           juce::Justification::centredRight, true);
            }
        }
        if (shown < total)
        {
            g.setColour(theme::mutedText);
            g.setFont(theme::fonts::dialogDetail());
            g.drawText(tr(StrId::deleteTimecodeMore).replace("%1", juce::String(total - shown)), textLeft,
                       rowY, tw, rowHeight, left, true);
            rowY += rowHeight;
        }
        // The next entry starts right below the last row, which is where entryHeight put it.
        y = rowY;
    }
}
} // namespace tvrn::ui
