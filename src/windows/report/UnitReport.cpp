#include "windows/report/UnitReport.h"

#include "kit/Guarded.h"
#include "kit/Prompter.h"
#include "store/MyDefs.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStringEncoder>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

std::optional<QString> Field(const Sql::Rows& query, const char* name)
{
    const QVariant value = query.value(name);
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

// A missing value never counts as a change: it leaves the remembered value
// as it is and writes no heading.
bool Differs(const std::optional<QString>& value, const QString& remembered)
{
    return value && *value != remembered;
}

QString& ExportPathOverride()
{
    static QString path;
    return path;
}

}  // namespace

QString UnitReportText(const QVector<UnitStandRow>& rows, ReportForm form)
{
    // The three headings are compared independently: a new subject does not
    // forget the domain or the standard, so a domain or standard heading is
    // written only when that text itself changes. The benchmark counter is
    // unset (and written as nothing) until the first standard heading, and
    // each standard heading starts it again at 1.
    QString subject;
    QString domain;
    QString standard;
    std::optional<int> counter;
    QString text;
    for (const UnitStandRow& row : rows) {
        if (Differs(row.Subject, subject)) {
            subject = *row.Subject;
            text += subject + QLatin1Char(':') + kCrLf;
        }
        if (Differs(row.Domain, domain)) {
            domain = *row.Domain;
            text += domain + QLatin1Char(':') + kCrLf;
        }
        if (Differs(row.Standard, standard)) {
            standard = *row.Standard;
            text += standard + QLatin1Char('.') + kCrLf;
            counter = 1;
        }
        if (counter)
            text += QString::number(*counter);
        text += QLatin1Char('-') + row.BenchMark.value_or(QString()) + QLatin1Char('.');
        if (form == ReportForm::Export)
            text += QLatin1Char('\t') + row.Scale.value_or(QString());
        text += kCrLf;
        if (counter)
            ++*counter;
    }
    return text;
}

QVector<UnitStandRow> UnitStandRows(const QString& unitName)
{
    QVector<UnitStandRow> rows;
    Sql::Rows query = Store::UnitStand(unitName);
    while (query.next()) {
        rows.append({Field(query, "Subject"), Field(query, "Domain"), Field(query, "Standard"),
                     Field(query, "BenchMark"), Field(query, "Scale")});
    }
    return rows;
}

QString TextWithCrLf(const QPlainTextEdit* box)
{
    // The raw text keeps every character as it was put in (the plain text
    // would turn a no-break space into a space); lines are separated by
    // paragraph separators there.
    QString text = box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, kCrLf);
    return text;
}

QByteArray ToWindows1256(const QString& text)
{
    QStringEncoder encoder("windows-1256");
    if (!encoder.isValid())
        throw StoreError(QStringLiteral("لا يتوفر في هذا النظام محول الترميز windows-1256"));

    // The byte of every character met so far, or -1 when it has not been met:
    // a character of the basic plane is converted once per run, which keeps
    // a long export from calling the converter for every character.
    static std::vector<qint16> known(0x10000, -1);

    // One character at a time, so that each character the code page cannot
    // hold becomes one "?". The converter writes its substitute byte 0x1A for
    // such a character, or drops it altogether when it is an invisible
    // formatting mark, and marks the error only once per converter; neither
    // is what a reader of the file should get. A character beyond the basic
    // plane (a pair of surrogates) or half of a pair is never in the code page.
    QByteArray out(text.size(), Qt::Uninitialized);
    qsizetype written = 0;
    const QChar* p = text.constData();
    const QChar* end = p + text.size();
    while (p != end) {
        if (p->isSurrogate()) {
            p += p->isHighSurrogate() && p + 1 != end && p[1].isLowSurrogate() ? 2 : 1;
            out[written++] = '?';
            continue;
        }
        qint16& byte = known[p->unicode()];
        if (byte < 0) {
            const QByteArray bytes = encoder.encode(QStringView(p, 1));
            const bool held = bytes.size() == 1 && (bytes.front() != '\x1a' || *p == QChar(0x1a));
            byte = held ? qint16(static_cast<unsigned char>(bytes.front())) : qint16('?');
        }
        out[written++] = char(byte);
        ++p;
    }
    out.truncate(written);
    return out;
}

QString DefaultExportFilePath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Standards.xls");
#else
    return QDir(QDir::homePath()).filePath(QStringLiteral("Standards.xls"));
#endif
}

QString ExportFilePath()
{
    const QString& path = ExportPathOverride();
    return path.isEmpty() ? DefaultExportFilePath() : path;
}

void SetExportFilePath(const QString& path)
{
    ExportPathOverride() = path;
}

void WriteExportFile(const QString& path, const QByteArray& bytes)
{
    // Written to a temporary file beside it and put in place at the end, so a
    // failed export never leaves half a file. Where no file can be created
    // beside it, an existing file that may be written is written directly.
    QSaveFile file(QDir::fromNativeSeparators(path));
    file.setDirectWriteFallback(true);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw StoreError(QStringLiteral("تعذر إنشاء ملف التصدير:\n") + QDir::toNativeSeparators(path) +
                         QStringLiteral("\n") + reason);
    }
}
