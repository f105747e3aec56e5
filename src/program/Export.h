#pragma once

class MainScreen;

// Writes the current unit's outline with its scales to the export file
// (the main menu's "انشاء الاداة").
void ExportCurrentUnit(MainScreen* menu);
