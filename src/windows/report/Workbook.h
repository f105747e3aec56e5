#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct MeasurementTool;

// The unit's measurement tool as a spreadsheet workbook (.xlsx), every sheet
// right to left:
//   "أداة القياس"  the rating table: the unit's name, subject, domain and
//                  standard headings, each indicator with its number, text,
//                  scale and one cell to tick per grade of its scale, under
//                  a heading of the grade names; printed on A4, fitted to the
//                  page width, its column headings on every page;
//   "سجل الطلاب"   a class record: 30 students, one column per indicator
//                  (its standard, number and text above it), each cell
//                  limited to the values of the indicator's scale, and each
//                  student's total by formula.
// A third, hidden sheet "القيم" holds the values of a scale whose values
// cannot be written as an inline list (a comma or a quote in a value, or
// more than 255 characters in all).
//
// A cell holds at most 32,767 characters. A longer text is continued in the
// rows below it on the rating table, so nothing is lost; the class record's
// heading shows the start of such a text with "…" (the whole text is on the
// rating table under the same number).
//
// Throws StoreError when the workbook cannot be made.
QByteArray WorkbookBytes(const MeasurementTool& tool);

// The sheets' names, in order.
QString RatingSheetName();
QString RecordSheetName();

// The most characters a cell holds.
constexpr int kCellTextLimit = 32767;
// A text cut into pieces of at most kCellTextLimit characters (UTF-16 code
// units), never between the two halves of a surrogate pair; the empty text is
// one empty piece.
QStringList CellPieces(const QString& text, int limit = kCellTextLimit);
