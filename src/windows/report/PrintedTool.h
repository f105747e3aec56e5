#pragma once

#include <QByteArray>

class QPagedPaintDevice;
struct MeasurementTool;

// The unit's measurement tool as a printed rating table, right to left on
// A4: the unit's name, lines for the teacher, the class and the date, then
// the table (subject, domain and standard headings; each indicator with its
// number and one box per grade of its scale, under a row naming the grades),
// and "صفحة n من m" at the foot of every page. A row is never split across
// two pages unless it is taller than a page by itself; the grade names
// heading an indicator are repeated at the top of a page that continues
// them, and a heading never ends a page.
//
// Paints on any paged device: the PDF writer, or the printer behind a print
// preview. Sets the device's page to A4 portrait.
void PaintMeasurementTool(QPagedPaintDevice* device, const MeasurementTool& tool);

// The same as a PDF document. Throws StoreError when it cannot be made.
QByteArray PdfBytes(const MeasurementTool& tool);
