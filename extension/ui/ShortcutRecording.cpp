/*
 * Keeps a count raised by each living ScopedShortcutRecording; a recording is under way while it
 * is above zero.
 */
#include "ui/ShortcutRecording.h"

namespace tvrn::ui
{
namespace
{
int& listening()
{
    static int count = 0;
    return count;
}
} // namespace

bool isRecordingShortcut()
{
    return listening() > 0;
}

ScopedShortcutRecording::ScopedShortcutRecording()
{
    ++listening();
}

ScopedShortcutRecording::~ScopedShortcutRecording()
{
    --listening();
}
} // namespace tvrn::ui
