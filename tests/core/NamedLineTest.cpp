/*
 * Checks how a line of text with a drive's name in it is cut to a given width: the name gives way
 * and the words around it stay. A NamedLine holds the parts around the name and the name itself,
 * which stands between each two neighbouring parts; FitNamedLine shortens it by a width function,
 * here Units. The later tests build such lines from a copy record and from a drive's display name,
 * then fit them to see that the right part was marked as the name.
 */
#include "core/NamedLine.h"

#include <gtest/gtest.h>

namespace {

using core::NamedLine;
using namespace std::string_literals;

// One unit a character, three for a 'W': fitting goes by the measured width,
// not by the number of characters.
int Units(std::wstring_view text) {
    int width = 0;
    for (const wchar_t c : text) width += c == L'W' ? 3 : 1;
    return width;
}

TEST(NamedLineFit, ShortensTheNameFirstAndKeepsTheWordsAroundIt) {
    const std::wstring label = L"FAMILY-PHOTOS-AND-DOCUMENTS-2026";  // 32 characters
    const NamedLine line{{L"Copied 3 days ago to "s, L": 61 files missing"s}, label};
    const int words = Units(line.withName(L""));  // 39
    struct Case {
        const char* what;
        NamedLine line;
        int room;
        std::wstring expected;
    };
    // The ellipsis counts as one unit of the room. One unit short leaves 31 for the name: 30
    // characters and the ellipsis. Ten units for the W's leave nine after it, so three of them. In
    // the case with two places, room 16 less the 8 of " is not " gives each place 4: "BAC" and the
    // ellipsis. With room 4 and the surrogate pair, two units are left after "!" and the ellipsis,
    // but the second would split the pair, so only "A" stays.
    const Case cases[] = {
        {"fits whole", line, words + 32, line.whole()},
        {"one unit short", line, words + 31, L"Copied 3 days ago to FAMILY-PHOTOS-AND-DOCUMENTS-20\u2026: 61 files missing"},
        {"room for a few letters", line, words + 5, L"Copied 3 days ago to FAMI\u2026: 61 files missing"},
        {"no blank before the ellipsis", {line.around, L"MY BACKUP"}, words + 4, L"Copied 3 days ago to MY\u2026: 61 files missing"},
        {"wide letters count wider", {line.around, L"WWWWWW"}, words + 10, L"Copied 3 days ago to WWW\u2026: 61 files missing"},
        {"not even the words fit: the name is the ellipsis alone", line, 10, L"Copied 3 days ago to \u2026: 61 files missing"},
        {"every place of the name alike", {{L"", L" is not ", L""}, L"BACKUP-A"}, 16, L"BAC\u2026 is not BAC\u2026"},
        {"half a surrogate pair is never kept", {{L""s, L"!"s},
                                                 L"A\xD83D\xDCF7"
                                                 L"B"},
         4,
         L"A\u2026!"},
        {"a line without the name is left as it is", {{L"Not copied yet"}, L""}, 3, L"Not copied yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring fitted = core::FitNamedLine(c.line, c.room, Units);
        EXPECT_EQ(fitted, c.expected);
        // The width is checked only from the 39 units of the first line's words upwards; cases
        // with a smaller room rest on the exact text alone.
        if (fitted != c.line.whole() && c.room >= words) {
            EXPECT_LE(Units(fitted), c.room);
        }
    }
}

TEST(NamedLineFit, TheLastCopysLineKeepsItsWordsWhateverTheyAre) {
    core::CopyRecord record;
    record.project = L"C:\\Projects\\photos.vlpj";
    record.operation = L"Copy";
    record.drive = {L"E", L"FAMILY-PHOTOS-AND-DOCUMENTS-2026", 0x1234ABCD, L""};
    record.ended = true;
    // A run of ten minutes that ended three days before 1797552000, the time handed to the calls
    // below.
    record.startedAt = 1797552000 - 3 * 86400 - 600;
    record.endedAt = 1797552000 - 3 * 86400;
    record.checked = true;
    record.there = 3149;
    record.missing = 61;
    core::CopyRecord noLabel = record;
    noLabel.drive.label.clear();
    core::CopyRecord running = record;
    running.ended = false;
    // The ended record is tried once, the running one with both values of watching, since its line
    // may differ by that flag.
    for (const auto& [r, watching] : {std::pair{record, false}, {running, true}, {running, false}}) {
        const NamedLine line = core::LastCopyNamedLine(r, 1797552000, watching);
        const std::wstring whole = line.whole();
        SCOPED_TRACE(testing::Message() << std::string(whole.begin(), whole.end()));
        EXPECT_EQ(whole, core::LastCopyText(r, 1797552000, watching));
        EXPECT_EQ(line.name, core::DriveName(r.drive));
        ASSERT_GE(line.around.size(), 2u);
        // Four units too few force a cut, while the first and last parts must come through letter
        // for letter.
        const std::wstring fitted = core::FitNamedLine(line, Units(whole) - 4, Units);
        EXPECT_EQ(fitted.substr(0, line.around.front().size()), line.around.front());
        EXPECT_EQ(fitted.substr(fitted.size() - line.around.back().size()), line.around.back());
    }
    // A drive named by its letter keeps it: there is nothing to shorten.
    const NamedLine byLetter = core::LastCopyNamedLine(noLabel, 1797552000, false);
    // Without a label the sentence is a single part, so FitNamedLine returns it at full width even
    // when the room is four units short.
    EXPECT_EQ(byLetter.around, std::vector<std::wstring>{core::LastCopyText(noLabel, 1797552000, false)});
    EXPECT_NE(core::FitNamedLine(byLetter, Units(byLetter.whole()) - 4, Units).find(L"drive E"), std::wstring::npos);
    EXPECT_EQ(core::LastCopyNamedLine(std::nullopt, 0, false).around, std::vector<std::wstring>{L"Not copied yet"});
}

TEST(NamedLineFit, TheDriveListAlwaysShowsTheLetter) {
    struct Case {
        const char* what;
        const wchar_t* displayName;
        wchar_t letter;
        std::wstring name, tail;
    };
    // The tail is matched at the end of the display name and against the letter passed in, so an
    // earlier "(F:)" stays in the name. A bare "(E:)" leaves an empty name and a tail with no
    // blank before it.
    const Case cases[] = {
        {"label and letter", L"FAMILY-PHOTOS-AND-DOCUMENTS-2026 (E:)", L'E', L"FAMILY-PHOTOS-AND-DOCUMENTS-2026", L" (E:)"},
        {"no label", L"(E:)", L'E', L"", L"(E:)"},
        {"a share's name holds brackets too", L"photos (\\\\nas) (F:)", L'F', L"photos (\\\\nas)", L" (F:)"},
        {"a name without the letter gets it", L"Removable Disk", L'E', L"Removable Disk", L" (E:)"},
        {"another letter in the name is not the drive's", L"COPY OF (F:) (E:)", L'E', L"COPY OF (F:)", L" (E:)"},
    };
    EXPECT_EQ(core::DriveNamedLine(L"E:\\", L'E').around, std::vector<std::wstring>{L"E:\\"}) << "a root stands as it is";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NamedLine line = core::DriveNamedLine(c.displayName, c.letter);
        EXPECT_EQ(line.name, c.name);
        EXPECT_EQ(line.around, (std::vector<std::wstring>{L"", c.tail}));
        // For the first case the tail takes 5 of the 12 units, which leaves 7: "FAMILY" and the
        // ellipsis.
        const std::wstring fitted = core::FitNamedLine(line, 12, Units);
        EXPECT_EQ(fitted.substr(fitted.size() - c.tail.size()), c.tail);
    }
}

}  // namespace
