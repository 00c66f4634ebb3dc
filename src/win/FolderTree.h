#pragma once
// The pre-flight's view of this machine: a folder's tree listed with the
// cheapest listing the system has (in large batches, or an entry at a time
// where the folder answers slowly), and a drive's free space and file system.

#include <string>

#include "core/Preflight.h"

namespace win {

class WindowsTreeMeasuring final : public core::TreeMeasuring {
public:
    void walk(const std::wstring& folder, core::TreeVisitor& visitor) override;
    core::TreeWalk treeWalk() override;
    core::VolumeQuery volumeQuery(const std::wstring& driveRoot) override;
};

// A drive's free space for this user, its file system and its cluster size;
// each unknown where the drive does not say. Waits as long as the drive takes.
core::VolumeSpace QueryVolume(const std::wstring& driveRoot);

// The folder in the "\\?\" form that reaches past MAX_PATH (a tree may hold
// paths longer than that even where its root is short): the full path, with
// "\\?\" before a drive path and "\\?\UNC\" in place of a share's "\\". Left
// as it is when it is in that form already or is no drive or share path.
std::wstring ExtendedLengthPath(const std::wstring& folder);

}  // namespace win
