// Fuzzes the project file reader: any bytes must decode and parse without a
// crash, and what parses must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/IniDocument.h"
#include "core/TextEncoding.h"

namespace {

// Latin-1 stands in for the ANSI code page: every byte has a character.
class Latin1 final : public core::CodePage {
public:
    std::wstring toWide(std::string_view ansi) const override {
        std::wstring text;
        for (unsigned char c : ansi) text.push_back(static_cast<wchar_t>(c));
        return text;
    }
    std::string toAnsi(std::wstring_view text) const override {
        std::string bytes;
        for (wchar_t c : text) bytes.push_back(c < 256 ? static_cast<char>(c) : '?');
        return bytes;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Latin1 codePage;
    const std::wstring text =
        core::DecodeFileText(std::string_view(reinterpret_cast<const char*>(data), size), codePage);
    const core::IniDocument first = core::IniDocument::Parse(text);
    const std::wstring written = first.serialize();
    const core::IniDocument second = core::IniDocument::Parse(written);
    if (second.serialize() != written) std::abort();  // a write must read back as itself
    (void)first.readString(L"Root", L"RootDirectory");
    (void)first.readSection(L"Source");
    return 0;
}
