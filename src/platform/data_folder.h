// Where an installed copy of the program finds its archives. The program reads them from the
// current folder; the program's entry calls enterDataFolder once, before start-up, so that the
// installed command started anywhere else reads the installed ones. Main thread.
#pragma once

// Keeps the current folder when it holds interface.qar (a user's own folder, with their own
// music.qar, still works); otherwise, when the installed data folder beside the program's own
// folder (../share/crush-and-shatter from bin) holds it, makes that the current folder.
void enterDataFolder();
