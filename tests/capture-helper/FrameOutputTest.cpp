#include "FrameOutput.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#if defined(__GLIBC__)
namespace tvrn
{
namespace
{
// Each write the stream makes to what lies below it.
ssize_t recordWrite(void* cookie, const char* bytes, size_t length)
{
    static_cast<std::vector<std::vector<char>>*>(cookie)->emplace_back(bytes, bytes + length);
    return static_cast<ssize_t>(length);
}

TEST(FrameOutputTest, EachFrameLeavesInOneWriteWhateverItsSize)
{
    std::vector<std::vector<char>> writes;
    auto* stream = fopencookie(&writes, "w", {nullptr, recordWrite, nullptr, nullptr});
    ASSERT_NE(stream, nullptr);
    FrameOutput out(stream);

    // A usual block, one just over a page, a second of 48 kHz stereo float; a stream's buffer is a few kB.
    const std::vector<std::size_t> lengths{3096, 4120, 384024, 0};
    for (const auto length : lengths)
    {
        const std::vector<std::uint8_t> payload(length, 0x5a);
        out.frame(output::FrameType::audio, payload.data(), payload.size());
    }
    std::fclose(stream);

    ASSERT_EQ(writes.size(), lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i)
    {
        EXPECT_EQ(writes[i].size(), FrameEncoder::headerSize + lengths[i]) << "frame " << i;
        EXPECT_EQ(std::string(writes[i].data(), 4), "TVRA");
    }
}
} // namespace
} // namespace tvrn
#endif
