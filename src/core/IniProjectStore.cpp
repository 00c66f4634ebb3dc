#include "core/IniProjectStore.h"

#include <utility>

namespace core {

IniProjectStore::IniProjectStore(FileAccess& files, const CodePage& codePage)
    : files_(files), codePage_(codePage) {}

void IniProjectStore::setPath(std::wstring path) {
    if (path == path_ && !unwritten_) return;
    // The same file keeps its stamp: what is shown was made from the file
    // in that state, also when the copy is dropped after a failed write.
    if (path != path_) stampKnown_ = false;
    path_ = std::move(path);
    memory_.reset();
    unwritten_ = false;
}

void IniProjectStore::open(const std::wstring& path) {
    if (path == path_ && !unwritten_ && memory_ && files_.stampOf(path) == stamp_) return;
    load(path);
}

bool IniProjectStore::changedOnDisk() const {
    if (!stampKnown_) return false;
    const std::optional<FileStamp> now = files_.stampOf(path_);
    return now && now != stamp_;
}

IniDocument& IniProjectStore::memoryCopy() {
    if (!memory_) load(path_);
    return *memory_;
}

void IniProjectStore::load(const std::wstring& path) {
    std::optional<FileStamp> stamp = files_.stampOf(path);
    std::optional<std::string> bytes = files_.readAll(path);
    IniDocument document = bytes ? IniDocument::Parse(DecodeFileText(*bytes, codePage_)) : IniDocument{};
    path_ = path;
    memory_ = std::move(document);
    unwritten_ = false;
    stamp_ = stamp;
    stampKnown_ = true;
    // The file's bytes are not this program's writing of the memory copy
    // (other line ends, blanks, encodings), but their memory, already
    // touched and about the right size, is where the first save makes its
    // bytes: a first save into fresh memory costs many times more.
    if (bytes) {
        bytesRevision_.reset();
        bytes_ = std::move(*bytes);
    }
}

void IniProjectStore::rewriteFile() {
    // Always ANSI without a byte-order mark, even for a file that was read
    // as UTF-8 or UTF-16: that is the one format the program writes. The
    // bytes go into the buffer of the last write, so that saving a large
    // project again touches no fresh memory (whose first touch costs about
    // as much as writing the file), and are made again only when the memory
    // copy has changed since: a project saved as it stands is written from
    // the bytes already made.
    if (bytesRevision_ != memory_->revision()) {
        bytesRevision_.reset();
        bytes_.clear();
        memory_->serialize([&](std::wstring_view piece) { codePage_.appendAnsi(piece, bytes_); });
        bytesRevision_ = memory_->revision();
    }
    unwritten_ = true;
    files_.replaceAll(path_, bytes_);
    unwritten_ = false;
    stamp_ = files_.stampOf(path_);
    stampKnown_ = true;
}

std::wstring IniProjectStore::readString(std::wstring_view section, std::wstring_view key) {
    return memoryCopy().readString(section, key);
}

std::vector<std::wstring> IniProjectStore::readSection(std::wstring_view section) {
    return memoryCopy().readSection(section);
}

void IniProjectStore::writeString(std::wstring_view section, std::wstring_view key,
                                  std::wstring_view value) {
    update([&](IniDocument& document) { document.writeString(section, key, value); });
}

void IniProjectStore::eraseSection(std::wstring_view section) {
    update([&](IniDocument& document) { document.eraseSection(section); });
}

void IniProjectStore::update(const std::function<void(IniDocument&)>& change) {
    change(memoryCopy());
    rewriteFile();
}

}  // namespace core
