// Loading the display back end from beside the kit's own library.
#include <display/private/DisplayBackend.h>

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace BPrivate {

const char* const DISPLAY_BACKEND_ENTRY = "kit_display_backend";
const char* const DISPLAY_BACKEND_LIBRARY = "libkit-display.so";

namespace {

// The folder of the library that holds this code, with its "/", or empty when unknown.
std::string
KitFolder()
{
	Dl_info info;
	if (dladdr(reinterpret_cast<void*>(&display_backend), &info) == 0 || info.dli_fname == nullptr)
		return std::string();
	std::string path = info.dli_fname;
	size_t slash = path.rfind('/');
	return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const DisplayBackend*
LoadBackend()
{
	// Beside the kit first, so that a build uses its own back end; then the loader's search.
	std::string path = KitFolder() + DISPLAY_BACKEND_LIBRARY;
	void* image = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
	if (image == nullptr)
		image = dlopen(DISPLAY_BACKEND_LIBRARY, RTLD_NOW | RTLD_LOCAL);
	if (image == nullptr) {
		const char* error = dlerror();
		fprintf(stderr, "kit: cannot load the display library %s: %s\n", path.c_str(),
		        error != nullptr ? error : "unknown error");
		return nullptr;
	}
	// Never closed: windows and fonts live until the process ends.
	auto entry = reinterpret_cast<display_backend_entry>(dlsym(image, DISPLAY_BACKEND_ENTRY));
	if (entry == nullptr) {
		fprintf(stderr, "kit: %s has no %s\n", path.c_str(), DISPLAY_BACKEND_ENTRY);
		return nullptr;
	}
	return entry();
}

} // namespace

const DisplayBackend*
display_backend()
{
	static const DisplayBackend* backend = LoadBackend();
	return backend;
}

} // namespace BPrivate
