#pragma once

// Registers the validity windows with the menu dispatch: code 2, the
// validity-management window. Called once at program start.
void registerValidityWindows();
