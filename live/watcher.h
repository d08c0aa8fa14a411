// The watcher thread and the system's change notification it waits on, per platform.
#pragma once

#include "live_watch.h"

// Sets up the change notification for folder (the live file's): a source
// whose waits are woken by changes that may concern the live file, or, when
// the folder refuses, one whose waits just sleep.
ChangeSource folderChanges(const char* folder);

// Starts the thread that runs watchLiveFile(source) for the life of the game;
// never waits for it. It keeps the plugin loaded while it runs, so an unload
// of the plugin cannot pull its code away under it.
bool startWatcher(ChangeSource source);
