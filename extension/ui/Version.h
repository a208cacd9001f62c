#pragma once

#include <string>

namespace tvrn::version
{
// The version label the About window and the main window's footer show.
std::string shortLabel();
} // namespace tvrn::version
