/*
 * Holds the fixed reference rows in static tables and writes them into a new database. Each
 * accessor builds its vector once, on first use. equipmentQuestions numbers the texts of
 * questionTexts consecutively across types, and questionRange reads those numbers back.
 * insertReferenceData must run on empty tables: it inserts rows in vector order, then uses
 * checkIds to confirm the database gave them the same ids, which enableEverything writes into the
 * per-installation link tables without reading them back.
 */
#include "logic/ReferenceData.h"

#include "db/Query.h"
#include "logic/BulkInsert.h"

#include <stdexcept>

namespace reference {

namespace {

// These are the codes stored as Gravidade. A question's fault answer is kNo when a yes is the good
// answer, and kYes when a yes reveals a fault, as with corrosion or leaks.
constexpr qint16 kNo = 1;   // answer codes: 1 "NÃO", 2 "SIM"
constexpr qint16 kYes = 2;
// The only TpQuestao kind these rows are written with.
constexpr qint16 kKindYesNo = 1;

// Turns the UTF-8 literals, with their accented letters, into QString.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A question before numbering: its text and the answer code that marks a fault.
struct QuestionText {
    const char *text;
    qint16 faultAnswer;
};

// Equipment questions by type; their ids follow on from one type to the next
// (extinguishers 1-13, hydrants 14-23, fire doors 24-26, sprinklers 27-29, call
// points 30-32, sensors 33, panels 34-36, flow switches 37-39, inlet valves 40-43,
// urban hydrants 44-45).
const std::vector<std::vector<QuestionText>> &questionTexts()
{
    // The outer order is the equipment type order: the first list belongs to type 1, and so on,
    // because equipmentQuestions counts the lists to get each type.
    static const std::vector<std::vector<QuestionText>> texts = {
        {
            // 1 Extintores
            {"O extintor está no local indicado na planta?", kNo},
            {"O extintor está visível e com o acesso desimpedido?", kNo},
            {"A sinalização do extintor está presente e legível?", kNo},
            {"O manómetro indica pressão na zona verde?", kNo},
            {"O selo de segurança e a cavilha estão intactos?", kNo},
            {"A mangueira e o difusor estão em bom estado?", kNo},
            {"O corpo do extintor apresenta corrosão ou amolgadelas?", kYes},
            {"O rótulo de instruções está legível?", kNo},
            {"A etiqueta de manutenção está dentro da validade?", kNo},
            {"O suporte de parede está bem fixo?", kNo},
            {"A altura de instalação está correcta (máx. 1,20 m)?", kNo},
            {"O agente extintor é adequado ao risco do local?", kNo},
            {"O peso do extintor corresponde à carga nominal?", kNo},
        },
        {
            // 2 Hidrantes
            {"A boca de incêndio está acessível e desimpedida?", kNo},
            {"O armário está sinalizado e fecha correctamente?", kNo},
            {"O vidro ou a porta do armário está intacto?", kNo},
            {"A mangueira está bem enrolada e sem danos?", kNo},
            {"A agulheta está presente e funciona nas várias posições?", kNo},
            {"A válvula de abertura roda sem esforço?", kNo},
            {"Há fugas de água visíveis?", kYes},
            {"O manómetro indica pressão de rede adequada?", kNo},
            {"As instruções de utilização estão afixadas?", kNo},
            {"A etiqueta de manutenção está dentro da validade?", kNo},
        },
        {
            // 3 Portas corta-fogo
            {"A porta fecha sozinha e por completo?", kNo},
            {"A barra anti-pânico e o fecho funcionam?", kNo},
            {"As juntas intumescentes e as dobradiças estão em bom estado?", kNo},
        },
        {
            // 4 Sprinklers
            {"As cabeças estão livres de obstruções e de tinta?", kNo},
            {"A distância entre as cabeças e a mercadoria armazenada é respeitada?", kNo},
            {"O posto de controlo indica pressão normal?", kNo},
        },
        {
            // 5 Botoneiras
            {"A botoneira está visível, sinalizada e acessível?", kNo},
            {"A tampa de protecção e o vidro estão intactos?", kNo},
            {"O teste de activação chegou à central?", kNo},
        },
        {
            // 6 Sensores
            {"O detector está limpo, desobstruído e com o indicador a funcionar?", kNo},
        },
        {
            // 7 Centrais de monitorização
            {"A central apresenta alarmes ou avarias activas?", kYes},
            {"As baterias de reserva estão em bom estado?", kNo},
            {"O registo de eventos foi verificado e está em dia?", kNo},
        },
        {
            // 8 Chaves de fluxo
            {"A chave de fluxo está bem fixa e sem fugas?", kNo},
            {"O sinal de fluxo chega à central durante o teste?", kNo},
            {"A válvula de teste associada está operacional?", kNo},
        },
        {
            // 9 Válvulas de recalque
            {"A válvula de recalque está acessível aos bombeiros?", kNo},
            {"As tampas e as uniões estão presentes e em bom estado?", kNo},
            {"A válvula de retenção está estanque?", kNo},
            {"A sinalização da válvula está visível?", kNo},
        },
        {
            // 10 Hidrantes urbanos
            {"O hidrante está acessível e sem obstruções na via?", kNo},
            {"As tampas e a válvula de manobra estão em bom estado?", kNo},
        },
    };
    return texts;
}

// The keys are the database's: on empty tables they come out 1..n in insertion
// order. Checked, since every other row refers to these ids.
void checkIds(db::Connection &connection, const QString &table, const QString &key, const QString &name,
              const QStringList &expected)
{
    db::Query q(&connection);
    q.addSql(QStringLiteral("Select ") + key + QStringLiteral(", ") + name + QStringLiteral(" from ") + table
             + QStringLiteral(" Order By ") + key);
    q.open();
    QStringList found;
    // Walks the rows only while their keys are exactly 1, 2, 3 and so on. An older row, a gap or
    // an extra row makes found differ from expected, either as a different name at some place or
    // as a longer or shorter list.
    for (qint64 id = 1; !q.isEmpty() && id <= q.recordCount(); ++id, q.next()) {
        if (q.asInt(key) != id)
            break;
        found << q.asString(name);
    }
    // Comparing the names as well as their count catches rows that are right in number but wrong
    // in order or text.
    if (found != expected)
        throw std::runtime_error(
            QStringLiteral("%1 was not empty: its ids do not follow the reference data").arg(table).toStdString());
}

// These overloads let names() take any of the three row types.
QString label(const EquipmentType &t)
{
    return t.name;
}
QString label(const ValidityProcess &p)
{
    return p.name;
}
QString label(const Question &q)
{
    return q.text;
}

// Lists the labels in vector order, which is the order the rows were inserted and the order
// checkIds expects to read.
template<typename Row>
QStringList names(const std::vector<Row> &rows)
{
    QStringList list;
    for (const Row &r : rows)
        list << label(r);
    return list;
}

}   // namespace

// These ids are written out but never inserted; insertReferenceData only checks that the database
// assigned the same ones.
const std::vector<EquipmentType> &equipmentTypes()
{
    static const std::vector<EquipmentType> types = {
        {1, u("Extintores")},
        {2, u("Hidrantes")},
        {3, u("Portas corta-fogo")},
        {4, u("Sprinklers")},
        {5, u("Botoneiras")},
        {6, u("Sensores")},
        {7, u("Centrais de monitorização")},
        {8, u("Chaves de fluxo")},
        {9, u("Válvulas de recalque")},
        {10, u("Hidrantes urbanos")},
    };
    return types;
}

const std::vector<ValidityProcess> &validityProcesses()
{
    // Each process names an equipment type id from equipmentTypes. Type 1 has three processes and
    // types 5 to 10 have none, so the link is not one per type.
    static const std::vector<ValidityProcess> processes = {
        {1, u("Extintores CO2 - manutenção semestral"), 180, 1},
        {2, u("Extintores PQS/AP/E - manutenção anual"), 365, 1},
        {3, u("Extintores - ensaio hidráulico quinquenal"), 1825, 1},
        {4, u("Hidrantes - ensaio hidráulico anual"), 365, 2},
        {5, u("Portas corta-fogo - verificação mensal"), 30, 3},
        {6, u("Sprinklers - inspecção semestral"), 180, 4},
    };
    return processes;
}

const std::vector<Question> &equipmentQuestions()
{
    // Ids run on across all types while position restarts at 1 for each type. For example, the
    // first hydrant question gets id 14, type 2, position 1.
    static const std::vector<Question> questions = [] {
        std::vector<Question> all;
        qint32 id = 0;
        qint32 type = 0;
        // Each inner list is one type, so counting the lists yields the type ids 1 to 10.
        for (const auto &ofType : questionTexts()) {
            ++type;
            qint16 position = 0;
            for (const QuestionText &q : ofType)
                all.push_back({++id, type, ++position, u(q.text), q.faultAnswer});
        }
        return all;
    }();
    return questions;
}

const std::vector<Question> &worksQuestions()
{
    static const std::vector<Question> questions = [] {
        // Works questions share one sequence: id and position are both the running count, and
        // equipmentType is 0.
        const QuestionText texts[] = {
            {"A obra tem a licença e o plano de segurança afixados?", kNo},
            {"Os caminhos de evacuação estão desimpedidos?", kNo},
            {"Os extintores da obra estão presentes e acessíveis?", kNo},
            {"Os trabalhos a quente têm autorização e vigilância?", kNo},
            {"Há materiais combustíveis junto a fontes de ignição?", kYes},
            {"Os detectores da zona estão protegidos com autorização?", kNo},
            {"A sinalização de emergência continua visível?", kNo},
            {"A instalação eléctrica provisória está em condições seguras?", kNo},
            {"O local ficou limpo e sem riscos no fim dos trabalhos?", kNo},
        };
        std::vector<Question> all;
        qint16 n = 0;
        for (const QuestionText &q : texts) {
            ++n;
            all.push_back({n, 0, n, u(q.text), q.faultAnswer});
        }
        return all;
    }();
    return questions;
}

QuestionRange questionRange(qint32 equipmentType)
{
    // Starts as {0, -1}, an empty range, which a type with no questions keeps. For example, type 6
    // gives {33, 33} and type 3 gives {24, 26}.
    QuestionRange r{0, -1};
    for (const Question &q : equipmentQuestions()) {
        if (q.equipmentType != equipmentType)
            continue;
        // Ids start at 1, so 0 marks that no question of the type has been met yet.
        if (r.first == 0)
            r.first = q.id;
        r.last = q.id;
    }
    return r;
}

void insertReferenceData(db::Connection &connection)
{
    {
        // Only the names are given, leaving IdRegTpEq to the database. Each block scopes its
        // BulkInsert, so one ends before the next table's starts.
        BulkInsert rows(connection, QStringLiteral("TpEquip"), {QStringLiteral("NomeTpEq")});
        for (const EquipmentType &t : equipmentTypes())
            rows.add({t.name});
        rows.flush();
    }
    {
        BulkInsert rows(connection, QStringLiteral("ProcValid"),
                        {QStringLiteral("DesigProc"), QStringLiteral("DiasValid")});
        for (const ValidityProcess &p : validityProcesses())
            rows.add({p.name, p.days});
        rows.flush();
    }
    {
        BulkInsert rows(connection, QStringLiteral("Questoes"),
                        {QStringLiteral("ApIdTpEqQst"), QStringLiteral("TpQuestao"), QStringLiteral("Questao"),
                         QStringLiteral("Gravidade"), QStringLiteral("PosQst")});
        // The type id is written as the vector holds it, which holds only if TpEquip has just
        // received the ids 1 to 10.
        for (const Question &q : equipmentQuestions())
            rows.add({q.equipmentType, kKindYesNo, q.text, q.faultAnswer, q.position});
        rows.flush();
    }
    {
        BulkInsert rows(connection, QStringLiteral("QuestoesObr"),
                        {QStringLiteral("PosQstObr"), QStringLiteral("TpQuestaoObr"), QStringLiteral("QuestaoObr"),
                         QStringLiteral("GravidadeObr")});
        // A works question's id equals its position, so PosQstObr carries the numbering, and
        // IdRegQstObr is again left to the database.
        for (const Question &q : worksQuestions())
            rows.add({q.position, kKindYesNo, q.text, q.faultAnswer});
        rows.flush();
    }
    // The checks run only after all four tables are written. The first table whose keys differ
    // throws, and the tables after it are not checked.
    checkIds(connection, QStringLiteral("TpEquip"), QStringLiteral("IdRegTpEq"), QStringLiteral("NomeTpEq"),
             names(equipmentTypes()));
    checkIds(connection, QStringLiteral("ProcValid"), QStringLiteral("IdRegProc"), QStringLiteral("DesigProc"),
             names(validityProcesses()));
    checkIds(connection, QStringLiteral("Questoes"), QStringLiteral("IdRegQst"), QStringLiteral("Questao"),
             names(equipmentQuestions()));
    checkIds(connection, QStringLiteral("QuestoesObr"), QStringLiteral("IdRegQstObr"), QStringLiteral("QuestaoObr"),
             names(worksQuestions()));
}

// Needs insertReferenceData to have run first, because the ids written here come from the vectors,
// not from the database.
void enableEverything(db::Connection &connection, qint32 installation)
{
    BulkInsert types(connection, QStringLiteral("InstTpEq"),
                     {QStringLiteral("ApIdInstITE"), QStringLiteral("ApTpEqITE")});
    for (const EquipmentType &t : equipmentTypes())
        types.add({installation, t.id});
    types.flush();

    // InstProVal also stores each process's equipment type, copied from the vector.
    BulkInsert processes(connection, QStringLiteral("InstProVal"),
                         {QStringLiteral("ApIdInstPV"), QStringLiteral("ApTpProcPV"), QStringLiteral("ApTpEqPV")});
    for (const ValidityProcess &p : validityProcesses())
        processes.add({installation, p.id, p.equipmentType});
    processes.flush();

    BulkInsert questions(connection, QStringLiteral("InstQuest"),
                         {QStringLiteral("ApIdInstIQ"), QStringLiteral("ApQuestIQ"), QStringLiteral("ActivaQst")});
    // The 1 in the last column marks each question as active.
    for (const Question &q : equipmentQuestions())
        questions.add({installation, q.id, 1});
    questions.flush();

    BulkInsert works(connection, QStringLiteral("InstQuestObr"),
                     {QStringLiteral("ApIdInstIQO"), QStringLiteral("ApQuestIQO"), QStringLiteral("ActivaQstIQO")});
    // Works questions link by their id as well, which for them equals their position.
    for (const Question &q : worksQuestions())
        works.add({installation, q.id, 1});
    works.flush();
}

}   // namespace reference
