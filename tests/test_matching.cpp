// Matching Arabic as teachers type it: the normaliser, the Bloom level of a
// text, the duplicate rules and the catalogue search on the real store.
#include "store/Bloom.h"
#include "store/CatalogueMatching.h"
#include "store/MyDefs.h"
#include "store/Normaliser.h"
#include "store/Sql.h"
#include "store/StoreError.h"
#include "support/Fixtures.h"

#include <sqlite3.h>

namespace {

// Test literals are UTF-8 source text, and decoding them explicitly keeps the Arabic intact.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Keeps the ids in the order Search returned them, so the comparisons below check order as well as
// membership.
QList<qint64> Ids(const QVector<CatalogueMatching::Hit>& hits)
{
    QList<qint64> ids;
    for (const auto& hit : hits)
        ids << hit.id;
    return ids;
}

// Runs statements on the file through a connection of its own, as another
// tool would: no function of the program is known there.
void OtherTool(const QString& path, const char* script)
{
    sqlite3* db = nullptr;
    // An ASSERT inside a void helper only returns from the helper on failure. The file is opened
    // without SQLITE_OPEN_CREATE, so it must already exist.
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // Waits up to three seconds if the test's own connection holds a lock on the file.
    sqlite3_busy_timeout(db, 3000);
    char* error = nullptr;
    const int code = sqlite3_exec(db, script, nullptr, nullptr, &error);
    // error stays null when the script succeeds, hence the empty fallback; sqlite3_free accepts
    // null.
    EXPECT_EQ(code, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

}  // namespace

TEST(Normaliser, MatchingForms)
{
    struct Case {
        const char* what;
        QString text;
        QString form;
    };
    const Case cases[] = {
        // What is removed.
        {"short vowels and shadda", U("يُحَلِّلُ"), U("يحلل")},
        {"tanween and sukun", U("كتابًا مُفيدًا وَلْيَكتُبْ"), U("كتابا مفيدا وليكتب")},
        {"tatweel", U("يحـــلل"), U("يحلل")},
        {"superscript alef", U("هٰذا"), U("هذا")},
        {"Quranic marks U+0610 and U+061A", U("محمد\u0610\u061A"), U("محمد")},
        {"Quranic marks U+06D6 to U+06ED", U("قال\u06D6 \u06ED"), U("قال")},
        {"wasla and vowels", U("ٱلْحَمْدُ"), U("الحمد")},
        {"a text of marks only", U("\u064B\u0650\u0640"), U("")},
        // What is folded.
        {"forms of alif", U("أحمد إلى آخر ٱلباب"), U("احمد الي اخر الباب")},
        {"alif maqsura", U("مستوى"), U("مستوي")},
        {"ta marbuta", U("مدرسة"), U("مدرسه")},
        {"hamza on waw and on yeh", U("مؤشر مسائل"), U("موشر مسايل")},
        {"Persian keheh and yeh", U("یکتب کتابی"), U("يكتب كتابي")},
        {"Arabic-Indic digits", U("٠١٢٣٤٥٦٧٨٩"), U("0123456789")},
        {"Eastern digits", U("۰۱۲۳۴۵۶۷۸۹"), U("0123456789")},
        {"Latin case", U("DEFINE The Terms"), U("define the terms")},
        {"runs of blanks", U("  يحلل \u00A0\t\n النص\u2003\u202F\u2028الأدبي  "), U("يحلل النص الادبي")},
        {"blanks around a removed mark", U("أ \u064B ب"), U("ا ب")},
        // What is left alone.
        {"empty", U(""), U("")},
        {"plain Arabic", U("مرحبا بالعالم"), U("مرحبا بالعالم")},
        {"bare letters the folds lead to", U("ا ي ه و ك"), U("ا ي ه و ك")},
        {"lone hamza", U("جزء سماء"), U("جزء سماء")},
        {"Western digits and punctuation", U("(10000)، ؟ ؛ ٪ it's"), U("(10000)، ؟ ؛ ٪ it's")},
        {"the neighbours of the removed ranges", U("\u061B\u064A\u066A\u06D5\u06EE"), U("\u061B\u064A\u066A\u06D5\u06EE")},
        {"joiners and direction marks", U("مي\u200Cخواهم \u200F\u200D"), U("مي\u200Cخواهم \u200F\u200D")},
        {"presentation forms", U("\uFEFB\uFDF2"), U("\uFEFB\uFDF2")},
        {"characters beyond 16 bits", U("نجوم 😀 𝐀"), U("نجوم 😀 𝐀")},
        {"letters without simple case folding", U("ß İ"), U("ß İ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Normaliser::ForMatching(c.text), c.form);
        // The matching form is its own matching form.
        EXPECT_EQ(Normaliser::ForMatching(c.form), c.form);
    }
    // Half of a surrogate pair alone is compared as the store writes it, and
    // is not fused with its neighbour.
    EXPECT_EQ(Normaliser::ForMatching(QString(QChar(0xD83D)) + U("ب")), QString(QChar(0xFFFD)) + U("ب"));
    EXPECT_EQ(Normaliser::ForMatching(U("ب") + QChar(0xDE00)), U("ب") + QChar(0xFFFD));
}

TEST(Normaliser, FingerprintsAreFixedAndFollowTheMatchingForm)
{
    // Kept in the file: the same values on every machine and in every run.
    EXPECT_EQ(Normaliser::KeyOf(U("")), Q_INT64_C(-3750763034362895579));
    // These values are pinned as exact numbers, so any change to the normaliser or the key
    // function shows up here before it can disagree with keys already kept in the file.
    EXPECT_EQ(Normaliser::KeyOf(U("يحلل")), Q_INT64_C(3406142991846879006));
    EXPECT_EQ(Normaliser::KeyOf(U("ABC")), Q_INT64_C(-3547061803046329763));
    // The key is taken of the matching form. Vowels and shadda drop, so both spellings share a
    // key, while a longer text gets a different one.
    EXPECT_EQ(Normaliser::KeyOf(U("يُحلِّل")), Normaliser::KeyOf(U("يحلل")));
    EXPECT_NE(Normaliser::KeyOf(U("يحلل")), Normaliser::KeyOf(U("يحلل النص")));
}

TEST(Bloom, LevelOfAText)
{
    // In table order: a verb of remembering, one of analysis with vowels as
    // the table may hold it, one of applying, and a verb with no letters.
    const QVector<Bloom::Verb> verbs = {{Normaliser::ForMatching(U("يذكر")), U("التذكر")},
                                        {Normaliser::ForMatching(U("يُحلِّل")), U("التحليل")},
                                        {Normaliser::ForMatching(U("يطبق")), U("التطبيق")},
                                        {Normaliser::ForMatching(U("Define")), U("التذكر")}};
    struct Case {
        const char* what;
        QString text;
        QString level;  // empty: no verb
    };
    // A verb counts only when a blank follows it, but it may end a longer word, so 'ويحلل الطالب'
    // matches. Trailing blanks drop in normalising, so in 'أن يحلل  ' the verb ends the text and
    // no level is found. Table order decides, not text order: يذكر comes before يحلل in the table,
    // so 'يحلل ... يذكر' gives التذكر.
    const Case cases[] = {
        {"verb followed by a blank", U("يحلل الطالب النص"), U("التحليل")},
        {"vowelled text", U("يُحَلِّلُ الطالبُ النصَّ"), U("التحليل")},
        {"tatweel", U("يحـــلل النص"), U("التحليل")},
        {"no-break space after the verb", U("يحلل\u00A0النص"), U("التحليل")},
        {"line break after the verb", U("يحلل\nالنص"), U("التحليل")},
        {"tail of a longer word", U("ويحلل الطالب"), U("التحليل")},
        {"verb ending the text", U("على الطالب أن يحلل"), U("")},
        {"verb ending the text before trailing blanks", U("على الطالب أن يحلل  "), U("")},
        {"first verb of the table decides", U("يحلل النص ثم يذكر الفكرة"), U("التذكر")},
        {"Persian keyboard", U("یذکر المعلومات"), U("التذكر")},
        {"letter case", U("DEFINE the terms"), U("التذكر")},
        {"no verb", U("نص بلا أفعال"), U("")},
        {"empty", U(""), U("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A missing level is compared here as an empty string.
        EXPECT_EQ(Bloom::LevelOf(c.text, verbs).value_or(QString()), c.level);
    }
    // With no verbs at all, the result is empty rather than an empty level.
    EXPECT_FALSE(Bloom::LevelOf(U("يحلل الطالب"), {}).has_value());

    // Coverage: in the order of the levels, a level without indicators shown
    // as 0, one the table does not list after them, those with no verb apart.
    const Bloom::Coverage coverage =
        Bloom::CoverageOf({U("يحلل الأول"), U("يذكر الثاني"), U("يُحلِّل الثالث"), U("بلا فعل"), U("")},
                          {U("التذكر"), U("الفهم"), U("التحليل")}, verbs);
    EXPECT_EQ(coverage.levels, QStringList({U("التذكر"), U("الفهم"), U("التحليل")}));
    EXPECT_EQ(coverage.counts, QVector<int>({1, 0, 2}));
    EXPECT_EQ(coverage.withoutVerb, 2);
    EXPECT_EQ(coverage.Total(), 5);
    // التطبيق is not among the given levels, so it is appended after them with its count of 1,
    // while the listed التذكر keeps 0.
    const Bloom::Coverage unlisted = Bloom::CoverageOf({U("يطبق القاعدة")}, {U("التذكر")}, verbs);
    EXPECT_EQ(unlisted.levels, QStringList({U("التذكر"), U("التطبيق")}));
    EXPECT_EQ(unlisted.counts, QVector<int>({0, 1}));
}

TEST(Bloom, VerbsAndLevelsComeFromTheTablesInTheirOrder)
{
    TestDatabase db;
    // 'ب' is inserted before 'أ', which would sort first, so the expected order shows levels come
    // back in table order. A verb of tatweel alone normalises to nothing, and a NULL name has no
    // text, so both are left out.
    db.Exec(U("INSERT INTO Levels (ArabicLevel) VALUES ('ب'), ('أ');"
              "INSERT INTO Verbs (ArabicName, ArabicLevel) VALUES ('يُحلِّل', 'ب'), ('ــ', 'أ'), (NULL, 'أ'), ('يذكر', 'أ');"));
    EXPECT_EQ(Bloom::Levels(), QStringList({U("ب"), U("أ")}));
    const QVector<Bloom::Verb> verbs = Bloom::Verbs();
    ASSERT_EQ(verbs.size(), 2);  // the verbs with no letters are left out
    // The vowelled name comes back in matching form, with its level as written.
    EXPECT_EQ(verbs[0].form, U("يحلل"));
    EXPECT_EQ(verbs[0].level, U("ب"));
    EXPECT_EQ(verbs[1].form, U("يذكر"));
}

TEST(Matching, NearDuplicatesAreDuplicates)
{
    TestDatabase db;
    // The standard 'يحلل المسألة' appears only on a row whose benchmark is '', and 'Reads Stories'
    // has only a NULL benchmark. The cases below rely on both.
    db.Exec(U("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES "
              "('G1', 'S', 'D', 'يقرأ الأعداد حتى ١٠٠٠٠', NULL),"
              "('G1', 'S', 'D', 'يقرأ الأعداد حتى ١٠٠٠٠', 'يكتب العدد بالأرقام'),"
              "('G1', 'S', 'D', 'يحلل المسألة', ''),"
              "('G2', 'T', 'E', 'Reads Stories', NULL);"));
    struct Case {
        const char* what;
        QString standard;
        bool filed;
    };
    // The whole text must match after normalising. A shorter number or an added word makes another
    // standard, and the empty text is never filed.
    const Case standards[] = {
        {"the same bytes", U("يقرأ الأعداد حتى ١٠٠٠٠"), true},
        {"vowels, bare alif, ى as ي, Western digits", U("يَقرا الاعداد حتي 10000"), true},
        {"tatweel and runs of blanks", U("  يقـــرأ\u00A0\u00A0الأعداد   حتى ١٠٠٠٠\n"), true},
        {"only on a benchmark row", U("يحلل المسأله"), true},
        {"Latin case", U("reads  STORIES"), true},
        {"another text", U("يقرأ الأعداد حتى ١٠٠"), false},
        {"a word more", U("يقرأ الأعداد حتى ١٠٠٠٠ بطلاقة"), false},
        {"the empty text", U(""), false},
    };
    for (const Case& c : standards) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CatalogueMatching::StandardIsFiled(c.standard), c.filed);
    }
    struct BenchCase {
        const char* what;
        QString standard;
        QString benchMark;
        bool filed;
    };
    // An empty benchmark is filed only where a row holds '', and blanks normalise to that. A NULL
    // benchmark counts as none, so '' under 'Reads Stories' is not filed.
    const BenchCase benchMarks[] = {
        {"the same bytes", U("يقرأ الأعداد حتى ١٠٠٠٠"), U("يكتب العدد بالأرقام"), true},
        {"written another way", U("يقرأ الأعداد حتى ١٠٠٠٠"), U("يَكتُبُ العدد بالارقام "), true},
        {"under the standard written another way", U("يقرا الاعداد حتي 10000"), U("يكتب العدد بالأرقام"), true},
        {"the empty benchmark is filed", U("يحلل المسألة"), U(""), true},
        {"blanks are the empty benchmark", U("يحلل المسألة"), U("   "), true},
        {"under another standard", U("يحلل المسألة"), U("يكتب العدد بالأرقام"), false},
        {"the own row's missing benchmark is no empty one", U("Reads Stories"), U(""), false},
        {"another benchmark", U("يقرأ الأعداد حتى ١٠٠٠٠"), U("يكتب العدد بالحروف"), false},
    };
    for (const BenchCase& c : benchMarks) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CatalogueMatching::BenchMarkIsFiled(c.standard, c.benchMark), c.filed);
    }

    // Filing writes only what is not filed, and what it files counts at once.
    const int rows = db.Count("Standards");
    // Grade, subject and domain differ from the filed rows (G9, X, Y against G1, S, D), yet both
    // are refused. Duplicates are judged on the standard and benchmark texts alone, and a refused
    // call returns false without writing.
    EXPECT_FALSE(CatalogueMatching::FileStandard("G9", "X", "Y", U("يُقرأ الأعداد حتى 10000")));
    EXPECT_FALSE(CatalogueMatching::FileBenchMark("G9", "X", "Y", U("يقرأ الأعداد حتى ١٠٠٠٠"),
                                                  U("يكتب العددَ بالأرقام")));
    EXPECT_EQ(db.Count("Standards"), rows);
    // A row filed now is found by the very next check, even through a vowelled spelling.
    EXPECT_TRUE(CatalogueMatching::FileStandard("G9", "X", "Y", U("يصنف الأشكال")));
    EXPECT_TRUE(CatalogueMatching::StandardIsFiled(U("يُصنِّف الاشكال")));
    EXPECT_TRUE(CatalogueMatching::FileBenchMark("G9", "X", "Y", U("يصنف الأشكال"), U("يميز المثلث")));
    EXPECT_TRUE(CatalogueMatching::BenchMarkIsFiled(U("يصنف الاشكال"), U("يُميِّز المثلث")));
    EXPECT_EQ(db.Count("Standards"), rows + 2);
    // Inside a transaction of the caller's (an import), each row filed
    // counts for the next check at once, and all stand or fall together.
    {
        // The transaction is destroyed without Commit, so the rows filed inside it roll back.
        // Meanwhile, the second FileStandard already sees the first as a duplicate, and the
        // benchmark is refused under the ta marbuta spelling.
        Sql::Transaction import;
        EXPECT_TRUE(CatalogueMatching::FileStandard("G9", "X", "Y", U("يستنتج القاعدة")));
        EXPECT_FALSE(CatalogueMatching::FileStandard("G9", "X", "Y", U("يَستنتِج القاعدة")));
        EXPECT_TRUE(CatalogueMatching::FileBenchMark("G9", "X", "Y", U("يستنتج القاعدة"), U("يكتشف النمط")));
        EXPECT_FALSE(CatalogueMatching::FileBenchMark("G9", "X", "Y", U("يستنتج القاعده"), U("يكتشف النمط")));
    }  // not committed
    EXPECT_FALSE(CatalogueMatching::StandardIsFiled(U("يستنتج القاعدة")));
    EXPECT_EQ(db.Count("Standards"), rows + 2);
    // Texts stay as typed.
    EXPECT_EQ(db.Rows("SELECT Standard, BenchMarks FROM Standards WHERE ID = (SELECT MAX(ID) FROM Standards)"),
              QList<QStringList>({{U("يصنف الأشكال"), U("يميز المثلث")}}));
}

TEST(Matching, RowsWrittenByAnotherToolAreCaughtUp)
{
    TestDatabase db;
    // This row gets id 1 and the other tool's rows take 2 and 3. Its update renames row 1, the
    // only row with that text and a NULL benchmark.
    db.Exec(U("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard) VALUES ('G', 'S', 'D', 'يفسر الظواهر');"));
    // Another tool writes the table with plain SQL: its triggers need
    // nothing of the program.
    OtherTool(db.Path(), "INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) "
                         "VALUES ('G', 'S', 'D', 'يفسر الظواهر', 'يشرح سبب المطر'),"
                         "       ('G', 'S', 'D', 'يرسم خريطة', NULL);"
                         "UPDATE Standards SET Standard = 'يفسر الأحداث' WHERE Standard = 'يفسر الظواهر' "
                         "  AND BenchMarks IS NULL;");
    // Both the inserted and the renamed text are found in folded form, so the triggers kept the
    // keys in step.
    EXPECT_TRUE(CatalogueMatching::StandardIsFiled(U("يرسم خريطه")));
    EXPECT_TRUE(CatalogueMatching::StandardIsFiled(U("يفسر الاحداث")));
    EXPECT_EQ(Ids(CatalogueMatching::Search(U("خريطة"), 50).hits), QList<qint64>({3}));
    EXPECT_EQ(Ids(CatalogueMatching::Search(U("الأحداث"), 50).hits), QList<qint64>({1}));
    // Row 2 still holds 'يفسر الظواهر', but a benchmark row is searched on its benchmark alone, as
    // 'اعداد يقرا' finding only row 1 shows later. Row 1's old text is gone from the index.
    EXPECT_TRUE(CatalogueMatching::Search(U("يفسر"), 50).hits.size() == 1);  // only the changed row's new text
    // The deletion must take row 3 out of both keys and index. Of the two updates to row 2, only
    // the last benchmark may remain searchable.
    OtherTool(db.Path(), "DELETE FROM Standards WHERE ID = 3; UPDATE Standards SET BenchMarks = 'يشرح سبب الرياح' "
                         "WHERE ID = 2; UPDATE Standards SET BenchMarks = 'يشرح سبب البرق' WHERE ID = 2;");
    EXPECT_FALSE(CatalogueMatching::StandardIsFiled(U("يرسم خريطة")));
    EXPECT_TRUE(CatalogueMatching::Search(U("خريطة"), 50).hits.isEmpty());
    EXPECT_TRUE(CatalogueMatching::Search(U("المطر"), 50).hits.isEmpty());
    EXPECT_TRUE(CatalogueMatching::Search(U("الرياح"), 50).hits.isEmpty());
    EXPECT_EQ(Ids(CatalogueMatching::Search(U("البرق"), 50).hits), QList<qint64>({2}));
    // Nothing is left waiting in MatchPending once the checks above have caught up.
    EXPECT_EQ(db.Rows("SELECT count(*) FROM MatchPending"), QList<QStringList>({{"0"}}));
    // The first check covers the file as a whole. The insert of 'integrity-check' is an FTS5
    // command on CatalogueSearch that adds no row and fails if the index disagrees with its
    // content.
    EXPECT_EQ(db.Rows("PRAGMA integrity_check"), QList<QStringList>({{"ok"}}));
    EXPECT_EQ(db.Rows("INSERT INTO CatalogueSearch (CatalogueSearch) VALUES ('integrity-check')"),
              QList<QStringList>());
}

TEST(Matching, AnOlderLayoutGetsItsKeysWhenOpened)
{
    TestDatabase db;
    // Two rows are filed, then the match tables and triggers are dropped and user_version is set
    // to 2.
    db.Exec(U("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES "
              "('G', 'S', 'D', 'يقارن بين الكسور', NULL), ('G', 'S', 'D', 'يقارن بين الكسور', 'يرتب الكسور');"
              "DROP TRIGGER MatchOfNewStandard; DROP TRIGGER MatchOfChangedStandard;"
              "DROP TRIGGER MatchOfRemovedStandard; DROP TABLE MatchKeys; DROP TABLE MatchPending;"
              "DROP TABLE CatalogueSearch; PRAGMA user_version = 2;"));
    const QList<QStringList> standards = db.Rows("SELECT * FROM Standards");
    // Opening brings the layout to version 3, leaves every Standards row as it was, and builds a
    // key for each of the two rows.
    MyDefs::OpenCurriculumDatabaseAt(db.Path());
    EXPECT_EQ(db.Rows("PRAGMA user_version"), QList<QStringList>({{"3"}}));
    EXPECT_EQ(db.Rows("SELECT * FROM Standards"), standards);
    EXPECT_EQ(db.Rows("SELECT count(*) FROM MatchKeys"), QList<QStringList>({{"2"}}));
    EXPECT_TRUE(CatalogueMatching::StandardIsFiled(U("يُقارِن بين الكسور")));
    EXPECT_EQ(Ids(CatalogueMatching::Search(U("الكسور"), 50).hits), QList<qint64>({1, 2}));
}

TEST(Matching, WithoutTheKeysTheRulesCompareTextsAsTyped)
{
    // A file whose layout could not be brought up to date (busy with another
    // program at the start) still refuses exact duplicates, and the search
    // says why it cannot work.
    TestDatabase db;
    // The same tables and triggers are dropped here, but user_version is left as it is.
    db.Exec(U("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES "
              "('G', 'S', 'D', 'يحلل', 'يفكك');"
              "DROP TRIGGER MatchOfNewStandard; DROP TRIGGER MatchOfChangedStandard;"
              "DROP TRIGGER MatchOfRemovedStandard; DROP TABLE MatchKeys; DROP TABLE MatchPending;"
              "DROP TABLE CatalogueSearch;"));
    EXPECT_TRUE(CatalogueMatching::StandardIsFiled(U("يحلل")));
    // Without keys, the rules compare the typed text exactly: the identical text is a duplicate,
    // the vowelled one is not.
    EXPECT_FALSE(CatalogueMatching::StandardIsFiled(U("يُحلِّل")));
    EXPECT_TRUE(CatalogueMatching::BenchMarkIsFiled(U("يحلل"), U("يفكك")));
    EXPECT_FALSE(CatalogueMatching::FileStandard("G", "S", "D", U("يحلل")));
    EXPECT_TRUE(CatalogueMatching::FileStandard("G", "S", "D", U("يركب")));
    // Search needs the index, so it throws rather than returning no hits.
    EXPECT_THROW(CatalogueMatching::Search(U("يحلل"), 50), StoreError);
}

namespace {

// A small catalogue with words written in several of the ways teachers type
// them.
const char* const kSearchCatalogue = R"(
INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) VALUES
 ('الصف الأول', 'الرياضيات', 'الأعداد', 'يقرأ الأعداد حتى ١٠٠', NULL),
 ('الصف الأول', 'الرياضيات', 'الأعداد', 'يقرأ الأعداد حتى ١٠٠', 'يكتب الأعداد بالأرقام'),
 ('الصف الثاني', 'العلوم', 'الحياة', 'يُصنِّف الكائنات الحيّة', NULL),
 ('الصف الثاني', 'العلوم', 'الحياة', 'يُصنِّف الكائنات الحيّة', 'يذكر أمثلة على الكائنات الحية في البيئة'),
 ('الصف الثالث', 'اللغة العربية', 'القراءة', 'يقـــرأ النصوص قراءة جهرية', NULL),
 ('G4', 'English', 'Reading', 'Reads SHORT stories', NULL),
 ('الصف الرابع', 'الحاسب', 'البرمجة', 'یکتب برنامجا بسیطا', NULL),
 ('الصف الرابع', 'الحاسب', 'البرمجة', 'یکتب برنامجا بسیطا', '');
)";

}  // namespace

TEST(Matching, SearchFindsEveryWordInAnyOrderHoweverItIsWritten)
{
    TestDatabase db;
    db.Exec(U(kSearchCatalogue));
    struct Case {
        const char* what;
        QString typed;
        QList<qint64> ids;
    };
    // Every typed word must occur in a row, in any order. Benchmark rows are searched on their
    // benchmark alone: 'اعداد يقرا' misses row 2, whose benchmark lacks يقرا, and 'يكتب' misses
    // row 8, whose benchmark is empty. A short word must still occur beside a longer one, so 'في'
    // keeps row 4 but 'فيه' keeps none. Quotes, OR and * are plain text no row holds.
    const Case cases[] = {
        {"a word with hamza on alif, typed bare", U("الاعداد"), {1, 2}},
        {"two words in the other order", U("اعداد يقرا"), {1}},
        {"Arabic-Indic digits", U("١٠٠"), {1}},
        {"Western digits", U("100"), {1}},
        {"Eastern digits", U("۱۰۰"), {1}},
        {"ta marbuta and shadda", U("الكائنات الحيه"), {3, 4}},
        {"typed with vowels", U("الكائِنَاتُ"), {3, 4}},
        {"tatweel in the catalogue", U("يقرأ"), {1, 5}},
        {"a part of a word", U("قراءه"), {5}},
        {"Latin case", U("STORIES reads"), {6}},
        {"Persian letters in the catalogue", U("يكتب"), {2, 7}},
        {"Persian letters typed", U("بسیطا برنامجا"), {7}},
        {"a short word beside a long one", U("الكائنات في"), {4}},
        {"a short word found nowhere", U("الكائنات فيه"), {}},
        {"only short words", U("في"), {}},
        {"blanks only", U("   "), {}},
        {"a word the catalogue lacks", U("الهندسة"), {}},
        {"one word missing", U("الاعداد الهندسة"), {}},
        {"blanks around the words", U("  \u00A0الأعداد\t "), {1, 2}},
        {"a double quote", U("\"الأعداد"), {}},
        {"query syntax is only text", U("الاعداد OR الكائنات"), {}},
        {"an asterisk", U("الاعد*"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hits come back in ascending id order.
        EXPECT_EQ(Ids(CatalogueMatching::Search(c.typed, 50).hits), c.ids);
        // With 1000 above the catalogue's size, the count is exact and never capped.
        const CatalogueMatching::Count count = CatalogueMatching::CountMatches(c.typed, 1000);
        EXPECT_EQ(count.count, c.ids.size());
        EXPECT_FALSE(count.capped);
    }
    // A hit carries its place and texts; a benchmark its standard too.
    const QVector<CatalogueMatching::Hit> hits = CatalogueMatching::Search(U("امثله"), 50).hits;
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].gradeLevel, U("الصف الثاني"));
    EXPECT_EQ(hits[0].subject, U("العلوم"));
    EXPECT_EQ(hits[0].domain, U("الحياة"));
    EXPECT_EQ(hits[0].standard, U("يُصنِّف الكائنات الحيّة"));
    EXPECT_EQ(hits[0].benchMark.value_or(U("<none>")), U("يذكر أمثلة على الكائنات الحية في البيئة"));
    // A row with a NULL benchmark has no benchMark value at all.
    const QVector<CatalogueMatching::Hit> own = CatalogueMatching::Search(U("جهرية"), 50).hits;
    ASSERT_EQ(own.size(), 1);
    EXPECT_FALSE(own[0].benchMark.has_value());
}

TEST(Matching, SearchShowsAtMostTheLimitAndCountsTheRest)
{
    TestDatabase db;
    db.Exec(U(kSearchCatalogue));
    // The 60 new rows take ids 9 to 68, after the eight catalogue rows.
    Sql::Transaction transaction;
    for (int i = 0; i < 60; ++i)
        Sql::Exec(U("INSERT INTO Standards (GradeLevel, Subject, Domain, Standard, BenchMarks) "
                    "VALUES ('G', 'S', 'D', ?, NULL)"),
                  {U("يطبق مهارة رقم %1 في الحياة").arg(i)});
    transaction.Commit();
    // Every new row holds مهارة, so 60 match. The limit of 50 cuts the list and sets more.
    const CatalogueMatching::Found found = CatalogueMatching::Search(U("مهاره"), 50);
    EXPECT_EQ(found.hits.size(), 50);
    EXPECT_TRUE(found.more);
    // Lowest id first: 9 is the first of the new rows.
    EXPECT_EQ(found.hits.first().id, 9);  // filing order
    // A limit of exactly 60 for 60 matches leaves nothing more.
    EXPECT_FALSE(CatalogueMatching::Search(U("مهاره"), 60).more);
    EXPECT_EQ(CatalogueMatching::CountMatches(U("مهاره"), 1000).count, 60);
    const CatalogueMatching::Count capped = CatalogueMatching::CountMatches(U("مهاره"), 10);
    // Counting stops at the cap and reports that it did.
    EXPECT_EQ(capped.count, 10);
    EXPECT_TRUE(capped.capped);
    // With a short word each row is compared: a lower bound past the cap.
    EXPECT_EQ(CatalogueMatching::CountMatches(U("مهاره في"), 1000).count, 60);
    EXPECT_TRUE(CatalogueMatching::CountMatches(U("مهاره في"), 10).capped);
    // 7 also occurs inside 17, 27, 37, 47 and 57, giving six rows, while among 0 to 59 only one
    // text holds 42.
    EXPECT_EQ(CatalogueMatching::Search(U("مهاره رقم 7"), 50).hits.size(), 6);  // 7, 17, ... 57
    EXPECT_EQ(CatalogueMatching::Search(U("مهاره رقم 42"), 50).hits.size(), 1);
}

TEST(Matching, LongAndStrangeSearchesFindNothingAndFailNothing)
{
    TestDatabase db;
    db.Exec(U(kSearchCatalogue));
    QString manyWords;
    for (int i = 0; i < 2000; ++i)
        manyWords += U("كلمة%1 ").arg(i);
    // One word made of 10000 copies of ب.
    const QString oneLongWord(10000, QChar(0x0628));
    // Vowel marks and tatweel, which the normaliser removes, so nothing is left to search for.
    const QString marksOnly = QString(200, QChar(0x064E)) + QString(200, QChar(0x0640));
    // Two thousand distinct words, one very long word, text that normalises to nothing, quoting
    // and query operators, and a lone surrogate before a real word all give no hits and a zero
    // count without throwing.
    for (const QString& typed : {manyWords, oneLongWord, marksOnly, U("\"\" '' ; -- () {} ^ : NEAR"),
                                 QString(QChar(0xD83D)) + U("الاعداد")}) {
        const CatalogueMatching::Found found = CatalogueMatching::Search(typed, 50);
        EXPECT_TRUE(found.hits.isEmpty());
        EXPECT_EQ(CatalogueMatching::CountMatches(typed, 1000).count, 0);
    }
}
