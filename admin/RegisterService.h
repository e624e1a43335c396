#pragma once

class Settings;

// Registers the service tools (menu code 60) with the menu dispatch, once at
// program start; each new screen reads the new users' password from `settings`,
// which must outlive the registration.
void registerServiceWindows(const Settings &settings);
