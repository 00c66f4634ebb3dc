// The application's error box text: a full stop is added only after a
// character whose code lies above the full stop's.
#include <gtest/gtest.h>

#include "win/ErrorBox.h"

namespace {

TEST(ErrorBoxText, AddsAFullStopOnlyAfterCharactersAboveIt) {
    struct Case {
        std::wstring message, shown;
    } cases[] = {
        {L"Invalid characters in path", L"Invalid characters in path."},
        {L"Ends with a stop.", L"Ends with a stop."},
        {L"Invalid data type for 'OperationIdx'", L"Invalid data type for 'OperationIdx'"},  // ' is 0x27
        {L"Path [C:\\x]", L"Path [C:\\x]."},                                                 // ] is 0x5D
        {L"(closed)", L"(closed)"},                                                          // ) is 0x29
        {L"slash/", L"slash/."},                                                             // / is 0x2F
        {L"caf\u00E9", L"caf\u00E9."},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(win::ErrorBoxText(core::Error(c.message)), c.shown);
    EXPECT_EQ(win::ErrorBoxText(std::runtime_error("plain")), L"plain.");
}

}  // namespace
