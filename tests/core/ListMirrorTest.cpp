#include "core/ListMirror.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace core {
namespace {

TEST(ListMirror, PutsEntriesWhereTheListSaidItPutThem) {
    ListMirror mirror;
    mirror.inserted(0, L"m");
    mirror.inserted(0, L"c");
    mirror.inserted(2, L"x");
    mirror.inserted(1, L"d");
    mirror.inserted(9, L"z");  // beyond the end: at the end
    EXPECT_EQ(mirror.entries(), (std::vector<std::wstring>{L"c", L"d", L"m", L"x", L"z"}));
    mirror.erased(1);
    mirror.erased(7);  // beyond the end: nothing
    mirror.inserted(0, L"a");
    EXPECT_EQ(mirror.size(), 5u);
    EXPECT_EQ(mirror.entries(), (std::vector<std::wstring>{L"a", L"c", L"m", L"x", L"z"}));
    mirror.clear();
    EXPECT_TRUE(mirror.entries().empty());
}

// Against a plain vector that takes every change at once: fills of many
// entries at random places (replayed together), a few at a time (put in one
// by one), runs at the end, removals between them and reads at any moment.
TEST(ListMirror, AgreesWithTheListAfterAnyMixOfChanges) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 60; ++round) {
        ListMirror mirror;
        std::vector<std::wstring> list;
        int counter = 0;
        for (int change = 0; change < 12; ++change) {
            const int kind = static_cast<int>(random() % 10);
            if (kind < 6) {
                const std::size_t batch = random() % 2 ? random() % 20 : random() % 600;
                // Some batches start at the end of the list, as a fill in the list's own order does.
                const std::size_t appended = random() % 2 ? random() % (batch + 1) : 0;
                for (std::size_t i = 0; i < batch; ++i) {
                    const std::size_t position = i < appended ? list.size() : random() % (list.size() + 1);
                    const std::wstring entry = std::to_wstring(counter++);
                    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), entry);
                    mirror.inserted(position, entry);
                }
            } else if (kind < 9) {
                if (list.empty()) continue;
                const std::size_t position = random() % list.size();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(position));
                mirror.erased(position);
            } else {
                list.clear();
                mirror.clear();
            }
            ASSERT_EQ(mirror.size(), list.size());
            if (random() % 3 == 0) {
                ASSERT_EQ(mirror.entries(), list) << "round " << round << ", change " << change;
            }
        }
        ASSERT_EQ(mirror.entries(), list) << "round " << round;
    }
}

}  // namespace
}  // namespace core
