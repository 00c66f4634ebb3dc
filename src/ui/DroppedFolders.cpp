#include "ui/DroppedFolders.h"

#include "core/FoldedNameSet.h"
#include "core/SourceFolders.h"
#include "win/MessageBoxes.h"

namespace ui {

bool DroppedFolders::take(HDROP drop, const std::wstring& root, SourceListBox& list) {
    if (root.empty()) {
        // The misspelling is the program's own text and stays as it is.
        win::ShowInformation(L"Please select a Root Directory before drqgging folder onto the application");
        ::DragFinish(drop);
        return false;
    }
    busy_ = true;
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    try {
        addFolders(drop, root, list);
    } catch (...) {
        busy_ = false;
        ::SetCursor(previous);
        ::DragFinish(drop);
        throw;
    }
    ::DragFinish(drop);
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
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            win::ShowInformation(L"Invalid file attributes");
            return;
        }
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        if (!core::ParentMatchesRoot(path, root)) {
            win::ShowInformation(L"Dropped folder(s) do not match Root Directory");
            return;
        }
        const std::wstring name = core::LastPathComponent(path);
        if (!name.empty() && listed.insert(name)) list.add(name);
    }
}

}  // namespace ui
