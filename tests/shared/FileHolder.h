#pragma once
// Starts the fileholder helper: another process that holds a file open
// without delete sharing, as an indexer or a virus scanner does.

#include <windows.h>

#include <string>

namespace testshared {

// The helper beside the tests (KESTOMAR_FILEHOLDER_PATH is its Unix path).
inline std::wstring fileholderPath() {
    std::wstring path = L"Z:";
    for (const char* c = KESTOMAR_FILEHOLDER_PATH; *c != '\0'; ++c)
        path.push_back(*c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    return path;
}

class FileHolder {
public:
    // Returns once the other process has the file open (or has failed to).
    FileHolder(const std::wstring& path, DWORD milliseconds, bool flicker = false) {
        static int counter = 0;
        const std::wstring event = L"Local\\kestomar-fileholder-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                   std::to_wstring(++counter);
        HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, event.c_str());
        std::wstring command = L"\"" + fileholderPath() + L"\" \"" + path + L"\" " + event + L" " +
                               std::to_wstring(milliseconds) + (flicker ? L" flicker" : L"");
        STARTUPINFOW startup{sizeof(startup)};
        PROCESS_INFORMATION info{};
        if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &info)) {
            ::CloseHandle(info.hThread);
            process_ = info.hProcess;
            const HANDLE waits[] = {ready, process_};
            held_ = ::WaitForMultipleObjects(2, waits, FALSE, 10000) == WAIT_OBJECT_0;
        }
        ::CloseHandle(ready);
    }
    ~FileHolder() { end(); }

    // Makes the other process let go of the file now.
    void end() {
        if (process_ == nullptr) return;
        if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) ::TerminateProcess(process_, 3);
        ::WaitForSingleObject(process_, 5000);
        ::CloseHandle(process_);
        process_ = nullptr;
    }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    // The other process opened the file.
    bool held() const { return held_; }

private:
    HANDLE process_ = nullptr;
    bool held_ = false;
};

// How a save meets a file another program holds for a while: once for half a
// second; and as indexers and virus scanners do, a few milliseconds out of
// every 50, for longer than a replacement waits.
struct BriefHold {
    const char* name;
    DWORD milliseconds;
    bool flicker;
};
inline constexpr BriefHold BriefHolds[] = {{"held once", 500, false}, {"held on and off", 5000, true}};

}  // namespace testshared
