/*
 * Turns volume announcements into offers and gives the window the one the user took.
 * deviceChanged() notes an arrival and starts a worker that asks the drives and reads the records.
 * The worker touches no member itself: it sends tasks through the result queue, and those add to
 * the present drives and call showOffer(). A user's answer and a drive's removal both go through
 * answered(), which marks the offer and posts a message; takeAnswer() then drops the marked
 * offers.
 */
#include "ui/CopyOfferWatch.h"

#include <dbt.h>

#include <algorithm>
#include <ctime>
#include <utility>

#include "core/DetachedWork.h"
#include "ui/WindowMessages.h"
#include "win/CopyRecords.h"
#include "win/Drives.h"

namespace ui {
namespace {

// The volumes of a volume announcement; 0 for any other device.
std::uint32_t VolumesOf(LPARAM data) {
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
    if (!header || header->dbch_devicetype != DBT_DEVTYP_VOLUME || header->dbch_size < sizeof(DEV_BROADCAST_VOLUME))
        return 0;
    // Bit 0 is A:, so a mask of 0x10 means E:.
    return reinterpret_cast<const DEV_BROADCAST_VOLUME*>(data)->dbcv_unitmask;
}

std::int64_t Now() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace

std::vector<core::ProjectCopies> ReadProjectCopies(const std::vector<std::wstring>& projects) {
    std::vector<core::ProjectCopies> copies;
    copies.reserve(projects.size());
    for (const std::wstring& project : projects) {
        std::vector<core::CopyRecord> drives = win::ReadDriveRecords(project);
        // A project without records is left out, so the result can be shorter than `projects` and
        // positions in the two need not match.
        if (drives.empty()) continue;
        copies.push_back({project, std::move(drives), win::ReadCopyInterval(project)});
    }
    return copies;
}

void CopyOfferWatch::deviceChanged(WPARAM event, LPARAM data, std::vector<std::wstring> recent) {
    const std::uint32_t volumes = VolumesOf(data);
    if (!volumes) return;
    if (event == DBT_DEVICEREMOVECOMPLETE) {
        // The letters have to leave arrivals_ first, because the erase below asks it which drives
        // remain. front() relies on present_ holding no empty letter, which the task that fills it
        // checks.
        arrivals_.remove(volumes);
        std::erase_if(present_, [&](const core::DriveIdentity& d) { return !arrivals_.present(d.letter.front()); });
        // The drives it offered went: their offers are of no use any more.
        for (const wchar_t letter : core::LettersOfMask(volumes)) answered(letter, std::nullopt);
        return;
    }
    if (event != DBT_DEVICEARRIVAL) return;
    const std::uint32_t arriving = arrivals_.arrive(volumes);
    if (!arriving || recent.empty()) return;
    // The arrival is answered now; the drive may take its time to say who it is.
    (void)core::StartDetached(
        [this, sender = results_.sender(), letters = core::LettersOfMask(arriving), recent = std::move(recent)] {
            const std::vector<core::DriveAnswer> answers = win::AskDriveLetters(letters);
            std::vector<core::ProjectCopies> projects;
            bool read = false;
            for (const core::DriveAnswer& answer : answers) {
                if (!answer.identity || !answer.identity->known()) continue;
                // Sent whether or not a copy is due. Presence is tested when the task runs, as the
                // drive may have gone since it answered.
                sender.send([this, drive = *answer.identity] {
                    if (!drive.letter.empty() && arrivals_.present(drive.letter.front())) present_.push_back(drive);
                });
                // The records are read at the first drive that says who it is and reused for the
                // others; with no such drive they are not read at all.
                if (!std::exchange(read, true)) projects = ReadProjectCopies(recent);
                const std::int64_t now = Now();
                auto offered = core::CopiesToOffer(*answer.identity, projects, now);
                if (offered.empty()) continue;
                sender.send([this, letter = answer.letter, drive = *answer.identity, offered = std::move(offered),
                             now]() mutable { showOffer(letter, drive, std::move(offered), now); });
            }
        },
        core::IfNoThread::GoWithout);
}

void CopyOfferWatch::showOffer(wchar_t letter, const core::DriveIdentity& drive,
                               std::vector<core::OfferedCopy> offered, std::int64_t now) {
    // Gone again while its records were read: nothing to offer.
    if (!arrivals_.present(letter)) return;
    std::vector<std::wstring> lines;
    // A single offer gets no list, and accepting it gives 0. The lines keep the order of
    // `offered`, so the picked line is also the index takeAnswer() uses.
    if (offered.size() > 1)
        for (const core::OfferedCopy& each : offered) lines.push_back(core::OfferedProjectLine(each, now));
    Offer offer{letter, std::move(offered), nullptr, std::nullopt};
    offer.window = std::make_unique<CopyOfferWindow>(core::OfferText(drive, offer.offered, now), std::move(lines),
                                                     std::wstring(offer.offered.size() > 1 ? L"Copy Selected"
                                                                                           : L"Copy Now"));
    // Taken before the move below, which leaves offer.window null. The window is on the heap, so
    // the reference holds while offers_ grows.
    CopyOfferWindow& window = *offer.window;
    offers_.push_back(std::move(offer));
    // Each drive's offer stands above the ones shown before it.
    window.show([this, letter](std::optional<std::size_t> picked) { answered(letter, picked); },
                static_cast<int>(offers_.size() - 1));
}

void CopyOfferWatch::answered(wchar_t letter, std::optional<std::size_t> picked) {
    const auto offer =
        std::find_if(offers_.begin(), offers_.end(), [&](const Offer& o) { return o.letter == letter && !o.answer; });
    if (offer == offers_.end()) return;
    // An empty pick still sets the outer optional. Unset means not answered yet, set but empty
    // means declined, and set to 1 means the second project was taken.
    offer->answer = picked;
    ::ShowWindow(offer->window->hwnd(), SW_HIDE);
    // The window goes once its own message has returned.
    ::PostMessageW(window_, WM_APP_OFFER_ANSWERED, 0, 0);
}

std::optional<AcceptedOffer> CopyOfferWatch::takeAnswer() {
    std::optional<AcceptedOffer> accepted;
    std::erase_if(offers_, [&](const Offer& offer) {
        if (!offer.answer) return false;
        if (const std::optional<std::size_t> picked = *offer.answer; picked && *picked < offer.offered.size())
            accepted = AcceptedOffer{offer.offered[*picked].project, offer.letter};
        return true;
    });
    return accepted;
}

}  // namespace ui
