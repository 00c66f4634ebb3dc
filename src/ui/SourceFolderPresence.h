#pragma once
// Which source folders exist under the root, for drawing the missing ones
// dimmed. Only the entries being drawn are asked about, each once until the
// next refresh, so that a long list or typing in the root box costs nothing
// for the entries out of sight. The look-ups run on worker threads: a root
// on a share that answers slowly, or not at all, never holds the window up.
// An entry is drawn as present until its answer comes; each answer that
// changes how an entry looks redraws that entry.

#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/FolderLookups.h"
#include "win/ResultQueue.h"

namespace ui {

class SourceFolderPresence {
public:
    // Whether a folder exists; called on the worker threads. The system's own
    // check unless a test makes it slow or hang.
    using FolderExists = core::FolderLookups::Exists;

    explicit SourceFolderPresence(FolderExists folderExists);
    SourceFolderPresence(const SourceFolderPresence&) = delete;
    SourceFolderPresence& operator=(const SourceFolderPresence&) = delete;

    // The window's queue through which answers that are waiting are taken:
    // redrawing `list` then, on the window's thread.
    void attach(win::ResultQueue::Sender results, HWND list) {
        results_ = std::move(results);
        list_ = list;
    }

    // Every drawn entry is asked about again (the root changed, folders were
    // added, or the user may have changed the disk meanwhile). With the same
    // root the answers known are drawn until new ones replace them; with
    // another root nothing is known until its answers come.
    void refresh(std::wstring root);
    // Nothing is asked before this, entries are drawn as present: the window
    // calls it once its start's own file checks are done, so that they are
    // not queued behind a look-up of a share that is slow to answer (under
    // Wine such a look-up holds the copy tool's start-up check up: file names
    // seem to be resolved under a lock the threads of a process share). The
    // first call redraws `list`, which then asks.
    void start(HWND list);
    // While the root is being typed: nothing is asked, entries are drawn as
    // last known, until the next refresh.
    void pause() noexcept { paused_ = true; }
    // True when the folder named `name` is known to be missing under the
    // root; asks about it when not yet asked since the last refresh. With no
    // root there is nothing to be missing from.
    bool isMissing(const std::wstring& name);
    // Takes the answers that came and redraws the entries of `list` that now
    // look different.
    void takeAnswers(HWND list);

private:
    core::FolderLookups& lookups();

    FolderExists folderExists_;
    win::ResultQueue::Sender results_;
    HWND list_ = nullptr;
    std::wstring root_;
    std::unordered_map<std::wstring, bool> missing_;  // answers for root_
    std::unordered_set<std::wstring> asked_;          // since the last refresh
    bool started_ = false;
    bool paused_ = false;
    // Set while a task taking answers waits in the window's queue: the
    // workers queue one for any number of answers.
    std::shared_ptr<std::atomic<bool>> announced_ = std::make_shared<std::atomic<bool>>(false);
    // Last: gone first, so no worker announces anything while the rest goes.
    std::unique_ptr<core::FolderLookups> lookups_;  // made when the first folder is asked about
};

// Draws one entry of the source list: the usual colors, gray text for a missing folder.
void DrawSourceItem(const DRAWITEMSTRUCT& item, bool missing);

}  // namespace ui
