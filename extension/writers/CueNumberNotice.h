#pragma once
// The notice of a requested cue number that had to give way to keep a cue list ascending.

#include <string>

namespace tvrn
{
// More than the console's tolerance apart.
bool numberDiffers(double a, double b);
std::string numberChangedNotice(double requested, double used);
} // namespace tvrn
