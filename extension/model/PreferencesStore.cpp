/*
 * Reads and writes preference objects as JSON text in REAPER's extension state, and builds the
 * typed cue list settings on top of them. A setter wraps its one value in an object, which is
 * merged into the stored one and written back whole; a getter parses the stored text again and
 * falls back to a default when the key is absent. The paste note is apart from this: it lives in
 * process memory and is combined with the stored paste preference when pasted cues are numbered.
 */
#include "model/PreferencesStore.h"

#include "model/CueLabels.h"
#include "model/LegacySchema.h"

#include <chrono>
#include <utility>

namespace tvrn
{
namespace
{
constexpr const char* cueListObject = "CueList";
constexpr const char* defaultCueLengthKey = "DefaultCueLength";
constexpr const char* autoApplyEditsKey = "AutoApplyEdits";
constexpr const char* plainPasteKey = "PlainPasteMakesNewCue";
constexpr const char* captureLabelsKey = "CaptureLabels";
constexpr int decimalPlaces = 15;
constexpr std::int64_t pasteNoteWindowNs = 5'000'000'000;

juce::var merged(const std::optional<juce::var>& stored, const juce::var& values)
{
    // With nothing readable stored, the merge starts from an empty object, so text that is no JSON
    // object is overwritten by the next set.
    return legacy::mergePreferenceValues(stored ? *stored : juce::var(new juce::DynamicObject()), values);
}

juce::var singleValue(const char* key, const juce::var& value)
{
    // The returned var takes over the released object and counts its references.
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty(key, value);
    return object.release();
}

// The stored value when the "CueList" object has the key; a void value is still a stored value.
std::optional<juce::var> cueListValue(const PreferencesStore& store, const char* key)
{
    // A value returned here is a JSON object, so getDynamicObject() below is not null.
    const auto values = store.getPersistentPreferenceValues(cueListObject);
    if (!values || !values->getDynamicObject()->hasProperty(key))
        return std::nullopt;
    return values->getDynamicObject()->getProperty(key);
}

void setCueListValue(const PreferencesStore& store, const char* key, const juce::var& value)
{
    store.setPersistentPreferenceValues(cueListObject, singleValue(key, value));
}

std::int64_t steadyNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct PasteNote
{
    bool alternate = false;
    std::int64_t stamp = 0;
    std::function<std::int64_t()> clock = steadyNanos;
};

PasteNote& pasteNote()
{
    // Made on first use and shared by the functions below, so a clock set once serves both noting
    // and checking.
    static PasteNote note;
    return note;
}
} // namespace

std::optional<juce::var> PreferencesStore::getPersistentPreferenceValues(const std::string& name) const
{
    return legacy::parseObject(api.globalExtState(section, name.c_str()));
}

void PreferencesStore::setPersistentPreferenceValues(const std::string& name, const juce::var& values) const
{
    replacePersistentPreferenceValues(name, merged(getPersistentPreferenceValues(name), values));
}

void PreferencesStore::replacePersistentPreferenceValues(const std::string& name,
                                                         const juce::var& values) const
{
    // Global values are written on one line, project values over several; both keep up to 15
    // decimal places.
    api.setGlobalExtState(section, name.c_str(),
                          juce::JSON::toString(values, true, decimalPlaces).toStdString(), true);
}

std::optional<juce::var> PreferencesStore::getProjectPreferenceValues(const std::string& name) const
{
    return legacy::parseObject(api.projectExtState(nullptr, section, name));
}

void PreferencesStore::setProjectPreferenceValues(const std::string& name, const juce::var& values) const
{
    replaceProjectPreferenceValues(name, merged(getProjectPreferenceValues(name), values));
}

void PreferencesStore::replaceProjectPreferenceValues(const std::string& name, const juce::var& values) const
{
    api.setProjectExtState(nullptr, section, name,
                           juce::JSON::toString(values, false, decimalPlaces).toStdString());
}

MusicalLength defaultCueLength(const PreferencesStore& store)
{
    const auto stored = cueListValue(store, defaultCueLengthKey);
    if (!stored)
        return MusicalLength::Bar;
    // A stored name that matches no length, such as "1/3", gives one bar like a missing key.
    return lengthFromStorage(stored->toString().toStdString()).value_or(MusicalLength::Bar);
}

void setDefaultCueLength(const PreferencesStore& store, MusicalLength length)
{
    setCueListValue(store, defaultCueLengthKey, storageName(length));
}

bool autoApplyEdits(const PreferencesStore& store)
{
    const auto stored = cueListValue(store, autoApplyEditsKey);
    return stored ? static_cast<bool>(*stored) : false;
}

void setAutoApplyEdits(const PreferencesStore& store, bool enabled)
{
    setCueListValue(store, autoApplyEditsKey, enabled);
}

bool plainPasteMakesNewCue(const PreferencesStore& store)
{
    const auto stored = cueListValue(store, plainPasteKey);
    // The default of true is for a missing key; a stored void value converts to false.
    return stored ? static_cast<bool>(*stored) : true;
}

void setPlainPasteMakesNewCue(const PreferencesStore& store, bool enabled)
{
    setCueListValue(store, plainPasteKey, enabled);
}

std::vector<juce::String> cueLabelList(const PreferencesStore& store)
{
    const auto stored = cueListValue(store, captureLabelsKey);
    if (!stored)
        return cueLabels::defaults();
    auto labels = cueLabels::parse(stored->toString());
    // Stored text that yields no label counts as unset, so callers get the defaults instead of an
    // empty list.
    return labels.empty() ? cueLabels::defaults() : labels;
}

void setCueLabelList(const PreferencesStore& store, const std::vector<juce::String>& labels)
{
    setCueListValue(store, captureLabelsKey, cueLabels::format(labels));
}

void notePaste(bool alternate)
{
    auto& note = pasteNote();
    note.alternate = alternate;
    // The stamp has to come from the clock that pastedCuesGetOwnNumber reads, since the two are
    // subtracted.
    note.stamp = note.clock();
}

void clearPasteNote()
{
    auto& note = pasteNote();
    note.alternate = false;
    note.stamp = 0;
}

bool pastedCuesGetOwnNumber(const PreferencesStore& store)
{
    const auto& note = pasteNote();
    // The limit is exclusive: a paste noted at 1 s still counts at 5.9 s, but no longer at 6 s.
    // Without an alternate paste the clock is not asked.
    const bool recent = note.alternate && note.clock() - note.stamp < pasteNoteWindowNs;
    const bool preference = plainPasteMakesNewCue(store);
    // With the preference true, a recent Option paste gives false, and with it false, true. The
    // note is not used up by reading it, so several calls within the window agree.
    return recent ? !preference : preference;
}

void setPasteNoteClock(std::function<std::int64_t()> clock)
{
    // The clock is called without a check, so an empty function must never be stored.
    pasteNote().clock = clock ? std::move(clock) : std::function<std::int64_t()>(steadyNanos);
}
} // namespace tvrn
