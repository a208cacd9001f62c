/*
 * Ties each setting's name in the project file to the ProjectSettings member that holds it. A row
 * fills exactly one of the three member pointers, and which one is not null tells the type of the
 * value. Rows are positional, so an integer needs one nullptr before it and a flag two.
 */
#pragma once
// The project file's names of the project settings, shared by its reader and its writer.

#include "sim/SimProject.h"

#include <array>

namespace tvrn::sim
{
struct SettingField
{
    const char* name;
    double ProjectSettings::*number = nullptr;
    int ProjectSettings::*integer = nullptr;
    bool ProjectSettings::*flag = nullptr;
};

// The size must equal the number of rows: a larger one would add rows with a null name, which the
// reader's comparison with a key cannot take.
inline constexpr std::array<SettingField, 18> settingFields{{
    {"timeOffset", &ProjectSettings::timeOffset},
    {"frameRate", &ProjectSettings::frameRate},
    {"dropFrame", nullptr, nullptr, &ProjectSettings::dropFrame},
    {"gridDivision", &ProjectSettings::gridDivision},
    {"swingMode", nullptr, &ProjectSettings::swingMode},
    {"swingAmount", &ProjectSettings::swingAmount},
    {"playState", nullptr, &ProjectSettings::playState},
    {"playPosition", &ProjectSettings::playPosition},
    {"playRate", &ProjectSettings::playRate},
    {"editCursor", &ProjectSettings::editCursor},
    {"selectionStart", &ProjectSettings::selectionStart},
    {"selectionEnd", &ProjectSettings::selectionEnd},
    {"loopStart", &ProjectSettings::loopStart},
    {"loopEnd", &ProjectSettings::loopEnd},
    {"viewStart", &ProjectSettings::viewStart},
    {"viewEnd", &ProjectSettings::viewEnd},
    {"arrangeLeft", nullptr, &ProjectSettings::arrangeLeft},
    {"arrangeRight", nullptr, &ProjectSettings::arrangeRight},
}};
} // namespace tvrn::sim
