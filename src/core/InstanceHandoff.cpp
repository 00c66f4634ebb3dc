#include "core/InstanceHandoff.h"

namespace core {

HandOverAnswer HandOver(RunningInstance& instance, const std::vector<std::wstring>& arguments) {
    // First of all: what handling the command line shows must be able to come
    // to the front, and the send may wait a long while on such a box.
    instance.allowForeground();
    if (!arguments.empty()) {
        const HandOverAnswer answer = instance.receiveCommandLine(arguments);
        if (answer != HandOverAnswer::Accepted) return answer;
    }
    instance.comeForward();
    return HandOverAnswer::Accepted;
}

}  // namespace core
