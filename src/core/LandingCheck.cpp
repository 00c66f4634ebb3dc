#include "core/LandingCheck.h"

#include <unordered_map>

#include "core/FolderPaths.h"
#include "core/TextCase.h"

namespace core {
namespace {

// Names on the drive are looked up as the file system does: letter case ignored.
std::wstring RelativeKey(std::wstring_view folder, std::wstring_view name) {
    std::wstring key = JoinPath({folder, name});
    for (wchar_t& c : key) c = FoldCase(c);
    return key;
}

// The path is made only for the few a report names.
void AddPath(NamedPaths& paths, const std::wstring& base, std::wstring_view folder, std::wstring_view name) {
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
        sizes.emplace(RelativeKey(folder, name), size);
    }
    void folder(std::wstring_view, std::wstring_view) override {}
    void unreadable(std::wstring_view) override { ++unreadableFolders; }
    bool goOn() override { return true; }
};

// Each source file looked up among the target's.
class SourceComparison final : public TreeVisitor {
public:
    SourceComparison(const std::wstring& source, const std::wstring& target, const TargetFiles& targetFiles,
                     LandingResult& result)
        : source_(source), target_(target), targetFiles_(targetFiles), result_(result) {}
    void file(std::wstring_view folder, std::wstring_view name, std::uint64_t size) override {
        const auto found = targetFiles_.sizes.find(RelativeKey(folder, name));
        if (found == targetFiles_.sizes.end())
            AddPath(result_.missing, source_, folder, name);
        else if (found->second != size)
            AddPath(result_.sizeDiffers, target_, folder, name);
        else
            ++result_.there;
    }
    void folder(std::wstring_view, std::wstring_view) override {}
    void unreadable(std::wstring_view) override { ++result_.unreadable; }
    bool goOn() override { return true; }

private:
    const std::wstring& source_;
    const std::wstring& target_;
    const TargetFiles& targetFiles_;
    LandingResult& result_;
};

// Counts what a walk finds, naming the first few files.
class FileCount final : public TreeVisitor {
public:
    FileCount(const std::wstring& base, NamedPaths* named, std::uint64_t& count, std::uint64_t& unreadable)
        : base_(base), named_(named), count_(count), unreadable_(unreadable) {}
    void file(std::wstring_view folder, std::wstring_view name, std::uint64_t) override {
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

std::wstring Plural(std::uint64_t count, const wchar_t* one, const wchar_t* many) {
    return GroupedCount(count) + L" " + (count == 1 ? one : many);
}

std::wstring WithFirstPaths(std::wstring line, const NamedPaths& paths) {
    for (std::size_t i = 0; i < paths.first.size(); ++i) line += (i == 0 ? L": " : L", ") + paths.first[i];
    if (paths.count > paths.first.size()) line += L", ...";
    return line;
}

}  // namespace

bool SwitchMayLeaveOtherFiles(std::wstring_view processing) noexcept {
    return !(EqualsIgnoreCase(processing, L"/OverwriteAll") || EqualsIgnoreCase(processing, L"/OverwriteDiffSize") ||
             EqualsIgnoreCase(processing, L"/RenameDestination"));
}

LandingResult CheckLanding(const std::vector<std::wstring>& folders, std::wstring_view driveRoot,
                           std::wstring_view operation, std::wstring_view processing, LandingTree& tree) {
    LandingResult result;
    const bool copy = EqualsIgnoreCase(operation, L"Copy");
    result.moved = EqualsIgnoreCase(operation, L"Move");
    if (!copy && !result.moved) return result;
    result.checked = true;
    result.mayDiffer = copy && SwitchMayLeaveOtherFiles(processing);
    for (const std::wstring& source : folders) {
        const std::wstring target = TargetFolderPath(driveRoot, source);
        if (copy) {
            TargetFiles targetFiles;
            if (tree.folderExists(target)) tree.walk(target, targetFiles);
            result.unreadable += targetFiles.unreadableFolders;
            SourceComparison comparison(source, target, targetFiles, result);
            tree.walk(source, comparison);
            continue;
        }
        if (!tree.folderExists(target)) {
            result.missing.add(target);
        } else {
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

std::wstring GroupedCount(std::uint64_t count) {
    std::wstring digits = std::to_wstring(count);
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, L',');
    return digits;
}

std::vector<std::wstring> LandingReportLines(const LandingResult& result) {
    if (!result.checked) return {L"Nothing to check on the drive after a test"};
    std::vector<std::wstring> lines;
    if (result.allThere())
        lines.push_back(L"Checked on the drive: all " + Plural(result.there, L"file", L"files") + L" there");
    else
        lines.push_back(L"Checked on the drive: " + Plural(result.there, L"file", L"files") + L" there");
    if (result.missing.count)
        lines.push_back(WithFirstPaths(result.moved ? Plural(result.missing.count, L"folder missing on the drive",
                                                             L"folders missing on the drive")
                                                    : Plural(result.missing.count, L"file missing on the drive",
                                                             L"files missing on the drive"),
                                       result.missing));
    if (result.sizeDiffers.count)
        lines.push_back(WithFirstPaths(
            Plural(result.sizeDiffers.count, L"file differs", L"files differ") +
                (result.mayDiffer ? L" in size, as the existing-file rule may leave them" : L" in size"),
            result.sizeDiffers));
    if (result.leftBehind.count)
        lines.push_back(WithFirstPaths(Plural(result.leftBehind.count, L"file left behind", L"files left behind"),
                                       result.leftBehind));
    if (result.unreadable)
        lines.push_back(Plural(result.unreadable, L"folder could not be read", L"folders could not be read"));
    return lines;
}

}  // namespace core
