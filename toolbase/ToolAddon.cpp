// The base class of every tool add-on: the interface the host drives it through, and the
// tool's menu shortcut and position kept as attributes of the add-on's own file.
#include "ToolAddon.h"

#include <storage/Node.h>

#include <cstdio>

namespace {

const char* const SHORTCUT_ATTRIBUTE = "Shortcut";
const char* const POSITION_ATTRIBUTE = "Position";
const uint32 DEFAULT_POSITION = 255;

} // namespace

ToolAddOn::ToolAddOn(BWindow* window, const char* path, char shortCut)
    : fWindow(window), fAddOnPath(path), fShortCut(shortCut)
{
}

ToolAddOn::~ToolAddOn()
{
}

bool
ToolAddOn::Init()
{
	return true;
}

void
ToolAddOn::Stop()
{
}

void
ToolAddOn::StopConfig()
{
}

void
ToolAddOn::TextViewChanged(BTextView*, BEntry)
{
}

void
ToolAddOn::TextChanged(const char*)
{
}

void
ToolAddOn::SelectionChanged(int32, int32, const char*)
{
}

char
ToolAddOn::GetShortCutKey()
{
	BNode node(fAddOnPath.String());
	char key;
	if (node.ReadAttr(SHORTCUT_ATTRIBUTE, B_STRING_TYPE, 0, &key, 1) == 1)
		return key;
	return fShortCut;
}

bool
ToolAddOn::SetShortCutKey(char key)
{
	BNode node(fAddOnPath.String());
	// Stored as a string: the key and its terminator, padded to the length readers expect.
	const char value[3] = {key, 0, 0};
	if (node.WriteAttr(SHORTCUT_ATTRIBUTE, B_STRING_TYPE, 0, value, sizeof(value)) ==
	    ssize_t(sizeof(value))) {
		printf("No errors occured writing the Attribute\n");
		return true;
	}
	printf("An error occured writing the Attribute\n");
	return false;
}

uint32
ToolAddOn::GetPosition()
{
	BNode node(fAddOnPath.String());
	uint32 position;
	if (node.ReadAttr(POSITION_ATTRIBUTE, B_UINT32_TYPE, 0, &position, sizeof(position)) ==
	    ssize_t(sizeof(position)))
		return position;
	return DEFAULT_POSITION;
}

void
ToolAddOn::SetPosition(uint32 position)
{
	// The outcome is not reported: a position that did not stick reads back as the default.
	BNode node(fAddOnPath.String());
	node.WriteAttr(POSITION_ATTRIBUTE, B_UINT32_TYPE, 0, &position, sizeof(position));
}
