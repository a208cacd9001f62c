/*
 * Holds one pointer to the runner in use, without owning it; nested scopes must end in reverse
 * order, since each restores what it found.
 */
#include "ui/DialogRunner.h"

namespace tvrn::ui::dialogs
{
namespace
{
DialogRunner*& installedRunner()
{
    static DialogRunner* runner = nullptr;
    return runner;
}
} // namespace

DialogRunner* currentDialogRunner()
{
    return installedRunner();
}

ScopedDialogRunner::ScopedDialogRunner(DialogRunner& runner) : previous(installedRunner())
{
    installedRunner() = &runner;
}

ScopedDialogRunner::~ScopedDialogRunner()
{
    installedRunner() = previous;
}
} // namespace tvrn::ui::dialogs
