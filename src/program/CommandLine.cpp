#include "program/CommandLine.h"

#include "program/Export.h"
#include "store/Store.h"
#include "store/MyDefs.h"
#include "store/StoreError.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>

namespace {

void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("ميزان: أداة قياس الوحدة. بلا خيارات يفتح البرنامج نوافذه."));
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

    // Only the program's own options call for work without windows; the
    // rest (Qt's -platform and the like) belong to the windows' start.
    static const QStringList ours = {QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("--list-units"),
                                     QStringLiteral("--export"), QStringLiteral("--to")};
    for (const QString& argument : arguments.mid(1))
        for (const QString& option : ours)
            if (argument == option || argument.startsWith(option + QLatin1Char('=')))
                line.withoutWindows = true;
    line.helpText = parser.helpText();
    line.helpText.replace(QStringLiteral("<executable_name>"), QStringLiteral("mizan"));
    if (!line.withoutWindows)
        return line;

    if (!parser.parse(arguments)) {
        line.error = parser.errorText();
        return line;
    }
    line.help = parser.isSet(help);
    line.listUnits = parser.isSet(list);
    if (parser.isSet(exportUnit))
        line.exportUnit = parser.value(exportUnit);
    if (parser.isSet(to))
        line.folder = parser.value(to);
    if (parser.isSet(database))
        line.database = parser.value(database);

    if (!parser.positionalArguments().isEmpty())
        line.error = QStringLiteral("لا يعرف البرنامج هذا: ") + parser.positionalArguments().join(QLatin1Char(' '));
    else if (line.help)
        ;
    else if (line.listUnits && line.exportUnit)
        line.error = QStringLiteral("اطلب --list-units أو --export، لا الاثنين معا");
    else if (line.exportUnit && !line.folder)
        line.error = QStringLiteral("مع --export لابد من --to DIR: المجلد الذي تكتب فيه الملفات");
    else if (line.folder && !line.exportUnit)
        line.error = QStringLiteral("--to يصحب --export UNIT");
    else if (line.database && line.database->isEmpty())
        line.error = QStringLiteral("لم يذكر اسم ملف قاعدة البيانات بعد --database");
    else if (!line.listUnits && !line.exportUnit)
        line.error = QStringLiteral("--database يصحب --list-units أو --export");
    return line;
}

int ExecuteCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err,
                       const std::function<void()>& openDatabase)
{
    if (!line.error.isEmpty()) {
        Print(err, QStringLiteral("mizan: ") + line.error);
        Print(err, QStringLiteral("للتعليمات: mizan --help"));
        return 2;
    }
    if (line.help) {
        Print(out, line.helpText);
        return 0;
    }

    try {
        openDatabase();
        if (line.listUnits) {
            // A row without a unit name has no name to ask for it by.
            Sql::Rows units = Store::UnitGrouped();
            while (units.next())
                if (!units.value("UnitName").isNull())
                    Print(out, units.value("UnitName").toString());
            return 0;
        }

        const QString unit = *line.exportUnit;
        const QString folder = *line.folder;
        if (!Store::UnitExists(unit)) {
            Print(err, QStringLiteral("mizan: لا توجد وحدة بهذا الاسم: ") + unit);
            return 1;
        }
        const QFileInfo folderInfo(folder);
        if (!folderInfo.isDir()) {
            Print(err, QStringLiteral("mizan: لا يوجد مجلد بهذا الاسم: ") + QDir::toNativeSeparators(folder));
            return 1;
        }
        QTextDocument buffer;
        const QStringList written =
            WriteUnitDocuments(unit, QDir(folder).filePath(QStringLiteral("Standards.xls")), &buffer);
        for (const QString& path : written)
            Print(out, path);
        return 0;
    } catch (const StoreError& error) {
        Print(err, QStringLiteral("mizan: ") + error.text());
        return 1;
    }
}

std::optional<int> RunCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = ParseCommandLine(arguments);
    if (!line.withoutWindows)
        return std::nullopt;

    // No window opens, so no display is needed: the offscreen platform
    // gives the PDF its fonts wherever the command runs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error is for this command's own messages: the note that no
    // runtime folder is set (there is no session without a display) says
    // nothing to its reader.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
            return;
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    });
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("mizan"));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const int status = ExecuteCommandLine(line, stdout, stderr, [&line] {
        if (line.database)
            MyDefs::OpenCurriculumDatabaseAt(*line.database);
        else
            MyDefs::OpenCurriculumDatabase();
    });
    MyDefs::CloseCurriculumDatabase();
    return status;
}
