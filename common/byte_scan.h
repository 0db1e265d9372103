#pragma once
// Finding every byte of one or two values in a text, many bytes at a time and without a call per
// byte found: the data-file reader's field and line ends, the list box's line starts. Sits below
// every module, controls included, so that it may be shared by all of them.

#include <cstddef>
#include <cstdint>

// A scan needs room for at least this many offsets, so that it always gets on.
constexpr std::size_t byteStopsMinimumRoom = 16;

struct ByteStops {
    const char* scannedTo;  // every match before this is among the offsets; end when all was scanned
    std::size_t count;      // how many offsets were written
};

// Writes, in order, the offsets from `from` of the bytes in [from, end) that equal `first` or
// `second` (the same value twice finds one), at most `room` of them (room >= byteStopsMinimumRoom).
// When the room runs out first, scannedTo says where to go on.
ByteStops collectByteStops(const char* from, const char* end, char first, char second, std::uint32_t* offsets,
                           std::size_t room);
