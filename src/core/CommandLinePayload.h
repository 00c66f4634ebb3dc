#pragma once
// The command line a second start hands to the running instance: a run of
// UTF-16 strings, each ended by a NUL, with one more NUL after the last. Both
// sides use this header, so they cannot drift apart.
//
// The receiving side reads a block that any process on the desktop may have
// sent, so reading is bounded by the byte count given with it and never
// trusts the block to be well formed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

// Marks a WM_COPYDATA payload as this program's command line ("KSTM").
inline constexpr std::uint32_t CopyDataSignature = 0x4B53544Du;

// The receiver's answers: the command line is taken (whether it opened
// anything or not), or the receiver is on its way out and opens nothing
// more, so that the sender starts in its place once it has gone. Any other
// answer is a refusal.
inline constexpr std::intptr_t CommandLineAccepted = 1;
inline constexpr std::intptr_t CommandLineReceiverEnding = 2;

// The largest block a receiver reads. The platform's command line is at most
// 32767 code units, so a genuine block never comes near it.
inline constexpr std::size_t MaxCommandLineBlockBytes = std::size_t{256} * 1024;

// The block for these arguments (first to last), ready to send: UTF-16 code
// units in the platform's byte order, every terminating NUL included.
std::vector<char16_t> BuildCommandLineBlock(const std::vector<std::wstring>& arguments);

// The strings of a received block of byteCount bytes. Reading stops at the
// first empty string and never goes past byteCount; a stray odd byte at the
// end is ignored, and a last string without its NUL inside the block is
// incomplete and dropped. Nothing when the block cannot be read at all: a null
// pointer with a non-zero count, or a count above MaxCommandLineBlockBytes.
std::optional<std::vector<std::wstring>> ReadCommandLineBlock(const void* data, std::size_t byteCount);

}  // namespace core
