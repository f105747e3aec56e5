#include "program/MainScreen.h"

#include "kit/Appearance.h"
#include "kit/HotSpot.h"
#include "kit/PictureClip.h"
#include "kit/Prompter.h"
#include "program/Export.h"
#include "windows/report/UnitReport.h"
#include "kit/OpenWindows.h"
#include "store/MyDefs.h"

#include "windows/builder/Rubricon.h"
#include "windows/catalogue/TotalStandards.h"
#include "windows/review/SelectedStandards.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

PictureLayout MainScreen::Layout()
{
    PictureLayout layout;
    layout.title = QStringLiteral("الشاشة الرئيسية");
    layout.wells = {QRect(29, 126, 453, 355)};
    layout.captions = {
        {QRect(490, 96, 280, 60), QStringLiteral("اختر ما تريد عمله"), 15, Qt::AlignCenter},
        {QRect(340, 500, 430, 60), ProgramTitle(), 12, Qt::AlignRight | Qt::AlignVCenter},
    };
    layout.buttons = {
        {QRect(7350, 2505, 4200, 1020), QStringLiteral("أ- تحديد المعايير")},
        {QRect(7350, 3525, 4200, 1020), QStringLiteral("تقييم المؤشرات")},
        {QRect(7350, 4560, 4200, 1020), QStringLiteral("نسخ المعايير")},
        {QRect(7350, 5565, 4200, 1020), QStringLiteral("انشاء الاداة")},
        {QRect(675, 7425, 4200, 1050), QStringLiteral("خروج")},
    };
    return layout;
}

QString MainScreen::HelpText(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("في هذه الشاشة يمكنك اختيار معايير الاداء والمحتوي لوحدتك حيث سيقوم البرنامج بسؤالك "
                              "عن اسم الوحدة ويطلب منك بعد ذلك تحديد ") +
               QStringLiteral(" المعايير المطلوبة وكذلك مؤشرات القياس ومن خلال هذه الشاشة يمكنك اضافة المعايير "
                              "التي تتطلبها وحدتك ") +
               QStringLiteral(" ويمكنك اضافة معايير او مؤشرات اخري كما ترغب");
    case 1:
        return QStringLiteral("في هذه الشاشة يمكنك قياس المعايير المطلوب قياسها وكذلك اضافة او حذف اي مؤشرات "
                              "قياس كما يمكنك تعديل مستويات القياس الخاصة ") +
               QStringLiteral(" بكل مؤشر بالاضافة الي انه يمكنك ايضا قياس مستويات الافعال التي تقوم بادراجها "
                              "ومن كونها تتبع لتصنيف بلوم") +
               QStringLiteral(" ام لا ويمكن اختيار افعال اخري حيث يعطيك البرنامج العديد من الافعال الاخري التي "
                              "يمكنك اضافتها");
    case 2:
        return QStringLiteral("بعد تحديد معايير وحدتك ومؤشرات القياس الخاصة بها يمكنك بعد ذلك نسخ كل ماقمت بعمله "
                              "لادراجه بعد ذلك ") +
               QStringLiteral(" في خطة الوحدة الخاصة بك");
    case 3:
        return QStringLiteral("يمكن هنا تصدير كل ماقمت بعمله الي ملف اكسل ليصبح اداة قياس لك يمكن استخدامها "
                              "للتحقق من مؤشرات القياس");
    case 4:
        return QStringLiteral("للخروج من البرنامج");
    default:
        return QString();
    }
}

MainScreen::MainScreen(const std::function<void()>& openDatabase, QWidget* parent)
    : PictureWindow("MainScreen", QStringLiteral("الشاشة الرئيسية"), Layout(), parent)
{
    // Loading the main menu opens the database; a failure ends the start.
    if (openDatabase)
        openDatabase();
    else
        MyDefs::OpenCurriculumDatabase();

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(37, 134, 437, 339);
    Label1->setAutoFillBackground(true);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 192));
    palette.setColor(QPalette::WindowText, Palette::Ink);
    Label1->setPalette(palette);
    Label1->setLayoutDirection(Qt::RightToLeft);
    // Absolute: in a right-to-left label a plain AlignRight is mirrored to the left.
    Label1->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setMargin(12);
    Label1->setFont(ArabicFont(14, true));

    Standards = new QPlainTextEdit(this);
    Standards->setObjectName(QStringLiteral("Standards"));
    Standards->hide();

    // The help area lies under the hot-spots in the stacking order only where
    // it does not meet them; keep the hot-spots on top all the same.
    for (HotSpot* spot : Image1)
        spot->raise();
}

void MainScreen::HotSpotPressed(int i)
{
    ShowHotSpotLook(i, PClip2);
}

void MainScreen::HotSpotMoved(int i, int buttonState)
{
    Label1->setText(HelpText(i));
    if (buttonState == 1) {
        CurrentHotSpot = -1;
        ShowHotSpotLook(i, PClip2);
    } else if (CurrentHotSpot != i) {
        ClearHotSpotLooks();
        CurrentHotSpot = static_cast<qint16>(i);
        ShowHotSpotLook(i, PClip1);
    }
}

void MainScreen::BareMoved()
{
    CurrentHotSpot = -1;
    ClearHotSpotLooks();
}

void MainScreen::HotSpotFocused(int i, Qt::FocusReason reason)
{
    // The teacher moved the focus here (Tab, an arrow key): the help text
    // follows, as it follows the pointer. Focus that only comes back with
    // the window leaves the text as it is.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return;
    Label1->setText(HelpText(i));
}

void MainScreen::keyPressEvent(QKeyEvent* event)
{
    // Down and Left go on in reading order (right to left, top to bottom),
    // Up and Right go back; both ends wrap around.
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Left:
        step = 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_Right:
        step = -1;
        break;
    default:
        PictureWindow::keyPressEvent(event);
        return;
    }
    if (event->modifiers() & ~Qt::KeypadModifier) {
        PictureWindow::keyPressEvent(event);
        return;
    }
    event->accept();
    const QVector<HotSpot*> order = HotSpotsInReadingOrder();
    const int at = order.indexOf(qobject_cast<HotSpot*>(focusWidget()));
    const int next = at < 0 ? (step > 0 ? 0 : order.size() - 1) : (at + step + order.size()) % order.size();
    order.at(next)->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void MainScreen::image1Click(int i)
{
    // The button returns to its normal look once its action is done: the
    // window it opened is in front, and a pressed button would look stuck.
    // The next pointer move over it lights it anew.
    struct Unpress {
        MainScreen* menu;
        ~Unpress()
        {
            menu->CurrentHotSpot = -1;
            menu->ClearHotSpotLooks();
        }
    } unpress{this};
    switch (i) {
    case 0:
        OpenWindows::Show<TotalStandards>();
        break;
    case 1:
        OpenWindows::Show<Rubricon>();
        break;
    case 2:
        OpenWindows::Show<SelectedStandards>();
        break;
    case 3:
        ExportCurrentUnit(this);
        break;
    case 4:
        OpenWindows::EndProgram();
        break;
    default:
        break;
    }
}

void MainScreen::closeEvent(QCloseEvent* event)
{
    // Closing the main menu by the window's frame ends the program, as its
    // exit button does.
    event->accept();
    OpenWindows::EndProgram();
}
