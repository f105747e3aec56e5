// What each click of a teacher is meant to do, worked out from the controls'
// texts and the database before the click: the rows written, the messages
// and questions shown, and how the window looks after it.
#include "walk/Walk.h"

#include "windows/builder/Rubricon.h"
#include "windows/catalogue/StandardAdd.h"
#include "windows/catalogue/TotalStandards.h"
#include "windows/review/SelectedStandards.h"
#include "windows/scales/StandardScale.h"
#include "program/MainScreen.h"
#include "program/Export.h"
#include "windows/report/UnitReport.h"
#include "kit/TextLimit.h"
#include "kit/OpenWindows.h"
#include "store/MyDefs.h"
#include "store/Sql.h"
#include "walk/Texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QWheelEvent>

#include <set>

namespace walk {

// What a click is meant to do, from the controls' texts now.
Expected Walk::Predict(const Step& step, QWidget* window)
{
    Expected e;
    const Snapshot& s = snapshot_;
    switch (step.win) {
    case Win::Main:
        if (step.control == 3)
            PredictExport(e);
        break;
    case Win::Catalogue:
        if (step.control == 2)
            PredictAddBenchMark(e, window, s);
        else if (step.control == 3)
            PredictPlacement(e, window, s, step);
        break;
    case Win::NewStandard:
        if (step.control == 0)
            PredictNewStandard(e, window, s);
        break;
    case Win::Builder:
        if (step.control == 0)
            PredictIndicator(e, window, s);
        else if (step.control == 4)
            PredictDelete(e, window, s);
        break;
    case Win::Scales:
        if (step.control == 0)
            PredictScale(e, window);
        break;
    default:
        break;
    }
    if (!e.messages.isEmpty() && !e.messages.first().startsWith(kExported))
        figures_.refusals++;
    for (const QString& message : e.messages)
        figures_.messages[message]++;
    return e;
}

// Export is refused only when neither the walk's own unit nor the builder's unit name is set; the
// after-check then requires that nothing exists at the export path.
void Walk::PredictExport(Expected& e)
{
    if (activeUnit_.isEmpty() && MyDefs::BuilderUnitName.isEmpty()) {
        e.messages << kNoUnit;
        e.after = [this] {
            return QFile::exists(exportPath_) ? QStringLiteral("an export file was written with no unit")
                                              : QString();
        };
        return;
    }
    // The walk falls back to the builder's unit and remembers it, so later placements and exports
    // use the same unit without asking for one.
    if (activeUnit_.isEmpty())
        activeUnit_ = MyDefs::BuilderUnitName;
    // The expected message names three paths: the export path itself and the workbook and PDF
    // paths derived beside it.
    e.messages << ExportedMessage({exportPath_, WorkbookPathBeside(exportPath_), PdfPathBeside(exportPath_)});
    // Every row of the unit whose standard is in the catalogue gives a
    // line that ends in its benchmark, a tab and its scale.
    const Snapshot& s = snapshot_;
    const Cell unit = Text(activeUnit_);
    QList<QByteArray> lines;
    // Rows of other units are skipped. So are rows whose Standard cell is not stored as an
    // integer, and rows pointing at an id no longer in the Standards table, so such a row gives no
    // expected line.
    for (const auto& [rowid, row] : s.tables[TUnitStandards]) {
        if (row[UName] != unit || row[UStandard].type != 'i' ||
            !s.tables[TStandards].count(row[UStandard].bytes.toLongLong()))
            continue;
        // For benchmark "A" and scale "B" this builds "-A.\tB\n", which the replacements below
        // turn into "-A.\tB\r\n".
        QString line = QLatin1Char('-') + QString::fromUtf8(row[UBenchMark].bytes) + QStringLiteral(".\t") +
                       QString::fromUtf8(row[UScale].bytes) + QLatin1Char('\n');
        // The export assembles its text in a text box, where a line
        // break inside a text (LF, CR LF, CR or a paragraph separator)
        // becomes a line of its own, written with CR LF.
        line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // The order matters: CR LF is collapsed first so that the lone-CR replacement cannot turn
        // it into two breaks, and every break is widened to CR LF only at the end.
        line.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        line.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        line.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        // The file is compared as bytes, so each line is encoded here the way the export writes
        // it.
        lines << ToWindows1256(line);
    }
    // The check needs each predicted line somewhere in the file, in any order and any number of
    // times, and the file must end with CR LF.
    e.after = [this, lines] {
        QFile file(exportPath_);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("no export file: ") + file.errorString();
        const QByteArray bytes = file.readAll();
        if (!bytes.endsWith("\r\n"))
            return QStringLiteral("the export file does not end with CR LF");
        for (const QByteArray& line : lines)
            if (!bytes.contains(line))
                return QStringLiteral("the export file lacks the line ") + Shorten(QString::fromLatin1(line));
        return QString();
    };
}

void Walk::PredictAddBenchMark(Expected& e, QWidget* w, const Snapshot& s)
{
    const QString grade = TextOf(Control<QComboBox>(w, "GradeLevel"));
    const QString subject = TextOf(Control<QComboBox>(w, "Subject"));
    const QString domain = TextOf(Control<QComboBox>(w, "Domain"));
    const QString standard = TextOf(Control<QListWidget>(w, "Standards"));
    auto* box = Control<QLineEdit>(w, "BenchMark");
    auto* list = Control<QListWidget>(w, "BenchMarks");
    const QString text = box->text();
    const QStringList listed = Entries(list);
    // The first empty selection in the order grade, subject, domain, standard decides the refusal,
    // so with both subject and domain empty only the subject message is expected.
    const QString refusal = grade.isEmpty()      ? kNoGradeLevel
                            : subject.isEmpty()  ? kNoSubject
                            : domain.isEmpty()   ? kNoDomain
                            : standard.isEmpty() ? kNoStandardForBenchMark
                                                 : QString();
    if (!refusal.isEmpty()) {
        e.messages << refusal;
        // On any refusal the typed benchmark must stay in the box exactly as it was.
        e.after = [box, text] {
            return box->text() == text ? QString() : QStringLiteral("the typed benchmark was lost");
        };
        return;
    }
    // Length is checked only after all four selections pass, and only on the benchmark text; a
    // text of exactly kLongestText characters is accepted.
    if (text.size() > kLongestText) {
        e.messages << TooLongMessage(QStringLiteral("المؤشر الجديد"), text.size());
        e.after = [box, text] {
            return box->text() == text ? QString() : QStringLiteral("the refused benchmark was cut or lost");
        };
        return;
    }
    // A duplicate is judged on the normalised forms of standard and benchmark, not on the raw
    // texts. A duplicate only adds a message; the after-check set below still expects the box
    // emptied and the text appended to the list. A new row repeats grade, subject, domain and
    // standard, with the benchmark in the last column.
    if (BenchMarkFiled(s, standard, text))
        e.messages << kBenchMarkExists;
    else
        e.inserts[TStandards].push_back({Text(grade), Text(subject), Text(domain), Text(standard), Text(text)});
    e.after = [box, list, listed, text] {
        if (!box->text().isEmpty())
            return QStringLiteral("BenchMark was not emptied");
        if (Entries(list) != listed + QStringList{text})
            return QStringLiteral("BenchMarks did not receive the new benchmark at its end");
        return QString();
    };
}

void Walk::PredictPlacement(Expected& e, QWidget* w, const Snapshot& s, const Step& step)
{
    QString unit = activeUnit_;
    if (unit.isEmpty()) {
        // The answer is the hostile text picked by step.text, with a space and step.salt appended
        // when the step's variant asks for a suffixed text; salt 7 gives "<text> 7". It is queued
        // on the prompter before the click so the question receives it.
        const QString answer = TextVariant(step.how) == kSuffixedText
                                   ? HostileTexts()[step.text] + QStringLiteral(" %1").arg(step.salt)
                                   : HostileTexts()[step.text];
        prompter_.answers << answer;
        figures_.hostileTyped++;
        e.prompts << kAskUnitName;
        if (answer.isEmpty())
            return;  // no name, no placement; asked again next time
        if (answer.size() > kLongestText) {
            e.messages << TooLongMessage(QStringLiteral("اسم الوحدة"), answer.size());
            return;  // refused; asked again next time
        }
        // Kept in activeUnit_, so later placements and exports use this unit without asking again.
        unit = activeUnit_ = answer;
    }
    const QString standard = TextOf(Control<QListWidget>(w, "Standards"));
    if (standard.isEmpty()) {
        e.messages << kNoStandardToPlace;
        return;
    }
    const qint64 id = StandardIdIn(s, standard);
    // Each listed benchmark becomes one unit row with a null scale, in list order; an empty list
    // predicts no rows and no message.
    for (const QString& benchMark : Entries(Control<QListWidget>(w, "BenchMarks")))
        e.inserts[TUnitStandards].push_back({Text(unit), Int(id), Text(benchMark), Null()});
}

void Walk::PredictNewStandard(Expected& e, QWidget* w, const Snapshot& s)
{
    QWidget* boxes[] = {Control<QWidget>(w, "GradeLevel"), Control<QWidget>(w, "Subject"),
                        Control<QWidget>(w, "Domain"), Control<QWidget>(w, "Standard")};
    QStringList texts;
    for (QWidget* box : boxes)
        texts << TextOf(box);
    // Only the first three boxes have a missing-text message; the standard box is checked for
    // length alone.
    QString refusal = texts[0].isEmpty()   ? kNoGradeLevel
                      : texts[1].isEmpty() ? kNoSubject
                      : texts[2].isEmpty() ? kNoDomain
                                           : QString();
    const QStringList captions = {QStringLiteral("المرحلة الدراسية"), QStringLiteral("المادة الدراسية"),
                                  QStringLiteral("مجال المعيار"), QStringLiteral("المعيار")};
    // Lengths are checked in box order and only until the first refusal, so the caption named is
    // that of the first over-long box.
    for (int i = 0; i < 4 && refusal.isEmpty(); ++i)
        if (texts[i].size() > kLongestText)
            refusal = TooLongMessage(captions[i], texts[i].size());
    const std::vector<QWidget*> all(std::begin(boxes), std::end(boxes));
    if (!refusal.isEmpty()) {
        e.messages << refusal;
        // On refusal every box must keep its exact text; the failure names the first box whose
        // text changed.
        e.after = [all, texts] {
            for (int i = 0; i < 4; ++i)
                if (TextOf(all[i]) != texts[i])
                    return QStringLiteral("a refused standard lost the text of ") + all[i]->objectName();
            return QString();
        };
        return;
    }
    // A duplicate is judged by the normalised standard text alone. Either way, the after-check
    // below expects all four boxes emptied. A standard added here has a null BenchMarks column.
    if (StandardFiled(s, texts[3]))
        e.messages << kStandardExists;
    else
        e.inserts[TStandards].push_back({Text(texts[0]), Text(texts[1]), Text(texts[2]), Text(texts[3]), Null()});
    e.after = [all] {
        for (QWidget* box : all)
            if (!TextOf(box).isEmpty())
                return box->objectName() + QStringLiteral(" was not emptied");
        return QString();
    };
}

void Walk::PredictScale(Expected& e, QWidget* w)
{
    auto* name = Control<QLineEdit>(w, "ScaleName");
    auto* grade = Control<QLineEdit>(w, "ScaleGrade");
    auto* value = Control<QLineEdit>(w, "ScaleValue");
    const QStringList texts = {name->text(), grade->text(), value->text()};
    // As with standards, the first empty box decides the refusal; lengths are then checked in box
    // order.
    QString refusal = texts[0].isEmpty()   ? kNoScaleName
                      : texts[1].isEmpty() ? kNoScaleGrade
                      : texts[2].isEmpty() ? kNoScaleValue
                                           : QString();
    const QStringList captions = {QStringLiteral("اسم التدريج"), QStringLiteral("قيمة المؤشر"),
                                  QStringLiteral("المعني")};
    for (int i = 0; i < 3 && refusal.isEmpty(); ++i)
        if (texts[i].size() > kLongestText)
            refusal = TooLongMessage(captions[i], texts[i].size());
    if (!refusal.isEmpty()) {
        e.messages << refusal;
        e.after = [name, grade, value, texts] {
            return QStringList{name->text(), grade->text(), value->text()} == texts
                       ? QString()
                       : QStringLiteral("a refused grade lost its texts");
        };
        return;
    }
    // One row is predicted per accepted click, with no duplicate test on scale grades.
    e.inserts[TScaleGrades].push_back({Text(texts[0]), Text(texts[1]), Text(texts[2])});
    // After storing, the scale name must stay as typed while grade and value are emptied.
    e.after = [name, grade, value, texts] {
        if (name->text() != texts[0])
            return QStringLiteral("the scale's name was not kept");
        if (!grade->text().isEmpty() || !value->text().isEmpty())
            return QStringLiteral("grade and value were not emptied");
        return QString();
    };
}

void Walk::PredictIndicator(Expected& e, QWidget* w, const Snapshot& s)
{
    auto* bench = Control<QLineEdit>(w, "Bench");
    auto* meas = Control<QComboBox>(w, "Meas");
    auto* benchMark = Control<QListWidget>(w, "BenchMark");
    auto* measures = Control<QListWidget>(w, "Measures");
    const QString text = bench->text();
    const QString scale = meas->currentText();
    const QString unit = Control<QComboBox>(w, "UnitName")->currentText();
    // StandardIdIn gives 0 when no stored standard has exactly this text, which the refusal chain
    // below reports last.
    const qint64 id = StandardIdIn(s, Control<QComboBox>(w, "Standard")->currentText());
    const QStringList texts = Entries(benchMark), scales = Entries(measures);
    // Every stored text is within the limit, so a text over it is
    // never the one stored already.
    const QString refusal = text.trimmed().isEmpty()      ? kNoIndicator
                            : scale.trimmed().isEmpty()   ? kNoScale
                            : unit.trimmed().isEmpty()    ? kNoUnit
                            : text.size() > kLongestText  ? TooLongMessage(QStringLiteral("مؤشر القياس"), text.size())
                            : scale.size() > kLongestText ? TooLongMessage(QStringLiteral("مستويات القياس"), scale.size())
                            : unit.size() > kLongestText  ? TooLongMessage(QStringLiteral("الوحدة"), unit.size())
                            : id == 0                     ? kNoStandardForBenchMark
                                                          : QString();
    // The refusal above is picked in its written order. Emptiness ignores surrounding spaces,
    // while lengths count the untrimmed texts, so a run of spaces is reported as missing before
    // any length.
    if (!refusal.isEmpty()) {
        e.messages << refusal;
        e.after = [=] {
            if (bench->text() != text || meas->currentText() != scale)
                return QStringLiteral("a refused indicator lost its texts");
            if (Entries(benchMark) != texts || Entries(measures) != scales)
                return QStringLiteral("a refused indicator changed the lists");
            return QString();
        };
        return;
    }
    // With an entry selected, that entry is replaced in place. ListedIndicator gives its rowid
    // only while the stored row exists and still holds the entry's text; otherwise a new row is
    // predicted instead of an update.
    const int row = SelectedRow(benchMark);
    QStringList wantTexts = texts, wantScales = scales;
    if (row >= 0) {
        const qint64 stored = ListedIndicator(s, benchMark->item(row));
        if (stored == 0) {
            e.inserts[TUnitStandards].push_back({Text(unit), Int(id), Text(text), Text(scale)});
        } else {
            // The stored row is copied, so the unit and standard cells stay as stored and only
            // benchmark and scale change.
            Row updated = s.tables[TUnitStandards].at(stored);
            updated[UBenchMark] = Text(text);
            updated[UScale] = Text(scale);
            e.updates[TUnitStandards][stored] = updated;
        }
        wantTexts[row] = text;
        // The scale list shows the trimmed scale, while the stored row keeps the untrimmed text.
        wantScales[row] = scale.trimmed();
    } else {
        e.inserts[TUnitStandards].push_back({Text(unit), Int(id), Text(text), Text(scale)});
        wantTexts << text;
        wantScales << scale.trimmed();
    }
    // After success both inputs are emptied and no entry stays selected, whether the click
    // inserted, updated or replaced.
    e.after = [=] {
        if (Entries(benchMark) != wantTexts || Entries(measures) != wantScales)
            return QStringLiteral("the lists do not show the indicator as stored");
        if (!bench->text().isEmpty() || !meas->currentText().isEmpty())
            return QStringLiteral("Bench and Meas were not emptied");
        if (SelectedRow(benchMark) >= 0)
            return QStringLiteral("an indicator is still selected");
        return QString();
    };
}

void Walk::PredictDelete(Expected& e, QWidget* w, const Snapshot& s)
{
    auto* benchMark = Control<QListWidget>(w, "BenchMark");
    auto* measures = Control<QListWidget>(w, "Measures");
    const int row = SelectedRow(benchMark);
    if (row < 0) {
        e.messages << kNothingToDelete;
        return;
    }
    // Only an entry matching a stored row predicts a delete; an unmatched entry is still expected
    // to vanish from both lists.
    if (const qint64 stored = ListedIndicator(s, benchMark->item(row)))
        e.deletes[TUnitStandards].insert(stored);
    // The two lists are treated as parallel, so the same index is taken off each.
    QStringList texts = Entries(benchMark), scales = Entries(measures);
    texts.removeAt(row);
    scales.removeAt(row);
    e.after = [=] {
        if (Entries(benchMark) != texts || Entries(measures) != scales)
            return QStringLiteral("the deleted indicator was not taken off both lists");
        return QString();
    };
}

}  // namespace walk
