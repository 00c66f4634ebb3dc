#include "ui/MainMenu.h"

#include <iterator>

#include "ui/mainForm.h"

namespace ui {

MainMenu CreateMainMenu(HWND window) {
    MainMenu menu;
    HMENU bar = ::CreateMenu();
    menu.file = ::CreatePopupMenu();
    menu.recent = ::CreatePopupMenu();
    HMENU help = ::CreatePopupMenu();

    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuNew, L"&New\tCtrl+N");
    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuOpen, L"&Open\tCtrl+O");
    menu.recentPosition = static_cast<UINT>(::GetMenuItemCount(menu.file));
    ::AppendMenuW(menu.file, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(menu.recent), L"Recent...");
    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuSave, L"&Save\tCtrl+S");
    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuSaveAs, L"Save As");
    ::AppendMenuW(menu.file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuSettings, L"Se&ttings");
    ::AppendMenuW(menu.file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuExit, L"E&xit\tCtrl+F4");
    ::AppendMenuW(help, MF_STRING, MainIds::MenuAbout, L"&About");
    ::AppendMenuW(help, MF_STRING, MainIds::MenuDocumentation, L"&Documentation\tF1");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu.file), L"&File");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");
    ::SetMenu(window, bar);

    ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, 'N', MainIds::MenuNew},
        {FCONTROL | FVIRTKEY, 'O', MainIds::MenuOpen},
        {FCONTROL | FVIRTKEY, 'S', MainIds::MenuSave},
        {FCONTROL | FVIRTKEY, VK_F4, MainIds::MenuExit},
        {FVIRTKEY, VK_F1, MainIds::MenuDocumentation},
    };
    menu.accelerators = ::CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
    return menu;
}

}  // namespace ui
