#include "program/Export.h"

#include "kit/Guarded.h"
#include "kit/Prompter.h"
#include "program/MainScreen.h"
#include "store/MyDefs.h"
#include "windows/report/UnitReport.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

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
        const QVector<UnitStandRow> rows = UnitStandRows(MyDefs::ActiveUnitName);

        // The hidden buffer holds this export's text only: an earlier
        // export's text is not written again ahead of it.
        menu->Standards->clear();
        QTextCursor cursor(menu->Standards->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(UnitReportText(rows, ReportForm::Export));

        const QString path = ExportFilePath();
        WriteExportFile(path, ToWindows1256(TextWithCrLf(menu->Standards) + QStringLiteral("\r\n")));
        // The closing message says where the file went, on a line of its own.
        ShowMessage(menu, QStringLiteral("تصدير الي ملف اكسل") + QLatin1Char('\n') +
                              QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    });
}
