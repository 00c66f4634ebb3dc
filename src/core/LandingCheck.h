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
    bool checked = false;              // false for "Test" and for an operation the check does not know
    bool moved = false;                // the operation was "Move"
    std::uint64_t foldersChecked = 0;  // listed folders looked at; none means nothing could be checked
    std::uint64_t there = 0;           // files on the drive where they belong (with the same size, for "Copy")
    NamedPaths missing;                // "Copy": places on the drive of files with nothing there;
                                       // "Move": listed folders with no folder on the drive (their target paths)
    NamedPaths sizeDiffers;            // "Copy": places on the drive of files whose size is not the source's
    // "Copy": source paths of files whose place on the drive a file of the
    // same name from another listed folder with the same last name took.
    NamedPaths replaced;
    NamedPaths leftBehind;  // "Move": files still under the listed folders
    // Listed folders left unchecked: gone from the source since the copy, or
    // not kept in its record (counted, not named).
    NamedPaths notChecked;
    std::uint64_t unreadable = 0;  // folders that could not be listed, on either side
    // The existing-file switch may leave an older or a renamed file at a
    // file's place: a size that differs is then its doing, not a failed copy,
    // but the file is still not the source's. `keptBy` names that switch.
    bool mayDiffer = false;
    std::wstring keptBy;

    // "Copy": the source files looked at.
    std::uint64_t files() const noexcept { return there + missing.count + sizeDiffers.count + replaced.count; }
    bool nothingChecked() const noexcept { return checked && foldersChecked == 0; }
    bool allThere() const noexcept {
        return checked && foldersChecked > 0 && missing.count == 0 && sizeDiffers.count == 0 &&
               replaced.count == 0 && leftBehind.count == 0 && notChecked.count == 0 && unreadable == 0;
    }
};

// True for the switches that can leave a file of another size at a copied
// file's place: skipping existing files (all of them, or the newer ones) and
// renaming the copied file; false for overwriting and renaming the one there.
bool SwitchMayLeaveOtherFiles(std::wstring_view processing) noexcept;

// Checks the folders that were written to the list file, as the copy tool
// was asked to copy or move each into `driveRoot`. Listed folders with the
// same last name land in one folder: a file name they share has one place,
// which only one of them can fill.
LandingResult CheckLanding(const std::vector<std::wstring>& folders, std::wstring_view driveRoot,
                           std::wstring_view operation, std::wstring_view processing, LandingTree& tree);
// The same check asked for later, of the folders a copy's record kept:
// for "Copy", a listed folder gone from the source since cannot be compared
// and is left unchecked, as are the `notKept` folders the record could not
// keep.
LandingResult CheckLandingLater(const std::vector<std::wstring>& folders, std::uint64_t notKept,
                                std::wstring_view driveRoot, std::wstring_view operation,
                                std::wstring_view processing, LandingTree& tree);

// A count with its thousands grouped by commas: "3,210".
std::wstring GroupedCount(std::uint64_t count);

// The lines the run's log shows for a check: a summary, then one line for
// each kind of problem naming its first paths.
std::vector<std::wstring> LandingReportLines(const LandingResult& result);

}  // namespace core
