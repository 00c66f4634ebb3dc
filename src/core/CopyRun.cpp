#include "core/CopyRun.h"

#include <optional>

#include "core/FolderPaths.h"
#include "core/ListFileText.h"
#include "core/PreflightReport.h"

namespace core {
namespace {

// One item of the copy tool's command line from a stored setting.
std::wstring AsOneItem(std::wstring_view text) {
    if (text.find(L'"') != std::wstring_view::npos) throw InvalidCopyOptionError(text);
    if (!text.empty() && text.find_first_of(L" \t") == std::wstring_view::npos) return std::wstring(text);
    return L"\"" + std::wstring(text) + L"\"";
}

}  // namespace

InvalidCopyOptionError::InvalidCopyOptionError(std::wstring_view offending)
    : Error(L"Invalid characters in copy option\n[" + std::wstring(offending) + L"]") {}

std::wstring BuildCopyToolParameters(std::wstring_view operation, std::wstring_view listFile,
                                     std::wstring_view driveRoot, std::wstring_view processing,
                                     bool closeWhenDone) {
    std::wstring parameters = AsOneItem(operation);
    parameters += L" *\"";
    parameters += listFile;
    parameters += L"\" \"";
    parameters += driveRoot;
    parameters += L"\" ";
    parameters += AsOneItem(processing);
    parameters += closeWhenDone ? L" /Close" : L" /NoClose";
    return parameters;
}

std::wstring FormatErrorLine(std::wstring_view msg) { return L"Error: " + std::wstring(msg); }
std::wstring FormatWarningLine(std::wstring_view msg) { return L"Warning: " + std::wstring(msg); }

std::wstring LaunchFailureMessage(std::wstring_view reason) {
    return L"TeraCopy could not be started: " + std::wstring(reason);
}

CopyRunResult PerformCopyRun(const CopyRunInput& input, CopyRunSettings& settings, CopyRunSystem& system,
                             ProgramLauncher& launcher, CopyRunLog& log, const Preflight* preflight) {
    CopyRunResult result;
    bool ok = true;
    log.Output(L"Validating process configuration");

    const std::wstring storedDrive = settings.targetDrive();
    std::wstring driveRoot;
    if (storedDrive.empty()) {
        log.ErrorOutput(L"Missing target drive assignment.");
        ok = false;
    } else {
        driveRoot = DriveRootOf(storedDrive);
        if (!DriveRootExists(driveRoot, system.logicalDrives())) {
            log.ErrorOutput(L"Target drive does not exist");
            ok = false;
        } else {
            log.Output(L"Target Drive: " + driveRoot);
        }
    }

    const std::wstring executable = settings.executablePath();
    if (system.fileExists(executable)) {
        log.Output(L"TeraCopy Executable: " + executable);
    } else {
        // "TeraCpy" is the established text, spelt so on purpose: do not correct it.
        log.ErrorOutput(L"TeraCpy executable does not exist");
        ok = false;
    }

    if (!input.rootPath.empty()) {
        log.Output(L"Root Path: " + input.rootPath);
        if (!system.directoryExists(input.rootPath)) {
            log.ErrorOutput(L"Path \"" + input.rootPath + L"\" does not exist");
            ok = false;
        }
    }

    // "diretcories" is the established text, spelt so on purpose: do not correct it.
    log.Output(L"Source diretcories: " + std::to_wstring(input.sources.size()));
    if (input.sources.empty()) {
        log.ErrorOutput(L"You must define at least one Source directory");
        ok = false;
    }

    if (!ok) return result;
    result.checksPassed = true;

    log.Output(L"Creating temporary file: " + input.listFilePath);
    ListFileLines lines(system.listFileCodePage());
    {
        std::unique_ptr<ListFileWriter> listFile = system.createListFile(input.listFilePath);
        for (const std::wstring& name : input.sources) {
            std::wstring path = JoinSourcePath(input.rootPath, name);
            if (!system.directoryExists(path)) {
                log.WarnOutput(L"Path does not exist (" + path + L")");
                ++result.skipped;
                continue;
            }
            // Written as it goes, so that a failure leaves the lines before
            // it; the first path the code page cannot hold starts the file
            // over in UTF-16.
            const ListFileLines::Addition addition = lines.add(std::move(path));
            if (addition.restart) listFile->restart();
            listFile->write(addition.bytes);
            ++result.written;
        }
        listFile->close();
    }
    result.unicodeList = lines.unicode();

    log.Output(L"Folders to copy: " + std::to_wstring(result.written));
    log.Output(L"Folders skipped: " + std::to_wstring(result.skipped));
    if (result.unicodeList) log.Output(UnicodeListFileLine);
    if (result.written == 0) {
        log.ErrorOutput(L"Cancelling operation, no files to copy");
        return result;
    }

    // Measured before the operation is read, and reported once it is known,
    // so that every setting is still read at its moment.
    std::optional<PreflightFigures> figures;
    if (preflight) figures = MeasurePreflight(lines.paths(), driveRoot, *preflight);

    const std::wstring operation = settings.operation();
    const std::wstring processing = settings.processing();
    const bool closeWhenDone = settings.closeTeraCopy();
    // Built first: a setting that cannot be passed ends the run before it
    // says it is launching.
    const std::wstring parameters =
        BuildCopyToolParameters(operation, input.listFilePath, driveRoot, processing, closeWhenDone);
    if (figures) {
        log.Output(PreflightSummary(figures->measure, figures->volume, driveRoot, preflight->bound));
        // "Test" writes nothing to the target: nothing there can go wrong.
        if (WritesToTarget(operation))
            for (const std::wstring& warning :
                 PreflightWarnings(figures->measure, figures->volume, driveRoot, processing))
                log.WarnOutput(warning);
        if (preflight->driveWarnings)
            for (const std::wstring& warning : preflight->driveWarnings(driveRoot, figures->volume.identity)) log.WarnOutput(warning);
    }
    log.Output(L"Launching TeraCopy");
    log.Output(L"TeraCopy command line parameters: " + parameters);
    result.folders = lines.paths();
    result.driveRoot = driveRoot;
    result.operation = operation;
    result.processing = processing;
    result.figures = std::move(figures);
    result.launch = launcher.launch(executable, parameters);
    result.launched = true;
    if (!result.launch.started) log.ErrorOutput(LaunchFailureMessage(result.launch.failure));
    return result;
}

}  // namespace core
