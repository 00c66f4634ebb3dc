#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Error.h"
#include "core/IniProjectStore.h"
#include "core/TextEncoding.h"

namespace core::testing {

// Stands in for the ANSI code page: Latin-1, with "?" for anything else, as
// a Western code page does for a character it lacks.
class Latin1CodePage : public CodePage {
public:
    mutable std::size_t converted = 0;  // characters turned into bytes so far

    std::wstring toWide(std::string_view ansi) const override {
        std::wstring text;
        for (char c : ansi) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
        return text;
    }
    std::string toAnsi(std::wstring_view text) const override {
        converted += text.size();
        std::string bytes;
        for (wchar_t c : text) {
            bytes.push_back(static_cast<unsigned long>(c) <= 0xFF ? static_cast<char>(c) : '?');
        }
        return bytes;
    }
};

// Files in memory, with a record of every whole-file write and switches to
// make reading or writing fail. A file's stamp follows its content, so any
// change of the bytes, by the store or by a test, is a change of the stamp.
class FakeFiles : public FileAccess {
public:
    std::map<std::wstring, std::string> files;
    std::vector<std::wstring> writes;  // path of each replaceAll, in order
    mutable int reads = 0;
    bool failReads = false;
    bool failWrites = false;
    // A drive with this much room: a replacement larger than that fails and,
    // being written beside the file first, leaves the old file as it was.
    std::optional<std::size_t> room;

    mutable int stamps = 0;  // stampOf calls so far

    std::optional<FileStamp> stampOf(const std::wstring& path) const override {
        ++stamps;
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return FileStamp{it->second.size(), std::hash<std::string>{}(it->second)};
    }
    std::optional<std::string> readAll(const std::wstring& path) const override {
        ++reads;
        if (failReads) throw Error(L"Cannot read " + path);
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    void replaceAll(const std::wstring& path, std::string_view bytes) override {
        if (failWrites) throw Error(L"Cannot write " + path);
        if (room && bytes.size() > *room) throw Error(L"There is not enough space on the disk for " + path);
        files[path] = std::string(bytes);
        writes.push_back(path);
    }
};

}  // namespace core::testing
