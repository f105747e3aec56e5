#include "store/CatalogueFile.h"

#include "store/MyDefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <csv.h>

#include <array>
#include <functional>

namespace CatalogueFile {

namespace {

constexpr int kColumns = 5;

const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);

// The names a first line may give each column, compared without blanks,
// underscores and case: the program's Arabic names and the captions of its
// windows, and the English names of the fields.
const std::array<QStringList, kColumns>& ColumnAliases()
{
    static const std::array<QStringList, kColumns> aliases = {
        QStringList{QStringLiteral("المرحلة الدراسية"), QStringLiteral("المرحلة"), QStringLiteral("GradeLevel"),
                    QStringLiteral("Grade")},
        QStringList{QStringLiteral("المادة"), QStringLiteral("المادة الدراسية"), QStringLiteral("Subject")},
        QStringList{QStringLiteral("مجال المعيار"), QStringLiteral("المجال"), QStringLiteral("Domain")},
        QStringList{QStringLiteral("المعيار"), QStringLiteral("Standard")},
        QStringList{QStringLiteral("المؤشر"), QStringLiteral("مؤشر القياس"), QStringLiteral("مؤشرات القياس"),
                    QStringLiteral("BenchMark"), QStringLiteral("BenchMarks")},
    };
    return aliases;
}

QString Simplified(const QString& name)
{
    QString out;
    for (const QChar c : name)
        if (!c.isSpace() && c != QLatin1Char('_') && c != QChar(0x0640))  // tatweel stretches a word, nothing more
            out += c.toCaseFolded();
    return out;
}

// The column a name of the first line stands for, or -1.
int ColumnNamed(const QString& name)
{
    static const QHash<QString, int> columns = [] {
        QHash<QString, int> map;
        for (int column = 0; column < kColumns; ++column)
            for (const QString& alias : ColumnAliases()[column])
                map.insert(Simplified(alias), column);
        return map;
    }();
    return columns.value(Simplified(name), -1);
}

QString Quoted(const QString& text)
{
    return QStringLiteral("«") + text + QStringLiteral("»");
}

// Calls `line` for every line of the bytes with its number (from 1), its
// start and its length with the line end. A line ends at LF, at CR LF or at
// a CR alone, as in the files of every system; the last may have no end.
void ForEachLine(const QByteArray& bytes, const std::function<void(int, qsizetype, qsizetype)>& line)
{
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    int number = 1;
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i] == '\n' || data[i] == '\r') {
            if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
                ++i;
            line(number++, start, i + 1 - start);
            start = i + 1;
        }
    }
    if (start < size)
        line(number, start, size - start);
}

// The line of the file on which a byte stands.
class LineFinder {
public:
    explicit LineFinder(const QByteArray& bytes) : bytes_(bytes) {}
    // Offsets must come in increasing order.
    int LineOf(qsizetype offset)
    {
        const char* data = bytes_.constData();
        for (; at_ < offset && at_ < bytes_.size(); ++at_) {
            if (data[at_] == '\n' || (data[at_] == '\r' && !(at_ + 1 < bytes_.size() && data[at_ + 1] == '\n')))
                ++line_;
        }
        return line_;
    }

private:
    const QByteArray& bytes_;
    qsizetype at_ = 0;
    int line_ = 1;
};

// How the bytes read as UTF-8: the offsets of the first bytes that are not,
// how many such bytes there are, and how many characters of two bytes or
// more are well formed.
struct Utf8Scan {
    QList<qsizetype> invalid;  // the first few
    qsizetype invalidCount = 0;
    qsizetype multiByte = 0;
};

Utf8Scan ScanUtf8(const QByteArray& bytes)
{
    Utf8Scan scan;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char b = data[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t least = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            least = 0x10000;
        }
        bool valid = length > 0 && i + length <= size;
        char32_t code = length ? (b & (0xFF >> (length + 1))) : 0;
        for (int k = 1; valid && k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (data[i + k] & 0x3F);
        }
        // No overlong forms, no surrogate halves, nothing beyond U+10FFFF.
        if (valid && (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF))
            valid = false;
        if (valid) {
            ++scan.multiByte;
            i += length;
        } else {
            if (scan.invalid.size() < kShownFaults)
                scan.invalid << i;
            ++scan.invalidCount;
            ++i;
        }
    }
    return scan;
}

// One record of the file as the CSV reader gives it.
struct Record {
    int line = 0;
    QStringList fields;
};

// Reads the records of UTF-8 bytes with libcsv and hands each to `take` as
// it ends, so that a large file is never held twice. Blanks around a field
// are kept (a text is taken as typed), and blank lines are skipped.
class CsvReader {
public:
    CsvReader(char separator, std::function<void(Record&)> take) : take_(std::move(take))
    {
        csv_init(&parser_, 0);
        csv_set_delim(&parser_, static_cast<unsigned char>(separator));
        csv_set_space_func(&parser_, [](unsigned char) { return 0; });
        // A long field grows its buffer in large steps.
        csv_set_blk_size(&parser_, 64 * 1024);
    }
    ~CsvReader() { csv_free(&parser_); }
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // Reads the bytes up to the end, or up to `maxRecords` records, or until
    // `enough` turns true.
    // False when the reader failed (out of memory, or a quote left open at
    // the end: unclosedQuote(), and lastStart() is the line of its record).
    bool ReadAll(const QByteArray& bytes, int maxRecords = -1, const bool* enough = nullptr)
    {
        bool stopped = false;
        ForEachLine(bytes, [&](int number, qsizetype start, qsizetype length) {
            if (stopped || failed_)
                return;
            if ((maxRecords >= 0 && count_ >= maxRecords) || (enough && *enough)) {
                stopped = true;
                return;
            }
            // Between two records the reader has begun no row: the next
            // record starts on this line.
            if (parser_.pstate == 0 && parser_.entry_pos == 0 && current_.fields.isEmpty())
                start_ = number;
            if (csv_parse(&parser_, bytes.constData() + start, size_t(length), &CsvReader::Field,
                          &CsvReader::EndOfRecord, this) != size_t(length))
                failed_ = true;
        });
        if (stopped || failed_)
            return !failed_;
        // Still inside a quoted field at the end: the quote was never
        // closed. (libcsv reports it only in its strict mode, which also
        // refuses a quote inside an unquoted field, as in 12" ruler.)
        if (parser_.quoted && parser_.pstate == kFieldBegun) {
            failed_ = true;
            unclosed_ = true;
            return false;
        }
        if (csv_fini(&parser_, &CsvReader::Field, &CsvReader::EndOfRecord, this) != 0)
            failed_ = true;
        return !failed_;
    }

    bool unclosedQuote() const { return unclosed_; }
    int lastStart() const { return start_; }

private:
    static void Field(void* text, size_t length, void* self)
    {
        auto* reader = static_cast<CsvReader*>(self);
        if (reader->current_.fields.isEmpty())
            reader->current_.line = reader->start_;
        reader->current_.fields << QString::fromUtf8(static_cast<const char*>(text), qsizetype(length));
    }
    static void EndOfRecord(int, void* self)
    {
        auto* reader = static_cast<CsvReader*>(self);
        ++reader->count_;
        reader->take_(reader->current_);
        reader->current_ = Record();
    }

    // libcsv's state of a field that has begun and not ended.
    static constexpr int kFieldBegun = 2;
    csv_parser parser_{};
    std::function<void(Record&)> take_;
    int count_ = 0;
    Record current_;
    int start_ = 1;
    bool failed_ = false;
    bool unclosed_ = false;
};

// The fields that carry text: blanks after the fifth column (a sheet that
// once had a cell further right gives every line empty columns there) do not
// count.
int CountedFields(const QStringList& fields)
{
    int count = int(fields.size());
    while (count > kColumns && fields[count - 1].isEmpty())
        --count;
    return count;
}

bool AllEmpty(const QStringList& fields)
{
    for (const QString& field : fields)
        if (!field.isEmpty())
            return false;
    return true;
}

// The separator that gives five columns on most of the first lines (a comma
// when none does better).
char DetectSeparator(const QByteArray& utf8)
{
    const QByteArray start = utf8.left(256 * 1024);
    char best = ',';
    int bestScore = -1;
    for (const char candidate : {',', ';', '\t'}) {
        int score = 0;
        CsvReader reader(candidate, [&score](Record& record) {
            if (CountedFields(record.fields) == kColumns)
                ++score;
        });
        reader.ReadAll(start, 50);
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

// Arabic written in UTF-8 and read back by a program that took it for a
// Western code page (a spreadsheet opening the file with the wrong character
// set, then saving it) turns each letter into one of Ø Ù Ú Û followed by a
// sign such as § „ ¤ or " (Windows-1252) or a control character (Latin-1).
// Valid UTF-8, garbage text: a field with several
// such pairs is refused rather than filed.
bool LooksGarbled(const QString& text)
{
    static const QString kSecond = QStringLiteral(
        "\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u017D\u2018\u2019"
        "\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E\u0178");
    int pairs = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const char16_t first = text[i].unicode();
        if (first < 0xD8 || first > 0xDB)
            continue;
        const char16_t second = text[i + 1].unicode();
        if ((second >= 0x80 && second <= 0xBF) || kSecond.contains(QChar(second)))
            if (++pairs >= 3)
                return true;
    }
    return false;
}

class Faults {
public:
    explicit Faults(Reading& reading) : reading_(reading) {}
    void Add(int line, const QString& text)
    {
        if (reading_.faults.size() < kShownFaults)
            reading_.faults << Fault{line, text};
        ++reading_.faultCount;
    }

private:
    Reading& reading_;
};

}  // namespace

QStringList ColumnNames()
{
    QStringList names;
    for (const QStringList& aliases : ColumnAliases())
        names << aliases.first();
    return names;
}

QString EncodingName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf8WithMark:
        return QStringLiteral("UTF-8 بعلامة ترتيب البايتات");
    case Encoding::Windows1256:
        return QStringLiteral("Windows-1256 (العربية)");
    }
    return QString();
}

QString SeparatorName(char separator)
{
    switch (separator) {
    case ';':
        return QStringLiteral("الفاصلة المنقوطة");
    case '\t':
        return QStringLiteral("علامة الجدولة");
    default:
        return QStringLiteral("الفاصلة");
    }
}

QString TextFault(const QString& text, bool required)
{
    if (required && text.isEmpty())
        return QStringLiteral("فارغ");
    if (text.size() > MyDefs::MaxTextLength)
        return QStringLiteral("أطول من الحد (%1 حرف، والحد %2)").arg(text.size()).arg(MyDefs::MaxTextLength);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F)
            return QStringLiteral("فيه حرف تحكم لا يكون في نص (الرمز %1)").arg(int(u));
        if (u == 0xFEFF)
            return QStringLiteral("فيه علامة ترتيب البايتات (U+FEFF) في وسط الملف؛ هل ضم ملفان في ملف واحد؟");
    }
    return QString();
}

Reading Read(QByteArray body)
{
    Reading reading;
    Faults faults(reading);

    if (body.isEmpty()) {
        faults.Add(0, QStringLiteral("الملف فارغ."));
        return reading;
    }
    if (body.startsWith("\xFF\xFE") || body.startsWith("\xFE\xFF")) {
        faults.Add(0, QStringLiteral("الملف بترميز UTF-16 (نص يونيكود). احفظه من برنامج الجداول بصيغة CSV "
                                     "بترميز UTF-8 ثم استورده."));
        return reading;
    }
    if (body.startsWith("PK\x03\x04") || body.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        faults.Add(0, QStringLiteral("الملف مصنف جداول (مثل xlsx أو ods أو xls) وليس ملف CSV. احفظه من برنامج "
                                     "الجداول بصيغة CSV ثم استورده."));
        return reading;
    }

    const bool mark = body.startsWith(kUtf8Mark);
    if (mark)
        body.remove(0, kUtf8Mark.size());

    // Text has no NUL byte; a file with one is not text.
    if (const qsizetype nul = body.indexOf('\0'); nul >= 0) {
        faults.Add(LineFinder(body).LineOf(nul), QStringLiteral("الملف ليس نصا (فيه بايت صفري؛ ملف ثنائي؟)."));
        return reading;
    }

    // Valid UTF-8 is UTF-8. Bytes that are not are Windows-1256, which gives
    // every byte a character, unless the file says it is UTF-8 (its mark) or
    // reads mostly as UTF-8 with a few bad bytes: then those bytes are faults
    // of their lines, never Arabic letters made of the rest.
    QByteArray utf8;
    const Utf8Scan scan = ScanUtf8(body);
    if (scan.invalidCount == 0) {
        reading.encoding = mark ? Encoding::Utf8WithMark : Encoding::Utf8;
        utf8 = body;
        // A byte-order mark belongs at the start only; one further on is
        // most often two files joined into one, whose second line of names
        // would otherwise be filed as a standard (the decoder drops a mark
        // at the start of a field without a word).
        if (const qsizetype middle = body.indexOf(kUtf8Mark); middle >= 0) {
            faults.Add(LineFinder(body).LineOf(middle),
                       QStringLiteral("علامة ترتيب البايتات في وسط الملف؛ هل ضم ملفان في ملف واحد؟"));
            return reading;
        }
    } else if (mark || scan.multiByte > scan.invalidCount) {
        reading.encoding = mark ? Encoding::Utf8WithMark : Encoding::Utf8;
        LineFinder lines(body);
        int last = 0;
        for (const qsizetype offset : scan.invalid) {
            const int line = lines.LineOf(offset);
            if (line != last)
                faults.Add(line, QStringLiteral("بايتات ليست UTF-8 صالحة ولا Windows-1256 في ملف مكتوب بترميز UTF-8."));
            last = line;
        }
        if (scan.invalidCount > scan.invalid.size())
            reading.faultCount += int(scan.invalidCount - scan.invalid.size());
        return reading;
    } else {
        reading.encoding = Encoding::Windows1256;
        QStringDecoder decoder("windows-1256");
        const QString text = decoder.decode(body);
        if (decoder.hasError()) {
            faults.Add(0, QStringLiteral("تعذرت قراءة الملف بترميز Windows-1256."));
            return reading;
        }
        utf8 = text.toUtf8();
        body.clear();
    }

    reading.separator = DetectSeparator(utf8);
    const QStringList names = ColumnNames();
    std::array<int, kColumns> order = {0, 1, 2, 3, 4};
    bool first = true;
    bool tooMany = false;
    // The texts of the first four columns repeat from line to line (a
    // standard's text on each of its benchmarks' lines): each is held once.
    QSet<QString> held;
    auto holdOnce = [&held](QString& text) {
        const auto found = held.constFind(text);
        if (found != held.cend())
            text = *found;
        else
            held.insert(text);
    };
    // Each record as it ends: the first may be the line of names; every other
    // one is checked and, when sound, becomes a line.
    auto take = [&](Record& record) {
        // An empty row of a sheet (every cell blank) carries nothing.
        if (AllEmpty(record.fields))
            return;
        if (first) {
            first = false;
            // A first line (empty rows before it aside) that names any
            // column is the line of names; it must name all five, each once.
            bool named = false;
            for (const QString& field : record.fields)
                named = named || ColumnNamed(field) >= 0;
            if (named) {
                reading.header = true;
                std::array<bool, kColumns> seen = {};
                const int count = CountedFields(record.fields);
                bool good = count == kColumns;
                for (int i = 0; i < count && good; ++i) {
                    const int column = ColumnNamed(record.fields[i]);
                    if (column < 0) {
                        faults.Add(record.line, QStringLiteral("اسم العمود %1 في سطر العناوين غير معروف؛ الأسماء هي: %2.")
                                                    .arg(Quoted(record.fields[i]), names.join(QStringLiteral("، "))));
                        good = false;
                    } else if (seen[column]) {
                        faults.Add(record.line, QStringLiteral("العمود %1 مذكور مرتين في سطر العناوين.")
                                                    .arg(Quoted(names[column])));
                        good = false;
                    } else {
                        seen[column] = true;
                        order[i] = column;
                    }
                }
                if (count != kColumns)
                    faults.Add(record.line, QStringLiteral("سطر العناوين فيه %1 عمود، والمطلوب %2: %3.")
                                                .arg(count)
                                                .arg(kColumns)
                                                .arg(names.join(QStringLiteral("، "))));
                return;
            }
        }
        const int count = CountedFields(record.fields);
        if (count != kColumns) {
            faults.Add(record.line, QStringLiteral("فيه %1 عمود، والمطلوب %2: %3.")
                                        .arg(count)
                                        .arg(kColumns)
                                        .arg(names.join(QStringLiteral("، "))));
            return;
        }
        std::array<QString, kColumns> values;
        bool allNames = true;
        for (int i = 0; i < kColumns; ++i) {
            allNames = allNames && record.fields[i].size() <= 40 && ColumnNamed(record.fields[i]) >= 0;
            values[order[i]] = std::move(record.fields[i]);
        }
        if (allNames) {
            faults.Add(record.line, QStringLiteral("سطر عناوين في وسط الملف؛ هل ضم ملفان في ملف واحد؟"));
            return;
        }
        for (int column = 0; column < kColumns; ++column) {
            QString why = TextFault(values[column], column < kColumns - 1);
            if (why.isEmpty() && LooksGarbled(values[column]))
                why = QStringLiteral("فيه نص عربي أفسدته قراءته بترميز خاطئ (مثل «Ø§Ù„»)؛ افتح الملف الأصلي "
                                     "في برنامج الجداول بترميز UTF-8 ثم احفظه ثانية");
            if (!why.isEmpty()) {
                faults.Add(record.line, QStringLiteral("العمود %1 %2.").arg(Quoted(names[column]), why));
                return;
            }
        }
        if (reading.lines.size() >= kMaxLines) {
            if (!tooMany)
                faults.Add(0, QStringLiteral("في الملف أكثر من %1 سطر، وهو الحد؛ قسمه ملفات أصغر.")
                                  .arg(kMaxLines));
            tooMany = true;
            return;
        }
        for (int column = 0; column < kColumns - 1; ++column)
            holdOnce(values[column]);
        // Once a fault is found no line will be filed: keep only counting.
        if (reading.ok())
            reading.lines << Line{record.line, std::move(values[0]), std::move(values[1]), std::move(values[2]),
                                  std::move(values[3]), std::move(values[4])};
    };
    CsvReader reader(reading.separator, take);
    // Past the most lines the file is refused; the rest need no reading.
    if (!reader.ReadAll(utf8, -1, &tooMany)) {
        if (reader.unclosedQuote())
            faults.Add(reader.lastStart(), QStringLiteral("علامة تنصيص (\") تفتح في هذا السطر أو بعده ولا تغلق "
                                                          "حتى نهاية الملف."));
        else
            faults.Add(0, QStringLiteral("لا توجد ذاكرة كافية لقراءة الملف."));
    }
    if (!reading.ok())
        reading.lines.clear();

    if (reading.ok() && reading.lines.isEmpty())
        faults.Add(0, reading.header ? QStringLiteral("الملف لا يحتوي إلا على سطر العناوين، فلا معايير فيه.")
                                     : QStringLiteral("الملف لا يحتوي على أي سطر فيه معيار."));
    return reading;
}

Reading ReadFile(const QString& path)
{
    Reading reading;
    Faults faults(reading);
    const QString shown = QDir::toNativeSeparators(path);
    // A link is followed: the teacher chose it, and it names the file meant.
    const QFileInfo info(path);
    if (!info.exists()) {
        faults.Add(0, (info.isSymLink() ? QStringLiteral("الملف اختصار إلى ملف غير موجود: ")
                                        : QStringLiteral("الملف غير موجود: ")) +
                          shown);
        return reading;
    }
    if (!info.isFile()) {
        faults.Add(0, QStringLiteral("المسار ليس ملفا عاديا (مجلد أو جهاز): ") + shown);
        return reading;
    }
    if (info.size() > kMaxFileBytes) {
        faults.Add(0, QStringLiteral("الملف أكبر من الحد (%1 ميغابايت): ").arg(kMaxFileBytes / (1024 * 1024)) + shown);
        return reading;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        faults.Add(0, QStringLiteral("تعذرت قراءة الملف: ") + shown + QStringLiteral("\n(") + file.errorString() +
                          QStringLiteral(")"));
        return reading;
    }
    // Read to a limit: a file that grows while it is read stays bounded.
    QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        faults.Add(0, QStringLiteral("تعذرت قراءة الملف: ") + shown + QStringLiteral("\n(") + file.errorString() +
                          QStringLiteral(")"));
        return reading;
    }
    if (bytes.size() > kMaxFileBytes) {
        faults.Add(0, QStringLiteral("الملف أكبر من الحد (%1 ميغابايت): ").arg(kMaxFileBytes / (1024 * 1024)) + shown);
        return reading;
    }
    file.close();
    return Read(std::move(bytes));
}

QString FaultsText(const Reading& reading)
{
    QStringList lines;
    for (const Fault& fault : reading.faults)
        lines << (fault.line > 0 ? QStringLiteral("السطر %1: ").arg(fault.line) + fault.text : fault.text);
    if (reading.faultCount > reading.faults.size())
        lines << QStringLiteral("و%1 خطأ آخر في الملف.").arg(reading.faultCount - reading.faults.size());
    return lines.join(QLatin1Char('\n'));
}

QByteArray Head()
{
    const QStringList names = ColumnNames();
    return kUtf8Mark + LineBytes(names[0], names[1], names[2], names[3], names[4]);
}

QByteArray LineBytes(const QString& gradeLevel, const QString& subject, const QString& domain,
                     const QString& standard, const QString& benchMark)
{
    QByteArray line;
    bool firstField = true;
    for (const QString* text : {&gradeLevel, &subject, &domain, &standard, &benchMark}) {
        if (!firstField)
            line += ',';
        firstField = false;
        const QByteArray field = text->toUtf8();
        const bool quote = field.contains(',') || field.contains('"') || field.contains('\n') ||
                           field.contains('\r') || field.contains(';') || field.contains('\t') ||
                           (!field.isEmpty() && (field.front() == ' ' || field.back() == ' '));
        if (!quote) {
            line += field;
            continue;
        }
        // libcsv doubles the quotes and puts the field between quotes.
        QByteArray quoted(field.size() * 2 + 2, Qt::Uninitialized);
        const size_t written = csv_write(quoted.data(), size_t(quoted.size()), field.constData(), size_t(field.size()));
        quoted.truncate(qsizetype(written));
        line += quoted;
    }
    line += "\r\n";
    return line;
}

}  // namespace CatalogueFile
