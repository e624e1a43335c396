#include "widgets/SmoothMessageDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QColor body(0x3b, 0x4a, 0x5c);   // dark blue-grey
const QColor captionGrey(0xd9, 0xd9, 0xd9);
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

    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    captionFont.setPointSizeF(captionFont.pointSizeF() * 1.6);
    m_caption->setFont(captionFont);
    QPalette captionColours = m_caption->palette();
    captionColours.setColor(QPalette::WindowText, captionGrey);
    m_caption->setPalette(captionColours);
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
