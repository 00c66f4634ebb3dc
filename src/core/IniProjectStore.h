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

// Whole-file access for the store, so the store itself stays testable.
class FileAccess {
public:
    virtual ~FileAccess() = default;
    // The file's bytes; nullopt when no file exists at the path. Throws an
    // Error when the file exists but cannot be read.
    virtual std::optional<std::string> readAll(const std::wstring& path) const = 0;
    // Replaces the file's content in one step (written beside it and swapped
    // in), so a failure never leaves a half-written project. Throws an Error
    // on failure.
    virtual void replaceAll(const std::wstring& path, std::string_view bytes) = 0;
};

// Serves one INI file at a time and keeps a memory copy of it. The memory
// copy, not the disk, is what later reads see while the path stays the same,
// so reopening the open project shows what the program last read or wrote.
// Every write rewrites the whole file from the memory copy; several changes
// made through update() reach the file in one replacement.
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
    // that what follows reads from memory only. When the file cannot be read
    // it throws and the store stays as it was: the path and memory copy of
    // the project that was open, an unwritten change included.
    void open(const std::wstring& path);
    const std::wstring& path() const noexcept { return path_; }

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
};

}  // namespace core
