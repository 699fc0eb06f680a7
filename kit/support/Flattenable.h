// Objects that can be written to and read back from a flat buffer.
#ifndef _FLATTENABLE_H
#define _FLATTENABLE_H

#include <support/SupportDefs.h>

class BFlattenable
{
public:
	virtual ~BFlattenable() = default;

	virtual bool IsFixedSize() const = 0;
	virtual type_code TypeCode() const = 0;
	virtual ssize_t FlattenedSize() const = 0;
	virtual status_t Flatten(void* buffer, ssize_t size) const = 0;
	virtual bool AllowsTypeCode(type_code code) const { return code == TypeCode(); }
	virtual status_t Unflatten(type_code code, const void* buffer, ssize_t size) = 0;
};

#endif // _FLATTENABLE_H
