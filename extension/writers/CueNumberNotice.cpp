/*
 * Treats two cue numbers as different when they are more than 0.0005 apart, so 1.0004 passes for
 * 1, and words the notice that names both.
 */
#include "writers/CueNumberNotice.h"

#include "writers/ItemNotes.h"

#include <cmath>

namespace tvrn
{
bool numberDiffers(double a, double b)
{
    return std::fabs(a - b) > 0.0005;
}

std::string numberChangedNotice(double requested, double used)
{
    return "Cue number " + detail::formatNumber(requested, "") + " does not fit here and was changed to " +
           detail::formatNumber(used, "") + " to keep the cue list in ascending order";
}
} // namespace tvrn
