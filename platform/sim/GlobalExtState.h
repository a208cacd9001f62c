#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tvrn::sim
{
// REAPER's global extension state: what is persisted survives a restart, the rest does not. Sections
// and keys compare without case; a persisted value is one ini line, so it is kept up to its first
// line end.
class GlobalExtState
{
public:
    // Section and key, compared without case; each keeps the case it was first written in.
    struct CaselessLess
    {
        bool operator()(const std::pair<std::string, std::string>& a,
                        const std::pair<std::string, std::string>& b) const;
    };
    using Values = std::map<std::pair<std::string, std::string>, std::string, CaselessLess>;

    void set(std::string_view section, std::string_view key, std::string_view value, bool persist);
    void remove(std::string_view section, std::string_view key, bool persist);
    // The stored text, stable until the key changes; null when absent.
    const std::string* find(std::string_view section, std::string_view key) const;
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    std::optional<std::string> persisted(std::string_view section, std::string_view key) const;
    // What a new REAPER session starts with.
    void restart() { live = saved; }
    // The persisted values by section and key, as REAPER's file of them holds them.
    const Values& persistedValues() const { return saved; }
    // A session that starts from such a file: nothing else is set.
    void startWith(Values values)
    {
        saved = std::move(values);
        live = saved;
    }

private:
    Values live;
    Values saved;
};
} // namespace tvrn::sim
