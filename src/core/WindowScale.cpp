#include "core/WindowScale.h"

#include <algorithm>
#include <cstdint>

namespace core {
namespace {

// A length designed at 96 DPI, at another DPI (rounded as MulDiv rounds).
int scaled(int designPixels, int dpi) {
    const std::int64_t product = static_cast<std::int64_t>(designPixels) * dpi;
    return static_cast<int>((product + (product >= 0 ? 48 : -48)) / 96);
}

}  // namespace

PlacedWindow PlaceAtDpi(int laidOutDpi, int placedDpi, int width, int height, int minimumWidth, int minimumHeight) {
    PlacedWindow placed{false, width, height};
    // A DPI that cannot be read is no reason to lay the window out again.
    if (placedDpi <= 0 || placedDpi == laidOutDpi) return placed;
    placed.relayout = true;
    placed.width = std::max(width, scaled(minimumWidth, placedDpi));
    placed.height = std::max(height, scaled(minimumHeight, placedDpi));
    return placed;
}

}  // namespace core
