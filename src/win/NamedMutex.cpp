/*
 * Reads the current user's SID as text and takes a named mutex with a bounded wait, whose outcome
 * is kept as a state. A held lock has the same handle in two members, one to release the mutex and
 * one to close it.
 */
#include "win/NamedMutex.h"

#include <sddl.h>

#include <vector>

namespace win {

std::wstring CurrentUserSid() {
    UniqueKernelHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put())) return {};
    // The first call has no buffer and serves only to learn the size needed.
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return {};
    // TOKEN_USER holds a pointer: its buffer must be aligned for one.
    std::vector<void*> buffer((size + sizeof(void*) - 1) / sizeof(void*));
    if (!::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return {};
    UniqueLocalMemory<wchar_t> text;
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, text.put())) return {};
    return text.get();
}

NamedMutexLock NamedMutexLock::acquire(const std::wstring& name, DWORD timeoutMs) {
    NamedMutexLock lock;
    lock.mutex_.reset(::CreateMutexW(nullptr, FALSE, name.c_str()));
    if (!lock.mutex_) {
        lock.state_ = State::Unavailable;
        return lock;
    }
    switch (::WaitForSingleObject(lock.mutex_.get(), timeoutMs)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:
        // Set only after a successful wait, because a thread cannot release a mutex it does not
        // own.
        lock.ownership_.reset(lock.mutex_.get());
        lock.state_ = State::Held;
        break;
    case WAIT_TIMEOUT: lock.state_ = State::Busy; break;
    default: lock.state_ = State::Unavailable; break;
    }
    return lock;
}

void NamedMutexLock::release() noexcept {
    // ReleaseMutex needs the handle still open, so this comes before the closing.
    ownership_.reset();
    mutex_.reset();
    state_ = State::Unlocked;
}

}  // namespace win
