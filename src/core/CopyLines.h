#pragma once
// The main window's lines about a project's copies. Copied to one drive, the
// project has one sentence ("Last copied 3 days ago to BACKUP-A: all 3,210
// files there"); copied to several, a line per drive, the most recent first
// ("BACKUP-A: 3 days ago, all 3,210 files there", "BACKUP-B: 41 days ago, due
// since 34 days"). A drive that is due for a copy says so in words.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/CopyDue.h"
#include "core/NamedLine.h"

namespace core {

// `drives` as ReadDriveRecords gives them; `watching` whether this program
// still follows the project's copy. "Not copied yet" when there is none; one
// drive's sentence is followed by a line "Due since 2 days" when it is due.
std::vector<NamedLine> ProjectCopyLines(const std::vector<CopyRecord>& drives, const CopyInterval& interval,
                                        std::int64_t now, bool watching);

// The lines shown in `rows` rows: all of them when they fit; else, a line per
// drive (`perDrive`), as many as fit, the last of those saying how many more
// drives there are ("; and 2 more drives"), or one drive's lines in one.
std::vector<NamedLine> LinesInRows(std::vector<NamedLine> lines, std::size_t rows, bool perDrive);

// The lines whole, one a line: the control's text and its tooltip.
std::wstring WholeLines(const std::vector<NamedLine>& lines);

}  // namespace core
