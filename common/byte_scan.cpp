#include "common/byte_scan.h"

#include <cstring>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the word-at-a-time byte scan expects little-endian words"
#endif

// Three ways to scan: SSE2 where the compiler may always use it (every x86-64 build), SSE2 chosen at
// run time where the 32-bit build may meet a processor without it, and a machine word at a time
// everywhere else. VIEWER_WORD_SCAN forces the word scan of the 32-bit build, so that it can be fuzzed.
#if defined(VIEWER_WORD_SCAN)
#define VIEWER_SCAN_WORDS_ONLY 1
#elif defined(__SSE2__)
#define VIEWER_SCAN_SSE2_ALWAYS 1
#elif defined(__i386__)
#define VIEWER_SCAN_SSE2_IF_PRESENT 1
#else
#define VIEWER_SCAN_WORDS_ONLY 1
#endif

#if !defined(VIEWER_SCAN_WORDS_ONLY)
#include <emmintrin.h>
#endif
#if defined(VIEWER_SCAN_SSE2_IF_PRESENT)
#include <cpuid.h>
#endif

namespace {

// Offsets are written a chunk's worth at a time, as many as a chunk can hold at most.
template <std::size_t chunk>
bool roomForChunk(std::size_t count, std::size_t room)
{
    return room - count >= chunk;
}

// The bytes left after the last whole chunk, one at a time.
ByteStops scanTail(const char* from, const char* at, const char* end, char first, char second,
                   std::uint32_t* offsets, std::size_t count, std::size_t room)
{
    for (; at < end && count < room; ++at) {
        if (*at == first || *at == second) offsets[count++] = static_cast<std::uint32_t>(at - from);
    }
    return {at, count};
}

#if defined(VIEWER_SCAN_WORDS_ONLY) || defined(VIEWER_SCAN_SSE2_IF_PRESENT)
#if defined(VIEWER_WORD_SCAN)
using Word = std::uint32_t;  // as in the 32-bit build, whatever the fuzzer's machine
#else
using Word = std::uintptr_t;
#endif
constexpr Word everyByteLow = ~Word{0} / 0xFF;
constexpr Word lowSevenBits = everyByteLow * 0x7F;

// The high bit of exactly those bytes of word that are zero (no borrow reaches another byte).
constexpr Word zeroBytes(Word word)
{
    return ~(((word & lowSevenBits) + lowSevenBits) | word | lowSevenBits);
}

unsigned lowestMarkedByte(Word marks)
{
    if constexpr (sizeof(Word) == sizeof(unsigned long long)) {
        return static_cast<unsigned>(__builtin_ctzll(marks)) / 8;
    } else {
        return static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(marks))) / 8;
    }
}

ByteStops collectWithWords(const char* from, const char* end, char first, char second, std::uint32_t* offsets,
                           std::size_t room)
{
    const Word firsts = everyByteLow * static_cast<unsigned char>(first);
    const Word seconds = everyByteLow * static_cast<unsigned char>(second);
    const char* at = from;
    std::size_t count = 0;
    while (static_cast<std::size_t>(end - at) >= sizeof(Word) && roomForChunk<sizeof(Word)>(count, room)) {
        Word word;
        std::memcpy(&word, at, sizeof word);
        Word marks = zeroBytes(word ^ firsts) | zeroBytes(word ^ seconds);
        const auto base = static_cast<std::uint32_t>(at - from);
        while (marks != 0) {
            offsets[count++] = base + lowestMarkedByte(marks);
            marks &= marks - 1;
        }
        at += sizeof word;
    }
    return scanTail(from, at, end, first, second, offsets, count, room);
}
#endif

#if !defined(VIEWER_SCAN_WORDS_ONLY)
constexpr std::size_t sse2Chunk = sizeof(__m128i);

// Code that may use SSE2 where the build cannot take it for granted.
#if defined(VIEWER_SCAN_SSE2_IF_PRESENT)
#define VIEWER_SSE2_CODE __attribute__((target("sse2")))
#else
#define VIEWER_SSE2_CODE
#endif

VIEWER_SSE2_CODE inline __m128i matchesAt(const char* chunk, __m128i firsts, __m128i seconds)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk));
    return _mm_or_si128(_mm_cmpeq_epi8(bytes, firsts), _mm_cmpeq_epi8(bytes, seconds));
}

VIEWER_SSE2_CODE inline std::size_t collectMatches(__m128i matches, std::uint32_t base, std::uint32_t* offsets,
                                                    std::size_t count)
{
    auto marks = static_cast<unsigned>(_mm_movemask_epi8(matches));
    while (marks != 0) {
        offsets[count++] = base + static_cast<std::uint32_t>(__builtin_ctz(marks));
        marks &= marks - 1;
    }
    return count;
}

VIEWER_SSE2_CODE inline std::uint32_t pieceMarks(__m128i matches)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(matches));
}

// The offsets of the set bits of marks (two pieces' worth). The first is written whether there is
// one or not (one slot past the last at most) and counted without a branch: a stretch of a data
// file mostly holds one mark or none, and a branch on which would mispredict.
inline std::size_t writeMarks(std::uint32_t marks, std::uint32_t base, std::uint32_t* offsets, std::size_t count)
{
    constexpr std::uint32_t noMark = 1u << 31;  // stands for a missing mark; its slot is written over
    offsets[count] = base + static_cast<std::uint32_t>(__builtin_ctz(marks | noMark));
    count += marks != 0 ? 1 : 0;
    marks &= marks - 1;
    while (marks != 0) {
        offsets[count++] = base + static_cast<std::uint32_t>(__builtin_ctz(marks));
        marks &= marks - 1;
    }
    return count;
}

VIEWER_SSE2_CODE ByteStops collectWithSse2(const char* from, const char* end, char first, char second,
                                           std::uint32_t* offsets, std::size_t room)
{
    const __m128i firsts = _mm_set1_epi8(first);
    const __m128i seconds = _mm_set1_epi8(second);
    const char* at = from;
    std::size_t count = 0;
    // Four pieces at a time, so that a stretch without matches costs one test for all four.
    constexpr std::size_t group = 4 * sse2Chunk;
    while (static_cast<std::size_t>(end - at) >= group && roomForChunk<group>(count, room)) {
        const __m128i m0 = matchesAt(at, firsts, seconds);
        const __m128i m1 = matchesAt(at + sse2Chunk, firsts, seconds);
        const __m128i m2 = matchesAt(at + 2 * sse2Chunk, firsts, seconds);
        const __m128i m3 = matchesAt(at + 3 * sse2Chunk, firsts, seconds);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(m0, m1), _mm_or_si128(m2, m3))) != 0) {
            const auto base = static_cast<std::uint32_t>(at - from);
            count = writeMarks(pieceMarks(m0) | pieceMarks(m1) << sse2Chunk, base, offsets, count);
            count = writeMarks(pieceMarks(m2) | pieceMarks(m3) << sse2Chunk, base + 2 * sse2Chunk, offsets, count);
        }
        at += group;
    }
    while (static_cast<std::size_t>(end - at) >= sse2Chunk && roomForChunk<sse2Chunk>(count, room)) {
        count = collectMatches(matchesAt(at, firsts, seconds), static_cast<std::uint32_t>(at - from), offsets, count);
        at += sse2Chunk;
    }
    return scanTail(from, at, end, first, second, offsets, count, room);
}
#endif

#if defined(VIEWER_SCAN_SSE2_IF_PRESENT)
bool processorHasSse2()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE2) != 0;
}

// Asked once: the answer does not change while the program runs.
const bool sse2Present = processorHasSse2();
#endif

}  // namespace

ByteStops collectByteStops(const char* from, const char* end, char first, char second, std::uint32_t* offsets,
                           std::size_t room)
{
#if defined(VIEWER_SCAN_SSE2_ALWAYS)
    return collectWithSse2(from, end, first, second, offsets, room);
#elif defined(VIEWER_SCAN_SSE2_IF_PRESENT)
    return sse2Present ? collectWithSse2(from, end, first, second, offsets, room)
                       : collectWithWords(from, end, first, second, offsets, room);
#else
    return collectWithWords(from, end, first, second, offsets, room);
#endif
}
