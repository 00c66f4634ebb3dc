#pragma once
// A launcher that starts nothing: it keeps each executable and its
// parameters, and answers that the start succeeded.

#include <string>
#include <utility>
#include <vector>

#include "core/CopyRun.h"

namespace uitest {

class RecordingLauncher : public core::ProgramLauncher {
public:
    std::vector<std::pair<std::wstring, std::wstring>> launches;
    core::LaunchOutcome launch(const std::wstring& executable, const std::wstring& parameters) override {
        launches.emplace_back(executable, parameters);
        return {true, {}, 0};
    }
};

}  // namespace uitest
