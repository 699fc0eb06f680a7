// Lexitint started as a program rather than loaded by the host: it tells what it is, and ends.
#include "ModuleState.h"

#include <app/Application.h>
#include <app/ProgramEntry.h>
#include <interface/Alert.h>

namespace {

const char* const ABOUT_TEXT = "Lexitint, a language add-on: it colours documents by the rules "
                               "of a word file.\n"
                               "\n"
                               "Written by the Lexitint developers.\n"
                               "\n"
                               "Addon for Quillet 0.6\n";

int
LexitintMain(int, char**)
{
	// The application's loop never runs: the alert has a thread of its own.
	BApplication* application = new BApplication(APP_SIGNATURE);
	BAlert* alert =
	        new BAlert("", ABOUT_TEXT, "Ok", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
	alert->Go();
	delete application;
	return 0;
}

} // namespace

QUILLET_PROGRAM_ENTRY(LexitintMain);
