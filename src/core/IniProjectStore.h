#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/IniDocument.h"
#include "core/TextEncoding.h"

namespace core {

// What tells one state of a file from another without reading it: its size
// and the time of its last write, as the file system keeps them.
struct FileStamp {
    std::uint64_t size = 0;
    std::uint64_t lastWrite = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// Whole-file access for the store, so the store itself stays testable.
class FileAccess {
public:
    virtual ~FileAccess() = default;
    // The file's stamp, asked of the file system without opening the file;
    // nullopt when no file can be seen at the path.
    virtual std::optional<FileStamp> stampOf(const std::wstring& path) const = 0;
    // The file's bytes; nullopt when no file exists at the path. Throws an
    // Error when the file exists but cannot be read.
    virtual std::optional<std::string> readAll(const std::wstring& path) const = 0;
    // Replaces the file's content in one step (written beside it and swapped
    // in), so a failure never leaves a half-written project. Throws an Error
    // on failure.
    virtual void replaceAll(const std::wstring& path, std::string_view bytes) = 0;
};

// Serves one INI file at a time and keeps a memory copy of it. The memory
// copy, not the disk, is what later reads see while the path stays the same.
// Every write rewrites the whole file from the memory copy; several changes
// made through update() reach the file in one replacement.
//
// The store remembers the file's stamp when it last read or wrote it.
// Opening the file again reads it again once the stamp differs: another
// program, or another computer on a share, changed it meanwhile, and the
// user must see that, not what this program held. changedOnDisk() tells a
// save about such a change before it would write over it. The stamp is
// taken before a read, so a change while reading makes the store look
// again rather than miss it; one made in the instant between a write and
// its stamp goes unseen, as does one that keeps both size and time (a
// file system that counts time in whole seconds).
//
// When a write fails, the memory copy keeps the change: the next successful
// write puts it on disk with the rest. Setting the path again then drops the
// copy, though, even the same string: the copy holds what the file does not,
// and the project opened again must show what its file holds, not a change
// the user was told was never saved. That holds for the file whose write
// failed only: another path set or opened since starts afresh. When a load
// fails, no memory copy is kept and the next call tries the file again.
class IniProjectStore {
public:
    IniProjectStore(FileAccess& files, const CodePage& codePage);

    // A path differing in any way, letter case included, drops the memory
    // copy; the same string keeps it unless its last write failed. The path
    // is passed to FileAccess as given.
    void setPath(std::wstring path);
    // Sets the path as setPath does and loads the memory copy at once, so
    // that what follows reads from memory only; a copy of the same path is
    // kept only while the file's stamp is the one it was read or written
    // with (one look at the file system). When the file cannot be read
    // it throws and the store stays as it was: the path and memory copy of
    // the project that was open, an unwritten change included.
    void open(const std::wstring& path);
    const std::wstring& path() const noexcept { return path_; }
    // Whether the file at the path has been written by someone else since
    // the store last read or wrote it: one look at the file system. False
    // for a path not read or written yet, and when the file is gone
    // (nothing of anyone's would be written over).
    bool changedOnDisk() const;

    std::wstring readString(std::wstring_view section, std::wstring_view key);
    std::vector<std::wstring> readSection(std::wstring_view section);

    void writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    void eraseSection(std::wstring_view section);
    // Applies every change to the memory copy, then replaces the file once
    // with the result, so no one ever sees the file half-way through them.
    void update(const std::function<void(IniDocument&)>& change);

private:
    IniDocument& memoryCopy();
    // Serves the file at the path once it has been read and parsed whole.
    void load(const std::wstring& path);
    void rewriteFile();

    FileAccess& files_;
    const CodePage& codePage_;
    std::wstring path_;
    std::optional<IniDocument> memory_;
    std::string bytes_;  // the ANSI bytes of revision bytesRevision_; without one, room to make them in
    std::optional<std::uint64_t> bytesRevision_;
    bool unwritten_ = false;  // the memory copy holds a change its last write could not put on disk
    // The file's when it was last read or written here (none: there was no
    // file); known once the path's file has been read or written.
    std::optional<FileStamp> stamp_;
    bool stampKnown_ = false;
};

}  // namespace core
