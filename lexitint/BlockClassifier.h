// Sorts the bytes of a text, 64 at a time, into the classes a whole re-parse steps by.
#ifndef _BLOCK_CLASSIFIER_H
#define _BLOCK_CLASSIFIER_H

#include <support/SupportDefs.h>

#include <vector>

// One bit for each byte of a block of 64 bytes, the block's first byte lowest.
struct BlockMasks
{
	uint64 stops; // delimiters and zero bytes: where a word ends
	uint64 lineFeeds;
	uint64 quotes;
	uint64 markers; // the line-comment marker's first byte
};

// What the routines look bytes up in. A byte is a stop when, for its high nibble h and low
// nibble l, stopLow[l] & stopHigh[h] is not zero; the tables come in two pairs, one for
// the high nibbles 0 to 7 and one for 8 to 15, so that any set of bytes can be told.
struct BlockClasses
{
	uint8 stopLowA[16];
	uint8 stopHighA[16];
	uint8 stopLowB[16];
	uint8 stopHighB[16];
	uint8 kinds[256]; // BlockClassifier's kind bits, for the portable routine
	int32 markerByte; // -1: no byte is looked for
};

typedef void (*classify_block_func)(const BlockClasses& classes, const char* bytes,
                                    BlockMasks& masks);

// The routines this processor can run, the fastest first; the portable one comes last.
std::vector<classify_block_func> block_classifiers();
// The routine every processor runs, one byte at a time.
void classify_portable(const BlockClasses& classes, const char* bytes, BlockMasks& masks);

// Built once from a word file's tables; classifying reads exactly the 64 bytes at bytes.
class BlockClassifier
{
public:
	enum : uint8 {
		STOP = 1,
		LINE_FEED = 2,
		QUOTE = 4,
		MARKER = 8,
	};

	// With no routine given, the fastest this processor runs.
	explicit BlockClassifier(classify_block_func routine = nullptr);

	// The bytes that end a word; the zero byte always does.
	void SetDelimiters(const bool isDelimiter[256]);
	// The byte whose places are noted as markers; -1 (or 0) for none.
	void SetMarkerByte(int32 byte);

	void Classify(const char* bytes, BlockMasks& masks) const { fClassify(fClasses, bytes, masks); }

private:
	void SetKind(int32 byte, uint8 kind, bool set);

	BlockClasses fClasses;
	classify_block_func fClassify;
};

#endif // _BLOCK_CLASSIFIER_H
