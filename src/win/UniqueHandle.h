#pragma once
// One owner type for every kind of Win32 handle: non-copyable, movable,
// closed exactly once. A traits type says what "no handle" is and how to close.

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace win {

template <typename Traits>
class UniqueHandle {
public:
    using pointer = typename Traits::pointer;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(pointer value) noexcept : value_(value) {}
    ~UniqueHandle() { reset(); }

    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    pointer get() const noexcept { return value_; }
    explicit operator bool() const noexcept { return value_ != Traits::invalid(); }

    pointer release() noexcept { return std::exchange(value_, Traits::invalid()); }

    void reset(pointer value = Traits::invalid()) noexcept {
        pointer old = std::exchange(value_, value);
        if (old != Traits::invalid()) Traits::close(old);
    }

    // For out-parameters: frees what is held and hands out the slot.
    pointer* put() noexcept {
        reset();
        return &value_;
    }

private:
    pointer value_ = Traits::invalid();
};

// Traits for handle kinds whose "none" is null (or INVALID_HANDLE_VALUE) and
// that one function closes.
template <typename T, auto Close>
struct NullHandleTraits {
    using pointer = T;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { Close(h); }
};
template <auto Close>
struct InvalidValueHandleTraits {
    using pointer = HANDLE;
    static pointer invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(pointer h) noexcept { Close(h); }
};

using HandleTraits = NullHandleTraits<HANDLE, &::CloseHandle>;      // processes, events
using FileHandleTraits = InvalidValueHandleTraits<&::CloseHandle>;  // CreateFile
using FindHandleTraits = InvalidValueHandleTraits<&::FindClose>;    // FindFirstFile
using RegKeyTraits = NullHandleTraits<HKEY, &::RegCloseKey>;
using GlobalTraits = NullHandleTraits<HGLOBAL, &::GlobalFree>;
using FontTraits = NullHandleTraits<HFONT, &::DeleteObject>;
using BrushTraits = NullHandleTraits<HBRUSH, &::DeleteObject>;
using IconTraits = NullHandleTraits<HICON, &::DestroyIcon>;
using HookTraits = NullHandleTraits<HHOOK, &::UnhookWindowsHookEx>;
using MenuTraits = NullHandleTraits<HMENU, &::DestroyMenu>;
using AcceleratorTraits = NullHandleTraits<HACCEL, &::DestroyAcceleratorTable>;
using WindowTraits = NullHandleTraits<HWND, &::DestroyWindow>;  // windows no Window object owns
// Memory the system allocated for the caller, by the function its
// documentation names for freeing it.
template <typename T>
using LocalMemoryTraits = NullHandleTraits<T*, &::LocalFree>;  // FormatMessage, CommandLineToArgvW
template <typename T>
using CoTaskMemoryTraits = NullHandleTraits<T*, &::CoTaskMemFree>;  // shell and COM strings

using UniqueKernelHandle = UniqueHandle<HandleTraits>;
using UniqueFileHandle = UniqueHandle<FileHandleTraits>;
using UniqueFindHandle = UniqueHandle<FindHandleTraits>;
using UniqueHKey = UniqueHandle<RegKeyTraits>;
using UniqueHGlobal = UniqueHandle<GlobalTraits>;
using UniqueFont = UniqueHandle<FontTraits>;
using UniqueBrush = UniqueHandle<BrushTraits>;
using UniqueIcon = UniqueHandle<IconTraits>;
using UniqueHook = UniqueHandle<HookTraits>;
using UniqueMenu = UniqueHandle<MenuTraits>;
using UniqueAccelerators = UniqueHandle<AcceleratorTraits>;
using UniqueWindow = UniqueHandle<WindowTraits>;
template <typename T>
using UniqueLocalMemory = UniqueHandle<LocalMemoryTraits<T>>;
template <typename T>
using UniqueCoTaskMemory = UniqueHandle<CoTaskMemoryTraits<T>>;

// A window's device context (GetDC) for a scope, released to the window it
// came from. Null window: the screen's.
class WindowDC {
public:
    explicit WindowDC(HWND window) noexcept : window_(window), dc_(::GetDC(window)) {}
    ~WindowDC() { reset(); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC get() const noexcept { return dc_; }
    explicit operator bool() const noexcept { return dc_ != nullptr; }
    void reset() noexcept {
        if (HDC dc = std::exchange(dc_, nullptr)) ::ReleaseDC(window_, dc);
    }

private:
    HWND window_;
    HDC dc_;
};

// An object selected into a device context for a scope; the one it replaced
// is selected back on every way out, before the context is released.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) noexcept
        : dc_(dc), previous_(dc && object ? ::SelectObject(dc, object) : nullptr) {}
    ~SelectedObject() {
        if (previous_ && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Locks an HGLOBAL for the lifetime of the object.
template <typename T>
class GlobalLock {
public:
    explicit GlobalLock(HGLOBAL memory) noexcept
        : memory_(memory), data_(static_cast<T*>(::GlobalLock(memory))) {}
    ~GlobalLock() {
        if (data_) ::GlobalUnlock(memory_);
    }
    GlobalLock(const GlobalLock&) = delete;
    GlobalLock& operator=(const GlobalLock&) = delete;
    T* get() const noexcept { return data_; }
    explicit operator bool() const noexcept { return data_ != nullptr; }

private:
    HGLOBAL memory_;
    T* data_;
};

// COM initialisation for a scope; uninitialises only when it succeeded.
class ComInit {
public:
    explicit ComInit(DWORD model = COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE) noexcept
        : ok_(SUCCEEDED(::CoInitializeEx(nullptr, model))) {}
    ~ComInit() {
        if (ok_) ::CoUninitialize();
    }
    ComInit(const ComInit&) = delete;
    ComInit& operator=(const ComInit&) = delete;

private:
    bool ok_;
};

}  // namespace win
