#pragma once

#include <cstddef>
#include <optional>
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
// parameter name, an extension-state section or key, a registration name). A GetSet function's
// read half is refused apart from its set half.
class FaultPlan
{
public:
    // An empty key refuses every call of the function (of a GetSet function: every set).
    void refuse(std::string function, std::string key = {}, RefuseMode mode = RefuseMode::always);
    // The read half of a GetSet function: the read answers false and hands back nothing.
    void refuseRead(std::string function, std::string key = {}, RefuseMode mode = RefuseMode::always);
    // Refuses the one call at this index of the call log, when that call asks the plan.
    void refuseCall(std::size_t callIndex) { refusedCallIndex = callIndex; }
    void allow(std::string_view function);
    void clear()
    {
        rules.clear();
        refusedCallIndex.reset();
    }

    static constexpr std::size_t notLogged = static_cast<std::size_t>(-1);

    // True when a rule matches the call; a matching "once" rule is used up. callIndex is the
    // call's place in the call log (registrations are not logged calls).
    bool consume(std::string_view function, const std::vector<std::string_view>& keys,
                 std::size_t callIndex = notLogged);
    bool consumeRead(std::string_view function, const std::vector<std::string_view>& keys,
                     std::size_t callIndex);
    // True when consume and consumeRead could neither refuse nor note a call at callIndex: a caller
    // may then leave its keys unbuilt, as most calls do while nothing is planned and no log is kept.
    bool ignores(std::size_t callIndex) const { return callIndex == notLogged && rules.empty(); }
    int refusedCount() const { return refused; }
    // The call-log indices of every call that asked the plan, refused or not: the calls a test
    // can refuse one by one.
    const std::vector<std::size_t>& consultedCalls() const { return consulted; }

private:
    struct Rule
    {
        std::string function;
        std::string key;
        RefuseMode mode;
        bool reads = false;
    };
    bool matchRule(std::string_view function, const std::vector<std::string_view>& keys, bool reads,
                   std::size_t callIndex);
    std::vector<Rule> rules;
    std::optional<std::size_t> refusedCallIndex;
    std::vector<std::size_t> consulted;
    int refused = 0;
};
} // namespace tvrn::sim
