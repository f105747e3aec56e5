/*
 * Handles the commands that need no window: listing stored units and exporting one unit's
 * documents to a folder. NeedsNoWindow inspects the raw arguments before any application object
 * exists. RunWithoutWindow then starts an offscreen GUI application, Read turns the arguments into
 * one action with its unit, folder and database, and RunCommand carries it out. Results go to the
 * output stream, messages go to the error stream, and the exit status is returned.
 */
#include "program/CommandLine.h"

#include "program/Export.h"
#include "store/DatabaseFile.h"
#include "store/Store.h"
#include "store/MyDefs.h"
#include "store/StoreError.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstring>

namespace {

void Print(std::FILE* stream, const QString& text)
{
    // Text goes out as UTF-8 bytes with a newline and is flushed at once, so each line is written
    // before the next step runs.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

namespace {

// The options that ask for work without a window.
const char* const kNoWindowOptions[] = {"list-units", "export", "to", "help", "h"};

}  // namespace

bool CommandLine::NeedsNoWindow(int argc, char** argv)
{
    // Only arguments that start with a dash count, so a value such as a unit name after --export
    // is skipped unless it begins with a dash.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-')
            continue;
        // One or two dashes are dropped and the name ends at any '=': "--export=Unit" gives
        // "export", length 6, which matches, while "--tofu" has length 4 and does not match "to".
        const char* name = arg + (arg[1] == '-' ? 2 : 1);
        const size_t length = std::strcspn(name, "=");
        for (const char* option : kNoWindowOptions)
            if (std::strlen(option) == length && std::strncmp(name, option, length) == 0)
                return true;
    }
    return false;
}

CommandLine CommandLine::Read(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("ميزان - أداة قياس الوحدة. بلا خيارات يفتح البرنامج نوافذه."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("يعرض هذه التعليمات."));
    const QCommandLineOption list(QStringLiteral("list-units"),
                                  QStringLiteral("يكتب أسماء الوحدات المخزنة، اسما في كل سطر."));
    const QCommandLineOption exportUnit(
        QStringLiteral("export"),
        QStringLiteral("يكتب ملفات أداة قياس الوحدة (Standards.xls وStandards.xlsx وStandards.pdf) دون فتح نافذة."),
        QStringLiteral("UNIT"));
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("المجلد الذي تكتب فيه الملفات (موجود)."),
                                QStringLiteral("DIR"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("ملف قاعدة البيانات (بدلا من Data.mdb بجانب البرنامج)."),
                                      QStringLiteral("FILE"));
    parser.addOptions({help, list, exportUnit, to, database});

    CommandLine line;
    // The lambda records the fault and returns a copy of line, so each check can end Read with a
    // single return.
    auto fault = [&](const QString& text) {
        line.action = Action::Fault;
        line.text = text;
        return line;
    };
    // The checks run in this order and the first failing one decides the message; help is answered
    // before any of the later checks.
    if (!parser.parse(arguments))
        return fault(parser.errorText());
    if (parser.isSet(help)) {
        line.action = Action::Help;
        line.text = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("mizan"));
        return line;
    }
    if (!parser.positionalArguments().isEmpty())
        return fault(QStringLiteral("لا يعرف البرنامج هذا: ") + parser.positionalArguments().join(QLatin1Char(' ')));
    // export, to and database may each be given once; a second value is a fault rather than one of
    // the values being chosen.
    for (const QCommandLineOption* once : {&exportUnit, &to, &database})
        if (parser.values(*once).size() > 1)
            return fault(QStringLiteral("الخيار --%1 مذكور أكثر من مرة").arg(once->names().first()));
    if (parser.isSet(list) && parser.isSet(exportUnit))
        return fault(QStringLiteral("اطلب --list-units أو --export، لا الاثنين معا"));
    if (parser.isSet(exportUnit) && !parser.isSet(to))
        return fault(QStringLiteral("مع --export لابد من --to DIR: المجلد الذي تكتب فيه الملفات"));
    if (parser.isSet(to) && !parser.isSet(exportUnit))
        return fault(QStringLiteral("--to يصحب --export UNIT"));
    if (parser.isSet(database) && parser.value(database).isEmpty())
        return fault(QStringLiteral("لم يذكر اسم ملف قاعدة البيانات بعد --database"));
    line.database = parser.value(database);
    if (parser.isSet(list)) {
        line.action = Action::ListUnits;
    } else if (parser.isSet(exportUnit)) {
        line.action = Action::ExportUnit;
        line.unit = parser.value(exportUnit);
        line.folder = parser.value(to);
    }
    return line;
}

int RunCommand(const CommandLine& line, std::FILE* out, std::FILE* err, const std::function<void()>& openDatabase)
{
    // Exit status is 0 for work done, for help or for nothing to do, 2 for a bad command line, and
    // 1 for a missing unit or folder or a store error.
    switch (line.action) {
    case CommandLine::Action::OpenWindows:
        return 0;
    case CommandLine::Action::Help:
        Print(out, line.text);
        return 0;
    case CommandLine::Action::Fault:
        Print(err, QStringLiteral("mizan: ") + line.text);
        Print(err, QStringLiteral("للتعليمات: mizan --help"));
        return 2;
    case CommandLine::Action::ListUnits:
    case CommandLine::Action::ExportUnit:
        break;
    }

    try {
        // A caller-given opener replaces the database lookup entirely, so the path checks below
        // run only without it.
        if (openDatabase) {
            openDatabase();
        } else {
            // The file the windows would open; a command never makes one.
            const QString path = DatabaseFile::ProgramDatabase(line.database);
            if (path.isEmpty())
                throw StoreError(QStringLiteral("لا يعرف البرنامج مجلد بيانات المستخدم (متغير HOME غير محدد)، "
                                                "ولا يوجد Data.mdb بجانب البرنامج. سم الملف بالخيار --database FILE."));
            // When the file still needs seeding, the command stops with a store error that names
            // the path.
            if (DatabaseFile::NeedsSeeding(path))
                throw StoreError(QStringLiteral("لا توجد قاعدة بيانات بعد في:\n") + QDir::toNativeSeparators(path) +
                                 QStringLiteral("\nشغل البرنامج مرة ليصنعها، أو سم ملفا بالخيار --database FILE."));
            MyDefs::OpenCurriculumDatabaseAt(path);
        }

        if (line.action == CommandLine::Action::ListUnits) {
            // A row without a unit name has no name to ask for it by.
            Sql::Rows units = Store::UnitGrouped();
            while (units.next())
                if (!units.value("UnitName").isNull())
                    Print(out, units.value("UnitName").toString());
            return 0;
        }

        // The unit is checked before the folder, so a wrong name is reported even when the folder
        // is wrong too.
        if (!Store::UnitExists(line.unit)) {
            Print(err, QStringLiteral("mizan: لا توجد وحدة بهذا الاسم: ") + line.unit);
            return 1;
        }
        if (!QFileInfo(line.folder).isDir()) {
            Print(err, QStringLiteral("mizan: لا يوجد مجلد بهذا الاسم: ") + QDir::toNativeSeparators(line.folder));
            return 1;
        }
        QTextDocument buffer;
        const QStringList written =
            WriteUnitDocuments(line.unit, QDir(line.folder).filePath(QStringLiteral("Standards.xls")), &buffer);
        for (const QString& path : written)
            Print(out, path);
        return 0;
    } catch (const StoreError& error) {
        Print(err, QStringLiteral("mizan: ") + error.text());
        return 1;
    }
}

int RunWithoutWindow(int argc, char** argv)
{
    // No window opens, so no display is needed: the offscreen platform
    // gives the PDF its fonts wherever the command runs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error is for the command's own messages: the note that no
    // runtime folder is set (there is no session without a display) says
    // nothing to its reader.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // Only that one warning is dropped; every other message is formatted as usual and written
        // to standard error.
        if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
            return;
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    });
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("mizan"));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const int status = RunCommand(CommandLine::Read(QGuiApplication::arguments()));
    // The database is closed whatever status the command ended with, including a store error
    // caught inside RunCommand.
    MyDefs::CloseCurriculumDatabase();
    return status;
}
