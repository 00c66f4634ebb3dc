#pragma once
// Log lines handed from the thread that produces them to the thread that
// shows them, taken in batches: whoever shows them asks for everything queued
// so far at its own pace (a few times a frame), never once per line.

#include <mutex>
#include <string>
#include <string_view>

namespace core {

class LineQueue {
public:
    void push(std::wstring_view line);
    // Every line pushed since the last call, in order, each ended by CR LF;
    // empty when there is none.
    std::wstring takeText();

private:
    std::mutex mutex_;
    std::wstring pending_;
};

}  // namespace core
