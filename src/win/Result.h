#pragma once
// Errors raised in one line: the failed call's check and its throw together,
//
//     ThrowLastErrorIf(!::RegisterClassExW(&wc), L"RegisterClassEx");
//     ThrowIfFailed(dialog->SetTitle(title), L"Setting the dialog's title");
//
// The last error is read before anything else runs: a text that has to be
// built is given as a function, called only after the code is safe.

#include <windows.h>

#include <string>
#include <type_traits>

#include "win/ErrorBox.h"

namespace win {

// Raises a SystemError with the thread's last error when `failed` is true.
inline void ThrowLastErrorIf(bool failed, const wchar_t* operation) {
    if (!failed) return;
    const DWORD error = ::GetLastError();
    throw SystemError(operation, error);
}

// The same, with a text that costs something to build (it may reset the code).
template <typename MakeText, typename = std::enable_if_t<std::is_invocable_r_v<std::wstring, MakeText>>>
void ThrowLastErrorIf(bool failed, MakeText&& makeOperation) {
    if (!failed) return;
    const DWORD error = ::GetLastError();
    throw SystemError(makeOperation(), error);
}

// Raises an HResultError when the HRESULT is a failure.
inline void ThrowIfFailed(HRESULT result, const wchar_t* operation) {
    if (FAILED(result)) throw HResultError(operation, result);
}

}  // namespace win
