#pragma once
// The bytes of the copy tool's list file: one line per folder, each ended by
// CR LF. In the ANSI code page, as the tool has always been given it, while
// every path fits; once one does not, the whole file in UTF-16 little-endian
// with a byte-order mark, which the tool's Unicode text loading recognises.
// A path the code page lacks a character of would otherwise reach the tool
// with the code page's replacement character ("?", a wildcard to the tool)
// and name no folder or another one.

#include <string>
#include <string_view>
#include <vector>

#include "core/TextEncoding.h"

namespace core {

inline constexpr std::string_view Utf16LeByteOrderMark{"\xFF\xFE", 2};

// The path's ANSI bytes when the code page holds every character of it: the
// bytes turned back give the path again (a missing character comes back as
// the replacement character, and no best-fit look-alike is used).
bool AnsiBytesOf(std::wstring_view path, const CodePage& codePage, std::string& bytes);

// The list file as it grows, folder by folder, so that what is written stays
// the file's valid beginning.
class ListFileLines {
public:
    explicit ListFileLines(const CodePage& codePage) : codePage_(codePage) {}

    struct Addition {
        bool restart = false;  // the file so far must go: `bytes` is all of it again
        std::string bytes;
    };
    // The path's line; for the first path the code page cannot hold, the
    // whole file again in UTF-16.
    Addition add(std::wstring path);

    bool unicode() const noexcept { return unicode_; }
    const std::vector<std::wstring>& paths() const noexcept { return paths_; }

private:
    const CodePage& codePage_;
    std::vector<std::wstring> paths_;
    bool unicode_ = false;
};

}  // namespace core
