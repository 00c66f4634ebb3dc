#include "win/FolderTree.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "core/CopyRun.h"
#include "core/FolderPaths.h"
#include "win/FileSystem.h"
#include "win/ScopeExit.h"
#include "win/UniqueHandle.h"

namespace win {
namespace {

// Within one folder's listing, the walk asks whether to go on after this many entries.
constexpr unsigned EntriesBetweenChecks = 1024;

bool IsDotEntry(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Junctions and symbolic links name another place, which may hold the tree
// itself: they are not entered. Other reparse points (cloud placeholders,
// deduplicated files) are the folder itself and are.
bool LeadsElsewhere(const WIN32_FIND_DATAW& found) {
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(found.dwReserved0);
}

std::uint64_t SizeOf(const WIN32_FIND_DATAW& found) {
    return (std::uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
}

}  // namespace

std::wstring ExtendedLengthPath(const std::wstring& folder) {
    if (folder.starts_with(L"\\\\?\\")) return folder;
    std::wstring full = FullPath(folder);
    if (full.starts_with(L"\\\\.\\")) return full;  // a device path stays as it is
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
    return full;
}

void WindowsTreeMeasuring::walk(const std::wstring& folder, core::TreeVisitor& visitor) {
    // Full or extended-length, unlike a name the user joined: a drive's ":"
    // at its end names the drive itself, so only a backslash spares the one
    // every listing's pattern needs after it.
    std::wstring base = ExtendedLengthPath(folder);
    if (!base.empty() && base.back() != L'\\') base += L'\\';
    // Folders still to list, below the walked one; the next one last. Each
    // folder is listed whole before any below it, and they are entered in
    // the order they were listed.
    std::vector<std::wstring> pending{std::wstring()};
    WIN32_FIND_DATAW found;
    bool walkedFolder = true;
    while (!pending.empty()) {
        const std::wstring relative = std::move(pending.back());
        pending.pop_back();
        if (!walkedFolder && !visitor.goOn()) return;
        walkedFolder = false;

        const std::wstring pattern = core::JoinPath({base, relative, L"*"});
        UniqueFindHandle listing(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                                    nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (!listing) {
            // An empty drive root lists nothing at all; anything else is a
            // folder that cannot be read (no access, gone meanwhile).
            if (::GetLastError() != ERROR_FILE_NOT_FOUND) visitor.unreadable(relative);
            continue;
        }
        const std::size_t firstBelow = pending.size();
        unsigned entries = 0;
        bool more = true;
        for (; more; more = ::FindNextFileW(listing.get(), &found) != FALSE) {
            if (IsDotEntry(found.cFileName)) continue;
            if (++entries % EntriesBetweenChecks == 0 && !visitor.goOn()) return;
            const std::wstring_view name(found.cFileName);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                visitor.folder(relative, name);
                if (LeadsElsewhere(found)) continue;
                pending.push_back(core::JoinPath({relative, name}));
            } else {
                visitor.file(relative, name, SizeOf(found));
            }
        }
        if (::GetLastError() != ERROR_NO_MORE_FILES) visitor.unreadable(relative);
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstBelow), pending.end());
    }
}

// The walk keeps nothing between calls: any object walks alike.
core::TreeWalk WindowsTreeMeasuring::treeWalk() {
    return [](const std::wstring& folder, core::TreeVisitor& visitor) { WindowsTreeMeasuring().walk(folder, visitor); };
}

core::VolumeQuery WindowsTreeMeasuring::volumeQuery(const std::wstring& driveRoot) {
    return [driveRoot] { return QueryVolume(driveRoot); };
}

core::VolumeSpace QueryVolume(const std::wstring& driveRoot) {
    // A drive without its medium answers with an error, not with the
    // system's "insert a disk" box.
    DWORD oldMode = 0;
    const bool modeSet = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, &oldMode) != FALSE;
    auto restoreMode = ScopeExit([&] {
        if (modeSet) ::SetThreadErrorMode(oldMode, nullptr);
    });
    core::VolumeSpace space;
    ULARGE_INTEGER available{};
    if (::GetDiskFreeSpaceExW(driveRoot.c_str(), &available, nullptr, nullptr)) space.freeBytes = available.QuadPart;
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    if (::GetDiskFreeSpaceW(driveRoot.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters) &&
        sectorsPerCluster != 0 && bytesPerSector != 0)
        space.clusterBytes = std::uint64_t{sectorsPerCluster} * bytesPerSector;
    // One question gives the file system and who the drive is.
    wchar_t fileSystem[MAX_PATH + 1] = {};
    wchar_t label[MAX_PATH + 1] = {};
    DWORD serial = 0;
    if (::GetVolumeInformationW(driveRoot.c_str(), label, MAX_PATH + 1, &serial, nullptr, nullptr, fileSystem,
                                MAX_PATH + 1)) {
        space.fileSystem = fileSystem;
        core::DriveIdentity identity;
        if (!driveRoot.empty()) identity.letter = std::wstring(1, core::UpperDriveLetter(driveRoot.front()));
        identity.label = label;
        identity.serial = serial;
        wchar_t volume[MAX_PATH + 1] = {};
        if (::GetVolumeNameForVolumeMountPointW(driveRoot.c_str(), volume, MAX_PATH + 1)) identity.volumePath = volume;
        space.identity = std::move(identity);
    }
    return space;
}

}  // namespace win
