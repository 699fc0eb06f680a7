// The bridge between be_clipboard's text and the desktop's, against a desktop of the test's.
#include <display/private/Display.h>
#include <display/private/SdlClipboard.h>

#include <gtest/gtest.h>

#include <string>

using BPrivate::SdlClipboard;

namespace {

// A display whose clipboard holds C strings, as the desktop's does.
class DesktopClipboard : public BPrivate::Display
{
public:
	BRect ScreenFrame() const override { return BRect(0, 0, 99, 99); }
	status_t SetClipboardText(const std::string& text) override
	{
		fText = text.c_str();
		fHasText = true;
		return B_OK;
	}
	status_t GetClipboardText(std::string* text) override
	{
		if (!fHasText)
			return B_ENTRY_NOT_FOUND;
		*text = fText;
		return B_OK;
	}

	std::string fText;
	bool fHasText = false;
};

std::string
Copied(BClipboard& clipboard)
{
	std::string text;
	if (!clipboard.Lock())
		return "(no lock)";
	const void* bytes;
	ssize_t size;
	if (clipboard.Data()->FindData("text/plain", B_MIME_TYPE, &bytes, &size) == B_OK)
		text.assign((const char*)bytes, (size_t)size);
	clipboard.Unlock();
	return text;
}

void
Copy(BClipboard& clipboard, const std::string& text)
{
	ASSERT_TRUE(clipboard.Lock());
	clipboard.Clear();
	clipboard.Data()->AddData("text/plain", B_MIME_TYPE, text.data(), (ssize_t)text.size());
	clipboard.Commit();
	clipboard.Unlock();
}

} // namespace

TEST(SdlClipboard, TextWithANullByteStaysWholeInTheProcess)
{
	DesktopClipboard desktop;
	SdlClipboard bridge(&desktop);
	BClipboard clipboard("test");
	clipboard._SetTextBridge(&bridge);

	const std::string text("before\0after", 12);
	Copy(clipboard, text);
	// Other programs get what a C string holds; the process keeps its text whole.
	EXPECT_EQ("before", desktop.fText);
	EXPECT_EQ(text, Copied(clipboard));

	// Text copied elsewhere replaces it.
	desktop.fText = "elsewhere";
	EXPECT_EQ("elsewhere", Copied(clipboard));
	clipboard._SetTextBridge(nullptr);
}
