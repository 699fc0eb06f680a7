// Loads an add-on image with dlopen and finds its entry points as typed function pointers.
#ifndef _ADD_ON_IMAGE_H
#define _ADD_ON_IMAGE_H

#include <support/SupportDefs.h>

#include <string>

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

private:
	status_t _FindSymbol(const char* name, void*& address);
	void* _LoadCopy(int sourceDescriptor);
	status_t _SetError(const char* text);

	void* fHandle;
	std::string fPath;
	std::string fErrorText;
};

#endif // _ADD_ON_IMAGE_H
