// The program's memory with every window open: loads the main menu and every
// working window on a copy of a catalogue, fills each one's lists as a
// teacher would (the largest lists with --scale), lets everything settle and
// prints the process's peak resident size in KiB.
//
//   memory_probe <database> [--scale]
#include "Catalogue.h"

#include "windows/builder/ChoiceBox.h"
#include "windows/builder/Rubricon.h"
#include "windows/catalogue/StandardAdd.h"
#include "windows/catalogue/TotalStandards.h"
#include "windows/review/SelectedStandards.h"
#include "windows/scales/StandardScale.h"
#include "kit/Appearance.h"
#include "kit/OpenWindows.h"
#include "kit/Prompter.h"
#include "program/MainScreen.h"
#include "store/MyDefs.h"
#include "store/Sql.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <cstdio>

namespace {

// Messages are dropped and every input is answered empty, so no dialog holds up a run with no one
// to answer it.
class QuietPrompter : public Prompter {
public:
    void Message(QWidget*, const QString&) override {}
    QString Input(QWidget*, const QString&) override { return {}; }
};

// Twenty rounds of posting and processing let events queued while earlier ones are handled run
// too, before anything is chosen or measured.
void Settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The activation event is sent straight to the window, so its activation handling runs without
// waiting for the platform.
void Activate(QWidget* window)
{
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &activate);
    Settle();
}

// Matches the whole text only; when nothing matches, the list keeps its current choice, but events
// still settle.
void Choose(QComboBox* list, const QString& text)
{
    const int index = list->findText(text, Qt::MatchExactly);
    if (index >= 0)
        list->setCurrentIndex(index);
    Settle();
}

// VmHWM in Linux's /proc/self/status is the peak resident size in kB. A line "VmHWM:   123456 kB"
// becomes "123456 kB" after the label and trimming, and its first word gives 123456. Without the
// file or the line, the result is -1.
long PeakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

QString First(const QString& sql, const QVariantList& values)
{
    return Sql::Scalar(sql, values).toString();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetUpApplication(app);
    QuietPrompter prompter;
    Prompter::Install(&prompter);
    // QApplication has already removed its own options from argc and argv, so argv[1] is the
    // database.
    if (argc < 2)
        return 2;
    const bool scale = argc > 2 && QByteArray(argv[2]) == "--scale";
    try {
        MyDefs::OpenCurriculumDatabaseAt(QString::fromLocal8Bit(argv[1]));
        auto* menu = new MainScreen([] {});
        menu->show();
        Settle();
        auto* catalogue = OpenWindows::Show<TotalStandards>();
        OpenWindows::Show<StandardAdd>();
        auto* builder = OpenWindows::Show<Rubricon>();
        OpenWindows::Show<StandardScale>();
        auto* review = OpenWindows::Show<SelectedStandards>();
        Settle();

        // The catalogue at a place, a standard chosen in it.
        const QString grade = Catalogue::GradeLevelName(scale ? Catalogue::kGradeLevels - 1 : Catalogue::kListedGradeLevel);
        const QString subject = scale ? Catalogue::ScaleSubject() : Catalogue::SubjectName(Catalogue::kListedSubject);
        const QString domain = scale ? Catalogue::WiderDomain() : Catalogue::DomainName(Catalogue::kListedDomain);
        // activateWindow asks the platform for activation; Activate then delivers the event
        // directly.
        catalogue->activateWindow();
        Activate(catalogue);
        Choose(catalogue->GradeLevel, grade);
        // Focus enters each list with a tab reason, as a teacher tabbing into it would, before a
        // choice is made in it.
        catalogue->Subject->setFocus(Qt::TabFocusReason);
        Settle();
        Choose(catalogue->Subject, subject);
        catalogue->Domain->setFocus(Qt::TabFocusReason);
        Settle();
        Choose(catalogue->Domain, domain);
        // Choosing the first row only when the domain listed any standards.
        if (catalogue->Standards->count() > 0)
            catalogue->Standards->setCurrentRow(0);
        Settle();

        // The builder with a unit's standard listed.
        const QString unit = scale ? Catalogue::ManyIndicatorsUnit() : Catalogue::LargeUnitName();
        Activate(builder);
        Choose(builder->UnitName, unit);
        Choose(builder->Standard,
               First(QStringLiteral("SELECT s.Standard FROM UnitStandardGrouped AS g JOIN Standards AS s "
                                    "ON s.ID = g.Standard WHERE g.UnitName = ?"),
                     {unit}));

        // The review showing the largest unit.
        Activate(review);
        Choose(review->UnitName, scale ? Catalogue::LargestUnitName() : Catalogue::LargeUnitName());
        Settle();

        // This single line on standard output is what main's ProbeMemory reads; -1 is printed when
        // the peak could not be read.
        std::printf("%ld\n", PeakKiB());
        // Windows go first, then the menu, and the database is closed last.
        OpenWindows::DestroyAll();
        delete menu;
        MyDefs::CloseCurriculumDatabase();
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", error.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
