/*
 * Answers the copy run's questions about drives, files and folders through shared helpers and
 * makes the list file it writes. The file is created or emptied when its writer is made, takes
 * bytes in the order of the write calls, and is finished by close.
 */
#include "win/CopyRunSystem.h"

#include <windows.h>

#include "win/Drives.h"
#include "win/Result.h"
#include "win/FileSystem.h"
#include "win/UniqueHandle.h"

namespace win {
namespace {

// Written in place: the copy tool and earlier runs know the file by its name.
class ListFile final : public core::ListFileWriter {
public:
    explicit ListFile(std::wstring path) : path_(std::move(path)) {
        // Others may read the file while it is open but not write to it.
        file_.reset(::CreateFileW(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        ThrowLastErrorIf(!file_, [&] { return L"Creating the list file \"" + path_ + L"\""; });
    }
    void write(std::string_view bytes) override {
        WriteAll(file_.get(), bytes, L"Writing the list file \"" + path_ + L"\"");
    }
    void restart() override {
        // The move to the start comes first, because SetEndOfFile cuts the file at the current
        // position.
        ThrowLastErrorIf(!::SetFilePointerEx(file_.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN) || !::SetEndOfFile(file_.get()),
                         [&] { return L"Emptying the list file \"" + path_ + L"\""; });
    }
    void close() override {
        // Gives up the handle before closing it, so a failure is raised here and the destructor
        // does not close it again.
        ThrowLastErrorIf(!::CloseHandle(file_.release()), [&] { return L"Closing the list file \"" + path_ + L"\""; });
    }

private:
    std::wstring path_;
    UniqueFileHandle file_;
};

}  // namespace

std::uint32_t WindowsCopyRunSystem::logicalDrives() const { return LogicalDrives(); }

bool WindowsCopyRunSystem::fileExists(const std::wstring& path) const { return FileExists(path); }

bool WindowsCopyRunSystem::directoryExists(const std::wstring& path) const { return DirectoryExists(path); }

std::unique_ptr<core::ListFileWriter> WindowsCopyRunSystem::createListFile(const std::wstring& path) {
    return std::make_unique<ListFile>(path);
}

}  // namespace win
