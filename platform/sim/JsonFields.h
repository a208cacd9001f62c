#pragma once
// Reading the simulator's project file: typed access to JSON values where every refusal names the
// place in the file ("tabs[0].tracks[2].values.D_VOL: expected a number").

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tvrn::sim
{
// Member order is kept: extension state enumerates in the order it was written.
using Json = nlohmann::ordered_json;

struct ProjectFileError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] void failAt(const std::string& where, const std::string& what);
// Texts REAPER keeps on one line (ini values, chunk lines) may not hold a line break.
void checkOneLine(const std::string& text, const std::string& where);

// Strict JSON with no member named twice in one object; throws ProjectFileError.
Json parseStrictJson(std::string_view text);

// A value where it stands in the file.
struct JsonAt
{
    const Json* value;
    std::string where;

    std::string text() const;
    std::string nonEmptyText() const;
    double number() const;
    int integer() const;
    bool flag() const;
    // The elements, each with its place ("where[3]").
    std::vector<JsonAt> elements() const;
    // The members of an object in file order, each with its place ("where.key").
    void forEachMember(const std::function<void(const std::string& key, const JsonAt& value)>& visit) const;
};

// One object of the file, with the members it may hold; anything else is refused.
class JsonFields
{
public:
    JsonFields(const JsonAt& object, std::initializer_list<std::string_view> allowed);

    bool has(std::string_view key) const { return object.value->contains(key); }
    // Throws when the member is missing.
    JsonAt required(std::string_view key) const;
    std::string where(std::string_view key) const;

    std::string text(std::string_view key, const std::string& fallback = {}) const;
    double number(std::string_view key, double fallback) const;
    int integer(std::string_view key, int fallback) const;
    bool flag(std::string_view key, bool fallback) const;

private:
    JsonAt object;
};
} // namespace tvrn::sim
