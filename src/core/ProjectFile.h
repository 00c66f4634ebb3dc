#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/IniProjectStore.h"

namespace core {

// Writes the project into the store's file: the root text as RootDirectory
// in Root, then the Source section rebuilt as source0, source1, ... in the
// order given (no Source section for an empty list). Other sections and keys
// stay where they are. The file is replaced once with the finished content,
// so an Error from the store leaves it as it was before the save.
void WriteProject(IniProjectStore& store, std::wstring_view rootText,
                  const std::vector<std::wstring>& sources);

}  // namespace core
