#include <gtest/gtest.h>

#include "mxf_exporter/exporter/MemoryStream.h"

using vantrel::exporter::MemoryStream;

TEST(MemoryStream, ReservesAtLeast4096Bytes) {
    EXPECT_EQ(MemoryStream(0).Capacity(), 4096u);
    EXPECT_EQ(MemoryStream(4097).Capacity(), 4097u);
}
