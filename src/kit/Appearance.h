#pragma once

#include <QColor>
#include <QFont>

class QApplication;

// The Arabic font the windows and the painted pictures use.
QFont ArabicFont(qreal pointSize, bool bold = false);
// The font of the painted titles.
QFont TitleFont(qreal pointSize);

// Right to left everywhere, the Arabic font as the application font.
void SetUpApplication(QApplication& app);

// The program's colours, shared by the painted pictures and the builder.
namespace Palette {
const QColor Paper(0xf6, 0xf1, 0xe4);
const QColor PaperShade(0xe9, 0xdf, 0xc6);
const QColor Ink(0x1d, 0x3b, 0x40);
const QColor Teal(0x1f, 0x5f, 0x66);
const QColor TealLight(0x3a, 0x8f, 0x8c);
const QColor TealDark(0x12, 0x40, 0x46);
const QColor Gold(0xe3, 0xb5, 0x4a);
const QColor Frame(0xb9, 0xa7, 0x7c);
const QColor Well(0xff, 0xfd, 0xf7);
}  // namespace Palette
