#pragma once

// Registers the works subsystem's windows with the menu dispatch, once at
// program start: the configuration window "VISTORIAS" (code 1) and the works
// window (code 11).
void registerWorksWindows();
