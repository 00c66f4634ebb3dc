#pragma once
// One line for a failure that ends a worker in silence (nobody waits for its
// error, so no box shows it): where it happened and what the error said. The
// core cannot write it itself; the program sets where such lines go (the
// Windows layer's trace, win::Trace) once at its start. Until then, and in
// the core's own tests, a line goes nowhere.

#include <string>
#include <string_view>

namespace core {

// Takes one finished line; must not throw.
using TraceSink = void (*)(std::wstring_view line) noexcept;

// Where lines go from now on; nullptr for nowhere.
void SetTraceSink(TraceSink sink) noexcept;

// The error being handled, as text: an Error's own message, another
// exception's what(), or "unknown error". Call it inside a catch block;
// outside one it says no error is being handled.
std::wstring CaughtErrorText() noexcept;

// Hands "<where>: <the error being handled>" to the sink. Call it inside a
// catch block. Never throws.
void TraceCaught(std::wstring_view where) noexcept;

}  // namespace core
