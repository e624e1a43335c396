#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Query;
}

// Where one window's answers grid finds its questions and answers: the
// equipment window reads Questoes/Historial, the works window
// QuestoesObr/HistorialObr. Everything else about the grid is shared.
struct AnswerTables {
    // Question statement: its lines, then the order line. The caller binds its parameters.
    QStringList questionLines;
    QString questionOrder;
    QString questionText, questionId, faultCode;   // question columns

    // Answer statement: "Select TOP <rows> * from <answerTable> Where ", the
    // condition lines, the order line. Binds PAR_ID_INST and the owner parameter.
    QString answerTable;
    QStringList answerLines;
    QString answerOrder;
    QString ownerParameter;                                                        // e.g. "PAR_ID_EQUIP"
    QString answerQuestion, answerDate, answerCode, answerText, answerInspector;   // answer columns
};

// Builds the question statement (parameters left to the caller).
void setQuestionsSql(db::Query &query, const AnswerTables &tables);
// Builds the answer statement limited to `rowCount` rows, with its parameters bound.
void setAnswersSql(db::Query &query, const AnswerTables &tables, int rowCount, qint32 installationId, qint64 ownerId);
