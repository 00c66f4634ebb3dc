#include "core/InstanceHandoff.h"

namespace core {

bool HandOver(RunningInstance& instance, const std::vector<std::wstring>& arguments) {
    // First of all: what handling the command line shows must be able to come
    // to the front, and the send may wait a long while on such a box.
    instance.allowForeground();
    if (!arguments.empty() && !instance.receiveCommandLine(arguments)) return false;
    instance.comeForward();
    return true;
}

}  // namespace core
