/*
 * Parses a project file strictly and gives typed access to its values, reporting each refusal as a
 * ProjectFileError. JsonAt pairs a pointer into the parsed document with the value's path, and the
 * path grows as elements and members are visited, so a message can name the place. JsonFields
 * checks an object's member names once, on construction, and then reads members through JsonAt.
 * The parsed document must outlive both, since neither copies it.
 */
#include "sim/JsonFields.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace tvrn::sim
{
namespace
{
// The file's own structure is a few levels deep; anything far deeper is no project file.
constexpr int maxNesting = 64;

std::string typeName(const Json& value)
{
    return value.type_name();
}

[[noreturn]] void expected(const JsonAt& at, const char* what)
{
    failAt(at.where, std::string("expected ") + what + ", found " + typeName(*at.value));
}

std::string joined(const std::string& where, std::string_view key)
{
    // At the top level there is no path yet, so the key stands without a leading dot.
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

// nlohmann's messages start with its own exception tag; the position and reason are what a reader needs.
std::string parseErrorText(const std::string& message)
{
    std::string text = message.substr(message.find(']') == std::string::npos ? 0 : message.find(']') + 1);
    text.erase(0, text.find_first_not_of(' '));
    static constexpr std::string_view marker = "parse error at ";
    return text.rfind(marker, 0) == 0 ? text.substr(marker.size()) : text;
}
} // namespace

void failAt(const std::string& where, const std::string& what)
{
    throw ProjectFileError(where.empty() ? what : where + ": " + what);
}

void checkOneLine(const std::string& text, const std::string& where)
{
    if (text.find_first_of("\r\n") != std::string::npos)
        failAt(where, "REAPER keeps this text on one line: it may not hold a line break");
}

Json parseStrictJson(std::string_view text)
{
    // One set of member names for each object still open, innermost last. The same name may
    // therefore appear in a parent and its child, but not twice in one object.
    std::vector<std::set<std::string, std::less<>>> open;
    const Json::parser_callback_t check = [&](int depth, Json::parse_event_t event, Json& parsed)
    {
        // Thrown from inside the parser, so overly deep input stops the parse early instead of
        // being built first.
        if (depth > maxNesting)
            throw ProjectFileError("nested deeper than " + std::to_string(maxNesting) + " levels");
        if (event == Json::parse_event_t::object_start)
            open.emplace_back();
        else if (event == Json::parse_event_t::object_end)
            open.pop_back();
        else if (event == Json::parse_event_t::key && !open.back().insert(parsed.get<std::string>()).second)
            throw ProjectFileError("the member \"" + parsed.get<std::string>() +
                                   "\" appears twice in one object");
        // Returning false would make the parser discard the value.
        return true;
    };
    try
    {
        return Json::parse(text.begin(), text.end(), check);
    }
    catch (const Json::exception& e)
    {
        // Only the library's own exceptions are reworded here. A ProjectFileError from the
        // callback isn't a Json::exception and passes through with its message intact.
        throw ProjectFileError("not valid JSON: " + parseErrorText(e.what()));
    }
}

std::string JsonAt::text() const
{
    if (!value->is_string())
        expected(*this, "a text");
    const auto& s = value->get_ref<const std::string&>();
    // REAPER's texts are C strings.
    if (s.find('\0') != std::string::npos)
        failAt(where, "a text may not hold a NUL character");
    return s;
}

std::string JsonAt::nonEmptyText() const
{
    std::string s = text();
    if (s.empty())
        failAt(where, "expected a text that is not empty");
    return s;
}

double JsonAt::number() const
{
    if (!value->is_number())
        expected(*this, "a number");
    const double n = value->get<double>();
    if (!std::isfinite(n))
        failAt(where, "expected a finite number");
    return n;
}

int JsonAt::integer() const
{
    const double n = number();
    // Checked before the cast, because converting a double outside int's range is undefined. 3.0
    // is accepted as 3, while 2.5 is refused.
    if (n != std::floor(n) || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        failAt(where, "expected a whole number within the range of an int");
    return static_cast<int>(n);
}

bool JsonAt::flag() const
{
    if (!value->is_boolean())
        expected(*this, "true or false");
    return value->get<bool>();
}

std::vector<JsonAt> JsonAt::elements() const
{
    if (!value->is_array())
        expected(*this, "an array");
    std::vector<JsonAt> out;
    // Each element points into the array, so changing the array can leave these pointers dangling.
    // The second element of "tabs" gets the place "tabs[1]".
    for (std::size_t i = 0; i < value->size(); ++i)
        out.push_back({&(*value)[i], where + "[" + std::to_string(i) + "]"});
    return out;
}

void JsonAt::forEachMember(const std::function<void(const std::string&, const JsonAt&)>& visit) const
{
    if (!value->is_object())
        expected(*this, "an object");
    for (const auto& [key, member] : value->items())
        visit(key, JsonAt{&member, joined(where, key)});
}

JsonFields::JsonFields(const JsonAt& at, std::initializer_list<std::string_view> allowed) : object(at)
{
    // forEachMember refuses anything but an object, so the later lookups can rely on having one.
    // An unknown member fails here, before any value is read, and the message gives its full path.
    object.forEachMember(
        [&](const std::string& key, const JsonAt& member)
        {
            for (const auto name : allowed)
                if (key == name)
                    return;
            failAt(member.where, "not a member of this object");
        });
}

JsonAt JsonFields::required(std::string_view key) const
{
    const auto it = object.value->find(key);
    // The place reported is the object's, since the missing member has none; the message names the
    // key.
    if (it == object.value->end())
        failAt(object.where, "the member \"" + std::string(key) + "\" is missing");
    return {&*it, where(key)};
}

std::string JsonFields::where(std::string_view key) const
{
    return joined(object.where, key);
}

std::string JsonFields::text(std::string_view key, const std::string& fallback) const
{
    // The fallback stands in only for an absent member. One that is present with the wrong type,
    // null included, is refused, and the same holds for the number, integer and flag readers.
    return has(key) ? required(key).text() : fallback;
}

double JsonFields::number(std::string_view key, double fallback) const
{
    return has(key) ? required(key).number() : fallback;
}

int JsonFields::integer(std::string_view key, int fallback) const
{
    return has(key) ? required(key).integer() : fallback;
}

bool JsonFields::flag(std::string_view key, bool fallback) const
{
    return has(key) ? required(key).flag() : fallback;
}
} // namespace tvrn::sim
