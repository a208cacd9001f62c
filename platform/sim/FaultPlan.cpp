/*
 * Keeps the planned refusals and decides for each call that asks whether it is refused. `consume`
 * and `consumeRead` share `matchRule` and differ only in which half of the rules they can match.
 */
#include "sim/FaultPlan.h"

#include <algorithm>

namespace tvrn::sim
{
void FaultPlan::refuse(std::string function, std::string key, RefuseMode mode)
{
    rules.push_back({std::move(function), std::move(key), mode, false});
}

void FaultPlan::refuseRead(std::string function, std::string key, RefuseMode mode)
{
    rules.push_back({std::move(function), std::move(key), mode, true});
}

void FaultPlan::allow(std::string_view function)
{
    // Drops the function's set and read rules for all keys; a refusal planned by call index stays.
    std::erase_if(rules, [function](const Rule& r) { return r.function == function; });
}

bool FaultPlan::consume(std::string_view function, const std::vector<std::string_view>& keys,
                        std::size_t callIndex)
{
    return matchRule(function, keys, false, callIndex);
}

bool FaultPlan::consumeRead(std::string_view function, const std::vector<std::string_view>& keys,
                            std::size_t callIndex)
{
    return matchRule(function, keys, true, callIndex);
}

bool FaultPlan::matchRule(std::string_view function, const std::vector<std::string_view>& keys, bool reads,
                          std::size_t callIndex)
{
    // Noted before the decision, so refused calls are listed as well.
    if (callIndex != notLogged)
        consulted.push_back(callIndex);
    // The planned index is checked before the rules and used up once, so a "once" rule that also
    // fits is left for a later call.
    if (callIndex != notLogged && refusedCallIndex == callIndex)
    {
        refusedCallIndex.reset();
        ++refused;
        return true;
    }
    const auto matches = [&](const Rule& r)
    {
        return r.reads == reads && r.function == function &&
               (r.key.empty() || std::find(keys.begin(), keys.end(), r.key) != keys.end());
    };
    const auto rule = std::find_if(rules.begin(), rules.end(), matches);
    if (rule == rules.end())
        return false;
    // Only the first fitting rule goes: two equal "once" rules refuse two calls.
    if (rule->mode == RefuseMode::once)
        rules.erase(rule);
    ++refused;
    return true;
}
} // namespace tvrn::sim
