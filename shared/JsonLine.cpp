#include "shared/JsonLine.h"

#include <cmath>
#include <cstdio>

namespace tvrn::json
{
namespace
{
void writeValue(std::string& out, const juce::var& value);

void writeDouble(std::string& out, double d)
{
    if (!std::isfinite(d))
    {
        out += "null";
        return;
    }
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.15f", d);
    std::string text(buffer);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text += '0';
    if (text == "-0.0")
        text = "0.0";
    out += text;
}

void writeString(std::string& out, const juce::String& text)
{
    out += '"';
    for (const char* p = text.toRawUTF8(); *p != 0; ++p)
    {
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

void writeArray(std::string& out, const juce::Array<juce::var>& items)
{
    out += '[';
    for (int i = 0; i < items.size(); ++i)
    {
        if (i > 0)
            out += ',';
        writeValue(out, items.getReference(i));
    }
    out += ']';
}

void writeObject(std::string& out, juce::DynamicObject& object)
{
    out += '{';
    bool first = true;
    for (const auto& property : object.getProperties())
    {
        if (!first)
            out += ',';
        first = false;
        writeString(out, property.name.toString());
        out += ':';
        writeValue(out, property.value);
    }
    out += '}';
}

void writeValue(std::string& out, const juce::var& value)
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
        writeArray(out, *items);
    else if (auto* object = value.getDynamicObject())
        writeObject(out, *object);
    else
        out += "null";
}
} // namespace

std::string toLine(const juce::var& value)
{
    std::string out;
    writeValue(out, value);
    return out;
}

double round4(double x)
{
    return std::round(x * 10000.0) / 10000.0;
}
} // namespace tvrn::json
