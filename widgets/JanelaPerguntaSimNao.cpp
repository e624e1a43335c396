#include "widgets/JanelaPerguntaSimNao.h"

#include "widgets/Modal.h"

#include <QLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

TFJanelaPerguntaSimNao::TFJanelaPerguntaSimNao(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setupUi(this);
    // The text is disabled, so its scroll bars could not be used: the window
    // fits its lines instead (setVisible).
    Msg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Msg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(BtSim, &QPushButton::clicked, this, [this] { done(modal::Yes); });
    connect(BtNao, &QPushButton::clicked, this, [this] { done(modal::No); });
}

void TFJanelaPerguntaSimNao::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // Every line whole and the first one in view: the height its lines
        // take, laid out as the text box lays them out, and a line to spare.
        ensurePolished();
        layout()->activate();
        const qreal margin = Msg->document()->documentMargin();
        const QRect area = Msg->contentsRect();   // the text's area inside the frame
        const qreal width = area.width() - 2 * margin - Msg->cursorWidth();
        QTextOption wrapping;
        wrapping.setWrapMode(Msg->wordWrapMode());
        int lines = 0;
        for (const QString &paragraph : Msg->toPlainText().split(u'\n')) {
            QTextLayout text(paragraph, Msg->font());
            text.setTextOption(wrapping);
            text.beginLayout();
            for (QTextLine line = text.createLine(); line.isValid(); line = text.createLine()) {
                line.setLineWidth(width);
                ++lines;
            }
            text.endLayout();
        }
        const qreal lineHeight = QFontMetricsF(Msg->font()).lineSpacing();
        const int needed = qCeil((lines + 1) * lineHeight + 2 * margin);
        if (needed > area.height())
            setFixedHeight(height() + needed - area.height());
        Msg->moveCursor(QTextCursor::Start);
    }
    QDialog::setVisible(visible);
}
