#include "core/SessionEndReason.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(SessionEndReason, NamesTheProjectShortEnoughForTheSessionEndScreen) {
    const std::wstring limit(SessionEndReasonNameLimit, L'n');
    // One character in two UTF-16 code units (spelt out: natively wchar_t holds it in one).
    const std::wstring clef = {static_cast<wchar_t>(0xD834), static_cast<wchar_t>(0xDD1E)};
    struct Case {
        const char* name;
        std::wstring projectFileName;
        std::wstring reason;
    };
    const Case cases[] = {
        {"named", L"C:\\Projects\\Holiday Photos.vlpj", L"Unsaved changes to project \"Holiday Photos\""},
        {"dots in the name", L"\\\\server\\share\\my.photos.vlpj", L"Unsaved changes to project \"my.photos\""},
        {"untitled", L"", L"Unsaved changes to an untitled project"},
        {"a name at the limit", L"C:\\" + limit + L".vlpj", L"Unsaved changes to project \"" + limit + L"\""},
        {"a longer name is cut", L"C:\\" + limit + L"xyz.vlpj",
         L"Unsaved changes to project \"" + limit + L"...\""},
        {"a character is not split at the cut", L"C:\\" + limit.substr(1) + clef + L".vlpj",
         L"Unsaved changes to project \"" + limit.substr(1) + L"...\""},
        {"a whole character before the cut stays", L"C:\\" + limit.substr(2) + clef + L"z.vlpj",
         L"Unsaved changes to project \"" + limit.substr(2) + clef + L"...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring reason = SessionEndReason(c.projectFileName);
        EXPECT_EQ(reason, c.reason);
        EXPECT_LT(reason.size(), 256u);  // what the system takes, its NUL included
    }
    // The longest name a file system allows still gives a short reason.
    EXPECT_LT(SessionEndReason(L"C:\\" + std::wstring(255, L'x')).size(), 100u);
}

}  // namespace
}  // namespace core
