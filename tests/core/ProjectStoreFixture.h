#pragma once
// A project store over files held in memory, as the store's and the project
// file's tests use it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IniProjectStore.h"
#include "core/ProjectNames.h"
#include "TestDoubles.h"

namespace core {

using Lines = std::vector<std::wstring>;

// A byte string literal with its embedded NULs.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

class IniProjectStoreTest : public ::testing::Test {
protected:
    testing::FakeFiles files;
    testing::Latin1CodePage ansi;
    IniProjectStore store{files, ansi};

    std::wstring root() { return store.readString(RootSection, RootDirectoryKey); }
    Lines sources() { return store.readSection(SourceSection); }
};

}  // namespace core
