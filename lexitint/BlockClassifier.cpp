// Sorts the bytes of a text, 64 at a time, into the classes a whole re-parse steps by.
#include "BlockClassifier.h"

#include <cstring>

// Turns 64 bytes into four masks by table lookup, and maintains the tables. The setters go through
// SetKind, which updates the nibble tables along with kinds whenever a stop changes. The nibble
// tables match nothing until SetDelimiters fills their high halves, so call it before Classify.
void
classify_portable(const BlockClasses& classes, const char* bytes, BlockMasks& masks)
{
	uint64 stops = 0;
	uint64 lineFeeds = 0;
	uint64 quotes = 0;
	uint64 markers = 0;
	for (int index = 0; index < 64; index++) {
		// Held in 64 bits so that the shifts can reach index 63.
		uint64 kind = classes.kinds[static_cast<unsigned char>(bytes[index])];
		stops |= (kind & BlockClassifier::STOP) << index;
		lineFeeds |= ((kind >> 1) & 1) << index;
		quotes |= ((kind >> 2) & 1) << index;
		markers |= ((kind >> 3) & 1) << index;
	}
	masks = BlockMasks{stops, lineFeeds, quotes, markers};
}

BlockClassifier::BlockClassifier(classify_block_func routine)
{
	memset(&fClasses, 0, sizeof(fClasses));
	fClasses.markerByte = -1;
	SetKind('\n', LINE_FEED, true);
	SetKind('"', QUOTE, true);
	SetKind(0, STOP, true);
	// Chosen once per process; colorers may be made on several threads.
	static const classify_block_func fastest = block_classifiers().front();
	fClassify = routine != nullptr ? routine : fastest;
}

void
BlockClassifier::SetKind(int32 byte, uint8 kind, bool set)
{
	if (set)
		fClasses.kinds[byte] |= kind;
	else
		fClasses.kinds[byte] &= uint8(~kind);
	if (kind != STOP)
		return;
	// For ',' (0x2c) high is 2 and low is 12, so bit 2 of stopLowA[12] changes; 0xac changes the
	// same bit of stopLowB[12].
	int32 high = byte >> 4;
	int32 low = byte & 15;
	uint8* lowTable = high < 8 ? fClasses.stopLowA : fClasses.stopLowB;
	uint8 bit = uint8(1 << (high & 7));
	if (set)
		lowTable[low] |= bit;
	else
		lowTable[low] &= uint8(~bit);
}

void
BlockClassifier::SetDelimiters(const bool isDelimiter[256])
{
	// Starts at 1, so that isDelimiter[0] cannot clear the stop the constructor set.
	for (int32 byte = 1; byte < 256; byte++)
		SetKind(byte, STOP, isDelimiter[byte]);
	for (int32 high = 0; high < 16; high++) {
		fClasses.stopHighA[high] = high < 8 ? uint8(1 << high) : 0;
		fClasses.stopHighB[high] = high < 8 ? 0 : uint8(1 << (high - 8));
	}
}

void
BlockClassifier::SetMarkerByte(int32 byte)
{
	// The old marker's bit goes first, or both bytes would be reported.
	if (fClasses.markerByte >= 0)
		SetKind(fClasses.markerByte, MARKER, false);
	// No text holds a zero byte before its end.
	fClasses.markerByte = byte > 0 && byte < 256 ? byte : -1;
	if (fClasses.markerByte >= 0)
		SetKind(fClasses.markerByte, MARKER, true);
}
