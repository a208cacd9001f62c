#pragma once
// The dynamic symbols a built module defines, as nm lists them, for the tests that hold a shipped
// module to its exports.

#include <string>
#include <vector>

namespace tvrn::testing
{
// Sorted; empty with error set when nm could not read the module.
std::vector<std::string> exportedSymbols(const std::string& modulePath, std::string& error);
} // namespace tvrn::testing
