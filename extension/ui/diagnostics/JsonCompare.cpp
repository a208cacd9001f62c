/*
 * Parses both texts and walks the two trees together, depth first, up to the first difference.
 * compare settles numbers and plain values itself and hands arrays and objects to their helpers,
 * which call it again for each child. The path grows from "$" on the way down; whichever function
 * finds the difference writes path and reason into the one shared detail, and false then travels
 * straight up.
 */
#include "ui/diagnostics/JsonCompare.h"

#include "shared/JsonLine.h"
#include "shared/JsonParse.h"

#include <cmath>

namespace tvrn::ui
{
namespace
{
// How much of a value missing on the Lua side the detail quotes.
constexpr int quotedCharacters = 240;
// An absolute limit: 1.0 and 1.0000000005 match, while near 1e12 neighbouring doubles lie further
// apart than this, so only equal ones do.
constexpr double numericTolerance = 1e-9;

bool isNumber(const juce::var& v)
{
    return v.isInt() || v.isInt64() || v.isDouble();
}

enum class Kind
{
    none,
    undefined,
    boolean,
    number,
    text,
    other
};

Kind kindOf(const juce::var& v)
{
    if (v.isVoid())
        return Kind::none;
    if (v.isUndefined())
        return Kind::undefined;
    if (v.isBool())
        return Kind::boolean;
    if (isNumber(v))
        return Kind::number;
    if (v.isString())
        return Kind::text;
    return Kind::other;
}

juce::String quoted(const juce::var& value)
{
    auto text = juce::String::fromUTF8(json::toIndentedText(value).c_str()).trimEnd();
    // A text of 300 characters becomes its first 240 and three dots.
    if (text.length() > quotedCharacters)
        text = text.substring(0, quotedCharacters) + "...";
    return text;
}

bool compare(const juce::var& lua, const juce::var& native, const juce::String& path, juce::String& detail);

bool compareArrays(const juce::var& lua, const juce::var& native, const juce::String& path,
                   juce::String& detail)
{
    const auto* luaItems = lua.getArray();
    const auto* nativeItems = native.getArray();
    // A null pointer means that side is no array. The sizes are settled before the loop, so one
    // index serves both sides.
    if (luaItems == nullptr || nativeItems == nullptr || luaItems->size() != nativeItems->size())
    {
        detail = path + ": array mismatch";
        return false;
    }
    for (int i = 0; i < luaItems->size(); ++i)
        if (!compare(luaItems->getReference(i), nativeItems->getReference(i),
                     path + "[" + juce::String(i) + "]", detail))
            return false;
    return true;
}

bool compareObjects(const juce::var& lua, const juce::var& native, const juce::String& path,
                    juce::String& detail)
{
    const auto& luaMembers = lua.getDynamicObject()->getProperties();
    const auto& nativeMembers = native.getDynamicObject()->getProperties();
    // Members are looked up by name, so their order does not matter. For {"a":1,"b":2} against
    // {"a":1,"c":3} this pass stops at "$.b: missing in native"; the extra "c" would only be found
    // by the second pass.
    for (const auto& member : luaMembers)
    {
        const auto memberPath = path + "." + member.name.toString();
        const auto* other = nativeMembers.getVarPointer(member.name);
        if (other == nullptr)
        {
            detail = memberPath + ": missing in native";
            return false;
        }
        if (!compare(member.value, *other, memberPath, detail))
            return false;
    }
    for (const auto& member : nativeMembers)
        if (!luaMembers.contains(member.name))
        {
            detail = path + "." + member.name.toString() + ": missing in Lua; native=" + quoted(member.value);
            return false;
        }
    return true;
}

bool compare(const juce::var& lua, const juce::var& native, const juce::String& path, juce::String& detail)
{
    if (isNumber(lua) && isNumber(native))
    {
        const auto a = static_cast<double>(lua);
        const auto b = static_cast<double>(native);
        // A number too large for a double reads as infinity (and 0e999 as not a number): the same
        // text on both sides is the same value, which the difference alone would call a mismatch.
        if (a == b || std::abs(a - b) <= numericTolerance || (std::isnan(a) && std::isnan(b)))
            return true;
        detail = path + ": numeric mismatch";
        return false;
    }
    if (lua.isArray() || native.isArray())
        return compareArrays(lua, native, path, detail);
    const bool luaObject = lua.getDynamicObject() != nullptr;
    const bool nativeObject = native.getDynamicObject() != nullptr;
    if (!luaObject && !nativeObject)
    {
        // The text alone is not enough: the number 1, true and the string "1" all print as 1, so
        // the kinds must agree too.
        if (kindOf(lua) == kindOf(native) && lua.toString() == native.toString())
            return true;
        detail = path + ": value/type mismatch";
        return false;
    }
    // Past this check both sides are objects, which compareObjects needs because it dereferences
    // them unchecked.
    if (luaObject != nativeObject)
    {
        detail = path + ": object/type mismatch";
        return false;
    }
    return compareObjects(lua, native, path, detail);
}
} // namespace

SnapshotComparison compareSnapshotJson(const juce::String& clipboardText, const juce::String& nativeText)
{
    auto text = clipboardText.trim();
    // Turns a pasted "snapshot = {...}" into "{...}". Without a brace the index is -1 and the text
    // is parsed whole.
    if (const auto brace = text.indexOfChar('{'); brace > 0)
        text = text.substring(brace);
    const auto lua = parseJson(text);
    SnapshotComparison result;
    if (lua.getDynamicObject() == nullptr)
        return result;
    result.parsed = true;
    result.matches = compare(lua, parseJson(nativeText), "$", result.detail);
    return result;
}
} // namespace tvrn::ui
