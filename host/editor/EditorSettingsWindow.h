// The editor's settings: a list of the language modules and tools, and the chosen one's panel.
#ifndef _EDITOR_SETTINGS_WINDOW_H
#define _EDITOR_SETTINGS_WINDOW_H

#include <interface/Window.h>

#include <vector>

class BButton;
class LanguageModule;
class ToolRegistry;

// Runs on its own thread once shown. Choosing an entry ends the panel shown before (a tool
// hears StopConfig) by deleting the settings area with everything in it, which makes a
// module's panel save, then gives a new area to the chosen module's BeginConfiguration or the
// chosen tool's StartConfig. Quitting the window ends the shown panel the same way. Every
// call into an add-on is made under the add-on call lock. The modules and the tools must
// outlive the window.
class EditorSettingsWindow : public BWindow
{
public:
	static const char* const TITLE;

	EditorSettingsWindow(BRect frame, const std::vector<LanguageModule*>& modules,
	                     ToolRegistry& tools);

	void MessageReceived(BMessage* message) override;
	void Quit() override;

	// The entries, modules first, in the order shown; the settings area, null while none is
	// chosen.
	int32 CountEntries() const { return int32(fEntries.size()); }
	BButton* EntryButton(int32 index) const { return fEntries[index].button; }
	BView* SettingsArea() const { return fArea; }

private:
	struct Entry
	{
		LanguageModule* module;
		size_t toolIndex;
		BButton* button;
	};

	void _Choose(int32 index);
	void _EndPanel();

	ToolRegistry& fTools;
	std::vector<Entry> fEntries;
	BView* fList;
	BRect fAreaFrame;
	BView* fArea;
	int32 fChosen;
};

#endif // _EDITOR_SETTINGS_WINDOW_H
