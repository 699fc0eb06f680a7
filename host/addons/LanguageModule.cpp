// Loading a language add-on and calling its entry points.
#include "LanguageModule.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <storage/WholeFile.h>
#include <unistd.h>

// The module finds its word file from this path whatever the working folder later is, so it
// gets the full one: the folder resolved, the leaf kept, since a link's name is the language.
static std::string
FullPath(const char* path)
{
	std::string given(path);
	size_t slash = given.rfind('/');
	// A name alone lies in the working folder, and "/name" in the root.
	std::string folder = slash == std::string::npos ? std::string(".")
	                     : slash == 0               ? std::string("/")
	                                                : given.substr(0, slash);
	char resolved[PATH_MAX];
	if (realpath(folder.c_str(), resolved) == nullptr)
		return given;
	std::string full(resolved);
	if (full.back() != '/')
		full += '/';
	return full + given.substr(slash == std::string::npos ? 0 : slash + 1);
}

LanguageModule::LanguageModule()
    : fInitModule(nullptr), fGetModuleName(nullptr), fHandlesType(nullptr),
      fInstantiateLanguage(nullptr), fWordFileOrigin(WORD_FILE_SHIPPED)
{
}

status_t
LanguageModule::Load(const char* path)
{
	status_t status = fImage.Load(path);
	if (status == B_OK)
		status = fImage.FindFunction(INIT_MODULE_SYMBOL, fInitModule);
	if (status == B_OK)
		status = fImage.FindFunction(GET_MODULE_NAME_SYMBOL, fGetModuleName);
	if (status == B_OK)
		status = fImage.FindFunction(HANDLES_TYPE_SYMBOL, fHandlesType);
	if (status == B_OK)
		status = fImage.FindFunction(INSTANTIATE_LANGUAGE_SYMBOL, fInstantiateLanguage);
	if (status != B_OK)
		return status;

	fInitModule(BString(FullPath(path).c_str()));
	BString name = fGetModuleName();
	fName.assign(name.String(), name.Length());
	return B_OK;
}

bool
LanguageModule::HandlesType(const char* fileName) const
{
	// No module reads the first string.
	return fHandlesType(BString(), BString(fileName));
}

std::unique_ptr<SyntaxColorer>
LanguageModule::InstantiateColorer() const
{
	return std::unique_ptr<SyntaxColorer>(fInstantiateLanguage());
}

status_t
LanguageModule::FindBeginConfiguration(begin_configuration_func& function)
{
	return fImage.FindFunction(BEGIN_CONFIGURATION_SYMBOL, function);
}

void
LanguageModule::SetOrigin(const std::string& shownPath, const std::string& wordFilePath,
                          word_file_origin origin)
{
	fShownPath = shownPath;
	fWordFilePath = wordFilePath;
	fWordFileOrigin = origin;
}

std::string
LanguageModule::WordFilePath() const
{
	if (!fWordFilePath.empty())
		return fWordFilePath;
	const std::string& path = fImage.Path();
	return path.substr(0, path.rfind('/') + 1) + "Wordfiles/WordFile" + fName;
}

status_t
LanguageModule::ReadExtensions(std::string& extensions) const
{
	static const std::string MARKER = "File Extensions = ";
	extensions.clear();
	// Only a regular file: a FIFO would block and a device never end.
	int descriptor = -1;
	status_t opened = WholeFile::Open(WordFilePath().c_str(), &descriptor);
	if (opened != B_OK)
		return opened;
	std::string line;
	char buffer[4096];
	status_t status = B_OK;
	for (;;) {
		ssize_t length = read(descriptor, buffer, sizeof(buffer));
		if (length < 0 && errno == EINTR)
			continue;
		if (length < 0)
			status = status_from_errno(errno);
		if (length <= 0)
			break;
		line.append(buffer, length);
		size_t lineFeed = line.find('\n', line.size() - length);
		if (lineFeed != std::string::npos) {
			line.resize(lineFeed);
			break;
		}
		// A first line this long is no word file's.
		if (line.size() > (size_t(1) << 20))
			break;
	}
	close(descriptor);
	if (status != B_OK)
		return status;
	size_t marker = line.find(MARKER);
	if (marker == std::string::npos)
		return B_ENTRY_NOT_FOUND;
	extensions = line.substr(marker + MARKER.size());
	return B_OK;
}
