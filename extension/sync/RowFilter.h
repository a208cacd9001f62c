#pragma once
// The user's row choices from the sync window's difference table, passed to the Tavrin app unread:
// only the app knows what they mean.

#include <string>
#include <vector>

namespace tvrn::sync
{
struct RowFilter
{
    std::vector<std::string> pushItems;
    std::vector<std::string> pushEvents;
    std::vector<std::string> pushTracks;
    std::vector<std::string> deleteEvents;
    std::vector<std::string> pullItems;
    std::vector<std::string> pullEvents;
    std::vector<std::string> removeItems;
};
} // namespace tvrn::sync
