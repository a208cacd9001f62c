#pragma once

#include "capture/CaptureController.h"
#include "model/PreferencesStore.h"

namespace tvrn::ui::dialogs
{
// The modal Preferences dialog; stores on OK. capture may be null. Message thread only.
void showPreferences(const PreferencesStore& preferences, capture::CaptureController* capture);
} // namespace tvrn::ui::dialogs
