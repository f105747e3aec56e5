#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The catalogue as a spreadsheet file (CSV): one line per benchmark, with the
// columns grade level, subject, domain, standard and benchmark; a standard
// with no benchmark is a line whose last column is empty. An optional first
// line names the columns, in Arabic or in English, in any order.
//
// Reading accepts UTF-8 (with or without a byte-order mark) and Windows-1256,
// decided by whether the bytes are valid UTF-8, and a comma, a semicolon or a
// tab between the columns, found from the first lines. Every line is checked;
// the faults name their line. Writing gives UTF-8 with a byte-order mark,
// commas and CR LF line ends, which spreadsheets open with the Arabic intact.
//
// Nothing here touches the database: the store files what was read.
namespace CatalogueFile {

// One line of the file: a benchmark with the standard it belongs to, or a
// standard alone when the benchmark is empty.
struct Line {
    int number = 0;  // the line of the file where it starts, from 1
    QString gradeLevel;
    QString subject;
    QString domain;
    QString standard;
    QString benchMark;
};

enum class Encoding { Utf8, Utf8WithMark, Windows1256 };

// A fault of the file. Line 0 is the file as a whole.
struct Fault {
    int line = 0;
    QString text;
};

// What a file holds, read and checked.
struct Reading {
    QList<Line> lines;
    Encoding encoding = Encoding::Utf8;
    char separator = ',';
    bool header = false;
    // The first faults in the order of the file (at most kShownFaults), and
    // how many there are in all. The lines may be filed only when there are none.
    QList<Fault> faults;
    int faultCount = 0;
    bool ok() const { return faultCount == 0; }
};

// The largest file read (a whole national curriculum is a few tens of MB).
constexpr qint64 kMaxFileBytes = 256 * 1024 * 1024;
// The most lines a file may bring (ten times a large national curriculum),
// so that a file of many tiny lines cannot exhaust the memory.
constexpr int kMaxLines = 1000000;
// How many faults are listed; the rest are counted.
constexpr int kShownFaults = 10;

// Reads and checks the bytes of a file.
Reading Read(QByteArray bytes);
// Reads and checks a file. A link is followed to the file it names; what is
// not a regular file, cannot be read or is larger than kMaxFileBytes is a
// fault of the file as a whole.
Reading ReadFile(const QString& path);

// The faults as the teacher reads them, one a line.
QString FaultsText(const Reading& reading);

// "UTF-8", "UTF-8 بعلامة ترتيب البايتات", "Windows-1256 (العربية)".
QString EncodingName(Encoding encoding);
// The separator's name in Arabic ("الفاصلة", "الفاصلة المنقوطة", "علامة الجدولة").
QString SeparatorName(char separator);

// The Arabic names of the five columns, in their order.
QStringList ColumnNames();

// The file's start: the byte-order mark and the line that names the columns.
QByteArray Head();
// One line of the file, CR LF at its end; a field is quoted when it holds a
// comma, a quote, a line break or a blank at either end.
QByteArray LineBytes(const QString& gradeLevel, const QString& subject, const QString& domain,
                     const QString& standard, const QString& benchMark);

// Why a text cannot travel in the file and be read back (too long, a control
// character, a byte-order mark; empty where the column requires a text), or
// the empty text when it can. The reading checks each field with it.
QString TextFault(const QString& text, bool required);

}  // namespace CatalogueFile
