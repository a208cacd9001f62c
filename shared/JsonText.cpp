/*
 * Checks JSON and UTF-8 text byte by byte and writes strings as JSON literals. JsonChecker walks
 * the text with one cursor: its methods look at the byte under the cursor, copy accepted bytes to
 * a second string and skip whitespace without copying, so the validation pass also yields the
 * compact form. Both the checker and the string writer rest on utf8SequenceLength, which decides
 * what counts as a character. The first malformed byte makes the check fail as a whole, while the
 * string writer replaces such a byte and carries on.
 */
#include "shared/JsonText.h"

#include <cstdio>

namespace tvrn
{
namespace
{
// A position past the end counts as out of range, so callers may ask for pos + 1 to pos + 3
// without a length check, and a sequence cut off by the end of the text comes out as invalid.
bool inRange(std::string_view text, std::size_t pos, unsigned char low, unsigned char high)
{
    if (pos >= text.size())
        return false;
    // Plain char may be signed, in which case bytes from 0x80 up would be negative and fail every
    // comparison; the cast gives 0 to 255 on each platform.
    const auto byte = static_cast<unsigned char>(text[pos]);
    return byte >= low && byte <= high;
}

// The general range of a UTF-8 continuation byte, 10xxxxxx. The second byte of some sequences has
// a narrower range, which utf8SequenceLength passes to inRange itself.
bool isContinuation(std::string_view text, std::size_t pos)
{
    return inRange(text, pos, 0x80, 0xBF);
}

// JSON allows just these four as whitespace. std::isspace would also accept vertical tab and form
// feed and depends on the locale.
bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Compares with ASCII digits directly, so the result does not depend on the locale and a negative
// char is harmless.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Value of one hexadecimal digit in either case, or -1 for any other character. For 'b' it is 'b'
// - 'a' + 10 = 11.
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Strict recursive-descent check of one JSON value; copies every byte outside insignificant
// whitespace into `compact`. Nesting is capped so hostile data cannot exhaust the stack.
class JsonChecker
{
public:
    explicit JsonChecker(std::string_view textToCheck) : text(textToCheck) {}

    // Meant for one call per object: neither the cursor nor the compact copy is reset. Whitespace
    // is allowed before and after the value, and text with nothing but whitespace fails because
    // value() finds no byte to start on.
    std::optional<std::string> run()
    {
        skipSpace();
        if (!value(0))
            return std::nullopt;
        skipSpace();
        // Anything left after the one value makes the text invalid. "1 2" stops with the cursor at
        // 2 of 3 bytes, and "01" stops after the zero.
        if (pos != text.size())
            return std::nullopt;
        return compact;
    }

private:
    // Picks the production by the first byte, which none of the cases has consumed yet; the called
    // method takes it. `depth` is the number of containers already open around this value, and
    // only an object or array raises it.
    bool value(int depth)
    {
        if (pos >= text.size())
            return false;
        switch (text[pos])
        {
        case '{':
            return object(depth + 1);
        case '[':
            return array(depth + 1);
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        // Every other byte goes to number(), which fails on anything that starts neither with '-'
        // nor with a digit, so stray characters need no case of their own.
        default:
            return number();
        }
    }

    // Entered with the cursor on '{'. Keys are checked as strings but not compared with one
    // another, so an object with duplicate keys passes and keeps them all.
    bool object(int depth)
    {
        // The outermost container arrives with depth 1, so exactly maximumJsonDepth nested
        // containers pass and one more fails. The test comes before any recursion into the
        // members, which bounds the stack use.
        if (depth > maximumJsonDepth)
            return false;
        take();
        skipSpace();
        // The empty object needs its own exit, because the loop below demands a key first. The
        // comma expression consumes the brace and then yields true.
        if (peek('}'))
            return take(), true;
        for (;;)
        {
            skipSpace();
            // A key is required on every round, so after a comma a closing brace fails here:
            // {"a":1,} is refused. peek() runs first because string() takes its opening quote
            // unseen.
            if (!peek('"') || !string())
                return false;
            skipSpace();
            if (!peek(':'))
                return false;
            take();
            skipSpace();
            // Passes this object's own depth on; value() adds one if the member is itself a
            // container.
            if (!value(depth))
                return false;
            skipSpace();
            if (peek('}'))
                return take(), true;
            if (!peek(','))
                return false;
            take();
        }
    }

    // Entered with the cursor on '['. Works like object() without the keys and shares its depth
    // count, so mixed nesting of both kinds adds up to one limit.
    bool array(int depth)
    {
        if (depth > maximumJsonDepth)
            return false;
        take();
        skipSpace();
        // Only here may ']' follow '[' directly. In the loop a value has to come first, so "[1,]"
        // fails when value() meets the bracket.
        if (peek(']'))
            return take(), true;
        for (;;)
        {
            skipSpace();
            if (!value(depth))
                return false;
            skipSpace();
            if (peek(']'))
                return take(), true;
            if (!peek(','))
                return false;
            take();
        }
    }

    // Entered with the cursor on the opening quote, for keys and values alike. Content is copied
    // as it stands, with escapes left undecoded, so the compact text keeps the spelling of the
    // source.
    bool string()
    {
        take();
        while (pos < text.size())
        {
            const auto byte = static_cast<unsigned char>(text[pos]);
            if (byte == '"')
                return take(), true;
            // JSON forbids raw control bytes in a string. oneLineJson depends on this: a line
            // break in accepted text can only lie between tokens.
            if (byte < 0x20)
                return false;
            if (byte == '\\')
            {
                if (!escape())
                    return false;
                // escape() has already taken the whole escape sequence, so the cursor is on the
                // next unread byte.
                continue;
            }
            // Moves by whole characters, so a malformed, cut off or overlong sequence fails the
            // string. A plain ASCII byte, 0x7F included, has length 1.
            const auto length = utf8SequenceLength(text, pos);
            if (length == 0)
                return false;
            for (std::size_t i = 0; i < length; ++i)
                take();
        }
        // The text ended before a closing quote.
        return false;
    }

    bool escape()
    {
        take();
        if (pos >= text.size())
            return false;
        const char kind = text[pos];
        if (kind != 'u')
        {
            static constexpr std::string_view simple = "\"\\/bfnrt";
            if (simple.find(kind) == std::string_view::npos)
                return false;
            take();
            return true;
        }
        // The cursor still stands on the 'u' here, since codeUnit() takes that letter itself.
        const auto unit = codeUnit();
        if (unit < 0)
            return false;
        // A low surrogate without a high one before it stands for no character. A properly paired
        // one does not reach this test, because the branch below consumes it along with its
        // partner.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            // A high surrogate must be followed by an escaped low one, as strict readers demand.
            if (!peek('\\'))
                return false;
            take();
            if (!peek('u'))
                return false;
            const auto low = codeUnit();
            return low >= 0xDC00 && low <= 0xDFFF;
        }
        return true;
    }

    // Reads "u" and four hexadecimal digits; -1 when malformed.
    int codeUnit()
    {
        take();
        int unit = 0;
        for (int i = 0; i < 4; ++i)
        {
            if (pos >= text.size())
                return -1;
            const int digit = hexValue(text[pos]);
            if (digit < 0)
                return -1;
            // Shifts in one digit per round: 00e9 runs through 0, 0, 14 and 14 * 16 + 9 = 233.
            // Four digits give at most 65535, so the int cannot overflow.
            unit = unit * 16 + digit;
            take();
        }
        return unit;
    }

    // Checks the grammar only and computes no value, so size and precision are unlimited. On
    // success the cursor stands on the first byte that does not belong to the number; judging that
    // byte is left to the caller.
    bool number()
    {
        if (peek('-'))
            take();
        // A leading zero has to be the whole integer part. For "01" this takes the zero, the rest
        // is no fraction or exponent, and the left-over 1 fails in the enclosing container or in
        // run().
        if (peek('0'))
            take();
        else if (!digits())
            return false;
        if (peek('.'))
        {
            take();
            // At least one digit has to follow the point, so "1." fails, just as "1e" and "1e+"
            // fail below.
            if (!digits())
                return false;
        }
        if (peek('e') || peek('E'))
        {
            take();
            if (peek('+') || peek('-'))
                take();
            if (!digits())
                return false;
        }
        return true;
    }

    // Takes a run of digits and reports whether there was at least one; an empty run leaves the
    // cursor where it was.
    bool digits()
    {
        std::size_t const start = pos;
        while (pos < text.size() && isDigit(text[pos]))
            take();
        return pos > start;
    }

    bool literal(std::string_view word)
    {
        // substr() shortens the piece at the end of the text, so a cut off "tru" simply compares
        // unequal. It needs pos within the text, which value() has checked. What follows the word
        // is not looked at here: "truex" fails on the left-over x.
        if (text.substr(pos, word.size()) != word)
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            take();
        return true;
    }

    // Looks without consuming and is false at the end of the text, so callers need no bounds check
    // of their own.
    bool peek(char c) const { return pos < text.size() && text[pos] == c; }

    // The one place that adds to the compact copy. It does not check the end of the text, so a
    // caller must have seen the byte first, through peek() or a comparison with text.size().
    void take() { compact.push_back(text[pos++]); }

    // Moves the cursor without take(), which is what drops the whitespace from the copy. It is
    // called only between tokens; spaces inside strings go through string() and are kept.
    void skipSpace()
    {
        while (pos < text.size() && isJsonSpace(text[pos]))
            ++pos;
    }

    // A view, not a copy: the caller's bytes have to outlive the checker.
    std::string_view text;
    // Index of the next unread byte; everything before it has been accepted. It only moves
    // forward, so there is no backtracking.
    std::size_t pos = 0;
    // The accepted bytes without the skipped whitespace. After a failure it holds just the part
    // before the error, which run() does not hand out.
    std::string compact;
};
} // namespace

std::size_t utf8SequenceLength(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only encode ASCII in two bytes. They fall
    // through to the final 0, as do lone continuation bytes and 0xF5 to 0xFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        return isContinuation(text, pos + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF)
    {
        // Narrows the second byte for two leads: after 0xE0 anything below 0xA0 would be an
        // overlong form of a character under U+0800, and after 0xED anything above 0x9F would be a
        // surrogate, U+D800 to U+DFFF.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return inRange(text, pos + 1, low, high) && isContinuation(text, pos + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4)
    {
        // The same idea for four bytes: after 0xF0 a second byte below 0x90 would be an overlong
        // form of a character under U+10000, and after 0xF4 one above 0x8F would exceed U+10FFFF.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return inRange(text, pos + 1, low, high) && isContinuation(text, pos + 2) &&
                       isContinuation(text, pos + 3)
                   ? 4
                   : 0;
    }
    return 0;
}

// Walks from character to character. An accepted length is at least 1, so the loop ends, and an
// empty text counts as valid.
bool isUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();)
    {
        const auto length = utf8SequenceLength(text, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

// Takes the first branch that fits: short escape, numeric escape, valid character, replacement.
// '/' and 0x7F are written unescaped, which JSON allows.
std::string jsonString(std::string_view text)
{
    std::string out;
    // Room for the text and its two quotes; escapes and replacements are longer than the byte they
    // stand for, so the string may still grow.
    out.reserve(text.size() + 2);
    out.push_back('"');
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte == '\t' || byte == '\n' || byte == '\r' || byte == '"' || byte == '\\')
        {
            out.push_back('\\');
            // Quote and backslash are escaped by themselves, the three whitespace characters by
            // their letter: a tab becomes a backslash and 't'.
            out.push_back(byte == '\t'   ? 't'
                          : byte == '\n' ? 'n'
                          : byte == '\r' ? 'r'
                                         : static_cast<char>(byte));
            ++pos;
            continue;
        }
        if (byte < 0x20)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
            out += escaped;
            ++pos;
            continue;
        }
        const auto length = utf8SequenceLength(text, pos);
        if (length == 0)
        {
            // U+FFFD in UTF-8. Only one input byte is skipped, so a valid character right after a
            // broken one is kept; a three-byte character cut after two bytes yields two
            // replacements.
            out += "\xEF\xBF\xBD";
            ++pos;
            continue;
        }
        out.append(text.substr(pos, length));
        pos += length;
    }
    out.push_back('"');
    return out;
}

// The checker runs in any case, since it decides whether the text is JSON at all; which of the two
// forms is returned is settled afterwards.
std::optional<std::string> oneLineJson(std::string_view text)
{
    auto compact = JsonChecker(text).run();
    if (!compact)
        return std::nullopt;
    // Text that is already on one line is returned byte for byte, spaces included: "[1, 2]" stays
    // as it is, while the same array with a line break after the comma becomes "[1,2]". The
    // compact form has no line break, because the checker refuses raw ones inside strings.
    if (text.find_first_of("\r\n") == std::string_view::npos)
        return std::string(text);
    return compact;
}
} // namespace tvrn
