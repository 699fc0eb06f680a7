// The block classifier's routine for x86 processors with SSSE3: sixteen bytes at a time,
// each looked up by its two nibbles.
#include "BlockClassifier.h"

#include <cpuid.h>
#include <immintrin.h>

__attribute__((target("ssse3"))) static void
classify_ssse3(const BlockClasses& classes, const char* bytes, BlockMasks& masks)
{
	const __m128i lowA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(classes.stopLowA));
	const __m128i highA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(classes.stopHighA));
	const __m128i lowB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(classes.stopLowB));
	const __m128i highB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(classes.stopHighB));
	const __m128i nibble = _mm_set1_epi8(0x0f);
	const __m128i zero = _mm_setzero_si128();
	const __m128i lineFeed = _mm_set1_epi8('\n');
	const __m128i quote = _mm_set1_epi8('"');
	// With no marker, a byte no text holds before its end: the zero byte stops every scan.
	const __m128i marker = _mm_set1_epi8(char(classes.markerByte >= 0 ? classes.markerByte : 0));
	const bool markers = classes.markerByte > 0;

	uint64 stops = 0;
	uint64 lineFeeds = 0;
	uint64 quotes = 0;
	uint64 markerBits = 0;
	for (int part = 0; part < 4; part++) {
		__m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
		__m128i low = _mm_and_si128(chunk, nibble);
		__m128i high = _mm_and_si128(_mm_srli_epi16(chunk, 4), nibble);
		__m128i inA = _mm_and_si128(_mm_shuffle_epi8(lowA, low), _mm_shuffle_epi8(highA, high));
		__m128i inB = _mm_and_si128(_mm_shuffle_epi8(lowB, low), _mm_shuffle_epi8(highB, high));
		uint32 none = uint32(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(inA, inB), zero)));
		int shift = 16 * part;
		stops |= uint64(~none & 0xffff) << shift;
		lineFeeds |= uint64(uint32(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lineFeed)))) << shift;
		quotes |= uint64(uint32(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, quote)))) << shift;
		if (markers) {
			markerBits |= uint64(uint32(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, marker)))) << shift;
		}
	}
	masks = BlockMasks{stops, lineFeeds, quotes, markerBits};
}

std::vector<classify_block_func>
block_classifiers()
{
	// One question to the processor, asked here: the compiler's own feature test links a
	// routine into the image that asks it many at every load.
	unsigned int eax, ebx, ecx, edx;
	std::vector<classify_block_func> routines;
	if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_SSSE3) != 0)
		routines.push_back(classify_ssse3);
	routines.push_back(classify_portable);
	return routines;
}
