// BRoster: what the kit knows of running programs, and opening documents with theirs.
#ifndef _ROSTER_H
#define _ROSTER_H

#include <kernel/OS.h>
#include <storage/Entry.h>
#include <support/SupportDefs.h>

class BMessage;

enum {
	B_MIME_TYPE_LENGTH = 256,
};

// What GetAppInfo tells of a running application.
struct app_info
{
	thread_id thread;
	team_id team;
	int32 port;
	uint32 flags;
	// The executable's file.
	entry_ref ref;
	char signature[B_MIME_TYPE_LENGTH];

	app_info();
};

// Opening a document starts the program named by $KIT_OPEN (a program path, not a command
// line) or else xdg-open, directly with posix_spawn and never through a shell, with the
// document's path as its argument. Launch waits only long enough to learn whether the
// program started; a program that keeps running is reaped in the background. The roster
// keeps no state of its own and may be used from any thread.
class BRoster
{
public:
	BRoster();

	// B_ENTRY_NOT_FOUND for a missing document, B_BAD_VALUE for a null ref,
	// B_LAUNCH_FAILED when the program cannot be started or ends at once reporting that it
	// could not run, B_LAUNCH_FAILED_NO_PREFERRED_APP when it ends at once with another
	// failure (no application for the document). The initial message is not delivered:
	// the opened program is not one of this kit's. args, when given, follow the path.
	status_t Launch(const entry_ref* ref, const BMessage* initialMessage = nullptr,
	                team_id* team = nullptr) const;
	status_t Launch(const entry_ref* ref, int argc, const char* const* args,
	                team_id* team = nullptr) const;

	// The running application's information (only this process is known).
	status_t GetRunningAppInfo(team_id team, app_info* info) const;
};

extern const BRoster* be_roster;

#endif // _ROSTER_H
