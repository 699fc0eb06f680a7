// A short scripted session of the editor, played through the kit's input path, for a machine
// with no screen to show the editor on.
#ifndef _EDITOR_DEMONSTRATION_H
#define _EDITOR_DEMONSTRATION_H

#include "EditCommand.h"

#include <string>
#include <thread>
#include <vector>

class BWindow;

// Start() runs the session on a thread of its own while the application runs; the thread
// drives the windows only as a user would (keys, menus, clicks through kit/testing) and
// reads them with their windows locked. It ends by quitting the editor, which ends the
// application's loop; Join() then waits for it. Lines() is read after Join(); Finish()
// joins and prints them.
class EditorDemonstration : public EditorPlayer
{
public:
	EditorDemonstration();
	~EditorDemonstration() override;

	void Start(DocumentWindow* window) override;
	int Finish(HostContext& context) override;
	void Join();

	// What happened, a line a step; the last line says whether every step went as it should.
	const std::vector<std::string>& Lines() const { return fLines; }
	bool Succeeded() const { return fSucceeded; }

private:
	void _Run();
	bool _Step(bool done, const std::string& line);
	std::string _Text();
	std::string _ColorOf(const char* word);
	void _Quit(BWindow* huewave);

	DocumentWindow* fWindow;
	std::thread fThread;
	std::vector<std::string> fLines;
	bool fSucceeded;
};

#endif // _EDITOR_DEMONSTRATION_H
