#pragma once
// The copy run's view of this machine: logical drives, existence of files and
// folders (links followed), the ANSI code page and the list file.

#include "core/CopyRun.h"
#include "win/AnsiCodePage.h"

namespace win {

class WindowsCopyRunSystem final : public core::CopyRunSystem {
public:
    std::uint32_t logicalDrives() const override;
    bool fileExists(const std::wstring& path) const override;
    bool directoryExists(const std::wstring& path) const override;
    const core::CodePage& listFileCodePage() const override { return codePage_; }
    std::unique_ptr<core::ListFileWriter> createListFile(const std::wstring& path) override;

private:
    AnsiCodePage codePage_;
};

}  // namespace win
