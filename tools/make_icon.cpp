// Draws the program's icon, a pair of scales (the program's name, ميزان, is
// Arabic for a balance) in gold on the teal of the windows, as PNG files of
// the sizes a desktop's icon theme asks for:
//
//   make_icon FOLDER SIZE...    writes FOLDER/SIZExSIZE/apps/mizan.png
//
// The drawing is made on a grid of 256 units and scaled, so every size is the
// same picture.
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const QColor kTealLight(0x3a, 0x8f, 0x8c);
const QColor kTealDark(0x12, 0x40, 0x46);
const QColor kGold(0xe3, 0xb5, 0x4a);
const QColor kGoldDark(0xb0, 0x84, 0x26);

// One pan hanging from the end of the beam at x, its bowl's rim at y = 168.
void Pan(QPainter& p, qreal x)
{
    QPen strings(kGold, 4);
    strings.setCapStyle(Qt::RoundCap);
    p.setPen(strings);
    p.drawLine(QPointF(x, 76), QPointF(x - 34, 168));
    p.drawLine(QPointF(x, 76), QPointF(x + 34, 168));
    QPainterPath bowl;
    bowl.moveTo(x - 44, 168);
    bowl.cubicTo(x - 40, 204, x + 40, 204, x + 44, 168);
    bowl.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawPath(bowl);
}

QImage Draw(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);

    QLinearGradient ground(0, 0, 0, 256);
    ground.setColorAt(0, kTealLight);
    ground.setColorAt(1, kTealDark);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);

    // The post, its foot and the beam.
    p.setBrush(kGold);
    p.drawRect(QRectF(122, 62, 12, 150));
    p.drawRoundedRect(QRectF(78, 206, 100, 18), 9, 9);
    p.drawRoundedRect(QRectF(40, 66, 176, 12), 6, 6);
    p.setBrush(kGoldDark);
    p.drawEllipse(QPointF(128, 56), 14, 14);
    Pan(p, 58);
    Pan(p, 198);
    p.end();
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_icon FOLDER SIZE...\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "not a size: %s\n", argv[i]);
            return 2;
        }
        const QString sub = QStringLiteral("%1x%1/apps").arg(size);
        if (!folder.mkpath(sub) || !Draw(size).save(folder.filePath(sub + QStringLiteral("/mizan.png")))) {
            std::fprintf(stderr, "cannot write the %dx%d icon\n", size, size);
            return 1;
        }
    }
    return 0;
}
