#pragma once
// Removing a source entry, by button or by key, in the window driven in
// process and in the program driven from outside: the list holds "c", "a",
// "b" (shown sorted), one is selected and removed, and the entry now at its
// place is selected, or the new last one.

#include <string>
#include <vector>

namespace testshared {

struct RemovalCase {
    int selected;
    std::vector<std::wstring> left;
    int selectedAfter;
};

inline const RemovalCase RemovalCases[] = {
    {0, {L"b", L"c"}, 0},
    {1, {L"a", L"c"}, 1},
    {2, {L"a", L"b"}, 1},
};

}  // namespace testshared
