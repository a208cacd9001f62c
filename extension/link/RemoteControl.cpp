#include "link/RemoteControl.h"

namespace tvrn::link
{
RemoteControl::RemoteControl(const ReaperApi& reaperApi) : api(reaperApi) {}

RemoteControl::~RemoteControl()
{
    stop();
}

void RemoteControl::start() {}

void RemoteControl::stop()
{
    stopTimer();
}

void RemoteControl::timerCallback() {}
} // namespace tvrn::link
