/*
 * Holds the naming rules of project files and the texts shown about them. The path functions share
 * AfterLast and differ in the separators they give it; the questions and error messages share
 * Quoted, which puts the variable part in double quotes. Everything works on text alone, so no
 * path is checked against the disk.
 */
#include "core/ProjectNames.h"

namespace core {
namespace {

std::wstring_view AfterLast(std::wstring_view path, std::wstring_view separators) {
    const std::size_t pos = path.find_last_of(separators);
    return pos == std::wstring_view::npos ? path : path.substr(pos + 1);
}

std::wstring Quoted(std::wstring_view prefix, std::wstring_view text, std::wstring_view suffix) {
    std::wstring result(prefix);
    result += L'"';
    result += text;
    result += L'"';
    result += suffix;
    return result;
}

}  // namespace

// ProjectFile.cpp counts these keys up in place and works out their total length beforehand, so
// the number must stay last, decimal and without leading zeros.
std::wstring SourceKey(std::size_t index) { return L"source" + std::to_wstring(index); }

std::wstring ProjectFileExtension(std::wstring_view path) {
    const std::wstring_view name = AfterLast(path, L"\\/");
    // Searching the last component alone keeps a dot in a folder name out of it: C:\a.b\photos has
    // no extension.
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring_view::npos ? std::wstring() : std::wstring(name.substr(dot));
}

bool IsProjectExtension(std::wstring_view extension) { return extension == ProjectExtension; }

std::wstring ProjectDisplayName(std::wstring_view path) {
    // Unlike ProjectFileExtension, ":" also ends a folder part here, so a
    // drive-relative name such as C:x.vlpj shows as x.
    const std::wstring_view name = AfterLast(path, L"\\/:");
    // Without a dot rfind gives npos, and substr then keeps the whole name.
    return std::wstring(name.substr(0, name.rfind(L'.')));
}

std::wstring FormCaption(std::wstring_view projectFileName) {
    std::wstring caption(ProductName);
    if (!projectFileName.empty()) {
        caption += L": ";
        caption += ProjectDisplayName(projectFileName);
    }
    return caption;
}

std::wstring SourceFolderCaption(std::size_t count) {
    return L"Source Folders (" + std::to_wstring(count) + L")";
}

std::wstring SaveQuestion(std::wstring_view projectFileName) {
    if (projectFileName.empty()) return L"Save changes to the project?";
    return Quoted(L"Save changes to project ", ProjectDisplayName(projectFileName), L"?");
}

std::wstring ChangedOnDiskQuestion(std::wstring_view projectFileName) {
    return Quoted(L"Project ", ProjectDisplayName(projectFileName),
                  L" was changed on disk by another program since it was opened or last saved here.\n\n"
                  L"Save over those changes?");
}

std::optional<std::wstring> SourceEntryFromLine(std::wstring_view line) {
    const std::size_t eq = line.find(L'=');
    if (eq == std::wstring_view::npos) return std::nullopt;
    // The key is not looked at, and later equal signs belong to the entry: a=b=c gives b=c. A line
    // ending at its first equal sign gives an empty entry, not nullopt.
    return std::wstring(line.substr(eq + 1));
}

std::wstring FormatInvalidExtension(std::wstring_view extension) {
    return Quoted(L"Invalid project file extension: ", extension, L"");
}

std::wstring FormatInvalidSourceLine(std::wstring_view line) {
    return Quoted(L"Invalid Source Directory: ", line, L"");
}

std::wstring FormatMoreInvalidSourceLines(std::size_t more) {
    if (more == 1) return L"1 more invalid Source Directory line was skipped";
    return std::to_wstring(more) + L" more invalid Source Directory lines were skipped";
}

}  // namespace core
