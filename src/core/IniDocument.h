#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The content of an INI file as sections of lines, in file order. Section
// names and keys are matched ignoring letter case (FoldCase); a line read
// without "=" is kept as a bare name, which no key lookup ever matches.
class IniDocument {
public:
    struct Entry {
        std::wstring key;
        std::wstring value;
    };

    IniDocument() = default;

    // Lines end at CR LF, LF or CR and are trimmed of characters up to
    // U+0020. Empty lines, ";" comments, lines before the first header and
    // the lines under a header whose name already occurred are dropped.
    static IniDocument Parse(std::wstring_view text);

    // Value of the first line with this key; empty when the section or key
    // is missing.
    std::wstring readString(std::wstring_view section, std::wstring_view key) const;
    // Every line of the section as "key=value" or as the bare name.
    std::vector<std::wstring> readSection(std::wstring_view section) const;

    // Replaces the value of the first line with this key, keeping the key's
    // spelling and place; otherwise appends the line, and the section too
    // when missing (both spelled as given).
    void writeString(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    void eraseSection(std::wstring_view section);
    // Exactly eraseSection followed by writeString of each entry in order
    // (the section comes back at the end, or not at all for no entries), in
    // time linear in the entries rather than one key search per entry.
    void replaceSection(std::wstring_view section, std::vector<Entry> entries);

    // "[name]", the lines, one empty line after every section; each line
    // ends with CR LF. An empty document gives empty text.
    std::wstring serialize() const;

private:
    struct Line {
        std::wstring key;                   // or the whole bare name
        std::optional<std::wstring> value;  // nullopt for a bare name
    };
    struct Section {
        std::wstring name;
        std::vector<Line> lines;
    };

    const Section* findSection(std::wstring_view name) const;
    Section* findSection(std::wstring_view name);

    std::vector<Section> sections_;
};

}  // namespace core
