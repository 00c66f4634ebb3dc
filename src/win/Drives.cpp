/*
 * Finds drives and asks them who they are, each on its own thread where possible, so that the wait
 * can be given a limit. StartSurvey starts a detached AskOne for each letter, which fills its slot
 * in a shared DriveSurvey; the last one to finish sets the event the caller waits on.
 * SurveyExternalDrives also has the drives listed by a detached thread and keeps answering sent
 * messages, while AskDrives and AskDriveLetters simply block. Whoever waits reads the slots under
 * the mutex, because late askers may still be writing.
 */
#include "win/Drives.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cwchar>
#include <future>
#include <memory>
#include <mutex>

#include "core/CopyRun.h"
#include "core/DetachedWork.h"
#include "win/ScopeExit.h"
#include "win/Trace.h"

namespace win {
namespace {

// Text made only of spaces comes back empty, which SurveyExternalDrives later replaces with the
// root.
std::wstring trimmed(const std::wstring& text) {
    const auto first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return {};
    const auto last = text.find_last_not_of(L' ');
    return text.substr(first, last - first + 1);
}

bool isExternalDriveType(UINT type) {
    return type == DRIVE_UNKNOWN || type == DRIVE_REMOVABLE || type == DRIVE_REMOTE;
}

}  // namespace

std::uint32_t LogicalDrives() { return ::GetLogicalDrives(); }

wchar_t CurrentFolderDriveLetter() {
    // The current folder may be longer than MAX_PATH; only its drive is wanted.
    std::wstring current(MAX_PATH + 1, L'\0');
    DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
    // When the buffer is too small the call returns the size needed, terminator included: a
    // 300-character folder answers 301, the buffer grows to 301 and the second call returns 300.
    // The check below then also rejects a folder that grew between the two calls, and a failed
    // call's 0.
    if (length >= current.size()) {
        current.resize(length);
        length = ::GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
    }
    if (length >= 2 && length < current.size() && current[1] == L':') return core::UpperDriveLetter(current[0]);
    return 0;
}

core::DriveIdentity QueryDriveIdentity(const std::wstring& driveRoot) {
    core::DriveIdentity identity;
    if (const auto drive = core::DriveLetter::Of(driveRoot)) identity.letter = drive->name();
    // A drive without its medium answers with an error, not with the
    // system's "insert a disk" box.
    DWORD oldMode = 0;
    // The mode belongs to this thread alone and is put back on each way out, but only if it was
    // really changed.
    const bool modeSet = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, &oldMode) != FALSE;
    const auto restoreMode = ScopeExit([modeSet, oldMode] {
        if (modeSet) ::SetThreadErrorMode(oldMode, nullptr);
    });
    wchar_t label[MAX_PATH + 1] = {};
    DWORD serial = 0;
    if (::GetVolumeInformationW(driveRoot.c_str(), label, MAX_PATH + 1, &serial, nullptr, nullptr, nullptr, 0)) {
        identity.label = label;
        identity.serial = serial;
    }
    wchar_t volume[MAX_PATH + 1] = {};
    if (::GetVolumeNameForVolumeMountPointW(driveRoot.c_str(), volume, MAX_PATH + 1)) identity.volumePath = volume;
    return identity;
}

namespace {

// One drive's answers, filled in by the thread that asks it.
struct AskedDrive {
    wchar_t letter = 0;
    bool answered = false;
    std::wstring name;
    UniqueIcon icon;
    core::DriveIdentity identity;
};

// What the askers share with the one waiting for them, who may stop waiting
// at any moment: the askers keep it alive for as long as a drive takes.
struct DriveSurvey {
    std::mutex mutex;
    std::vector<AskedDrive> drives;  // complete before the first asker starts
    std::size_t pending = 0;
    // Manual reset: once set it stays set, so a wait that begins after the last answer returns at
    // once.
    UniqueKernelHandle answered{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

std::vector<wchar_t> ExternalDriveLetters() {
    std::vector<wchar_t> letters;
    const std::uint32_t present = LogicalDrives();
    for (int n = 0; n < 26; ++n) {
        if (!(present & (1u << n))) continue;
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + n), L':', L'\\', L'\0'};
        if (isExternalDriveType(::GetDriveTypeW(root))) letters.push_back(root[0]);
    }
    return letters;
}

void AskOne(const std::shared_ptr<DriveSurvey>& survey, std::size_t index, bool withShell) {
    AskedDrive found;
    try {
        // Read without the lock: the letter is not written again once the askers run.
        const wchar_t root[] = {survey->drives[index].letter, L':', L'\\', L'\0'};
        found.identity = QueryDriveIdentity(root);
        if (withShell) {
            // The shell needs COM initialised on the thread that asks it.
            const ComInit com;
            SHFILEINFOW info{};
            if (::SHGetFileInfoW(root, 0, &info, sizeof(info), SHGFI_DISPLAYNAME | SHGFI_ICON | SHGFI_SMALLICON)) {
                found.name = trimmed(info.szDisplayName);
                found.icon.reset(info.hIcon);
            }
        }
        found.answered = true;
    } catch (...) {
        // Taken as a drive that has not answered.
        TraceCaught(L"Asking a drive for its name and identity");
    }
    // Taken only now, so that a slow drive does not keep the others or the waiting thread from the
    // survey. A failed asker arrives here too, with answered still false, since pending must fall
    // once for each letter or the event would not be set.
    std::lock_guard lock(survey->mutex);
    AskedDrive& drive = survey->drives[index];
    drive.answered = found.answered;
    drive.name = std::move(found.name);
    drive.icon = std::move(found.icon);
    drive.identity = std::move(found.identity);
    if (--survey->pending == 0) ::SetEvent(survey->answered.get());
}

// Starts asking `letters`, each on a thread of its own (here, when the system
// has none to give).
std::shared_ptr<DriveSurvey> StartSurvey(const std::vector<wchar_t>& letters, bool withShell) {
    auto survey = std::make_shared<DriveSurvey>();
    for (const wchar_t letter : letters) survey->drives.push_back({letter});
    survey->pending = letters.size();
    // With no letters there is no asker to set the event, and the wait would last its full time.
    if (letters.empty()) ::SetEvent(survey->answered.get());
    for (std::size_t i = 0; i < letters.size(); ++i)
        (void)core::StartDetached([survey, i, withShell] { AskOne(survey, i, withShell); }, core::IfNoThread::RunHere);
    return survey;
}

// Waits for `event` at most `bound`, handing messages sent to this thread's
// windows to them meanwhile.
void WaitAnsweringSentMessages(HANDLE event, std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return;
        const DWORD woke =
            ::MsgWaitForMultipleObjectsEx(1, &event, static_cast<DWORD>(left.count()), QS_SENDMESSAGE, 0);
        // The second index means a sent message has come in, which PeekMessageW below delivers
        // without taking anything from the queue; the event, the time limit and a failure all end
        // the wait.
        if (woke != WAIT_OBJECT_0 + 1) return;
        MSG message;
        (void)::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace

std::vector<ExternalDrive> SurveyExternalDrives(std::chrono::milliseconds bound) {
    // Even listing the drives asks each for its type: done by a thread too.
    std::promise<std::vector<wchar_t>> listed;
    auto letters = listed.get_future();
    const auto started = std::chrono::steady_clock::now();
    auto listedEvent = std::make_shared<UniqueKernelHandle>(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    (void)core::StartDetached(
        [listed = std::move(listed), listedEvent]() mutable {
            try {
                listed.set_value(ExternalDriveLetters());
            } catch (...) {
                // Handed to the future, so a failure in listing is thrown again by letters.get()
                // in the caller.
                listed.set_exception(std::current_exception());
            }
            ::SetEvent(listedEvent->get());
        },
        core::IfNoThread::RunHere);
    WaitAnsweringSentMessages(listedEvent->get(), bound);
    // The future decides, not the wait's outcome; a list that comes later is dropped with its
    // promise.
    if (letters.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return {};
    const auto survey = StartSurvey(letters.get(), true);
    // Both waits share one bound: if listing took 300 of 1000 ms, 700 are left here, and with
    // nothing left the wait returns at once.
    WaitAnsweringSentMessages(survey->answered.get(),
                              std::chrono::duration_cast<std::chrono::milliseconds>(
                                  bound - (std::chrono::steady_clock::now() - started)));
    std::vector<ExternalDrive> drives;
    std::lock_guard lock(survey->mutex);
    for (AskedDrive& asked : survey->drives) {
        ExternalDrive drive{asked.letter, {}, {}, std::nullopt};
        if (asked.answered) {
            drive.name = asked.name;
            drive.icon = std::move(asked.icon);
            drive.identity = asked.identity;
        }
        if (drive.name.empty()) drive.name = core::DriveLetter(asked.letter).root();
        drives.push_back(std::move(drive));
    }
    return drives;
}

std::vector<core::DriveAnswer> AskDrives(wchar_t alsoLetter, std::vector<core::DriveAnswer> known,
                                         std::chrono::milliseconds bound) {
    std::vector<wchar_t> letters = ExternalDriveLetters();
    alsoLetter = alsoLetter ? core::UpperDriveLetter(alsoLetter) : 0;
    // E gives bit 4. The shift relies on a letter from A to Z; an absent drive is left out, and
    // the search keeps a drive that is external anyway from being asked twice.
    if (alsoLetter && (LogicalDrives() & (1u << (alsoLetter - L'A'))) &&
        std::find(letters.begin(), letters.end(), alsoLetter) == letters.end()) {
        letters.push_back(alsoLetter);
        std::sort(letters.begin(), letters.end());
    }
    // Answers already known win, even those without an identity, so the merge below adds no second
    // entry for a letter.
    std::erase_if(letters, [&](wchar_t letter) {
        return std::any_of(known.begin(), known.end(), [&](const core::DriveAnswer& a) { return a.letter == letter; });
    });
    std::vector<core::DriveAnswer> asked = AskDriveLetters(letters, bound);
    known.insert(known.end(), asked.begin(), asked.end());
    std::sort(known.begin(), known.end(), [](const auto& a, const auto& b) { return a.letter < b.letter; });
    return known;
}

std::vector<core::DriveAnswer> AskDriveLetters(const std::vector<wchar_t>& letters, std::chrono::milliseconds bound) {
    const auto survey = StartSurvey(letters, false);
    ::WaitForSingleObject(survey->answered.get(), static_cast<DWORD>(bound.count()));
    std::vector<core::DriveAnswer> answers;
    std::lock_guard lock(survey->mutex);
    for (const AskedDrive& asked : survey->drives)
        answers.push_back({asked.letter, asked.answered ? std::optional(asked.identity) : std::nullopt});
    return answers;
}

}  // namespace win
