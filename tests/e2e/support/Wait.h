#pragma once
// Bounded waiting, and the one way the harness reports that the program did not
// do what a test expected: an exception, which GoogleTest turns into a failure
// of the running test. Nothing in the harness waits without a limit.

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

namespace e2e {

using namespace std::chrono_literals;
using Timeout = std::chrono::milliseconds;

// Long enough for a cold Wine start of the program, short enough that a hang
// fails one test instead of the whole CTest run.
inline constexpr Timeout DefaultTimeout = 10s;

class HarnessError : public std::runtime_error {
public:
    explicit HarnessError(const std::string& what) : std::runtime_error(what) {}
    explicit HarnessError(const std::wstring& what);
};

// Polls the predicate until it holds or the time is up; true when it held.
bool waitFor(const std::function<bool()>& predicate, Timeout timeout = DefaultTimeout,
             Timeout interval = 15ms);

// As waitFor, but throws HarnessError naming what was awaited when the time is up.
void require(const std::function<bool()>& predicate, const std::wstring& what,
             Timeout timeout = DefaultTimeout);

// UTF-16 to UTF-8, for failure messages and GoogleTest output.
std::string narrow(const std::wstring& text);

// "<message>: <system text> (<code>)" for the calling thread's last error.
std::wstring lastErrorText(const std::wstring& message);

}  // namespace e2e
