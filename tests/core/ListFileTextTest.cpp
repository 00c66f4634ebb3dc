/*
 * Checks the bytes of a list file that grows by one path at a time: in the code page while that
 * holds each path, in UTF-16 from the first one it does not. Write plays the file's writer: it
 * feeds the paths to ListFileLines and applies each returned addition in order. The cases then
 * compare the resulting file, the restarts and the encoding.
 */
#include "core/ListFileText.h"

#include <gtest/gtest.h>

#include "TestDoubles.h"
#include "shared/Utf16LeBytes.h"

namespace core {
namespace {

using testshared::Utf16LeBytes;

// The file as the run writes it: each addition appended, a restart emptying it first.
struct Written {
    std::string file;
    int restarts = 0;
    bool unicode = false;
};
Written Write(const std::vector<std::wstring>& paths) {
    testing::Latin1CodePage codePage;
    ListFileLines lines(codePage);
    Written written;
    for (const std::wstring& path : paths) {
        const ListFileLines::Addition addition = lines.add(path);
        // The old bytes must go before the append: an addition that restarts carries the mark and
        // all lines so far, so without the clear the ANSI lines would stay in front and appear
        // twice.
        if (addition.restart) {
            written.file.clear();
            ++written.restarts;
        }
        written.file += addition.bytes;
    }
    written.unicode = lines.unicode();
    EXPECT_EQ(lines.paths(), paths);
    return written;
}

TEST(ListFileLines, StayAnsiWhileTheCodePageHoldsEveryPath) {
    const Written written = Write({L"C:\\Data\\Alpha", L"C:\\Data\\Caf\xE9", L"D:\\x?y*"});
    EXPECT_EQ(written.file, "C:\\Data\\Alpha\r\nC:\\Data\\Caf\xE9\r\nD:\\x?y*\r\n");
    EXPECT_EQ(written.restarts, 0);
    EXPECT_FALSE(written.unicode);
}

TEST(ListFileLines, TurnWholeIntoUtf16AtTheFirstPathTheCodePageLacks) {
    struct Case {
        const char* what;
        std::vector<std::wstring> paths;
        std::u16string text;  // after the byte-order mark
    };
    const Case cases[] = {
        {"Greek after a plain one", {L"C:\\A", L"C:\\\x0395\x03BB\x03BB\x03AC\x03B4\x03B1", L"C:\\B"}, u"C:\\A\r\nC:\\\u0395\u03BB\u03BB\u03AC\u03B4\u03B1\r\nC:\\B\r\n"},
        {"an emoji first (a surrogate pair in UTF-16)", {L"C:\\\U0001F600 smile", L"C:\\Caf\xE9"}, u"C:\\\U0001F600 smile\r\nC:\\Caf\u00E9\r\n"},
        {"a question mark is the code page's own, the lacking letter is not", {L"C:\\?", L"C:\\\x0119?"}, u"C:\\?\r\nC:\\\u0119?\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Written written = Write(c.paths);
        EXPECT_EQ(written.file, std::string("\xFF\xFE", 2) + Utf16LeBytes(c.text));
        // One restart even for the emoji case, where the first path is the lacking one and the
        // file is still empty.
        EXPECT_EQ(written.restarts, 1);
        EXPECT_TRUE(written.unicode);
    }
}

TEST(AnsiBytesOf, HoldsOnlyWhatComesBackUnchanged) {
    testing::Latin1CodePage codePage;
    std::string bytes;
    EXPECT_TRUE(AnsiBytesOf(L"Caf\xE9", codePage, bytes));
    EXPECT_EQ(bytes, "Caf\xE9");
    EXPECT_TRUE(AnsiBytesOf(L"", codePage, bytes));
    // The letter U+0119 lies beyond the 256 characters of Latin-1.
    EXPECT_FALSE(AnsiBytesOf(L"Zdj\x0119", codePage, bytes));
}

}  // namespace
}  // namespace core
