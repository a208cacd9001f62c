#pragma once
// The product wordmark, compiled into the module (cmake/EmbedFile.cmake).

namespace tvrn::resources
{
extern const unsigned char tavrinWordmark[];
extern const int tavrinWordmarkSize;
} // namespace tvrn::resources
