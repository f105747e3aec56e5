#include "store/CatalogueRows.h"

#include "store/Sql.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QHash>

namespace CatalogueRows {

Filed FileLines(const QList<CatalogueFile::Line>& lines)
{
    Filed filed;
    // Each standard text of the lines is judged once, at its first line;
    // its later lines only bring benchmarks.
    QHash<QString, bool> judged;
    // A curriculum's rows go into two indexes of long texts at places all
    // over them; a larger page cache while they go in keeps the engine from
    // writing the same pages out again and again. The teacher's setting
    // comes back afterwards. (A pragma takes no bound values; this one is a
    // number the engine gave.)
    const qint64 cache = Sql::Scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
    Sql::Exec(QStringLiteral("PRAGMA cache_size = -65536"));
    struct RestoreCache {
        qint64 pages;
        ~RestoreCache()
        {
            try {
                Sql::Exec(QStringLiteral("PRAGMA cache_size = %1").arg(pages));
            } catch (const StoreError&) {
                // the default cache stays bigger; nothing is lost
            }
        }
    } restore{cache};
    Sql::Transaction transaction;
    for (const CatalogueFile::Line& line : lines) {
        // The windows' own filing, with their duplicate rule.
        if (!judged.contains(line.standard)) {
            judged.insert(line.standard, true);
            if (Store::FileStandard(line.gradeLevel, line.subject, line.domain, line.standard))
                ++filed.standardsAdded;
            else
                ++filed.standardsThere;
        }
        if (line.benchMark.isEmpty())
            continue;
        if (Store::FileBenchMark(line.gradeLevel, line.subject, line.domain, line.standard, line.benchMark))
            ++filed.benchMarksAdded;
        else
            ++filed.benchMarksThere;
    }
    transaction.Commit();
    return filed;
}

void ForEachRow(const QString& gradeLevel, const QString& subject, const std::function<void(const Row&)>& row)
{
    // The order is that of the catalogue's index of places, so the rows come
    // without sorting.
    static const QString kAll = QStringLiteral(
        "SELECT GradeLevel, Subject, Domain, Standard, BenchMarks FROM Standards "
        "ORDER BY GradeLevel, Subject, Domain, Standard, ID");
    static const QString kGrade = QStringLiteral(
        "SELECT GradeLevel, Subject, Domain, Standard, BenchMarks FROM Standards WHERE GradeLevel = ? "
        "ORDER BY GradeLevel, Subject, Domain, Standard, ID");
    static const QString kSubject = QStringLiteral(
        "SELECT GradeLevel, Subject, Domain, Standard, BenchMarks FROM Standards WHERE Subject = ? "
        "ORDER BY GradeLevel, Subject, Domain, Standard, ID");
    static const QString kGradeSubject = QStringLiteral(
        "SELECT GradeLevel, Subject, Domain, Standard, BenchMarks FROM Standards WHERE GradeLevel = ? "
        "AND Subject = ? ORDER BY GradeLevel, Subject, Domain, Standard, ID");
    Sql::Rows rows;
    if (gradeLevel.isEmpty() && subject.isEmpty())
        rows = Sql::Run(kAll);
    else if (subject.isEmpty())
        rows = Sql::Run(kGrade, {gradeLevel});
    else if (gradeLevel.isEmpty())
        rows = Sql::Run(kSubject, {subject});
    else
        rows = Sql::Run(kGradeSubject, {gradeLevel, subject});
    Row current;
    while (rows.next()) {
        current.gradeLevel = Sql::Text(rows, "GradeLevel");
        current.subject = Sql::Text(rows, "Subject");
        current.domain = Sql::Text(rows, "Domain");
        current.standard = Sql::Text(rows, "Standard");
        current.benchMark = Sql::Text(rows, "BenchMarks");
        row(current);
    }
}

QString OpenDatabaseFile()
{
    try {
        return Sql::Scalar(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'")).toString();
    } catch (const StoreError&) {
        return QString();  // no database open
    }
}

}  // namespace CatalogueRows
