// BMessage::Field: one named, typed field of a message and its items (kit-internal).
#ifndef _MESSAGE_FIELD_H
#define _MESSAGE_FIELD_H

#include <app/Message.h>

#include <string>
#include <vector>

struct BMessage::Field
{
	std::string name;
	type_code type;
	// All items have the size of the first.
	bool fixedSize;
	// Never empty: a field goes with its last item.
	std::vector<std::vector<char>> items;
};

// No message, and so no item, may be larger than its 32-bit size field allows.
const size_t MAX_MESSAGE_SIZE = 0x7fffffff;

#endif // _MESSAGE_FIELD_H
