#pragma once

// Registers the equipment window for the menu codes of the ten equipment types.
void registerEquipmentWindows();
