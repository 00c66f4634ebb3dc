/*
 * Checks after a copy or move what stands on the drive, by comparing file names and sizes and
 * never file contents. CheckLanding picks the way: a copy groups the listed folders by the target
 * folder they land in and looks up each source file among the target's, while a move can only
 * count what arrived and what stayed behind. The visitors here are handed to the tree's walk and
 * write their findings into one LandingResult, which LandingReportLines then turns into text.
 * CheckLandingLater wraps the same check for a time when some source folders may be gone.
 */
#include "core/LandingCheck.h"

#include <algorithm>
#include <unordered_map>

#include "core/CopyOptions.h"

#include "core/FolderPaths.h"
#include "core/TextCase.h"

namespace core {
namespace {

// Names on the drive are looked up as the file system does: letter case ignored.
std::wstring RelativeKey(std::wstring_view folder, std::wstring_view name) {
    // Source and target files must both get their keys here: the folder is the one below the
    // walked root, so the same place gives the same key whichever root it was found under.
    std::wstring key = JoinPath({folder, name});
    for (wchar_t& c : key) c = FoldCase(c);
    return key;
}

// The path is made only for the few a report names.
void AddPath(NamedPaths& paths, const std::wstring& base, std::wstring_view folder, std::wstring_view name) {
    // Once enough paths are named only the count goes on, so count is the full number and first
    // just the paths to show.
    if (paths.first.size() < NamedPathsPerWarning)
        paths.add(JoinPath({base, folder, name}));
    else
        ++paths.count;
}

// The files found under a target folder, by their folded place below it.
class TargetFiles final : public TreeVisitor {
public:
    std::unordered_map<std::wstring, std::uint64_t> sizes;
    std::uint64_t unreadableFolders = 0;
    void file(std::wstring_view folder, std::wstring_view name, std::uint64_t size) override {
        // emplace keeps the first size should two names fold to the same key.
        sizes.emplace(RelativeKey(folder, name), size);
    }
    void folder(std::wstring_view, std::wstring_view) override {}
    void unreadable(std::wstring_view) override { ++unreadableFolders; }
    bool goOn() override { return true; }
};

// Each source file looked up among the target's.
class SourceComparison final : public TreeVisitor {
public:
    // The target, its files and the result are held by reference and must outlive the walk.
    SourceComparison(const std::wstring& target, const TargetFiles& targetFiles, LandingResult& result)
        : target_(target), targetFiles_(targetFiles), result_(result) {}
    void file(std::wstring_view folder, std::wstring_view name, std::uint64_t size) override {
        // The path reported is the place on the target, spelled as the source spells it, since a
        // missing file has no spelling of its own there.
        const auto found = targetFiles_.sizes.find(RelativeKey(folder, name));
        if (found == targetFiles_.sizes.end())
            AddPath(result_.missing, target_, folder, name);
        else if (found->second != size)
            AddPath(result_.sizeDiffers, target_, folder, name);
        else
            ++result_.there;
    }
    void folder(std::wstring_view, std::wstring_view) override {}
    void unreadable(std::wstring_view) override { ++result_.unreadable; }
    bool goOn() override { return true; }

private:
    const std::wstring& target_;
    const TargetFiles& targetFiles_;
    LandingResult& result_;
};

// A file of one of several listed folders that land in one target folder:
// its claim on the place it shares with the others' files of that name.
struct Claim {
    std::size_t source;  // which of the folders
    std::uint64_t size;
    std::wstring folder, name;
};

// Gathers the claims of one source folder; one collector per source writes into the same map and
// order list. As the sources are walked in list order, the claims on a place stand in list order
// too, which SettleClaims relies on.
class ClaimCollector final : public TreeVisitor {
public:
    ClaimCollector(std::size_t source, std::unordered_map<std::wstring, std::vector<Claim>>& claims,
                   std::vector<std::wstring>& order, std::uint64_t& unreadable)
        : source_(source), claims_(claims), order_(order), unreadable_(unreadable) {}
    void file(std::wstring_view folder, std::wstring_view name, std::uint64_t size) override {
        std::wstring key = RelativeKey(folder, name);
        auto& claims = claims_[key];
        // An empty list means the place is met for the first time. The map has made its own copy
        // of the key by now, so the key can be moved into the order list.
        if (claims.empty()) order_.push_back(std::move(key));
        claims.push_back({source_, size, std::wstring(folder), std::wstring(name)});
    }
    void folder(std::wstring_view, std::wstring_view) override {}
    void unreadable(std::wstring_view) override { ++unreadable_; }
    bool goOn() override { return true; }

private:
    std::size_t source_;
    std::unordered_map<std::wstring, std::vector<Claim>>& claims_;
    std::vector<std::wstring>& order_;
    std::uint64_t& unreadable_;
};

// Of the claims on one place, the file there is the last listed one's of its
// size, or else the last listed one's; each other claim was replaced there.
void SettleClaims(const std::vector<std::wstring>& sources, const std::wstring& target, const TargetFiles& targetFiles,
                  const std::wstring& key, const std::vector<Claim>& claims, LandingResult& result) {
    const auto found = targetFiles.sizes.find(key);
    if (found == targetFiles.sizes.end()) {
        // One place, named once, missing for each of them.
        AddPath(result.missing, target, claims.front().folder, claims.front().name);
        // AddPath has counted the first claim; the others are added without a path. Three claims
        // on a missing place give a count of 3 and at most one name.
        result.missing.count += claims.size() - 1;
        return;
    }
    // There is at least one claim, since a key enters the order list together with its first
    // claim. This start value stands when no size matches.
    std::size_t holder = claims.size() - 1;
    // Counts down with an unsigned index: the test comes before the decrement, so the body sees
    // the last index down to 0. With claims of sizes 10, 20 and 30 and a file of 20 on the drive,
    // the holder is index 1, and 0 and 2 count as replaced.
    for (std::size_t i = claims.size(); i-- > 0;)
        if (claims[i].size == found->second) {
            holder = i;
            break;
        }
    for (std::size_t i = 0; i < claims.size(); ++i) {
        const Claim& claim = claims[i];
        // Each claim ends in exactly one tally. A replaced file is named by its source path,
        // because its place on the target belongs to the holder.
        if (i != holder)
            AddPath(result.replaced, sources[claim.source], claim.folder, claim.name);
        else if (claim.size != found->second)
            AddPath(result.sizeDiffers, target, claim.folder, claim.name);
        else
            ++result.there;
    }
}

// One target folder and the listed folders that land in it.
void CheckCopiedInto(const std::wstring& target, const std::vector<std::wstring>& sources, LandingTree& tree,
                     LandingResult& result) {
    TargetFiles targetFiles;
    // Without the target folder the size map stays empty, and so every source file found counts as
    // missing.
    if (tree.folderExists(target)) tree.walk(target, targetFiles);
    result.unreadable += targetFiles.unreadableFolders;
    // A single source needs no claims: each file is compared as the walk meets it, without keeping
    // a list of them in memory.
    if (sources.size() == 1) {
        SourceComparison comparison(target, targetFiles, result);
        tree.walk(sources.front(), comparison);
        return;
    }
    std::unordered_map<std::wstring, std::vector<Claim>> claims;
    std::vector<std::wstring> order;  // the places in the order first met, for the names a report shows
    for (std::size_t i = 0; i < sources.size(); ++i) {
        ClaimCollector collector(i, claims, order, result.unreadable);
        tree.walk(sources[i], collector);
    }
    // Settling waits until all sources are walked, as a later folder may hold the claim that wins.
    // Going by the order list keeps the named paths independent of the hash map's order.
    for (const std::wstring& key : order) SettleClaims(sources, target, targetFiles, key, claims[key], result);
}

// The listed folders by the target folder they land in, in list order; a
// folder listed twice is one source.
std::vector<std::pair<std::wstring, std::vector<std::wstring>>> ByTargetFolder(const std::vector<std::wstring>& folders,
                                                                               std::wstring_view driveRoot) {
    std::vector<std::pair<std::wstring, std::vector<std::wstring>>> groups;
    for (const std::wstring& source : folders) {
        const std::wstring target = TargetFolderPath(driveRoot, source);
        // Targets differing only in letter case are one folder, kept in the spelling met first.
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return EqualsIgnoreCase(g.first, target); });
        if (group == groups.end()) group = groups.insert(groups.end(), {target, {}});
        auto& sources = group->second;
        // A source listed twice would otherwise claim each of its places twice and have its own
        // files reported as replaced.
        if (std::none_of(sources.begin(), sources.end(), [&](const auto& s) { return EqualsIgnoreCase(s, source); }))
            sources.push_back(source);
    }
    return groups;
}

// Counts what a walk finds, naming the first few files.
class FileCount final : public TreeVisitor {
public:
    FileCount(const std::wstring& base, NamedPaths* named, std::uint64_t& count, std::uint64_t& unreadable)
        : base_(base), named_(named), count_(count), unreadable_(unreadable) {}
    void file(std::wstring_view folder, std::wstring_view name, std::uint64_t) override {
        // With a list given, files are named and counted there and count_ stays untouched; without
        // one only count_ grows and no path is built.
        if (named_)
            AddPath(*named_, base_, folder, name);
        else
            ++count_;
    }
    void folder(std::wstring_view, std::wstring_view) override {}
    void unreadable(std::wstring_view) override { ++unreadable_; }
    bool goOn() override { return true; }

private:
    const std::wstring& base_;
    NamedPaths* named_;
    std::uint64_t& count_;
    std::uint64_t& unreadable_;
};

// Only exactly 1 takes the singular; 0 takes the plural form.
std::wstring Plural(std::uint64_t count, const wchar_t* one, const wchar_t* many) {
    return GroupedCount(count) + L" " + (count == 1 ? one : many);
}

// With 5 counted and paths a, b and c kept, the line gets ": a, b, c, ...". With no path kept it
// stays as it is, even when the count is not zero.
std::wstring WithFirstPaths(std::wstring line, const NamedPaths& paths) {
    for (std::size_t i = 0; i < paths.first.size(); ++i) line += (i == 0 ? L": " : L", ") + paths.first[i];
    if (paths.count > paths.first.size() && !paths.first.empty()) line += L", ...";
    return line;
}

}  // namespace

// True for each switch but the three compared here, an unknown one included. The result only
// changes how a differing size is worded in the report, not what is counted.
bool SwitchMayLeaveOtherFiles(std::wstring_view processing) noexcept {
    return !(EqualsIgnoreCase(processing, L"/OverwriteAll") || EqualsIgnoreCase(processing, L"/OverwriteDiffSize") ||
             EqualsIgnoreCase(processing, L"/RenameDestination"));
}

LandingResult CheckLanding(const std::vector<std::wstring>& folders, std::wstring_view driveRoot,
                           std::wstring_view operation, std::wstring_view processing, LandingTree& tree) {
    LandingResult result;
    const bool copy = EqualsIgnoreCase(operation, L"Copy");
    result.moved = EqualsIgnoreCase(operation, L"Move");
    // Any other operation returns with checked not set here, which the report words as a test.
    if (!copy && !result.moved) return result;
    result.checked = true;
    result.foldersChecked = folders.size();
    result.mayDiffer = copy && SwitchMayLeaveOtherFiles(processing);
    if (result.mayDiffer) result.keptBy = EditableListCaption(ProcessingEntries(), processing);
    if (copy) {
        for (const auto& [target, sources] : ByTargetFolder(folders, driveRoot))
            CheckCopiedInto(target, sources, tree, result);
        return result;
    }
    for (const std::wstring& source : folders) {
        const std::wstring target = TargetFolderPath(driveRoot, source);
        // A move that left no target folder counts as one missing folder, not as its files; the
        // report words the missing count of a move accordingly.
        if (!tree.folderExists(target)) {
            result.missing.add(target);
        } else {
            // The source's files may be gone, so there is nothing to compare sizes with: every
            // file found on the target counts as there.
            FileCount there(target, nullptr, result.there, result.unreadable);
            tree.walk(target, there);
        }
        // A folder the move took away whole leaves nothing to look at.
        if (tree.folderExists(source)) {
            FileCount left(source, &result.leftBehind, result.there, result.unreadable);
            tree.walk(source, left);
        }
    }
    return result;
}

// A copy is checked against its source folders, so those that are gone now are set aside and
// reported as not checked. For a move a missing source is the expected outcome, and all folders go
// on to the check.
LandingResult CheckLandingLater(const std::vector<std::wstring>& folders, std::uint64_t notKept,
                                std::wstring_view driveRoot, std::wstring_view operation,
                                std::wstring_view processing, LandingTree& tree) {
    const bool copy = EqualsIgnoreCase(operation, L"Copy");
    std::vector<std::wstring> present;
    NamedPaths gone;
    for (const std::wstring& folder : folders) {
        if (!copy || tree.folderExists(folder))
            present.push_back(folder);
        else
            gone.add(folder);
    }
    LandingResult result = CheckLanding(present, driveRoot, operation, processing, tree);
    if (!result.checked) return result;
    result.notChecked = std::move(gone);
    // These folders have no paths to show, only a number: one folder gone and 3 not kept give a
    // count of 4 with one path, and the line ends in ", ...".
    result.notChecked.count += notKept;
    return result;
}

std::wstring GroupedCount(std::uint64_t count) {
    std::wstring digits = std::to_wstring(count);
    // Must be signed, since a number of one or two digits starts below zero and gets no comma.
    // 1234567 has 7 digits: commas go in at 4 and then at 1, giving 1,234,567. Working from the
    // right keeps the positions still to come valid.
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, L',');
    return digits;
}

std::vector<std::wstring> LandingReportLines(const LandingResult& result) {
    if (!result.checked) return {L"Nothing to check on the drive after a test"};
    // Named paths here can only be listed folders found gone; without any, at most a number of
    // folders is known.
    if (result.nothingChecked())
        return {result.notChecked.first.empty()
                    ? L"Nothing checked on the drive: the record does not say which folders were copied"
                    : L"Nothing checked on the drive: none of the copied folders is there now"};
    std::vector<std::wstring> lines;
    const std::wstring there = Plural(result.there, L"file", L"files");
    // A move has no total to set the count against, so its line gives only the files found; a copy
    // that falls short shows both numbers.
    if (result.allThere())
        lines.push_back(L"Checked on the drive: all " + there + L" there");
    else if (result.moved)
        lines.push_back(L"Checked on the drive: " + there + L" there");
    else
        lines.push_back(L"Checked on the drive: " + GroupedCount(result.there) + L" of " +
                        Plural(result.files(), L"file", L"files") + L" there");
    if (result.missing.count)
        lines.push_back(WithFirstPaths(result.moved ? Plural(result.missing.count, L"folder missing on the drive",
                                                             L"folders missing on the drive")
                                                    : Plural(result.missing.count, L"file missing on the drive",
                                                             L"files missing on the drive"),
                                       result.missing));
    // When the switch may have kept older files, another size is explained by the switch's
    // caption, which CheckLanding fills in only in that case.
    if (result.sizeDiffers.count)
        lines.push_back(WithFirstPaths(result.mayDiffer ? Plural(result.sizeDiffers.count, L"file", L"files") +
                                                              L" kept at another size by " + result.keptBy
                                                        : Plural(result.sizeDiffers.count, L"file differs in size",
                                                                 L"files differ in size"),
                                       result.sizeDiffers));
    if (result.replaced.count)
        lines.push_back(WithFirstPaths(
            Plural(result.replaced.count, L"file", L"files") +
                L" replaced on the drive by a file of the same name from another listed folder",
            result.replaced));
    if (result.leftBehind.count)
        lines.push_back(WithFirstPaths(Plural(result.leftBehind.count, L"file left behind", L"files left behind"),
                                       result.leftBehind));
    if (result.unreadable)
        lines.push_back(Plural(result.unreadable, L"folder could not be read", L"folders could not be read"));
    if (result.notChecked.count)
        lines.push_back(WithFirstPaths(Plural(result.notChecked.count, L"listed folder not checked",
                                              L"listed folders not checked"),
                                       result.notChecked));
    return lines;
}

}  // namespace core
