#pragma once

#include <QImage>
#include <QWidget>

// A picture control: the image centred, scaled proportionally to fill its
// box (also up). A double click reaches it only while it is shown.
class PhotoBox : public QWidget {
    Q_OBJECT
public:
    explicit PhotoBox(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_image;
};
