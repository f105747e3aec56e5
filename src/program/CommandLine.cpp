#include "program/CommandLine.h"

#include "program/Program.h"

#include "store/CatalogueExchange.h"
#include "store/MyDefs.h"
#include "store/StoreError.h"

#include <QCommandLineParser>
#include <cstdio>
#include <cstring>

namespace {

const char* const kDatabase = "database";
const char* const kImport = "import-catalogue";
const char* const kExport = "export-catalogue";
const char* const kGrade = "grade";
const char* const kSubject = "subject";

// The options that ask for work without a window, and those that only such
// work takes.
const char* const kNoWindowOptions[] = {kImport, kExport, kGrade, kSubject, "help", "help-all", "h", "?"};

void Print(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

}  // namespace

bool CommandLine::NeedsNoWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] != '-')
            continue;
        const char* name = arg + (arg[1] == '-' ? 2 : 1);
        const size_t length = std::strcspn(name, "=");
        for (const char* option : kNoWindowOptions)
            if (std::strlen(option) == length && std::strncmp(name, option, length) == 0)
                return true;
    }
    return false;
}

namespace {

// How the program is started, for a message about arguments it cannot use.
const char* const kUsage =
    "الاستعمال:\n"
    "  mizan [--database FILE]\n"
    "  mizan [--database FILE] --import-catalogue FILE\n"
    "  mizan [--database FILE] --export-catalogue FILE [--grade G] [--subject S]";

}  // namespace

CommandLine CommandLine::Read(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("ميزان - أداة قياس الوحدة. بلا معاملات يفتح البرنامج نوافذه."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption database(QString::fromLatin1(kDatabase),
                                      QStringLiteral("ملف قاعدة البيانات الذي يعمل عليه البرنامج."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption import(QString::fromLatin1(kImport),
                                    QStringLiteral("يستورد ملف CSV إلى فهرس المعايير (كل الأسطر أو لا شيء)."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption exportTo(QString::fromLatin1(kExport),
                                      QStringLiteral("يصدر فهرس المعايير إلى ملف CSV (UTF-8)."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption grade(QString::fromLatin1(kGrade),
                                   QStringLiteral("مع --export-catalogue: مرحلة دراسية واحدة فقط."),
                                   QStringLiteral("G"));
    const QCommandLineOption subject(QString::fromLatin1(kSubject),
                                     QStringLiteral("مع --export-catalogue: مادة واحدة فقط."), QStringLiteral("S"));
    parser.addOptions({database, import, exportTo, grade, subject});

    CommandLine line;
    auto fault = [&](const QString& text) {
        line.action = Action::Fault;
        line.text = QStringLiteral("لم يفهم البرنامج ما كتب بعد اسمه عند تشغيله.\n") + QString::fromUtf8(kUsage) +
                    QStringLiteral("\n(") + text + QStringLiteral(")");
        return line;
    };
    if (!parser.parse(arguments))
        return fault(parser.errorText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        line.action = Action::Help;
        line.text = parser.helpText();
        return line;
    }
    if (!parser.positionalArguments().isEmpty())
        return fault(QStringLiteral("معامل غير معروف: ") + parser.positionalArguments().join(QLatin1Char(' ')));
    if (parser.isSet(import) && parser.isSet(exportTo))
        return fault(QStringLiteral("إما الاستيراد وإما التصدير، لا الاثنان معا."));
    for (const QCommandLineOption* once : {&database, &import, &exportTo, &grade, &subject})
        if (parser.values(*once).size() > 1)
            return fault(QStringLiteral("الخيار --%1 مذكور أكثر من مرة.").arg(once->names().first()));
    if ((parser.isSet(grade) || parser.isSet(subject)) && !parser.isSet(exportTo))
        return fault(QStringLiteral("الخياران --grade و--subject للتصدير فقط (مع --export-catalogue)."));
    line.database = parser.value(database);
    if (parser.isSet(database) && line.database.isEmpty()) {
        line.action = Action::Fault;
        line.text = QStringLiteral("لم يذكر اسم ملف قاعدة البيانات بعد --database.");
        return line;
    }
    if (parser.isSet(import)) {
        line.action = Action::ImportCatalogue;
        line.file = parser.value(import);
    } else if (parser.isSet(exportTo)) {
        line.action = Action::ExportCatalogue;
        line.file = parser.value(exportTo);
        line.gradeLevel = parser.value(grade);
        line.subject = parser.value(subject);
    }
    if ((line.action == Action::ImportCatalogue || line.action == Action::ExportCatalogue) && line.file.isEmpty())
        return fault(QStringLiteral("لم يذكر اسم الملف."));
    return line;
}

int RunCommand(const CommandLine& line)
{
    switch (line.action) {
    case CommandLine::Action::OpenWindows:
        return 0;
    case CommandLine::Action::Help:
        Print(line.text);
        return 0;
    case CommandLine::Action::Fault:
        Print(line.text);
        return 2;
    case CommandLine::Action::ImportCatalogue:
    case CommandLine::Action::ExportCatalogue:
        break;
    }
    try {
        MyDefs::OpenCurriculumDatabaseAt(DatabaseToOpen(line.database));
    } catch (const StoreError& error) {
        Print(error.text());
        return 1;
    }
    const CatalogueExchange::Outcome outcome =
        line.action == CommandLine::Action::ImportCatalogue
            ? CatalogueExchange::ImportCatalogue(line.file)
            : CatalogueExchange::ExportCatalogue(line.file, line.gradeLevel, line.subject);
    MyDefs::CloseCurriculumDatabase();
    Print(outcome.message);
    return outcome.ok ? 0 : 1;
}
