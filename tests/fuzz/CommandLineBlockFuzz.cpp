// Fuzzes the reader of a second start's command-line block, which any program
// on the desktop can send: it must never read outside the block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/CommandLinePayload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact-size heap copy, so that AddressSanitizer sees any read past it.
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[size ? size : 1]);
    if (size) std::memcpy(block.get(), data, size);
    auto arguments = core::ReadCommandLineBlock(size ? block.get() : nullptr, size);
    if (arguments) {
        // What was read must build a block that reads back the same.
        const auto rebuilt = core::BuildCommandLineBlock(*arguments);
        auto again = core::ReadCommandLineBlock(rebuilt.data(), rebuilt.size() * sizeof(char16_t));
        if (!again || *again != *arguments) std::abort();
    }
    return 0;
}
