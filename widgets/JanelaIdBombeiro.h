#pragma once

#include <QDialog>
#include <memory>

class QLabel;

namespace Ui {
class TFIdBombeiro;
}

// The inspection-detail box of a double-clicked answer row: the caller fills
// the three value labels and shows it modally; it frees itself when closed.
class TFIdBombeiro : public QDialog {
    Q_OBJECT
public:
    explicit TFIdBombeiro(QWidget *parent = nullptr);
    ~TFIdBombeiro() override;

    QLabel *LbIdUser;     // who inspected
    QLabel *LbQuestao;    // the question
    QLabel *LbResposta;   // the answer

private:
    std::unique_ptr<Ui::TFIdBombeiro> ui;
};
