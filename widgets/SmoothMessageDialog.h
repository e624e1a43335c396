#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;

// The program's own message box (JanelaOK, JanelaSimNao): its caption in large
// bold light-grey letters and the message as white, centred HTML on a dark
// blue-grey body, centred on the window it belongs to. The caption is drawn in
// the body too (without its leading blanks), so it shows whole however short
// the message is.
class SmoothMessageDialog : public QDialog {
    Q_OBJECT

public:
    SmoothMessageDialog(QWidget *parent, const QString &caption, const QString &html, const QStringList &buttons);

    // Which button closed the box, in the order given; -1 when none did.
    int clickedButton() const { return m_clicked; }

    QLabel *captionLabel() const { return m_caption; }
    QLabel *messageLabel() const { return m_message; }

private:
    QLabel *m_caption;
    QLabel *m_message;
    int m_clicked = -1;
};
