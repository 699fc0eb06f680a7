// Fuzzes reading a flattened message from arbitrary bytes: never a crash, and a message that
// reads writes back exactly the bytes it was read from.
#include <app/Message.h>
#include <support/DataIO.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A stream over the fuzzer's bytes that hands them out in small pieces, as a file or a pipe
// may, so that the reader's piecewise path is fuzzed too.
class ChoppyInput : public BDataIO
{
public:
	ChoppyInput(const uint8_t* data, size_t size) : fData(data), fSize(size), fOffset(0) {}

	ssize_t Read(void* buffer, size_t size) override
	{
		size_t piece = size < 7 ? size : 7;
		if (piece > fSize - fOffset)
			piece = fSize - fOffset;
		memcpy(buffer, fData + fOffset, piece);
		fOffset += piece;
		return ssize_t(piece);
	}
	ssize_t Write(const void*, size_t) override { return B_NOT_ALLOWED; }

private:
	const uint8_t* fData;
	size_t fSize;
	size_t fOffset;
};

[[noreturn]] void
Fail(const char* what)
{
	fprintf(stderr, "%s\n", what);
	abort();
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// The buffer is copied so that a read past its end is a read past an allocation.
	std::vector<char> bytes(data, data + size);
	BMessage message;
	status_t status = message.Unflatten(bytes.data(), ssize_t(bytes.size()));

	BMessage streamed;
	ChoppyInput input(data, size);
	status_t streamStatus = streamed.Unflatten(&input);
	if ((status == B_OK) != (streamStatus == B_OK))
		Fail("the buffer and the stream disagree on whether the bytes hold a message");
	if (status != B_OK)
		return 0;

	ssize_t flatSize = message.FlattenedSize();
	if (flatSize <= 0 || size_t(flatSize) > size)
		Fail("a message that was read has a size beyond the bytes it came from");
	std::vector<char> again(size_t(flatSize), '\0');
	if (message.Flatten(again.data(), flatSize) != B_OK)
		Fail("a message that was read cannot be written");
	// What follows the message is not part of it and is ignored by the reader.
	if (memcmp(again.data(), data, size_t(flatSize)) != 0)
		Fail("a message that was read writes other bytes than it was read from");

	std::vector<char> fromStream(size_t(streamed.FlattenedSize()), '\0');
	if (streamed.Flatten(fromStream.data(), ssize_t(fromStream.size())) != B_OK ||
	    fromStream != again)
		Fail("the message read from the stream differs from the one read from the buffer");
	return 0;
}
