/*
 * Maps each block time source to the fixed text sent in the "timing" message; an unlisted value
 * reads as "none", like none itself.
 */
#include "CaptureAnchor.h"

namespace tvrn
{
const char* hostTimeSourceName(HostTimeSource source)
{
    switch (source)
    {
    case HostTimeSource::device:
        return "device";
    case HostTimeSource::deviceExtrapolated:
        return "device-extrapolated";
    case HostTimeSource::callbackClock:
        return "callback-clock";
    case HostTimeSource::none:
        break;
    }
    return "none";
}
} // namespace tvrn
