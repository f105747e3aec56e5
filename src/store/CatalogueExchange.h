#pragma once

#include <QString>

// Bringing a curriculum into the catalogue from a spreadsheet file, and
// giving the catalogue, or a part of it, to a colleague in one. The catalogue
// window and the command line both go through here, so they check the same
// and say the same.
namespace CatalogueExchange {

struct Outcome {
    bool ok = false;
    // What the teacher is told: the counts, or why nothing was done.
    QString message;
};

// Reads the file, checks every line, and files its standards and benchmarks
// in one transaction. Nothing is written unless every line is sound.
Outcome ImportCatalogue(const QString& path);

// Writes the catalogue's standards and benchmarks, or those of one grade
// level, one subject or one subject of one grade level (an empty text is no
// filter), to the file (UTF-8 with a byte-order mark), replacing it whole.
// Never writes over the open database or any other database file. Rows the
// file could not carry back (a missing grade level, subject, domain or
// standard, a text over the maximum length, a control character) are left
// out and counted.
Outcome ExportCatalogue(const QString& path, const QString& gradeLevel = QString(),
                        const QString& subject = QString());

}  // namespace CatalogueExchange
