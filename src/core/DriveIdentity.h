#pragma once
// A drive told apart from other drives by what it says of itself, and which
// letter holds a drive a copy went to, given what each letter answered.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A drive as the system names it: its letter ("E"), label and serial number.
struct DriveIdentity {
    std::wstring letter;
    std::wstring label;
    std::uint32_t serial = 0;
    std::wstring volumePath;  // the volume GUID path, where the system gives one

    // False for a drive that says nothing of itself (serial 0, no label):
    // only its letter can name it.
    bool known() const noexcept { return serial != 0 || !label.empty(); }
};

// Serial number and label alike.
bool SameIdentity(const DriveIdentity& a, const DriveIdentity& b) noexcept;

// What a letter answered when asked who it is; none when it had not
// answered within the time it was given.
struct DriveAnswer {
    wchar_t letter = 0;  // upper case
    std::optional<DriveIdentity> identity;
};

enum class DriveFound {
    At,            // the drive is at `letter`
    NotConnected,  // no letter holds it
    NotAnswering,  // its letter did not answer, so it cannot be told
};

struct DriveChoice {
    DriveFound found = DriveFound::NotConnected;
    wchar_t letter = 0;
};

// The letter that holds `wanted` among the answers. A drive without identity
// is taken at its own letter when that letter exists. Of several letters with
// the same serial and label (two shares of one volume, cloned sticks) the one
// with the same volume GUID path wins, then the first of `preferred` in its
// order, then the first letter. The GUID path alone never decides: under Wine
// it follows the letter, not the volume.
DriveChoice ChooseDrive(const DriveIdentity& wanted, const std::vector<DriveAnswer>& drives,
                        std::wstring_view preferred);

// The letter the copy options select first: the project's recorded drive
// wherever it is now (the stored letter first among look-alikes), else the
// drive stored last by its identity, else the stored letter itself when it
// is listed; 0 when none of them is there.
wchar_t ChooseTargetDrive(const DriveIdentity& recorded, const DriveIdentity& stored, wchar_t storedLetter,
                          const std::vector<DriveAnswer>& drives);

}  // namespace core
