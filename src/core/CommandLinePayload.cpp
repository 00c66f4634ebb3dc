#include "core/CommandLinePayload.h"

#include <cstring>

namespace core {
namespace {

// wchar_t is UTF-16 on Windows and UTF-32 elsewhere; the block is UTF-16 on
// every platform, so characters beyond the BMP travel as surrogate pairs.
void AppendUnits(std::vector<char16_t>& block, const std::wstring& text) {
    for (const wchar_t c : text) {
        const auto value = static_cast<std::uint32_t>(c);
        if constexpr (sizeof(wchar_t) > 2) {
            if (value > 0xFFFF) {
                const std::uint32_t v = value - 0x10000;
                block.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
                block.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
                continue;
            }
        }
        block.push_back(static_cast<char16_t>(value));
    }
}

// Code units as they came; a lone surrogate is kept, as the platform keeps it
// in a file name.
std::wstring WideFromUnits(const std::vector<char16_t>& units) {
    std::wstring text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        if constexpr (sizeof(wchar_t) > 2) {
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                units[i + 1] <= 0xDFFF) {
                const std::uint32_t low = units[++i];
                text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                continue;
            }
        }
        text.push_back(static_cast<wchar_t>(unit));
    }
    return text;
}

}  // namespace

std::vector<char16_t> BuildCommandLineBlock(const std::vector<std::wstring>& arguments) {
    std::vector<char16_t> block;
    std::size_t units = 1;
    for (const std::wstring& argument : arguments) units += argument.size() + 1;
    block.reserve(units);
    for (const std::wstring& argument : arguments) {
        AppendUnits(block, argument);
        block.push_back(u'\0');
    }
    block.push_back(u'\0');
    return block;
}

std::optional<std::vector<std::wstring>> ReadCommandLineBlock(const void* data, std::size_t byteCount) {
    if (byteCount > MaxCommandLineBlockBytes) return std::nullopt;
    if (byteCount != 0 && data == nullptr) return std::nullopt;

    // The block may sit at any address, so each unit is copied out rather than
    // read through a char16_t pointer.
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::size_t count = byteCount / 2;
    auto unitAt = [bytes](std::size_t index) {
        char16_t unit;
        std::memcpy(&unit, bytes + index * 2, sizeof(unit));
        return unit;
    };

    std::vector<std::wstring> strings;
    std::vector<char16_t> current;
    std::size_t pos = 0;
    while (pos < count && unitAt(pos) != u'\0') {
        current.clear();
        while (pos < count && unitAt(pos) != u'\0') current.push_back(unitAt(pos++));
        if (pos == count) break;  // no NUL before the end: incomplete
        strings.push_back(WideFromUnits(current));
        ++pos;
    }
    return strings;
}

}  // namespace core
