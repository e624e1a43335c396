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
    const QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);

    QLinearGradient fundo(face.topLeft(), face.bottomLeft());
    const bool premido = isDown();
    fundo.setColorAt(0, premido ? QColor(170, 195, 225) : underMouse() ? QColor(255, 255, 255) : QColor(245, 249, 255));
    fundo.setColorAt(1, premido ? QColor(120, 155, 200) : QColor(190, 212, 238));
    painter.setPen(QPen(QColor(70, 105, 150), 1.2));
    painter.setBrush(fundo);
    painter.drawRoundedRect(face, 10, 10);

    const QRect zonaIcone(int(face.center().x()) - 24, 10, 48, 48);
    icon().paint(&painter, zonaIcone, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);

    // The badge with the caption.
    QFont letra = font();
    letra.setPointSizeF(7.5);
    letra.setBold(true);
    painter.setFont(letra);
    const QFontMetrics medidas(letra);
    const QString legenda = medidas.elidedText(text(), Qt::ElideRight, int(face.width()) - 14);
    const int largura = medidas.horizontalAdvance(legenda) + 12;
    const QRectF insignia(face.center().x() - largura / 2.0, face.bottom() - 28, largura, 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(31, 78, 121));
    painter.drawRoundedRect(insignia, 9, 9);
    painter.setPen(Qt::white);
    painter.drawText(insignia, Qt::AlignCenter, legenda);
}
