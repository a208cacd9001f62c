#pragma once
// Whether a shortcut recorder is waiting for a key: the keyboard hook then passes every key on.
// A process-wide count, message thread only.

namespace tvrn::ui
{
bool isRecordingShortcut();

// Counts one listening recorder for its lifetime.
class ScopedShortcutRecording
{
public:
    ScopedShortcutRecording();
    ~ScopedShortcutRecording();
    ScopedShortcutRecording(const ScopedShortcutRecording&) = delete;
    ScopedShortcutRecording& operator=(const ScopedShortcutRecording&) = delete;
};
} // namespace tvrn::ui
