#pragma once
// One copy run: the checks of the stored copy settings and the project, the
// list file of source folders, and the copy tool's command line. The run
// reports through a log; the file system, the settings and the launcher are
// handed in, so every rule here runs the same in tests and in the program.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Error.h"
#include "core/ExecutableSetting.h"
#include "core/FolderPaths.h"
#include "core/Preflight.h"
#include "core/TextEncoding.h"

namespace core {

// What the run uses when a setting was never stored.
inline constexpr const wchar_t* DefaultOperation = L"Copy";
inline constexpr const wchar_t* DefaultProcessing = L"/OverwriteOlder";

// A stored operation or existing-file switch that no command line can carry
// to the copy tool as one item.
class InvalidCopyOptionError : public Error {
public:
    explicit InvalidCopyOptionError(std::wstring_view offending);
};

// The copy tool's parameters: operation, "*" and the quoted list file, the
// quoted target root, the existing-file switch and the close switch, five
// items between single blanks. The tool groups by double quotes and takes
// backslashes literally, so the operation and the switch go as stored when
// they are one plain word, and in double quotes when they are empty or hold a
// blank or tab (else the tool would see no item or several). A double quote
// in either cannot be carried at all: InvalidCopyOptionError.
std::wstring BuildCopyToolParameters(std::wstring_view operation, std::wstring_view listFile,
                                     std::wstring_view driveRoot, std::wstring_view processing,
                                     bool closeWhenDone);

std::wstring FormatErrorLine(std::wstring_view msg);
// The error a failed start of the copy tool is logged with, after the
// system's reason.
std::wstring LaunchFailureMessage(std::wstring_view reason);
std::wstring FormatWarningLine(std::wstring_view msg);

// Where the run reads its settings; each is read at the moment it is needed.
class CopyRunSettings {
public:
    virtual ~CopyRunSettings() = default;
    virtual std::wstring targetDrive() = 0;
    virtual std::wstring executablePath() = 0;
    virtual std::wstring operation() = 0;
    virtual std::wstring processing() = 0;
    virtual bool closeTeraCopy() = 0;
};

// The list file while it is being written; closing it may report a failure.
class ListFileWriter {
public:
    virtual ~ListFileWriter() = default;
    virtual void write(std::string_view bytes) = 0;
    // Empties the file, to write it again from its start.
    virtual void restart() = 0;
    virtual void close() = 0;
};

// The log's line after the counts when the list file had to be written in
// UTF-16 (a folder's path has a character the ANSI code page lacks).
inline constexpr const wchar_t* UnicodeListFileLine = L"List file written as Unicode (UTF-16)";

class CopyRunSystem {
public:
    virtual ~CopyRunSystem() = default;
    virtual std::uint32_t logicalDrives() const = 0;
    // Links are followed: a link counts when its target can be reached.
    virtual bool fileExists(const std::wstring& path) const = 0;
    virtual bool directoryExists(const std::wstring& path) const = 0;
    // The list file's code page (the system's ANSI code page).
    virtual const CodePage& listFileCodePage() const = 0;
    // Creates the file, or empties it when it exists.
    virtual std::unique_ptr<ListFileWriter> createListFile(const std::wstring& path) = 0;
};

// What a start of the copy tool gave.
struct LaunchOutcome {
    bool started = false;
    std::wstring failure;         // the system's reason when not started
    std::uint32_t processId = 0;  // the started process, 0 when unknown (the shell may start none)
};

// Starts a program with parameters and returns without waiting for it.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    virtual LaunchOutcome launch(const std::wstring& executable, const std::wstring& parameters) = 0;
};

class CopyRunLog {
public:
    virtual ~CopyRunLog() = default;
    virtual void Output(const std::wstring& line) = 0;
    virtual void ErrorOutput(const std::wstring& msg) = 0;
    virtual void WarnOutput(const std::wstring& msg) = 0;
};

struct CopyRunInput {
    std::wstring rootPath;
    std::vector<std::wstring> sources;  // in the order of the project's list
    std::wstring listFilePath;
};

struct CopyRunResult {
    bool checksPassed = false;
    int written = 0;
    int skipped = 0;
    bool unicodeList = false;  // the list file is UTF-16
    bool launched = false;     // the start was asked for
    LaunchOutcome launch;      // what the launcher said of it
    // What the copy tool was asked to do, for following it to its end.
    std::vector<std::wstring> folders;  // as written to the list file
    std::wstring driveRoot, operation, processing;
    std::optional<PreflightFigures> figures;
};

// Performs one run. An invalid path or a failure of the list file ends the
// run with the error (the list file closed, nothing started); every other
// problem is a line of the log. With a pre-flight, the folders in the list
// are measured after they are counted, and the summary and warnings come
// right before the launch; the pre-flight never stops a run. A start the
// launcher reports as failed is an error line with its reason.
CopyRunResult PerformCopyRun(const CopyRunInput& input, CopyRunSettings& settings, CopyRunSystem& system,
                             ProgramLauncher& launcher, CopyRunLog& log, const Preflight* preflight = nullptr);

}  // namespace core
