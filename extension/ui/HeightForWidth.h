#pragma once

namespace tvrn::ui
{
// Content whose height follows from the width it is given (wrapped text, reflowing rows).
class HeightForWidth
{
public:
    virtual ~HeightForWidth() = default;
    virtual int heightForWidth(int width) const = 0;
};
} // namespace tvrn::ui
