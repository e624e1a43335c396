/*
 * Builds, on first call, one shared set of table and column names for the equipment answers grid.
 * The question statement reads InstQuest joined to Questoes for one installation and equipment
 * type. The answer statement reads Historial for one installation and one equipment. The returned
 * reference stays valid for the rest of the program.
 */
#include "equipment/logic/EquipAnswers.h"

namespace equipment {

const AnswerTables &equipmentAnswerTables()
{
    // The lambda runs only on the first call; since C++11 a static local is initialised once even
    // when several threads call at the same time.
    static const AnswerTables tables = [] {
        AnswerTables t;
        // Each fragment ends with a space, so the lines stay separate words when they are placed
        // end to end.
        t.questionLines = {QStringLiteral("Select * from InstQuest, Questoes Where "), QStringLiteral("ActivaQst = 1 "),
                           QStringLiteral("AND ApIdInstIQ = :PAR_ID_INST "),
                           QStringLiteral("AND IdRegQst = ApQuestIQ "),
                           QStringLiteral("AND ApIdTpEqQst = :PAR_TPEQJ ")};
        t.questionOrder = QStringLiteral("Order By PosQst");
        t.questionText = QStringLiteral("Questao");
        t.questionId = QStringLiteral("IdRegQst");
        t.faultCode = QStringLiteral("Gravidade");

        t.answerTable = QStringLiteral("Historial");
        // The subquery keeps only answers to questions that are active for the installation;
        // unlike the question statement, it does not filter by equipment type.
        t.answerLines = {QStringLiteral("ApIdInstHis = :PAR_ID_INST AND "),
                         QStringLiteral("ApEquipHis = :PAR_ID_EQUIP AND "),
                         QStringLiteral("ApQuestaoHis IN ( SELECT IdRegQst FROM InstQuest, Questoes "),
                         QStringLiteral(" WHERE ActivaQst = 1 AND ApIdInstIQ =:PAR_ID_INST AND IdRegQst = ApQuestIQ"),
                         QStringLiteral(") ")};
        // Newest answers come first; answers of the same date follow by question id.
        t.answerOrder = QStringLiteral("Order By DataHis desc, ApQuestaoHis asc");
        // The parameter in answerLines that carries the equipment id.
        t.ownerParameter = QStringLiteral("PAR_ID_EQUIP");
        t.answerQuestion = QStringLiteral("ApQuestaoHis");
        t.answerDate = QStringLiteral("DataHis");
        t.answerCode = QStringLiteral("Resposta");
        t.answerText = QStringLiteral("RespTxt");
        t.answerInspector = QStringLiteral("IdUtiliz");
        return t;
    }();
    return tables;
}

}   // namespace equipment
