#include "program/Export.h"

#include "kit/Guarded.h"
#include "kit/Prompter.h"
#include "program/MainScreen.h"
#include "store/MyDefs.h"
#include "store/StoreError.h"
#include "windows/report/MeasurementTool.h"
#include "windows/report/PrintedTool.h"
#include "windows/report/UnitReport.h"
#include "windows/report/Workbook.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The waiting pointer, for as long as it lives.
struct WaitPointer {
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

QString BesideWithSuffix(const QString& xlsPath, const QString& suffix)
{
    const QFileInfo info(QDir::fromNativeSeparators(xlsPath));
    return QDir::toNativeSeparators(info.dir().filePath(info.completeBaseName() + suffix));
}

}  // namespace

QString WorkbookPathBeside(const QString& xlsPath)
{
    return BesideWithSuffix(xlsPath, QStringLiteral(".xlsx"));
}

QString PdfPathBeside(const QString& xlsPath)
{
    return BesideWithSuffix(xlsPath, QStringLiteral(".pdf"));
}

QString ExportedMessage(const QStringList& paths)
{
    QString message = QStringLiteral("تصدير الي ملف اكسل");
    for (const QString& path : paths)
        message += QLatin1Char('\n') + QDir::toNativeSeparators(path);
    return message;
}

QStringList WriteUnitDocuments(const QString& unitName, const QString& xlsPath, QTextDocument* buffer)
{
    const QVector<UnitStandRow> rows = UnitStandRows(unitName);

    // The outline goes through the buffer, as it always has: what the file
    // holds is what the buffer gives back.
    QTextCursor cursor(buffer);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(UnitReportText(rows, ReportForm::Export));
    const QByteArray outline = ToWindows1256(TextWithCrLf(buffer) + QStringLiteral("\r\n"));

    // Everything is made before anything is written.
    const MeasurementTool tool = BuildMeasurementTool(unitName, rows, ReadScaleGrades());
    const QByteArray workbook = WorkbookBytes(tool);
    const QByteArray pdf = PdfBytes(tool);

    const QString workbookPath = WorkbookPathBeside(xlsPath);
    const QString pdfPath = PdfPathBeside(xlsPath);
    WriteExportFile(xlsPath, outline);
    WriteExportFile(workbookPath, workbook);
    WriteExportFile(pdfPath, pdf);
    return {QDir::toNativeSeparators(xlsPath), workbookPath, pdfPath};
}

void ExportCurrentUnit(MainScreen* menu)
{
    if (MyDefs::ActiveUnitName.isEmpty()) {
        if (MyDefs::BuilderUnitName.isEmpty()) {
            ShowMessage(menu, QStringLiteral("لابد من تحديد الوحدة المطلوب انشاء اداة القياس لها"));
            return;
        }
        MyDefs::ActiveUnitName = MyDefs::BuilderUnitName;
    }

    Guarded(menu, [&] {
        // The hidden buffer holds this export's text only: an earlier
        // export's text is not written again ahead of it.
        menu->Standards->clear();
        QStringList written;
        {
            // A unit of thousands of rows takes a few seconds to print; the
            // pointer says so until the files are written or the export fails.
            const WaitPointer wait;
            written = WriteUnitDocuments(MyDefs::ActiveUnitName, ExportFilePath(), menu->Standards->document());
        }
        ShowMessage(menu, ExportedMessage(written));
    });
}
