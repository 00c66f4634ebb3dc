#pragma once
// What a control draws, read back: its painting (WM_PRINTCLIENT) is recorded
// in a metafile, whose text records hold the strings as drawn, after any
// shortening. Owner-drawn controls draw through their parent's WM_DRAWITEM
// into the same device context.

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace uitest {

inline std::wstring DrawnText(HWND control) {
    HDC dc = ::CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (!dc) return L"(no metafile)";
    ::SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    HENHMETAFILE file = ::CloseEnhMetaFile(dc);
    std::wstring drawn;
    ::EnumEnhMetaFile(
        nullptr, file,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) -> int {
            if (record->iType != EMR_EXTTEXTOUTW) return 1;
            const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
            const auto* chars =
                reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + text->emrtext.offString);
            reinterpret_cast<std::wstring*>(data)->append(chars, text->emrtext.nChars);
            return 1;
        },
        &drawn, nullptr);
    ::DeleteEnhMetaFile(file);
    return drawn;
}

// The text of the tooltip an owner window keeps for one of its controls;
// empty when it has none.
inline std::wstring ToolTipText(HWND owner, HWND control) {
    struct Search {
        HWND owner, control;
        std::wstring text;
    } search{owner, control, {}};
    ::EnumThreadWindows(
        ::GetWindowThreadProcessId(owner, nullptr),
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t name[32] = {};
            ::GetClassNameW(window, name, 32);
            if (_wcsicmp(name, TOOLTIPS_CLASSW) != 0 || ::GetWindow(window, GW_OWNER) != s.owner) return TRUE;
            wchar_t buffer[1024] = {};
            TOOLINFOW tool{};
            tool.cbSize = sizeof(tool);
            tool.hwnd = s.owner;
            tool.uId = reinterpret_cast<UINT_PTR>(s.control);
            tool.lpszText = buffer;
            ::SendMessageW(window, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
            s.text = buffer;
            return s.text.empty();
        },
        reinterpret_cast<LPARAM>(&search));
    return search.text;
}

}  // namespace uitest
