// The Lexitint image started as a program: its about alert, answered by a scripted user.
#include "LanguageImage.h"

#include <interface/Alert.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The separator ends a part, so one at the very end adds no empty part, while empty parts in
// between are kept. With ';' as separator, "a;;b;" gives "a", "" and "b". That keeps an empty
// alert title in its place.
std::vector<std::string>
Split(const std::string& bytes, char separator)
{
	std::vector<std::string> parts;
	size_t start = 0;
	for (size_t end; (end = bytes.find(separator, start)) != std::string::npos; start = end + 1)
		parts.push_back(bytes.substr(start, end - start));
	if (start < bytes.size())
		parts.push_back(bytes.substr(start));
	return parts;
}

// Runs a program with the scripted user preloaded; the user ends it should it hang. What the
// program writes to its error output goes to the file errors.
int
RunWithUser(const std::string& program, const std::string& action, const std::string& record,
            const std::string& errors)
{
	std::vector<std::string> variables;
	for (char** variable = environ; *variable != nullptr; variable++) {
		std::string entry(*variable);
		// Both variables are set anew below; a second entry of the same name would leave it open
		// which one the program reads. rfind with position 0 tests only the start of the entry.
		if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("ASAN_OPTIONS=", 0) != 0)
			variables.push_back(entry);
	}
	variables.push_back(std::string("LD_PRELOAD=") + SCRIPTED_USER_LIBRARY);
	// The preloaded library comes before the sanitizer's runtime that the image names.
	const char* asanOptions = getenv("ASAN_OPTIONS");
	variables.push_back(std::string("ASAN_OPTIONS=") +
	                    (asanOptions != nullptr ? std::string(asanOptions) + ":" : "") +
	                    "verify_asan_link_order=0");
	variables.push_back("SCRIPTED_USER_ACTION=" + action);
	variables.push_back("SCRIPTED_USER_RECORD=" + record);
	std::vector<char*> environment;
	// The pointers lead into the strings of variables, which must not change or grow until the
	// program is started.
	for (std::string& variable : variables)
		environment.push_back(variable.data());
	environment.push_back(nullptr);
	std::string programCopy = program;
	char* arguments[] = {programCopy.data(), nullptr};

	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
	                                 O_WRONLY | O_CREAT | O_TRUNC, 0600);
	pid_t child;
	// posix_spawn returns the error number itself, hence strerror(error) and not errno.
	int error =
	        posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
	posix_spawn_file_actions_destroy(&actions);
	if (error != 0) {
		ADD_FAILURE() << "cannot start " << program << ": " << strerror(error);
		return -1;
	}
	int status = 0;
	while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
	}
	// A program ended by a signal gives 128 plus its number, such as 134 for signal 6, so it
	// cannot pass for an exit with 0.
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(StandaloneTest, StartedAsAProgramTheImageShowsItsAboutAlertAndEndsWithZero)
{
	// Installed under a language's name, as a user finds it, and as built.
	LanguageImage image("C");
	const std::string record = image.Root() + "/alert";
	const std::string errors = image.Root() + "/errors";
	for (const std::string& program : {image.ImagePath(), std::string(lexitint_image_path())}) {
		// The user writes no record when its action fails, so the first program's record could
		// otherwise be taken for the second's.
		unlink(record.c_str());
		EXPECT_EQ(RunWithUser(program, "answer-alert", record, errors), 0) << program << "\n"
		                                                                   << read_file(errors);

		std::vector<std::string> fields = Split(read_file(record), '\0');
		// Stops the test here if the count is wrong, because the fields are read by index below.
		ASSERT_EQ(fields.size(), 5u)
		        << program << ": the signature, the kind, the title, the text and one button";
		EXPECT_EQ(fields[0], "application/x-vnd.Vantrel-Lexitint") << "the application";
		EXPECT_EQ(fields[1], std::to_string(int(B_INFO_ALERT))) << "the alert's kind";
		EXPECT_EQ(fields[2], "") << "the alert has no title";
		EXPECT_EQ(fields[4], "Ok");
		const std::string& text = fields[3];
		size_t firstBreak = text.find("\n\n");
		size_t secondBreak = text.find("\n\n", firstBreak + 2);
		// This covers a missing first break as well: npos + 2 wraps round to 1, and the second
		// search then finds nothing either.
		ASSERT_NE(secondBreak, std::string::npos) << text;
		EXPECT_EQ(text.rfind("Lexitint", 0), 0u) << text;
		// The first line feed of all being the first double one means that no single line break
		// comes before it.
		EXPECT_EQ(text.find('\n'), firstBreak) << "the notice is one paragraph: " << text;
		EXPECT_EQ(text.find('\n', firstBreak + 2), secondBreak) << "so is the credit: " << text;
		EXPECT_EQ(text.substr(secondBreak + 2), "Addon for Quillet 0.6\n");
	}
}

} // namespace
