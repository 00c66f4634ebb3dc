/*
 * Polls conditions until a deadline and builds the error texts of the harness. Waiting that must
 * succeed goes through require, which turns a timeout into a HarnessError; its message is held as
 * UTF-8.
 */
#include "support/Wait.h"

#include <windows.h>

#include <thread>

namespace e2e {

HarnessError::HarnessError(const std::wstring& what) : std::runtime_error(narrow(what)) {}

// The condition is tested before the clock, so even a zero timeout checks it once. With a timeout
// of 100 ms and an interval of 40 it is tested at about 0, 40, 80 and 120 ms.
bool waitFor(const std::function<bool()>& predicate, Timeout timeout, Timeout interval) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (predicate()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(interval);
    }
}

void require(const std::function<bool()>& predicate, const std::wstring& what, Timeout timeout) {
    if (!waitFor(predicate, timeout))
        throw HarnessError(L"Timed out after " + std::to_wstring(timeout.count()) + L" ms waiting for " + what);
}

std::string narrow(const std::wstring& text) {
    // WideCharToMultiByte rejects a length of 0.
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr,
                          nullptr);
    return result;
}

std::wstring lastErrorText(const std::wstring& message) {
    // Must come first, as later calls may overwrite the last error.
    const DWORD code = ::GetLastError();
    wchar_t* buffer = nullptr;
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring system = buffer ? buffer : L"unknown error";
    ::LocalFree(buffer);
    // System messages end in a line break; without it the result reads like "AllocConsole: Access
    // is denied. (5)".
    while (!system.empty() && (system.back() == L'\n' || system.back() == L'\r' || system.back() == L' '))
        system.pop_back();
    return message + L": " + system + L" (" + std::to_wstring(code) + L")";
}

}  // namespace e2e
