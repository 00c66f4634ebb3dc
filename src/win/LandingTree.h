#pragma once
// The landing check's view of this machine: the pre-flight's walk, and
// whether a folder is there, both through "\\?\" paths.

#include <string>

#include "core/LandingCheck.h"

namespace win {

class WindowsLandingTree final : public core::LandingTree {
public:
    void walk(const std::wstring& folder, core::TreeVisitor& visitor) override;
    bool folderExists(const std::wstring& folder) override;
};

}  // namespace win
