// Loads an add-on image with dlopen and finds its entry points as typed function pointers.
#ifndef _ADD_ON_IMAGE_H
#define _ADD_ON_IMAGE_H

#include <support/SupportDefs.h>

#include <string>
#include <sys/types.h>
#include <utility>

// Used by the main thread only. Load once, then find symbols; the image stays loaded until
// the object is destroyed, so everything obtained from it (colorers above all) must be gone
// by then.
//
// Several names of one image file (links to the one build product) each get their own copy
// of the image: the dynamic loader hands out an image it already holds when the file is the
// same, and a module's state must not be shared with another module.
class AddOnImage
{
public:
	AddOnImage();
	~AddOnImage();

	AddOnImage(const AddOnImage&) = delete;
	AddOnImage& operator=(const AddOnImage&) = delete;

	// Only a regular file is opened: a FIFO, a device, a folder or a link to nothing is
	// refused at once, never waited on, and so is an image cut short.
	status_t Load(const char* path);
	bool IsLoaded() const { return fHandle != nullptr; }
	const std::string& Path() const { return fPath; }

	// The entry point, or an error with ErrorText() saying which image lacks what.
	template <typename FunctionType> status_t FindFunction(const char* name, FunctionType& function)
	{
		void* address = nullptr;
		status_t status = _FindSymbol(name, address);
		function = reinterpret_cast<FunctionType>(address);
		return status;
	}

	// The last failure, naming the image: "<path>: <the loader's words>".
	const std::string& ErrorText() const { return fErrorText; }

	// Opens path for reading, never blocking, when it is a regular file; otherwise cause
	// says what it is instead ("a FIFO, not an image", "a link to a file that does not
	// exist (...)", or the system's words).
	static status_t OpenFile(const char* path, int* descriptor, std::string* cause);

private:
	static bool _StillNames(const char* path, const std::pair<dev_t, ino_t>& identity);
	status_t _FindSymbol(const char* name, void*& address);
	void* _LoadCopy(int sourceDescriptor);
	status_t _SetError(const char* text);

	void* fHandle;
	std::string fPath;
	std::string fErrorText;
};

#endif // _ADD_ON_IMAGE_H
