// Holds a file open as indexers and virus scanners do: read access, read and
// write sharing, no delete sharing, so the file cannot be replaced meanwhile.
//   fileholder <path> <event> <milliseconds>          hold once, for that long
//   fileholder <path> <event> <milliseconds> flicker  for that long, open a few
//                                                     milliseconds out of every 50
// The named event is set once the file has been opened the first time.
// Exit code 0, or 1 when the file could not be opened.
#include <windows.h>

#include <cwchar>

namespace {

HANDLE openWithoutDeleteSharing(const wchar_t* path) {
    return ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 2;
    const wchar_t* path = argv[1];
    const DWORD milliseconds = static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10));
    const bool flicker = argc > 4 && std::wcscmp(argv[4], L"flicker") == 0;

    HANDLE file = openWithoutDeleteSharing(path);
    if (file == INVALID_HANDLE_VALUE) return 1;
    if (HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2])) {
        ::SetEvent(ready);
        ::CloseHandle(ready);
    }
    if (!flicker) {
        ::Sleep(milliseconds);
        ::CloseHandle(file);
        return 0;
    }
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    while (::GetTickCount64() < end) {
        ::Sleep(5);
        ::CloseHandle(file);
        ::Sleep(45);
        file = openWithoutDeleteSharing(path);
        if (file == INVALID_HANDLE_VALUE) ::Sleep(5);  // between the swap's two steps; try again later
    }
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    return 0;
}
