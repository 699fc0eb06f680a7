// The one leak the fuzzers tolerate. The kit names it too, but a statically linked sanitizer
// runtime takes the executable's own list only.
extern "C" const char*
__lsan_default_suppressions()
{
	// fontconfig leaks a little, once, while the kit's display layer loads its configuration.
	return "leak:libfontconfig.so\n";
}
