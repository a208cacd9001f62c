#pragma once
// The capture-label editor: the labels that pattern keys on cue lists and video lists stamp onto the
// cues they create, one global preference, edited as text and imported from or exported to a text
// file. Message thread only.

#include "model/PreferencesStore.h"
#include "ui/FileChoosers.h"

namespace tvrn::ui::dialogs
{
// True when the user pressed OK in the last editor shown (the labels were stored then). Import and
// Export open the editor again afterwards. Files are chosen through choosers.
bool showCueLabelEditor(const PreferencesStore& store, FileChoosers& choosers);
// The same with the native file choosers.
bool showCueLabelEditor(const PreferencesStore& store);
} // namespace tvrn::ui::dialogs
