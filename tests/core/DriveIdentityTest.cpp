/*
 * Checks the choice of a backup drive from a list of answers, each a letter with the identity read
 * there or none. The first table looks for one wanted identity and expects a status and a letter;
 * the second expects only a letter, falling back from a recorded identity to a stored one and then
 * to a stored letter. No real drive is touched: small helpers build the identities and answers by
 * hand.
 */
#include "core/DriveIdentity.h"

#include <gtest/gtest.h>

namespace {

using core::DriveAnswer;
using core::DriveFound;
using core::DriveIdentity;

DriveIdentity Drive(const wchar_t* letter, const wchar_t* label, std::uint32_t serial, std::wstring volume = {}) {
    return {letter, label, serial, std::move(volume)};
}
std::wstring Volume(wchar_t letter) { return L"\\\\?\\Volume{" + std::wstring(1, letter) + L"}\\"; }

// BACKUP-A as it was recorded at G:, BACKUP-B, and a drive that says nothing of itself.
const DriveIdentity A = Drive(L"G", L"BACKUP-A", 0x1111AAAA, Volume(L'G'));
const DriveIdentity B = Drive(L"G", L"BACKUP-B", 0x2222BBBB);
const DriveIdentity Bare = Drive(L"E", L"", 0);

// Places an identity at a letter as if it were read there. A volume path is rewritten to match, so
// A placed at G and at H gives two drives with equal label and serial but different paths; an
// identity without a path stays without one.
DriveAnswer At(wchar_t letter, DriveIdentity identity) {
    identity.letter = std::wstring(1, letter);
    if (!identity.volumePath.empty()) identity.volumePath = Volume(letter);
    return {letter, identity};
}
// A letter that is present but tells no identity, unlike one left out of the list.
DriveAnswer Silent(wchar_t letter) { return {letter, std::nullopt}; }

TEST(ChooseDrive, FindsTheRecordedDriveWhereverItIsAndNeverAnother) {
    struct Case {
        const char* what;
        DriveIdentity wanted;
        std::vector<DriveAnswer> drives;
        const wchar_t* preferred;
        DriveFound found;
        // 0 when NotConnected; NotAnswering still names the silent letter.
        wchar_t letter;
    };
    // B with the volume path A was recorded with: the path alone must not make it pass for A.
    DriveIdentity sameVolumeOtherDrive = B;
    sameVolumeOtherDrive.volumePath = Volume(L'G');
    // Only the volume path tells the two copies of A apart here, and it must outweigh the
    // preferred G.
    DriveIdentity alikeAtH = A;
    alikeAtH.volumePath = Volume(L'H');
    // With no path to compare, both copies match equally, so the preferred letters decide, then
    // the order of the list.
    DriveIdentity alikeNoVolume = A;
    alikeNoVolume.volumePath.clear();
    const Case cases[] = {
        {"at its letter", A, {At(L'G', A), At(L'H', B)}, L"G", DriveFound::At, L'G'},
        {"under another letter now", A, {At(L'G', B), At(L'H', A)}, L"G", DriveFound::At, L'H'},
        {"another drive at its letter", A, {At(L'G', B)}, L"G", DriveFound::NotConnected, 0},
        {"no drive at all", A, {}, L"G", DriveFound::NotConnected, 0},
        {"the same GUID path but another drive", A, {At(L'G', sameVolumeOtherDrive)}, L"G", DriveFound::NotConnected, 0},
        {"its letter does not answer", A, {Silent(L'G'), At(L'H', B)}, L"G", DriveFound::NotAnswering, L'G'},
        {"another letter does not answer", A, {At(L'G', B), Silent(L'S')}, L"G", DriveFound::NotConnected, 0},
        {"without identity, at its letter", Bare, {At(L'E', B)}, L"E", DriveFound::At, L'E'},
        {"without identity, its letter silent", Bare, {Silent(L'E')}, L"E", DriveFound::At, L'E'},
        {"without identity, its letter gone", Bare, {At(L'F', B)}, L"E", DriveFound::NotConnected, 0},
        {"look-alikes: the preferred letter", alikeNoVolume, {At(L'G', A), At(L'H', A)}, L"H", DriveFound::At, L'H'},
        {"look-alikes: preferences in order", alikeNoVolume, {At(L'G', A), At(L'H', A), At(L'K', A)}, L"KH", DriveFound::At, L'K'},
        {"look-alikes: none preferred", alikeNoVolume, {At(L'G', A), At(L'H', A)}, L"", DriveFound::At, L'G'},
        {"look-alikes: the same volume first", alikeAtH, {At(L'G', A), At(L'H', A)}, L"G", DriveFound::At, L'H'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const core::DriveChoice choice = core::ChooseDrive(c.wanted, c.drives, c.preferred);
        EXPECT_EQ(choice.found, c.found);
        EXPECT_EQ(choice.letter, c.letter);
    }
}

TEST(ChooseTargetDrive, TheProjectsDriveThenTheStoredDriveThenTheStoredLetter) {
    struct Case {
        const char* what;
        DriveIdentity recorded, stored;
        wchar_t storedLetter;
        std::vector<DriveAnswer> drives;
        wchar_t chosen;
    };
    // Matches A at G and at H alike, so H must win although the stored identity carries G's volume
    // path.
    DriveIdentity recordedAtH = A;
    recordedAtH.letter = L"H";
    recordedAtH.volumePath.clear();
    const DriveIdentity none;
    const DriveIdentity other = Drive(L"K", L"OTHER", 0x3333CCCC);
    const Case cases[] = {
        {"the project's drive under its new letter", A, B, L'G', {At(L'G', B), At(L'H', A)}, L'H'},
        {"look-alikes: the stored letter", recordedAtH, A, L'H', {At(L'G', A), At(L'H', A)}, L'H'},
        {"the project's drive absent: the stored drive", A, B, L'G', {At(L'G', other), At(L'H', B)}, L'H'},
        {"neither there: the stored letter", A, B, L'G', {At(L'G', other), At(L'H', other)}, L'G'},
        {"the stored letter silent", A, B, L'g', {Silent(L'G')}, L'G'},
        {"nothing recorded: the stored drive", none, B, L'G', {At(L'G', other), At(L'K', B)}, L'K'},
        {"nothing there", A, B, L'G', {At(L'H', other)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::ChooseTargetDrive(c.recorded, c.stored, c.storedLetter, c.drives), c.chosen);
    }
}

}  // namespace
