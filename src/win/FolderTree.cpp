#include "win/FolderTree.h"

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

#include "core/CopyRun.h"
#include "core/FolderPaths.h"
#include "win/FileSystem.h"
#include "win/ScopeExit.h"
#include "win/UniqueHandle.h"

// Declared by the driver kit's headers, not by the ones at hand; exported by ntdll.
extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PIO_APC_ROUTINE apcRoutine, PVOID apcContext,
                                               PIO_STATUS_BLOCK ioStatus, PVOID information, ULONG length,
                                               FILE_INFORMATION_CLASS informationClass, BOOLEAN returnSingleEntry,
                                               PUNICODE_STRING fileName, BOOLEAN restartScan);

namespace win {
namespace {

// Within one folder's listing, the walk asks whether to go on after this many entries.
constexpr unsigned EntriesBetweenChecks = 1024;

constexpr NTSTATUS StatusNoMoreFiles = static_cast<NTSTATUS>(0x80000006);
constexpr NTSTATUS StatusNoSuchFile = static_cast<NTSTATUS>(0xC000000F);
// A listing call that takes longer than this for each entry it returns is
// slow: the next call asks for one entry only. A local disk takes
// microseconds; a share where each entry costs this much would hold a whole
// batch (some 500 entries) for a few seconds at most.
constexpr std::chrono::milliseconds SlowEntry{5};

bool IsDotEntry(std::wstring_view name) { return name == L"." || name == L".."; }

// Junctions and symbolic links name another place, which may hold the tree
// itself: they are not entered. Other reparse points (cloud placeholders,
// deduplicated files) are the folder itself and are. For a reparse point the
// listing's extended-attribute size holds its tag.
bool LeadsElsewhere(const FILE_FULL_DIR_INFORMATION& found) {
    return (found.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(found.EaSize);
}

// One folder's entries, a batch at a time. On a share where every entry is
// looked up apart (Wine does so), a whole batch can take minutes in one
// call, during which the walk cannot stop at its bound and the copy tool's
// start on another thread waits for it (measured under Wine). So the first
// call asks for one entry, as does every call after a slow one, and the
// walk is asked whether to go on after each slow call but the first.
class PacedListing {
public:
    explicit PacedListing(const std::wstring& folder)
        : folder_(::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
    bool opened() const noexcept { return static_cast<bool>(folder_); }
    // The last call was slow.
    bool slow() const noexcept { return single_; }

    // The next batch: nullptr at the end (`complete` tells whether all was
    // read) or when it could not be read.
    const FILE_FULL_DIR_INFORMATION* next() {
        IO_STATUS_BLOCK io{};
        const auto started = std::chrono::steady_clock::now();
        status_ = ::NtQueryDirectoryFile(folder_.get(), nullptr, nullptr, nullptr, &io, buffer_.data(),
                                         static_cast<ULONG>(buffer_.size() * sizeof(buffer_[0])),
                                         FileFullDirectoryInformation, single_ ? TRUE : FALSE, nullptr, FALSE);
        if (status_ < 0 || status_ == StatusNoMoreFiles) return nullptr;
        if (io.Information == 0) {  // nothing came: read as the end
            status_ = StatusNoMoreFiles;
            return nullptr;
        }
        std::size_t entries = 1;
        for (const auto* entry = first(); entry->NextEntryOffset; entry = after(entry)) ++entries;
        single_ = std::chrono::steady_clock::now() - started > SlowEntry * entries;
        return first();
    }
    static const FILE_FULL_DIR_INFORMATION* after(const FILE_FULL_DIR_INFORMATION* entry) {
        if (!entry->NextEntryOffset) return nullptr;
        return reinterpret_cast<const FILE_FULL_DIR_INFORMATION*>(reinterpret_cast<const std::byte*>(entry) +
                                                                  entry->NextEntryOffset);
    }
    // Everything was read: the end came, or the folder (an empty drive root) lists nothing at all.
    bool complete() const noexcept { return status_ == StatusNoMoreFiles || status_ == StatusNoSuchFile; }

private:
    const FILE_FULL_DIR_INFORMATION* first() const {
        return reinterpret_cast<const FILE_FULL_DIR_INFORMATION*>(buffer_.data());
    }

    UniqueFileHandle folder_;
    // 64 KB, aligned as the entries are.
    static constexpr std::size_t BufferBytes = std::size_t{64} * 1024;
    std::vector<ULONGLONG> buffer_ = std::vector<ULONGLONG>(BufferBytes / sizeof(ULONGLONG));
    bool single_ = true;  // until the first call has shown the pace
    NTSTATUS status_ = 0;
};

std::uint64_t SizeOf(const FILE_FULL_DIR_INFORMATION& found) {
    return static_cast<std::uint64_t>(found.EndOfFile.QuadPart);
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
    bool walkedFolder = true;
    while (!pending.empty()) {
        const std::wstring relative = std::move(pending.back());
        pending.pop_back();
        if (!walkedFolder && !visitor.goOn()) return;
        walkedFolder = false;

        PacedListing listing(relative.empty() ? base : core::JoinPath({base, relative}) + L"\\");
        if (!listing.opened()) {
            visitor.unreadable(relative);
            continue;
        }
        const std::size_t firstBelow = pending.size();
        unsigned entries = 0;
        // The first call's time is mostly the folder's opening: not asked after it.
        for (int calls = 0;; ++calls) {
            if (calls > 1 && listing.slow() && !visitor.goOn()) return;
            const FILE_FULL_DIR_INFORMATION* found = listing.next();
            if (!found) break;
            for (; found; found = PacedListing::after(found)) {
                const std::wstring_view name(found->FileName, found->FileNameLength / sizeof(wchar_t));
                if (IsDotEntry(name)) continue;
                if (++entries % EntriesBetweenChecks == 0 && !visitor.goOn()) return;
                if (found->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    visitor.folder(relative, name);
                    if (LeadsElsewhere(*found)) continue;
                    pending.push_back(core::JoinPath({relative, name}));
                } else {
                    visitor.file(relative, name, SizeOf(*found));
                }
            }
        }
        if (!listing.complete()) visitor.unreadable(relative);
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
        if (!driveRoot.empty()) identity.letter = core::DriveLetter(driveRoot.front()).name();
        identity.label = label;
        identity.serial = serial;
        wchar_t volume[MAX_PATH + 1] = {};
        if (::GetVolumeNameForVolumeMountPointW(driveRoot.c_str(), volume, MAX_PATH + 1)) identity.volumePath = volume;
        space.identity = std::move(identity);
    }
    return space;
}

}  // namespace win
