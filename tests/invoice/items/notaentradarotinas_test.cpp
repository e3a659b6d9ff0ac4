// The item's tax checks against the fiscal tables: each check as one table of cases (the code,
// messages on or off, the category's flags, the edits' values and the release box) and what it
// leaves (its answer, its message, the rate and value kept or cleared, the looks of the rate and
// value edits, the box). The edits are data-aware edits over an item row.
#include <invoice/items/U_NotaEntradaRotinas.h>
#include <invoice/items/notaentradarotinassql.h>

#include <tests/db/preparedtexts.h>
#include <tests/support/db_environment.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/editlook.h>
#include <platform/ui/form.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using ui::MessageKind;

// Runs before each fixture test, so every table deletes its own codes first and the inserts can be
// repeated on a database that still holds them. Link rows go before the credit codes they name,
// and suppliers before their entities. The rows differ in just what the cases need: ICMS 000 and
// 051 are both type 1 and differ in diferimento, and only CFOP 5102 is linked to credit code 0.
// Supplier 81 is a person of type F, 82 of type J and 83 has no entity. Changing a flag here
// changes the expected results below.
const char *const fixture = R"SQL(
DELETE FROM norva_fis.situacao_tributaria WHERE codigo_situacao_tributaria IN ('000', '040', '051', '090');
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao, diferimento)
VALUES ('000', 'Tributada', 1, 0), ('051', 'Diferida', 1, 1), ('040', 'Isenta', 2, 0), ('090', 'Outras', 3, 0);
DELETE FROM norva_fis.situacao_tributaria_ipi WHERE codigo_situacao_ipi IN ('00', '01', '49', '50');
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao,
       tributado_aliquota_zero)
VALUES ('00', 'Tributada', 'E', 1, 0), ('01', 'Alíquota zero', 'E', 1, 1), ('49', 'Outras', 'E', 3, NULL),
       ('50', 'Saída', 'S', 1, 0);
DELETE FROM norva_fis.situacao_tributaria_pis_cofins
 WHERE codigo_situacao_pis_cofins IN ('01', '50', '70', '73', '98', '99');
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, tributado_aliquota_zero, permite_pessoa_fisica)
VALUES ('50', 'Com crédito', 'E', 1, 0, 0), ('73', 'Alíquota zero', 'E', 1, 1, NULL),
       ('70', 'Sem crédito', 'E', 2, 0, 1), ('98', 'Outras', 'E', 3, 0, 1), ('99', 'Desconhecida', 'E', 4, 0, 1),
       ('01', 'Saída', 'S', 1, 0, 1);
DELETE FROM norva_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada IN (70, 71);
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, ressarcimento_st)
VALUES (70, 'Compra', 0), (71, 'Compra com ressarcimento de ST', 1);
DELETE FROM norva_mat.natureza_operacao WHERE codigo_natureza_operacao IN (1102, 5102);
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao)
VALUES (1102, 'Compra', 'DE', 'E'), (5102, 'Venda', 'DE', 'S');
DELETE FROM norva_fis.base_credito_cfop WHERE codigo_natureza_operacao IN (1102, 5102);
DELETE FROM norva_fis.tipo_credito_cfop WHERE codigo_natureza_operacao IN (1102, 5102);
DELETE FROM norva_fis.base_credito_pis_cofins WHERE codigo_credito IN (0, 1, 2);
DELETE FROM norva_fis.tipo_credito_pis_cofins WHERE codigo_credito IN (0, 101, 102);
INSERT INTO norva_fis.base_credito_pis_cofins (codigo_credito, descricao)
VALUES (0, 'Nenhuma'), (1, 'Revenda'), (2, 'Insumos');
INSERT INTO norva_fis.tipo_credito_pis_cofins (codigo_credito, descricao)
VALUES (0, 'Nenhum'), (101, 'Receita tributada'), (102, 'Alíquotas diferenciadas');
INSERT INTO norva_fis.base_credito_cfop VALUES (1102, 1), (5102, 2), (5102, 0);
INSERT INTO norva_fis.tipo_credito_cfop VALUES (1102, 101), (5102, 102), (5102, 0);
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor IN (81, 82, 83);
DELETE FROM norva_ven.entidade WHERE id_entidade IN (8081, 8082);
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, tipo_entidade)
VALUES (8081, 8081, 'João da Silva', 'F'), (8082, 8082, 'Silva Carnes Ltda', 'J');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, id_entidade)
VALUES (81, 'João da Silva', 8081), (82, 'Silva Carnes Ltda', 8082), (83, 'Sem entidade', NULL);
)SQL";

/// What a case leaves on the check box: given or not, and checked beforehand.
enum class Box { None, Unchecked, Checked };

/// An expected dialog: none, or its kind and exact text.
struct Message
{
    MessageKind kind = MessageKind::Error;
    // Null means that no dialog may appear, so an empty initializer {} in a case reads as silence
    // and kind is then ignored.
    const char *text = nullptr;
};

// Shortens the tables, where nearly all dialogs are errors; the warnings of the natural person
// test spell out their kind.
Message erro(const char *text)
{
    return {MessageKind::Error, text};
}

// Holds one item row in edit state with data-aware controls over it, the way the checks meet them
// on a form. A test calls row() and box() to set the start, expectRun() to run the check and
// compare its answer and dialog, and state() to read what is left. The form and the row live for
// the whole test, so each case has to reset them itself.
class NotaEntradaRotinas : public ui::test::ScreenTest
{
public:
    // Builds from the bottom up: fiscal rows, connection, temporary table, open query, data
    // source, then the controls that bind to it.
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Goes through the admin helper, before the test's own connection is opened. The text
        // holds accented letters, hence the conversion from UTF-8.
        tests::adminExec(QString::fromUtf8(fixture));
        // The temporary table below exists only in this session, so the query must use this same
        // connection. Its single row is inserted with default values, which leaves every column
        // NULL until row() fills it.
        db = tests::openDatabase();
        (void)db->exec(QStringLiteral(
            "CREATE TEMP TABLE item_teste (icms numeric, valor_icms_nfe numeric, ipi numeric, "
            "valor_ipi_nfe numeric, aliquota_percentual_pis numeric, valor_pis_nfe numeric, "
            "aliquota_percentual_cofins numeric, valor_cofins_nfe numeric, base_calculo_iss "
            "numeric, aliquota_iss numeric, valor_iss numeric, descricao_base_credito "
            "varchar(200), descricao_tipo_credito varchar(200))"));
        (void)db->exec(QStringLiteral("INSERT INTO item_teste DEFAULT VALUES"));
        q = std::make_unique<db::Query>(*db);
        q->setSql(QStringLiteral("SELECT * FROM item_teste"));
        // Nothing here posts the row: the cases change and read field values of the one row held
        // in edit, and item_teste itself keeps its NULLs.
        q->setCachedUpdates(true);
        // Opening has to come first, and the table must already have its row, since edit() works
        // on the current row. The query then stays in edit so that both row() and the checks can
        // write to its fields.
        q->open();
        q->edit();
        ds = std::make_unique<db::DataSource>();
        ds->setDataSet(q.get());
        form = std::make_unique<ui::Form>(nullptr, QStringLiteral("F_Itens"));
        // Each edit takes the column's name as its object name too, so one string finds the
        // control in edit(), selects its field and labels it in state(). A column added here must
        // also exist in item_teste. The form is the parent and deletes the controls.
        for (const char *column :
             {"ICMS", "VALOR_ICMS_NFE", "IPI", "VALOR_IPI_NFE", "ALIQUOTA_PERCENTUAL_PIS",
              "VALOR_PIS_NFE", "ALIQUOTA_PERCENTUAL_COFINS", "VALOR_COFINS_NFE", "BASE_CALCULO_ISS",
              "ALIQUOTA_ISS", "VALOR_ISS"}) {
            auto *edit = new ui::DBEdit(form.get(), QLatin1String(column));
            edit->setDataSource(ds.get());
            edit->setDataField(QLatin1String(column));
        }
        // The two descriptions are display texts, not edits; the credit checks receive them and
        // the CFOP test reads their fields back.
        for (const char *column : {"DESCRICAO_BASE_CREDITO", "DESCRICAO_TIPO_CREDITO"}) {
            auto *text = new ui::DBText(form.get(), QLatin1String(column));
            text->setDataSource(ds.get());
            text->setDataField(QLatin1String(column));
        }
        // The boxes get no data source or field here, so their checked state is just what box() or
        // a check sets.
        for (const char *name : {"chkLiberado", "chkLiberadoCOFINS"})
            new ui::DBCheckBox(form.get(), QLatin1String(name));
    }
    void TearDown() override
    {
        // Taken down against the order of building: controls before the source they read from, the
        // query before its connection, and all of it before the base class cleans up. Closing the
        // session also drops the temporary table.
        form.reset();
        ds.reset();
        q.reset();
        db.reset();
        ScreenTest::TearDown();
    }

    ui::DBEdit &edit(const char *name)
    {
        // The result of the lookup is dereferenced at once, so name must be one of the columns
        // given an edit in SetUp, in the same upper case.
        return *form->findChild<ui::DBEdit *>(QLatin1String(name));
    }
    ui::DBText &text(const char *name)
    {
        return *form->findChild<ui::DBText *>(QLatin1String(name));
    }
    // Sets the named box and returns it, or returns null for None. With None the control itself is
    // left as the previous case had it, which is why the loops then call box(Box::Unchecked) and
    // drop the result.
    ui::DBCheckBox *box(Box b, const char *name = "chkLiberado")
    {
        if (b == Box::None)
            return nullptr;
        auto *c = form->findChild<ui::DBCheckBox *>(QLatin1String(name));
        // An earlier case may have ended with the box disabled, as those ending in box=off/_ do,
        // so it is enabled again before the new state is set.
        c->setEnabled(true);
        c->setChecked(b == Box::Checked);
        return c;
    }
    /// The row's values before a case (text "" for NULL), every edit and box back to no look.
    void row(const QStringList &columnsAndValues)
    {
        // a colour no look has, so that none reads back
        for (ui::DBEdit *e : form->findChildren<ui::DBEdit *>()) {
            // Clears all the edits' fields, not only those a case names, so a value from an
            // earlier case cannot leak into the next one.
            e->field()->clear();
            e->setEnabled(true);
            e->setColor(ui::clWhite);
            e->setReadOnly(false);
        }
        // A marker text tells a description that a check left alone (antes) from one it cleared
        // (empty) or filled in.
        for (ui::DBText *t : form->findChildren<ui::DBText *>())
            t->field()->setAsString(QStringLiteral("antes"));
        // Reads the list in pairs of column and value. An odd last entry would be skipped without
        // notice, so a column always needs its value, if only an empty string.
        for (int i = 0; i + 1 < columnsAndValues.size(); i += 2) {
            db::Field &f = q->fieldByName(columnsAndValues.at(i));
            const QString &v = columnsAndValues.at(i + 1);
            if (v.isEmpty())
                f.clear();
            else
                f.setAsFloat(v.toDouble());
        }
    }
    /// The edits as "field=value:look" (look "-" when none was given) and the box as
    /// "box=enabled/checked".
    QString state(const QStringList &edits, const char *boxName = "chkLiberado")
    {
        // Indexed by the integer value of ui::EditLook, so the order must follow that enum; a new
        // look needs its word here at the same position.
        static const char *const looks[] = {"released", "locked", "rate on", "rate off", "rule"};
        QStringList parts;
        for (const QString &name : edits) {
            ui::DBEdit &e = edit(name.toLatin1().constData());
            // Empty when the edit shows none of the known looks, which is how row() leaves it. An
            // ICMS of 12 that the check did not restyle gives "ICMS=12:-", and a NULL one
            // "ICMS=:-".
            const std::optional<ui::EditLook> look = ui::editLook(e);
            parts << name + QLatin1Char('=') + e.field()->asString() + QLatin1Char(':') +
                         (look ? QLatin1String(looks[int(*look)]) : QLatin1String("-"));
        }
        // The box is read from the form by name, not from what the case passed, so its state is
        // reported even where the check was given null. With no edits the result is the box part
        // alone.
        auto *c = form->findChild<ui::DBCheckBox *>(QLatin1String(boxName));
        parts << QStringLiteral("box=%1/%2")
                     .arg(c->isEnabled() ? QLatin1String("on") : QLatin1String("off"),
                          c->isChecked() ? QLatin1String("x") : QLatin1String("_"));
        return parts.join(QLatin1Char(' '));
    }
    /// Runs check expecting message (or none) and its answer; the message's text must match
    /// exactly.
    void expectRun(const std::function<bool()> &check, bool answer, const Message &message)
    {
        // The dialogs shown add up over the cases of a test, so the count is compared with the one
        // before this run and not with zero.
        const std::size_t before = dialogs().shown().size();
        // The expectation has to be registered before the check runs, since the dialog comes up
        // inside it.
        if (message.text)
            dialogs().expectMessage(message.kind, ui::ModalResult::Ok,
                                    QString::fromUtf8(message.text));
        EXPECT_EQ(check(), answer);
        dialogs().verifyAllShown();
        // Catches a second or an unexpected dialog. The assertion ends only this helper, not the
        // calling test, so the caller still compares the state of the same case. It also guards
        // back() below: with a message expected, the list holds at least one entry from here on.
        ASSERT_EQ(dialogs().shown().size(), before + (message.text ? 1 : 0));
        if (message.text) {
            EXPECT_EQ(dialogs().shown().back().text, QString::fromUtf8(message.text));
        }
    }

    // Declared in order of dependence, because members are destroyed in reverse: form, source,
    // query, then connection.
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Query> q;
    std::unique_ptr<db::DataSource> ds;
    std::unique_ptr<ui::Form> form;
};

// These texts are compared letter by letter, including the capital in "Por Favor", which differs
// from the two messages below.
const char *const icmsNaoCadastrado =
    "Código Situação Tributária de ICMS não cadastrado. Por Favor verifique!";
// The rate comes before the value: a taxed situation with both at 0 is expected to show this
// message alone.
const char *const aliquotaIcms = "A alíquota de ICMS deve ser maior que zero. Por favor verifique!";
const char *const valorIcms = "O valor de ICMS deve ser maior que zero. Por favor verifique!";

// For ICMS only an unknown situation is refused; a missing rate or value shows its message and
// still answers true. The cases with messages on stand for the save and pass no box, those with
// messages off stand for the editor and pass one. An unknown code shows its message in both.
TEST_F(NotaEntradaRotinas, IcmsSituation)
{
    const struct
    {
        const char *name;
        const char *situacao;
        bool mensagem;
        // Flags passed as numbers, 0 or 1. The transfer flag matters at the save, where 040 is
        // cleared with it and kept without it. The regime flag matters from the editor, where it
        // keeps the rate and value of 090 but not those of 040.
        double transferencia, regime;
        // The category key as text. Empty, or no number as in "7x", counts as no category, so the
        // messages still appear; 71 is the refund category that silences them.
        const char *categoria;
        QStringList before; // ICMS, value
        // None hands the check a null box; the value edit then keeps no look, even where its value
        // is cleared to 0.
        Box box;
        bool answer;
        Message message;
        // Exact text from state(), so spacing, the order of the edits and the decimal comma all
        // count. In "ICMS=0:rate off VALOR_ICMS_NFE=0:locked box=off/_" both values were cleared,
        // the value edit was locked and the box disabled and unchecked.
        const char *after;
    } cases[] = {
        {"unknown situation: refused, nothing touched",
         "099",
         true,
         0,
         0,
         "70",
         {"12", "6"},
         Box::None,
         false,
         erro(icmsNaoCadastrado),
         "ICMS=12:- VALOR_ICMS_NFE=6:- box=on/_"},
        {"unknown situation from the editor: its message all the same, box left",
         "099",
         false,
         0,
         0,
         "70",
         {"12", "6"},
         Box::Checked,
         false,
         erro(icmsNaoCadastrado),
         "ICMS=12:- VALOR_ICMS_NFE=6:- box=on/x"},
        {"taxed without a rate: message only",
         "000",
         true,
         0,
         0,
         "70",
         {"0", "6"},
         Box::None,
         true,
         erro(aliquotaIcms),
         "ICMS=0:rate on VALOR_ICMS_NFE=6:- box=on/_"},
        {"taxed with an empty rate: message only",
         "000",
         true,
         0,
         0,
         "70",
         {"", ""},
         Box::None,
         true,
         erro(aliquotaIcms),
         "ICMS=:rate on VALOR_ICMS_NFE=:- box=on/_"},
        {"taxed without a value: message only",
         "000",
         true,
         0,
         0,
         "70",
         {"12", "0"},
         Box::None,
         true,
         erro(valorIcms),
         "ICMS=12:rate on VALOR_ICMS_NFE=0:- box=on/_"},
        {"deferred without a value: no message",
         "051",
         true,
         0,
         0,
         "70",
         {"12", "0"},
         Box::None,
         true,
         {},
         "ICMS=12:rate on VALOR_ICMS_NFE=0:- box=on/_"},
        {"ST refund category: no message",
         "000",
         true,
         0,
         0,
         "71",
         {"0", "0"},
         Box::None,
         true,
         {},
         "ICMS=0:rate on VALOR_ICMS_NFE=0:- box=on/_"},
        {"no category: the messages as without refund",
         "000",
         true,
         0,
         0,
         "",
         {"0", "0"},
         Box::None,
         true,
         erro(aliquotaIcms),
         "ICMS=0:rate on VALOR_ICMS_NFE=0:- box=on/_"},
        {"a category key that is no number reads as none",
         "000",
         true,
         0,
         0,
         "7x",
         {"0", "0"},
         Box::None,
         true,
         erro(aliquotaIcms),
         "ICMS=0:rate on VALOR_ICMS_NFE=0:- box=on/_"},
        {"not taxed at the save: rate and value kept",
         "040",
         true,
         0,
         0,
         "70",
         {"12", "6"},
         Box::None,
         true,
         {},
         "ICMS=12:rate on VALOR_ICMS_NFE=6:- box=on/_"},
        {"not taxed at the save of a transfer: cleared",
         "040",
         true,
         1,
         0,
         "70",
         {"12", "6"},
         Box::None,
         true,
         {},
         "ICMS=0:rate off VALOR_ICMS_NFE=0:- box=on/_"},
        {"090 at the save of a transfer: kept",
         "090",
         true,
         1,
         0,
         "70",
         {"12", "6"},
         Box::None,
         true,
         {},
         "ICMS=12:rate on VALOR_ICMS_NFE=6:- box=on/_"},
        {"not taxed from the editor: cleared, box off",
         "040",
         false,
         0,
         0,
         "70",
         {"12", "6"},
         Box::Checked,
         true,
         {},
         "ICMS=0:rate off VALOR_ICMS_NFE=0:locked box=off/_"},
        {"090 from the editor on an ordinary category: cleared",
         "090",
         false,
         0,
         0,
         "70",
         {"12", "6"},
         Box::Checked,
         true,
         {},
         "ICMS=0:rate off VALOR_ICMS_NFE=0:locked box=off/_"},
        {"090 from the editor under a special regime: kept, released",
         "090",
         false,
         0,
         1,
         "70",
         {"12", "6"},
         Box::Checked,
         true,
         {},
         "ICMS=12:rate on VALOR_ICMS_NFE=6:released box=on/x"},
        {"not taxed from the editor under a special regime: cleared",
         "040",
         false,
         0,
         1,
         "70",
         {"12", "6"},
         Box::Unchecked,
         true,
         {},
         "ICMS=0:rate off VALOR_ICMS_NFE=0:locked box=off/_"},
        {"taxed from the editor, released",
         "000",
         false,
         0,
         0,
         "70",
         {"0", "0"},
         Box::Checked,
         true,
         {},
         "ICMS=0:rate on VALOR_ICMS_NFE=0:released box=on/x"},
        {"taxed from the editor, not released",
         "000",
         false,
         1,
         0,
         "70",
         {"12", "6"},
         Box::Unchecked,
         true,
         {},
         "ICMS=12:rate on VALOR_ICMS_NFE=6:locked box=on/_"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        row({"ICMS", c.before.at(0), "VALOR_ICMS_NFE", c.before.at(1)});
        // Without a box for the check, the one on the form is still reset to enabled and
        // unchecked. The expected "box=on/_" then shows that the check did not reach it by another
        // way.
        ui::DBCheckBox *b = box(c.box);
        if (!b)
            box(Box::Unchecked);
        expectRun(
            [&] {
                // The transfer flag sits between the two edits and the regime flag comes last.
                // Both are doubles, so swapping them would still compile.
                return ValidaSituacaoICMS(QString::fromUtf8(c.situacao), c.mensagem, edit("ICMS"),
                                          c.transferencia, edit("VALOR_ICMS_NFE"), b,
                                          QString::fromUtf8(c.categoria), c.regime);
            },
            c.answer, c.message);
        // Looks at values and styling after the call, which covers the cases whose answer is true
        // although a message was shown.
        EXPECT_EQ(state({"ICMS", "VALOR_ICMS_NFE"}), QString::fromUtf8(c.after));
    }
}

// Stricter than ICMS: a taxed situation with a zero or empty rate or value is refused at the save,
// and the edits then get no look. From the editor the same zeros pass without a message.
// Situations of operation S are refused in the editor as well.
TEST_F(NotaEntradaRotinas, IpiSituation)
{
    const char *const aliquota = "A alíquota de IPI deve ser maior que zero. Por favor verifique!";
    const char *const valor = "O valor de IPI deve ser maior que zero. Por favor verifique!";
    const struct
    {
        const char *name;
        const char *situacao;
        bool mensagem;
        // Rate, then value. For 00 the pair 0 and 1 stops at the rate message, while 5 and empty
        // gets past the rate and stops at the value message. For the zero-rated 01 the pair 0 and
        // 0 is accepted.
        QStringList before;
        // From the editor the box tells two clearings apart: zero-rated 01 clears rate and value
        // but leaves the box checked and the value released, while 49 also disables and unchecks
        // the box and locks the value.
        Box box;
        bool answer;
        Message message;
        const char *after;
    } cases[] = {
        {"unknown situation",
         "77",
         true,
         {"5", "1"},
         Box::None,
         false,
         erro("Código Situação Tributária de IPI não cadastrado. Por Favor verifique!"),
         "IPI=5:- VALOR_IPI_NFE=1:- box=on/_"},
        {"an exit situation, also from the editor",
         "50",
         false,
         {"5", "1"},
         Box::Checked,
         false,
         erro("Código Situação Tributária de IPI informado não é de operações de entrada. Por "
              "Favor verifique!"),
         "IPI=5:- VALOR_IPI_NFE=1:- box=on/x"},
        {"taxed without a rate: refused",
         "00",
         true,
         {"0", "1"},
         Box::None,
         false,
         erro(aliquota),
         "IPI=0:- VALOR_IPI_NFE=1:- box=on/_"},
        {"taxed without a value: refused",
         "00",
         true,
         {"5", ""},
         Box::None,
         false,
         erro(valor),
         "IPI=5:- VALOR_IPI_NFE=:- box=on/_"},
        {"taxed with rate and value",
         "00",
         true,
         {"5", "1"},
         Box::None,
         true,
         {},
         "IPI=5:rate on VALOR_IPI_NFE=1:- box=on/_"},
        {"zero-rated at the save accepts a zero rate",
         "01",
         true,
         {"0", "0"},
         Box::None,
         true,
         {},
         "IPI=0:rate on VALOR_IPI_NFE=0:- box=on/_"},
        {"zero-rated from the editor: cleared, box kept",
         "01",
         false,
         {"5", "1"},
         Box::Checked,
         true,
         {},
         "IPI=0:rate off VALOR_IPI_NFE=0:released box=on/x"},
        {"not taxed at the save: kept",
         "49",
         true,
         {"5", "1"},
         Box::None,
         true,
         {},
         "IPI=5:rate on VALOR_IPI_NFE=1:- box=on/_"},
        {"not taxed from the editor: cleared, box off",
         "49",
         false,
         {"5", "1"},
         Box::Checked,
         true,
         {},
         "IPI=0:rate off VALOR_IPI_NFE=0:locked box=off/_"},
        {"taxed from the editor without a rate: no message, locked",
         "00",
         false,
         {"0", "0"},
         Box::Unchecked,
         true,
         {},
         "IPI=0:rate on VALOR_IPI_NFE=0:locked box=on/_"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        row({"IPI", c.before.at(0), "VALOR_IPI_NFE", c.before.at(1)});
        ui::DBCheckBox *b = box(c.box);
        if (!b)
            box(Box::Unchecked);
        expectRun(
            [&] {
                // Takes no category, transfer or regime flag, so the situation's own row, the
                // values, the box and the message flag are all that decide.
                return ValidaSituacaoIPI(QString::fromUtf8(c.situacao), c.mensagem, edit("IPI"),
                                         edit("VALOR_IPI_NFE"), b);
            },
            c.answer, c.message);
        EXPECT_EQ(state({"IPI", "VALOR_IPI_NFE"}), QString::fromUtf8(c.after));
    }
}

// One situation governs both taxes, so each case carries two rates, two values and two boxes.
// Unlike ICMS and IPI, a call without boxes also styles the value edits, as rate on or rate off,
// and a situation that is not taxed is cleared at the save too.
TEST_F(NotaEntradaRotinas, PisCofinsSituation)
{
    const char *const aliquota =
        "A alíquota de PIS/Cofins deve ser maior que zero. Por favor verifique!";
    const char *const valor = "O valor de PIS/Cofins deve ser maior que zero. Por favor verifique!";
    // The order is shared by three places: the before lists, the calls to row() and the expected
    // texts. Moving a column means changing all of them.
    const QStringList edits = {"ALIQUOTA_PERCENTUAL_PIS", "VALOR_PIS_NFE",
                               "ALIQUOTA_PERCENTUAL_COFINS", "VALOR_COFINS_NFE"};
    const struct
    {
        const char *name;
        const char *situacao;
        bool mensagem;
        // One tax in order is not enough: 1.65 for PIS with 0 for COFINS is refused with the rate
        // message, and with 7.6 but an empty COFINS value the value message follows.
        QStringList before; // PIS rate, PIS value, COFINS rate, COFINS value
        // The boxes are handled before some refusals. The exit situation 01 is refused yet leaves
        // both values locked to match the unchecked boxes, and 99 from the editor is refused
        // without a message but with both boxes off. The unknown 77 leaves everything as it was.
        Box boxes;          // both boxes
        bool answer;
        Message message;
        const char *after;
    } cases[] = {
        {"unknown situation: boxes untouched",
         "77",
         false,
         {"1", "1", "7", "7"},
         Box::Checked,
         false,
         erro("Código Situação Tributária de PIS/Cofins não cadastrado. Por Favor "
              "verifique!"),
         "ALIQUOTA_PERCENTUAL_PIS=1:- VALOR_PIS_NFE=1:released ALIQUOTA_PERCENTUAL_COFINS=7:- "
         "VALOR_COFINS_NFE=7:released box=on/x box=on/x"},
        {"an exit situation: refused, boxes still set",
         "01",
         true,
         {"1", "1", "7", "7"},
         Box::Unchecked,
         false,
         erro("Código Situação Tributária de PIS/Cofins informado não é de operações de "
              "entrada. Por Favor verifique!"),
         "ALIQUOTA_PERCENTUAL_PIS=1:- VALOR_PIS_NFE=1:locked ALIQUOTA_PERCENTUAL_COFINS=7:- "
         "VALOR_COFINS_NFE=7:locked box=on/_ box=on/_"},
        {"a PIS rate with a COFINS rate of zero",
         "50",
         true,
         {"1.65", "1", "0", "7"},
         Box::None,
         false,
         erro(aliquota),
         "ALIQUOTA_PERCENTUAL_PIS=1,65:- VALOR_PIS_NFE=1:- ALIQUOTA_PERCENTUAL_COFINS=0:- "
         "VALOR_COFINS_NFE=7:- box=on/_ box=on/_"},
        {"both rates, no COFINS value",
         "50",
         true,
         {"1.65", "1", "7.6", ""},
         Box::None,
         false,
         erro(valor),
         "ALIQUOTA_PERCENTUAL_PIS=1,65:- VALOR_PIS_NFE=1:- ALIQUOTA_PERCENTUAL_COFINS=7,6:- "
         "VALOR_COFINS_NFE=:- box=on/_ box=on/_"},
        {"taxed with rates and values",
         "50",
         true,
         {"1.65", "1", "7.6", "7"},
         Box::None,
         true,
         {},
         "ALIQUOTA_PERCENTUAL_PIS=1,65:rate on VALOR_PIS_NFE=1:rate on "
         "ALIQUOTA_PERCENTUAL_COFINS=7,6:rate on VALOR_COFINS_NFE=7:rate on box=on/_ box=on/_"},
        {"not taxed at the save: all four cleared",
         "70",
         true,
         {"1", "1", "7", "7"},
         Box::None,
         true,
         {},
         "ALIQUOTA_PERCENTUAL_PIS=0:rate off VALOR_PIS_NFE=0:rate off "
         "ALIQUOTA_PERCENTUAL_COFINS=0:rate off VALOR_COFINS_NFE=0:rate off box=on/_ box=on/_"},
        {"not taxed from the editor: boxes off",
         "70",
         false,
         {"1", "1", "7", "7"},
         Box::Checked,
         true,
         {},
         "ALIQUOTA_PERCENTUAL_PIS=0:rate off VALOR_PIS_NFE=0:locked "
         "ALIQUOTA_PERCENTUAL_COFINS=0:rate off VALOR_COFINS_NFE=0:locked box=off/_ box=off/_"},
        {"zero-rated taxed: cleared, boxes kept",
         "73",
         false,
         {"1", "1", "7", "7"},
         Box::Checked,
         true,
         {},
         "ALIQUOTA_PERCENTUAL_PIS=0:rate off VALOR_PIS_NFE=0:released "
         "ALIQUOTA_PERCENTUAL_COFINS=0:rate off VALOR_COFINS_NFE=0:released box=on/x box=on/x"},
        {"type 3 asks for nothing",
         "98",
         true,
         {"", "", "", ""},
         Box::None,
         true,
         {},
         "ALIQUOTA_PERCENTUAL_PIS=:rate on VALOR_PIS_NFE=:rate on "
         "ALIQUOTA_PERCENTUAL_COFINS=:rate on VALOR_COFINS_NFE=:rate on box=on/_ box=on/_"},
        {"another type at the save: refused with its message",
         "99",
         true,
         {"1", "1", "7", "7"},
         Box::None,
         false,
         erro("Tipo de tributação da Situação Tributária de PIS/Cofins não permitido. Por Favor "
              "verifique!"),
         "ALIQUOTA_PERCENTUAL_PIS=1:- VALOR_PIS_NFE=1:- ALIQUOTA_PERCENTUAL_COFINS=7:- "
         "VALOR_COFINS_NFE=7:- box=on/_ box=on/_"},
        {"another type from the editor: refused silently, boxes off",
         "99",
         false,
         {"1", "1", "7", "7"},
         Box::Checked,
         false,
         {},
         "ALIQUOTA_PERCENTUAL_PIS=1:- VALOR_PIS_NFE=1:locked ALIQUOTA_PERCENTUAL_COFINS=7:- "
         "VALOR_COFINS_NFE=7:locked box=off/_ box=off/_"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        row({edits.at(0), c.before.at(0), edits.at(1), c.before.at(1), edits.at(2), c.before.at(2),
             edits.at(3), c.before.at(3)});
        // Both boxes on the form are reset even when the case passes none, so the expected box
        // parts do not depend on the case before.
        ui::DBCheckBox *pis = box(c.boxes == Box::None ? Box::Unchecked : c.boxes);
        ui::DBCheckBox *cofins =
            box(c.boxes == Box::None ? Box::Unchecked : c.boxes, "chkLiberadoCOFINS");
        // Only the pointers are dropped; the controls keep the reset state just given. For 77 the
        // value edits start out released instead of without a look, so that "released" in the
        // expected text shows they were not restyled.
        if (c.boxes == Box::None)
            pis = cofins = nullptr;
        else if (c.boxes == Box::Checked && QByteArray(c.situacao) == "77") {
            // the looks a previous exit left
            ui::applyEditLook(edit("VALOR_PIS_NFE"), ui::EditLook::Released);
            ui::applyEditLook(edit("VALOR_COFINS_NFE"), ui::EditLook::Released);
        }
        expectRun(
            [&] {
                // PIS comes before COFINS among the edits and again among the boxes, with each
                // rate ahead of its value.
                return ValidaSituacaoPisCofins(
                    QString::fromUtf8(c.situacao), c.mensagem, edit("ALIQUOTA_PERCENTUAL_PIS"),
                    edit("VALOR_PIS_NFE"), edit("ALIQUOTA_PERCENTUAL_COFINS"),
                    edit("VALOR_COFINS_NFE"), pis, cofins);
            },
            c.answer, c.message);
        // The first call gives the four edits and the PIS box. The second, with an empty list,
        // adds only the COFINS box, so the text ends in two box parts, PIS first.
        EXPECT_EQ(state(edits) + QLatin1Char(' ') + state({}, "chkLiberadoCOFINS"),
                  QString::fromUtf8(c.after));
    }
}

// Covers whether a CFOP is an entry one, and whether a credit base or type is linked to it. An
// allowed code writes its description into the row; a refused one empties it, and the other
// description stays as it was. The closing space in several messages is part of the compared text.
TEST_F(NotaEntradaRotinas, CfopAndItsCreditBaseAndType)
{
    const struct
    {
        const char *name;
        // Gets the fixture as an argument because the table is built before any case runs, and the
        // credit checks need its display texts.
        std::function<bool(NotaEntradaRotinas &)> check;
        bool answer;
        Message message;
        // The default means that neither description was touched, as expected of the checks on the
        // CFOP alone. Code 0 is looked up like any other: 5102 has a link to it and yields
        // "Nenhuma|antes", 1102 has none and yields "|antes".
        const char *descricoes = "antes|antes"; // base|type afterwards
    } cases[] = {
        {"an entry CFOP", [](auto &) { return ValidaCFOPEntrada(1102); }, true, {}},
        {"an exit CFOP", [](auto &) { return ValidaCFOPEntrada(5102); }, false,
         erro("O CFOP informado não é de Entrada! Por favor, verifique! ")},
        {"no such CFOP", [](auto &) { return ValidaCFOPEntrada(0); }, false,
         erro("É necessário informar um CFOP válido! Por favor verifique!")},
        {"a credit base the CFOP allows",
         [](auto &t) { return ValidaBaseCreditoCFOP(t.text("DESCRICAO_BASE_CREDITO"), 1102, 1); },
         true,
         {},
         "Revenda|antes"},
        {"a credit base of another CFOP",
         [](auto &t) { return ValidaBaseCreditoCFOP(t.text("DESCRICAO_BASE_CREDITO"), 1102, 2); },
         false, erro("Base de Crédito não permitido para o CFOP 1102! "), "|antes"},
        {"no credit base where 0 is not allowed",
         [](auto &t) { return ValidaBaseCreditoCFOP(t.text("DESCRICAO_BASE_CREDITO"), 1102, 0); },
         false, erro("Base de Crédito não permitido para o CFOP 1102! "), "|antes"},
        {"no credit base where 0 is allowed",
         [](auto &t) { return ValidaBaseCreditoCFOP(t.text("DESCRICAO_BASE_CREDITO"), 5102, 0); },
         true,
         {},
         "Nenhuma|antes"},
        {"a credit type the CFOP allows",
         [](auto &t) { return ValidaTipoCreditoCFOP(t.text("DESCRICAO_TIPO_CREDITO"), 1102, 101); },
         true,
         {},
         "antes|Receita tributada"},
        {"a credit type of another CFOP",
         [](auto &t) { return ValidaTipoCreditoCFOP(t.text("DESCRICAO_TIPO_CREDITO"), 1102, 102); },
         false, erro("Tipo de Crédito não permitido para o CFOP 1102! "), "antes|"},
        {"a credit type for a CFOP with a fraction",
         [](auto &t) {
             // The CFOP is a double and must not be cut to a whole number: as 1102 it would allow
             // type 101, but 1102.5 matches no link and is refused. The message shows it with a
             // decimal comma.
             return ValidaTipoCreditoCFOP(t.text("DESCRICAO_TIPO_CREDITO"), 1102.5, 101);
         },
         false, erro("Tipo de Crédito não permitido para o CFOP 1102,5! "), "antes|"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // No values are needed, but the call puts both descriptions back to the marker after a
        // case that filled or emptied one.
        row({});
        expectRun([&] { return c.check(*this); }, c.answer, c.message);
        // Read from the query's fields and not from the controls, so the comparison shows what the
        // check wrote into the row.
        EXPECT_EQ(q->fieldByName(QStringLiteral("DESCRICAO_BASE_CREDITO")).asString() +
                      QLatin1Char('|') +
                      q->fieldByName(QStringLiteral("DESCRICAO_TIPO_CREDITO")).asString(),
                  QString::fromUtf8(c.descricoes));
    }
}

// Refuses only when the supplier's entity is a natural person and the situation exists without
// permission for one. An empty permission, as on 73, counts as not permitted. A supplier without
// an entity passes, and so does an unknown situation, which ValidaSituacaoPisCofins refuses with
// its own message.
TEST_F(NotaEntradaRotinas, PisCofinsOfANaturalPersonSupplier)
{
    // A warning, not an error as in the other tests. The situation code is part of the text, so
    // the case for 73 needs its own copy, and the carriage return between the two sentences must
    // match as well.
    const Message refused{MessageKind::Warning,
                          "Situação Tributária 50 de Pis/Cofins não permitida para pessoa "
                          "física!\rVerifique o parâmetro \"Permite Lançamento para Pessoa "
                          "Fisica\" no cadastro de Situação Tributária de Pis/Cofins."};
    const struct
    {
        const char *name;
        const char *situacao;
        // The supplier's code, which leads to the person type through its entity: 81 to F, 82 to
        // J, and 83 to none.
        double fornecedor;
        bool answer;
        Message message;
    } cases[] = {
        {"natural person, situation not permitted", "50", 81, false, refused},
        {"natural person, permission empty",
         "73",
         81,
         false,
         {MessageKind::Warning, "Situação Tributária 73 de Pis/Cofins não permitida para pessoa "
                                "física!\rVerifique o parâmetro \"Permite Lançamento para Pessoa "
                                "Fisica\" no cadastro de Situação Tributária de Pis/Cofins."}},
        {"natural person, situation permitted", "70", 81, true, {}},
        {"legal person", "50", 82, true, {}},
        {"supplier without an entity", "50", 83, true, {}},
        {"unknown situation", "77", 81, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // No row() or box() here, since this check takes only the situation and the supplier and
        // touches no control.
        expectRun(
            [&] {
                return ValidaPisCofinsPessoaFisica(QString::fromUtf8(c.situacao), c.fornecedor);
            },
            c.answer, c.message);
        // Only a case that expects a dialog may look at the last one; in a silent case back()
        // would give the dialog of an earlier case.
        if (c.message.text) {
            EXPECT_EQ(dialogs().shown().back().title, QStringLiteral("..:: Atenção ::.."));
        }
    }
}

// Compares two ways of styling a value edit from its box. The general one follows the box alone:
// checked releases, unchecked locks. The ISS one also wants a base and a rate; if either is zero
// or empty it locks the value and turns the box off. Without a box neither does anything.
TEST_F(NotaEntradaRotinas, ReleasedValueLooks)
{
    const struct
    {
        const char *name;
        // With base 0, rate 5 and a checked box, the general function leaves "released box=on/x"
        // and the ISS one "locked box=off/_"; an empty rate beside a base of 100 gives the same
        // pair.
        QStringList before; // ISS base, rate
        Box box;
        const char *value; // HabilitaCampoLiberado on VALOR_ISS
        const char *iss;   // HabilitaCampoLiberadoISS
    } cases[] = {
        {"no box: nothing",
         {"100", "5"},
         Box::None,
         "VALOR_ISS=:- box=on/_",
         "VALOR_ISS=:- box=on/_"},
        {"checked, base and rate",
         {"100", "5"},
         Box::Checked,
         "VALOR_ISS=:released box=on/x",
         "VALOR_ISS=:released box=on/x"},
        {"unchecked, base and rate",
         {"100", "5"},
         Box::Unchecked,
         "VALOR_ISS=:locked box=on/_",
         "VALOR_ISS=:locked box=on/_"},
        {"checked, a base and an empty rate",
         {"100", ""},
         Box::Checked,
         "VALOR_ISS=:released box=on/x",
         "VALOR_ISS=:locked box=off/_"},
        {"checked, a rate and a zero base",
         {"0", "5"},
         Box::Checked,
         "VALOR_ISS=:released box=on/x",
         "VALOR_ISS=:locked box=off/_"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs once per function. Row and box are reset inside this loop because the
        // first run leaves a look on VALOR_ISS that the second would otherwise inherit.
        for (bool iss : {false, true}) {
            row({"BASE_CALCULO_ISS", c.before.at(0), "ALIQUOTA_ISS", c.before.at(1)});
            ui::DBCheckBox *b = box(c.box);
            if (!b)
                box(Box::Unchecked);
            // Both answer true in every case, with no box and with a locked value too, so the
            // answer says nothing about whether the value was released.
            EXPECT_TRUE(iss ? HabilitaCampoLiberadoISS(edit("BASE_CALCULO_ISS"),
                                                       edit("ALIQUOTA_ISS"), edit("VALOR_ISS"), b)
                            : HabilitaCampoLiberado(edit("VALOR_ISS"), b));
            EXPECT_EQ(state({"VALOR_ISS"}), QString::fromUtf8(iss ? c.iss : c.value));
        }
    }
}

// A plain test under its own suite name, as GoogleTest does not allow TEST and TEST_F in one
// suite. It needs neither the form nor the fiscal rows, only a connection on which the statements
// can be prepared.
TEST(NotaEntradaRotinasSql, EveryTextPreparesAgainstTheTemplate)
{
    // Kept in a variable for the whole test, because the connection handed on below belongs to
    // this object.
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::rotinassql::allTexts());
}

} // namespace
