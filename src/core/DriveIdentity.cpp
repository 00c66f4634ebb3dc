/*
 * Finds which letter holds a wanted drive by ranking the letters' answers against its serial
 * number and label. The target choice runs that search for the recorded drive, then for the stored
 * one, and falls back to the bare stored letter. Both work only from the answers handed in, and
 * letter 0 stands for no drive.
 */
#include "core/DriveIdentity.h"

#include <algorithm>

#include "core/FolderPaths.h"

namespace core {
namespace {

wchar_t LetterOf(const DriveIdentity& drive) noexcept {
    return drive.letter.empty() ? 0 : UpperDriveLetter(drive.letter.front());
}

bool Listed(const std::vector<DriveAnswer>& drives, wchar_t letter) {
    return letter != 0 && std::any_of(drives.begin(), drives.end(), [&](const DriveAnswer& d) { return d.letter == letter; });
}

}  // namespace

bool SameIdentity(const DriveIdentity& a, const DriveIdentity& b) noexcept {
    return a.serial == b.serial && a.label == b.label;
}

DriveChoice ChooseDrive(const DriveIdentity& wanted, const std::vector<DriveAnswer>& drives,
                        std::wstring_view preferred) {
    const wchar_t own = LetterOf(wanted);
    // With no serial or label to compare, a listed letter is enough, whatever identity it answered
    // with.
    if (!wanted.known()) return Listed(drives, own) ? DriveChoice{DriveFound::At, own} : DriveChoice{};
    const DriveAnswer* best = nullptr;
    std::size_t bestRank = 0;
    for (const DriveAnswer& drive : drives) {
        if (!drive.identity || !SameIdentity(*drive.identity, wanted)) continue;
        // Lower is better: the same volume, then the preferred letters in order, then the rest.
        std::size_t rank = preferred.size() + 1;
        if (!wanted.volumePath.empty() && drive.identity->volumePath == wanted.volumePath) rank = 0;
        else if (const auto at = preferred.find(drive.letter); at != std::wstring_view::npos) rank = at + 1;
        // Strictly less, so equal ranks keep the earlier answer. With `preferred` "EF", E ranks 1,
        // F 2 and another letter 3.
        if (!best || rank < bestRank) best = &drive, bestRank = rank;
    }
    if (best) return {DriveFound::At, best->letter};
    const auto atOwn = std::find_if(drives.begin(), drives.end(), [&](const DriveAnswer& d) { return d.letter == own; });
    // A silent own letter may still be the drive; one that answered with another identity means it
    // is not connected.
    if (atOwn != drives.end() && !atOwn->identity) return {DriveFound::NotAnswering, own};
    return {};
}

wchar_t ChooseTargetDrive(const DriveIdentity& recorded, const DriveIdentity& stored, wchar_t storedLetter,
                          const std::vector<DriveAnswer>& drives) {
    storedLetter = storedLetter ? UpperDriveLetter(storedLetter) : 0;
    const std::wstring preferred = storedLetter ? std::wstring(1, storedLetter) : std::wstring();
    for (const DriveIdentity* wanted : {&recorded, &stored}) {
        if (!wanted->known()) continue;
        const DriveChoice choice = ChooseDrive(*wanted, drives, preferred + std::wstring(1, LetterOf(*wanted)));
        // Not connected and not answering alike pass the turn to the next candidate.
        if (choice.found == DriveFound::At) return choice.letter;
    }
    return Listed(drives, storedLetter) ? storedLetter : 0;
}

}  // namespace core
