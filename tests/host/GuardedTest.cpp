/*
 * Runs guarded with bodies that return or throw: a returned value comes through, a throw becomes
 * the given fallback plus one log line, and a throwing log sink is contained as well.
 */
#include "host/Guarded.h"

#include "host/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvrn::host
{
namespace
{
class GuardedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setLogSink([this](const char* line) { logged.emplace_back(line); });
    }
    // The sink captures this, so it is replaced before the fixture goes away.
    void TearDown() override { setLogSink({}); }

    std::vector<std::string> logged;
};
} // namespace

TEST_F(GuardedTest, AnswersTheBodyOrNotHandledAndLogsWhatFailed)
{
    struct Case
    {
        const char* what;
        std::function<int()> body;
        int answer;
        std::vector<std::string> logged;
    };
    // An int carries no message, so the last row gets the line for unknown exceptions.
    const std::vector<Case> cases{
        {"action", [] { return 7; }, 7, {}},
        {"command",
         []() -> int { throw std::runtime_error("no track"); },
         -1,
         {"[TVRN] command failed: no track\n"}},
        {"key handling",
         []() -> int { throw 42; },
         -1,
         {"[TVRN] key handling failed with an unknown exception\n"}},
    };
    for (const auto& c : cases)
    {
        logged.clear();
        EXPECT_EQ(guarded(c.what, -1, c.body), c.answer) << c.what;
        EXPECT_EQ(logged, c.logged) << c.what;
    }
}

TEST_F(GuardedTest, AFailingLogDoesNotUnwindEither)
{
    // Here the body fails first and then the report of it; the fallback still comes back.
    setLogSink([](const char*) { throw std::runtime_error("console gone"); });
    const auto answer = guarded("menu", false, []() -> bool { throw std::runtime_error("no menu"); });
    EXPECT_FALSE(answer);
}
} // namespace tvrn::host
