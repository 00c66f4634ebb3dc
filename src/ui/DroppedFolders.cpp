#include "ui/DroppedFolders.h"

#include "core/FoldedNameSet.h"
#include "core/FolderPaths.h"
#include "win/FileSystem.h"
#include "win/MessageBoxes.h"
#include "win/ScopeExit.h"

namespace ui {

bool DroppedFolders::take(HDROP drop, const std::wstring& root, SourceListBox& list) {
    if (root.empty()) {
        // "drqgging" is the established text, spelt so on purpose: do not correct it.
        win::ShowInformation(L"Please select a Root Directory before drqgging folder onto the application");
        ::DragFinish(drop);
        return false;
    }
    busy_ = true;
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    // An error leaves the cursor as it was before the drop.
    auto restoreCursor = win::ScopeExit([&] {
        busy_ = false;
        ::SetCursor(previous);
    });
    {
        auto finish = win::ScopeExit([drop] { ::DragFinish(drop); });
        addFolders(drop, root, list);
    }
    restoreCursor.release();
    busy_ = false;
    ::SetCursor(previous ? previous : ::LoadCursorW(nullptr, IDC_ARROW));
    return true;
}

void DroppedFolders::addFolders(HDROP drop, const std::wstring& root, SourceListBox& list) {
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    // Read once per drop, not once per folder: drops of thousands onto long lists.
    core::FoldedNameSet listed(list.items());
    for (UINT i = 0; i < count; ++i) {
        const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        path.resize(::DragQueryFileW(drop, i, path.data(), length + 1));
        const win::EntryKind kind = win::ReadEntryKind(path);
        if (kind == win::EntryKind::Unreadable) {
            win::ShowInformation(L"Invalid file attributes");
            return;
        }
        if (kind != win::EntryKind::Directory) continue;
        if (!core::ParentMatchesRoot(path, root)) {
            win::ShowInformation(L"Dropped folder(s) do not match Root Directory");
            return;
        }
        const std::wstring name = core::LastPathComponent(path);
        if (!name.empty() && listed.insert(name)) list.add(name);
    }
}

}  // namespace ui
