#pragma once
// The reconciler over a simulated REAPER, with what its tests look at: the extension's log lines,
// the REAPER calls that change something, and shows built and settled the way the writers and one
// batch leave them.

#include "support/SimFixture.h"
#include "support/UserEdits.h"
#include "writers/Reconciler.h"

#include <string>
#include <vector>

namespace tvrn::testing
{
// The extension's text log lines while it lives, without the "[TVRN] " prefix and the line end.
class LogLines
{
public:
    LogLines();
    ~LogLines();
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    const std::vector<std::string>& lines() const { return captured; }
    // The lines that begin with the text.
    std::vector<std::string> starting(const std::string& text) const;

private:
    std::vector<std::string> captured;
};

// A call that changes REAPER's project or view (every call but the reads a batch makes).
bool changesSomething(const sim::Call& call);
std::vector<std::string> changingCalls(const std::vector<sim::Call>& calls);

class ReconcilerFixture : public SimFixture
{
protected:
    // One batch, which must run.
    Reconciler::BatchReport batch(const Reconciler::MainWindowStep& step = {});
    // The REAPER calls that changed something during the last call of fn.
    template <typename Fn> std::vector<std::string> changesOf(Fn fn)
    {
        sim.calls().clear();
        fn();
        return changingCalls(sim.calls().all());
    }

    Reconciler reconciler{api};
    UserEdits user{sim};
};
} // namespace tvrn::testing
