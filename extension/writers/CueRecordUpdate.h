#pragma once
// A cue record updated in place: the operation's own keys are set on the stored object by the caller,
// and the keys that follow the item are brought up to date here, without decoding the cue.

#include "host/ReaperApi.h"

#include <juce_core/juce_core.h>

#include <string>

namespace tvrn
{
// The record text with position, duration, track GUID and colour taken from the item as it is now
// on the track, and the obsolete "guid" and "mediaItem" keys gone. An item without a track (an empty
// trackGuid) keeps the stored track GUID, and one without a custom colour the stored colour.
std::string cueRecordUpdatedInPlace(const ReaperApi& api, MediaItem* item, const std::string& trackGuid,
                                    const juce::var& record);
} // namespace tvrn
