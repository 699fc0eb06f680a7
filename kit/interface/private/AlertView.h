// The background of an alert: the panel colour and the icon of the alert's kind.
#ifndef _KIT_ALERT_VIEW_H
#define _KIT_ALERT_VIEW_H

#include <interface/View.h>

enum alert_type {
	B_EMPTY_ALERT = 0,
	B_INFO_ALERT,
	B_IDEA_ALERT,
	B_WARNING_ALERT,
	B_STOP_ALERT,
};

namespace BPrivate {

// AlertView: fills its alert window; the text view and the buttons are its children.
class AlertView : public BView
{
public:
	static const int32 ICON_SIZE = 32;

	AlertView(BRect frame, alert_type type);

	void Draw(BRect updateRect) override;

	// Where the icon is drawn, or an invalid rectangle for an empty alert.
	BRect IconFrame() const;

private:
	alert_type fType;
};

} // namespace BPrivate

#endif // _KIT_ALERT_VIEW_H
