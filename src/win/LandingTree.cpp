/*
 * Walks folders and tests whether one is there; the test reads only the path's attributes, so a
 * plain file of that name counts as no folder.
 */
#include "win/LandingTree.h"

#include <windows.h>

#include "win/FolderTree.h"

namespace win {

void WindowsLandingTree::walk(const std::wstring& folder, core::TreeVisitor& visitor) {
    WindowsTreeMeasuring().walk(folder, visitor);
}

bool WindowsLandingTree::folderExists(const std::wstring& folder) {
    const DWORD attributes = ::GetFileAttributesW(ExtendedLengthPath(folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace win
