// A reason given to the session-end screen lasts as long as its owner.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "win/ShutdownBlockReason.h"

namespace {

std::optional<std::wstring> reasonOf(HWND window) {
    wchar_t buffer[MAX_STR_BLOCKREASON] = {};
    DWORD size = MAX_STR_BLOCKREASON;
    if (!::ShutdownBlockReasonQuery(window, buffer, &size)) return std::nullopt;
    return std::wstring(buffer);
}

TEST(ShutdownBlockReason, IsTakenBackWithItsOwner) {
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    auto reason = std::make_optional<win::ShutdownBlockReason>(window, L"Unsaved changes to project \"p\"");
    // Wine keeps no reasons: its ShutdownBlockReasonCreate fails, and calling
    // ShutdownBlockReasonQuery ends the process. The window tests record the
    // calls instead.
    if (!reason->given()) {
        ::DestroyWindow(window);
        GTEST_SKIP() << "this system keeps no shutdown block reasons";
    }
    EXPECT_EQ(reasonOf(window), L"Unsaved changes to project \"p\"");
    reason.reset();
    EXPECT_EQ(reasonOf(window), std::nullopt);
    ::DestroyWindow(window);
}

}  // namespace
