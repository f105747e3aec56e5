#include "windows/report/UnitReport.h"

#include "kit/Guarded.h"
#include "kit/Prompter.h"
#include "store/MyDefs.h"
#include "store/Store.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStringEncoder>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

// A text and the full stop that closes its line. The starter texts, and many
// a teacher's, end with a stop of their own (Arabic or Latin): no second one
// is added after it.
QString WithStop(const QString& text)
{
    int end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    if (end > 0 && (text.at(end - 1) == QLatin1Char('.') || text.at(end - 1) == QChar(0x06D4)))
        return text;
    return text + QLatin1Char('.');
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
            text += WithStop(standard) + kCrLf;
            counter = 1;
        }
        if (counter)
            text += QString::number(*counter);
        text += QLatin1Char('-') + WithStop(row.BenchMark.value_or(QString()));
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
    return TextWithCrLf(box->document());
}

QString TextWithCrLf(const QTextDocument* document)
{
    // The raw text keeps every character as it was put in (the plain text
    // would turn a no-break space into a space); lines are separated by
    // paragraph separators there.
    QString text = document->toRawText();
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
    // The home folder the system names in HOME. Without one there is no
    // place for the file (not the root folder): the empty text says so.
    const QString home = qEnvironmentVariable("HOME");
    return home.isEmpty() ? QString() : QDir(home).filePath(QStringLiteral("Standards.xls"));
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

namespace {

const QString kUnchanged = QStringLiteral(" لم يكتب شيء، وبقي الملف السابق كما كان.");

[[noreturn]] void ExportFailed(const QString& path, const QString& why, const QString& systemText)
{
    QString reason = why + kUnchanged;
    if (!systemText.isEmpty())
        reason += QStringLiteral(" (") + systemText + QStringLiteral(")");
    throw StoreError(QStringLiteral("تعذر إنشاء ملف التصدير:\n") + QDir::toNativeSeparators(path) +
                     QStringLiteral("\n") + reason);
}

#ifdef Q_OS_UNIX
// What a failure of the system means for the teacher, in a sentence.
QString Explain(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("لا يسمح النظام للبرنامج بالكتابة في المجلد الذي يوضع فيه الملف (الصلاحيات).");
    case EROFS:
        return QStringLiteral("المجلد الذي يوضع فيه الملف على قرص للقراءة فقط.");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("القرص ممتلئ: لا توجد مساحة كافية لملف التصدير.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("المجلد الذي يوضع فيه الملف غير موجود.");
    case EISDIR:
        return QStringLiteral("يوجد مجلد بهذا الاسم في مكان الملف.");
    case ELOOP:
        return QStringLiteral("الملف رابط رمزي يشير إلى ملف آخر، والبرنامج لا يكتب عبر الروابط.");
    default:
        return QStringLiteral("تعذرت الكتابة على القرص.");
    }
}

[[noreturn]] void SystemFailed(const QString& path, int error)
{
    ExportFailed(path, Explain(error), QString::fromLocal8Bit(std::strerror(error)));
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}
#endif

}  // namespace

void WriteExportFile(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        ExportFailed(path,
                     QStringLiteral("لا يعرف البرنامج مجلد المستخدم (متغير البيئة HOME غير محدد أو فارغ)، "
                                    "فلا مكان لملف التصدير."),
                     QString());
#ifdef Q_OS_UNIX
    // The new text goes into a file of its own beside the old one, which it
    // replaces in one step once it is whole and on the disk: a failure at
    // any point leaves the earlier file exactly as it was. There is no
    // writing in place, not even where the folder takes no new file. A link
    // is never written through: it could lead to any file at all.
    const QString native = QDir::fromNativeSeparators(path);
    const QByteArray target = QFile::encodeName(native);
    struct stat status {};
    bool replacing = false;
    if (::lstat(target.constData(), &status) == 0) {
        if (S_ISLNK(status.st_mode))
            ExportFailed(path,
                         QStringLiteral("الملف رابط رمزي يشير إلى ملف آخر، والبرنامج لا يكتب عبر الروابط حتى لا "
                                        "يغير ملفا لم تقصده. احذف الرابط أو انقله ثم أعد التصدير."),
                         QStringLiteral("Is a symbolic link"));
        if (S_ISDIR(status.st_mode))
            SystemFailed(path, EISDIR);
        if (!S_ISREG(status.st_mode))
            ExportFailed(path, QStringLiteral("في مكان الملف شيء ليس ملفا عاديا (أنبوب أو جهاز)."),
                         QStringLiteral("Not a regular file"));
        replacing = true;
    } else if (errno != ENOENT) {
        SystemFailed(path, errno);
    }

    const QFileInfo info(native);
    static int made = 0;
    const QByteArray temporary = QFile::encodeName(
        QDir(info.absolutePath())
            .filePath(QStringLiteral(".%1.%2-%3.part").arg(info.fileName()).arg(::getpid()).arg(++made)));
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        SystemFailed(path, errno);
    // The new file keeps the permissions the teacher gave the old one.
    bool written = (!replacing || ::fchmod(fd, status.st_mode & 07777) == 0) && WriteAll(fd, bytes) &&
                   ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temporary.constData(), target.constData()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporary.constData());
        SystemFailed(path, error);
    }
    // The new name on the disk too.
    const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
#else
    QSaveFile file(QDir::fromNativeSeparators(path));
    file.setDirectWriteFallback(false);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        ExportFailed(path, QStringLiteral("تعذرت كتابة الملف."), reason);
    }
#endif
}
