#pragma once

// Registers the equipment windows with the menu dispatch, once at program
// start: the equipment window for the menu codes of the ten equipment types,
// and the validity-management window (code 2).
void registerEquipmentWindows();
void registerValidityWindows();
