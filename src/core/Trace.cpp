#include "core/Trace.h"

#include <atomic>
#include <exception>

#include "core/Error.h"
#include "core/TextEncoding.h"

namespace core {
namespace {

std::atomic<TraceSink> Sink{nullptr};

}  // namespace

void SetTraceSink(TraceSink sink) noexcept { Sink.store(sink); }

std::wstring CaughtErrorText() noexcept {
    try {
        const std::exception_ptr caught = std::current_exception();
        if (!caught) return L"no error is being handled";
        try {
            std::rethrow_exception(caught);
        } catch (const Error& error) {
            return error.message();
        } catch (const std::exception& error) {
            return DecodeUtf8(error.what());
        } catch (...) {
            return L"unknown error";
        }
    } catch (...) {
        return {};  // no memory even for the text
    }
}

void TraceCaught(std::wstring_view where) noexcept {
    const TraceSink sink = Sink.load();
    if (!sink) return;
    try {
        std::wstring line(where);
        line += L": ";
        line += CaughtErrorText();
        sink(line);
    } catch (...) {
        // No memory for the line: it is lost, as the failure was before.
    }
}

}  // namespace core
