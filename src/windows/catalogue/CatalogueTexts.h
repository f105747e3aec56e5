#pragma once

#include <QString>

// The messages and questions of the catalogue windows, word for word.
namespace CatalogueTexts {

// A grade level must be given.
inline const QString kNoGradeLevel = QStringLiteral("لابد من ادخال المرحلة الدراسية");
// A subject must be given.
inline const QString kNoSubject = QStringLiteral("لابد من ادخال المادة");
// A domain must be given.
inline const QString kNoDomain = QStringLiteral("لابد من ادخال مجال المعيار");
// No standard chosen to add a benchmark to.
inline const QString kNoStandardForBenchMark = QStringLiteral("لابد من اختيار المعيار المطلوب اضافة مؤشر له");
// The benchmark is already filed under this standard.
inline const QString kBenchMarkExists = QStringLiteral("لقد تم تسجيل هذا المؤشر قبل ذلك");
// The unit-name question.
inline const QString kAskUnitName = QStringLiteral("برجاء ادخال اسم الوحدة");
// No standard chosen to place into the unit.
inline const QString kNoStandardToPlace = QStringLiteral("لابد من اختبار المعيار المطلوب اضافته");
// The standard text is already in the catalogue.
inline const QString kStandardExists = QStringLiteral("لقد تم تسجيل هذا المعيار قبل ذلك");

// The file dialogs of the catalogue's import and export.
inline const QString kImportCaption = QStringLiteral("استيراد معايير إلى الفهرس من ملف CSV");
inline const QString kExportCaption = QStringLiteral("تصدير الفهرس إلى ملف CSV");
inline const QString kCsvFilter = QStringLiteral("ملفات CSV (*.csv *.txt);;كل الملفات (*)");
// The file an export of the whole catalogue suggests.
inline const QString kCatalogueFileName = QStringLiteral("فهرس المعايير");
// What the keyboard does beyond the window's controls, for a screen reader.
inline const QString kCatalogueKeys =
    QStringLiteral("Ctrl+I: استيراد معايير من ملف CSV. Ctrl+E: تصدير المرحلة والمادة المختارتين "
                   "(أو الفهرس كله) إلى ملف CSV.");

}  // namespace CatalogueTexts
