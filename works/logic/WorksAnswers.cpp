/*
 * Describes where the works questions and answers live, for the shared answers grid. This covers
 * the question query with its order and fields, and the answer table with its conditions, order
 * and columns. The table is built on the first call and the same object is returned every time
 * after.
 */
#include "works/logic/WorksAnswers.h"

namespace works {

const AnswerTables &worksAnswerTables()
{
    // A function-local static is initialised once, thread-safely under C++11, and lives until the
    // program ends, so callers may keep the reference.
    static const AnswerTables tables = [] {
        AnswerTables t;
        t.questionLines = {QStringLiteral("Select * from InstQuestObr, QuestoesObr Where "),
                           QStringLiteral("ActivaQstIQO = 1 "), QStringLiteral("AND ApIdInstIQO = :PAR_ID_INST "),
                           QStringLiteral("AND IdRegQstObr = ApQuestIQO")};
        t.questionOrder = QStringLiteral("Order By PosQstObr");
        t.questionText = QStringLiteral("QuestaoObr");
        t.questionId = QStringLiteral("IdRegQstObr");
        t.faultCode = QStringLiteral("GravidadeObr");

        t.answerTable = QStringLiteral("HistorialObr");
        // The subquery keeps only answers to questions still active for the installation, so
        // answers to a deactivated question drop out of the grid.
        t.answerLines = {
            QStringLiteral("ApIdInstHisObr = :PAR_ID_INST AND "), QStringLiteral("ApObra = :PAR_ID_OBR AND "),
            QStringLiteral("ApQuestaoHisObr IN ( SELECT IdRegQstObr FROM InstQuestObr, QuestoesObr "),
            QStringLiteral(" WHERE ActivaQstIQO = 1 AND ApIdInstIQO =:PAR_ID_INST AND IdRegQstObr = ApQuestIQO"),
            QStringLiteral(") ")};
        // Newest answers come first; answers of the same moment are ordered by question id.
        t.answerOrder = QStringLiteral("Order By DataHisObr desc, ApQuestaoHisObr asc");
        // The grid binds the work's id to PAR_ID_OBR, while PAR_ID_INST is shared by both the
        // question and the answer queries.
        t.ownerParameter = QStringLiteral("PAR_ID_OBR");
        t.answerQuestion = QStringLiteral("ApQuestaoHisObr");
        t.answerDate = QStringLiteral("DataHisObr");
        t.answerCode = QStringLiteral("RespostaObr");
        t.answerText = QStringLiteral("RespTxtObr");
        t.answerInspector = QStringLiteral("IdUtilizObr");
        return t;
    }();
    return tables;
}

}   // namespace works
