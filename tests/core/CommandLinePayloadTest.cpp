/*
 * Checks the two functions that pack a list of arguments into one block of UTF-16 code units and
 * read it back. Blocks from the builder go through the reader for the round trip, while hand-made
 * and random bytes go to the reader alone. The reader gets an address and a byte count, and its
 * answer has two kinds of nothing: an empty list for a block that holds no argument, and nullopt
 * for a block it refuses.
 */
#include "core/CommandLinePayload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace core {
namespace {

using Strings = std::vector<std::wstring>;

// The block in a heap buffer of exactly byteCount bytes, so that the address
// sanitizer of the native build reports any read past it.
std::optional<Strings> ReadExactly(const std::vector<char16_t>& units, std::size_t byteCount) {
    std::vector<unsigned char> bytes(byteCount);
    // A count below the block's size cuts it, even in the middle of a unit; a larger one leaves
    // zero bytes behind the units.
    std::memcpy(bytes.data(), units.data(), std::min(byteCount, units.size() * 2));
    return ReadCommandLineBlock(bytes.empty() ? nullptr : bytes.data(), byteCount);
}

TEST(CommandLinePayload, BlockHoldsEachArgumentAndItsNulThenOneMoreNul) {
    // No arguments still make a block of one NUL, the final empty string.
    EXPECT_EQ(BuildCommandLineBlock({}), std::vector<char16_t>{u'\0'});
    EXPECT_EQ(BuildCommandLineBlock({L"C:\\My Projects\\a.vlpj", L"-x"}),
              (std::vector<char16_t>{u'C', u':', u'\\', u'M', u'y', u' ', u'P', u'r', u'o', u'j', u'e', u'c', u't',
                                     u's', u'\\', u'a', u'.', u'v', u'l', u'p', u'j', u'\0', u'-', u'x', u'\0',
                                     u'\0'}));
    // Beyond the BMP a character is two code units on every platform.
    EXPECT_EQ(BuildCommandLineBlock({L"\U0001F600"}), (std::vector<char16_t>{0xD83D, 0xDE00, u'\0', u'\0'}));
}

TEST(CommandLinePayload, WellFormedBlocksReadBackUpToTheFirstEmptyString) {
    const struct {
        Strings sent;
        Strings received;
    } cases[] = {
        {{}, {}},
        {{L"C:\\My Projects\\a b.vlpj"}, {L"C:\\My Projects\\a b.vlpj"}},
        {{L"first", L"second", L"third"}, {L"first", L"second", L"third"}},
        {{L"\u00e4\u0416\U0001F600", L"x"}, {L"\u00e4\u0416\U0001F600", L"x"}},
        {{L"a", L"", L"b"}, {L"a"}},
        {{L""}, {}},
    };
    // An empty argument looks like the end of the block: a, "", b is stored as a NUL NUL b NUL
    // NUL, so reading stops at the second NUL and b is lost.
    for (const auto& c : cases) {
        const auto block = BuildCommandLineBlock(c.sent);
        EXPECT_EQ(ReadExactly(block, block.size() * 2), c.received) << ::testing::PrintToString(c.sent);
    }
}

TEST(CommandLinePayload, MalformedBlocksAreReadOnlyWithinTheirByteCount) {
    const std::vector<char16_t> ab = {u'a', u'\0', u'b', u'\0', u'\0'};
    const struct {
        const char* name;
        std::vector<char16_t> units;
        std::size_t byteCount;
        Strings received;
    } cases[] = {
        {"zero bytes", ab, 0, {}},
        {"one byte", ab, 1, {}},
        {"odd count: the stray byte is ignored", ab, 9, {L"a", L"b"}},
        {"odd count cutting the last NUL", ab, 7, {L"a"}},
        {"no final empty string", ab, 8, {L"a", L"b"}},
        {"last string without its NUL", {u'a', u'\0', u'b', u'c'}, 8, {L"a"}},
        {"no NUL at all", {u'a', u'b', u'c'}, 6, {}},
        {"a lone surrogate is kept", {0xD800, u'\0', u'\0'}, 6, {std::wstring(1, static_cast<wchar_t>(0xD800))}},
    };
    // Only whole units count, and only strings with their NUL: of the ten bytes in ab, nine give a
    // NUL b NUL and both strings, but seven give a NUL b, and b is dropped.
    for (const auto& c : cases) {
        EXPECT_EQ(ReadExactly(c.units, c.byteCount), c.received) << c.name;
    }
}

TEST(CommandLinePayload, UnreadableBlocksAreRefused) {
    EXPECT_EQ(ReadCommandLineBlock(nullptr, 4), std::nullopt);
    EXPECT_EQ(ReadCommandLineBlock(nullptr, 0), Strings{});
    const char16_t small[] = {u'a', u'\0', u'\0'};
    // The array has only six bytes, so the size must be refused before anything is read.
    EXPECT_EQ(ReadCommandLineBlock(small, MaxCommandLineBlockBytes + 1), std::nullopt);
    EXPECT_EQ(ReadCommandLineBlock(small, SIZE_MAX), std::nullopt);
    // The largest accepted block is read to its end.
    std::vector<char16_t> largest(MaxCommandLineBlockBytes / 2, u'x');
    largest[largest.size() - 2] = u'\0';
    largest.back() = u'\0';
    const auto read = ReadExactly(largest, MaxCommandLineBlockBytes);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(read->front().size(), largest.size() - 2);
}

TEST(CommandLinePayload, ReadsAtAnyAlignment) {
    const auto block = BuildCommandLineBlock({L"odd", L"place"});
    std::vector<unsigned char> bytes(block.size() * 2 + 1);
    // One byte into the allocation the units lie at odd addresses, where reading them through a
    // char16_t pointer would be misaligned.
    std::memcpy(bytes.data() + 1, block.data(), block.size() * 2);
    EXPECT_EQ(ReadCommandLineBlock(bytes.data() + 1, block.size() * 2), (Strings{L"odd", L"place"}));
}

// Random blocks of random sizes: under the sanitizers any read outside the
// buffer fails the test; every string read must lie inside the block.
TEST(CommandLinePayload, RandomBlocksNeverReadOutside) {
    // The fixed seed gives the same blocks in each run, so a failure can be repeated.
    std::mt19937 random(20260101);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t byteCount = random() % 64;
        std::vector<unsigned char> bytes(byteCount);
        // With about a third of the bytes zero, roughly one unit in nine is a NUL, enough to end
        // strings inside such short blocks.
        for (auto& b : bytes) b = (random() % 3 == 0) ? 0 : static_cast<unsigned char>(random());
        const auto read = ReadCommandLineBlock(bytes.empty() ? nullptr : bytes.data(), byteCount);
        ASSERT_TRUE(read.has_value());
        std::size_t units = 0;
        for (const auto& s : *read) {
            EXPECT_FALSE(s.empty());
            units += s.size() + 1;
        }
        EXPECT_LE(units * 2, byteCount);
    }
}

}  // namespace
}  // namespace core
