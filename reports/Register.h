#pragma once

// Registers the reports window with the menu dispatch (code 40), once at program start.
void registerReportsWindows();
