/*
 * Checks the order of the calls HandOver makes on a running instance and the answer it returns.
 * RecordingInstance gives a fixed answer and logs each call as text, and the test compares the
 * whole log, so an extra, missing or swapped step fails.
 */
#include "core/InstanceHandoff.h"

#include <gtest/gtest.h>

namespace core {
namespace {

// Writes down each step as the running instance would meet it.
class RecordingInstance : public RunningInstance {
public:
    explicit RecordingInstance(HandOverAnswer answer) : answer_(answer) {}
    void allowForeground() override { steps.push_back("allow foreground"); }
    HandOverAnswer receiveCommandLine(const std::vector<std::wstring>& arguments) override {
        steps.push_back("command line of " + std::to_string(arguments.size()));
        return answer_;
    }
    void comeForward() override { steps.push_back("come forward"); }

    std::vector<std::string> steps;

private:
    HandOverAnswer answer_;
};

TEST(HandOver, AllowsTheForegroundBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::vector<std::wstring> arguments;
        HandOverAnswer answer;
        HandOverAnswer result;
        std::vector<std::string> steps;
    };
    using enum HandOverAnswer;
    // Without arguments no command line is sent, yet the result is Accepted and the instance comes
    // forward. With arguments, coming forward depends on the answer: Refused and Ending both stop
    // after the command line and are returned unchanged.
    const Case cases[] = {
        {"no arguments", {}, Accepted, Accepted, {"allow foreground", "come forward"}},
        {"accepted", {L"a.vlpj", L"b"}, Accepted, Accepted, {"allow foreground", "command line of 2", "come forward"}},
        {"refused", {L"a.vlpj"}, Refused, Refused, {"allow foreground", "command line of 1"}},
        {"ending", {L"a.vlpj"}, Ending, Ending, {"allow foreground", "command line of 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingInstance instance(c.answer);
        EXPECT_EQ(HandOver(instance, c.arguments), c.result);
        EXPECT_EQ(instance.steps, c.steps);
    }
}

}  // namespace
}  // namespace core
