#pragma once
// Edit batches run on the simulator's active project, their operations and replies written as JSON.

#include "link/ProjectApply.h"
#include "shared/JsonLine.h"
#include "support/SimFixture.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tvrn::link
{
using Json = nlohmann::ordered_json;

class BatchFixture : public testing::SimFixture
{
protected:
    // The reply to the batch, given as the JSON text of its "ops".
    Json apply(const std::string& ops) { return applyTo(sim.activeProject(), ops); }
    Json applyTo(sim::SimProject& project, const std::string& ops)
    {
        return Json::parse(json::toLine(ProjectApply(api).apply(project.handle(), juce::JSON::parse(ops))));
    }
    // The result of a batch of one operation.
    Json applyOne(const std::string& op) { return apply("[" + op + "]")["results"][0]; }

    static Json ok(int index, const char* op) { return Json({{"index", index}, {"op", op}, {"ok", true}}); }
    static Json failed(int index, const char* op, const std::string& message)
    {
        return Json({{"index", index}, {"op", op}, {"ok", false}, {"message", message}});
    }
};
} // namespace tvrn::link
