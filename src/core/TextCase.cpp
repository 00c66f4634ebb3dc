#include "core/TextCase.h"

namespace core {

wchar_t FoldCase(wchar_t c) noexcept {
    const auto u = static_cast<unsigned long>(c);
    auto to = [](unsigned long v) { return static_cast<wchar_t>(v); };
    if (u >= 'a' && u <= 'z') return to(u - 0x20);
    if (u < 0xE0) return c;
    if (u <= 0xFE) return u == 0xF7 ? c : to(u - 0x20);  // U+00F7 is the division sign
    if (u == 0xFF) return to(0x178);
    // Latin Extended-A pairs letters as upper/lower neighbours; which of the
    // two is upper case flips in the runs 0139-0148 and 0179-017E.
    if ((u >= 0x100 && u <= 0x12F) || (u >= 0x132 && u <= 0x137) || (u >= 0x14A && u <= 0x177))
        return (u & 1) != 0 ? to(u - 1) : c;
    if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E))
        return (u & 1) == 0 ? to(u - 1) : c;
    if (u == 0x3C2) return to(0x3A3);  // final sigma
    if (u >= 0x3B1 && u <= 0x3C9) return to(u - 0x20);
    if (u >= 0x430 && u <= 0x44F) return to(u - 0x20);
    if (u >= 0x450 && u <= 0x45F) return to(u - 0x50);
    return c;
}

bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

}  // namespace core
