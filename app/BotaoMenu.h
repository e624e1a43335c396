#pragma once

#include <QToolButton>

// A square function button of the work-environment panel: its icon above and
// its caption in a small badge below.
class TBotaoMenu : public QToolButton {
    Q_OBJECT
public:
    explicit TBotaoMenu(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {100, 100}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
