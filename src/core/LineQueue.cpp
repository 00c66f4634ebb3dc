/*
 * Joins pushed lines into one string under a mutex; a take swaps that string out, leaving it
 * empty.
 */
#include "core/LineQueue.h"

namespace core {

void LineQueue::push(std::wstring_view line) {
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_ += line;
    pending_ += L"\r\n";
}

std::wstring LineQueue::takeText() {
    std::wstring taken;
    const std::lock_guard<std::mutex> lock(mutex_);
    taken.swap(pending_);
    return taken;
}

}  // namespace core
