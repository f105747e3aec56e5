// The curriculum store: opening Data.mdb, the saved queries, the identifier
// lookups and the starter contents.
#include "store/MyDefs.h"
#include "store/Sql.h"
#include "store/Store.h"
#include "store/StoreError.h"
#include "store/TextRules.h"
#include "support/Catalogue.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QStringList Column(const QList<QStringList>& rows, int i = 0)
{
    QStringList out;
    for (const QStringList& row : rows)
        out << row.at(i);
    return out;
}

}  // namespace

TEST(Store, ViewsYieldOneRowPerDistinctValue)
{
    TestDatabase db;
    db.Exec(kCatalogue);
    db.Exec(R"(INSERT INTO UnitStandards (UnitName, Standard, BenchMark) VALUES
        ('U1', 2, 'b1'), ('U1', 2, 'b2'), ('U2', 9, 'b3'), ('U1', 9, 'b3');
        INSERT INTO ScaleGrades VALUES ('Three', 'a', '3'), ('Three', 'b', '2'), ('Five', 'a', '5');)");

    EXPECT_EQ(Column(db.Rows("SELECT GradeLevel FROM GradeLevelGrouped")), QStringList({"G1", "G2"}));
    EXPECT_EQ(Column(db.Rows("SELECT Subject FROM SubjectGrouped WHERE GradeLevel = ?", {"G1"})),
              QStringList({"<null>", "Science"}));
    EXPECT_EQ(Column(db.Rows("SELECT Domain FROM DomainGrouped WHERE GradeLevel = ? AND Subject = ?", {"G2", "Math"})),
              QStringList({"Algebra", "Numbers"}));
    EXPECT_EQ(Column(db.Rows("SELECT Standard FROM StandardGrouped WHERE GradeLevel = ? AND Subject = ? AND Domain = ?",
                             {"G2", "Math", "Numbers"})),
              QStringList({"S1", "S4"}));
    EXPECT_EQ(Column(db.Rows("SELECT UnitName FROM UnitGrouped")), QStringList({"U1", "U2"}));
    EXPECT_EQ(db.Rows("SELECT UnitName, Standard FROM UnitStandardGrouped WHERE UnitName = ?", {"U1"}),
              QList<QStringList>({{"U1", "2"}, {"U1", "9"}}));
    EXPECT_EQ(Column(db.Rows("SELECT ScaleName FROM ScaleGrouped")), QStringList({"Five", "Three"}));
}

TEST(Store, UnitStandKeepsGroupsTogether)
{
    TestDatabase db;
    db.Exec(kCatalogue);
    db.Exec(R"(INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES
        ('G1', 'Math', 'Numbers', 'S0', NULL), ('G1', 'Math', 'Numbers', 'S0', 'b0');)");
    // Rows of three standards interleaved (S1 of Science placed first, S1 of
    // Math placed before S0 in the same domain), one row whose standard is
    // not in the catalogue, and another unit's row.
    db.Exec(R"(INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES
        ('U', 9, 'b3', 'x'), ('U', 2, 'b1', NULL), ('U', 12, 'b0', NULL), ('U', 9, 'mine', 'y'),
        ('U', 2, 'b2', 'z'), ('U', 0, 'orphan', NULL), ('V', 2, 'other', NULL);)");
    // Subjects and domains in the catalogue's order, the standards of a
    // domain in the order first placed, a standard's rows as written.
    EXPECT_EQ(db.Rows("SELECT * FROM UnitStand WHERE UnitName = ?", {"U"}),
              QList<QStringList>({{"U", "Math", "Numbers", "S1", "b1", "<null>"},
                                  {"U", "Math", "Numbers", "S1", "b2", "z"},
                                  {"U", "Math", "Numbers", "S0", "b0", "<null>"},
                                  {"U", "Science", "Life", "S1", "b3", "x"},
                                  {"U", "Science", "Life", "S1", "mine", "y"}}));
}

// The lists of distinct grade levels, subjects, domains and units read the
// places kept beside the catalogue and step through indexes; after every
// kind of change they must still list exactly what grouping the stored rows
// lists, missing values and empty texts included.
namespace {

void ExpectViewsMatchStoredRows(const TestDatabase& db)
{
    const struct {
        const char* view;
        const char* grouping;
    } pairs[] = {
        {"SELECT * FROM GradeLevelGrouped", "SELECT GradeLevel FROM Standards GROUP BY GradeLevel"},
        {"SELECT * FROM SubjectGrouped", "SELECT GradeLevel, Subject FROM Standards GROUP BY 1, 2"},
        {"SELECT * FROM DomainGrouped", "SELECT GradeLevel, Subject, Domain FROM Standards GROUP BY 1, 2, 3"},
        {"SELECT * FROM UnitGrouped", "SELECT UnitName FROM UnitStandards GROUP BY UnitName"},
        {"SELECT * FROM StandardGrouped", "SELECT GradeLevel, Subject, Domain, Standard FROM Standards GROUP BY 1, 2, 3, 4"},
    };
    for (const auto& p : pairs)
        EXPECT_EQ(db.Rows(p.view), db.Rows(p.grouping)) << p.view;
    EXPECT_EQ(db.Rows("SELECT COUNT(*) FROM Places"),
              db.Rows("SELECT COUNT(*) FROM (SELECT 1 FROM Standards GROUP BY GradeLevel, Subject, Domain)"));
    EXPECT_EQ(db.Rows("SELECT COUNT(*) FROM PlaceStandards"),
              db.Rows("SELECT COUNT(*) FROM (SELECT 1 FROM Standards GROUP BY GradeLevel, Subject, Domain, Standard)"));
}

}  // namespace

TEST(Store, DistinctListsFollowEveryChange)
{
    TestDatabase db;
    const char* const steps[] = {
        "",
        R"(INSERT INTO Standards (GradeLevel, Subject, Domain, Standard) VALUES
           ('G2', 'M', 'D1', 'a'), ('G2', 'M', 'D1', 'a'), ('G1', NULL, 'D', 'b'), (NULL, 'M', NULL, 'c'),
           ('', '', '', 'd'), ('G1', 'it''s', 'D', 'e');
           INSERT INTO UnitStandards (UnitName, Standard) VALUES ('U2', 1), (NULL, 1), ('', 2), ('U1', 3);)",
        // One of two rows of a place goes: the place stays.
        "DELETE FROM Standards WHERE ID = 1",
        // The last row of a place goes, and so does the place.
        "DELETE FROM Standards WHERE ID = 2",
        "DELETE FROM Standards WHERE GradeLevel IS NULL",
        // A row moved to another place, to a missing value, and back.
        "UPDATE Standards SET Subject = 'N' WHERE Standard = 'e'",
        "UPDATE Standards SET GradeLevel = NULL, Domain = NULL WHERE Standard = 'b'",
        "UPDATE Standards SET GradeLevel = 'G1', Domain = 'D' WHERE Standard = 'b'",
        // A standard's text changed on one of its rows, then on all of them.
        "UPDATE Standards SET Standard = 'a2' WHERE ID = (SELECT MIN(ID) FROM Standards WHERE Standard = 'e')",
        "UPDATE Standards SET Standard = NULL WHERE Standard = 'a2'",
        // A change to other fields leaves the places as they are.
        "UPDATE Standards SET Standard = 'z', BenchMarks = 'y'",
        "DELETE FROM UnitStandards WHERE UnitName IS NULL OR UnitName = ''",
        "DELETE FROM Standards; DELETE FROM UnitStandards;",
    };
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        if (*step)
            db.Exec(step);
        ExpectViewsMatchStoredRows(db);
    }
}

// A database made before the places and the stepping lists existed is
// brought up to date when it is opened, with every stored row kept.
TEST(Store, OlderLayoutIsBroughtUpToDateOnOpen)
{
    TestDatabase db;
    db.Exec(kCatalogue);
    db.Exec("INSERT INTO UnitStandards (UnitName, Standard, BenchMark) VALUES ('U', 9, 'b3'), ('U', 2, 'b1');");
    db.Exec(R"(DROP TRIGGER PlaceOfNewStandard; DROP TRIGGER PlaceOfRemovedStandard;
        DROP TRIGGER PlaceOfMovedStandard; DROP VIEW GradeLevelGrouped; DROP VIEW SubjectGrouped;
        DROP VIEW UnitStand; DROP TABLE Places;
        DROP TRIGGER StandardOfNewRow; DROP TRIGGER StandardOfRemovedRow; DROP TRIGGER StandardOfChangedRow;
        DROP TABLE PlaceStandards; DROP VIEW StandardGrouped;
        CREATE VIEW StandardGrouped AS SELECT GradeLevel, Subject, Domain, Standard FROM Standards
          GROUP BY GradeLevel, Subject, Domain, Standard;
        DROP INDEX StandardsByPlace; DROP INDEX StandardsByText; DROP INDEX StandardsByBenchMark;
        CREATE INDEX StandardsByPlace ON Standards (GradeLevel, Subject, Domain, Standard);
        CREATE INDEX StandardsByText ON Standards (Standard, BenchMarks);
        CREATE INDEX UnitStandardsByKey ON UnitStandards (UnitName, Standard, BenchMark);
        CREATE VIEW GradeLevelGrouped AS SELECT GradeLevel FROM Standards GROUP BY GradeLevel;
        CREATE VIEW SubjectGrouped AS SELECT GradeLevel, Subject FROM Standards GROUP BY GradeLevel, Subject;
        CREATE VIEW UnitStand AS SELECT u.UnitName AS UnitName, s.Subject AS Subject, s.Domain AS Domain,
          s.Standard AS Standard, u.BenchMark AS BenchMark, u.Scale AS Scale
          FROM UnitStandards AS u JOIN Standards AS s ON s.ID = u.Standard;
        PRAGMA user_version = 0;)");
    const QList<QStringList> standards = db.Rows("SELECT * FROM Standards");
    const QList<QStringList> units = db.Rows("SELECT * FROM UnitStandards");

    MyDefs::OpenCurriculumDatabaseAt(db.Path());
    EXPECT_EQ(db.Rows("PRAGMA user_version"), QList<QStringList>({{"3"}}));
    EXPECT_EQ(db.Rows("SELECT name FROM sqlite_master WHERE name = 'UnitStandardsByPlacement'"),
              QList<QStringList>({{"UnitStandardsByPlacement"}}));
    // The indexes of texts hold keys now, no index holds a whole text.
    for (const char* index : {"StandardsByPlace", "StandardsByText", "StandardsByBenchMark"})
        EXPECT_TRUE(db.Rows("SELECT sql FROM sqlite_master WHERE name = ?", {index}).value(0).value(0).contains("unicode("))
            << index;
    EXPECT_TRUE(db.Rows("SELECT name FROM sqlite_master WHERE name = 'UnitStandardsByKey'").isEmpty());
    EXPECT_EQ(db.Rows("SELECT * FROM Standards"), standards);
    EXPECT_EQ(db.Rows("SELECT * FROM UnitStandards"), units);
    ExpectViewsMatchStoredRows(db);
    EXPECT_EQ(db.Rows("SELECT Subject FROM UnitStand WHERE UnitName = ?", {"U"}),
              QList<QStringList>({{"Math"}, {"Science"}}));
    // The triggers work from now on.
    db.Exec("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard) VALUES ('G9', 'New', 'D', 'x');");
    ExpectViewsMatchStoredRows(db);
    // Opening again changes nothing more.
    MyDefs::OpenCurriculumDatabaseAt(db.Path());
    ExpectViewsMatchStoredRows(db);
}

// Look-ups by text go through indexes of the texts' keys: texts whose keys
// agree (same length, same sampled characters) are still told apart, and
// awkward texts are found like any other.
TEST(Store, LookUpsByTextFindExactlyTheirText)
{
    TestDatabase db;
    const QStringList texts = {
        QString(""), QString("a"), QString("abcdefghij"), QString("Xbcdefghij"),  // the last two share a key
        QString::fromUtf8("أَنْ يُقارِنَ بين الكسور"), QString("it's"), QString::fromUtf8("ab\0cd", 5),
        QString(70000, QChar(0x0628)), QString(70000, QChar(0x0628)) + "x",
    };
    for (const QString& text : texts) {
        Sql::Exec("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard) VALUES ('G', 'S', 'D', ?)", {text});
        Sql::Exec("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES ('G', 'S', 'D', 'std', ?)",
                  {text});
    }
    const auto filed = [](const char* name, const QVariantList& values) {
        return Sql::HasRow(QString::fromUtf8(Store::StatementText(name)), values);
    };
    const auto benchMarksOf = [](const QString& standard) {
        QStringList listed;
        Sql::Rows rows = Store::BenchMarksOf("G", "S", "D", standard);
        while (rows.next())
            listed << Sql::Text(rows, "BenchMarks");
        return listed;
    };
    for (int i = 0; i < texts.size(); ++i) {
        const QString& text = texts.at(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(MyDefs::StandardIdOf(text), 2 * i + 1);
        EXPECT_TRUE(filed("StandardFiled", {text}));
        EXPECT_FALSE(filed("StandardFiled", {text + "?"}));
        EXPECT_TRUE(filed("BenchMarkFiled", {"std", text}));
        EXPECT_FALSE(filed("BenchMarkFiled", {"std", text + "?"}));
        EXPECT_FALSE(filed("BenchMarkFiled", {text, text}));
        EXPECT_TRUE(benchMarksOf(text).isEmpty());
    }
    EXPECT_EQ(benchMarksOf("std"), texts);
    EXPECT_EQ(db.Rows("SELECT COUNT(*) FROM StandardGrouped WHERE GradeLevel = 'G'"),
              QList<QStringList>({{QString::number(texts.size() + 1)}}));
}

// Every statement of the store reaches the rows of the catalogue and of the
// units through an index: none reads one of those tables whole.
TEST(Store, EveryLookUpUsesAnIndex)
{
    TestDatabase db;
    for (const Store::Statement& statement : Store::Statements()) {
        const QString text = QString::fromUtf8(statement.text);
        // The small tables of Bloom's levels and verbs are read whole, in order.
        if (!text.startsWith("SELECT") || text.contains("FROM Levels") || text.contains("FROM Verbs "))
            continue;
        // As many values as the statement takes: numbered (?4) or in order (?).
        qsizetype values = text.count('?');
        static const QRegularExpression numbered("\\?([0-9])");
        if (text.contains(numbered)) {
            values = 0;
            for (auto it = numbered.globalMatch(text); it.hasNext();)
                values = std::max<qsizetype>(values, it.next().captured(1).toInt());
        }
        const QStringList plan = Column(db.Rows("EXPLAIN QUERY PLAN " + text, QVariantList(values, "x")), 3);
        // A stored table (under its name or a saved query's short name for
        // it) read without an index; scans of saved queries' own results and
        // of the stepping lists are the reading of rows already found.
        static const QRegularExpression wholeTable("^SCAN (Standards|UnitStandards|PlaceStandards|Places|s|u|x)$");
        for (const QString& step : plan)
            EXPECT_FALSE(step.contains(wholeTable)) << statement.name << ": " << plan.join(" | ").toStdString();
    }
}

TEST(Store, StandardIdentifiers)
{
    TestDatabase db;
    db.Exec(kCatalogue);
    db.Exec("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard) VALUES ('G', 'S', 'D', 'it''s ours');");

    // The lowest identifier carrying the text (S1 is filed at two places),
    // every time, and back again.
    EXPECT_EQ(MyDefs::StandardIdOf("S1"), 1);
    EXPECT_EQ(MyDefs::StandardIdOf("S1"), 1);
    EXPECT_EQ(MyDefs::StandardIdOf("S5"), 5);
    EXPECT_EQ(MyDefs::StandardNameOf(MyDefs::StandardIdOf("S5")), "S5");
    EXPECT_EQ(MyDefs::StandardNameOf(MyDefs::StandardIdOf("it's ours")), "it's ours");
    // Nothing found: 0 and the empty text.
    EXPECT_EQ(MyDefs::StandardIdOf(""), 0);
    EXPECT_EQ(MyDefs::StandardIdOf("nope"), 0);
    EXPECT_EQ(MyDefs::StandardNameOf(0), "");
    EXPECT_EQ(MyDefs::StandardNameOf(-5), "");
    // The empty text is a text like any other.
    db.Exec("INSERT INTO Standards (Standard) VALUES ('');");
    EXPECT_EQ(MyDefs::StandardNameOf(MyDefs::StandardIdOf("")), "");
    EXPECT_GT(MyDefs::StandardIdOf(""), 0);
}

TEST(Store, IdentifiersBeyondSixteenBits)
{
    TestDatabase db;
    db.Exec("INSERT INTO Standards (ID, Standard) VALUES (40000, 'far'), (5000000000, 'farther');"
            "INSERT INTO Standards (Standard) VALUES ('next');");
    EXPECT_EQ(MyDefs::StandardIdOf("far"), 40000);
    EXPECT_EQ(MyDefs::StandardIdOf("farther"), 5000000000LL);
    EXPECT_EQ(MyDefs::StandardIdOf("next"), 5000000001LL);
    EXPECT_EQ(MyDefs::StandardNameOf(5000000000LL), "farther");
}

TEST(Store, IdentifiersAreNeverReused)
{
    TestDatabase db;
    db.Exec("INSERT INTO Standards (Standard) VALUES ('a'), ('b'); DELETE FROM Standards WHERE Standard = 'b';"
            "INSERT INTO Standards (Standard) VALUES ('c');");
    EXPECT_EQ(MyDefs::StandardIdOf("a"), 1);
    EXPECT_EQ(MyDefs::StandardIdOf("c"), 3);
}

TEST(Store, QuotesAreOrdinaryData)
{
    TestDatabase db;
    const QString text = "O'Brien's \"x\" '); DROP TABLE Standards; --";
    Sql::Exec("INSERT INTO Standards (Standard, BenchMarks) VALUES (?, ?)", {text, text});
    EXPECT_TRUE(Sql::HasRow("SELECT * FROM Standards WHERE Standard = ? AND BenchMarks = ?", {text, text}));
    EXPECT_EQ(MyDefs::StandardNameOf(MyDefs::StandardIdOf(text)), text);
}

// A box that cuts a long text off can end in half of a surrogate pair. Such
// a half is stored as U+FFFD, so the file holds only well-formed UTF-8, and
// the same text finds the row again.
TEST(Store, HalvesOfSurrogatePairsAreStoredAsReplacementCharacters)
{
    TestDatabase db;
    const QString emoji = QString::fromUtf8("😀");
    const QString replacement(QChar::ReplacementCharacter);
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {QStringLiteral("ab") + emoji.at(0), QStringLiteral("ab") + replacement},
        {emoji.at(1) + QStringLiteral("x") + emoji, replacement + QStringLiteral("x") + emoji},
        {QString(emoji.at(0)) + emoji.at(0) + emoji, replacement + replacement + emoji},
        {emoji + emoji, emoji + emoji},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        Sql::Exec("DELETE FROM ScaleGrades");
        Sql::Exec("INSERT INTO ScaleGrades (ScaleName, ScaleGrade, ScaleValue) VALUES (?, ?, ?)",
                  {c.typed, c.typed, QStringLiteral("v")});
        EXPECT_EQ(Sql::Scalar("SELECT CAST(ScaleName AS BLOB) FROM ScaleGrades").toByteArray(), c.stored.toUtf8());
        EXPECT_EQ(Sql::Scalar("SELECT ScaleGrade FROM ScaleGrades").toString(), c.stored);
        EXPECT_TRUE(Sql::HasRow("SELECT * FROM ScaleGrades WHERE ScaleName = ?", {c.typed}));
    }
}

// Statements are kept prepared between runs; the rows of one run must stay
// whole while the same text runs again, let go of the file when they are
// done with, and never outlive the database they came from.
TEST(Store, KeptStatementsNeverMixRuns)
{
    TestDatabase db;
    db.Exec("INSERT INTO ScaleGrades VALUES ('a', '1', NULL), ('b', '', x'00ff'), ('c', '3', '7');");
    const QString text = "SELECT ScaleName, ScaleGrade, ScaleValue FROM ScaleGrades WHERE ScaleName >= ? ORDER BY 1";

    // The same text run inside the reading of its earlier run.
    Sql::Rows outer = Sql::Run(text, {"a"});
    QStringList seen;
    while (outer.next()) {
        Sql::Rows inner = Sql::Run(text, {outer.value(0).toString()});
        int count = 0;
        while (inner.next())
            ++count;
        seen << outer.value("scalename").toString() + QString::number(count);
    }
    EXPECT_EQ(seen, QStringList({"a3", "b2", "c1"}));

    // Values keep their kinds: missing, empty text, blob, text; and the
    // empty text and a null QString are bound as the empty text.
    Sql::Rows rows = Sql::Run(text, {"b"});
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(1).toString(), "");
    EXPECT_FALSE(rows.value(1).isNull());
    EXPECT_EQ(rows.value(2).toByteArray(), QByteArray("\x00\xff", 2));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(2).toString(), "7");
    EXPECT_FALSE(rows.next());
    EXPECT_TRUE(Sql::HasRow("SELECT 1 FROM ScaleGrades WHERE ScaleGrade = ?", {QString()}));
    EXPECT_TRUE(Sql::Scalar("SELECT ScaleValue FROM ScaleGrades WHERE ScaleName = 'a'").isNull());

    // Rows let go part-read free the file: another program's change is seen
    // by the next read, and this program's next write succeeds.
    {
        Sql::Rows partRead = Sql::Run(text, {"a"});
        ASSERT_TRUE(partRead.next());
    }
    Sql::Connection(db.Path(), Sql::Connection::Mode::Existing).RunScript("INSERT INTO ScaleGrades VALUES ('d', '4', '4')");
    EXPECT_EQ(Sql::Scalar("SELECT COUNT(*) FROM ScaleGrades").toInt(), 4);
    EXPECT_NO_THROW(Sql::Exec("INSERT INTO ScaleGrades VALUES ('e', '5', '5')"));

    // Rows still held when the database closes read as finished, and the
    // database closes whole (a sanitizer build reports a connection left open).
    Sql::Rows stale = Sql::Run(text, {"a"});
    MyDefs::OpenCurriculumDatabaseAt(db.Path());
    EXPECT_FALSE(stale.next());
    EXPECT_TRUE(stale.value(0).isNull());
    stale.finish();
    EXPECT_EQ(Sql::Scalar("SELECT COUNT(*) FROM ScaleGrades").toInt(), 5);
}

TEST(Store, FailuresAreReportedWithTheEngineText)
{
    TestDatabase db;
    try {
        Sql::Run("SELECT * FROM NoSuchTable");
        FAIL() << "no error";
    } catch (const StoreError& error) {
        EXPECT_TRUE(error.text().contains("no such table")) << error.text().toStdString();
    }
}

TEST(Store, SeedIsWhole)
{
    TestDatabase db(true);
    EXPECT_EQ(db.Count("Levels"), 6);
    EXPECT_EQ(db.Count("Verbs"), 87);
    // Every verb's level is a level, and no verb stands under two levels.
    EXPECT_TRUE(db.Rows("SELECT ArabicName FROM Verbs WHERE ArabicLevel NOT IN (SELECT ArabicLevel FROM Levels)")
                    .isEmpty());
    EXPECT_TRUE(db.Rows("SELECT ArabicName FROM Verbs GROUP BY ArabicName HAVING COUNT(DISTINCT ArabicLevel) > 1")
                    .isEmpty());
    // Every starter standard has its own row and benchmarks.
    EXPECT_EQ(db.Rows("SELECT Standard FROM Standards WHERE BenchMarks IS NULL").size(), 12);
    EXPECT_TRUE(db.Rows("SELECT Standard FROM Standards GROUP BY Standard "
                        "HAVING SUM(BenchMarks IS NULL) <> 1 OR SUM(BenchMarks IS NOT NULL) < 3")
                    .isEmpty());
    EXPECT_EQ(db.Rows("SELECT ScaleName FROM ScaleGrouped").size(), 3);
}

// Opening a file that is not our database: a clear message, and the file
// is neither created nor changed.
TEST(Store, OpenRefusesBadFiles)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray bytes;  // empty name for "missing"
        const char* expected;
    };
    QByteArray jet(2048, '\0');
    jet.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));
    QByteArray ace(2048, '\0');
    ace.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard ACE DB", 19));
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919 + 13) % 251));
    const QString goodPath = dir.filePath("good.mdb");
    MyDefs::CreateCurriculumDatabase(goodPath, true);
    QFile good(goodPath);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray truncated = good.read(3000);
    good.close();
    QByteArray plainSqlite;
    {
        // A database of some other program: valid, but without our tables.
        TestDatabase other;
        other.Exec("DROP VIEW UnitStand;");
        MyDefs::CloseCurriculumDatabase();
        QFile f(other.Path());
        f.open(QIODevice::ReadOnly);
        plainSqlite = f.readAll();
    }

    const Case cases[] = {
        {"missing.mdb", QByteArray(), "No such file"},
        {"empty.mdb", QByteArray(""), "not a database"},
        {"garbage.mdb", garbage, "not a database"},
        {"jet.mdb", jet, "MDB/ACCDB"},
        {"ace.accdb", ace, "MDB/ACCDB"},
        {"truncated.mdb", truncated, "malformed"},
        {"foreign.mdb", plainSqlite, "UnitStand"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        const bool missing = c.bytes.isNull();
        if (!missing) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        try {
            MyDefs::OpenCurriculumDatabaseAt(path);
            ADD_FAILURE() << c.name << " opened";
        } catch (const StoreError& error) {
            EXPECT_TRUE(error.text().contains(c.expected)) << c.name << ": " << error.text().toStdString();
        }
        EXPECT_EQ(MyDefs::CurrentDatabase(), nullptr) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name), before) << c.name;
        if (!missing) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.bytes) << c.name;
        }
    }
    // A folder named Data.mdb.
    QDir(dir.path()).mkdir("Data.mdb");
    EXPECT_THROW(MyDefs::OpenCurriculumDatabaseAt(dir.filePath("Data.mdb")), StoreError);
}

TEST(Store, CreateNeverReplacesAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Data.mdb");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a teacher's work");
    f.close();
    EXPECT_THROW(MyDefs::CreateCurriculumDatabase(path), StoreError);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a teacher's work"));
}

// A benchmark or standard text of nothing but blanks names nothing: the
// store's writes refuse it with the teacher's message and write nothing. Any
// visible character makes a text; blanks around it are kept.
TEST(Store, BlankCatalogueTextsAreRefused)
{
    TestDatabase db;
    const struct {
        QString text;
        bool blank;
    } cases[] = {
        {QString(), true},
        {QStringLiteral(""), true},
        {QStringLiteral("   "), true},
        {QString::fromUtf8("\t\r\n\u00a0\u2028\u2029\u3000"), true},
        {QString::fromUtf8("\u200f\u200e\u200b\u200c\u2066\u2069 "), true},  // invisible marks
        {QStringLiteral(" . "), false},
        {QString::fromUtf8("\u0640"), false},  // a tatweel is a visible stroke
        {QStringLiteral(" ب"), false},
        {QStringLiteral("'"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TextRules::IsBlank(c.text), c.blank);
        const int rows = db.Count("Standards");
        if (c.blank) {
            try {
                Store::FileBenchMark("G", "S", "D", "T", c.text);
                ADD_FAILURE() << "a blank benchmark was filed";
            } catch (const TextRules::Refused& refused) {
                EXPECT_EQ(refused.text(), kNoBenchMarkText);
            }
            try {
                Store::FileStandard("G", "S", "D", c.text);
                ADD_FAILURE() << "a blank standard was filed";
            } catch (const TextRules::Refused& refused) {
                EXPECT_EQ(refused.text(), kNoStandardText);
            }
            EXPECT_EQ(db.Count("Standards"), rows);
        } else {
            EXPECT_TRUE(Store::FileBenchMark("G", "S", "D", "T", c.text));
            EXPECT_TRUE(Store::FileStandard("G", "S", "D", c.text));
            EXPECT_EQ(db.Rows("SELECT BenchMarks FROM Standards WHERE rowid = (SELECT MAX(rowid) - 1 FROM Standards)"),
                      QList<QStringList>({{c.text}}));
            EXPECT_EQ(db.Count("Standards"), rows + 2);
        }
    }
}

// A table or saved query that lacks a field some window reads, or a saved
// query that cannot be read at all, is refused when the file is opened, and
// the message names the object and the field. Field names are compared
// without regard to case, as the windows read them. Nothing is left open.
TEST(Store, OpenNamesEveryMissingField)
{
    struct Case {
        const char* name;
        const char* script;
        QStringList named;  // what the message must name; empty when the file opens
    };
    const Case cases[] = {
        {"a table without a field",
         "CREATE TABLE Levels2 (Level TEXT); DROP TABLE Levels; ALTER TABLE Levels2 RENAME TO Levels;",
         {"\"Levels\"", "\"ArabicLevel\""}},
        {"a table without two fields",
         "CREATE TABLE Verbs2 (ArabicName TEXT); DROP TABLE Verbs; ALTER TABLE Verbs2 RENAME TO Verbs;",
         {"\"Verbs\"", "\"ArabicLevel\"", "\"ArabicLevelNotes\""}},
        {"a saved query without a field",
         "DROP VIEW ScaleGrouped; CREATE VIEW ScaleGrouped AS SELECT ScaleGrade FROM ScaleGrades GROUP BY ScaleGrade;",
         {"\"ScaleGrouped\"", "\"ScaleName\""}},
        {"a saved query that cannot be read",
         "DROP VIEW UnitGrouped; CREATE VIEW UnitGrouped AS SELECT NoSuchField AS UnitName FROM UnitStandards;",
         {"\"UnitGrouped\"", "لا يعمل"}},
        {"fields in another case",
         "DROP VIEW ScaleGrouped; CREATE VIEW ScaleGrouped AS SELECT ScaleName AS SCALENAME FROM ScaleGrades;",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("Data.mdb");
        {
            TestDatabase made(true);
            made.Exec(QString::fromUtf8(c.script));
            MyDefs::CloseCurriculumDatabase();
            ASSERT_TRUE(QFile::copy(made.Path(), path));
        }
        QString error;
        try {
            MyDefs::OpenCurriculumDatabaseAt(path);
        } catch (const StoreError& refused) {
            error = refused.text();
        }
        if (c.named.isEmpty()) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        } else {
            EXPECT_TRUE(error.startsWith("تعذر فتح قاعدة البيانات")) << error.toStdString();
            for (const QString& name : c.named)
                EXPECT_TRUE(error.contains(name)) << name.toStdString() << " in " << error.toStdString();
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Data.mdb"}));
        }
        MyDefs::CloseCurriculumDatabase();
    }
}
