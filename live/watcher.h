// The watcher thread: checkLiveFile every 100 ms for the life of the game.
#pragma once

// Starts it; never waits for it. It keeps the plugin loaded while it runs,
// so an unload of the plugin cannot pull its code away under it.
bool startWatcher();
