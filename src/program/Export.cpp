#include "program/Export.h"

#include "kit/Guarded.h"
#include "kit/Prompter.h"
#include "program/MainScreen.h"
#include "store/MyDefs.h"
#include "windows/report/UnitReport.h"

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

        WriteExportFile(ExportFilePath(), ToWindows1256(TextWithCrLf(menu->Standards) + QStringLiteral("\r\n")));
        ShowMessage(menu, QStringLiteral("تصدير الي ملف اكسل"));
    });
}
