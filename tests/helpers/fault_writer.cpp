// A second copy of the program's store, run by the fault tests as a separate
// process: it opens a Data.mdb through the same functions the program uses
// and writes to it as the windows do, acknowledging on its standard output
// each write once it has returned.
//
//   fault_writer DATA.MDB burst WRITER COUNT GROUP
//       COUNT writes of unit rows (unit name WRITER, Standard = the write's
//       number): a single row each when GROUP is 1, otherwise GROUP rows in
//       one transaction after a read, as a placement of a standard does.
//       Prints the write's number on a line of its own after each write.
//   fault_writer DATA.MDB readonly
//       Makes the file read-only while it is open and goes on writing, then
//       opens it again as the next start of the program would, once with the
//       file read-only, once with only its folder read-only and once with the
//       file unreadable. Reports each
//       step on a line "step: ok" or "step: <message>".
#include "FaultRows.h"
#include "store/MyDefs.h"
#include "store/Sql.h"
#include "store/StoreError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kInsert = "INSERT INTO UnitStandards (UnitName, Standard, BenchMark, Scale) VALUES (?, ?, ?, ?)";

void WriteRow(const QString& writer, int i, int j)
{
    Sql::Exec(QString::fromLatin1(kInsert), {writer, i, FaultRowText(writer, i, j), QStringLiteral("s")});
}

void Say(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int Burst(const QString& writer, int count, int group)
{
    for (int i = 0; i < count; ++i) {
        if (group == 1) {
            WriteRow(writer, i, 0);
        } else {
            Sql::Transaction transaction;
            if (Sql::HasRow(QStringLiteral("SELECT 1 FROM UnitStandards WHERE UnitName = ? AND Standard = ?"),
                            {writer, i}))
                throw StoreError(QStringLiteral("write %1 is there already").arg(i));
            for (int j = 0; j < group; ++j)
                WriteRow(writer, i, j);
            transaction.Commit();
        }
        Say(QString::number(i));
    }
    return 0;
}

// Runs one step and reports it; a failure is reported and the run goes on,
// as a handler's failure leaves the program running.
template <class Body>
void Step(const char* name, Body body)
{
    QString outcome = QStringLiteral("ok");
    try {
        body();
    } catch (const StoreError& error) {
        outcome = error.text();
        outcome.replace(QLatin1Char('\n'), QLatin1String(" | "));
    }
    Say(QString::fromLatin1(name) + QStringLiteral(": ") + outcome);
}

int ReadOnly(const QString& path)
{
    const QString writer = QStringLiteral("ro");
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto readWrite = readOnly | QFileDevice::WriteOwner;
    const auto browse = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const QString folder = QFileInfo(path).absolutePath();

    Step("open", [&] { MyDefs::OpenCurriculumDatabaseAt(path); });
    Step("before", [&] { WriteRow(writer, 1, 0); });
    if (!QFile::setPermissions(path, readOnly))
        return 5;
    Step("during", [&] { WriteRow(writer, 2, 0); });
    Step("read", [&] { Sql::Scalar(QStringLiteral("SELECT COUNT(*) FROM UnitStandards")); });
    MyDefs::CloseCurriculumDatabase();

    // The next start of the program, on the read-only file.
    Step("restart", [&] { MyDefs::OpenCurriculumDatabaseAt(path); });
    MyDefs::CloseCurriculumDatabase();

    // A start with the file writable again but its folder read-only.
    if (!QFile::setPermissions(path, readWrite) || !QFile::setPermissions(folder, readOnly | browse))
        return 5;
    Step("restart in a read-only folder", [&] { MyDefs::OpenCurriculumDatabaseAt(path); });
    MyDefs::CloseCurriculumDatabase();

    // A start with a file that may not even be read.
    if (!QFile::setPermissions(folder, readWrite | browse) || !QFile::setPermissions(path, QFileDevice::Permissions()))
        return 5;
    Step("restart with an unreadable file", [&] { MyDefs::OpenCurriculumDatabaseAt(path); });
    MyDefs::CloseCurriculumDatabase();
    if (!QFile::setPermissions(path, readWrite))
        return 5;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 6 && args[2] == QLatin1String("burst")) {
            MyDefs::OpenCurriculumDatabaseAt(args[1]);
            return Burst(args[3], args[4].toInt(), args[5].toInt());
        }
        if (args.size() == 3 && args[2] == QLatin1String("readonly"))
            return ReadOnly(args[1]);
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", error.text().toUtf8().constData());
        return 3;
    }
    std::fprintf(stderr, "usage: fault_writer DATA.MDB burst WRITER COUNT GROUP | DATA.MDB readonly\n");
    return 2;
}
