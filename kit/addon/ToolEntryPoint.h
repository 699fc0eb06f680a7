// The entry point of a tool add-on: its function type and symbol name.
#ifndef _TOOL_ENTRY_POINT_H
#define _TOOL_ENTRY_POINT_H

class BWindow;
class ToolAddOn;

typedef ToolAddOn* (*instantiate_tool_func)(BWindow* window, const char* path);

inline constexpr const char* INSTANTIATE_TOOL_SYMBOL = "instantiate_tool";

#endif // _TOOL_ENTRY_POINT_H
