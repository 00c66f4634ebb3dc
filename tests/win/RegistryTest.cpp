// The settings store against the real registry.
#include <gtest/gtest.h>

#include <vector>

#include "win/Registry.h"
#include "win/UniqueHandle.h"

using namespace win;

namespace {

// Runs the settings functions against the current user's real registry, under one key that is
// deleted before and after each test. The fixture stores and inspects values through the Windows
// API directly, so a test can plant types the write functions would not produce and check the type
// a write chose. Failures are compared by their message text, which errorOf takes from the
// exception. Two families are covered: the plain ReadReg and WriteReg functions, which insist on
// the right type, and StateReader and StateWriter, which accept both numbers and text.
const std::wstring TestKey = L"Software\\Quorvane\\KestomarRegistryTest";

class RegistryTest : public ::testing::Test {
protected:
    // Takes the subkeys too, such as the window state's. The result is ignored because the key is
    // normally missing at this point.
    void SetUp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, TestKey.c_str()); }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, TestKey.c_str()); }

    // Stores raw data of any type, as another program or an older version might.
    void storeRaw(const std::wstring& name, DWORD type, const void* data, DWORD size) {
        UniqueHKey key;
        // Opens the key if it exists and creates it otherwise, so several values can be stored one
        // after another.
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, TestKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, key.put(), nullptr),
                  ERROR_SUCCESS);
        // A null pointer with size 0 is allowed here and stores a value that has a type but no
        // bytes.
        ASSERT_EQ(::RegSetValueExW(key.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
    }
    void storeText(const std::wstring& name, const std::wstring& text, DWORD type = REG_SZ) {
        // The size is in bytes and includes the terminating NUL: "1" takes (1 + 1) * 2 = 4 bytes
        // and "12" takes 6. The tests for wrong types depend on these sizes.
        storeRaw(name, type, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    void storeDword(const std::wstring& name, DWORD value) { storeRaw(name, REG_DWORD, &value, sizeof(value)); }

    // A value that does not exist comes back as these defaults: REG_NONE and no data.
    struct Raw {
        DWORD type = REG_NONE;
        std::vector<BYTE> data;
    };
    Raw raw(const std::wstring& name, const std::wstring& path = TestKey) {
        Raw result;
        DWORD size = 0;
        // The first call has no buffer and only asks for the type and size. RRF_NOEXPAND keeps
        // "%TEMP%" in an expandable string as it is written.
        if (::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                           &result.type, nullptr, &size) != ERROR_SUCCESS)
            return {};
        result.data.resize(size);
        ::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                       &result.type, result.data.data(), &size);
        // The second call sets size to the bytes it really delivered, which can be fewer than the
        // first call asked room for.
        result.data.resize(size);
        return result;
    }

    // Catches RegistryError only; another exception escapes and fails the test. A call that does
    // not throw gives "(no error)", which matches none of the expected messages.
    template <typename F>
    std::string errorOf(F&& call) {
        try {
            call();
        } catch (const RegistryError& e) {
            return e.what();
        }
        return "(no error)";
    }
};

TEST_F(RegistryTest, MissingKeyOrValueGivesTheCallersDefault) {
    // SetUp has deleted the key, so these three reads find no key at all. After the next store the
    // key exists and only the value asked for is missing.
    EXPECT_EQ(ReadRegString(HKEY_CURRENT_USER, TestKey, L"ExecutablePath", L"dflt"), L"dflt");
    EXPECT_EQ(ReadRegInteger(HKEY_CURRENT_USER, TestKey, L"OperationIdx", -1), -1);
    EXPECT_TRUE(ReadRegBool(HKEY_CURRENT_USER, TestKey, L"CloseTeraCopy", true));
    storeText(L"Other", L"x");
    EXPECT_EQ(ReadRegString(HKEY_CURRENT_USER, TestKey, L"ExecutablePath", L"dflt"), L"dflt");
    EXPECT_FALSE(ReadRegBool(HKEY_CURRENT_USER, TestKey, L"CloseTeraCopy", false));
}

TEST_F(RegistryTest, WritesUseTheTableTypesAndReadBack) {
    WriteRegString(HKEY_CURRENT_USER, TestKey, L"TargetDrive", L"E");
    WriteRegInteger(HKEY_CURRENT_USER, TestKey, L"OperationIdx", -7);
    WriteRegBool(HKEY_CURRENT_USER, TestKey, L"CloseTeraCopy", true);

    Raw drive = raw(L"TargetDrive");
    EXPECT_EQ(drive.type, static_cast<DWORD>(REG_SZ));
    // Two UTF-16 code units, low byte first: 'E' and the NUL.
    EXPECT_EQ(drive.data, (std::vector<BYTE>{'E', 0, 0, 0}));  // terminating NUL included
    Raw index = raw(L"OperationIdx");
    EXPECT_EQ(index.type, static_cast<DWORD>(REG_DWORD));
    Raw flag = raw(L"CloseTeraCopy");
    EXPECT_EQ(flag.type, static_cast<DWORD>(REG_DWORD));
    // The number 1 as four bytes, lowest byte first.
    EXPECT_EQ(flag.data, (std::vector<BYTE>{1, 0, 0, 0}));

    EXPECT_EQ(ReadRegString(HKEY_CURRENT_USER, TestKey, L"TargetDrive", L""), L"E");
    // The defaults in these reads differ from what was written, so falling back to one would fail
    // the test. The -7 also shows that the sign survives being stored as an unsigned DWORD.
    EXPECT_EQ(ReadRegInteger(HKEY_CURRENT_USER, TestKey, L"OperationIdx", 0), -7);
    EXPECT_TRUE(ReadRegBool(HKEY_CURRENT_USER, TestKey, L"CloseTeraCopy", false));

    WriteRegString(HKEY_CURRENT_USER, TestKey, L"ExecutablePath", L"");
    // An empty string is stored as its NUL alone, which is two bytes.
    EXPECT_EQ(raw(L"ExecutablePath").data.size(), 2u);
}

TEST_F(RegistryTest, StoredValuesWinOverDefaults) {
    storeText(L"ExecutablePath", L"");  // an empty string is a value, not an absence
    EXPECT_EQ(ReadRegString(HKEY_CURRENT_USER, TestKey, L"ExecutablePath", L"C:\\dflt.exe"), L"");
    // A string value without even a NUL still exists, so it reads as empty and not as the default.
    storeRaw(L"NoData", REG_SZ, nullptr, 0);
    EXPECT_EQ(ReadRegString(HKEY_CURRENT_USER, TestKey, L"NoData", L"dflt"), L"");
    storeText(L"Expand", L"%TEMP%\\x", REG_EXPAND_SZ);
    EXPECT_EQ(ReadRegString(HKEY_CURRENT_USER, TestKey, L"Expand", L""), L"%TEMP%\\x");
    storeDword(L"CloseTeraCopy", 2);
    // A flag need not be exactly 1: the stored 2 reads as true.
    EXPECT_TRUE(ReadRegBool(HKEY_CURRENT_USER, TestKey, L"CloseTeraCopy", false));
}

TEST_F(RegistryTest, WronglyTypedValuesRaiseTheRegistryErrors) {
    // The size check cannot catch this one, so the type has to be compared as well.
    storeText(L"OperationIdx", L"1");  // four bytes: the right size, the wrong type
    EXPECT_EQ(errorOf([&] { ReadRegInteger(HKEY_CURRENT_USER, TestKey, L"OperationIdx", -1); }),
              "Invalid data type for 'OperationIdx'");
    // Here the data does not fit, so the read itself fails before the type matters, and the
    // message is a different one.
    storeText(L"ProcessingIdx", L"12");  // six bytes do not fit an integer
    EXPECT_EQ(errorOf([&] { ReadRegInteger(HKEY_CURRENT_USER, TestKey, L"ProcessingIdx", -1); }),
              "Failed to get data for 'ProcessingIdx'");
    // The plain flag reader refuses text, even "1"; StateReader's boolean takes it.
    storeText(L"CloseTeraCopy", L"1");
    EXPECT_EQ(errorOf([&] { ReadRegBool(HKEY_CURRENT_USER, TestKey, L"CloseTeraCopy", false); }),
              "Invalid data type for 'CloseTeraCopy'");
    storeDword(L"ProjectPath", 5);
    EXPECT_EQ(errorOf([&] { ReadRegString(HKEY_CURRENT_USER, TestKey, L"ProjectPath", L""); }),
              "Invalid data type for 'ProjectPath'");

    // The store stays usable after a failed read.
    WriteRegString(HKEY_CURRENT_USER, TestKey, L"TargetDrive", L"F");
    EXPECT_EQ(ReadRegString(HKEY_CURRENT_USER, TestKey, L"TargetDrive", L""), L"F");
    // A write replaces a value of another type.
    WriteRegString(HKEY_CURRENT_USER, TestKey, L"ProjectPath", L"C:\\p.vlpj");
    EXPECT_EQ(raw(L"ProjectPath").type, static_cast<DWORD>(REG_SZ));
}

TEST_F(RegistryTest, AWriteWhoseKeyCannotBeCreatedRaisesTheSetError) {
    // Key names are limited to 255 characters, so this key can never be created.
    const std::wstring badKey = TestKey + L"\\" + std::wstring(300, L'k');
    // The caller sees the same message whether the key could not be created or the value was
    // refused, and it names the value, not the key.
    EXPECT_EQ(errorOf([&] { WriteRegString(HKEY_CURRENT_USER, badKey, L"X", L"y"); }), "Failed to set data for 'X'");
    EXPECT_EQ(errorOf([&] { WriteRegInteger(HKEY_CURRENT_USER, badKey, L"X", 1); }), "Failed to set data for 'X'");
    EXPECT_EQ(errorOf([&] { WriteRegBool(HKEY_CURRENT_USER, badKey, L"X", true); }), "Failed to set data for 'X'");
    EXPECT_EQ(errorOf([&] { StateWriter(HKEY_CURRENT_USER, badKey).integer(L"Left", 1); }),
              "Failed to set data for 'Left'");
    EXPECT_EQ(errorOf([&] { StateWriter(HKEY_CURRENT_USER, badKey).boolean(L"Saved", true); }),
              "Failed to set data for 'Saved'");
    // For a read, a key that cannot exist is simply absent: the default comes back and no error is
    // raised.
    EXPECT_EQ(ReadRegString(HKEY_CURRENT_USER, badKey, L"X", L"absent"), L"absent");
}

TEST_F(RegistryTest, AWriteTheRegistryRefusesRaisesTheSetError) {
    UniqueHKey key;
    // With the key already in place, only setting the value can fail.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, TestKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                key.put(), nullptr),
              ERROR_SUCCESS);
    // Names longer than the registry's 16383-character limit are refused by RegSetValueEx.
    std::wstring tooLong(20000, L'n');
    // The message carries the value's name uncut, all 20000 characters of it.
    EXPECT_EQ(errorOf([&] { WriteRegString(HKEY_CURRENT_USER, TestKey, tooLong, L"v"); }),
              "Failed to set data for '" + std::string(20000, 'n') + "'");
}

TEST_F(RegistryTest, WindowStateValuesKeepTheirTextForm) {
    // Lies below TestKey, so the fixture's clean-up removes it as well.
    const std::wstring state = TestKey + L"\\frmMainFormState";
    EXPECT_EQ(StateReader(HKEY_CURRENT_USER, state).integer(L"Left", 33), 33);
    EXPECT_FALSE(StateReader(HKEY_CURRENT_USER, state).boolean(L"Maximized", false));

    // New integers are numbers; booleans are text.
    StateWriter(HKEY_CURRENT_USER, state).integer(L"Top", 20);
    // Stored as the text "1", where WriteRegBool would store a DWORD.
    StateWriter(HKEY_CURRENT_USER, state).boolean(L"Maximized", true);
    EXPECT_EQ(raw(L"Top", state).type, static_cast<DWORD>(REG_DWORD));
    Raw maximized = raw(L"Maximized", state);
    EXPECT_EQ(maximized.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(maximized.data, (std::vector<BYTE>{'1', 0, 0, 0}));
    EXPECT_TRUE(StateReader(HKEY_CURRENT_USER, state).boolean(L"Maximized", false));
    EXPECT_EQ(StateReader(HKEY_CURRENT_USER, state).integer(L"Top", 0), 20);

    // An integer stored as text reads as its number and is rewritten as text.
    {
        // Values as someone else may have left them: a number as text, text that is no number, and
        // a flag as a number. The inner scope ends the key handle's life before the readers run.
        UniqueHKey key;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, state.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(),
                          nullptr);
        // Three characters and the NUL make the 8 bytes passed below; "abc" has the same length.
        std::wstring hundred = L"100";
        ::RegSetValueExW(key.get(), L"Left", 0, REG_SZ, reinterpret_cast<const BYTE*>(hundred.c_str()), 8);
        std::wstring junk = L"abc";
        ::RegSetValueExW(key.get(), L"Right", 0, REG_SZ, reinterpret_cast<const BYTE*>(junk.c_str()), 8);
        DWORD one = 1;
        ::RegSetValueExW(key.get(), L"Saved", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
    }
    EXPECT_EQ(StateReader(HKEY_CURRENT_USER, state).integer(L"Left", 0), 100);
    // Text that is no number counts as absent and gives the default, where ReadRegInteger raises
    // an error for a wrong type.
    EXPECT_EQ(StateReader(HKEY_CURRENT_USER, state).integer(L"Right", -5), -5);
    // The flag is written as text but read from a number too.
    EXPECT_TRUE(StateReader(HKEY_CURRENT_USER, state).boolean(L"Saved", false));
    // The writer keeps the type it finds. Left holds text, so -250 is stored as text, while Top
    // had no value before and became a DWORD.
    StateWriter(HKEY_CURRENT_USER, state).integer(L"Left", -250);
    Raw left = raw(L"Left", state);
    EXPECT_EQ(left.type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(StateReader(HKEY_CURRENT_USER, state).integer(L"Left", 0), -250);
}

}  // namespace
