#include "support/Scenario.h"

namespace e2e {

std::wstring currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-test";
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':') c = '_';  // parameterised tests
    return {name.begin(), name.end()};
}

}  // namespace e2e
