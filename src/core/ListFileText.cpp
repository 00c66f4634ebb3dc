/*
 * Encodes paths as lines to append, in ANSI until one fails the round trip, then in UTF-16 for
 * good, encoding the kept paths again at the switch.
 */
#include "core/ListFileText.h"

namespace core {
namespace {

void AppendUtf16LeLine(std::wstring_view path, std::string& bytes) {
    AppendUtf16Le(path, bytes);
    AppendUtf16Le(L"\r\n", bytes);
}

}  // namespace

bool AnsiBytesOf(std::wstring_view path, const CodePage& codePage, std::string& bytes) {
    bytes = codePage.toAnsi(path);
    return codePage.toWide(bytes) == path;
}

ListFileLines::Addition ListFileLines::add(std::wstring path) {
    Addition addition;
    if (!unicode_) {
        if (AnsiBytesOf(path, codePage_, addition.bytes)) {
            addition.bytes += "\r\n";
            paths_.push_back(std::move(path));
            return addition;
        }
        unicode_ = true;
        addition.restart = true;
        // AnsiBytesOf fills its output even when it returns false, so assigning, not appending,
        // drops those ANSI bytes before the mark.
        addition.bytes.assign(Utf16LeByteOrderMark);
        for (const std::wstring& earlier : paths_) AppendUtf16LeLine(earlier, addition.bytes);
    }
    AppendUtf16LeLine(path, addition.bytes);
    paths_.push_back(std::move(path));
    return addition;
}

}  // namespace core
