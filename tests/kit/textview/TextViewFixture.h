// What the text view tests share: a view that records its hooks and a window to drive.
#ifndef _TEXT_VIEW_FIXTURE_H
#define _TEXT_VIEW_FIXTURE_H

#include <interface/TextView.h>
#include <interface/Window.h>
#include <testing/TestDriver.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Records every call of the two hooks, as "insert(offset,"text")" and "delete(start,end)",
// and passes each on to the base.
class RecordingTextView : public BTextView
{
public:
	explicit RecordingTextView(BRect frame = BRect(0, 0, 199, 99))
	    : BTextView(frame, "recorder", BRect(2, 2, frame.Width() - 2, frame.Height() - 2),
	                B_FOLLOW_ALL, B_WILL_DRAW)
	{
	}

	std::vector<std::string> TakeCalls()
	{
		std::vector<std::string> calls;
		calls.swap(fCalls);
		return calls;
	}

protected:
	void InsertText(const char* text, int32 length, int32 offset,
	                const text_run_array* runs) override
	{
		fCalls.push_back("insert(" + std::to_string(offset) + ",\"" + std::string(text, length) +
		                 "\")");
		BTextView::InsertText(text, length, offset, runs);
	}
	void DeleteText(int32 start, int32 finish) override
	{
		fCalls.push_back("delete(" + std::to_string(start) + "," + std::to_string(finish) + ")");
		BTextView::DeleteText(start, finish);
	}

private:
	std::vector<std::string> fCalls;
};

std::string JoinCalls(const std::vector<std::string>& calls);

// The box of the bytes [start, end) of one line, in the view's coordinates.
BRect TextBox(BTextView* view, int32 start, int32 end);

// Counts the pixels of the area (both edges included) whose colour matches.
int32 CountMatching(const PixelImage& image, BRect area,
                    const std::function<bool(rgb_color)>& matches);

// A shown window holding one text view that has the focus, driven through TestDriver.
class TextViewWindowTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Runs the function with the window locked.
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
	std::string ViewText();
	void Idle();
	// Types keys and waits until the window has handled them.
	void Type(const char* text, uint32 modifiers = 0);
	void Press(uint32 key, uint32 modifiers = 0);

	BWindow* fWindow = nullptr;
	RecordingTextView* fView = nullptr;
};

#endif // _TEXT_VIEW_FIXTURE_H
