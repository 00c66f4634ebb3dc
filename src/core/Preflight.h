#pragma once
// The pre-flight of a copy run: before the copy tool starts, the folders in
// the list file are measured (size, files, what the target drive's file
// system and the classic path limit will refuse) and the target drive's room
// and file system are asked for. The walking and the drive queries are the
// machine's (TreeMeasuring); the counting and the bound are here.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DriveIdentity.h"

namespace core {

// How long the pre-flight may measure before it reports what it has so far.
inline constexpr std::chrono::milliseconds DefaultPreflightBound{5000};
// How long the run waits past its bound for a walk stuck inside one call of
// the file system before it goes on without it (the walk is left behind).
inline constexpr std::chrono::milliseconds DefaultWalkGrace{250};
// How long the target drive may still take to answer once the folders are
// measured, however long that took. A drive that answers at all answers in
// milliseconds; one that has not answered by then (a network drive whose
// server is off answers only after the system's time-out) is reported as
// unknown.
inline constexpr std::chrono::milliseconds DefaultVolumeGrace{1000};

// Files of this size or more do not fit a FAT or FAT32 file system.
inline constexpr std::uint64_t FatFileSizeLimit = std::uint64_t{4} << 30;
// A path of this many characters or more is out of reach of programs that
// are not long-path aware (MAX_PATH counts the terminating null).
inline constexpr std::size_t ClassicPathLimit = 260;
// A folder path of this many characters or more cannot be created by those
// programs (room is kept for an 8.3 file name below it).
inline constexpr std::size_t ClassicFolderPathLimit = 248;
// Cluster sizes a drive may have: SmallestCluster << step, up to 32 MB.
inline constexpr std::uint64_t SmallestCluster = 512;
inline constexpr std::size_t ClusterSizeSteps = 17;
using ClusterRoundedSizes = std::array<std::uint64_t, ClusterSizeSteps>;
// Offending paths named in a warning; the rest are counted.
inline constexpr std::size_t NamedPathsPerWarning = 3;

// What a walk of one folder tree meets. `folder` is where an entry lies below
// the walked folder: empty for the walked folder itself, else "a" or "a\b".
class TreeVisitor {
public:
    virtual ~TreeVisitor() = default;
    virtual void file(std::wstring_view folder, std::wstring_view name, std::uint64_t size) = 0;
    // A folder, met before anything in it.
    virtual void folder(std::wstring_view folder, std::wstring_view name) = 0;
    // A folder whose content cannot be listed (`folder` is its own path below
    // the walked one); the walk goes on without it.
    virtual void unreadable(std::wstring_view folder) = 0;
    // Asked before each folder is listed (but the walked one), every so many
    // entries within one, and between the calls of a listing that answers
    // slowly: false ends the walk there.
    virtual bool goOn() = 0;
};

struct VolumeSpace {
    std::optional<std::uint64_t> freeBytes;     // what this user may still write; none when unknown
    std::wstring fileSystem;                    // "NTFS", "FAT32", ...; empty when unknown
    std::optional<std::uint64_t> clusterBytes;  // the unit files are stored in; none when unknown
    std::optional<DriveIdentity> identity;      // who the drive says it is; none when unknown
};

// Asks a drive for its room and file system. It runs on a thread of its own
// that the pre-flight stops waiting for at its bound, so it may outlive the
// run and the TreeMeasuring that made it: it owns whatever it uses.
using VolumeQuery = std::function<VolumeSpace()>;
// Walks one folder's tree as TreeMeasuring::walk does. The pre-flight runs it
// on a thread of its own and leaves it behind at its bound, so it too owns
// whatever it uses.
using TreeWalk = std::function<void(const std::wstring& folder, TreeVisitor& visitor)>;

// The machine's side: walking a folder's tree and asking a drive for its room.
class TreeMeasuring {
public:
    virtual ~TreeMeasuring() = default;
    // Lists every folder below `folder` and reports each entry. Links to
    // folders (junctions, symbolic links) inside the tree are reported as
    // folders but not entered: they may lead back up into a loop, or to
    // another drive.
    virtual void walk(const std::wstring& folder, TreeVisitor& visitor) = 0;
    // The same walk, free of this object.
    virtual TreeWalk treeWalk() = 0;
    virtual VolumeQuery volumeQuery(const std::wstring& driveRoot) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::steady_clock::time_point now() const = 0;
};

class SteadyClock final : public Clock {
public:
    std::chrono::steady_clock::time_point now() const override { return std::chrono::steady_clock::now(); }
};

// First few offending paths, and how many there were in all.
struct NamedPaths {
    std::vector<std::wstring> first;
    std::uint64_t count = 0;
    void add(std::wstring path);
};

// Folders listed more than once (the same path, letter case ignored) are
// measured once: the copy tool copies them onto themselves, except with a
// switch that renames, where each listing is copied again. What they would
// add then is kept apart.
struct RepeatedFolders {
    std::uint64_t listings = 0;  // listings beyond the first of each folder
    std::uint64_t bytes = 0;
    std::uint64_t files = 0;
    ClusterRoundedSizes clusterRounded{};
};

struct TreeMeasure {
    std::uint64_t bytes = 0;
    std::uint64_t files = 0;
    std::uint64_t unreadable = 0;  // folders whose content could not be listed
    bool complete = true;          // false: stopped at the bound, the figures are a lower bound
    // The files' sizes each rounded up to a whole cluster, for each cluster size.
    ClusterRoundedSizes clusterRounded{};
    NamedPaths largeFiles;         // source paths of files of FatFileSizeLimit or more
    NamedPaths longTargetPaths;    // target file paths of ClassicPathLimit characters or more
    NamedPaths longTargetFolders;  // target folder paths of ClassicFolderPathLimit characters or more
    RepeatedFolders repeated;
    // Different listed folders with the same last name, which the copy tool
    // puts into one folder on the target; each group in list order.
    std::vector<std::vector<std::wstring>> sameTargetFolder;
};

// What files take on a drive storing them in clusters of `clusterBytes`:
// their rounded sizes for the largest known cluster size not above it, or
// the plain `bytes` when the cluster size is unknown or below the smallest.
std::uint64_t SizeOnDrive(const ClusterRoundedSizes& rounded, std::uint64_t bytes,
                          std::optional<std::uint64_t> clusterBytes) noexcept;

// Measures the folders written to the list file, as the copy tool will copy
// each into `driveRoot`, until `bound` has passed; a folder listed again is
// walked only the first time.
TreeMeasure MeasureFolders(const std::vector<std::wstring>& folders, std::wstring_view driveRoot,
                           TreeMeasuring& measuring, const Clock& clock, std::chrono::milliseconds bound);

// Warnings about the target drive, given its root and who it said it was
// (none when it did not answer within the bound).
using DriveWarnings =
    std::function<std::vector<std::wstring>(const std::wstring& driveRoot, const std::optional<DriveIdentity>& target)>;

// What a run needs for its pre-flight; a run given none makes none.
struct Preflight {
    TreeMeasuring& measuring;
    const Clock& clock;
    std::chrono::milliseconds bound = DefaultPreflightBound;
    std::chrono::milliseconds volumeGrace = DefaultVolumeGrace;
    std::chrono::milliseconds walkGrace = DefaultWalkGrace;
    // Warnings about the target drive itself, when set.
    DriveWarnings driveWarnings;
};

struct PreflightFigures {
    TreeMeasure measure;
    VolumeSpace volume;  // unknown where the drive did not answer in time
};

// Measures the folders while the target drive is asked on a thread of its
// own, so that the drive has the whole bound to answer, and a drive that
// never answers holds the run up no longer than the bound (or the grace
// after the measuring, where that ends later). The folders are walked on a
// thread of their own too: a walk stuck in one call of the file system is
// left behind after the bound and its grace, with what it had measured.
PreflightFigures MeasurePreflight(const std::vector<std::wstring>& folders, std::wstring_view driveRoot,
                                  const Preflight& preflight);

}  // namespace core
