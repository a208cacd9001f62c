#include "ui/PreferencesDialog.h"

namespace tvrn::ui::dialogs
{
// The Preferences dialog is not built yet: nothing opens and nothing is stored.
void showPreferences(const PreferencesStore&, capture::CaptureController*) {}
} // namespace tvrn::ui::dialogs
