#pragma once
// A trace a user can send: one line for each failure that ends a worker in
// silence, handed to a debugger (OutputDebugStringW) and appended to
// "trace.log" in the per-user log folder (win::LogFolder). The file stays
// small: once a line would take it past TraceFileBound, only its newest part
// is kept. Writing it is one open and one write on a local folder; nothing
// here ever throws, and a line that cannot be written is lost.

#include <cstddef>
#include <string>
#include <string_view>

namespace win {

inline constexpr std::size_t TraceFileBound = std::size_t{64} * 1024;  // bytes

// Writes `line` with the time, the process and the thread in front. Also the
// core's sink (core::SetTraceSink).
void Trace(std::wstring_view line) noexcept;

// Inside a catch block: traces "<where>: <the error being handled>".
void TraceCaught(std::wstring_view where) noexcept;

// Appends the UTF-8 `bytes` (whole lines) to the file at `path`, made when
// missing; when the file would grow past `bound`, its older part goes first,
// whole lines at a time, so that at most about half the bound is kept.
// Another writer holding the file is waited for only briefly.
void AppendBoundedLines(const std::wstring& path, std::string_view bytes, std::size_t bound = TraceFileBound) noexcept;

}  // namespace win
