#pragma once
// One operation of an edit batch as the operations see it, and what it reports.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <utility>

namespace tvrn::link
{
struct BatchOperation
{
    // The operation's JSON object, with its own fields.
    juce::var fields;
    std::string name;
    // "guid" resolved against the batch's refs.
    std::string guid;
    // The editor's id for what a create makes; empty when it gave none.
    std::string ref;
};

struct OperationResult
{
    bool ok = true;
    std::string message;
    // A writer's follow-up notice; reported with its message when it is the changed cue number.
    std::int32_t notice = 0;

    static OperationResult failure(std::string text) { return {false, std::move(text), 0}; }
};
} // namespace tvrn::link
