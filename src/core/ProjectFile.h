#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/IniProjectStore.h"

namespace core {

// A project as its file holds it: what an open shows, and what a save writes
// back (with the root and the sources as the window shows them then).
struct Project {
    std::wstring root;
    std::vector<std::wstring> sources;       // the Source section's entries, in the file's order
    std::vector<std::wstring> invalidLines;  // the Source section's lines that name no entry, in order
    bool operator==(const Project&) const = default;
};

// Reads the project from the store's file (the store's memory copy once
// opened): the root as RootDirectory in Root, and each line of the Source
// section, whatever its key, as an entry or as an invalid line.
Project ReadProject(IniProjectStore& store);

// Writes the project into the store's file: the root text as RootDirectory
// in Root, then the Source section rebuilt as source0, source1, ... in the
// order given (no Source section for an empty list). Other sections and keys
// stay where they are. The file is replaced once with the finished content,
// so an Error from the store leaves it as it was before the save.
void WriteProject(IniProjectStore& store, std::wstring_view rootText,
                  const std::vector<std::wstring>& sources);

}  // namespace core
