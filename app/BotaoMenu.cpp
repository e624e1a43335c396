/*
 * Paints a fixed 100×100 tool button itself: a rounded face with a vertical gradient whose colours
 * follow the pressed, hovered or resting state, the icon in a 48-pixel square near the top, and
 * the caption in a dark rounded badge near the bottom.
 */
#include "app/BotaoMenu.h"

#include <QPainter>
#include <QPainterPath>

TBotaoMenu::TBotaoMenu(QWidget *parent) : QToolButton(parent)
{
    setFixedSize(100, 100);
    setCursor(Qt::PointingHandCursor);
}

void TBotaoMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by 1.5 on each side so the 1.2-wide outline is not clipped at the widget's edge; the
    // face is 97 wide.
    const QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);

    QLinearGradient background(face.topLeft(), face.bottomLeft());
    const bool isPressed = isDown();
    // Pressed is tested first, so a pressed button under the mouse shows the pressed colours.
    background.setColorAt(0,
                          isPressed          ? QColor(170, 195, 225)
                              : underMouse() ? QColor(255, 255, 255)
                                             : QColor(245, 249, 255));
    background.setColorAt(1, isPressed ? QColor(120, 155, 200) : QColor(190, 212, 238));
    painter.setPen(QPen(QColor(70, 105, 150), 1.2));
    painter.setBrush(background);
    painter.drawRoundedRect(face, 10, 10);

    // Centred on the face: with the face centre at x 50 the icon area spans x 26 to 74, from 10
    // pixels below the top.
    const QRect iconArea(int(face.center().x()) - 24, 10, 48, 48);
    icon().paint(&painter, iconArea, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);

    // The badge with the caption, in the largest small font that fits it.
    QFont labelFont = font();
    labelFont.setBold(true);
    const int maxWidth = int(face.width()) - 14;
    qreal pointSize = 7.5;
    labelFont.setPointSizeF(pointSize);
    // Shrinks in half-point steps from 7.5 to no less than 5.5 while the caption is wider than
    // maxWidth (97 − 14 = 83); a caption still too wide at 5.5 is elided just below.
    while (pointSize > 5.5 && QFontMetrics(labelFont).horizontalAdvance(text()) > maxWidth) {
        pointSize -= 0.5;
        labelFont.setPointSizeF(pointSize);
    }
    painter.setFont(labelFont);
    const QFontMetrics metrics(labelFont);
    const QString caption = metrics.elidedText(text(), Qt::ElideRight, maxWidth);
    // Six pixels of padding each side; the height of 18 with radius 9 gives fully rounded ends,
    // and the badge's top sits 28 pixels above the face's bottom.
    const int badgeWidth = metrics.horizontalAdvance(caption) + 12;
    const QRectF badge(face.center().x() - badgeWidth / 2.0, face.bottom() - 28, badgeWidth, 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(31, 78, 121));
    painter.drawRoundedRect(badge, 9, 9);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, caption);
}
