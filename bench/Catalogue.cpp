/*
 * Builds a benchmark catalogue file with the same content every time for a given row count and
 * scale flag. Make has MyDefs create an empty curriculum database, then a Writer inserts
 * standards, benchmark rows, scale grades and unit rows inside one transaction. Texts come from
 * Sentence, which draws words with a fixed Sequence and ends each text with a serial number. The
 * name functions return the fixed names that the benchmarks use to find these rows. Once
 * committed, the file is opened and closed through MyDefs.
 */
#include "Catalogue.h"

#include "store/MyDefs.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace Catalogue {

namespace {

// The arrays are sized by the header's constants, so the compiler rejects more names than a
// constant allows.
const char* const kGradeNames[kGradeLevels] = {
    "الأول", "الثاني", "الثالث", "الرابع", "الخامس", "السادس",
    "السابع", "الثامن", "التاسع", "العاشر", "الحادي عشر", "الثاني عشر"};
const char* const kSubjectNames[kSubjects] = {
    "اللغة العربية", "الرياضيات", "العلوم", "الدراسات الاجتماعية",
    "التربية الإسلامية", "اللغة الإنجليزية", "الحاسب الآلي", "التربية الفنية"};
const char* const kDomainNames[kDomains] = {
    "الفهم والاستيعاب", "التعبير والكتابة", "الاستماع والتحدث", "التفكير الناقد",
    "حل المشكلات", "التطبيق العملي", "البحث والاستقصاء", "القيم والاتجاهات"};
// Verbs of the starter table, so that the verb check finds levels.
const char* const kVerbs[] = {"يعرف", "يذكر", "يشرح", "يفسر", "يطبق", "يحلل", "يقارن", "يصمم", "يقيم", "ينتج"};
const char* const kWords[] = {
    "الطالب", "المفاهيم", "الأساسية", "في", "ضوء", "الخبرات", "السابقة", "مستخدما", "الأدلة", "والبراهين",
    "العلمية", "بطريقة", "منظمة", "ويوظف", "المهارات", "المكتسبة", "لحل", "مشكلات", "الحياة", "اليومية",
    "من", "خلال", "أنشطة", "تعاونية", "متنوعة", "ويستنتج", "العلاقات", "بين", "الظواهر", "المختلفة",
    "النصوص", "الأدبية", "والمعلوماتية", "بدقة", "ووضوح", "ويعبر", "عن", "أفكاره", "شفهيا", "وكتابيا"};

// A fixed sequence of pseudo-random numbers, so a size always gives one file.
class Sequence {
public:
    unsigned Next(unsigned bound)
    {
        // A 64-bit linear congruential step that wraps through unsigned overflow. The high bits
        // are then reduced modulo bound, which must be positive.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return unsigned(state_ >> 33) % bound;
    }

private:
    // A fixed seed makes every Writer run draw the same numbers.
    unsigned long long state_ = 20261212;
};

// A text of 60 to 200 characters (or of the length asked for) ending in its
// serial number, which keeps every text of the catalogue distinct.
QString Sentence(Sequence& random, const char* lead, qint64 serial, int wanted = 0)
{
    // The tail is " (serial)"; serial 7 gives " (7)", four characters.
    const QString tail = QStringLiteral(" (%1)").arg(serial);
    // The length before the tail: with wanted 0 and a draw of 40, the target is 100, so the text
    // may reach 96 before " (7)".
    const int length = (wanted > 0 ? wanted : 60 + int(random.Next(141))) - int(tail.size());
    QString text = QString::fromUtf8(lead);
    while (text.size() < length) {
        const QString word = QString::fromUtf8(kWords[random.Next(sizeof kWords / sizeof *kWords)]);
        // A word that would pass the length is refused only once the text has 50 characters, so a
        // short text can overshoot its target.
        if (text.size() + 1 + word.size() > length && text.size() >= 50)
            break;
        text += QLatin1Char(' ') + word;
    }
    return text + tail;
}

class Writer {
public:
    explicit Writer(const QString& path)
    {
        // Opens read-write without create, so the file must already exist; Make creates it first.
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            Fail("open");
        // WAL with synchronous off skips syncing, and BEGIN holds every insert in one transaction
        // that Finish commits.
        Exec("PRAGMA journal_mode = WAL");
        Exec("PRAGMA synchronous = OFF");
        Exec("BEGIN");
        Prepare(standard_, "INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) "
                           "VALUES (?, ?, ?, ?, ?)");
        Prepare(unitRow_, "INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES (?, ?, ?, ?)");
        Prepare(grade_, "INSERT INTO ScaleGrades (ScaleName, ScaleGrade, ScaleValue) VALUES (?, ?, ?)");
    }
    ~Writer()
    {
        sqlite3_finalize(standard_);
        sqlite3_finalize(unitRow_);
        sqlite3_finalize(grade_);
        sqlite3_close_v2(db_);
    }

    // Finish must be called; destroying a Writer without it closes the connection with the
    // transaction still open, and SQLite rolls it back.
    void Finish()
    {
        Exec("COMMIT");
        // The truncating checkpoint moves the log into the main file and empties the log.
        Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }

    // The standard's own row is written with a NULL BenchMarks. Each benchmark is another row
    // repeating the standard's text. Returns the new row's rowid.
    qint64 AddStandardRow(const QString& grade, const QString& subject, const QString& domain, const QString& text,
                          const QString* benchMark)
    {
        Bind(standard_, 1, grade);
        Bind(standard_, 2, subject);
        Bind(standard_, 3, domain);
        Bind(standard_, 4, text);
        if (benchMark)
            Bind(standard_, 5, *benchMark);
        else
            sqlite3_bind_null(standard_, 5);
        Step(standard_);
        return sqlite3_last_insert_rowid(db_);
    }

    void AddUnitRow(const QString& unit, qint64 standard, const QString& benchMark, const QString& scale)
    {
        Bind(unitRow_, 1, unit);
        sqlite3_bind_int64(unitRow_, 2, standard);
        Bind(unitRow_, 3, benchMark);
        Bind(unitRow_, 4, scale);
        Step(unitRow_);
    }

    void AddScaleGrade(const QString& scale, const QString& grade, const QString& value)
    {
        Bind(grade_, 1, scale);
        Bind(grade_, 2, grade);
        Bind(grade_, 3, value);
        Step(grade_);
    }

private:
    void Exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(sql);
    }
    void Prepare(sqlite3_stmt*& statement, const char* sql)
    {
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
            Fail(sql);
    }
    static void Bind(sqlite3_stmt* statement, int i, const QString& text)
    {
        const QByteArray bytes = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local QByteArray is gone when
        // Bind returns.
        sqlite3_bind_text(statement, i, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    void Step(sqlite3_stmt* statement)
    {
        if (sqlite3_step(statement) != SQLITE_DONE)
            Fail("insert");
        // Resetting lets the prepared statement run again; its bindings stay until rebound.
        sqlite3_reset(statement);
    }
    [[noreturn]] void Fail(const char* what)
    {
        // Every failure throws with SQLite's own message, so a failed build stops Make.
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* standard_ = nullptr;
    sqlite3_stmt* unitRow_ = nullptr;
    sqlite3_stmt* grade_ = nullptr;
};

// A standard as the units need it: its identifier and its benchmarks.
struct Filed {
    // The rowid of the standard's own row, which the unit rows refer to.
    qint64 id;
    QStringList benchMarks;
};

}  // namespace

QString GradeLevelName(int i)
{
    return QStringLiteral("الصف ") + QString::fromUtf8(kGradeNames[i]);
}

QString SubjectName(int i)
{
    return QString::fromUtf8(kSubjectNames[i]);
}

QString DomainName(int i)
{
    return QString::fromUtf8(kDomainNames[i]);
}

QString UnitName(int i)
{
    // Unit 9 gets the number 10 and domain index 9 % 8 = 1, so unit names cycle through the
    // domains.
    return QStringLiteral("الوحدة %1: ").arg(i + 1) + QString::fromUtf8(kDomainNames[i % kDomains]);
}

QString ScaleName(int i)
{
    return QStringLiteral("مقياس متدرج %1").arg(i + 1);
}

QString LargeUnitName()
{
    return QStringLiteral("وحدة التقويم الشاملة");
}

QString ScaleSubject()
{
    return QStringLiteral("المقرر الموسع");
}

QString WideDomain()
{
    return QStringLiteral("مجال الألف معيار");
}

QString WiderDomain()
{
    return QStringLiteral("مجال الخمسة آلاف معيار");
}

QString LongDomain()
{
    return QStringLiteral("مجال المعايير الطويلة");
}

QString ManyIndicatorsUnit()
{
    return QStringLiteral("وحدة الألف مؤشر");
}

QString LargestUnitName()
{
    return QStringLiteral("وحدة الخمسة آلاف صف");
}

void Make(const QString& path, int rows, bool scale)
{
    MyDefs::CreateCurriculumDatabase(path, true);
    Writer writer(path);
    Sequence random;

    constexpr int kPlaces = kGradeLevels * kSubjects * kDomains;
    constexpr int kLargeBenchMarks = 50;
    // Each grade level gets one large standard of 51 rows: the standard itself plus 50 benchmarks.
    const int largeRows = kGradeLevels * (kLargeBenchMarks + 1);
    // An ordinary standard takes 5 rows, one plus 4 benchmarks, so the remaining rows divided by 5
    // gives the count, with at least one per place.
    const qint64 standards = std::max<qint64>(kPlaces, (qint64(rows) - largeRows) / 5);

    // Enough of the catalogue's standards are kept to fill the units.
    std::vector<Filed> sample;
    std::vector<Filed> large;
    // Keeps about 4 standards per place, and never fewer than every standard.
    const qint64 sampleEvery = std::max<qint64>(1, standards / kPlaces / 4);
    qint64 serial = 0;
    int place = 0;
    // Files a standard with its benchmarks, of the lengths asked for.
    auto File = [&](const QString& grade, const QString& subject, const QString& domain, int benchMarks,
                    int standardLength = 0, int benchMarkLength = 0) {
        const char* verb = kVerbs[random.Next(sizeof kVerbs / sizeof *kVerbs)];
        const QString text = Sentence(random, (std::string("أن ") + verb).c_str(), ++serial, standardLength);
        Filed filed{writer.AddStandardRow(grade, subject, domain, text, nullptr), {}};
        for (int b = 0; b < benchMarks; ++b) {
            const QString benchMark = Sentence(random, "", ++serial, benchMarkLength);
            writer.AddStandardRow(grade, subject, domain, text, &benchMark);
            filed.benchMarks << benchMark;
        }
        return filed;
    };
    for (int g = 0; g < kGradeLevels; ++g)
        for (int s = 0; s < kSubjects; ++s)
            for (int d = 0; d < kDomains; ++d, ++place) {
                const QString grade = GradeLevelName(g), subject = SubjectName(s), domain = DomainName(d);
                // Spreads the standards evenly: 10 standards over 4 places give 3, 3, 2, 2. Every
                // place gets at least one, because standards is at least kPlaces.
                const qint64 here = standards / kPlaces + (place < standards % kPlaces ? 1 : 0);
                auto file = [&](int benchMarks) {
                    return File(grade, subject, domain, benchMarks);
                };
                for (qint64 k = 0; k < here; ++k) {
                    Filed filed = file(4);
                    if (k % sampleEvery == 0)
                        sample.push_back(std::move(filed));
                    // The large standard of the grade level, after an ordinary one.
                    if (s == 0 && d == 0 && k == here / 2)
                        large.push_back(file(kLargeBenchMarks));
                }
            }

    for (int i = 0; i < kScales; ++i) {
        // Scales have 3, 4, 5, 3, ... grades; 3 grades get values 3, 2, 1.
        const int grades = 3 + i % 3;
        for (int k = 0; k < grades; ++k)
            writer.AddScaleGrade(ScaleName(i), QStringLiteral("المستوى %1").arg(k + 1),
                                 QString::number(grades - k));
    }

    // The scale cases, under a subject of their own.
    std::vector<Filed> wider;
    Filed many{0, {}};
    if (scale) {
        const QString grade = GradeLevelName(kGradeLevels - 1);
        // Filed first, so it has the lowest ID in WideDomain; the scale benchmarks find it with
        // ORDER BY ID LIMIT 1.
        many = File(grade, ScaleSubject(), WideDomain(), kManyBenchMarks);
        for (int k = 1; k < kWideDomainStandards; ++k)
            File(grade, ScaleSubject(), WideDomain(), 4);
        for (int k = 0; k < kWiderDomainStandards; ++k)
            wider.push_back(File(grade, ScaleSubject(), WiderDomain(), 4));
        // The long-benchmark standard is filed first in LongDomain for the same reason.
        File(grade, ScaleSubject(), LongDomain(), kLongBenchMarks, kLongStandardLength, kLongBenchMarkLength);
        for (int k = 1; k < kLongStandards; ++k)
            File(grade, ScaleSubject(), LongDomain(), 4, kLongStandardLength);
    }

    // Each unit takes 10 standards with their 4 benchmarks; every row gets a scale.
    const int units = scale ? kScaleUnits : kUnits;
    for (int u = 0; u < units; ++u)
        for (int k = 0; k < 10; ++k) {
            // sample is never empty: k = 0 in each place always passes the sampleEvery test.
            const Filed& filed = sample[random.Next(unsigned(sample.size()))];
            for (const QString& benchMark : filed.benchMarks)
                writer.AddUnitRow(UnitName(u), filed.id, benchMark, ScaleName(int(random.Next(kScales))));
        }
    // The large unit takes at most 10 large standards, one per grade level.
    for (int k = 0; k < 10 && k < int(large.size()); ++k)
        for (const QString& benchMark : large[k].benchMarks)
            writer.AddUnitRow(LargeUnitName(), large[k].id, benchMark, ScaleName(int(random.Next(kScales))));
    if (scale) {
        for (const QString& benchMark : many.benchMarks)
            writer.AddUnitRow(ManyIndicatorsUnit(), many.id, benchMark, ScaleName(int(random.Next(kScales))));
        // Standards from every place of the catalogue, then from the wide domain.
        int written = 0;
        // Whole standards are added until the count is reached, so the unit can pass
        // kLargeUnitRows by up to 3 rows. Sample standards come first, then the WiderDomain ones.
        for (size_t k = 0; written < kLargeUnitRows; ++k) {
            const Filed& filed = k < sample.size() ? sample[k] : wider[k - sample.size()];
            for (const QString& benchMark : filed.benchMarks) {
                writer.AddUnitRow(LargestUnitName(), filed.id, benchMark, ScaleName(int(random.Next(kScales))));
                ++written;
            }
        }
    }

    // Committed before MyDefs opens the file, so it sees every row.
    writer.Finish();
    // The program's first look makes the matching keys and the search index
    // of every row, once, with the catalogue.
    MyDefs::OpenCurriculumDatabaseAt(path);
    MyDefs::CloseCurriculumDatabase();
}

}  // namespace Catalogue
