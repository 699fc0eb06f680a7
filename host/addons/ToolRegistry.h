// The tool add-ons of one folder, made for the editor's window, in the order of their menu.
#ifndef _TOOL_REGISTRY_H
#define _TOOL_REGISTRY_H

#include "AddOnImage.h"

#include <support/String.h>

#include <memory>
#include <string>
#include <vector>

class BEntry;
class BTextView;
class BWindow;
class ToolAddOn;

// Used by the document window's thread, every call into a tool under the add-on call lock
// (the settings window uses ToolAt() under it too). The images stay loaded until the
// registry is destroyed, which must come after every window of a tool is gone; the tool
// objects go earlier, with DeleteTools().
class ToolRegistry
{
public:
	struct Tool
	{
		std::string path;
		ToolAddOn* object = nullptr;
		BString menuTitle;
		BString title;
		char shortCut = 0;
		uint32 position = 0;
	};

	ToolRegistry();
	~ToolRegistry();

	ToolRegistry(const ToolRegistry&) = delete;
	ToolRegistry& operator=(const ToolRegistry&) = delete;

	// Loads every image of the folder and makes its tool with instantiate_tool(window,
	// path). An image that does not load, lacks the entry point or whose tool refuses Init
	// is passed over, the reason added to problems, and so is an entry that is no regular
	// file (never opened); other files are not images and pass silently. A missing folder
	// means no tools.
	void Load(const char* folder, BWindow* window, std::vector<std::string>& problems);

	// By position, then by menu title.
	size_t CountTools() const { return fTools.size(); }
	const Tool& ToolAt(size_t index) const { return fTools[index]; }

	void TextViewChanged(BTextView* textView, const BEntry& entry);
	// The tool's error lines (see ToolConsole), empty when it printed none.
	std::string MenuClicked(size_t index);
	// Stop on every tool, then each is deleted through its virtual destructor.
	void StopAndDeleteTools();

private:
	std::vector<Tool> fTools;
	std::vector<std::unique_ptr<AddOnImage>> fImages;
};

#endif // _TOOL_REGISTRY_H
