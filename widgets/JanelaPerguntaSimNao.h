#pragma once

#include "ui_JanelaPerguntaSimNao.h"

#include <QDialog>

// The yes/no question window: the caller adds its lines to Msg and shows it
// modally; "Sim" answers 6 and "Não" 7. It frees itself when it closes. It
// grows downwards when its lines need more room than its 406 x 200 pixels.
class TFJanelaPerguntaSimNao : public QDialog, public Ui::TFJanelaPerguntaSimNao {
    Q_OBJECT
public:
    explicit TFJanelaPerguntaSimNao(QWidget *parent = nullptr);

    // Fits the window to its lines before it is placed on the screen.
    void setVisible(bool visible) override;

public slots:
    // The answer comes from the two buttons only.
    void reject() override {}
};
