/*
 * Lists the dynamic symbols a module defines by running the nm tool on it and parsing its output;
 * a failure comes back as an empty list with the reason in error.
 */
#include "support/ExportedSymbols.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace tvrn::testing
{
// error is written only on failure, so a successful call leaves the caller's text as it was.
std::vector<std::string> exportedSymbols(const std::string& modulePath, std::string& error)
{
    juce::ChildProcess nm;
    if (!nm.start(juce::StringArray{"nm", "-D", "--defined-only", modulePath.c_str()}))
    {
        error = "nm did not start";
        return {};
    }
    // Reads until nm closes its output, so the exit code is asked for after the listing is
    // complete.
    const auto output = nm.readAllProcessOutput();
    if (nm.getExitCode() != 0)
    {
        error = output.toStdString();
        return {};
    }
    // "<address> <kind> <name>" a line; the name is the last field.
    std::vector<std::string> names;
    for (const auto& line : juce::StringArray::fromLines(output.trim()))
    {
        const auto name = juce::StringArray::fromTokens(line, " ", "").strings.getLast();
        if (name.isNotEmpty())
            names.push_back(name.toStdString());
    }
    // Sorted by name, so the result doesn't depend on the order in which nm prints.
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace tvrn::testing
