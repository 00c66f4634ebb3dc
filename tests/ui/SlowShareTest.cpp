// A root on a share that answers each look-up slowly, or not at all: the
// main window keeps answering through the start, activation, scrolling the
// list and typing in the root box, the missing folders still end up dimmed,
// and the window closes without waiting for a look-up that hangs. The round
// trip of a WM_NULL sent from another thread is what a user (and Windows'
// "not responding" check) meets.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "shared/RoundTrips.h"
#include "support/MainWindowFixture.h"

using namespace uitest;
using ui::MainIds::RootPath;
using ui::MainIds::SourceList;

namespace {

constexpr DWORD LookupDelay = 500;       // milliseconds per look-up on the share
constexpr DWORD LongestRoundTrip = 100;  // milliseconds

// Paths under `root` take LookupDelay to look up, or hang until released.
// Shared with the workers, which may still be in a look-up when the test ends.
class SlowShare {
public:
    SlowShare(std::wstring root, bool hangs) : root_(std::move(root)), hangs_(hangs) {}
    ~SlowShare() { release(); }

    bool exists(const std::wstring& path) {
        if (path.compare(0, root_.size(), root_) == 0) {
            ++lookups_;
            // Bounded, so that no worker outlives the test program by much.
            if (hangs_) ::WaitForSingleObject(released_.get(), 60000);
            else ::Sleep(LookupDelay);
        }
        return win::DirectoryExists(path);
    }
    void release() { ::SetEvent(released_.get()); }
    int lookups() const { return lookups_; }

private:
    std::wstring root_;
    bool hangs_;
    win::UniqueKernelHandle released_{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<int> lookups_{0};
};

// The window is on the test's thread: it answers while the test handles messages.
class RoundTrips : public testshared::RoundTrips {
public:
    explicit RoundTrips(HWND window) : testshared::RoundTrips(window, [] { Pump(5); }) {}
};

class SlowShareTest : public MainWindowTest {
protected:
    void TearDown() override {
        if (share) share->release();
        MainWindowTest::TearDown();
    }

    // A project on the local disk whose root is on the share: `entries`
    // folders, every third one there.
    std::wstring makeProject(int entries) {
        shareRoot = temp.folder(L"share");
        std::string text = "[Root]\r\nRootDirectory=" + narrow(shareRoot) + "\r\n\r\n[Source]\r\n";
        for (int i = 0; i < entries; ++i) {
            const std::wstring name = L"Folder " + std::to_wstring(1000 + i);
            if (i % 3 == 0) temp.folder(L"share\\" + name);
            else missing.push_back(name);
            text += "s" + std::to_string(i) + "=" + narrow(name) + "\r\n";
        }
        return temp.write(L"slow.vlpj", text);
    }
    void useShare(bool hangs) {
        share = std::make_shared<SlowShare>(shareRoot, hangs);
        folderExists = [share = share](const std::wstring& path) { return share->exists(path); };
    }
    // The window's longest round trip since the last check stays within the
    // limit, plus what an idle window met meanwhile.
    bool answering(RoundTrips& trips, const char* phase, DWORD limit = LongestRoundTrip) {
        const DWORD noise = idle->takeLongest();
        const DWORD longest = trips.takeLongest();
        std::printf("%s: longest round trip %lu ms (an idle window's %lu ms)\n", phase, longest, noise);
        return longest <= limit + noise;
    }
    void expectAnswering(RoundTrips& trips, const char* phase, DWORD limit = LongestRoundTrip) {
        EXPECT_TRUE(answering(trips, phase, limit)) << phase;
    }

    // The longest round trip while the window is made and shown with a
    // local root: showing it is work of its own, whatever the root. The
    // start with the share may take at most half as long again, or the
    // plain limit when that is more.
    DWORD startLimit(const std::wstring& project) {
        open({project}, false);
        DWORD local = 0;
        {
            RoundTrips trips(window->hwnd());
            window->show(SW_SHOWNORMAL);
            Pump(300);
            local = trips.takeLongest();
        }
        window.reset();
        HandlePosted();
        const DWORD noise = idle->takeLongest();
        std::printf("start with a local root: longest round trip %lu ms (an idle window's %lu ms)\n", local, noise);
        return std::max(LongestRoundTrip, local * 3 / 2);
    }
    static std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    // Whether the entry at a position is drawn gray, as the list draws it now.
    bool dimmed(int position) {
        HWND list = control(SourceList);
        RECT item{};
        ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
        const int width = item.right - item.left, height = item.bottom - item.top;
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
        void* bits = nullptr;
        HDC dc = ::CreateCompatibleDC(nullptr);
        HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        DRAWITEMSTRUCT draw{ODT_LISTBOX, SourceList, static_cast<UINT>(position), ODA_DRAWENTIRE, 0, list, dc, {0, 0, width, height}, 0};
        ::SendMessageW(window->hwnd(), WM_DRAWITEM, SourceList, reinterpret_cast<LPARAM>(&draw));
        ::GdiFlush();
        int darkest = 255;
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (int i = 0; i < width * height; ++i) {
            const std::uint32_t p = pixels[i];
            darkest = std::min<int>(darkest, static_cast<int>(((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) / 3));
        }
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        return darkest > 80;
    }
    int positionOf(const std::wstring& name) {
        return static_cast<int>(::SendMessageW(control(SourceList), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(name.c_str())));
    }
    // The positions in sight, as the list shows them now.
    std::vector<int> visiblePositions() {
        HWND list = control(SourceList);
        RECT client{};
        ::GetClientRect(list, &client);
        std::vector<int> shown;
        const auto count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            RECT item{};
            ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            RECT both{};
            if (::IntersectRect(&both, &item, &client)) shown.push_back(i);
        }
        return shown;
    }
    // Every entry in sight is drawn as its folder is: gray when missing.
    bool drawnAsOnDisk() {
        for (int position : visiblePositions()) {
            wchar_t name[64] = {};
            ::SendMessageW(control(SourceList), LB_GETTEXT, static_cast<WPARAM>(position),
                           reinterpret_cast<LPARAM>(name));
            if (dimmed(position) != (std::find(missing.begin(), missing.end(), name) != missing.end())) return false;
        }
        return true;
    }

    testshared::IdleWindow idleWindow;
    std::unique_ptr<RoundTrips> idle = std::make_unique<RoundTrips>(idleWindow.hwnd());
    TempFolder temp;
    std::wstring shareRoot;
    std::vector<std::wstring> missing;
    std::shared_ptr<SlowShare> share;
};

TEST_F(SlowShareTest, TheWindowAnswersThroughStartActivationScrollingAndTypingWhileEachLookupTakesHalfASecond) {
    const std::wstring project = makeProject(150);
    const DWORD startAllowed = startLimit(project);
    useShare(false);
    // The window is made on this thread; the round trips start once it exists.
    open({project}, false);
    RoundTrips trips(window->hwnd());
    window->show(SW_SHOWNORMAL);
    Pump(300);
    expectAnswering(trips, "start", startAllowed);
    // Entries are drawn as present until their answers come, then as they are.
    EXPECT_TRUE(PumpUntil([&] { return trips.unmeasured([&] { return drawnAsOnDisk(); }); }, 30000));
    expectAnswering(trips, "answers coming in");

    // Back to the front: asked again in the background, drawn as known
    // meanwhile. On a loaded machine one activation's repaint can be held up
    // by other programs; a look-up on the window's thread would hold up every
    // one of them (by seconds), so one activation of three in time is enough.
    bool activationAnswered = false;
    for (int attempt = 0; attempt < 3 && !activationAnswered; ++attempt) {
        const int before = share->lookups();
        ::SendMessageW(window->hwnd(), WM_ACTIVATE, WA_INACTIVE, 0);
        ::SendMessageW(window->hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
        Pump(200);  // the list is painted again, well before any new answer
        EXPECT_TRUE(trips.unmeasured([&] { return drawnAsOnDisk(); }));
        EXPECT_TRUE(PumpUntil([&] { return share->lookups() > before; }));
        Pump(LookupDelay + 200);
        EXPECT_TRUE(trips.unmeasured([&] { return drawnAsOnDisk(); }));
        activationAnswered = answering(trips, "activation");
    }
    EXPECT_TRUE(activationAnswered);

    // Scrolled to entries never drawn: drawn as present, then as they are.
    HWND list = control(SourceList);
    const int firstShown = visiblePositions().front();
    for (int page = 0; page < 3; ++page) {
        ::SendMessageW(list, WM_HSCROLL, SB_PAGERIGHT, 0);
        HandlePosted();
    }
    ASSERT_GT(visiblePositions().front(), firstShown) << "the list did not scroll";
    expectAnswering(trips, "scrolling");
    EXPECT_TRUE(PumpUntil([&] { return trips.unmeasured([&] { return drawnAsOnDisk(); }); }, 30000));
    expectAnswering(trips, "answers after scrolling");

    // Typing in the root box: another root, then the same again.
    HWND edit = control(RootPath);
    ::SetFocus(edit);
    const auto end = static_cast<WPARAM>(::GetWindowTextLengthW(edit));
    ::SendMessageW(edit, EM_SETSEL, end, static_cast<LPARAM>(end));
    for (wchar_t key : std::wstring(L"xy\b\b")) {
        ::PostMessageW(edit, WM_CHAR, key, 1);
        Pump(ui::MainIds::RootSettledDelay + 100);  // each key after the root has settled
    }
    EXPECT_EQ(text(RootPath), shareRoot);
    Pump(LookupDelay * 2);
    expectAnswering(trips, "typing in the root box");
    EXPECT_TRUE(PumpUntil([&] { return trips.unmeasured([&] { return drawnAsOnDisk(); }); }, 30000));
}

TEST_F(SlowShareTest, ARootThatNeverAnswersIsAskedOnceAndTheWindowClosesWithoutWaitingForIt) {
    const std::wstring project = makeProject(4);
    const DWORD startAllowed = startLimit(project);
    useShare(true);
    open({project}, false);
    RoundTrips trips(window->hwnd());
    window->show(SW_SHOWNORMAL);
    ASSERT_TRUE(PumpUntil([&] { return share->lookups() > 0; }));
    Pump(200);
    expectAnswering(trips, "start", startAllowed);
    // Nothing is known: every entry is drawn as present.
    trips.unmeasured([&] {
        for (int position : visiblePositions()) EXPECT_FALSE(dimmed(position));
        return true;
    });
    for (int i = 0; i < 3; ++i) {
        ::SendMessageW(window->hwnd(), WM_ACTIVATE, WA_ACTIVE, 0);
        Pump(100);
    }
    expectAnswering(trips, "activation");
    // The root only: its entries wait for it, and it is not asked again while it hangs.
    EXPECT_EQ(share->lookups(), 1);

    const DWORD start = ::GetTickCount();
    window.reset();
    EXPECT_LE(::GetTickCount() - start, 200u) << "closing waited for the look-up";
}

}  // namespace
