#pragma once
// The offer of a copy when a backup drive arrives, for the window that gets
// the system's volume announcements (the main window, or the watcher while
// the main window is closed). The announcement is answered at once: the
// arriving drive alone is asked who it is, and the records of the recent
// projects are read, on a thread of its own; the offer, when there is one,
// comes back through the window's result queue. Each arrival is offered at
// most once, and an offer not taken stays gone until the drive comes again.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CopyOffers.h"
#include "ui/CopyOfferWindow.h"
#include "win/ResultQueue.h"

namespace ui {

// An offer the user took: the project to open and the letter of its drive.
struct AcceptedOffer {
    std::wstring project;
    wchar_t letter = 0;
};

// The recent projects with their records, as read from the store now: for
// workers (it reads the registry).
std::vector<core::ProjectCopies> ReadProjectCopies(const std::vector<std::wstring>& projects);

class CopyOfferWatch {
public:
    // The watch must outlive the tasks the queue may still hold: declare it
    // before the queue.
    explicit CopyOfferWatch(win::ResultQueue& results) : results_(results) {}
    // The window woken with WM_APP_OFFER_ANSWERED once an offer is answered.
    void attach(HWND window) noexcept { window_ = window; }

    // WM_DEVICECHANGE: an arrival of volumes starts the look for copies due
    // to them, for the projects `recent`; a removal closes their offer.
    // Returns at once.
    void deviceChanged(WPARAM event, LPARAM data, std::vector<std::wstring> recent);
    // Whether an offer is shown now.
    bool offering() const noexcept { return !offers_.empty(); }
    // After WM_APP_OFFER_ANSWERED: the offers answered go; the project and
    // drive of one the user took, if any.
    std::optional<AcceptedOffer> takeAnswer();
    // The drives that arrived and said who they are, and have not gone since.
    std::vector<core::DriveIdentity> presentDrives() const { return present_; }

private:
    // One drive's offer, shown until it is answered or the drive goes.
    struct Offer {
        wchar_t letter = 0;
        std::vector<core::OfferedCopy> offered;
        std::unique_ptr<CopyOfferWindow> window;
        std::optional<std::optional<std::size_t>> answer;  // set once answered
    };
    void showOffer(wchar_t letter, const core::DriveIdentity& drive, std::vector<core::OfferedCopy> offered,
                   std::int64_t now);
    void answered(wchar_t letter, std::optional<std::size_t> picked);

    HWND window_ = nullptr;
    win::ResultQueue& results_;
    core::ArrivalsSeen arrivals_;
    std::vector<core::DriveIdentity> present_;
    std::vector<Offer> offers_;
};

}  // namespace ui
