// Fonts measured from the real DejaVu files.
#include <interface/Font.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(FontTest, SystemFontsAreDejaVuAtTenPoints)
{
	struct Case
	{
		const BFont* font;
		const char* family;
		const char* style;
	};
	const Case cases[] = {
	        {be_plain_font, "DejaVu Sans", "Book"},
	        {be_bold_font, "DejaVu Sans", "Bold"},
	        {be_fixed_font, "DejaVu Sans Mono", "Book"},
	};
	for (const Case& row : cases) {
		font_family family;
		font_style style;
		row.font->GetFamilyAndStyle(&family, &style);
		EXPECT_STREQ(family, row.family);
		EXPECT_STREQ(style, row.style);
		EXPECT_EQ(row.font->Size(), 10.0f) << row.family;
		EXPECT_GT(row.font->StringWidth("Quillet"), 20) << row.family;
	}
}

TEST(FontTest, WidthsAreTheFontsOwn)
{
	BFont plain(be_plain_font);
	EXPECT_EQ(plain.StringWidth(""), 0);
	EXPECT_EQ(plain.StringWidth(nullptr), 0);
	EXPECT_EQ(plain.StringWidth("Hello", 0), 0);
	// Without kerning pairs, widths add up, and a prefix is measured as asked.
	EXPECT_EQ(plain.StringWidth("ll"), 2 * plain.StringWidth("l"));
	EXPECT_EQ(plain.StringWidth("Hello", 2), plain.StringWidth("He"));
	// DejaVu Sans is proportional: an m is far wider than an i.
	EXPECT_GT(plain.StringWidth("m"), 2 * plain.StringWidth("i"));
	// The fixed font is not.
	EXPECT_EQ(be_fixed_font->StringWidth("m"), be_fixed_font->StringWidth("i"));
	EXPECT_GT(be_bold_font->StringWidth("Hello World"), plain.StringWidth("Hello World"));

	BFont large(be_plain_font);
	large.SetSize(20);
	float ratio = large.StringWidth("Hello World") / plain.StringWidth("Hello World");
	EXPECT_NEAR(ratio, 2.0f, 0.15f);
}

TEST(FontTest, HeightAndEscapementsFollowTheSize)
{
	BFont font(be_plain_font);
	font_height height;
	font.GetHeight(&height);
	// DejaVu Sans has an ascent of about 0.93 em and a descent of about 0.24 em.
	EXPECT_NEAR(height.ascent, 9.3f, 1.0f);
	EXPECT_NEAR(height.descent, 2.4f, 1.0f);
	EXPECT_GE(height.leading, 0);

	float escapements[3];
	font.GetEscapements("mi\xc3\xa9", 3, escapements);
	EXPECT_FLOAT_EQ(escapements[0] * font.Size(), font.StringWidth("m"));
	EXPECT_FLOAT_EQ(escapements[1] * font.Size(), font.StringWidth("i"));
	EXPECT_FLOAT_EQ(escapements[2] * font.Size(), font.StringWidth("\xc3\xa9"));
}

TEST(FontTest, UnknownFamilyLeavesTheFontAsItWas)
{
	BFont font(be_bold_font);
	EXPECT_NE(font.SetFamilyAndStyle("No Such Family Anywhere", "Book"), B_OK);
	EXPECT_EQ(font, *be_bold_font);
	EXPECT_EQ(font.SetFamilyAndStyle("DejaVu Sans", "Book"), B_OK);
	EXPECT_EQ(font, *be_plain_font);
	font.SetFace(B_BOLD_FACE);
	EXPECT_EQ(font, *be_bold_font);
	EXPECT_TRUE(font.Face() & B_BOLD_FACE);
}

} // namespace
