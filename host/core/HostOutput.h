// The host's own output: a buffered writer to the descriptor that was standard output at start.
#ifndef _HOST_OUTPUT_H
#define _HOST_OUTPUT_H

#include <support/SupportDefs.h>

#include <cstring>
#include <memory>
#include <string_view>

// Used by one thread at a time. Writes are collected and passed to the descriptor in large
// blocks; the first failed write is kept and later writes are dropped, so that a command can
// check once, at the end, whether its output arrived. A writer made without a descriptor
// keeps everything in memory instead, for a piece of output made on another thread and
// passed on whole.
class HostOutput
{
public:
	explicit HostOutput(int descriptor);
	HostOutput();
	~HostOutput();

	HostOutput(const HostOutput&) = delete;
	HostOutput& operator=(const HostOutput&) = delete;

	void Write(const char* data, size_t length)
	{
		// Most writes are a word or a tag: copied here, without a call.
		if (length <= fCapacity - fLength) {
			memcpy(fBuffer.get() + fLength, data, length);
			fLength += length;
		} else
			_WriteLarge(data, length);
	}
	void Write(std::string_view text) { Write(text.data(), text.size()); }
	// The first length bytes (at most BLOCK_BYTES) of data, from which BLOCK_BYTES bytes can
	// be read: copied as one block of fixed size, which costs no call for the short pieces
	// between a document's tags.
	static constexpr size_t BLOCK_BYTES = 32;
	void WriteFromBlock(const char* data, size_t length)
	{
		if (length <= BLOCK_BYTES && BLOCK_BYTES <= fCapacity - fLength) {
			memcpy(fBuffer.get() + fLength, data, BLOCK_BYTES);
			fLength += length;
		} else
			Write(data, length);
	}
	void WriteChar(char character)
	{
		if (fLength == fCapacity)
			_Drain();
		fBuffer[fLength++] = character;
	}
	void WriteDecimal(int64 value);
	// The text with control bytes and backslashes written as C escapes (\r, \x1b), so
	// that a name or a path from outside cannot break a line of output or reach the terminal.
	void WriteEscaped(std::string_view text);

	// Whether the byte at index belongs to a C1 control that a terminal would act on: a
	// C2 byte followed by 0x80 to 0x9f (the UTF-8 form), or a byte from 0x80 to 0x9f that
	// is no part of a valid UTF-8 character (which an 8-bit terminal takes as the control).
	static bool IsC1Control(std::string_view text, size_t index);
	// Two lower-case hex digits per byte.
	void WriteHexByte(uint8 value);

	// Passes everything buffered to the descriptor; B_OK or the first write error.
	status_t Flush();
	status_t Status() const { return fStatus; }

	// Without a descriptor: what was written since the last Clear(), which forgets it and
	// keeps the memory for the next piece.
	std::string_view Kept() const { return std::string_view(fBuffer.get(), fLength); }
	void Clear() { fLength = 0; }
	// Without a descriptor: room for capacity bytes in all, with its pages mapped in.
	void Reserve(size_t capacity);

private:
	void _Grow(size_t capacity);
	void _WriteLarge(const char* data, size_t length);
	void _Drain();
	void _WriteOut(const char* data, size_t length);

	int fDescriptor; // -1: kept in memory
	// Left uncleared: a short output touches only the pages it fills.
	std::unique_ptr<char[]> fBuffer;
	size_t fCapacity;
	size_t fLength;
	status_t fStatus;
};

#endif // _HOST_OUTPUT_H
