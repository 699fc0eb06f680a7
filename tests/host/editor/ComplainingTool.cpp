// A tool of the tests' own that prints a plain line and an error line when chosen.
#include "ToolAddon.h"

#include <addon/ToolEntryPoint.h>

#include <cstdio>

namespace {

class ComplainingTool : public ToolAddOn
{
public:
	ComplainingTool(BWindow* window, const char* path) : ToolAddOn(window, path, 'K') {}

	BString GetMenuTitle() override { return BString("Complain"); }
	BString GetTitle() override { return BString("Complaining tool"); }
	void StartConfig(BView*) override {}
	void MenuClicked() override
	{
		printf("complaining now\n");
		printf("ERROR: the complaining tool could not do it\n");
	}
};

} // namespace

extern "C" __attribute__((visibility("default"))) ToolAddOn*
instantiate_tool(BWindow* window, const char* path)
{
	return new ComplainingTool(window, path);
}
