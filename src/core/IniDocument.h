#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The content of an INI file as sections of lines, in file order. Section
// names and keys are matched ignoring letter case (FoldCase); a line read
// without "=" is kept as a bare name, which no key lookup ever matches.
class IniDocument {
private:
    // A line is kept as the file shows it, "key=value" or the bare name, in
    // one text per section: a section of many lines costs a few allocations,
    // not some per line, and is written out as it is.
    struct Line {
        std::size_t start;      // in the section's text
        std::size_t keyLength;  // the whole line for a bare name
        std::size_t length;     // without the line end; more than keyLength for a key and its value
    };
    struct Section {
        std::wstring name;
        std::wstring text;  // every line followed by CR LF
        std::vector<Line> lines;
    };

public:
    // Adds lines at the end of one section, each exactly as given: keys are
    // not looked up, so a key added twice is there twice, as a file read by
    // Parse may have it.
    //
    // A writer from rewriteSection walks the section's old lines instead, as
    // long as each line given is the old line at its place, and drops the
    // rest of them at the first that differs, or when the writer goes: a
    // section written again as it was is left untouched, and the document's
    // revision with it. The writer finishes the section as it goes, so it
    // must go before the document is read, changed otherwise or moved.
    class SectionWriter {
    public:
        ~SectionWriter();
        SectionWriter(const SectionWriter&) = delete;
        SectionWriter& operator=(const SectionWriter&) = delete;

        // Room for the section's whole text once written.
        void reserve(std::size_t lines, std::size_t characters);
        void add(std::wstring_view key, std::wstring_view value);

    private:
        friend class IniDocument;
        SectionWriter(IniDocument& document, Section& section, bool rewriting)
            : document_(document), section_(section), rewriting_(rewriting) {}
        void append(std::wstring_view key, std::wstring_view value);
        void dropOldLinesFromHere() noexcept;
        void markChanged() noexcept;

        IniDocument& document_;
        Section& section_;
        bool rewriting_;        // still among the old lines
        std::size_t kept_ = 0;  // old lines given again so far
        bool changed_ = false;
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
    // Gives the section, spelled as given, new lines through the writer and
    // puts it at the end of the document, where eraseSection followed by
    // writeString would put it. Once the writer has gone, for keys that all
    // differ, the result is that of eraseSection and a writeString per line,
    // without a key lookup or a string per line, in the section's own memory;
    // no lines leave an empty section. Lines given as they already stood are
    // not written again.
    SectionWriter rewriteSection(std::wstring_view section);

    // Changes whenever the text does, to a number no other text in the
    // process has had (0 is the empty document): documents of the same
    // revision serialize to the same text. A change that leaves the text as
    // it was (a value written again, a section rewritten with its own lines)
    // may keep it. While a writer adds lines the revision names no text; it
    // takes its final value when the writer goes. A document moved from
    // keeps its number without its text: it is only to be assigned to or
    // destroyed.
    std::uint64_t revision() const noexcept { return revision_; }

    // "[name]", the lines, one empty line after every section; each line
    // ends with CR LF. An empty document gives empty text.
    std::wstring serialize() const;
    // The same text handed over in pieces, in order, for writing it out
    // without first joining it. A piece ends or starts next to an ASCII
    // character of the text ("[", "]", CR, LF), never between two others.
    void serialize(const std::function<void(std::wstring_view)>& write) const;

private:
    static void AppendLine(Section& section, std::wstring_view key, std::wstring_view value);
    const Section* findSection(std::wstring_view name) const;
    Section* findSection(std::wstring_view name);

    std::vector<Section> sections_;
    std::uint64_t revision_ = 0;
};

}  // namespace core
