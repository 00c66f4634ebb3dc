#pragma once

#include <string>
#include <string_view>

namespace core {

// The system's ANSI code page. Files written for other programs' sake (the
// project file, the list file) use it, and text without a byte-order mark is
// read through it. The Windows layer implements it with the process's CP_ACP.
class CodePage {
public:
    virtual ~CodePage() = default;
    virtual std::wstring toWide(std::string_view ansi) const = 0;
    // A character the code page cannot represent becomes its default
    // replacement character; never throws for unrepresentable text.
    virtual std::string toAnsi(std::wstring_view text) const = 0;
    // Appends toAnsi(text). The code pages a system uses as its ANSI code
    // page convert character by character, so text converted in pieces that
    // each end or start next to an ASCII character gives the same bytes as
    // the whole text converted at once.
    virtual void appendAnsi(std::wstring_view text, std::string& bytes) const { bytes += toAnsi(text); }
};

// Decodes the bytes of a text file: a UTF-8 (EF BB BF), UTF-16 LE (FF FE) or
// UTF-16 BE (FE FF) byte-order mark selects that encoding and is dropped;
// without one the bytes are ANSI. Malformed UTF-8 or UTF-16 decodes to U+FFFD
// rather than failing, so a damaged file still opens.
std::wstring DecodeFileText(std::string_view bytes, const CodePage& ansi);

std::wstring DecodeUtf8(std::string_view bytes);
std::wstring DecodeUtf16(std::string_view bytes, bool bigEndian);
std::string EncodeUtf8(std::wstring_view text);
// Appends the text as UTF-16 little-endian units, without a byte-order mark.
// Where wchar_t is 32 bits a character beyond U+FFFF becomes its surrogate
// pair; a lone surrogate is kept as the unit it is, as Windows keeps it in a
// file name.
void AppendUtf16Le(std::wstring_view text, std::string& bytes);

}  // namespace core
