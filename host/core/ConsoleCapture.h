// Holds back the add-ons' console lines while a subcommand runs, to show them only on request.
#ifndef _CONSOLE_CAPTURE_H
#define _CONSOLE_CAPTURE_H

#include <support/SupportDefs.h>

// Used by the main thread only. While it lives, what is written to the standard output
// descriptor (where the add-ons write, and which the host points at its error output) goes
// to an anonymous file instead. End() puts the descriptor back and, when asked, writes each
// distinct line once to the error output, in the order first written: a module asked about
// thirty documents says the same thing thirty times.
class ConsoleCapture
{
public:
	ConsoleCapture();
	~ConsoleCapture();
	ConsoleCapture(const ConsoleCapture&) = delete;
	ConsoleCapture& operator=(const ConsoleCapture&) = delete;

	enum shown {
		LINES_HIDDEN,
		LINES_SHOWN,
	};

	// Starts holding the lines back; without an anonymous file they go on as before.
	void Begin();
	void End(shown show);

private:
	int fCapture;
	int fSaved;
};

#endif // _CONSOLE_CAPTURE_H
