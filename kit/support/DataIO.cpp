// BPositionIO's default stream operations, built on the positioned ones.
#include <support/DataIO.h>

#include <cstdio>

ssize_t
BPositionIO::Read(void* buffer, size_t size)
{
	off_t position = Position();
	if (position < 0)
		return (ssize_t)position;
	ssize_t result = ReadAt(position, buffer, size);
	if (result > 0)
		Seek(position + result, SEEK_SET);
	return result;
}

ssize_t
BPositionIO::Write(const void* buffer, size_t size)
{
	off_t position = Position();
	if (position < 0)
		return (ssize_t)position;
	ssize_t result = WriteAt(position, buffer, size);
	if (result > 0)
		Seek(position + result, SEEK_SET);
	return result;
}

status_t
BPositionIO::SetSize(off_t)
{
	return B_UNSUPPORTED;
}

// The size is where the end is; the position is put back afterwards.
status_t
BPositionIO::GetSize(off_t* size) const
{
	if (size == nullptr)
		return B_BAD_VALUE;
	BPositionIO* self = const_cast<BPositionIO*>(this);
	off_t position = Position();
	if (position < 0)
		return (status_t)position;
	off_t end = self->Seek(0, SEEK_END);
	if (end < 0)
		return (status_t)end;
	self->Seek(position, SEEK_SET);
	*size = end;
	return B_OK;
}
