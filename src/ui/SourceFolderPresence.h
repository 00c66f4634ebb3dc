#pragma once
// Which source folders exist under the root, for drawing the missing ones
// dimmed. Only the entries being drawn are looked up, each once until the
// next refresh, so that a long list or typing in the root box costs nothing
// for the entries out of sight.

#include <windows.h>

#include <string>
#include <unordered_map>

namespace ui {

class SourceFolderPresence {
public:
    // Everything is looked up again when next asked (the root changed, folders
    // were added, or the user may have changed the disk meanwhile).
    void refresh(std::wstring root);
    // While the root is being typed: no lookups, entries not yet looked up
    // are drawn as present, until the next refresh.
    void pause() noexcept { paused_ = true; }
    // True when the folder named `name` is known to be missing under the root;
    // with no root there is nothing to be missing from.
    bool isMissing(const std::wstring& name);
    std::size_t lookups() const noexcept { return lookups_; }

private:
    std::wstring root_;
    std::unordered_map<std::wstring, bool> missing_;
    std::size_t lookups_ = 0;
    bool paused_ = false;
};

// Draws one entry of the source list: the usual colours, grey text for a missing folder.
void DrawSourceItem(const DRAWITEMSTRUCT& item, bool missing);

}  // namespace ui
