// Fuzzes the copy tool's command line: from any stored operation and
// existing-file switch, what Kestomar builds must be split by the stand-in
// tool's own splitter into exactly the five items Kestomar meant, or be
// refused as a whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Arguments.h"
#include "core/CopyRun.h"

namespace {

// Settings text as the registry gives it back: up to the first NUL.
std::wstring StoredText(FuzzedDataProvider& input) {
    const std::string bytes = input.ConsumeRandomLengthString(64);
    std::wstring text;
    for (unsigned char c : bytes) {
        if (c == 0) break;
        // Most bytes as themselves; the top ones stand for characters beyond
        // Latin-1, with a blank-like one among them.
        text.push_back(c < 0xF0 ? static_cast<wchar_t>(c) : static_cast<wchar_t>(0x3000 + (c - 0xF0)));
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::wstring operation = StoredText(input);
    const std::wstring processing = StoredText(input);
    const bool closeWhenDone = input.ConsumeBool();
    // GetTempFileName's path (never a double quote) and a drive root that the
    // run has checked.
    std::wstring listFile = StoredText(input);
    std::erase(listFile, L'"');
    const std::wstring driveRoot = std::wstring(1, static_cast<wchar_t>(L'A' + input.ConsumeIntegralInRange(0, 25))) + L":\\";

    std::wstring parameters;
    try {
        parameters = core::BuildCopyToolParameters(operation, listFile, driveRoot, processing, closeWhenDone);
    } catch (const core::InvalidCopyOptionError&) {
        // Only a double quote is refused.
        if (operation.find(L'"') == std::wstring::npos && processing.find(L'"') == std::wstring::npos) std::abort();
        return 0;
    }
    const std::wstring commandLine = L"\"C:\\Program Files\\TeraCopy\\TeraCopy.exe\" " + parameters;
    const std::vector<std::wstring> meant = {operation, L"*" + listFile, driveRoot, processing,
                                             closeWhenDone ? L"/Close" : L"/NoClose"};
    if (copytool::SplitParameters(copytool::ParametersOf(commandLine)) != meant) std::abort();
    return 0;
}
