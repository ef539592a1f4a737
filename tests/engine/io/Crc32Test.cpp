#include <gtest/gtest.h>

#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "Crc32.h"

namespace crc32test {

// The folded CRC gives zlib's value for every size around the block and
// lane boundaries, at any alignment, and for long runs of one byte value.
TEST(Crc32, MatchesZlib)
{
    std::mt19937 random(53);
    std::vector<unsigned char> bytes(70000);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    const std::vector<unsigned char> zeros(5000, 0), ones(5000, 0xFF);

    struct Case {
        const std::vector<unsigned char>* source;
        size_t offset;
    };
    const Case cases[] = {{&bytes, 0}, {&bytes, 1}, {&bytes, 13}, {&zeros, 0}, {&ones, 3}};
    for (const Case& c : cases)
        for (size_t size = 0; size < 400; ++size) {
            const unsigned char* p = c.source->data() + c.offset;
            ASSERT_EQ(zoz::io::crc32Of(p, size), crc32(0, p, uInt(size))) << "size " << size << " offset " << c.offset;
        }
    for (size_t size : {4095u, 4096u, 65536u, 69977u}) {
        const unsigned char* p = bytes.data() + 7;
        EXPECT_EQ(zoz::io::crc32Of(p, size), crc32(0, p, uInt(size))) << "size " << size;
    }
}

} // namespace crc32test
