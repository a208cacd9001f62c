#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tvrn::sim
{
// GetFunc's table: every function of TVRN_REAPER_FUNCTIONS by name, as a C function that logs
// the call, applies the fault plan and forwards to the live simulator; SWELL's functions the same
// way behind SWELLAPI_GetFunc. A withheld name is withheld in both.
class FunctionTable
{
public:
    FunctionTable();

    // GetFunc: null for a withheld or unknown name. Every lookup is remembered.
    void* lookup(const char* name);
    // SWELLAPI_GetFunc's resolver, over TVRN_SWELL_FUNCTIONS; remembered as "SWELL:<name>".
    void* lookupSwell(const char* name);
    void withhold(std::string name) { withheld.insert(std::move(name)); }
    void serve(const std::string& name) { withheld.erase(name); }
    // The names GetFunc was asked for, in order.
    const std::vector<std::string>& lookups() const { return asked; }
    void clearLookups() { asked.clear(); }
    std::vector<std::string> names() const;
    // The entry itself, for tests that call REAPER functions directly; not logged as a lookup.
    void* entry(std::string_view name) const;

    // The record's entries: they reach the live simulator.
    static void* getFunc(const char* name);
    static int registerHook(const char* name, void* info);

private:
    std::map<std::string, void*, std::less<>> entries;
    std::map<std::string, void*, std::less<>> swellEntries;
    std::set<std::string, std::less<>> withheld;
    std::vector<std::string> asked;
};
} // namespace tvrn::sim
