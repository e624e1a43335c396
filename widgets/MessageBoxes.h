#pragma once

// The program's message boxes, for every window: the information box
// JanelaOK (refusals and user-input errors) and the yes/no box JanelaSimNao
// (confirmations), both with HTML texts; and the platform's plain box of the
// workbook imports and the service tools. All go through the modal seam.

#include <QString>

class QWidget;

void JanelaOK(QWidget *parent, const QString &html);
// modal::Yes for "SIM", modal::Cancel for "Não": callers proceed only on Yes.
int JanelaSimNao(QWidget *parent, const QString &html);
// The platform's plain message box with one OK button, captioned with the program's name.
void plainMessage(QWidget *parent, const QString &text);
