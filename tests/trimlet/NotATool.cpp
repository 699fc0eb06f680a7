// A loadable image that exports something, but not the tool entry point.
extern "C" __attribute__((visibility("default"))) int
not_a_tool_entry()
{
	return 0;
}
