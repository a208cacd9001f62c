#pragma once
// Puts the extension's model sections into REAPER's undo history: REAPER does not keep a project's
// extension state in its undo states, so an undo would bring tracks and items back without records.
// REAPER calls the handlers on its main thread while it stores or restores an undo state.

#include "host/ReaperApi.h"
#include "reaper/ReaperPlugin.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tvrn::host
{
// The sections kept in undo states, by the index written into every line.
inline constexpr std::array<const char*, 6> undoSections = {
    "ZOLV_Tavrin_Timecodes",         "ZOLV_Tavrin_Tracks",      "ZOLV_Tavrin_Cues",
    "ZOLV_Tavrin_DeletedGMA3Tracks", "ZOLV_Tavrin_Preferences", "ZOLV_Tavrin_DeletedGMA3Timecodes",
};

// Registers "projectconfig"; true when REAPER accepted. The handlers use api until withdrawal.
bool registerUndoConfig(reaper_plugin_info_t& rec, const ReaperApi& api);
void unregisterUndoConfig(reaper_plugin_info_t& rec);

// REAPER's callbacks: the save handler writes the sections' lines into an undo state; the line handler
// restores them when REAPER goes back to that state, answering true for the extension's own lines.
// Lines: "TVRN_UNDO_V1 CLEAR <index>" empties a section, "TVRN_UNDO_V1 SET <index> <key> <value>"
// stores a key (both in hexadecimal). Every line stays under 4,000 bytes, as REAPER's line buffers
// need: a longer key or value is written in pieces, "TVRN_UNDO_V1 PART <index> <key piece> <value
// piece>" lines (which older readers ignore) with the next pieces of the key and then of the value,
// followed by the SET line with the last pieces, which joins them.
void saveUndoExtensionConfig(ProjectStateContext* context, bool isUndo, project_config_extension_t* record);
bool processUndoExtensionLine(const char* line, ProjectStateContext* context, bool isUndo,
                              project_config_extension_t* record);

// Two upper-case hexadecimal digits per byte, so that keys and values hold no blanks or line ends.
std::string hexEncode(std::string_view bytes);
// Upper or lower case digits; nothing for an odd length or any other character.
std::optional<std::string> hexDecode(std::string_view text);
} // namespace tvrn::host
