/*
 * Turns a juce::var tree into JSON text by recursive descent. Both entry points run a Writer from
 * depth 0 and take its buffer; value picks the form by type and calls array and members, which
 * call value again one level deeper. The compact and indented layouts share this path and differ
 * only in lineBreak, the space after a colon and the final CR LF.
 */
#include "shared/JsonLine.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace tvrn::json
{
namespace
{
void writeDouble(std::string& out, double d)
{
    if (!std::isfinite(d))
    {
        out += "null";
        return;
    }
    // The largest double has 309 digits before the point; with a sign, the point, 15 decimals and
    // the terminator that makes 326 characters.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.15f", d);
    std::string text(buffer);
    // The point ends the stripping, so zeros of the whole part survive: 100 goes from
    // "100.000000000000000" to "100." and then "100.0", which still reads as a double.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text += '0';
    // Negative zero, and negatives that round to zero at 15 decimals such as -1e-20, arrive here
    // as "-0.0".
    if (text == "-0.0")
        text = "0.0";
    out += text;
}

void writeString(std::string& out, const juce::String& text)
{
    out += '"';
    for (const char* p = text.toRawUTF8(); *p != 0; ++p)
    {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as below 0x20 and are copied
        // through unchanged.
        const auto c = static_cast<unsigned char>(*p);
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (c < 0x20)
            {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            }
            else
                out += static_cast<char>(c);
        }
    }
    out += '"';
}

// One line, or indented by two spaces a level with CR LF line ends.
class Writer
{
public:
    explicit Writer(bool indentedLayout) : indented(indentedLayout) {}

    // Void and any other type not tested for becomes null, so a value is written in every case.
    void value(const juce::var& value, int depth)
    {
        if (value.isBool())
            out += static_cast<bool>(value) ? "true" : "false";
        else if (value.isInt() || value.isInt64())
            out += std::to_string(static_cast<juce::int64>(value));
        else if (value.isDouble())
            writeDouble(out, static_cast<double>(value));
        else if (value.isString())
            writeString(out, value.toString());
        else if (const auto* items = value.getArray())
            array(*items, depth);
        else if (auto* object = value.getDynamicObject())
            members(*object, depth);
        else
            out += "null";
    }

    std::string out;

private:
    void lineBreak(int depth)
    {
        if (!indented)
            return;
        out += "\r\n";
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
    }

    void array(const juce::Array<juce::var>& items, int depth)
    {
        out += '[';
        for (int i = 0; i < items.size(); ++i)
        {
            if (i > 0)
                out += ',';
            lineBreak(depth + 1);
            value(items.getReference(i), depth + 1);
        }
        // The closing bracket goes on its own line at the parent's indent; an empty array stays
        // "[]" in both layouts.
        if (!items.isEmpty())
            lineBreak(depth);
        out += ']';
    }

    void members(juce::DynamicObject& object, int depth)
    {
        out += '{';
        bool first = true;
        for (const auto& property : object.getProperties())
        {
            if (!first)
                out += ',';
            first = false;
            lineBreak(depth + 1);
            writeString(out, property.name.toString());
            out += indented ? ": " : ":";
            value(property.value, depth + 1);
        }
        if (!first)
            lineBreak(depth);
        out += '}';
    }

    bool indented;
};
} // namespace

std::string toLine(const juce::var& value)
{
    Writer writer(false);
    writer.value(value, 0);
    // A member is not moved implicitly on return, so std::move saves copying the text.
    return std::move(writer.out);
}

std::string toIndentedText(const juce::var& value)
{
    Writer writer(true);
    writer.value(value, 0);
    writer.out += "\r\n";
    return std::move(writer.out);
}

double round4(double x)
{
    // For example, 1.23456 scales to 12345.6, rounds to 12346 and gives 1.2346.
    return std::round(x * 10000.0) / 10000.0;
}
} // namespace tvrn::json
