// The core's trace hook: a failure caught in a worker becomes one line,
// handed to whatever sink the program set, and to nothing without one.
#include "core/Trace.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Error.h"

namespace core {
namespace {

// Keep receives nothing but the line, so what it collects has to live outside the fixture. It
// outlasts each test, which is why SetUp empties it.
std::vector<std::wstring> Traced;
// The view is copied into a string of its own, so the kept line does not depend on the caller's
// buffer.
void Keep(std::wstring_view line) noexcept { Traced.emplace_back(line); }

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Traced.clear();
        SetTraceSink(Keep);
    }
    // Without this the sink would stay set for whatever test runs next in the same process.
    void TearDown() override { SetTraceSink(nullptr); }
};

TEST_F(TraceTest, ACaughtFailureBecomesOneLineWithWhereAndWhat) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::wstring line;
    };
    const Case cases[] = {
        {"the program's error keeps its wide text", [] { throw Error(L"Drive E:\\ \u00E4 not ready"); },
         L"Asking: Drive E:\\ \u00E4 not ready"},
        {"another exception gives its what()", [] { throw std::runtime_error("bad \xC3\xA4"); }, L"Asking: bad \u00E4"},
        {"anything else", [] { throw 5; }, L"Asking: unknown error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one line, so the line of the case before must go first.
        Traced.clear();
        try {
            c.fail();
        } catch (...) {
            // The call gets only the place, not the exception. It has to run inside the handler,
            // where the current exception can still be found.
            TraceCaught(L"Asking");
        }
        EXPECT_EQ(Traced, std::vector<std::wstring>{c.line});
    }
}

TEST_F(TraceTest, WithoutASinkNothingIsHandedOnAndNothingThrows) {
    // Outside a handler there is no current exception, and the line says so instead of failing.
    TraceCaught(L"Outside");
    EXPECT_EQ(Traced, std::vector<std::wstring>{L"Outside: no error is being handled"});
    SetTraceSink(nullptr);
    Traced.clear();
    try {
        throw Error(L"lost");
    } catch (...) {
        EXPECT_NO_THROW(TraceCaught(L"Asking"));
    }
    EXPECT_TRUE(Traced.empty());
}

}  // namespace
}  // namespace core
