#include "program/Program.h"

#include "kit/Appearance.h"
#include "program/CommandLine.h"
#include "program/MainScreen.h"
#include "kit/Prompter.h"
#include "kit/OpenWindows.h"
#include "store/DatabaseFile.h"
#include "store/MyDefs.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
int signalPipe[2] = {-1, -1};

// All a signal handler may safely do: note the signal for the event loop.
void NoteSignal(int number)
{
    const char byte = char(number);
    const ssize_t written = ::write(signalPipe[1], &byte, 1);
    (void)written;
}
#endif

// Logging out, shutting down, `kill`, a closed terminal and Ctrl+C (SIGTERM,
// SIGHUP, SIGINT) end the program the way its exit button does: the windows
// close, the database is closed, and the status is 0.
void EndOnSignals(QObject* owner)
{
#ifdef Q_OS_UNIX
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        OpenWindows::EndProgram();
    });
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
#else
    (void)owner;
#endif
}

// The file named by --database, or the empty text when none was named.
QString RequestedDatabase(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("The database file to open."),
                                      QStringLiteral("FILE"));
    parser.addOption(database);
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty())
        throw StoreError(QStringLiteral("لم يفهم البرنامج ما كتب بعد اسمه عند تشغيله.\n"
                                        "الاستعمال: mizan [--database FILE]\n(") +
                         (parser.errorText().isEmpty() ? parser.positionalArguments().join(QLatin1Char(' '))
                                                       : parser.errorText()) +
                         QStringLiteral(")"));
    const QString path = parser.value(database);
    if (parser.isSet(database) && path.isEmpty())
        throw StoreError(QStringLiteral("لم يذكر اسم ملف قاعدة البيانات بعد --database."));
    return path;
}

// The file the program works on; made from the built-in seed in the
// teacher's data folder on the very first start.
QString DatabaseToOpen(const QStringList& arguments)
{
    const QString path = DatabaseFile::ProgramDatabase(RequestedDatabase(arguments));
    if (path.isEmpty())
        throw StoreError(QStringLiteral("لا يعرف البرنامج مجلد بيانات المستخدم (متغير HOME غير محدد)، "
                                        "ولا يوجد Data.mdb بجانب البرنامج. شغله بالخيار --database FILE."));
    if (DatabaseFile::NeedsSeeding(path)) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder))
            throw StoreError(QStringLiteral("تعذر إنشاء مجلد بيانات البرنامج:\n") + QDir::toNativeSeparators(folder));
        MyDefs::CreateCurriculumDatabase(path, true);
    }
    return path;
}

void Tell(QWidget* parent, const QString& text)
{
    // Also on the standard error, for whoever started the program from a
    // terminal or a script.
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    ShowMessage(parent, text);
}

}  // namespace

int RunProgram(int argc, char** argv)
{
    // Work asked for on the command line runs without a window, so it needs
    // no display: decided before a QApplication would look for one.
    if (CommandLine::NeedsNoWindow(argc, argv))
        return RunWithoutWindow(argc, argv);
    QApplication app(argc, argv);
    SetUpApplication(app);
    // The installed desktop entry, so that a desktop shows the program's
    // name and icon for its windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("mizan"));
    app.setQuitOnLastWindowClosed(false);
    EndOnSignals(&app);

    QString path;
    std::unique_ptr<MainScreen> menu;
    try {
        path = DatabaseToOpen(QApplication::arguments());
        menu = std::make_unique<MainScreen>([&] { MyDefs::OpenCurriculumDatabaseAt(path); });
    } catch (const StoreError& error) {
        Tell(nullptr, error.text());
        return 1;
    }
    menu->show();
    menu->activateWindow();
    // The first start of a day keeps a copy of the file as it was then.
    try {
        MyDefs::KeepDailyBackup(path, QDate::currentDate());
    } catch (const StoreError& error) {
        Tell(menu.get(), error.text());
    }
    const int status = app.exec();
    OpenWindows::DestroyAll();
    menu.reset();
    MyDefs::CloseCurriculumDatabase();
    return status;
}
