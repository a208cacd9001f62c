/*
 * Keeps the installed effects in one list in installation order and resolves names against it.
 * `AskedEffect::parse` splits a requested name into type and bare name, and `find` returns the
 * first entry that fits both. The type and file lookups build on `find` and fall back to a default
 * or to their own input, so an effect that is not installed still gets an answer.
 */
#include "sim/EffectCatalogue.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tvrn::sim
{
namespace
{
struct Prefix
{
    std::string_view text;
    std::string_view type;
};

// "VST:" and "VST2:" both name VST (2) plug-ins, never a VST3.
constexpr std::array<Prefix, 7> prefixes{{{"JS:", "JS"},
                                          {"VST3:", "VST3"},
                                          {"VST2:", "VST"},
                                          {"VST:", "VST"},
                                          {"CLAP:", "CLAP"},
                                          {"AU:", "AU"},
                                          {"DX:", "DX"}}};
// JS is absent because it comes in through `installJs`. DX is absent too, so a "DX:" request
// parses but finds nothing.
constexpr std::array<std::string_view, 4> pluginTypes{"VST3", "VST", "CLAP", "AU"};
} // namespace

// "VST2: ReaEQ" becomes type "VST" and name "ReaEQ". Prefixes match with case, and a name without
// one keeps its text unchanged and an empty type.
AskedEffect AskedEffect::parse(std::string_view asked)
{
    AskedEffect out;
    for (const auto& prefix : prefixes)
        if (asked.substr(0, prefix.text.size()) == prefix.text)
        {
            out.type = prefix.type;
            asked.remove_prefix(prefix.text.size());
            while (!asked.empty() && asked.front() == ' ')
                asked.remove_prefix(1);
            // Only one prefix is taken off: "JS:VST:x" asks for a JS effect named "VST:x".
            break;
        }
    out.name = asked;
    return out;
}

void EffectCatalogue::installJs(std::string name, std::string file)
{
    for (auto& effect : effects)
        if (effect.type == "JS" && effect.name == name)
        {
            // Replacing the file in place keeps the effect's position, which decides what `find`
            // returns first.
            effect.file = std::move(file);
            return;
        }
    effects.push_back({"JS", std::move(name), std::move(file)});
}

bool EffectCatalogue::isPluginType(std::string_view type)
{
    return std::find(pluginTypes.begin(), pluginTypes.end(), type) != pluginTypes.end();
}

bool EffectCatalogue::installPlugin(std::string type, std::string name)
{
    if (!isPluginType(type) || name.empty())
        return false;
    // The check takes copies because both strings are moved afterwards. A duplicate adds nothing
    // but still counts as success; the same name under another type is a separate entry.
    if (find(AskedEffect{type, name}) == nullptr)
        effects.push_back({std::move(type), std::move(name), {}});
    return true;
}

// The pointer leads into the list, so installing another effect may invalidate it.
const InstalledEffect* EffectCatalogue::find(const AskedEffect& asked) const
{
    for (const auto& effect : effects)
        if (asked.matches(effect.type, effect.name))
            return &effect;
    return nullptr;
}

std::string EffectCatalogue::typeOf(const std::string& name) const
{
    // With no type asked, a name installed as both VST3 and CLAP gets the type installed first.
    const auto* effect = find(AskedEffect{{}, name});
    return effect != nullptr ? effect->type : std::string(otherType);
}

std::string EffectCatalogue::fileOf(const std::string& name) const
{
    const auto* effect = find(AskedEffect{"JS", name});
    return effect != nullptr ? effect->file : name;
}

// Where two JS effects share a file, the first installed gives the name.
std::string EffectCatalogue::nameOf(const std::string& file) const
{
    for (const auto& effect : effects)
        if (effect.type == "JS" && effect.file == file)
            return effect.name;
    return file;
}
} // namespace tvrn::sim
