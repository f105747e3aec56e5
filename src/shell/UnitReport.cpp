#include "shell/UnitReport.h"

#include "shell/MainScreen.h"

void ExportCurrentUnit(MainScreen*)
{
    // The export is not built yet.
}
