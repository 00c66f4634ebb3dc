/*
 * Builds the whole menu tree and the shortcut table and hands both over in one struct. A submenu
 * passes from its own guard to its parent as it is appended, so at the end the bar alone owns the
 * tree. The other menu handles in the result are plain references into it, valid only as long as
 * the bar lives.
 */
#include "ui/MainMenu.h"

#include <iterator>
#include <utility>

#include "ui/mainForm.h"

namespace ui {

MainMenu CreateMainMenu() {
    // Each menu is owned here until another menu holds it as a submenu.
    win::UniqueMenu bar(::CreateMenu());
    win::UniqueMenu file(::CreatePopupMenu());
    win::UniqueMenu recent(::CreatePopupMenu());
    win::UniqueMenu interval(::CreatePopupMenu());
    win::UniqueMenu help(::CreatePopupMenu());
    MainMenu menu;
    menu.file = file.get();
    menu.recent = recent.get();

    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuNew, L"&New\tCtrl+N");
    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuOpen, L"&Open\tCtrl+O");
    // Counted before the append, so the count is the position the next item gets: New and Open
    // take 0 and 1, Recent gets 2.
    menu.recentPosition = static_cast<UINT>(::GetMenuItemCount(menu.file));
    // A submenu is destroyed together with its parent, so the guard must let go once the append
    // succeeds, or the menu would be destroyed twice.
    if (::AppendMenuW(menu.file, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(menu.recent), L"Recent..."))
        recent.release();
    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuSave, L"&Save\tCtrl+S");
    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuSaveAs, L"Save As");
    ::AppendMenuW(menu.file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuCheckLastCopy, L"&Check Last Copy\tCtrl+K");
    menu.copyInterval = interval.get();
    if (::AppendMenuW(menu.file, MF_POPUP, reinterpret_cast<UINT_PTR>(menu.copyInterval), L"Copy &Interval"))
        interval.release();
    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuCopyHistory, L"Copy &History\tCtrl+H");
    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuSettings, L"Se&ttings");
    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuWatchDrives, L"Offer Copies When &Drives Arrive");
    ::AppendMenuW(menu.file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu.file, MF_STRING, MainIds::MenuExit, L"E&xit\tCtrl+F4");
    ::AppendMenuW(help.get(), MF_STRING, MainIds::MenuAbout, L"&About");
    ::AppendMenuW(help.get(), MF_STRING, MainIds::MenuDocumentation, L"&Documentation\tF1");
    if (::AppendMenuW(bar.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(file.get()), L"&File")) file.release();
    if (::AppendMenuW(bar.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(help.get()), L"&Help")) help.release();
    menu.bar = std::move(bar);

    // The text after the tab in a caption is only shown; this table makes the key work, so the two
    // have to be changed together.
    ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, 'N', MainIds::MenuNew},
        {FCONTROL | FVIRTKEY, 'O', MainIds::MenuOpen},
        {FCONTROL | FVIRTKEY, 'S', MainIds::MenuSave},
        {FCONTROL | FVIRTKEY, 'K', MainIds::MenuCheckLastCopy},
        {FCONTROL | FVIRTKEY, 'H', MainIds::MenuCopyHistory},
        {FCONTROL | FVIRTKEY, VK_F4, MainIds::MenuExit},
        {FVIRTKEY, VK_F1, MainIds::MenuDocumentation},
    };
    menu.accelerators.reset(::CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys))));
    return menu;
}

}  // namespace ui
