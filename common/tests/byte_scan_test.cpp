/*
 * Compares collectByteStops with a plain byte-by-byte search over the same texts. Each text is
 * scanned with several amounts of room, and every scan resumes at the scannedTo of the one before
 * until the end is reached. The offsets of the resumed scans are shifted back to the start of the
 * text before the two lists are compared.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "common/byte_scan.h"

namespace {

struct ScanCase {
    const char* title;
    std::string text;
    char first;
    char second;
};

// The reference answer. A byte equal to both values is noted once, which is what the scan must do
// when one value is given twice.
std::vector<std::uint32_t> plainOffsets(const ScanCase& c)
{
    std::vector<std::uint32_t> offsets;
    for (std::size_t i = 0; i < c.text.size(); ++i) {
        if (c.text[i] == c.first || c.text[i] == c.second) offsets.push_back(static_cast<std::uint32_t>(i));
    }
    return offsets;
}

// The whole text in scans with the given room each, every scan going on where the last stopped.
std::vector<std::uint32_t> scannedOffsets(const ScanCase& c, std::size_t room)
{
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> batch(room);
    const char* const begin = c.text.data();
    const char* const end = begin + c.text.size();
    // An empty text makes no call, and both lists stay empty.
    for (const char* at = begin; at < end;) {
        const ByteStops stops = collectByteStops(at, end, c.first, c.second, batch.data(), room);
        EXPECT_LE(stops.count, room);
        EXPECT_GT(stops.scannedTo, at) << "no progress";
        // The expectation above does not end the test, so this break keeps a scan that stands
        // still from looping forever.
        if (stops.scannedTo <= at) break;
        // Offsets count from where each scan began. With 100 bars and room for 16, the second scan
        // starts at byte 16, and its offset 3 means byte 19.
        for (std::size_t i = 0; i < stops.count; ++i) offsets.push_back(static_cast<std::uint32_t>(at - begin) + batch[i]);
        at = stops.scannedTo;
    }
    return offsets;
}

class ByteScan : public ::testing::TestWithParam<ScanCase> {};

// Rooms from the least to more than the text holds, so that scans end at every kind of place.
TEST_P(ByteScan, FindsEveryMatchInOrder)
{
    const ScanCase& c = GetParam();
    // The SSE2 scan takes 64 bytes at a time only with room for 64 offsets, so of these rooms only
    // 1024 reaches that loop; the smaller ones stop and resume.
    for (std::size_t room : {byteStopsMinimumRoom, byteStopsMinimumRoom + 1, std::size_t{40}, std::size_t{1024}}) {
        EXPECT_EQ(scannedOffsets(c, room), plainOffsets(c)) << "room " << room;
    }
}

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// In the case for the ends of pieces the bars fall on bytes 15, 16, 31 and 48, on both sides of
// 16-byte borders. The neighbours case uses bytes one below and one above the values sought, which
// would be reported if a carry or borrow leaked between bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ByteScan,
    ::testing::Values(ScanCase{"empty", "", '|', '\r'}, ScanCase{"no match", repeated("abcdefgh", 9), '|', '\r'},
                      ScanCase{"every byte matches", std::string(100, '|'), '|', '\r'},
                      ScanCase{"both values", repeated("ab|cd\r\nefghijklmnop|", 7), '|', '\r'},
                      ScanCase{"one value given twice", repeated("x\r\ny\rz", 11), '\r', '\r'},
                      ScanCase{"matches at the ends of pieces",
                               std::string(15, 'a') + "||" + std::string(14, 'b') + "|" + std::string(16, 'c') + "|", '|', '\r'},
                      ScanCase{"bytes with the high bit", repeated("\x7f\xff\x80|\xfe\r", 13), '\xff', '\x7f'},
                      ScanCase{"neighbours of the values", repeated("{}}|\x0c\x0e\r", 9), '|', '\r'},
                      ScanCase{"NUL bytes", std::string("a\0b\0\0|", 6) + std::string(20, '\0'), '\0', '|'}),
    [](const ::testing::TestParamInfo<ScanCase>& info) {
        std::string name;
        for (const char* p = info.param.title; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
