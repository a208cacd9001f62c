#pragma once
// The status line of a small tool window: the small text font, muted until a result is shown.

#include "model/WriteResult.h"
#include "ui/StatusLine.h"

namespace tvrn::ui::dialogs
{
void styleToolStatusLine(StatusLine& status);
// The result's message, in the accent colour when it is ok, else in the error colour.
void showResult(StatusLine& status, const WriteResult& result);
} // namespace tvrn::ui::dialogs
