// What the plugin does when the game loads it.
#pragma once

// Applies or writes the live file and starts the watcher; nothing leaves it.
void startLiveOnLoad();
