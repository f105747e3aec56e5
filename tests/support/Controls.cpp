/*
 * Reads and drives Qt controls for the window tests, the way a user would. The reading helpers
 * dispatch on the concrete widget type with qobject_cast. The choosing helpers raise a gtest fatal
 * failure when the text is absent. The typing helpers send one key event per character. LookOf
 * tells a hot-spot's current look by comparing its picture with the matching slice of the window's
 * two clip pictures.
 */
#include "support/Controls.h"

#include "kit/HotSpot.h"
#include "kit/PictureClip.h"
#include "kit/PictureWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTest>
#include <gtest/gtest.h>

// The casts are tried in this order, and any other widget type reads as an empty text.
QString TextOf(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* box = qobject_cast<QComboBox*>(control))
        return box->currentText();
    if (auto* list = qobject_cast<QListWidget*>(control))
        return SelectedText(list);
    if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        // A plain text document separates blocks with U+2029, so two typed lines "a" and "b" read
        // back as "a\nb" after this replacement.
        QString raw = text->document()->toRawText();
        raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return raw;
    }
    return {};
}

QStringList Entries(const QListWidget* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

QStringList Entries(const QComboBox* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

int SelectedRow(const QListWidget* list)
{
    const auto items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.first());
}

QString SelectedText(const QListWidget* list)
{
    const auto items = list->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void Choose(QListWidget* list, const QString& text)
{
    const auto items = list->findItems(text, Qt::MatchExactly);
    // An ASSERT_ inside a void helper returns only from the helper. The calling test carries on
    // unless it checks HasFatalFailure.
    ASSERT_FALSE(items.isEmpty()) << text.toStdString();
    list->setCurrentItem(items.first());
}

void Choose(QComboBox* list, const QString& text)
{
    const int index = list->findText(text, Qt::MatchExactly);
    ASSERT_GE(index, 0) << text.toStdString();
    list->setCurrentIndex(index);
}

void ChooseFromPopup(QComboBox* list, const QString& text)
{
    const int i = list->findText(text, Qt::MatchExactly);
    ASSERT_GE(i, 0) << text.toStdString();
    // This goes through the popup view and presses Return rather than calling setCurrentIndex, so
    // the combo box's activation path runs as it does for a user. The two asserts confirm the
    // popup closed and the choice took effect.
    list->showPopup();
    list->view()->setCurrentIndex(list->model()->index(i, 0));
    QTest::keyClick(list->view(), Qt::Key_Return);
    ASSERT_FALSE(list->view()->isVisible());
    ASSERT_EQ(list->currentIndex(), i);
}

void ClickHotSpot(QWidget* window, int i)
{
    QWidget* spot = window->findChild<QWidget*>(QStringLiteral("Image1_%1").arg(i));
    ASSERT_TRUE(spot) << "no hot-spot " << i;
    QTest::mouseClick(spot, Qt::LeftButton, Qt::NoModifier, spot->rect().center());
}

void TypeText(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the BMP is two UTF-16 units. For example, U+1F600 is sent as a
        // single key event whose text holds both units. A lone high surrogate at the end of the
        // text is sent by itself.
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString piece = text.mid(i, length);
        i += length;
        if (piece == QLatin1String("\n"))
            QTest::keyClick(widget, Qt::Key_Return);
        else if (piece == QLatin1String("\t"))
            QTest::keyClick(widget, Qt::Key_Tab);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(piece[0].unicode()), piece, Qt::NoModifier);
    }
}

void Retype(QWidget* box, const QString& text)
{
    // Only line edits and combo boxes are emptied. For any other widget, such as a QPlainTextEdit,
    // the text is typed at the cursor on top of what is already there.
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->clear();
    if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->setEditText(QString());
    TypeText(box, text);
}

void Settle()
{
    for (int i = 0; i < 2; ++i) {
        // processEvents does not run deleteLater requests posted at the current loop level, so
        // they are sent explicitly. The second pass handles anything the first pass posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

char LookOf(PictureWindow* window, int i)
{
    const HotSpot* spot = window->Image1[i];
    if (!spot->HasPicture())
        return 'N';
    // Both sides are converted to RGB32 so that a difference in image format alone cannot fail the
    // comparison. The hover clip is checked first, so if both clips match at this rectangle, the
    // result is 'H'.
    const QImage piece = spot->Picture().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect r = spot->geometry();
    if (piece == window->PClip1->Picture().copy(r).convertToFormat(QImage::Format_RGB32))
        return 'H';
    if (piece == window->PClip2->Picture().copy(r).convertToFormat(QImage::Format_RGB32))
        return 'P';
    return '?';
}
