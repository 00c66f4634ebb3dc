#pragma once
// What landed on the drive once the copy tool has ended: for "Copy", every
// file under each listed folder has a file of the same size at the same
// place under the folder the tool copies it into (the drive's root and the
// folder's last name); for "Move", nothing is left under the listed folders
// and each of those folders exists on the drive; "Test" writes nothing, so
// nothing is checked. The walking is the machine's (LandingTree).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Preflight.h"

namespace core {

// The machine's side: the same walk as the pre-flight's, and whether a folder is there.
class LandingTree {
public:
    virtual ~LandingTree() = default;
    virtual void walk(const std::wstring& folder, TreeVisitor& visitor) = 0;
    virtual bool folderExists(const std::wstring& folder) = 0;
};

struct LandingResult {
    bool checked = false;          // false for "Test" and for an operation the check does not know
    bool moved = false;            // the operation was "Move"
    std::uint64_t there = 0;       // files on the drive where they belong (with the same size, for "Copy")
    NamedPaths missing;            // "Copy": source files with nothing at their place on the drive (their source paths);
                                   // "Move": listed folders with no folder on the drive (their target paths)
    NamedPaths sizeDiffers;        // "Copy": target paths of files whose size is not the source's
    NamedPaths leftBehind;         // "Move": files still under the listed folders
    std::uint64_t unreadable = 0;  // folders that could not be listed, on either side
    // The existing-file switch may leave an older or a renamed file at a
    // file's place: a size that differs is then no failure of the copy.
    bool mayDiffer = false;

    bool allThere() const noexcept {
        return checked && missing.count == 0 && leftBehind.count == 0 && (sizeDiffers.count == 0 || mayDiffer);
    }
};

// True for the switches that can leave a file of another size at a copied
// file's place: skipping existing files (all of them, or the newer ones) and
// renaming the copied file; false for overwriting and renaming the one there.
bool SwitchMayLeaveOtherFiles(std::wstring_view processing) noexcept;

// Checks the folders that were written to the list file, as the copy tool
// was asked to copy or move each into `driveRoot`.
LandingResult CheckLanding(const std::vector<std::wstring>& folders, std::wstring_view driveRoot,
                           std::wstring_view operation, std::wstring_view processing, LandingTree& tree);

// A count with its thousands grouped by commas: "3,210".
std::wstring GroupedCount(std::uint64_t count);

// The lines the run's log shows for a check: a summary, then one line for
// each kind of problem naming its first paths.
std::vector<std::wstring> LandingReportLines(const LandingResult& result);

}  // namespace core
