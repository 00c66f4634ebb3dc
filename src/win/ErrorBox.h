#pragma once
// The application's error box, and errors that carry the system's own reason.

#include <windows.h>

#include <exception>
#include <string>
#include <utility>

#include "core/Error.h"

namespace win {

// Caption of the error box for failures that escape a handler.
inline constexpr const wchar_t* ApplicationTitle = L"Veltrane";

// An error that carries the system's code of type `Code` beside its text.
template <typename Code>
class CodedError : public core::Error {
public:
    Code code() const noexcept { return code_; }

protected:
    CodedError(std::wstring message, Code code) : core::Error(std::move(message)), code_(code) {}

private:
    Code code_;
};

// A failed system call, with the system's message for its error code. Raised
// through ThrowLastErrorIf (Result.h), which reads the code right after the
// failed call, before a message string is built (building it may reset the
// code, and the order in which arguments are evaluated is unspecified).
class SystemError : public CodedError<DWORD> {
public:
    SystemError(const std::wstring& operation, DWORD code);
};

// A failed COM or shell call, with the system's message for its HRESULT.
class HResultError : public CodedError<HRESULT> {
public:
    HResultError(const std::wstring& operation, HRESULT code);
};

std::wstring SystemMessage(DWORD code);

// The error's text with a full stop appended when its last character's code lies above '.'.
std::wstring ErrorBoxText(const std::exception& error);

// Shows the error box (caption "Veltrane", error icon, OK) over the active window.
void ShowApplicationError(const std::exception& error);

}  // namespace win
