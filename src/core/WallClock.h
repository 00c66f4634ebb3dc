#pragma once
// The time the copy records keep: whole seconds since 1970-01-01 UTC.

#include <chrono>
#include <cstdint>

namespace core {

inline std::int64_t SecondsNow() noexcept {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace core
