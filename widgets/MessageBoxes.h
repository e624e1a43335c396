#pragma once

// The program's message boxes, for every window: the information box
// JanelaOK (refusals and user-input errors) and the yes/no box JanelaSimNao
// (confirmations), both with HTML texts; and the platform's plain box of the
// workbook imports and the service tools. All go through the modal seam.

#include <QString>

class QWidget;

void JanelaOK(QWidget *parent, const QString &html);
// 6 for "SIM", 2 for "Não": callers proceed only on 6.
int JanelaSimNao(QWidget *parent, const QString &html);
// The platform's plain message box with one OK button, captioned with the program's name.
void plainMessage(QWidget *parent, const QString &text);
