// A large paste is coloured by the lines it touches alone: the document must then show what
// colouring the whole of it afresh shows.
#include "EditorFixture.h"

#include <string>

namespace {

// Builds a 20000-byte C document and a paste of about 105000 bytes from one repeated snippet, then
// inserts the paste at offsets that fall in different kinds of text. After each insertion the text
// is checked first, and then every byte's colour against the module's walk over the whole result.
const char* const CODE = "// A comment line with int and return in it.\n"
                         "#include <stdio.h>\n"
                         "\"a string at the start of its line\" int x;\n"
                         "static const char *greeting = \"Hello, \\\"world\";\n"
                         "int\n"
                         "main(void)\n"
                         "{\n"
                         "\tfor (int count = 0; count < 3; count++) {\n"
                         "\t\tprintf(\"%d: %s\\n\", count, greeting); // and a comment after code\n"
                         "\t}\n"
                         "\treturn 0;\n"
                         "}\n";

std::string
Repeated(const std::string& piece, size_t length)
{
	std::string text;
	while (text.size() < length)
		text += piece;
	// Cuts the last copy short: for 20000 bytes, 68 copies of the 298-byte snippet make 20264, and
	// the text ends inside a comment line.
	text.resize(length);
	return text;
}

} // namespace

TEST_F(EditorTest, ALargePasteColoursAsTheWholeDocumentWould)
{
	const std::string document = Repeated(CODE, 20000);
	// Larger than what the editor colours word by word, with a long line in it.
	std::string single = Repeated(CODE, 30000);
	for (char& byte : single) {
		if (byte == '\n')
			byte = ' ';
	}
	// The 70000-byte run stops in the middle of a line, so the newline-free 30000 bytes continue
	// that line until the explicit newline ends it.
	const std::string pasted =
	        " y = 2;\n" + Repeated(CODE, 70000) + single + "\n" + Repeated(CODE, 5000);
	struct Case
	{
		const char* what;
		size_t offset;
	};
	// Searching from 100 passes over the string at 64 in the first copy and finds the one at 362
	// in the second.
	const size_t lineStart = document.find("\"a string", 100);
	const size_t inWord = document.find("greeting", 100) + 3;
	const size_t inComment = document.find("and a comment", 100) + 4;
	const size_t inString = document.find("Hello", 100) + 2;
	const Case cases[] = {
	        {"at the document's start", 0},
	        {"at a line's start", lineStart},
	        {"inside a word", inWord},
	        {"inside a comment", inComment},
	        {"inside a string", inString},
	        // The colorer never looks for an opening quote in its text's first two bytes.
	        {"after a string that starts its line", document.find('\n', lineStart)},
	        {"at the document's end", document.size()},
	};
	std::string path = WriteDocument("paste.c", document);
	Open(path);
	for (const Case& row : cases) {
		Locked([&] {
			BTextView* view = fWindow->TextView();
			// Resetting the text keeps one row's paste out of the next.
			view->SetText(document.c_str());
			view->Insert(int32(row.offset), pasted.c_str(), int32(pasted.size()));
		});
		Idle();
		std::string text = Text();
		ASSERT_EQ(text, document.substr(0, row.offset) + pasted + document.substr(row.offset))
		        << row.what;
		std::vector<rgb_color> expected = ExpectedColors(text, path.c_str());
		std::vector<rgb_color> got = ByteColors();
		ASSERT_EQ(got.size(), text.size()) << row.what;
		size_t differing = 0;
		size_t first = 0;
		for (size_t index = 0; index < text.size(); index++) {
			// The count rises only on a mismatch, so first keeps the earliest: with mismatches at
			// 50 and 60, first is 50 and differing 2.
			if (!SameRgb(got[index], expected[index]) && differing++ == 0)
				first = index;
		}
		// The excerpt starts 20 bytes before the mismatch, or at 0 when fewer precede it, since
		// the unsigned subtraction would wrap.
		EXPECT_EQ(differing, 0u) << row.what << ": first at " << first << " ("
		                         << ColorText(got[first]) << " against "
		                         << ColorText(expected[first]) << ") in \""
		                         << text.substr(first > 20 ? first - 20 : 0, 40) << "\"";
	}
}
