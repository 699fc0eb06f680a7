// The user's own word files beside a shipped languages folder: a private folder of links in
// which they add languages and take the place of shipped word files of the same name.
#ifndef _USER_LANGUAGES_H
#define _USER_LANGUAGES_H

#include <support/SupportDefs.h>

#include <map>
#include <string>
#include <vector>

// Used by the main thread only. Merge() makes a fresh folder inside the user's private
// temporary folder, holding a link to every image of the shipped folder, a Wordfiles/ of
// links to the shipped word files with the user's in place of those of the same name, and
// for each user's word file without an image a link named after its language to the
// shipped Lexitint image. The modules load from there and read their word files through it,
// so the folder lives as long as the object; the destructor removes it (the links only).
class UserLanguages
{
public:
	// A word file of the merged folder, as the user knows it.
	struct WordFile
	{
		std::string path;
		bool user = false;
		// A user's word file that takes the place of a shipped one.
		bool replacesShipped = false;
	};

	UserLanguages() = default;
	~UserLanguages();
	UserLanguages(const UserLanguages&) = delete;
	UserLanguages& operator=(const UserLanguages&) = delete;

	// $XDG_DATA_HOME/quillet/Languages, else $HOME/.local/share/quillet/Languages; empty
	// when neither variable gives an absolute path.
	static std::string DefaultFolder();
	// The names of the user's word files ("WordFile<Name>") in the folder, in byte order;
	// none when it is missing.
	static std::vector<std::string> WordFilesIn(const std::string& userFolder);

	status_t Merge(const std::string& shippedFolder, const std::string& userFolder);
	// The merged folder, and why Merge() failed.
	const std::string& Path() const { return fPath; }
	const std::string& ErrorText() const { return fErrorText; }
	// Things the user should hear about that did not stop the merge.
	const std::vector<std::string>& Warnings() const { return fWarnings; }
	// What an image of the merged folder is to the user: the shipped image, or for a language
	// the user added, the Lexitint image; empty for a name that is not there.
	std::string ShownImagePath(const std::string& imageName) const;
	// The word file of that name ("WordFile<Name>"), or null.
	const WordFile* FindWordFile(const std::string& wordFileName) const;

private:
	status_t _Fail(const std::string& what, int error);
	void _Remove();

	std::string fPath;
	std::string fErrorText;
	std::vector<std::string> fWarnings;
	std::map<std::string, std::string> fShownImages;
	std::map<std::string, WordFile> fWordFiles;
};

#endif // _USER_LANGUAGES_H
