#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

class QPlainTextEdit;
class QTextDocument;

// One row of the saved query UnitStand, as the unit report reads it. Every
// field may be missing (null).
struct UnitStandRow {
    std::optional<QString> Subject;
    std::optional<QString> Domain;
    std::optional<QString> Standard;
    std::optional<QString> BenchMark;
    std::optional<QString> Scale;
};

// The review form shows the outline alone; the export form adds a tab and the
// indicator's scale to every benchmark line.
enum class ReportForm { Review, Export };

// The unit report text: subject, domain and standard headings and numbered
// benchmark lines, every line ended by CR LF.
QString UnitReportText(const QVector<UnitStandRow>& rows, ReportForm form);

// The unit's rows of UnitStand, in the query's order.
QVector<UnitStandRow> UnitStandRows(const QString& unitName);

// The text of a text box with every line break written as CR LF, which is
// how the report text was put into it.
QString TextWithCrLf(const QPlainTextEdit* box);
QString TextWithCrLf(const QTextDocument* document);

// The text in the Windows-1256 code page; a character the code page cannot
// hold is written as "?". Throws StoreError when the system has no converter
// for the code page.
QByteArray ToWindows1256(const QString& text);

// Where the export writes: "C:\Standards.xls" on Windows, Standards.xls in the
// teacher's home folder elsewhere (no C: drive there); the empty text when
// the system names no home folder.
QString DefaultExportFilePath();
// The path the next export writes to.
QString ExportFilePath();
// Sends the export somewhere else (tests); the empty text restores the default.
void SetExportFilePath(const QString& path);

// Creates or replaces the file with these bytes, through a new file beside
// it that takes its place once whole. Throws StoreError when it cannot: a
// sentence for the teacher (no home folder, a symbolic link, a folder in the
// way, no permission, a full disk) and the system's own text; an existing
// file is then left exactly as it was.
void WriteExportFile(const QString& path, const QByteArray& bytes);
