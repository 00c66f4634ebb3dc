// Stand-in program for the harness's own tests: shows one message box or one
// common item dialog, the way Kestomar does, and reports the outcome.
//   boxmaker box <caption> <text> <MB_ flags>      exit code: the box's answer
//   boxmaker open|folder <title> <result file>     exit code 1 and the chosen path in UTF-8, or 2 when cancelled
#include <windows.h>
#include <shobjidl.h>

#include <cwchar>
#include <fstream>
#include <string>

namespace {

int showFileDialog(bool pickFolder, const wchar_t* title, const wchar_t* resultFile) {
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) return 3;
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    options |= FOS_FORCEFILESYSTEM;
    if (pickFolder) options |= FOS_PICKFOLDERS;
    dialog->SetOptions(options);
    dialog->SetTitle(title);
    int result = 2;
    IShellItem* item = nullptr;
    if (SUCCEEDED(dialog->Show(nullptr)) && SUCCEEDED(dialog->GetResult(&item))) {
        wchar_t* path = nullptr;
        if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
            char utf8[4 * MAX_PATH] = {};
            ::WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8, sizeof(utf8), nullptr, nullptr);
            std::ofstream(resultFile, std::ios::binary) << utf8;
            ::CoTaskMemFree(path);
            result = 1;
        }
        item->Release();
    }
    dialog->Release();
    return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) return 100;
    const std::wstring mode = argv[1];
    if (mode == L"box") return argc != 5 ? 100 : ::MessageBoxW(nullptr, argv[3], argv[2], static_cast<UINT>(std::wcstoul(argv[4], nullptr, 0)));
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return showFileDialog(mode == L"folder", argv[2], argv[3]);
}
