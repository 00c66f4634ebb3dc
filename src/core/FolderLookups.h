#pragma once
// Whether source folders exist under a root, found out on worker threads so
// that whoever asks (the window's thread, drawing the list) never waits for
// the file system. A folder on a share that is slow or gone can take seconds
// or minutes to answer; meanwhile the asker goes on and takes the answers
// when it is told they are waiting.
//
// The root is asked first, once: when it is missing, every folder asked
// under it is answered missing without being looked up one by one, and while
// it does not answer nothing else is looked up. At most a few look-ups run at
// a time, and a path already being looked up is not asked a second time.
//
// Giving the look-ups up never waits for them. The workers are detached and
// share the state with this object, each holding it until its own look-up
// returns: a look-up stuck in the system (an unreachable share) keeps only
// its thread, never the asker or the end of the process (the process's end
// ends every thread; on Windows a look-up of an unreachable share returns
// after its own time-out anyway). Joining them instead would make closing
// the window wait as long as the slowest share, and the system thread pool
// offers no way out either: its clean-up waits for callbacks under way.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace core {

struct FolderAnswer {
    std::wstring root;  // the root the folder was looked up under
    std::wstring name;
    bool missing = false;
};

class FolderLookups {
public:
    // Whether a folder exists; called on the workers, any number of times at
    // once, and possibly still running after this object is gone.
    using Exists = std::function<bool(const std::wstring& path)>;
    // Called on a worker when answers are waiting, never after this object is
    // gone; it must return at once (post a message) and not call back.
    using Ready = std::function<void()>;

    FolderLookups(Exists exists, Ready ready, std::size_t maxWorkers = 3);
    ~FolderLookups();
    FolderLookups(const FolderLookups&) = delete;
    FolderLookups& operator=(const FolderLookups&) = delete;

    // Starts over for a root (the same one again to see what changed on disk):
    // questions not yet taken up are dropped, the root is asked again before
    // any folder. An empty root asks nothing.
    void restart(std::wstring root);
    // Looks the folder named `name` up under the root, some time later.
    void ask(std::wstring name);
    // Every answer since the last call, in the order they came; answers for
    // an earlier root may be among them.
    std::vector<FolderAnswer> takeAnswers();

private:
    struct Shared;
    static void work(const std::shared_ptr<Shared>& shared);
    void addWorkerIfNeeded();

    std::shared_ptr<Shared> shared_;
};

}  // namespace core
