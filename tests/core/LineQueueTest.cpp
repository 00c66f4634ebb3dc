#include "core/LineQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <thread>

namespace core {
namespace {

// One thread logs while another takes batches at its own pace: every line
// arrives once, whole, in order, however the batches fall.
TEST(LineQueue, BatchesTakenWhileLinesArriveKeepEveryLineInOrder) {
    constexpr int Lines = 20000;
    LineQueue queue;
    std::thread producer([&] {
        for (int i = 0; i < Lines; ++i) queue.push(L"Warning: Path does not exist (C:\\Data\\" + std::to_wstring(i) + L")");
    });
    std::wstring shown;
    for (std::ptrdiff_t lines = 0; lines < Lines;) {
        const std::wstring batch = queue.takeText();
        if (batch.empty()) {
            std::this_thread::yield();
            continue;
        }
        lines += std::count(batch.begin(), batch.end(), L'\n');
        ASSERT_EQ(batch.substr(batch.size() - 2), L"\r\n") << "a batch ends with a whole line";
        shown += batch;
    }
    producer.join();
    EXPECT_EQ(queue.takeText(), L"");
    std::wstring expected;
    for (int i = 0; i < Lines; ++i) expected += L"Warning: Path does not exist (C:\\Data\\" + std::to_wstring(i) + L")\r\n";
    EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace core
