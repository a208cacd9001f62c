#pragma once
// Named JSON preference objects kept in REAPER: global ones that follow the user, and ones saved
// with the active project. Nothing is cached: every read goes to REAPER again.

#include "host/ReaperApi.h"
#include "model/MusicalLength.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tvrn
{
class PreferencesStore
{
public:
    static constexpr const char* section = "ZOLV_Tavrin_Preferences";

    explicit PreferencesStore(const ReaperApi& reaperApi) : api(reaperApi) {}

    // None when the object is missing or its stored text is no JSON object.
    std::optional<juce::var> getPersistentPreferenceValues(const std::string& name) const;
    // Merges the top-level properties of values into the stored object; other keys stay.
    void setPersistentPreferenceValues(const std::string& name, const juce::var& values) const;
    // Stores the object as it is, so that keys it lacks are gone.
    void replacePersistentPreferenceValues(const std::string& name, const juce::var& values) const;
    std::optional<juce::var> getProjectPreferenceValues(const std::string& name) const;
    void setProjectPreferenceValues(const std::string& name, const juce::var& values) const;
    void replaceProjectPreferenceValues(const std::string& name, const juce::var& values) const;

private:
    const ReaperApi& api;
};

// The global "CueList" preferences.
MusicalLength defaultCueLength(const PreferencesStore& store);
void setDefaultCueLength(const PreferencesStore& store, MusicalLength length);
bool autoApplyEdits(const PreferencesStore& store);
void setAutoApplyEdits(const PreferencesStore& store, bool enabled);
bool plainPasteMakesNewCue(const PreferencesStore& store);
void setPlainPasteMakesNewCue(const PreferencesStore& store, bool enabled);
std::vector<juce::String> cueLabelList(const PreferencesStore& store);
void setCueLabelList(const PreferencesStore& store, const std::vector<juce::String>& labels);

// The last paste seen by the keyboard hook: an Option paste inverts the paste preference for the
// next five seconds. Process-wide, message thread only.
void notePaste(bool alternate);
void clearPasteNote();
// Whether cues just pasted get numbers of their own (true) or stay references (false).
bool pastedCuesGetOwnNumber(const PreferencesStore& store);
// The clock of the paste note in nanoseconds; an empty function restores the steady clock.
void setPasteNoteClock(std::function<std::int64_t()> clock);
} // namespace tvrn
