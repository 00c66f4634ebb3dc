// A settings key the user cannot write (an administrator or a tool locked
// it): every way out still ends the program, and an open still opens the
// whole project under its own name.
#include <aclapi.h>

#include <functional>

#include "app/AppSingleInstance.h"
#include "support/MainWindowFixture.h"

using namespace uitest;

namespace {

const std::string Opened = "[Root]\r\nRootDirectory=C:\\Opened\r\n\r\n[Source]\r\nsource0=Alpha\r\n\r\n";
const std::string Handed = "[Root]\r\nRootDirectory=C:\\Handed\r\n\r\n[Source]\r\nsource0=Beta\r\n\r\n";

// Denies this user the writing of values and subkeys under the settings key
// and the placement's subkey (both made first) for as long as it lives.
class LockedSettingsKey {
public:
    LockedSettingsKey() {
        for (const std::wstring& key : keys()) locked_ = setAccess(key, DENY_ACCESS) && locked_;
    }
    ~LockedSettingsKey() {
        for (const std::wstring& key : keys()) setAccess(key, GRANT_ACCESS);
    }
    LockedSettingsKey(const LockedSettingsKey&) = delete;
    LockedSettingsKey& operator=(const LockedSettingsKey&) = delete;

    bool locked() const { return locked_; }

private:
    static std::vector<std::wstring> keys() { return {win::SettingsKey, win::MainFormStateKey}; }

    // The key's access list: the user's full access, and before it, when
    // denying, a denial of writing.
    static bool setAccess(const std::wstring& path, ACCESS_MODE mode) {
        HKEY key = nullptr;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, WRITE_DAC, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return false;
        HANDLE token = nullptr;
        ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
        alignas(void*) char user[256] = {};
        DWORD size = 0;
        ::GetTokenInformation(token, TokenUser, user, sizeof(user), &size);
        ::CloseHandle(token);
        const auto entry = [&](DWORD rights, ACCESS_MODE entryMode) {
            EXPLICIT_ACCESSW access{};
            access.grfAccessPermissions = rights;
            access.grfAccessMode = entryMode;
            access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
            access.Trustee.ptstrName = static_cast<LPWSTR>(reinterpret_cast<TOKEN_USER*>(user)->User.Sid);
            return access;
        };
        EXPLICIT_ACCESSW entries[] = {entry(KEY_SET_VALUE | KEY_CREATE_SUB_KEY, DENY_ACCESS),
                                      entry(KEY_ALL_ACCESS, GRANT_ACCESS)};
        const bool denying = mode == DENY_ACCESS;
        PACL list = nullptr;
        bool done = ::SetEntriesInAclW(denying ? 2 : 1, denying ? entries : entries + 1, nullptr, &list) == ERROR_SUCCESS;
        SECURITY_DESCRIPTOR descriptor{};
        done = done && ::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
               ::SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE) &&
               ::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor) == ERROR_SUCCESS;
        ::LocalFree(list);
        ::RegCloseKey(key);
        return done;
    }

    bool locked_ = true;
};

class LockedSettingsTest : public MainWindowTest {
protected:
    void lock() {
        locked_.emplace();
        ASSERT_TRUE(locked_->locked());
        ASSERT_THROW(win::WriteRegString(HKEY_CURRENT_USER, win::SettingsKey, L"Probe", L"x"), win::RegistryError);
        ASSERT_THROW(win::settings::WriteMainWindowPlacement({}), win::RegistryError);
    }
    void TearDown() override {
        locked_.reset();
        MainWindowTest::TearDown();
    }

    TempFolder folder;
    std::optional<LockedSettingsKey> locked_;
};

// The save on the way out moves the project to the top of the recent list,
// which cannot be stored: that is shown, and the program ends all the same.
// The placement for the next start is dropped without a word.
TEST_F(LockedSettingsTest, EveryWayOutEndsTheProgram) {
    const struct {
        const char* name;
        std::function<void(HWND)> leave;
        bool endsLoop;  // the session's end leaves the ending of the process to Windows
    } ways[] = {
        {"Close button", [](HWND w) { ::SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }, true},
        {"File > Exit", [](HWND w) { ::SendMessageW(w, WM_COMMAND, MAKEWPARAM(ui::MainIds::MenuExit, 0), 0); }, true},
        {"window frame", [](HWND w) { ::SendMessageW(w, WM_CLOSE, 0, 0); }, true},
        {"end of the session",
         [](HWND w) {
             ::SendMessageW(w, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
             ::SendMessageW(w, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
         },
         false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const std::wstring path = folder.write(L"p.vlpj", Opened);
        open({path});
        session().RecentProjectList = {L"C:\\other.vlpj", path};
        const std::wstring listFile = session().TemporaryFileName;
        setText(ui::MainIds::RootPath, L"C:\\Edited");
        lock();
        dialogs.thenClick(IDYES);

        QuitSeen = false;
        way.leave(window->hwnd());
        HandlePosted();
        EXPECT_EQ(QuitSeen, way.endsLoop);
        EXPECT_EQ(dialogs.seenTexts(), (std::vector<std::wstring>{L"Save changes to project \"p\"?",
                                                                  L"Failed to set data for 'RecentProjects'"}));
        EXPECT_EQ(folder.read(L"p.vlpj"), "[Root]\r\nRootDirectory=C:\\Edited\r\n\r\n[Source]\r\nsource0=Alpha\r\n\r\n");
        EXPECT_EQ(::GetFileAttributesW(listFile.c_str()), INVALID_FILE_ATTRIBUTES);
        window.reset();
        locked_.reset();
        dialogs.clear();
        ClearSettings();
    }
}

// The project's name, fields and file stay in step: the refused write is
// shown once the project is open whole, and a save then writes the project
// shown into its own file.
TEST_F(LockedSettingsTest, AnOpenOpensTheWholeProjectAndShowsTheRefusedWrite) {
    const std::wstring first = folder.write(L"first.vlpj", Opened);
    const std::wstring handed = folder.write(L"handed.vlpj", Handed);
    open({first});
    lock();
    EXPECT_TRUE(app::SendCommandLine(window->hwnd(), {handed}));
    HandlePosted();
    EXPECT_EQ(dialogs.seenTexts(), std::vector<std::wstring>{L"Failed to set data for 'ProjectPath'"});
    EXPECT_EQ(session().ProjectFileName, handed);
    EXPECT_EQ(text(ui::MainIds::RootPath), L"C:\\Handed");
    EXPECT_EQ(listItems(), std::vector<std::wstring>{L"Beta"});
    EXPECT_EQ(caption(), L"Kestomar: handed");
    EXPECT_FALSE(session().ProjectModified);
    EXPECT_EQ(session().RecentProjectList, (std::vector<std::wstring>{handed, first}));

    command(ui::MainIds::MenuSave);
    HandlePosted();
    EXPECT_EQ(folder.read(L"handed.vlpj"), Handed);
    EXPECT_EQ(folder.read(L"first.vlpj"), Opened);
}

}  // namespace
