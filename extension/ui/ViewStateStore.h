#pragma once
// The View section's choices kept with the project, in the extension state section
// "ZOLV_Tavrin_NativeView": every user choice is written at once, and the stored choices are read
// once per new project identity (opening, switching, saving under a new name). Holds only the API;
// message thread only.

#include "host/ReaperApi.h"

#include <optional>
#include <string>

namespace tvrn::ui
{
class ViewStateStore
{
public:
    static constexpr const char* section = "ZOLV_Tavrin_NativeView";
    static constexpr const char* filterKey = "filter";
    static constexpr const char* clockKey = "clock";
    static constexpr const char* frameRateKey = "frameRateV2";

    // Unreadable or out-of-range values give these.
    struct Values
    {
        int filter = 0;
        int clock = 1;
        int frameRateIndex = 1;
    };

    explicit ViewStateStore(const ReaperApi& reaperApi) : api(reaperApi) {}

    // Nothing without a current project; the project is marked dirty when REAPER took the value.
    void store(const char* key, int value) const;
    // The stored values when identity is new (and project not null), else nothing.
    std::optional<Values> restore(ReaProject* project, const std::string& identity);

private:
    const ReaperApi& api;
    std::string restoredIdentity;
};
} // namespace tvrn::ui
