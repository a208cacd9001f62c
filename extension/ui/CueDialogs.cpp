#include "ui/CueDialogs.h"

namespace tvrn::ui::dialogs
{
// The cue dialogs are not built yet: both open nothing and report nothing.
void showAddCueDialog(const ReaperApi&, ProjectReader&, ProjectWriter&, ResultCallback) {}

void showInsertCueDialog(const ReaperApi&, ProjectReader&, ProjectWriter&, const std::string&, double,
                         ResultCallback)
{
}
} // namespace tvrn::ui::dialogs
