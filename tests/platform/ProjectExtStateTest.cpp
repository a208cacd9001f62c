#include "sim/ProjectExtState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace tvrn::sim
{
namespace
{
// What a project's extension state answers, kept the plain way: sections and keys in the order first
// written, found by a walk that compares case-blind.
class PlainExtState
{
public:
    void set(const std::string& section, const std::string& key, const std::string& value)
    {
        auto s = find(section);
        if (key.empty())
        {
            if (s != sections.end())
                sections.erase(s);
            return;
        }
        if (s == sections.end())
        {
            if (value.empty())
                return;
            s = sections.insert(sections.end(), {section, {}});
        }
        auto& values = s->second;
        const auto at = std::find_if(values.begin(), values.end(),
                                     [&](const auto& entry) { return same(entry.first, key); });
        if (value.empty())
        {
            if (at != values.end())
                values.erase(at);
        }
        else if (at != values.end())
            at->second = value;
        else
            values.emplace_back(key, value);
    }

    std::optional<std::string> get(const std::string& section, const std::string& key) const
    {
        const auto s = find(section);
        if (s != sections.end())
            for (const auto& [k, v] : s->second)
                if (same(k, key))
                    return v;
        return std::nullopt;
    }

    std::vector<std::pair<std::string, std::string>> entries(const std::string& section) const
    {
        const auto s = find(section);
        return s == sections.end() ? std::vector<std::pair<std::string, std::string>>{} : s->second;
    }

private:
    using Section = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;

    static bool same(const std::string& a, const std::string& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](char x, char y) {
                              return std::toupper(static_cast<unsigned char>(x)) ==
                                     std::toupper(static_cast<unsigned char>(y));
                          });
    }
    std::vector<Section>::iterator find(const std::string& name)
    {
        return std::find_if(sections.begin(), sections.end(),
                            [&](const Section& s) { return same(s.first, name); });
    }
    std::vector<Section>::const_iterator find(const std::string& name) const
    {
        return const_cast<PlainExtState*>(this)->find(name);
    }

    std::vector<Section> sections;
};

std::string mixedCase(std::string text, std::mt19937& random)
{
    for (auto& c : text)
        if (random() % 2 == 0)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void expectSame(const ProjectExtState& state, const PlainExtState& plain,
                const std::vector<std::string>& sections, const std::vector<std::string>& keys,
                std::mt19937& random)
{
    for (const auto& section : sections)
    {
        const auto entries = plain.entries(section);
        ASSERT_EQ(state.size(section), static_cast<int>(entries.size()));
        // In the order written, backwards, and at random, each in a case of its own.
        for (const auto& key : keys)
            ASSERT_EQ(state.get(section, mixedCase(key, random)), plain.get(section, key)) << key;
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            ASSERT_EQ(state.get(section, *key), plain.get(section, *key)) << *key;
        for (int i = 0; i < 50; ++i)
        {
            const auto& key = keys[random() % keys.size()];
            ASSERT_EQ(state.get(section, key), plain.get(section, key)) << key;
        }
        ASSERT_EQ(state.get(section, ""), std::nullopt);
        // Read by position last: that drops the removed entries' slots.
        for (int i = 0; i <= static_cast<int>(entries.size()); ++i)
        {
            const auto* entry = state.entryAt(section, i);
            if (i == static_cast<int>(entries.size()))
                ASSERT_EQ(entry, nullptr);
            else
                ASSERT_TRUE(entry != nullptr && *entry == entries[static_cast<std::size_t>(i)])
                    << section << " " << i;
        }
    }
}

// Writes, rewrites in another case, removals and whole sections dropped, in runs in the order the keys
// were first written and at random, with every key asked after each round: the section's table and its
// guess of the next entry answer as a plain walk over the entries does.
TEST(ProjectExtState, AnswersAsAPlainWalkOverItsEntriesWhateverTheOrderOfWrites)
{
    std::mt19937 random(41);
    std::vector<std::string> keys;
    for (int i = 0; i < 400; ++i)
        keys.push_back("{" + std::to_string(i * 7919 % 10007) + "-guid-" + std::to_string(i) + "}");
    const std::vector<std::string> sections{"ZOLV_Tavrin_Cues", "zolv_tavrin_cues", "Other"};

    ProjectExtState state;
    PlainExtState plain;
    const auto set = [&](const std::string& section, const std::string& key, const std::string& value)
    {
        state.set(section, key, value);
        plain.set(section, key, value);
    };
    for (int round = 0; round < 12; ++round)
    {
        const auto& section = sections[random() % sections.size()];
        switch (round % 4)
        {
        case 0:
            // A run in order, some removed as it goes.
            for (const auto& key : keys)
                set(section, mixedCase(key, random), random() % 5 == 0 ? "" : "v" + std::to_string(random()));
            break;
        case 1:
            for (int i = 0; i < 1000; ++i)
                set(section, mixedCase(keys[random() % keys.size()], random),
                    random() % 3 == 0 ? "" : std::string(random() % 40 + 1, 'x'));
            break;
        case 2:
            // Removed and written again, so it moves to the end.
            for (std::size_t i = 0; i < keys.size(); i += 3)
            {
                set(section, keys[i], "");
                set(section, mixedCase(keys[i], random), "again");
            }
            break;
        default:
            if (round == 7)
                set(section, "", "");
            break;
        }
        expectSame(state, plain, sections, keys, random);
    }
}
} // namespace
} // namespace tvrn::sim
