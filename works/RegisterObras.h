#pragma once

// Registers the works window (menu code 11) with the menu dispatch, once at program start.
void registerWorksWindow();
