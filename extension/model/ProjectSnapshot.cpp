#include "model/ProjectSnapshot.h"

namespace tvrn
{
const char* trackTypeName(TrackType type)
{
    switch (type)
    {
    case TrackType::CueList:
        return "Cue list";
    case TrackType::Flash:
        return "Flash";
    case TrackType::Temp:
        return "Temp";
    case TrackType::GoPlus:
        return "Go+";
    case TrackType::Top:
        return "Top";
    case TrackType::TopRelease:
        return "Top + Release";
    case TrackType::Video:
        return "Video";
    case TrackType::Command:
        return "Command";
    }
    return "Unknown";
}
} // namespace tvrn
