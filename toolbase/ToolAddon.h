// The base class of every tool add-on: the interface the host drives it through, and the
// tool's menu shortcut and position kept as attributes of the add-on's own file.
#ifndef _TOOL_ADDON_H
#define _TOOL_ADDON_H

#include <storage/Entry.h>
#include <support/String.h>
#include <support/SupportDefs.h>

class BTextView;
class BView;
class BWindow;

// The host creates a tool through its image's instantiate_tool, calls it on its window
// thread one call at a time and deletes it through the virtual destructor. The order of the
// virtual operations below is their slot order, which host and images share. The base keeps
// no lock and caches nothing: each attribute operation opens its own node on the add-on's
// file, so a value written by any other means is seen by the next read.
class ToolAddOn
{
public:
	ToolAddOn(BWindow* window, const char* path, char shortCut);

	virtual ~ToolAddOn();
	virtual bool Init();
	virtual void Stop();
	virtual BString GetMenuTitle() = 0;
	virtual void MenuClicked() = 0;
	virtual BString GetTitle() = 0;
	virtual void StartConfig(BView* view) = 0;
	virtual void StopConfig();
	virtual void TextViewChanged(BTextView* textView, BEntry entry);
	virtual void TextChanged(const char* text);
	virtual void SelectionChanged(int32 start, int32 end, const char* text);

	// The key stored in the "Shortcut" attribute, or the tool's default key when none can be
	// read.
	char GetShortCutKey();
	// Stores the key as a 3-byte string and prints whether that worked.
	bool SetShortCutKey(char key);
	// The menu position stored in the "Position" attribute, or 255 when none can be read.
	uint32 GetPosition();
	void SetPosition(uint32 position);

protected:
	BWindow* fWindow;
	BString fAddOnPath;
	char fShortCut;
};

#endif // _TOOL_ADDON_H
