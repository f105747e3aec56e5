#pragma once

#include <QString>

// The program's messages and questions as the tests expect them, word for
// word: one copy for every test, kept apart from the program's own so that a
// changed text fails a test.

// The catalogue and the new-standard window.
inline const QString kNoGradeLevel = QStringLiteral("لابد من ادخال المرحلة الدراسية");
inline const QString kNoSubject = QStringLiteral("لابد من ادخال المادة");
inline const QString kNoDomain = QStringLiteral("لابد من ادخال مجال المعيار");
inline const QString kNoStandardForBenchMark = QStringLiteral("لابد من اختيار المعيار المطلوب اضافة مؤشر له");
inline const QString kBenchMarkExists = QStringLiteral("لقد تم تسجيل هذا المؤشر قبل ذلك");
inline const QString kAskUnitName = QStringLiteral("برجاء ادخال اسم الوحدة");
inline const QString kNoStandardToPlace = QStringLiteral("لابد من اختبار المعيار المطلوب اضافته");
inline const QString kStandardExists = QStringLiteral("لقد تم تسجيل هذا المعيار قبل ذلك");
// A blank benchmark or standard text, refused by the store.
inline const QString kNoBenchMarkText = QStringLiteral("لابد من كتابة مؤشر القياس");
inline const QString kNoStandardText = QStringLiteral("لابد من كتابة نص المعيار");

// The builder.
inline const QString kNoIndicator = QStringLiteral("لابد من كتابة مؤشر القياس");
inline const QString kNoScale = QStringLiteral("لابد من كتابة عدد مستويات القياس المطلوب");
inline const QString kNothingToDelete = QStringLiteral("لابد من تحديد مؤشر القياس المطلوب حذفه");
inline const QString kNoUnit = QStringLiteral("لابد من تحديد الوحدة المطلوب انشاء اداة القياس لها");
inline const QString kVerbFound = QStringLiteral("الفعل من الافعال الخاصة بمستويات بلوم - مستوي ال");
inline const QString kNoVerb = QStringLiteral("قم بمراجعة افعال مستويات بلوم من القائمة الجانبية");

// The scales.
inline const QString kNoScaleName = QStringLiteral("لابد من ادخال اسم التدريج");
inline const QString kNoScaleGrade = QStringLiteral("لابد من ادخال اسم المؤشر");
inline const QString kNoScaleValue = QStringLiteral("لابد من ادخال قيمة المؤشر");

// The export.
inline const QString kExported = QStringLiteral("تصدير الي ملف اكسل");
