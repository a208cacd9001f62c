#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tvrn::sim
{
// REAPER's global extension state: what is persisted survives a restart, the rest does not.
class GlobalExtState
{
public:
    void set(std::string_view section, std::string_view key, std::string_view value, bool persist);
    void remove(std::string_view section, std::string_view key, bool persist);
    // The stored text, stable until the key changes; null when absent.
    const std::string* find(std::string_view section, std::string_view key) const;
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    std::optional<std::string> persisted(std::string_view section, std::string_view key) const;
    // What a new REAPER session starts with.
    void restart() { live = saved; }

private:
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> live;
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> saved;
};
} // namespace tvrn::sim
