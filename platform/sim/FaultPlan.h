#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvrn::sim
{
enum class RefuseMode
{
    once,
    always
};

// Calls that the simulated REAPER refuses: by function name, optionally only for one key (a
// parameter name, an extension-state section or key, a registration name).
class FaultPlan
{
public:
    // An empty key refuses every call of the function.
    void refuse(std::string function, std::string key = {}, RefuseMode mode = RefuseMode::always);
    void allow(std::string_view function);
    void clear() { rules.clear(); }

    // True when a rule matches the call; a matching "once" rule is used up.
    bool consume(std::string_view function, const std::vector<std::string_view>& keys);
    int refusedCount() const { return refused; }

private:
    struct Rule
    {
        std::string function;
        std::string key;
        RefuseMode mode;
    };
    std::vector<Rule> rules;
    int refused = 0;
};
} // namespace tvrn::sim
