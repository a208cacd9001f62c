/*
 * Returns the version label from one literal, shared by its callers.
 */
#include "ui/Version.h"

namespace tvrn::version
{
std::string shortLabel()
{
    return "2.0.0 beta (build 1)";
}
} // namespace tvrn::version
