#include "core/InstanceHandoff.h"

#include <gtest/gtest.h>

namespace core {
namespace {

// Writes down each step as the running instance would meet it.
class RecordingInstance : public RunningInstance {
public:
    explicit RecordingInstance(bool accepts) : accepts_(accepts) {}
    void allowForeground() override { steps.push_back("allow foreground"); }
    bool receiveCommandLine(const std::vector<std::wstring>& arguments) override {
        steps.push_back("command line of " + std::to_string(arguments.size()));
        return accepts_;
    }
    void comeForward() override { steps.push_back("come forward"); }

    std::vector<std::string> steps;

private:
    bool accepts_;
};

TEST(HandOver, AllowsTheForegroundBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::vector<std::wstring> arguments;
        bool accepts;
        bool success;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"no arguments", {}, true, true, {"allow foreground", "come forward"}},
        {"accepted", {L"a.vlpj", L"b"}, true, true, {"allow foreground", "command line of 2", "come forward"}},
        {"refused", {L"a.vlpj"}, false, false, {"allow foreground", "command line of 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingInstance instance(c.accepts);
        EXPECT_EQ(HandOver(instance, c.arguments), c.success);
        EXPECT_EQ(instance.steps, c.steps);
    }
}

}  // namespace
}  // namespace core
