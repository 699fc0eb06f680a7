// An editor of the test's own: a host folder of real images, settings of its own, the
// application running on a thread, and helpers to read what the document window shows.
#ifndef _EDITOR_FIXTURE_H
#define _EDITOR_FIXTURE_H

#include "DocumentWindow.h"
#include "EditorSession.h"
#include "EditorSettingsWindow.h"
#include "TestColors.h"

#include <app/Application.h>
#include <interface/GraphicsDefs.h>
#include <testing/TestDriver.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

// The module colours the fixture stores before a test, so that each kind shows apart.
extern const rgb_color KEYWORD_COLOR;
extern const rgb_color COMMENT_COLOR;
extern const rgb_color STRING_COLOR;
extern const rgb_color BACKGROUND_COLOR;

// A host folder at root/quillet with the real Lexitint (C and HTML), Trimlet, Huewave and
// tidy; settings at root/settings, the colours above stored for both modules, and a private
// temporary folder at root/run. The variables that name the last two are set.
void MakeHostFolder(const std::string& root);
void StoreColor(const std::string& root, const std::string& module, const char* key,
                rgb_color color);

class EditorTest : public testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Opens the document in the editor, shows its window and waits until it has drawn.
	void Open(const std::string& path);
	std::string WriteDocument(const std::string& name, const std::string& content);
	// The document window with that title once it is shown and idle, or null.
	DocumentWindow* WaitForDocument(const char* title);

public:
	static std::string ReadFile(const std::string& path);

protected:
	// Runs the function with the document window locked.
	template <typename Function> auto Locked(Function function)
	{
		struct Unlocker
		{
			BWindow* window;
			~Unlocker() { window->Unlock(); }
		};
		fWindow->Lock();
		Unlocker unlocker{fWindow};
		return function();
	}
	void Idle();
	// Chooses File > item, waits for the file panel titled title, replaces its typed path
	// with path and answers it with Enter, or with a click on its accept button.
	enum prompt_answer { ANSWER_BY_ENTER, ANSWER_BY_CLICK };
	void AnswerPathPrompt(const char* item, const char* title, const std::string& path,
	                      prompt_answer answer = ANSWER_BY_ENTER);
	// File > Settings..., the window it opens, a click on one of its entries, and the number
	// of views the chosen add-on put into the settings area (-1 with none chosen).
	EditorSettingsWindow* OpenSettings();
	void ChooseEntry(EditorSettingsWindow* settings, const char* label);
	int32 CountPanelViews(EditorSettingsWindow* settings);
	bool WindowGone(BWindow* window);
	// Waits until the application's loop has ended, which the document window's end asks.
	bool WaitForQuit();

	std::string Text();
	// The colour of each byte of the text view.
	std::vector<rgb_color> ByteColors();
	// What the module's own walk gives each byte of text, painted as the editor must:
	// from start to end, both included, clipped, later ranges over earlier ones.
	std::vector<rgb_color> ExpectedColors(const std::string& text, const char* fileName);
	// The text view's pixels under bytes [start, end) of one line.
	PixelImage PixelsOf(int32 start, int32 end, BRect* area);

	std::string fRoot;
	std::string fHost;
	std::unique_ptr<BApplication> fApplication;
	std::thread fLoop;
	bool fLoopEnded = false;
	std::unique_ptr<EditorSession> fSession;
	DocumentWindow* fWindow = nullptr;
};

// Within what smoothing the glyphs' edges leaves of a colour at the stems' full cover.
bool NearRgb(rgb_color first, rgb_color second);
// The pixel of the area that lies farthest from the background: a glyph stem's colour.
rgb_color InkColor(const PixelImage& image, BRect area, rgb_color background);
// The first byte whose colour differs, or -1; for the failure messages.
int32 FirstDifference(const std::vector<rgb_color>& got, const std::vector<rgb_color>& expected);

#endif // _EDITOR_FIXTURE_H
