// The equipment picker on a real database: which equipment it offers, its
// filters, and its answers.

#include "tests/support/Rows.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TestContext.h"

#include "equipment/EscolhaEquip.h"
#include "equipment/logic/ValidityDates.h"
#include "logic/CalendarDays.h"
#include "tests/support/ListColumn.h"
#include "widgets/Modal.h"

using namespace testrows;
using testsupport::testContext;

namespace {

// SetUp builds the reference data plus eight equipment. Five active type-1 equipment come through
// equip(), some with validities; the three added through equipRow never appear in any case below.
class EscolhaEquipTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildReferenceDatabase(connection());
        // Validities start at the end of 1 June 2025. XA-1 holds validities for both process 1 and
        // process 3.
        const QDateTime d = calendar::dayEnd(QDate(2025, 6, 1));
        addValidity(connection(), equip("EXT-CO2", "Corredor A", "1"), 1, d, d.addDays(180));
        addValidity(connection(), equip("EXT-PQS", "Cozinha", "0"), 2, d, d.addDays(365));
        const qint64 both = equip("XA-1", "Armazém", "-1");
        addValidity(connection(), both, 1, d, d.addDays(180));
        addValidity(connection(), both, 3, d, d.addDays(1825));
        equip("AB-7", "Sala de quadros", "2");
        equip("EXT-NOVO", "Escada B", "3");
        addEquip(connection(), equipRow(QStringLiteral("EXT-INACTIVO"), 1, 0));
        addEquip(connection(), equipRow(QStringLiteral("HID-1"), 2));
        addEquip(connection(), equipRow(QStringLiteral("EXT-INST2"), 1, 1, 2));
    }

    // Adds an active type-1 equipment with the given designation and floor and returns its id.
    qint64 equip(const char *code, const char *designation, const char *floor)
    {
        EquipRow e = equipRow(QString::fromUtf8(code), 1);
        e.designation = QString::fromUtf8(designation);
        e.floor = QString::fromUtf8(floor);
        return addEquip(connection(), e);
    }

    static QStringList offered(const TFEscolhaEquip &picker)
    {
        return column(picker.MSEquip, QStringLiteral("CodEquip"));
    }
};

// For kind 1, equipment that already has a validity for the process are left out. For example,
// process 1 drops EXT-CO2 and XA-1. Kinds 0 and 2 offer all five active equipment in insertion
// order.
TEST_P(EscolhaEquipTest, OffersActiveEquipmentNotYetInTheProcess)
{
    struct Case {
        qint32 kind;
        qint32 process;
        QStringList codes;
    };
    const QStringList every{QStringLiteral("EXT-CO2"), QStringLiteral("EXT-PQS"), QStringLiteral("XA-1"),
                            QStringLiteral("AB-7"), QStringLiteral("EXT-NOVO")};
    const std::vector<Case> cases = {
        {1, 1, {QStringLiteral("EXT-PQS"), QStringLiteral("AB-7"), QStringLiteral("EXT-NOVO")}},
        {1, 2, {QStringLiteral("EXT-CO2"), QStringLiteral("XA-1"), QStringLiteral("AB-7"), QStringLiteral("EXT-NOVO")}},
        {1,
         3,
         {QStringLiteral("EXT-CO2"), QStringLiteral("EXT-PQS"), QStringLiteral("AB-7"), QStringLiteral("EXT-NOVO")}},
        {0, 1, every},
        {2, 1, every},
    };
    for (const Case &c : cases) {
        TFEscolhaEquip picker(testContext(connection()), nullptr, 0, 1, 1, c.kind, c.process, QStringLiteral("proc"));
        EXPECT_EQ(offered(picker), c.codes) << "kind " << c.kind << " process " << c.process;
    }
}

TEST_P(EscolhaEquipTest, FiltersAndOrder)
{
    struct Case {
        const char *id;
        const char *code;
        const char *designation;
        int order;
        int direction;
        QStringList codes;
    };
    // A one-letter code matches as a prefix ("a" finds AB-7 but not XA-1), while longer text
    // matches anywhere ("a-" finds XA-1). The designation filter ignores case and accents ("ZÉM"
    // finds Armazém), and a non-numeric id gives nothing. Order 3 ascending sorts by designation;
    // order 2 descending lists the EXT codes by floor: 3, 1, 0.
    const std::vector<Case> cases = {
        {"", "a", "", 0, 0, {QStringLiteral("AB-7")}},   // one letter: prefix
        {"", "xa", "", 0, 0, {QStringLiteral("XA-1")}},
        {"", "a-", "", 0, 0, {QStringLiteral("XA-1")}},   // longer: anywhere
        {"", "", "c", 0, 0, {QStringLiteral("EXT-CO2"), QStringLiteral("EXT-PQS")}},
        {"", "", "arma", 0, 0, {QStringLiteral("XA-1")}},
        {"", "", "ZÉM", 0, 0, {QStringLiteral("XA-1")}},   // accents fold
        {"12x", "", "", 0, 0, {}},
        {"", "ext", "", 2, 1, {QStringLiteral("EXT-NOVO"), QStringLiteral("EXT-CO2"), QStringLiteral("EXT-PQS")}},
        {"",
         "",
         "",
         3,
         0,
         {QStringLiteral("XA-1"), QStringLiteral("EXT-CO2"), QStringLiteral("EXT-PQS"), QStringLiteral("EXT-NOVO"),
          QStringLiteral("AB-7")}},
    };
    for (const Case &c : cases) {
        TFEscolhaEquip picker(testContext(connection()), nullptr, 0, 1, 1, 0, 0, QString());
        picker.EdFiltIdRegEq->setText(QString::fromUtf8(c.id));
        picker.EdFiltCodEquip->setText(QString::fromUtf8(c.code));
        picker.EdFiltDesigEq->setText(QString::fromUtf8(c.designation));
        picker.CBOrdenacao->setCurrentIndex(c.order);
        picker.CBAscDesc->setCurrentIndex(c.direction);
        picker.BtFiltroRefrescEquip->click();
        EXPECT_EQ(offered(picker), c.codes) << c.code << "|" << c.designation << "|" << c.id;
    }
}

// Selecting the second-to-last record answers Yes with that record's id, and the list stays on it.
// Cancel answers Cancel, and neither path shows a message.
TEST_P(EscolhaEquipTest, AnswersSixWithTheChosenEquipmentOrTwo)
{
    testsupport::ScriptedUser user;
    TFEscolhaEquip picker(testContext(connection()), nullptr, 0, 1, 1, 0, 0, QString());
    picker.BtUltimoEquip->click();
    picker.BtAnteriorEquip->click();
    const qint64 expected = picker.MSEquip.asInt(QStringLiteral("IdRegEq"));
    picker.BtSeleccionar->click();
    EXPECT_EQ(picker.result(), modal::Yes);
    EXPECT_EQ(picker.cIdEquipEsc, expected);
    EXPECT_EQ(picker.MSEquip.recNo(), picker.MSEquip.recordCount() - 2);

    TFEscolhaEquip cancelled(testContext(connection()), nullptr, 0, 1, 1, 0, 0, QString());
    cancelled.BtCancelar->click();
    EXPECT_EQ(cancelled.result(), modal::Cancel);
    EXPECT_TRUE(user.messages.isEmpty());
}

// With a filter that matches nothing, selecting only shows a message and leaves the result at 0.
TEST_P(EscolhaEquipTest, AnEmptyListRefusesTheChoiceAndStaysOpen)
{
    testsupport::ScriptedUser user;
    TFEscolhaEquip picker(testContext(connection()), nullptr, 0, 1, 1, 0, 0, QString());
    picker.EdFiltCodEquip->setText(QStringLiteral("nada disto"));
    picker.BtRefrescarEquip->click();
    picker.BtSeleccionar->click();
    EXPECT_EQ(picker.result(), 0);
    EXPECT_EQ(user.messages, QStringList{QStringLiteral("Não tem registos selecionados...")});
}

// Runs every EscolhaEquipTest case once per database backend.
TARNELO_INSTANTIATE_BACKENDS(EscolhaEquipTest);

}   // namespace
