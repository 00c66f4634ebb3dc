// The application's error box text: a full stop is added only after a
// character whose code lies above the full stop's.
#include <gtest/gtest.h>

#include "win/ErrorBox.h"
#include "win/Result.h"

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

TEST(ThrowLastErrorIf, RaisesTheCodeOfTheFailedCallOnlyWhenItFailed) {
    EXPECT_NO_THROW(win::ThrowLastErrorIf(false, L"Nothing"));
    // The text is built after the code is read: building it may not reset it.
    for (const bool builtText : {false, true}) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        try {
            if (builtText)
                win::ThrowLastErrorIf(true, [] {
                    ::SetLastError(ERROR_SUCCESS);
                    return std::wstring(L"Opening x");
                });
            else
                win::ThrowLastErrorIf(true, L"Opening x");
            ADD_FAILURE() << "no error raised";
        } catch (const win::SystemError& error) {
            EXPECT_EQ(error.code(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
            EXPECT_EQ(error.message().rfind(L"Opening x failed: ", 0), 0u) << builtText;
        }
    }
}

TEST(ThrowIfFailed, RaisesItsOwnErrorWithTheHResult) {
    EXPECT_NO_THROW(win::ThrowIfFailed(S_OK, L"Nothing"));
    EXPECT_NO_THROW(win::ThrowIfFailed(S_FALSE, L"Nothing"));
    try {
        win::ThrowIfFailed(E_ACCESSDENIED, L"Showing the file dialog");
        ADD_FAILURE() << "no error raised";
    } catch (const win::HResultError& error) {
        EXPECT_EQ(error.code(), E_ACCESSDENIED);
        EXPECT_EQ(error.message().rfind(L"Showing the file dialog failed: ", 0), 0u);
    }
}

}  // namespace
