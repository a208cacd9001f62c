#pragma once
// One row of the show take-over list: a console object the Tavrin app records as another project's.

#include <string>

namespace tvrn::sync
{
struct OwnershipRow
{
    std::string kind;
    std::string number;
    std::string name;
    // The owner's name as the app gives it.
    std::string ownerName;
    bool linked = false;
};
} // namespace tvrn::sync
