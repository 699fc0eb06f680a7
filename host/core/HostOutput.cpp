// The host's buffered writer to its own output.
#include "HostOutput.h"

#include <charconv>
#include <cstring>
#include <unistd.h>

static const size_t BUFFER_SIZE = 1 << 16;

HostOutput::HostOutput(int descriptor)
    : fDescriptor(descriptor), fBuffer(BUFFER_SIZE), fLength(0), fStatus(B_OK)
{
}

HostOutput::~HostOutput()
{
	Flush();
}

void
HostOutput::_WriteLarge(const char* data, size_t length)
{
	_Drain();
	// A block as large as the buffer goes straight out rather than through it.
	if (length >= fBuffer.size()) {
		_WriteOut(data, length);
		return;
	}
	memcpy(fBuffer.data(), data, length);
	fLength = length;
}

void
HostOutput::WriteDecimal(int64 value)
{
	char digits[24];
	std::to_chars_result result = std::to_chars(digits, digits + sizeof(digits), value);
	Write(digits, result.ptr - digits);
}

void
HostOutput::WriteEscaped(std::string_view text)
{
	for (char character : text) {
		uint8 byte = character;
		if (byte >= 0x20 && byte != 0x7f && byte != '\\') {
			WriteChar(character);
			continue;
		}
		WriteChar('\\');
		switch (byte) {
		case '\\':
			WriteChar('\\');
			break;
		case '\t':
			WriteChar('t');
			break;
		case '\n':
			WriteChar('n');
			break;
		case '\r':
			WriteChar('r');
			break;
		default:
			WriteChar('x');
			WriteHexByte(byte);
		}
	}
}

void
HostOutput::WriteHexByte(uint8 value)
{
	static const char HEX_DIGITS[] = "0123456789abcdef";
	WriteChar(HEX_DIGITS[value >> 4]);
	WriteChar(HEX_DIGITS[value & 0xf]);
}

status_t
HostOutput::Flush()
{
	_Drain();
	return fStatus;
}

void
HostOutput::_Drain()
{
	size_t length = fLength;
	fLength = 0;
	_WriteOut(fBuffer.data(), length);
}

void
HostOutput::_WriteOut(const char* data, size_t length)
{
	while (length > 0 && fStatus == B_OK) {
		ssize_t written = write(fDescriptor, data, length);
		if (written < 0) {
			if (errno == EINTR)
				continue;
			fStatus = status_from_errno(errno);
			break;
		}
		data += written;
		length -= written;
	}
}
