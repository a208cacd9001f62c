/*
 * Breaks a difference line into its readable text and key=value fields, and the text into table
 * cells. parseDifferenceRow cuts at each U+001F, hands the first piece to differenceCells and
 * files the others by key. differenceCells peels timecode and sequence off the front, splits
 * subject from difference at the last colon and matches the known wordings. Wording it does not
 * recognise comes back as one cell.
 */
#include "ui/sync/DifferenceRow.h"

#include "shared/JsonText.h"

namespace tvrn::ui::dialogs
{
namespace
{
const juce::juce_wchar unitSeparator = 0x1f;

juce::String enDash()
{
    return juce::String::charToString(0x2013);
}

juce::String beforeSeparator(const juce::String& text)
{
    const int at = text.indexOfChar(unitSeparator);
    return at < 0 ? text : text.substring(0, at);
}

// The toolkit's backward search runs past the start of text that is not valid UTF-8: such bytes
// become U+FFFD first.
juce::String validText(const juce::String& text)
{
    const std::string bytes = text.toStdString();
    if (isUtf8(bytes))
        return text;
    std::string valid;
    for (std::size_t pos = 0; pos < bytes.size();)
    {
        const auto length = utf8SequenceLength(bytes, pos);
        // One replacement for each bad byte, then one step on, so the loop advances whatever the
        // input.
        if (length == 0)
        {
            valid += "\xEF\xBF\xBD";
            ++pos;
            continue;
        }
        valid.append(bytes, pos, length);
        pos += length;
    }
    return juce::String::fromUTF8(valid.data(), static_cast<int>(valid.size()));
}

std::vector<juce::String> oneCell(const juce::String& text)
{
    return {beforeSeparator(text).trim().trimCharactersAtStart("- ")};
}

// What follows the prefix up to the first ", " becomes the cell; the text goes on after it.
void takeLeading(juce::String& text, int prefixLength, juce::String& cell)
{
    // With "timecode 3, sequence 5, cue 12: ..." and a prefix length of 9, the cell becomes "3"
    // and the text "sequence 5, cue 12: ...". Without a comma the cell takes everything and the
    // text ends up empty.
    const auto after = text.substring(prefixLength);
    const int comma = after.indexOf(", ");
    cell = comma < 0 ? after : after.substring(0, comma);
    text = comma < 0 ? juce::String() : after.substring(comma + 2);
}
} // namespace

// "timecode 3, sequence 5, cue 12 at 00:10: only in REAPER" gives 3, 5, 12, 00:10 and a dash for
// the console.
std::vector<juce::String> differenceCells(const juce::String& given)
{
    const auto text = validText(given);
    auto rest = beforeSeparator(text).trim();
    if (rest.startsWith("- "))
        rest = rest.substring(2);
    juce::String timecode = enDash();
    juce::String sequence = enDash();
    if (rest.startsWith("timecode "))
        takeLeading(rest, 9, timecode);
    // Taken as a prefix only when a comma comes before the first colon. In "sequence 5: only in
    // REAPER" the sequence is the subject itself and moves to its own column further down.
    if (rest.startsWith("sequence ") && rest.upToFirstOccurrenceOf(": ", false, false).contains(", "))
        takeLeading(rest, 9, sequence);

    // Splitting at the last colon keeps a cue name that contains ": " whole in the subject.
    const int colon = rest.lastIndexOf(": ");
    if (colon < 0)
        return oneCell(text);
    const auto what = rest.substring(0, colon);
    const auto difference = rest.substring(colon + 2);
    juce::String cue = what;
    juce::String reaper = enDash();
    juce::String console = enDash();
    const int at = what.lastIndexOf(" at ");
    if (difference.startsWith("REAPER ") && difference.contains(", grandMA3 "))
    {
        reaper = difference.substring(7).upToFirstOccurrenceOf(", grandMA3 ", false, false);
        console = difference.fromFirstOccurrenceOf(", grandMA3 ", false, false);
    }
    else if (difference.startsWith("only in REAPER"))
    {
        if (at >= 0)
        {
            cue = what.substring(0, at);
            reaper = what.substring(at + 4);
        }
        else
        {
            // Text after the 14 characters of "only in REAPER" loses its brackets: "(muted)"
            // becomes "muted".
            reaper = difference.substring(14).trim().trimCharactersAtStart("(").trimCharactersAtEnd(")");
            if (reaper.isEmpty())
                reaper = "yes";
        }
    }
    else if (difference == "only on grandMA3")
    {
        if (at >= 0)
        {
            cue = what.substring(0, at);
            console = what.substring(at + 4);
        }
        else
            console = "yes";
    }
    else if (difference.startsWith("named ") && difference.endsWith(" on grandMA3"))
    {
        // For a cue 12 "Intro" named "Verse" on the console, the REAPER cell starts at the first
        // quote of the subject and the console cell is what stands between "named " and " on
        // grandMA3".
        const int quote = what.indexOfChar('"');
        reaper = quote < 0 ? juce::String() : what.substring(quote);
        console = difference.substring(6, difference.lastIndexOf(" on grandMA3"));
    }
    else
        return oneCell(text);

    if (cue.startsWith("sequence ") && sequence == enDash())
    {
        sequence = cue.substring(9);
        cue = enDash();
    }
    if (cue.startsWith("cue "))
        cue = cue.substring(4);
    return {timecode, sequence, cue, reaper, console};
}

DifferenceRow parseDifferenceRow(const juce::String& given)
{
    const auto line = validText(given);
    // Found piece by piece, never by length: a text that is not valid UTF-8 counts its length
    // otherwise than it is searched.
    juce::StringArray pieces;
    for (int start = 0;;)
    {
        const int at = line.indexOfChar(start, unitSeparator);
        if (at < 0)
        {
            pieces.add(line.substring(start));
            break;
        }
        pieces.add(line.substring(start, at));
        start = at + 1;
    }
    DifferenceRow row;
    // The loop adds a piece even for an empty line, so the first one exists.
    row.cells = differenceCells(pieces[0]);
    for (int i = 1; i < pieces.size(); ++i)
    {
        const auto& piece = pieces[i];
        const auto key = piece.upToFirstOccurrenceOf("=", false, false);
        // Only the first "=" separates, so a value may contain more of them; a key without "="
        // sets its field to empty.
        const auto value = piece.fromFirstOccurrenceOf("=", false, false).toStdString();
        if (key == "kind")
            row.kind = value;
        else if (key == "item")
            row.item = value;
        else if (key == "event")
            row.event = value;
        else if (key == "track")
            row.track = value;
    }
    return row;
}
} // namespace tvrn::ui::dialogs
