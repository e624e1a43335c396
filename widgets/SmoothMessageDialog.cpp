#include "widgets/SmoothMessageDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor body(0x3b, 0x4a, 0x5c);   // dark blue-grey
const QColor captionGrey(0xd9, 0xd9, 0xd9);

// The box's whole look, in its own style sheet: a window's style sheet
// cascades into the boxes it opens (an editor's light-blue QDialog rule would
// paint this body), and a box's own rules win over every inherited one.
QString ownStyle(double textPoints)
{
    return QStringLiteral("SmoothMessageDialog { background-color: %1; color: white; border: none; }"
                          "QLabel { background: transparent; color: white; border: none; margin: 0; padding: 0;"
                          " font-size: %3pt; font-weight: normal; }"
                          "QLabel#caption { color: %2; font-size: %4pt; font-weight: bold; }"
                          "QPushButton { background-color: #eef1f4; color: black; border: 1px solid #9aa5b1;"
                          " border-radius: 4px; padding: 5px 14px; min-width: 60px; font-size: %3pt;"
                          " font-weight: normal; }"
                          "QPushButton:hover { background-color: white; }"
                          "QPushButton:pressed { background-color: #c8d0d8; }")
        .arg(body.name(), captionGrey.name())
        .arg(textPoints)
        .arg(textPoints * 1.6);
}
}   // namespace

SmoothMessageDialog::SmoothMessageDialog(QWidget *parent, const QString &caption, const QString &html,
                                         const QStringList &buttons)
    : QDialog(parent ? parent->window() : nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_caption(new QLabel(caption.trimmed(), this)), m_message(new QLabel(html, this))
{
    setWindowTitle(caption);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, body);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    m_caption->setObjectName(QStringLiteral("caption"));
    const double points = QApplication::font().pointSizeF();
    setStyleSheet(ownStyle(points > 0 ? points : 9.0));
    ensurePolished();   // the caption's size below is the one its style gives it
    m_caption->setAlignment(Qt::AlignCenter);

    m_message->setTextFormat(Qt::RichText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setMinimumWidth(m_caption->sizeHint().width());

    auto *row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < buttons.size(); ++i) {
        // No default button and no mnemonics: the box answers only to a click.
        auto *button = new QPushButton(buttons[i], this);
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
        connect(button, &QPushButton::clicked, this, [this, i] {
            m_clicked = i;
            accept();
        });
        row->addWidget(button);
    }
    row->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(14);
    layout->addWidget(m_caption);
    layout->addWidget(m_message);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
