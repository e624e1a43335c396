#pragma once

#include <QWidget>

class QTimer;

// The round progress indicator of the waiting and progress windows: a ring
// filled up to `position` percent. With a step interval it animates itself.
class TCircularProgress : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int position READ position WRITE setPosition)
    Q_PROPERTY(int stepInterval READ stepInterval WRITE setStepInterval)
public:
    explicit TCircularProgress(QWidget *parent = nullptr);

    int position() const { return m_position; }
    void setPosition(int position);
    int stepInterval() const;
    void setStepInterval(int milliseconds);   // 0: still

    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_position = 0;
    QTimer *m_step;
};
