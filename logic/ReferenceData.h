#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace db {
class Connection;
}

// The reference rows every database starts with: the ten equipment types, the
// six validity processes, the equipment questions (ids in fixed ranges per type)
// and the works questions. Ids are 1..n in the order given here.
namespace reference {

struct EquipmentType {
    qint32 id;
    QString name;
};

struct ValidityProcess {
    qint32 id;
    QString name;
    qint16 days;            // validity period
    qint32 equipmentType;   // the type it belongs to
};

struct Question {
    qint32 id;
    qint32 equipmentType;   // 0 for a works question
    qint16 position;        // order within its type
    QString text;
    qint16 faultAnswer;   // Gravidade: the answer code shown in red
};

const std::vector<EquipmentType> &equipmentTypes();
const std::vector<ValidityProcess> &validityProcesses();
const std::vector<Question> &equipmentQuestions();
const std::vector<Question> &worksQuestions();

// The equipment questions of one type: ids first..last.
struct QuestionRange {
    qint32 first;
    qint32 last;
};
QuestionRange questionRange(qint32 equipmentType);

// Writes TpEquip, ProcValid, Questoes and QuestoesObr into empty tables, so that
// their keys come out as the ids above (checked; throws std::runtime_error otherwise).
void insertReferenceData(db::Connection &connection);

// Enables everything for one installation: its ten equipment types (InstTpEq),
// the six validity processes (InstProVal), every equipment and works question,
// all asked (InstQuest, InstQuestObr).
void enableEverything(db::Connection &connection, qint32 installation);

}   // namespace reference
