// A line between groups of items in a menu.
#ifndef _SEPARATOR_ITEM_H
#define _SEPARATOR_ITEM_H

#include <interface/MenuItem.h>

// BSeparatorItem: never chosen and never enabled; drawn as a horizontal line.
class BSeparatorItem : public BMenuItem
{
public:
	BSeparatorItem();
	virtual ~BSeparatorItem();

	void SetEnabled(bool enabled) override;
	void GetContentSize(float* width, float* height) override;
	void Draw() override;
};

#endif // _SEPARATOR_ITEM_H
