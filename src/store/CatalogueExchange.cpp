/*
 * Import and export of the catalogue as a CSV file, both reporting through an Outcome of success
 * plus a message for the teacher. Import reads and checks the whole file through CatalogueFile,
 * then hands every line to CatalogueRows at once, so a fault anywhere leaves the catalogue
 * unchanged. Export first refuses targets it must not replace. It then streams the rows, grouped
 * by standard, into a QSaveFile through a buffer written in steps of about 1 MiB, and replaces the
 * target only when at least one standard was written. A StoreError from the row store becomes a
 * failed Outcome, never an escaping exception.
 */
#include "store/CatalogueExchange.h"

#include "store/CatalogueFile.h"
#include "store/CatalogueRows.h"
#include "store/MyDefs.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace CatalogueExchange {

namespace {

QString Shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString NotImported(const QString& path, const QString& why)
{
    return QStringLiteral("لم يستورد الملف، ولم يضف شيء إلى الفهرس:\n") + Shown(path) + QStringLiteral("\n") + why;
}

QString NotExported(const QString& path, const QString& why)
{
    return QStringLiteral("لم يصدر الفهرس:\n") + Shown(path) + QStringLiteral("\n") + why;
}

// What an export takes, in words.
QString Part(const QString& gradeLevel, const QString& subject)
{
    // Both texts empty means the whole catalogue; an empty grade level with a subject, say
    // "Science", gives that subject across every grade level.
    if (gradeLevel.isEmpty() && subject.isEmpty())
        return QStringLiteral("الفهرس كله");
    if (subject.isEmpty())
        return QStringLiteral("المرحلة الدراسية «%1»").arg(gradeLevel);
    if (gradeLevel.isEmpty())
        return QStringLiteral("المادة «%1» في كل المراحل").arg(subject);
    return QStringLiteral("المادة «%1» من المرحلة الدراسية «%2»").arg(subject, gradeLevel);
}

// A file the export must not replace: the open database, its log files, or
// any other database. Returns why, or the empty text.
QString Untouchable(const QString& path)
{
    const QFileInfo target(path);
    // A path that does not exist yet is free to be created.
    if (!target.exists())
        return QString();
    if (target.isDir())
        return QStringLiteral("المسار مجلد وليس ملفا.");
    // The canonical path resolves links, so a link that points at the database still compares
    // equal.
    const QString canonical = target.canonicalFilePath();
    const QString database = QFileInfo(CatalogueRows::OpenDatabaseFile()).canonicalFilePath();
    if (!database.isEmpty()) {
        // Besides the database itself, its "-wal", "-shm" and "-journal" companions are protected,
        // since replacing them would corrupt the open database.
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            if (canonical == database + QLatin1String(suffix))
                return QStringLiteral("هذا ملف قاعدة بيانات البرنامج؛ لا يكتب التصدير فوقه.");
    }
    QFile file(path);
    // Any SQLite database is caught by its 16-byte header, whatever its name; a file that cannot
    // be opened passes this check.
    if (file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3\0", 16))
        return QStringLiteral("هذا الملف قاعدة بيانات؛ لا يكتب التصدير فوقه.");
    return QString();
}

}  // namespace

Outcome ImportCatalogue(const QString& path)
{
    const CatalogueFile::Reading reading = CatalogueFile::ReadFile(path);
    if (!reading.ok())
        return {false, NotImported(path, CatalogueFile::FaultsText(reading))};
    CatalogueRows::Filed filed;
    try {
        // Filing may throw StoreError; it is turned into a message naming the file.
        filed = CatalogueRows::FileLines(reading.lines);
    } catch (const StoreError& error) {
        return {false, NotImported(path, error.text())};
    }
    return {true, QStringLiteral("تم استيراد الملف:\n%1\nالترميز: %2، والفاصل بين الأعمدة: %3.\n"
                                 "المعايير: أضيف %4، وكان في الفهرس من قبل %5.\n"
                                 "المؤشرات: أضيف %6، وكان في الفهرس من قبل %7.")
                      .arg(Shown(path), CatalogueFile::EncodingName(reading.encoding),
                           CatalogueFile::SeparatorName(reading.separator))
                      .arg(filed.standardsAdded)
                      .arg(filed.standardsThere)
                      .arg(filed.benchMarksAdded)
                      .arg(filed.benchMarksThere)};
}

Outcome ExportCatalogue(const QString& path, const QString& gradeLevel, const QString& subject)
{
    try {
        // This check comes before the QSaveFile is opened, because committing replaces the target
        // by renaming a temporary file over it.
        if (const QString why = Untouchable(path); !why.isEmpty())
            return {false, NotExported(path, why)};

        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {false, NotExported(path, file.errorString())};
        // The buffer starts with the byte-order mark and the line of column names.
        QByteArray buffer = CatalogueFile::Head();
        bool writeFailed = false;
        // flush(false) writes only once the buffer holds 1048576 bytes or more; flush(true) writes
        // whatever is left. After a short write, writeFailed stays true and later flushes write
        // nothing.
        auto flush = [&](bool always) {
            if (!writeFailed && (always || buffer.size() >= 1024 * 1024)) {
                writeFailed = file.write(buffer) != buffer.size();
                buffer.clear();
            }
        };

        // The rows of one standard (one grade level, subject, domain and
        // standard text) come together: a line for each benchmark, or one
        // line with an empty benchmark when it has none.
        int standards = 0;
        // State of the group being read: whether one is open, whether its four key texts pass the
        // file's checks, and whether it has written any benchmark line.
        int benchMarks = 0;
        int leftOut = 0;
        bool open = false;
        bool sound = false;
        bool hasBenchMark = false;
        CatalogueRows::Row group;
        // A sound standard with no benchmark is still written as one line with an empty benchmark,
        // so that import brings it back.
        auto closeGroup = [&] {
            if (!open)
                return;
            if (sound) {
                if (!hasBenchMark)
                    buffer += CatalogueFile::LineBytes(group.gradeLevel, group.subject, group.domain, group.standard,
                                                       QString());
                ++standards;
            }
            open = false;
            flush(false);
        };
        // A new group starts whenever any of the four key texts differs from the previous row's.
        CatalogueRows::ForEachRow(gradeLevel, subject, [&](const CatalogueRows::Row& row) {
            if (!open || row.gradeLevel != group.gradeLevel || row.subject != group.subject ||
                row.domain != group.domain || row.standard != group.standard) {
                closeGroup();
                open = true;
                group = row;
                hasBenchMark = false;
                sound = true;
                for (const QString* text : {&row.gradeLevel, &row.subject, &row.domain, &row.standard})
                    sound = sound && CatalogueFile::TextFault(*text, true).isEmpty();
            }
            // Every row of a group whose key texts fail is counted as left out, including the
            // standard's own row.
            if (!sound) {
                ++leftOut;
                return;
            }
            if (row.benchMark.isEmpty())
                return;  // the standard's own row
            // A benchmark may be empty, but one that is too long or has a control character drops
            // only its own row; the standard is still counted.
            if (!CatalogueFile::TextFault(row.benchMark, false).isEmpty()) {
                ++leftOut;
                return;
            }
            buffer += CatalogueFile::LineBytes(row.gradeLevel, row.subject, row.domain, row.standard, row.benchMark);
            ++benchMarks;
            hasBenchMark = true;
        });
        // No later row closes the last group, so it is closed here.
        closeGroup();
        flush(true);

        if (standards == 0) {
            // Cancelling discards the temporary file, so an existing target stays as it was.
            file.cancelWriting();
            return {false, NotExported(path, QStringLiteral("لا توجد معايير في %1، فلم يكتب شيء.")
                                                 .arg(Part(gradeLevel, subject)))};
        }
        // When a write fell short, commit is skipped and the unsaved QSaveFile is discarded,
        // leaving the target untouched.
        if (writeFailed || !file.commit())
            return {false, NotExported(path, file.errorString())};

        QString message = QStringLiteral("تم تصدير %1 إلى الملف:\n%2\nالمعايير: %3، المؤشرات: %4.")
                              .arg(Part(gradeLevel, subject), Shown(path))
                              .arg(standards)
                              .arg(benchMarks);
        if (leftOut > 0)
            message += QStringLiteral("\nترك %1 صف لا يقرأ من الملف ثانية (مرحلة دراسية أو مادة أو مجال أو معيار "
                                      "فارغ، أو نص أطول من %2 حرف، أو حرف تحكم).")
                           .arg(leftOut)
                           .arg(MyDefs::MaxTextLength);
        return {true, message};
    } catch (const StoreError& error) {
        return {false, NotExported(path, error.text())};
    }
}

}  // namespace CatalogueExchange
