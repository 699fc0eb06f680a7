// Trimlet: the tool that cleans up the HTML of the host's document with the outside tidy.
#include "Trimlet.h"

#include "CleanupRun.h"

#include <addon/AddOnMessages.h>
#include <addon/ToolEntryPoint.h>
#include <app/Message.h>
#include <interface/Box.h>
#include <interface/StringView.h>
#include <interface/TextView.h>
#include <interface/View.h>
#include <interface/Window.h>
#include <storage/FindDirectory.h>
#include <storage/Path.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace {

// The add-on's own path, as the last Trimlet of this image was given it.
BString TidyAddonPath;
// Held for a whole clean-up and while TidyAddonPath is written.
std::mutex sCleanupLock;
// A bad time limit is said at the first clean-up only, not at every one of a session.
bool sTimeoutProblemShown = false;

const char* const PROGRAM_PATH = "Support/tidy";

const char* const ABOUT_LINES[] = {
        "Trimlet Addon V1.0",
        "Trimlet was written for Quillet by its add-on authors",
        "The clean-up program is HTML Tidy, by its own authors",
        "See the tidy program's documentation for their addresses",
        "Tidy on this system comes from the system's tidy package",
        "See the system's package documentation for its home page",
};

// The program sits in Support/ inside the folder that holds the add-on's folder.
std::string
ProgramPath(const BString& addOnPath)
{
	BPath path(addOnPath.String(), nullptr, false);
	if (path.GetParent(&path) != B_OK || path.GetParent(&path) != B_OK ||
	    path.Append(PROGRAM_PATH, false) != B_OK)
		return std::string();
	return path.Path();
}

// One console line that names the cause; the host shows a tool's error lines to the user.
void
ReportFailure(const std::string& reason)
{
	printf("ERROR: Trimlet: %s; the text was left as it was\n", reason.c_str());
	fflush(stdout);
}

} // namespace

Trimlet::Trimlet(BWindow* window, const char* path)
    : ToolAddOn(window, path, 'T'), fHostWindow(window), fTextView(nullptr)
{
	std::lock_guard<std::mutex> lock(sCleanupLock);
	TidyAddonPath = path;
}

Trimlet::~Trimlet()
{
}

BString
Trimlet::GetMenuTitle()
{
	return BString("Tidy up code");
}

BString
Trimlet::GetTitle()
{
	return BString("Trimlet module");
}

void
Trimlet::TextViewChanged(BTextView* textView, BEntry)
{
	fTextView = textView;
}

void
Trimlet::MenuClicked()
{
	std::lock_guard<std::mutex> lock(sCleanupLock);
	if (fTextView == nullptr)
		return;

	BPath temporaryFolder;
	status_t status = find_directory(B_SYSTEM_TEMP_DIRECTORY, &temporaryFolder);
	if (status != B_OK) {
		ReportFailure(std::string("no private temporary folder: ") + strerror_status(status));
		return;
	}

	// Each clean-up works in a folder of its own inside the private one.
	std::string programPath = ProgramPath(TidyAddonPath);
	std::string timeoutProblem;
	bigtime_t timeout = CleanupRun::TimeoutFromEnvironment(&timeoutProblem);
	if (!timeoutProblem.empty() && !sTimeoutProblemShown) {
		// Not an error line: the clean-up goes on with the default limit.
		printf("WARNING: Trimlet: %s\n", timeoutProblem.c_str());
		fflush(stdout);
		sTimeoutProblemShown = true;
	}
	CleanupRun run(programPath.c_str(), temporaryFolder.Path(), timeout);
	std::string cleaned;
	if (run.Run(fTextView->Text(), size_t(fTextView->TextLength()), cleaned) != B_OK) {
		ReportFailure(run.FailureReason());
		return;
	}

	fTextView->SetText(cleaned.data(), int32(cleaned.size()));
	if (fHostWindow != nullptr) {
		BMessage message(TOOL_TEXT_REPLACED);
		fHostWindow->PostMessage(&message);
	}
}

void
Trimlet::StartConfig(BView* view)
{
	// A static about panel: six lines of text and a box framing the whole view.
	BRect bounds = view->Bounds();
	float top = bounds.top + 15;
	float bottom = bounds.top + 25;
	for (const char* line : ABOUT_LINES) {
		view->AddChild(new BStringView(BRect(bounds.left + 5, top, bounds.right, bottom),
		                               "StringView", line, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		                               B_WILL_DRAW));
		top = bottom + 4;
		bottom = top + 14;
	}

	view->AddChild(new BBox(view->Bounds(), nullptr, B_FOLLOW_LEFT | B_FOLLOW_TOP,
	                        B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER));
}

extern "C" __attribute__((visibility("default"))) ToolAddOn*
instantiate_tool(BWindow* window, const char* path)
{
	return new Trimlet(window, path);
}
