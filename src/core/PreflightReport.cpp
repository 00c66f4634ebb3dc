/*
 * Turns the pre-flight's figures into English text for the run log and works from its arguments
 * alone. PreflightSummary builds the single line about what is to be copied and the room on the
 * target. PreflightWarnings holds the same figures against the target's limits and returns its
 * messages in a fixed order: space, large files, long folders, long paths, merged folders. Both
 * put counts and sizes through FormatCount and FormatSize, so a figure reads alike in either.
 */
#include "core/PreflightReport.h"

#include "core/FolderPaths.h"
#include "core/TextCase.h"

namespace core {
namespace {

// "1 file", "2 files"; "at least 2 files" for a count from an unfinished walk.
std::wstring Counted(std::uint64_t count, std::wstring_view one, std::wstring_view many, bool lowerBound = false) {
    std::wstring text = lowerBound ? L"at least " : L"";
    text += FormatCount(count);
    text += L' ';
    text += count == 1 ? one : many;
    return text;
}

// "\"a\", \"b\", \"c\" and 2 more"
std::wstring Named(const NamedPaths& paths) {
    std::wstring text;
    for (const std::wstring& path : paths.first) {
        if (!text.empty()) text += L", ";
        text += L'"' + path + L'"';
    }
    if (paths.count > paths.first.size()) text += L" and " + FormatCount(paths.count - paths.first.size()) + L" more";
    return text;
}

// Both renaming switches keep what is there and write every file beside it,
// a folder listed twice included.
bool Renames(std::wstring_view processing) {
    return EqualsIgnoreCase(processing, L"/RenameCopied") || EqualsIgnoreCase(processing, L"/RenameDestination");
}

// What the existing-file switch may leave out of the copy, for the free-space warning.
std::wstring SpaceHint(std::wstring_view driveRoot, std::wstring_view processing) {
    for (const wchar_t* skipping : {L"/SkipAll", L"/OverwriteOlder", L"/OverwriteDiffSize"})
        if (EqualsIgnoreCase(processing, skipping))
            return L"; files already on " + std::wstring(driveRoot) + L" that " + skipping + L" skips may make it fit";
    if (EqualsIgnoreCase(processing, L"/OverwriteAll"))
        return L"; files already on " + std::wstring(driveRoot) + L" that /OverwriteAll replaces may make it fit";
    // A renaming run writes every file beside what is there, so existing files save no room and
    // there is no hint to give. The last return serves any other switch, an empty one included.
    if (Renames(processing)) return {};
    return L"; files already on " + std::wstring(driveRoot) + L" that the copy tool skips may make it fit";
}

}  // namespace

std::wstring FormatCount(std::uint64_t count) {
    std::wstring digits = std::to_wstring(count);
    // Works from the right end, so an inserted comma leaves the positions still to come unchanged:
    // 1234567 gets one at 4, then one at 1, giving 1,234,567. Stopping at 3 keeps 123 from
    // becoming ,123.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, L',');
    return digits;
}

std::wstring FormatSize(std::uint64_t bytes) {
    if (bytes < 1024) return FormatCount(bytes) + (bytes == 1 ? L" byte" : L" bytes");
    static constexpr const wchar_t* Units[] = {L"KB", L"MB", L"GB", L"TB", L"PB", L"EB"};
    // Picks the largest unit that leaves at least 1 before the point, ending at EB, so the widest
    // shift tried is 60 and stays below the 64 bits of the value. 1048575 bytes stay in KB with
    // whole 1023 and rest 1023; tenths is 10230 >> 10 = 9, so the text is 1,023.9 KB.
    int unit = 0;
    while (unit + 1 < 6 && (bytes >> (10 * (unit + 2))) != 0) ++unit;
    const int shift = 10 * (unit + 1);
    const std::uint64_t whole = bytes >> shift;
    const std::uint64_t rest = bytes - (whole << shift);
    // The rest is below 2^60, so ten times it still fits.
    const std::uint64_t tenths = (rest * 10) >> shift;
    return FormatCount(whole) + L'.' + std::to_wstring(tenths) + L' ' + Units[unit];
}

std::wstring FormatBound(std::chrono::milliseconds bound) {
    if (bound.count() % 1000 == 0) return std::to_wstring(bound.count() / 1000) + L" s";
    return std::to_wstring(bound.count()) + L" ms";
}

// An empty name, which stands for an unknown file system, matches neither, so a drive that did not
// answer gets no large-file warning.
bool LimitsFilesBelow4GiB(std::wstring_view fileSystem) noexcept {
    return EqualsIgnoreCase(fileSystem, L"FAT") || EqualsIgnoreCase(fileSystem, L"FAT32");
}

// Any text other than Test, an empty one included, counts as writing.
bool WritesToTarget(std::wstring_view operation) noexcept { return !EqualsIgnoreCase(operation, L"Test"); }

std::wstring PreflightSummary(const TreeMeasure& measure, const VolumeSpace& volume, std::wstring_view driveRoot,
                              std::chrono::milliseconds bound) {
    std::wstring line = L"Size to copy: ";
    if (!measure.complete) line += L"at least ";
    line += FormatSize(measure.bytes) + L" in " + Counted(measure.files, L"file", L"files");
    std::wstring notes;
    if (measure.unreadable != 0) notes = Counted(measure.unreadable, L"folder", L"folders") + L" unreadable";
    if (!measure.complete) {
        if (!notes.empty()) notes += L"; ";
        notes += L"measuring stopped after " + FormatBound(bound);
    }
    if (!notes.empty()) line += L" (" + notes + L")";
    line += L"; ";
    line += driveRoot;
    line += volume.freeBytes ? L" has " + FormatSize(*volume.freeBytes) + L" free" : L" free space unknown";
    if (!volume.fileSystem.empty()) line += L" (" + volume.fileSystem + L")";
    return line;
}

std::vector<std::wstring> PreflightWarnings(const TreeMeasure& measure, const VolumeSpace& volume,
                                            std::wstring_view driveRoot, std::wstring_view processing) {
    std::vector<std::wstring> warnings;
    const std::wstring drive(driveRoot);
    const bool copiedAgain = Renames(processing);
    // The plain sum is what the message shows first; onDrive, the room in whole clusters, is what
    // gets compared with the free space. Folders listed again count in both when the switch
    // renames, as their files are then written another time.
    const std::uint64_t bytes = measure.bytes + (copiedAgain ? measure.repeated.bytes : 0);
    const std::uint64_t onDrive =
        SizeOnDrive(measure.clusterRounded, measure.bytes, volume.clusterBytes) +
        (copiedAgain ? SizeOnDrive(measure.repeated.clusterRounded, measure.repeated.bytes, volume.clusterBytes) : 0);
    if (volume.freeBytes && onDrive > *volume.freeBytes) {
        std::wstring size = (measure.complete ? L"" : L"at least ") + FormatSize(bytes);
        // The two differ only when SizeOnDrive used the rounded sizes, which takes a known cluster
        // size, so clusterBytes has a value here. A single file of 1 byte on 4096-byte clusters
        // reads as 1 byte, taking 4.0 KB in clusters of 4.0 KB.
        if (onDrive != bytes)
            size += L", taking " + FormatSize(onDrive) + L" in clusters of " + FormatSize(*volume.clusterBytes);
        warnings.push_back(L"The folders to copy (" + size + L") are larger than the free space on " + drive + L" (" +
                           FormatSize(*volume.freeBytes) + L")" + SpaceHint(driveRoot, processing));
    }
    if (LimitsFilesBelow4GiB(volume.fileSystem) && measure.largeFiles.count != 0) {
        const std::uint64_t count = measure.largeFiles.count;
        warnings.push_back(drive + L" (" + volume.fileSystem + L") cannot hold files of 4 GB or more; " +
                           Counted(count, L"file", L"files", !measure.complete) + (count == 1 ? L" is" : L" are") +
                           L" that large: " + Named(measure.largeFiles));
    }
    // Folders and files out of reach of programs that are not long-path aware.
    const auto warnLong = [&](const NamedPaths& paths, const wchar_t* one, const wchar_t* many, std::size_t limit,
                              const wchar_t* what) {
        if (paths.count == 0) return;
        warnings.push_back(Counted(paths.count, one, many, !measure.complete) + (paths.count == 1 ? L" has " : L" have ") +
                           std::to_wstring(limit) + L" characters or more, too many for programs that are not " +
                           L"long-path aware" + what + L": " + Named(paths));
    };
    warnLong(measure.longTargetFolders, L"target folder", L"target folders", ClassicFolderPathLimit, L" to create");
    warnLong(measure.longTargetPaths, L"target path", L"target paths", ClassicPathLimit, L"");
    // The folders of a group share their last name, so the first can stand for all when the target
    // folder is named. Going through NamedPaths limits the names in the message, while the count
    // covers the whole group.
    for (const std::vector<std::wstring>& group : measure.sameTargetFolder) {
        NamedPaths folders;
        for (const std::wstring& folder : group) folders.add(folder);
        warnings.push_back(Counted(group.size(), L"listed folder", L"listed folders") +
                           L" have the same name and are merged in one folder, \"" + drive +
                           std::wstring(TargetFolderName(group.front())) + L"\": " + Named(folders));
    }
    return warnings;
}

}  // namespace core
