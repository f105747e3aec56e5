#pragma once

#include <QString>
#include <QtGlobal>

// How the program compares Arabic texts typed in different ways: with or
// without short vowels, with any form of alif, with ى or ي, ة or ه, with a
// tatweel, Arabic-Indic or Western digits, Persian keyboard letters, runs of
// blanks of any kind, upper or lower case. Texts are always stored as typed;
// the matching form is only ever compared (the verb check, the duplicate
// rules, the catalogue search).
namespace Normaliser {

// The matching form of a text:
//  - removed: the marks U+0610-U+061A, U+064B-U+065F, U+0670, U+06D6-U+06ED
//    and the tatweel U+0640;
//  - folded: أ إ آ ٱ to ا, ى to ي, ة to ه, ؤ to و, ئ to ي, ک to ك, ی to ي,
//    Arabic-Indic (U+0660-U+0669) and Eastern (U+06F0-U+06F9) digits to 0-9;
//  - every run of blanks (no-break spaces, tabs and line breaks included) is
//    one space, with none at either end;
//  - letter case is folded (Latin and every other cased script);
//  - half of a surrogate pair alone becomes U+FFFD, as the store writes it.
// Everything else is kept as it is (joiners, direction marks, punctuation).
QString ForMatching(const QString& text);

// A fixed 64-bit fingerprint of a matching form, the same on every machine
// and in every run, so that the database can keep it: the duplicate rules
// find their candidates through it and then compare the texts themselves.
qint64 Fingerprint(const QString& matchingForm);
// The fingerprint of a text's matching form.
qint64 KeyOf(const QString& text);

}  // namespace Normaliser
