#pragma once

#include <QString>
#include <QStringList>

class MainScreen;
class QTextDocument;

// Writes the current unit's measurement tool (the main menu's
// "انشاء الاداة"): the outline with its scales to the export file
// Standards.xls, and beside it the workbook Standards.xlsx and the printable
// Standards.pdf.
void ExportCurrentUnit(MainScreen* menu);

// What the menu and the command line share: writes the unit's three files,
// the outline to xlsPath (as it always was: Windows-1256, CR LF lines, a tab
// before each scale) and the workbook and the PDF beside it under the same
// name (Standards.xlsx, Standards.pdf). The outline is built in buffer, as
// the menu builds it in its hidden text box. Returns the paths written, in
// that order. Throws StoreError when the unit cannot be read or a file
// cannot be written; every file is written as the export file is
// (WriteExportFile: replaced whole or not at all, never through a link).
QStringList WriteUnitDocuments(const QString& unitName, const QString& xlsPath, QTextDocument* buffer);

// The files beside the export file: the workbook's path, then the PDF's.
QString WorkbookPathBeside(const QString& xlsPath);
QString PdfPathBeside(const QString& xlsPath);

// The message after the export: its old text, then each file written on a
// line of its own.
QString ExportedMessage(const QStringList& paths);
