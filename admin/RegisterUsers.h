#pragma once

// Registers the users screen with the menu dispatch (code 50), once at program
// start. The work-environment panel shows no button for it.
void registerUsersWindows();
