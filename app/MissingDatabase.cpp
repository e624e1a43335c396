/*
 * Asks, in a yes/no box with no parent, whether a new empty database should be created in the
 * missing file the settings name.
 */
#include "app/MissingDatabase.h"

#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"

bool askCreateMissingDatabase(const QString &file)
{
    // The file name is escaped so that it shows literally inside the rich-text question; any
    // answer except yes gives false.
    return JanelaSimNao(nullptr,
                        QStringLiteral("<p>A base de dados indicada nas definições não existe:</p><p><b>%1</b></p>"
                                       "<p>Se o ficheiro mudou de lugar, tem outro nome ou está numa pasta partilhada "
                                       "que não está ligada, responda \"Não\" e corrija isso antes de voltar a abrir "
                                       "o programa.</p><p>Criar neste ficheiro uma base de dados nova, vazia (sem o "
                                       "exemplo)?</p>")
                            .arg(file.toHtmlEscaped()))
        == modal::Yes;
}
