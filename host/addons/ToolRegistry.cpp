// Loading the tool add-ons and keeping their objects in menu order.
#include "ToolRegistry.h"

#include "AddOnCallLock.h"
#include "ToolConsole.h"

#include <ToolAddon.h>
#include <addon/ToolEntryPoint.h>
#include <storage/Entry.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <unistd.h>

namespace {

// Picks the ELF images out of a folder, creates a tool object from each and keeps those that
// start, sorted for the menu. Load() fills the tools and, beside them, the images that hold their
// code; later calls reach the tools by their sorted index. Calls into tools run under the shared
// add-on call lock, and shutdown stops and deletes the objects while their images are still
// loaded.
enum entry_kind {
	ENTRY_IMAGE,
	ENTRY_OTHER_FILE,
	ENTRY_NOT_A_FILE,
};

// Only a regular file is opened, so that a FIFO or a device in the folder cannot hold the
// editor at its start.
entry_kind
KindOfEntry(const std::string& path, std::string* cause)
{
	static const char MAGIC[4] = {0x7f, 'E', 'L', 'F'};
	int descriptor = -1;
	if (AddOnImage::OpenFile(path.c_str(), &descriptor, cause) != B_OK)
		return ENTRY_NOT_A_FILE;
	char start[4];
	// A file shorter than four bytes gives a short read and counts as another file, not as a
	// problem.
	bool isImage = read(descriptor, start, sizeof(start)) == ssize_t(sizeof(start)) &&
	               memcmp(start, MAGIC, sizeof(MAGIC)) == 0;
	close(descriptor);
	return isImage ? ENTRY_IMAGE : ENTRY_OTHER_FILE;
}

} // namespace

ToolRegistry::ToolRegistry()
{
}

ToolRegistry::~ToolRegistry()
{
	// Runs in the destructor's body, before the members go, so the tools' code is still loaded
	// when they are deleted.
	StopAndDeleteTools();
}

void
ToolRegistry::Load(const char* folder, BWindow* window, std::vector<std::string>& problems)
{
	std::vector<std::string> paths;
	if (DIR* directory = opendir(folder)) {
		std::string prefix(folder);
		if (prefix.empty() || prefix.back() != '/')
			prefix += '/';
		while (struct dirent* entry = readdir(directory)) {
			if (entry->d_name[0] == '.')
				continue;
			std::string path = prefix + entry->d_name;
			// Tools/ holds more than images (a help page): only shared objects are tried.
			std::string cause;
			entry_kind kind = KindOfEntry(path, &cause);
			if (kind == ENTRY_IMAGE)
				paths.push_back(path);
			else if (kind == ENTRY_NOT_A_FILE)
				problems.push_back(path + ": " + cause + "; skipped");
		}
		closedir(directory);
	}
	// readdir() promises no order; sorting fixes the order in which tools start, and the stable
	// sort below keeps it for equal position and title.
	std::sort(paths.begin(), paths.end());

	AddOnCallGuard guard(AddOnCallLock::Get());
	for (const std::string& path : paths) {
		auto image = std::make_unique<AddOnImage>();
		instantiate_tool_func instantiate = nullptr;
		if (image->Load(path.c_str()) != B_OK ||
		    image->FindFunction(INSTANTIATE_TOOL_SYMBOL, instantiate) != B_OK) {
			problems.push_back(image->ErrorText());
			continue;
		}
		Tool tool;
		tool.path = path;
		tool.object = instantiate(window, path.c_str());
		if (tool.object == nullptr || !tool.object->Init()) {
			problems.push_back(path + ": the tool did not start");
			delete tool.object;
			// The image is kept although its tool failed: dropping it here would unload code that
			// something the tool left behind may still need.
			fImages.push_back(std::move(image));
			continue;
		}
		tool.menuTitle = tool.object->GetMenuTitle();
		tool.title = tool.object->GetTitle();
		tool.shortCut = tool.object->GetShortCutKey();
		tool.position = tool.object->GetPosition();
		fTools.push_back(tool);
		fImages.push_back(std::move(image));
	}
	// Lower positions come first and the menu title breaks ties: "Zoom" at 2 precedes "Align" at
	// 5, which precedes "Bold" at 5.
	std::stable_sort(fTools.begin(), fTools.end(), [](const Tool& first, const Tool& second) {
		if (first.position != second.position)
			return first.position < second.position;
		return strcmp(first.menuTitle.String(), second.menuTitle.String()) < 0;
	});
}

void
ToolRegistry::TextViewChanged(BTextView* textView, const BEntry& entry)
{
	AddOnCallGuard guard(AddOnCallLock::Get());
	for (Tool& tool : fTools)
		tool.object->TextViewChanged(textView, entry);
}

std::string
ToolRegistry::MenuClicked(size_t index)
{
	// The null test covers clicks after StopAndDeleteTools(), which leaves the entries in place
	// without objects.
	if (index >= fTools.size() || fTools[index].object == nullptr)
		return std::string();
	AddOnCallGuard guard(AddOnCallLock::Get());
	ToolAddOn* tool = fTools[index].object;
	return ToolConsole::Call([tool] { tool->MenuClicked(); });
}

void
ToolRegistry::StopAndDeleteTools()
{
	AddOnCallGuard guard(AddOnCallLock::Get());
	// Two passes, so that each tool is stopped while all the others still exist.
	for (Tool& tool : fTools) {
		if (tool.object != nullptr)
			tool.object->Stop();
	}
	for (Tool& tool : fTools) {
		delete tool.object;
		// Cleared so that a second run, such as the destructor's, finds nothing to stop or delete.
		tool.object = nullptr;
	}
}
