// The fuzzing process's private folder, and the word file written into it.
#include "FuzzFolder.h"

#include "ModuleState.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Returns 0 even when remove fails, since any other value would end nftw's walk and leave the
// remaining entries behind.
int
RemoveOne(const char* path, const struct stat*, int, struct FTW*)
{
	remove(path);
	return 0;
}

void
RemoveFolder()
{
	// FTW_DEPTH visits a folder after its contents, so remove finds it empty; FTW_PHYS keeps the
	// walk from following symbolic links out of the folder.
	nftw(fuzz_folder().c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

std::string
MakeFolder()
{
	const char* base = getenv("TMPDIR");
	std::string pattern =
	        std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/fuzz-XXXXXX";
	// mkdtemp replaces the X's in place, so from here on pattern is the real folder's name.
	if (mkdtemp(pattern.data()) == nullptr) {
		perror("no private folder for the fuzzer");
		abort();
	}
	mkdir((pattern + "/Wordfiles").c_str(), 0700);
	mkdir((pattern + "/config").c_str(), 0700);
	setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
	addonPath = (pattern + "/").c_str();
	return pattern;
}

} // namespace

const std::string&
fuzz_folder()
{
	static const std::string folder = MakeFolder();
	// Registered after folder is constructed, so at exit RemoveFolder runs before that string is
	// destroyed.
	static const int removed = atexit(RemoveFolder);
	(void)removed;
	return folder;
}

void
take_word_file(const uint8_t* data, size_t size, const uint8_t*& rest, size_t& restSize)
{
	const void* zero = size > 0 ? memchr(data, 0, size) : nullptr;
	size_t wordFileSize = zero != nullptr ? size_t(static_cast<const uint8_t*>(zero) - data) : size;
	// For the five bytes "ab\0cd", wordFileSize is 2, rest starts at byte 3 and restSize is 2.
	rest = data + wordFileSize + (zero != nullptr ? 1 : 0);
	restSize = size - size_t(rest - data);

	// Called for its effect: the first call sets addonPath, before the path is asked for.
	fuzz_folder();
	BString path = word_file_path();
	// O_TRUNC drops the previous input's word file, which may have been longer.
	int fd = open(path.String(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
	if (fd < 0 || write(fd, data, wordFileSize) != ssize_t(wordFileSize) || close(fd) != 0) {
		perror(path.String());
		abort();
	}
}
