//===- platform/filters/LookupWideRows.cpp - The lookup's row loops for wide vectors ===//

#include "platform/filters/LookupWideRows.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <algorithm>

// GCC 12 warns that the placeholder operand some AVX-512 intrinsics start from
// "may be used uninitialized"; the instructions overwrite it whole.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

namespace filters::kernels {

namespace {

// The table's geometry as byte offsets: a texel is 4 bytes, a table row 2048,
// a tile 64 texels wide and 64 rows high in an 8x8 grid.
constexpr int texelShift = 2;
constexpr int rowShift = 11;
constexpr int tileRowShift = 17;   // 64 table rows
constexpr int tileColumnShift = 8; // 64 texels
constexpr int rowBytes = 1 << rowShift;

// v/255 for whole v in 0...255, rounded as a division rounds, without the
// division's long occupancy of the divider: the product with 1/255 can be one
// unit off, and the exact remainder, which a fused multiply-add gives, corrects
// it (checked for every value by the tests, which compare with the plain
// loop's division).
constexpr float reciprocal255 = 1.0f / 255.0f;

// ----- AVX2: eight pixels, one 32-bit gather per texel -----------------------

#define VELMORA_AVX2 __attribute__((target("avx2,fma")))

// Where value v falls along a tile axis, v/255·63, as the plain loop computes it,
// from the channel truncated to a whole number (and kept within 0...255, so a
// value out of range cannot send a gather outside the table).
VELMORA_AVX2 __m256 tilePosition8(__m256 channel) {
    const __m256 clamped =
        _mm256_min_ps(_mm256_max_ps(channel, _mm256_setzero_ps()), _mm256_set1_ps(255.0f));
    const __m256 whole = _mm256_round_ps(clamped, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m256 reciprocal = _mm256_set1_ps(reciprocal255);
    const __m256 estimate = _mm256_mul_ps(whole, reciprocal);
    const __m256 remainder = _mm256_fnmadd_ps(estimate, _mm256_set1_ps(255.0f), whole);
    const __m256 quotient = _mm256_fmadd_ps(remainder, reciprocal, estimate);
    return _mm256_mul_ps(quotient, _mm256_set1_ps(63.0f));
}

VELMORA_AVX2 __m256i tileStart8(__m256i index) {
    return _mm256_add_epi32(
        _mm256_slli_epi32(_mm256_srli_epi32(index, 3), tileRowShift),
        _mm256_slli_epi32(_mm256_and_si256(index, _mm256_set1_epi32(7)), tileColumnShift));
}

template <int Channel> VELMORA_AVX2 __m256 channelOf8(__m256i texels) {
    const __m256i shifted = Channel == 0 ? texels : _mm256_srli_epi32(texels, 8 * Channel);
    return _mm256_cvtepi32_ps(_mm256_and_si256(shifted, _mm256_set1_epi32(0xff)));
}

VELMORA_AVX2 __m256 mix8(__m256 from, __m256 to, __m256 weight) {
    return _mm256_add_ps(from, _mm256_mul_ps(_mm256_sub_ps(to, from), weight));
}

// The eight texels around one pixel: a tile's top and bottom rows, each its
// first and second column, for the low and the high tile.
struct Corners8 {
    __m256i lowTop0, lowTop1, lowBottom0, lowBottom1;
    __m256i highTop0, highTop1, highBottom0, highBottom1;
};

VELMORA_AVX2 __m256i gather8(const std::uint8_t* texels, __m256i offsets) {
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), offsets, 1);
}

template <int Channel>
VELMORA_AVX2 __m256 sample8(const Corners8& c, __m256 red, __m256 green, __m256 blue) {
    const __m256 lowUpper =
        mix8(channelOf8<Channel>(c.lowTop0), channelOf8<Channel>(c.lowTop1), red);
    const __m256 lowLower =
        mix8(channelOf8<Channel>(c.lowBottom0), channelOf8<Channel>(c.lowBottom1), red);
    const __m256 highUpper =
        mix8(channelOf8<Channel>(c.highTop0), channelOf8<Channel>(c.highTop1), red);
    const __m256 highLower =
        mix8(channelOf8<Channel>(c.highBottom0), channelOf8<Channel>(c.highBottom1), red);
    return mix8(mix8(lowUpper, lowLower, green), mix8(highUpper, highLower, green), blue);
}

VELMORA_AVX2 void lookupEight(const std::uint8_t* texels, __m256 intensity, float* red,
                              float* green, float* blue) {
    const __m256 r = _mm256_loadu_ps(red);
    const __m256 g = _mm256_loadu_ps(green);
    const __m256 b = _mm256_loadu_ps(blue);
    const __m256 rPosition = tilePosition8(r);
    const __m256 gPosition = tilePosition8(g);
    const __m256 bPosition = tilePosition8(b);
    const __m256i rTexel = _mm256_cvttps_epi32(rPosition);
    const __m256i gTexel = _mm256_cvttps_epi32(gPosition);
    const __m256i lowTile = _mm256_cvttps_epi32(bPosition);
    const __m256 rWeight = _mm256_sub_ps(rPosition, _mm256_cvtepi32_ps(rTexel));
    const __m256 gWeight = _mm256_sub_ps(gPosition, _mm256_cvtepi32_ps(gTexel));
    const __m256 bWeight = _mm256_sub_ps(bPosition, _mm256_cvtepi32_ps(lowTile));
    // ⌈n⌉: the next tile only where n is not whole.
    const __m256i between =
        _mm256_castps_si256(_mm256_cmp_ps(bWeight, _mm256_setzero_ps(), _CMP_GT_OQ));
    const __m256i highTile = _mm256_sub_epi32(lowTile, between);
    const __m256i inTile = _mm256_add_epi32(_mm256_slli_epi32(gTexel, rowShift),
                                            _mm256_slli_epi32(rTexel, texelShift));
    const __m256i low = _mm256_add_epi32(tileStart8(lowTile), inTile);
    const __m256i high = _mm256_add_epi32(tileStart8(highTile), inTile);
    const __m256i nextTexel = _mm256_set1_epi32(1 << texelShift);
    const __m256i nextRow = _mm256_set1_epi32(rowBytes);
    const __m256i lowBottom = _mm256_add_epi32(low, nextRow);
    const __m256i highBottom = _mm256_add_epi32(high, nextRow);
    const Corners8 corners{
        gather8(texels, low),        gather8(texels, _mm256_add_epi32(low, nextTexel)),
        gather8(texels, lowBottom),  gather8(texels, _mm256_add_epi32(lowBottom, nextTexel)),
        gather8(texels, high),       gather8(texels, _mm256_add_epi32(high, nextTexel)),
        gather8(texels, highBottom), gather8(texels, _mm256_add_epi32(highBottom, nextTexel)),
    };
    // The table's bytes are blue, green, red, alpha.
    _mm256_storeu_ps(red, mix8(r, sample8<2>(corners, rWeight, gWeight, bWeight), intensity));
    _mm256_storeu_ps(green, mix8(g, sample8<1>(corners, rWeight, gWeight, bWeight), intensity));
    _mm256_storeu_ps(blue, mix8(b, sample8<0>(corners, rWeight, gWeight, bWeight), intensity));
}

VELMORA_AVX2 void lookupRowsAvx2(const std::uint8_t* texels, float intensity, PixelRow& row) {
    constexpr int lanes = 8;
    const __m256 mix = _mm256_set1_ps(intensity);
    const int width = row.width;
    int x = 0;
    for (; x + lanes <= width; x += lanes)
        lookupEight(texels, mix, row.red + x, row.green + x, row.blue + x);
    if (x == width)
        return;
    // The last few pixels through a full vector of copies.
    alignas(32) float red[lanes] = {};
    alignas(32) float green[lanes] = {};
    alignas(32) float blue[lanes] = {};
    const auto rest = static_cast<std::size_t>(width - x);
    std::copy_n(row.red + x, rest, red);
    std::copy_n(row.green + x, rest, green);
    std::copy_n(row.blue + x, rest, blue);
    lookupEight(texels, mix, red, green, blue);
    std::copy_n(red, rest, row.red + x);
    std::copy_n(green, rest, row.green + x);
    std::copy_n(blue, rest, row.blue + x);
}

// ----- AVX-512: sixteen pixels, one 64-bit gather per pair of texels ---------

// Each pixel's two neighbouring texels along red are adjacent in the table, so
// one 64-bit gather fetches both; byte permutes then pull each channel apart.
#define VELMORA_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi,fma")))

VELMORA_AVX512 __m512 tilePosition16(__m512 channel) {
    const __m512 clamped =
        _mm512_min_ps(_mm512_max_ps(channel, _mm512_setzero_ps()), _mm512_set1_ps(255.0f));
    const __m512 whole = _mm512_roundscale_ps(clamped, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const __m512 reciprocal = _mm512_set1_ps(reciprocal255);
    const __m512 estimate = _mm512_mul_ps(whole, reciprocal);
    const __m512 remainder = _mm512_fnmadd_ps(estimate, _mm512_set1_ps(255.0f), whole);
    const __m512 quotient = _mm512_fmadd_ps(remainder, reciprocal, estimate);
    return _mm512_mul_ps(quotient, _mm512_set1_ps(63.0f));
}

VELMORA_AVX512 __m512i tileStart16(__m512i index) {
    return _mm512_add_epi32(
        _mm512_slli_epi32(_mm512_srli_epi32(index, 3), tileRowShift),
        _mm512_slli_epi32(_mm512_and_si512(index, _mm512_set1_epi32(7)), tileColumnShift));
}

VELMORA_AVX512 __m512 mix16(__m512 from, __m512 to, __m512 weight) {
    return _mm512_add_ps(from, _mm512_mul_ps(_mm512_sub_ps(to, from), weight));
}

// Both texels of a row pair for sixteen pixels: 64-bit lanes, pixels 0-7 in
// `first`, 8-15 in `second`, each lane a pixel's first texel then its second.
struct TexelPairs16 {
    __m512i first;
    __m512i second;
};

VELMORA_AVX512 TexelPairs16 gatherPairs16(const std::uint8_t* texels, __m512i offsets) {
    return {_mm512_i32gather_epi64(_mm512_castsi512_si256(offsets), texels, 1),
            _mm512_i32gather_epi64(_mm512_extracti64x4_epi64(offsets, 1), texels, 1)};
}

// Byte `Byte` (0...7) of every pixel's texel pair, one pixel per 32-bit lane,
// as the float 2^23 + byte: lane i takes byte 8i + Byte of the pair (of
// `second` past the eighth pixel) into the low byte of 0x4b000000, which the
// selector itself carries and the permute keeps, so no conversion is needed.
constexpr float byteFloatOffset = 8388608.0f; // 2^23

template <int Byte> VELMORA_AVX512 __m512 offsetByteOfPairs16(const TexelPairs16& pairs) {
    const __m512i selector = _mm512_add_epi32(
        _mm512_setr_epi32(0, 8, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120),
        _mm512_set1_epi32(0x4b000000 + Byte));
    constexpr __mmask64 lowBytes = 0x1111111111111111ull;
    return _mm512_castsi512_ps(
        _mm512_mask2_permutex2var_epi8(pairs.first, selector, lowBytes, pairs.second));
}

// A pixel's first texel mixed towards its second: both carry the same offset,
// so their difference is exact, and only the first needs it taken off.
template <int Channel> VELMORA_AVX512 __m512 mixPair16(const TexelPairs16& pairs, __m512 weight) {
    const __m512 first = offsetByteOfPairs16<Channel>(pairs);
    const __m512 second = offsetByteOfPairs16<Channel + 4>(pairs);
    return _mm512_add_ps(_mm512_sub_ps(first, _mm512_set1_ps(byteFloatOffset)),
                         _mm512_mul_ps(_mm512_sub_ps(second, first), weight));
}

struct Corners16 {
    TexelPairs16 lowTop, lowBottom, highTop, highBottom;
};

template <int Channel>
VELMORA_AVX512 __m512 sample16(const Corners16& c, __m512 red, __m512 green, __m512 blue) {
    const __m512 low =
        mix16(mixPair16<Channel>(c.lowTop, red), mixPair16<Channel>(c.lowBottom, red), green);
    const __m512 high =
        mix16(mixPair16<Channel>(c.highTop, red), mixPair16<Channel>(c.highBottom, red), green);
    return mix16(low, high, blue);
}

VELMORA_AVX512 void lookupRowsAvx512(const std::uint8_t* texels, float intensity, PixelRow& row) {
    constexpr int lanes = 16;
    const __m512 mix = _mm512_set1_ps(intensity);
    const __m512i nextRow = _mm512_set1_epi32(rowBytes);
    const int width = row.width;
    for (int x = 0; x < width; x += lanes) {
        const int count = std::min(lanes, width - x);
        const auto live = static_cast<__mmask16>((1u << count) - 1);
        const __m512 r = _mm512_maskz_loadu_ps(live, row.red + x);
        const __m512 g = _mm512_maskz_loadu_ps(live, row.green + x);
        const __m512 b = _mm512_maskz_loadu_ps(live, row.blue + x);
        const __m512 rPosition = tilePosition16(r);
        const __m512 gPosition = tilePosition16(g);
        const __m512 bPosition = tilePosition16(b);
        const __m512i rTexel = _mm512_cvttps_epi32(rPosition);
        const __m512i gTexel = _mm512_cvttps_epi32(gPosition);
        const __m512i lowTile = _mm512_cvttps_epi32(bPosition);
        const __m512 rWeight = _mm512_sub_ps(rPosition, _mm512_cvtepi32_ps(rTexel));
        const __m512 gWeight = _mm512_sub_ps(gPosition, _mm512_cvtepi32_ps(gTexel));
        const __m512 bWeight = _mm512_sub_ps(bPosition, _mm512_cvtepi32_ps(lowTile));
        // ⌈n⌉: the next tile only where n is not whole.
        const __mmask16 between = _mm512_cmp_ps_mask(bWeight, _mm512_setzero_ps(), _CMP_GT_OQ);
        const __m512i highTile =
            _mm512_mask_add_epi32(lowTile, between, lowTile, _mm512_set1_epi32(1));
        const __m512i inTile = _mm512_add_epi32(_mm512_slli_epi32(gTexel, rowShift),
                                                _mm512_slli_epi32(rTexel, texelShift));
        const __m512i low = _mm512_add_epi32(tileStart16(lowTile), inTile);
        const __m512i high = _mm512_add_epi32(tileStart16(highTile), inTile);
        const Corners16 corners{
            gatherPairs16(texels, low),
            gatherPairs16(texels, _mm512_add_epi32(low, nextRow)),
            gatherPairs16(texels, high),
            gatherPairs16(texels, _mm512_add_epi32(high, nextRow)),
        };
        // The table's bytes are blue, green, red, alpha.
        _mm512_mask_storeu_ps(row.red + x, live,
                              mix16(r, sample16<2>(corners, rWeight, gWeight, bWeight), mix));
        _mm512_mask_storeu_ps(row.green + x, live,
                              mix16(g, sample16<1>(corners, rWeight, gWeight, bWeight), mix));
        _mm512_mask_storeu_ps(row.blue + x, live,
                              mix16(b, sample16<0>(corners, rWeight, gWeight, bWeight), mix));
    }
}

} // namespace

LookupRowLoop avx2LookupRows() {
    const bool present = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return present ? lookupRowsAvx2 : nullptr;
}

LookupRowLoop avx512LookupRows() {
    const bool present = __builtin_cpu_supports("fma") && __builtin_cpu_supports("avx512f") &&
                         __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    return present ? lookupRowsAvx512 : nullptr;
}

} // namespace filters::kernels

#else

namespace filters::kernels {

LookupRowLoop avx2LookupRows() {
    return nullptr;
}

LookupRowLoop avx512LookupRows() {
    return nullptr;
}

} // namespace filters::kernels

#endif
