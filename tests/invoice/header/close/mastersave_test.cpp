// The master save validation through the header's "&Grava": a row per check, with its message,
// icon, focus and what the row holds afterwards, in both generations; the key check of an
// unattended import, the table lock seen from a second session, the complement chain and the
// numbering of new own-issued documents.
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/browse/importcontext.h>
#include <invoice/header/close/mastersave.h>
#include <invoice/header/context/headercontext.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <shell/Rotinas.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace ui::test;
using browse::Generation;

/// What one save ends with: the first message (none when the save goes through unasked), and on
/// a refusal the focused edit and the header's tab.
struct Outcome
{
    // Decides which half of runCase applies. True expects the row posted and ends the checks
    // inside the header there; false expects the header still open, the typed text kept and the
    // stored row unchanged.
    bool saved;
    ui::MessageKind kind = ui::MessageKind::Error;
    // Compared, as UTF-8 text, with what the dialog shows. Null means that no dialog is registered
    // as expected, and kind then has no meaning.
    const char *message = nullptr;
    // Object name of the widget expected to hold the focus. Null skips the comparison, so a row
    // without it says nothing about where the focus goes.
    const char *focus = nullptr;
    // Object name of the active page of PageControl1, null to skip the check. The same refusal can
    // differ by generation: for a missing model the unified header is expected on TabSheetItens
    // and the classic one on TabSheetDados.
    const char *tab = nullptr;
};

// One row of the table in runTable. It is an aggregate filled by position, so a member added
// anywhere but at the end shifts the values of the existing rows. The text members are plain
// pointers that own nothing: whatever they point to must outlive the loop over the table.
struct Case
{
    // Goes into the scoped trace of runCase, so it is what tells a failing row apart from its
    // neighbours in the output.
    const char *name;
    /// Run as the schema owner before the list opens.
    const char *sql;
    /// Header state after it shows (the routines that keep it are other screens' own).
    std::function<void(header::HeaderContext &)> prepare;
    /// An edit of the header and the text typed into it ("" empties it).
    const char *edit;
    // Looked at once edit is set, and dereferenced there without a null test, so a row that names
    // an edit must give a text as well, if only the empty one.
    const char *typed;
    Outcome unified;
    /// The classic header's outcome where it differs.
    std::optional<Outcome> classic;
    /// True of document 1 afterwards (a refusal also leaves its stored row as it was).
    const char *stored;
    // The button pressed on the expected message, used when the outcome has one. Plain refusals
    // keep Ok; the rows whose message is a question give Yes or No, and that answer decides
    // between a stored and a refused document.
    ui::ModalResult answer = ui::ModalResult::Ok;
    /// What the classic header leaves stored where it differs.
    const char *classicStored = nullptr;
    /// A column the save completes in the row and its text afterwards.
    const char *rowField = nullptr;
    // Compared with the open dataset row right after the click, before the database is asked. The
    // DIFAL row uses it: document 1 is first moved to supplier 11, then 10 is typed, and the row
    // must come out with the "D" that supplier 10 carries.
    const char *rowText = nullptr;
};

// Builds the outcome of a save that must not go through. Leaving out focus or tab leaves it null,
// which runCase takes as "not checked" rather than "no focus".
Outcome refused(ui::MessageKind kind, const char *message, const char *focus = nullptr,
                const char *tab = nullptr)
{
    return {false, kind, message, focus, tab};
}
Outcome saved()
{
    // The remaining members keep their defaults; above all message stays null, so runCase expects
    // the save to go through without a question.
    return {true};
}
// A save that goes through after a question, such as the reception's date offered for the entry
// date and accepted with Yes. The same question answered No is written as refused in its own row.
Outcome savedAfter(ui::MessageKind kind, const char *message)
{
    return {true, kind, message};
}

// Short names for the table's rows. Error here is a kind of message; the exception caught further
// down is db::Error, a different thing that needs its namespace.
constexpr ui::MessageKind Error = ui::MessageKind::Error;
constexpr ui::MessageKind Warning = ui::MessageKind::Warning;
constexpr ui::MessageKind Information = ui::MessageKind::Information;
constexpr ui::MessageKind Confirmation = ui::MessageKind::Confirmation;

/// An NF-e key of the fixture's document 1 (supplier 10, model 55, series 1) for number and
/// emission month, with its check digit.
QString chaveDocumento(int numero, const QString &aamm = QStringLiteral("2612"))
{
    // The parts have fixed widths, 2 + 4 + 14 + 2 + 3 + 9 + 1 + 8 = 43 digits, because the check
    // reads them by position. The number is padded with zeros to nine digits: 120 becomes
    // 000000120 and 121 becomes 000000121.
    const QString base = QStringLiteral("50") + aamm + QStringLiteral("12345678000195") +
                         QStringLiteral("55") + QStringLiteral("001") +
                         QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) +
                         QStringLiteral("1") + QStringLiteral("00000001");
    // The check digit is worked out over the 43 digits and appended as the 44th. A key built for
    // another number is therefore consistent in itself and differs from the document in its
    // number, which lets a test provoke the number's mismatch without a second complaint.
    return base + DigitoModulo11(base, 9, false);
}

// What the cases add beside the browse's fixture.
const char *const cleanup =
    "DELETE FROM norva_ven.recepcao_produto WHERE id_recepcao_produto = 70;"
    "DELETE FROM norva_pec.propriedade_rural WHERE id_propriedade_rural IN (1, 2);"
    "DELETE FROM norva_ven.transportadora WHERE sequencial_transportadora = 5;"
    "DELETE FROM norva_rh.funcionario WHERE codigo_funcionario = 7;"
    "DELETE FROM norva_ven.entidade WHERE id_entidade IN (1130, 1140);"
    "DELETE FROM norva_ger.empenho WHERE codigo_empenho = 500;"
    "DELETE FROM norva_fis.conta_contabil WHERE codigo_conta_contabil = 1;"
    "DELETE FROM norva_fis.conta_contabil_objeto_custo WHERE codigo_conta_contabil = 1;"
    "DELETE FROM norva_ger.objeto_custo WHERE codigo_objeto_custo IN (61, 62);"
    "DELETE FROM norva_fis.filial WHERE codigo_empresa_filial = 1;"
    "DELETE FROM norva_fis.controle_timbrado WHERE id_controle_timbrado IN (8, 9, 10);"
    "DELETE FROM norva_mat.ordem_compra WHERE ano_ordem_compra = 2026 AND numero_ordem_compra = "
    "77;";

// Fixture of the table of checks. runTable holds the rows, runCase plays one of them in a chosen
// generation, and inHeader wraps the opening and leaving of the header around the steps of that
// row.
class MasterSave : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        m_fluxoEntrada = QStringLiteral("EN");
    }
    void TearDown() override
    {
        // The last row of a table leaves its helper rows behind, since runCase cleans up before a
        // row and not after it. They go here, before the base fixture winds down.
        tests::adminExec(QString::fromUtf8(cleanup));
        HeaderScreen::TearDown();
    }

    // The header seen as the state that its routines share: fields, import flags and controls by
    // name. form returns the same object for the same generation, seen as the form, so a change
    // made through one view is there in the other.
    header::HeaderContext *context(Generation g)
    {
        if (g == Generation::Unified)
            return e;
        return classic;
    }
    TF_DetailGrid2 *form(Generation g)
    {
        if (g == Generation::Unified)
            return e;
        return classic;
    }

    QString fingerprint(double key)
    {
        // Hashes the text of the whole row, so a change in any column gives another value. A
        // refusal can thus be checked against writes to columns that the row of the table does not
        // mention.
        return value(QStringLiteral("SELECT md5(CAST(n.* AS text)) FROM norva_mat.nota_entrada n "
                                    "WHERE sequencial_nota_entrada = %1")
                         .arg(key))
            .toString();
    }
    int count(const QString &where)
    {
        // The condition is appended to the statement as it stands. Callers join their own terms
        // with AND; an OR at the top level would need parentheses to keep its meaning beside them.
        return value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada WHERE ") + where)
            .toInt();
    }

    /// Opens document key in the header of generation, runs step inside it and leaves it.
    void inHeader(Generation g, double key, const std::function<void()> &step)
    {
        // The dataset of the browse is the one the header edits, so the cursor has to stand on the
        // document before AlteraRegistro is called with it.
        db::Query &q = m_data->notaEntrada();
        // A failing ASSERT leaves this function alone and not its caller: step is then not run,
        // and runCase still goes on to its checks after the header.
        ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), key));
        m_header->disableExistingDocumentControls();
        m_header->selectItemsTab();
        TF_DetailGrid2 *f = form(g);
        // AlteraRegistro does not return while the header is open, so the work is handed over as
        // steps that run during the modal display. The second step gets the header closed even if
        // the first one broke off early.
        duringModal([&] { f->AlteraRegistro(&q); }, {step, [&] {
                                                         if (!f->isShowingModal())
                                                             return;
                                                         if (q.state() == db::DataSetState::Edit ||
                                                             q.state() == db::DataSetState::Insert)
                                                             q.cancel();
                                                         // An accepted save may have closed the header
                                                         // already, hence the test above. After a refusal the
                                                         // row is still in edit, and it is cancelled first
                                                         // because leaving with changed data brings up the
                                                         // question whether to save, as the retry test
                                                         // further down has to answer.
                                                         click(f->B_Sair);
                                                     }});
    }

    // Plays one row from a fresh database state: reset, list, open, prepare, type, save, then
    // compare dialogs, dataset, screen and database. Most comparisons are EXPECTs, so one wrong
    // value still lets the others be reported.
    void runCase(Generation g, const Case &c)
    {
        SCOPED_TRACE(c.name);
        // The import context is reached through a free function and so outlives a row. Without the
        // reset, an import flag raised by an earlier row or test would change what the save asks
        // and refuses in this one.
        browse::importContext().clear();
        browsetest::loadFixture();
        // Runs after the fixture is loaded and before the row's own statements, because the rows
        // insert helper records under fixed keys (reception 70, commitment 500, entities 1130 and
        // 1140). A leftover of an earlier row would collide with them or satisfy a check that
        // should fail.
        tests::adminExec(QString::fromUtf8(cleanup));
        if (c.sql)
            tests::adminExec(QString::fromUtf8(c.sql));
        // Listing comes after the row's statements so that the dataset reads document 1 as they
        // left it; listed earlier, the header would open on the old values.
        listCompany(1, g);
        // Several rows update config_norva, for instance to switch on the unified chart of
        // accounts or to set the country code. A result set still open from an earlier row would
        // hold the earlier values.
        m_data->configNorva().close();
        // Taken after the row's own statements, so the comparison at the end measures what the
        // save changed and not the preparation.
        const QString before = fingerprint(1);
        // An empty classic member (written {} in the rows) means that both generations agree.
        // Where it is filled they differ: with two documents lacking a number, the unified header
        // asks and is answered No, while the classic one saves unasked.
        const Outcome o = g == Generation::Classic && c.classic ? *c.classic : c.unified;
        header::HeaderContext *h = context(g);
        TF_DetailGrid2 *f = form(g);
        db::Query &q = m_data->notaEntrada();
        inHeader(g, 1, [&] {
            header::HeaderFields &fields = h->fields();
            // With 1 the series must lie from 920 to 969. The rows sit on both edges, 919 and 970
            // refused, 920 and 969 stored, and "9A" gets a message of its own because it cannot be
            // compared as a number. The value 0 keeps this check away from the other rows, whose
            // series is "1".
            fields.vNFE_Produtor_Rural = 0;
            // Raised by the unifiedChart lambda in the rows on accounts and cost objects. In the
            // other rows 0 keeps the document's commitment from being looked up as an account of
            // the company.
            fields.plano_contas_unificado = 0;
            // The refusal for a missing cattle purchase order needs two things, this field and the
            // category's exige_ordem_compra_animais; the row that expects it sets both.
            fields.valida_ordem_compra_animais = false;
            // With 1 the due date of a contract's instalment is compared with the entry date. A
            // due date one day earlier is refused, one on the same day is accepted.
            fields.contrato_despesa = 0;
            // "N" is the state in which the save raises no objection to the key. The rows on the
            // tax authority's answer replace it with the status that they test.
            fields.ErroChaveAcessoSefaz = QStringLiteral("N");
            if (c.prepare)
                c.prepare(*h);
            if (c.edit) {
                // Found by object name, because the table serves two headers and the rows name
                // their edits as text.
                auto *edit = h->control<QWidget>(QLatin1String(c.edit));
                ASSERT_NE(edit, nullptr);
                retype(edit, QString::fromUtf8(c.typed));
                // An empty text gives no character to type, so the Delete key is sent to clear
                // what the edit still holds.
                if (!*c.typed)
                    QTest::keyClick(edit, Qt::Key_Delete);
            }
            // "&Grava" saves without running the close routine (itself a caller of this save).
            h->control<ui::SpeedButton>(QStringLiteral("b_conferir_nota"))->setEnabled(false);
            // The classic "&Grava" moves the focus to an enabled party code, and the data panel
            // left so computes the total again: the typed values reach the save as typed.
            if (g == Generation::Classic && c.edit &&
                QLatin1String(c.edit) != QLatin1String("DBEdit1"))
                h->control<ui::DBEdit>(QStringLiteral("DBEdit1"))->setEnabled(false);
            // Registered before the click because the dialog appears while the click is being
            // handled. The replacement touches just the two rows that carry the placeholder; their
            // reception lies two days ahead in the database, so the text cannot be a constant.
            if (o.message)
                dialogs().expectMessage(
                    o.kind, c.answer,
                    QString::fromUtf8(o.message).replace(
                        QStringLiteral("<recepção>"), // receptionLater's date
                        QDate::currentDate().addDays(2).toString(u"dd/MM/yyyy")));
            // The click returns when the save has ended and its dialogs are answered, so the lines
            // below look at the finished state.
            click(f->B_Grava);
            // A save posts the row; a refusal leaves it in edit with the header open.
            EXPECT_EQ(q.state() == db::DataSetState::Browse, o.saved);
            // Stands before the early return below, as the one row that uses it expects its save
            // to go through.
            if (c.rowField) {
                EXPECT_EQ(q.fieldByName(QLatin1String(c.rowField)).asString(),
                          QString::fromUtf8(c.rowText));
            }
            // What follows describes a refusal. After an accepted save the header may be closed,
            // and its focus and pages would say nothing.
            if (o.saved)
                return;
            EXPECT_TRUE(f->isShowingModal());
            if (c.edit) {
                // A refusal must not throw away what the user typed: the field still has to hold
                // it, even where it is the very value refused, such as the series "919" or the
                // total "-0,01".
                EXPECT_EQ(h->control<ui::DBEdit>(QLatin1String(c.edit))->field()->asString(),
                          QString::fromUtf8(c.typed));
            }
            if (o.focus) {
                // Asks the form for its own focus widget, which Qt keeps for a window even while
                // that window is not the active one. The check therefore does not depend on the
                // test window being in front.
                EXPECT_EQ(f->focusWidget() ? f->focusWidget()->objectName() : QString(),
                          QLatin1String(o.focus));
            }
            if (o.tab) {
                EXPECT_EQ(h->control<ui::PageControl>(QStringLiteral("PageControl1"))
                              ->activePage()
                              ->objectName(),
                          QLatin1String(o.tab));
            }
        });
        // A registered message that did not appear fails here, so a check that stopped firing
        // cannot pass unnoticed.
        dialogs().verifyAllShown();
        // Neither a save nor a refusal may leave a transaction open on the shared connection;
        // locks and half-written rows would otherwise carry over into the next row.
        EXPECT_FALSE(m_db->inTransaction());
        if (!o.saved) {
            // Covers the whole stored row, so a refusal that had already written some other column
            // is caught too.
            EXPECT_EQ(fingerprint(1), before);
        }
        const char *stored =
            g == Generation::Classic && c.classicStored ? c.classicStored : c.stored;
        // The condition is combined with the key of document 1, so the count is 1 if it holds and
        // 0 if not. A null stored skips this, which is enough for refusals because the fingerprint
        // already covers them.
        if (stored) {
            EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 1 AND ") +
                            QString::fromUtf8(stored)),
                      1)
                << stored;
        }
    }

    void runTable(Generation g);
};

// Document 1: company 1, supplier 10 (entity 1110, active), category 1 (active, open), model 55
// (not electronic unless a case says so), series "1", number 120, total 100.
const char *const electronic =
    "UPDATE norva_fis.modelo_documento_efd SET eletronico = 1 WHERE codigo = '55';"
    "INSERT INTO norva_mat.estado (uf, nome, codigo_orgao_sefaz) VALUES ('MS', 'MATO GROSSO DO "
    "SUL', 50) ON CONFLICT (uf) DO UPDATE SET codigo_orgao_sefaz = 50;"
    "UPDATE norva_mat.nota_entrada SET data_emissao = DATE '2026-12-01' WHERE "
    "sequencial_nota_entrada = 1;";

void MasterSave::runTable(Generation g)
{
    // Agrees with document 1 as the electronic statements leave it: code 50 for the state, an
    // emission date in December 2026 (2612), model 55, series 1 and number 120. A row can then
    // break one of these and meet just that complaint.
    const QString chave = chaveDocumento(120);
    // These strings are locals of runTable and the rows keep their c_str(), so they must be
    // declared before the table and stay unchanged while it runs. The text ends in a semicolon
    // because two of the strings below append another statement to it.
    const std::string validKey = std::string(electronic) +
                                 "UPDATE norva_mat.nota_entrada SET chave_acesso_nfe = '" +
                                 chave.toStdString() + "' WHERE sequencial_nota_entrada = 1;";
    // Removes the key that the fixture gives document 1. Model 55 is marked as electronic by the
    // same text; without that mark the save would clear a key itself rather than ask for one.
    const std::string noKey = std::string(electronic) +
                              "UPDATE norva_mat.nota_entrada SET chave_acesso_nfe = NULL WHERE "
                              "sequencial_nota_entrada = 1";
    // Starts from a valid key, so the refusal can only come from the state lookup: "XX" has no row
    // in estado. The next string covers the other half, a state that is registered but has no
    // authority code.
    const std::string unknownState =
        validKey + "UPDATE norva_mat.fornecedor SET uf = 'XX' WHERE codigo_fornecedor = 10";
    const std::string noAuthorityCode =
        validKey + "UPDATE norva_mat.estado SET codigo_orgao_sefaz = NULL WHERE uf = 'MS'";
    // A physical reception of document 1 two days after its entry.
    const char *const receptionLater =
        "UPDATE norva_mat.categoria_nota_entrada SET possui_recepcao_fisica = 1 WHERE "
        "sequencial_categoria_entrada = 1;"
        "INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, "
        "numero_nota_entrada, serie, id_entidade, tipo_documento, data_recepcao) VALUES (70, 1, "
        "120, '1', 1110, 'N', current_date + 2)";
    // The order is issued today and the document five days ago. The link row in
    // ordem_compra_entregue ties the two together, and the category flag makes the save compare
    // their dates.
    const char *const orderIssuedLater =
        "UPDATE norva_mat.categoria_nota_entrada SET validar_emissao_ordem_compra = 1 WHERE "
        "sequencial_categoria_entrada = 1;"
        "UPDATE norva_mat.nota_entrada SET data_emissao = current_date - 5 WHERE "
        "sequencial_nota_entrada = 1;"
        "INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, "
        "data_emissao) VALUES (2026, 77, current_date);"
        "INSERT INTO norva_mat.ordem_compra_entregue (sequencial_ordem_compra, "
        "sequencial_nota_entrada, ano_ordem_compra, numero_ordem_compra) VALUES (9, 1, 2026, 77)";
    // The same data with the category's flag turned back to 0, so the pair of rows differs in that
    // flag alone. The text begins with a semicolon because orderIssuedLater ends without one.
    const std::string orderNotAsked =
        std::string(orderIssuedLater) +
        ";UPDATE norva_mat.categoria_nota_entrada SET validar_emissao_ordem_compra = 0 WHERE "
        "sequencial_categoria_entrada = 1";
    const auto unifiedChart = [](header::HeaderContext &h) {
        // Needed as well as the update of config_norva in those rows, since runCase sets the field
        // back to 0 once the header shows.
        h.fields().plano_contas_unificado = 1;
    };
    // Rows that expect a save mostly type 150 into DBEdit10, whose stored total is 100: the new
    // total in the database proves the write, and without an edit there might be nothing to write.
    // Rows on a limit come in pairs, one value on either side. The order of the rows does not
    // matter, as runCase resets the database for each.
    const Case cases[] = {
        {"accounting-API document",
         "UPDATE norva_mat.nota_entrada SET importacao_quintara_api = current_date WHERE "
         "sequencial_nota_entrada = 1",
         nullptr,
         nullptr,
         nullptr,
         refused(Error, "Esse Documento foi importado pela API Contábil e não pode ser Reaberto! "
                        "Para manutenção utilizar o cadastro de Manutenção Nota Entrada! "),
         {},
         nullptr},
        {"key cancelled at the tax authority",
         nullptr,
         [](header::HeaderContext &h) {
             // The status is copied into the message together with the document's key, so the
             // expected text names both; the key there is the one the fixture stores.
             h.fields().ErroChaveAcessoSefaz = QStringLiteral("CANCELADA");
         },
         nullptr,
         nullptr,
         refused(Error, "Não é permitido gravar essa Nota com a Chave de acesso "
                        "50261212345678000195550010000001201000000010 pois ela se encontra com a "
                        "situação CANCELADA, na SEFAZ! Por favor,verifique! "),
         {},
         nullptr},
        {"key not found at the tax authority",
         nullptr,
         [](header::HeaderContext &h) {
             // The blank at the end belongs to the value. It shows up in the expected message as a
             // space before the comma, and a trimmed status would no longer match.
             h.fields().ErroChaveAcessoSefaz = QStringLiteral("NÃO LOCALIZADA ");
         },
         nullptr,
         nullptr,
         refused(Error, "Não é permitido gravar essa Nota com a Chave de acesso "
                        "50261212345678000195550010000001201000000010 pois ela se encontra com a "
                        "situação NÃO LOCALIZADA , na SEFAZ! Por favor,verifique! "),
         {},
         nullptr},
        {"denied key accepted",
         nullptr,
         [](header::HeaderContext &h) {
             // A denied key, unlike a cancelled or missing one, does not stop the save. The typed
             // total of 150 reaching the database shows that the save went all the way.
             h.fields().ErroChaveAcessoSefaz = QStringLiteral("DENEGADA");
         },
         "DBEdit10",
         "150",
         saved(),
         {},
         "valor_total = 150"},
        {"producer series 919",
         nullptr,
         [](header::HeaderContext &h) { h.fields().vNFE_Produtor_Rural = 1; },
         "DBEdit3",
         "919",
         refused(Error, "Série de NF-e Produtor Rural fora do invervalo permitido (920 a 969)! Por "
                        "favor, verifique configuração nos Parametros Comerciais, aba "
                        "Faturamento!"),
         {},
         nullptr},
        {"producer series 970",
         nullptr,
         [](header::HeaderContext &h) { h.fields().vNFE_Produtor_Rural = 1; },
         "DBEdit3",
         "970",
         refused(Error,
                 "Série de NF-e Produtor Rural fora do invervalo permitido (920 a 969)! Por favor, "
                 "verifique configuração nos Parametros Comerciais, aba Faturamento!"),
         {},
         nullptr},
        {"producer series 920",
         nullptr,
         [](header::HeaderContext &h) { h.fields().vNFE_Produtor_Rural = 1; },
         "DBEdit3",
         "920",
         saved(),
         {},
         "serie = '920'"},
        {"producer series 969",
         nullptr,
         [](header::HeaderContext &h) { h.fields().vNFE_Produtor_Rural = 1; },
         "DBEdit3",
         "969",
         saved(),
         {},
         "serie = '969'"},
        {"producer series that is no number",
         nullptr,
         [](header::HeaderContext &h) { h.fields().vNFE_Produtor_Rural = 1; },
         "DBEdit3",
         "9A",
         refused(Error, "A série \"9A\" da NF-e de Produtor Rural não é um número; informe uma "
                        "série numérica entre 920 e 969."),
         {},
         nullptr},
        {"party emptied",
         nullptr,
         nullptr,
         "DBEdit1",
         "",
         refused(Error, "Informe o Fornecedor para prosseguir com o cadastro da Nota de Entrada"),
         {},
         nullptr},
        {"party emptied while an import closes the document", nullptr,
         [](header::HeaderContext &h) { h.importacao().FechamentoViaImportacao = true; }, "DBEdit1",
         "", refused(Error, "Fornecedor inexistente ou inativo!"),
         refused(Error, "Informe o Fornecedor para prosseguir com o cadastro da Nota de Entrada"),
         nullptr},
        {"same document but the species' letter case, answered No",
         "UPDATE norva_mat.nota_entrada SET especie = 'NFE' WHERE sequencial_nota_entrada = 1;"
         "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
         "nota_entrada, serie, especie, origem, codigo_fornecedor, sequencial_categoria_entrada, "
         "codigo_indice) VALUES (30, 1, 120, '1', 'nfe', 'M', 10, 1, 1)",
         nullptr,
         "DBEdit10",
         "150",
         refused(Confirmation, "Já existe uma Nota Fiscal lançada com os dados informados, "
                               "divergindo apenas caracteres em maiúsculo ou minúsculo no campo "
                               "\"Espécie\".\rDeseja realmente gravar essa Nota Fiscal?"),
         {},
         "valor_total = 100",
         ui::ModalResult::No},
        {"same document, answered Yes",
         "UPDATE norva_mat.nota_entrada SET especie = 'NFE' WHERE sequencial_nota_entrada = 1;"
         "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
         "nota_entrada, serie, especie, origem, codigo_fornecedor, sequencial_categoria_entrada, "
         "codigo_indice) VALUES (30, 1, 120, '1', 'NFe', 'M', 10, 1, 1)",
         nullptr,
         "DBEdit10",
         "150",
         savedAfter(Confirmation, "Já existe uma Nota Fiscal lançada com os dados informados, "
                                  "divergindo apenas caracteres em maiúsculo ou minúsculo no campo "
                                  "\"Espécie\".\rDeseja realmente gravar essa Nota Fiscal?"),
         {},
         "valor_total = 150",
         ui::ModalResult::Yes},
        {"another rural property is another document",
         "UPDATE norva_mat.nota_entrada SET especie = 'NFE', id_propriedade_rural = 1 WHERE "
         "sequencial_nota_entrada = 1;"
         // The supplier's own properties (the header drops a property its party does not have).
         "INSERT INTO norva_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao) "
         "VALUES (1, 1110, 'FAZENDA UM'), (2, 1110, 'FAZENDA DOIS');"
         "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
         "nota_entrada, serie, especie, origem, codigo_fornecedor, sequencial_categoria_entrada, "
         "codigo_indice, id_propriedade_rural) VALUES (30, 1, 120, '1', 'nfe', 'M', 10, 1, 1, 2)",
         nullptr,
         "DBEdit10",
         "150",
         saved(),
         {},
         "valor_total = 150"},
        {"both without a number: the same document only where a missing number counts as 0",
         "UPDATE norva_mat.nota_entrada SET especie = 'NFE', nota_entrada = NULL WHERE "
         "sequencial_nota_entrada = 1;"
         "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
         "nota_entrada, serie, especie, origem, codigo_fornecedor, sequencial_categoria_entrada, "
         "codigo_indice) VALUES (30, 1, NULL, '1', 'nfe', 'M', 10, 1, 1)",
         nullptr, "DBEdit10", "150",
         refused(Confirmation, "Já existe uma Nota Fiscal lançada com os dados informados, "
                               "divergindo apenas caracteres em maiúsculo ou minúsculo no campo "
                               "\"Espécie\".\rDeseja realmente gravar essa Nota Fiscal?"),
         saved(), nullptr, ui::ModalResult::No},
        {"inactive supplier",
         "UPDATE norva_ven.entidade SET ativa = '0' WHERE id_entidade = 1110",
         nullptr,
         nullptr,
         nullptr,
         refused(Error, "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o "
                        "Cadastro de Entidades! "),
         {},
         nullptr},
        {"supplier without an entity",
         "UPDATE norva_mat.fornecedor SET id_entidade = NULL WHERE codigo_fornecedor = 10",
         nullptr,
         nullptr,
         nullptr,
         refused(Error, "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o "
                        "Cadastro de Entidades! "),
         {},
         nullptr},
        {"inactive carrier",
         "INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa) VALUES (130, "
         "1130, 'TRANSPORTES', '0');"
         "INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, "
         "id_entidade) VALUES (5, 'TRANSPORTES', 1130);"
         "UPDATE norva_mat.nota_entrada SET sequencial_transportadora = 5 WHERE "
         "sequencial_nota_entrada = 1",
         nullptr,
         nullptr,
         nullptr,
         refused(Error, "Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar "
                        "o Cadastro de Entidades! "),
         {},
         nullptr},
        {"inactive requester",
         "INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa) VALUES (140, "
         "1140, 'SOLICITANTE', '0');"
         "INSERT INTO norva_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES (7, "
         "'SOLICITANTE', 1140);"
         "UPDATE norva_mat.nota_entrada SET codigo_funcionario = 7 WHERE "
         "sequencial_nota_entrada = 1",
         nullptr,
         nullptr,
         nullptr,
         refused(Error, "Atenção! Esse Solicitante encontra-se inativado no Sistema. Verificar o "
                        "Cadastro de Entidades! "),
         {},
         nullptr},
        {"model missing",
         "UPDATE norva_mat.nota_entrada SET id_modelo_documento_efd = NULL WHERE "
         "sequencial_nota_entrada = 1",
         nullptr, nullptr, nullptr,
         refused(Error, "É necessário informar o Modelo do Documento na Aba Dados! ",
                 "DBEdtModeloDocumento", "TabSheetItens"),
         refused(Error, "É necessário informar o Modelo do Documento na Aba Dados! ",
                 "DBEdtModeloDocumento", "TabSheetDados"),
         nullptr},
        {"supplier not active",
         "UPDATE norva_mat.fornecedor SET situacao = 'I' WHERE codigo_fornecedor = 10",
         nullptr,
         nullptr,
         nullptr,
         refused(Error, "Fornecedor inexistente ou inativo!", "DBEdit1"),
         {},
         nullptr},
        {"the supplier's DIFAL form goes into the row",
         "UPDATE norva_mat.fornecedor SET forma_calculo_difal = 'D' WHERE codigo_fornecedor = 10;"
         "UPDATE norva_mat.nota_entrada SET codigo_fornecedor = 11 WHERE sequencial_nota_entrada = "
         "1",
         nullptr,
         "DBEdit1",
         "10",
         saved(),
         {},
         "codigo_fornecedor = 10",
         ui::ModalResult::Ok,
         nullptr,
         "FORMA_CALCULO_DIFAL",
         "D"},
        {"electronic model without a key", noKey.c_str(), nullptr, nullptr, nullptr,
         refused(Warning,
                 "Para o Modelo de Documento Digitado é Obrigatório Informar a Chave de "
                 "Acesso!",
                 "DBEdit_ChaveAcessoNFe"),
         refused(Warning,
                 "Para o Modelo de Documento Digitado é Obrigatório Informar a Chave de Acesso!",
                 "DBEdit_ChaveAcessoNFe", "TabSheetDados"),
         nullptr},
        {"electronic model with a series that is no number", validKey.c_str(), nullptr, "DBEdit3",
         "A",
         refused(Warning,
                 "Para Documento Eletrônico é Permitido Apenas Série Numérica, Por Favor "
                 "Verifique!",
                 "DBEdit3"),
         refused(
             Warning,
             "Para Documento Eletrônico é Permitido Apenas Série Numérica, Por Favor Verifique!",
             "DBEdit3", "TabSheetDados"),
         nullptr},
        {"state of the supplier not registered",
         unknownState.c_str(),
         nullptr,
         nullptr,
         nullptr,
         refused(Warning, "Estado (XX) Informado no Cadastro do fornecedor, Não Informado no "
                          "Cadastro de Estado, Por Favor Verifique o Cadastro!"),
         {},
         nullptr},
        {"state without its tax authority's code",
         noAuthorityCode.c_str(),
         nullptr,
         nullptr,
         nullptr,
         refused(Warning, "É Necessário informar o Código do Orgão Sefaz para o Estado MS, Esse "
                          "Código deve ser informado no Cadastro de estado!"),
         {},
         nullptr},
        {"key of another series", validKey.c_str(), nullptr, "DBEdit3", "2",
         refused(Warning,
                 "Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n   Série "
                 "inválida\r\nPor Favor Corrija a Informação e Tente Novamente!",
                 "DBEdit_ChaveAcessoNFe"),
         refused(Warning,
                 "Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n   Série "
                 "inválida\r\nPor Favor Corrija a Informação e Tente Novamente!",
                 "DBEdit_ChaveAcessoNFe", "TabSheetDados"),
         nullptr},
        {"key matching the document",
         validKey.c_str(),
         nullptr,
         "DBEdit10",
         "150",
         saved(),
         {},
         "valor_total = 150 AND chave_acesso_nfe IS NOT NULL"},
        {"a model that is not electronic clears the key",
         nullptr,
         nullptr,
         "DBEdit10",
         "150,00",
         saved(),
         {},
         "valor_total = 150 AND chave_acesso_nfe IS NULL"},
        {"complement number equal to its own",
         "UPDATE norva_mat.nota_entrada SET nota_complemento = 120, serie_complemento = '1' "
         "WHERE sequencial_nota_entrada = 1;"
         // Only a complement category keeps an origin on the row.
         "UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 1 WHERE "
         "sequencial_categoria_entrada = 1",
         nullptr,
         nullptr,
         nullptr,
         refused(Warning, "O N° da NF(120/1) não pode ser igual ao N° da NF Complementar(120/1)"),
         {},
         nullptr},
        {"purchase order issued after the document, where the category asks",
         orderIssuedLater,
         nullptr,
         "DBEdit10",
         "150",
         refused(Error, "ATENÇÃO: Há orden(s) de compra(s) com a emissão maior que a emissão da "
                        "nota !"),
         {},
         nullptr},
        {"purchase order issued after the document, in a category that does not ask",
         orderNotAsked.c_str(),
         nullptr,
         "DBEdit10",
         "150",
         saved(),
         {},
         "valor_total = 150"},
        {"reception of a document whose category moves no stock",
         "UPDATE norva_mat.categoria_nota_entrada SET atualiza_estoque_entrada = 'N' WHERE "
         "sequencial_categoria_entrada = 1;"
         "INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, "
         "numero_nota_entrada, serie, id_entidade, tipo_documento, data_recepcao) VALUES (70, 1, "
         "120, '1', 1110, 'N', current_date)",
         nullptr,
         nullptr,
         nullptr,
         refused(Error, "A categoria usada é do tipo \"não atualiza estoque entrada\", porém "
                        "existe recepção para esta nota.\rNão é possível gravar a nota."),
         {},
         nullptr},
        {"reception not linked though the category asks for it",
         "UPDATE norva_mat.categoria_nota_entrada SET atualiza_estoque_entrada = 'S', "
         "solicita_numero_recepcao = 1 WHERE sequencial_categoria_entrada = 1;"
         "INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, "
         "numero_nota_entrada, serie, id_entidade, tipo_documento, data_recepcao) VALUES (70, 1, "
         "120, '1', 1110, 'N', current_date)",
         nullptr,
         nullptr,
         nullptr,
         refused(Error, "Não existe recepção para esta nota. É necessário recepcionar a "
                        "mercadoria."),
         {},
         nullptr},
        {"reception required and none",
         "UPDATE norva_mat.categoria_nota_entrada SET atualiza_estoque_entrada = 'S', "
         "solicita_numero_recepcao = 1 WHERE sequencial_categoria_entrada = 1",
         nullptr,
         nullptr,
         nullptr,
         refused(Error, "A categoria usada esta marcada que Solicita Recepção , porém não existe "
                        "recepção para esta nota.\rInforme uma Recepção!"),
         {},
         nullptr},
        {"commitment that is no account of the company",
         "UPDATE norva.config_norva SET plano_contas_unificado = 1;"
         "INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, "
         "tipo_empenho_financeiro) VALUES (500, 'DESPESAS', 1, 1);"
         "INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, "
         "possui_centro_custo) VALUES (1, 3, 500, 0);"
         "UPDATE norva_mat.nota_entrada SET codigo_empenho = 500 WHERE "
         "sequencial_nota_entrada = 1",
         unifiedChart,
         nullptr,
         nullptr,
         refused(Error, "Conta Contábil inválida, não pertencente á empresa ou não visível no "
                        "Módulo Financeiro! É necessário configurá-la no cadastro de Plano de "
                        "Contas! "),
         {},
         nullptr},
        {"cost object not linked to the account",
         "UPDATE norva.config_norva SET plano_contas_unificado = 1;"
         "INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, "
         "tipo_empenho_financeiro) VALUES (500, 'DESPESAS', 1, 1);"
         "INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, "
         "possui_centro_custo) VALUES (1, 1, 500, 1);"
         "INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES (61, "
         "'ABATE', 1), (62, 'DESOSSA', 1);"
         "INSERT INTO norva_fis.conta_contabil_objeto_custo VALUES (1, 61), (1, 62);"
         "UPDATE norva_mat.nota_entrada SET codigo_empenho = 500, codigo_objeto_custo = 63 WHERE "
         "sequencial_nota_entrada = 1",
         unifiedChart,
         nullptr,
         nullptr,
         refused(Error, "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela "
                        "de Rateio! "),
         {},
         nullptr},
        {"a branch's document reads the head company's account and its cost objects",
         "UPDATE norva.config_norva SET plano_contas_unificado = 1;"
         "INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, "
         "tipo_empenho_financeiro) VALUES (500, 'DESPESAS', 1, 1);"
         "INSERT INTO norva_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (3, 1);"
         "INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, "
         "possui_centro_custo) VALUES (1, 3, 500, 1);"
         "INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES (61, "
         "'ABATE', 1), (62, 'DESOSSA', 1);"
         "INSERT INTO norva_fis.conta_contabil_objeto_custo VALUES (1, 61), (1, 64);"
         "UPDATE norva_mat.nota_entrada SET codigo_empenho = 500, codigo_objeto_custo = 62 WHERE "
         "sequencial_nota_entrada = 1",
         unifiedChart,
         nullptr,
         nullptr,
         refused(Error, "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela "
                        "de Rateio! "),
         {},
         nullptr},
        {"an account without cost centre clears the cost object",
         "UPDATE norva.config_norva SET plano_contas_unificado = 1;"
         "INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, "
         "tipo_empenho_financeiro) VALUES (500, 'DESPESAS', 1, 1);"
         "INSERT INTO norva_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (3, 1);"
         "INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, "
         "possui_centro_custo) VALUES (1, 3, 500, 0);"
         "INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES (61, "
         "'ABATE', 1);"
         "UPDATE norva_mat.nota_entrada SET codigo_empenho = 500, codigo_objeto_custo = 61 WHERE "
         "sequencial_nota_entrada = 1",
         unifiedChart,
         "DBEdit10",
         "150",
         saved(),
         {},
         "valor_total = 150 AND codigo_objeto_custo IS NULL"},
        {"an account with one cost object puts it on the document",
         "UPDATE norva.config_norva SET plano_contas_unificado = 1;"
         "INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, "
         "tipo_empenho_financeiro) VALUES (500, 'DESPESAS', 1, 1);"
         "INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, "
         "possui_centro_custo) VALUES (1, 1, 500, 1);"
         "INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES (61, "
         "'ABATE', 1);"
         "INSERT INTO norva_fis.conta_contabil_objeto_custo VALUES (1, 61);"
         "UPDATE norva_mat.nota_entrada SET codigo_empenho = 500, codigo_objeto_custo = NULL "
         "WHERE sequencial_nota_entrada = 1",
         unifiedChart,
         "DBEdit10",
         "150",
         saved(),
         {},
         "valor_total = 150 AND codigo_objeto_custo = 61"},
        {"own NF-e cancelled: both headers read it and the document follows",
         "INSERT INTO norva_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota, emitente, situacao) "
         "VALUES (2, 1, 0, 'C');"
         "UPDATE norva_mat.nota_entrada SET id_nota_fiscal = 2 WHERE sequencial_nota_entrada = 1",
         nullptr,
         "DBEdit10",
         "150",
         saved(),
         {},
         "valor_total = 150 AND situacao = 'C'"},
        {"closed return complement whose origin does not exist",
         "UPDATE norva_mat.categoria_nota_entrada SET devolucao = 1, nota_complemento = 1 WHERE "
         "sequencial_categoria_entrada = 1;"
         "UPDATE norva_mat.nota_entrada SET situacao = 'F', codigo_cliente = 20, "
         "nota_complemento = 999, serie_complemento = '1' WHERE sequencial_nota_entrada = 1",
         nullptr,
         nullptr,
         nullptr,
         refused(Warning, "A categoria Informada (Compra) é do tipo \"Nota de Complemento\" e "
                          "necessita da NF de Origem. \rA NF informada (999-1) não existe."),
         {},
         nullptr},
        {"cattle purchase order required",
         "UPDATE norva_mat.categoria_nota_entrada SET exige_ordem_compra_animais = 1 WHERE "
         "sequencial_categoria_entrada = 1",
         [](header::HeaderContext &h) { h.fields().valida_ordem_compra_animais = true; },
         nullptr,
         nullptr,
         refused(Error, "A Categoria informada exige que seja informada ao menos uma ordem de "
                        "compra de animais!!"),
         {},
         nullptr},
        {"negative total",
         nullptr,
         nullptr,
         "DBEdit10",
         "-0,01",
         refused(Warning, "O valor total não pode ser negativo! Por favor, verifique se já foi "
                          "informado o valor total dos Produtos ou dos Serviços ou se o valor do "
                          "desconto não está deixando o total da nota com valor Negativo!"),
         {},
         nullptr},
        {"total of zero", nullptr, nullptr, "DBEdit10", "0,00", saved(), {}, "valor_total = 0"},
        {"stamped paper of another supplier",
         "UPDATE norva.config_norva SET codigo_pais_empresa = 5860;"
         "INSERT INTO norva_fis.controle_timbrado (id_controle_timbrado, numero_timbrado, "
         "data_validade, codigo_fornecedor) VALUES (8, '12345', current_date + 30, 11);"
         "UPDATE norva_mat.nota_entrada SET id_controle_timbrado = 8 WHERE "
         "sequencial_nota_entrada = 1",
         nullptr,
         nullptr,
         nullptr,
         refused(Error, "Número Timbrado inválido ou não cadastrado! Por favor, verifique!"),
         {},
         nullptr},
        {"the supplier's stamped paper of the earliest validity goes into the row",
         "UPDATE norva.config_norva SET codigo_pais_empresa = 5860;"
         "INSERT INTO norva_fis.controle_timbrado (id_controle_timbrado, numero_timbrado, "
         "data_validade, codigo_fornecedor) VALUES (8, '12345', current_date + 30, 11), (9, "
         "'12345', current_date + 90, 10), (10, '12345', current_date + 60, 10);"
         "UPDATE norva_mat.nota_entrada SET id_controle_timbrado = 8 WHERE "
         "sequencial_nota_entrada = 1",
         nullptr,
         "DBEdit10",
         "150",
         saved(),
         {},
         "id_controle_timbrado = 10"},
        {"contract instalment due before the entry",
         "UPDATE norva_mat.nota_entrada SET id_contrato = 1, vencimento_parcela = data_entrada - 1 "
         "WHERE sequencial_nota_entrada = 1",
         [](header::HeaderContext &h) { h.fields().contrato_despesa = 1; },
         nullptr,
         nullptr,
         refused(Error, "Atenção! A data de entrada da nota não pode ser maior que a data de "
                        "vencimento da parcela do título do contrato!"),
         {},
         nullptr},
        {"contract instalment due on the entry",
         "UPDATE norva_mat.nota_entrada SET id_contrato = 1, vencimento_parcela = data_entrada "
         "WHERE sequencial_nota_entrada = 1",
         [](header::HeaderContext &h) { h.fields().contrato_despesa = 1; },
         "DBEdit10",
         "150",
         saved(),
         {},
         "valor_total = 150"},
        {"category deactivated after the document was stored",
         "UPDATE norva_mat.categoria_nota_entrada SET ativa = 0 WHERE "
         "sequencial_categoria_entrada = 1",
         nullptr,
         nullptr,
         nullptr,
         refused(Error, "Usuário não possui permissão para a Categoria escolhida! Por favor, "
                        "verifique!"),
         {},
         nullptr},
        {"emission after the physical reception",
         "UPDATE norva_mat.categoria_nota_entrada SET possui_recepcao_fisica = 1 WHERE "
         "sequencial_categoria_entrada = 1;"
         "UPDATE norva_mat.nota_entrada SET data_emissao = data_entrada WHERE "
         "sequencial_nota_entrada = 1;"
         "INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, "
         "numero_nota_entrada, serie, id_entidade, tipo_documento, data_recepcao) VALUES (70, 1, "
         "120, '1', 1110, 'N', DATE '2020-03-04')",
         nullptr,
         nullptr,
         nullptr,
         refused(Warning,
                 "Atenção! Existem problemas com a Data Emissão e Entrada da Nota. A Data Emissão "
                 "da Nota está maior que a Data da Recepção Física das mercadorias! Recepção "
                 "Física no. 70 feita na data: 04/03/2020! Verifique!"),
         {},
         nullptr},
        {"entry date other than the reception's, kept",
         receptionLater,
         nullptr,
         nullptr,
         nullptr,
         refused(Information, "Atenção! A Data Entrada da Nota está diferente da Data da Recepção "
                              "Física das mercadorias! Recepção Física no. 70 feita na data: "
                              "<recepção>! Deseja atualizar a Data Entrada da Nota? (S/N)"),
         {},
         nullptr,
         ui::ModalResult::No},
        {"entry date replaced by the reception's",
         receptionLater,
         nullptr,
         nullptr,
         nullptr,
         savedAfter(Information,
                    "Atenção! A Data Entrada da Nota está diferente da Data da Recepção Física das "
                    "mercadorias! Recepção Física no. 70 feita na data: <recepção>! Deseja "
                    "atualizar a Data Entrada da Nota? (S/N)"),
         {},
         "data_entrada = current_date + 2",
         ui::ModalResult::Yes},
    };
    for (const Case &c : cases)
        runCase(g, c);
}

// Each generation gets a test of its own over the same table, so a rule that differs between the
// headers shows as one failing test and not as a mixture.
TEST_F(MasterSave, EveryCheckOfTheUnifiedHeader)
{
    runTable(Generation::Unified);
}

TEST_F(MasterSave, EveryCheckOfTheClassicHeader)
{
    runTable(Generation::Classic);
}

} // namespace

namespace {

using namespace ui::test;
using browse::Generation;

/// Another user's session inserting documents: its insert waits (until its statement time-out)
/// while a save holds the exclusive lock of the document tables.
class OtherSession
{
public:
    // A connection separate from the one the header saves on. Within the same session the lock
    // would not hold anything up, because a session does not wait for its own locks.
    OtherSession() : m_db(tests::openDatabase({}, QStringLiteral("Outra")))
    {
        // The wait must be bounded. insertWaits is called from inside the save, in the same
        // thread, so the save cannot go on to release its lock until the insert returns; without
        // the limit both would stand still.
        m_db->exec(QStringLiteral("SET statement_timeout = '300ms'"));
    }
    // Probes the lock with a real insert. False means that the row went in and nothing held the
    // table; true means that the statement was cut off after 300 ms of waiting.
    bool insertWaits()
    {
        try {
            // The key moves on with each attempt, whether or not the insert succeeded, so a later
            // probe cannot fail on a duplicate key and be taken for a lock.
            m_db->exec(QStringLiteral("INSERT INTO norva_mat.nota_entrada "
                                      "(sequencial_nota_entrada, codigo_empresa) VALUES (:k, 1)"),
                       {{QStringLiteral("k"), m_next++}});
            return false;
        } catch (const db::Error &error) {
            // 57014 is PostgreSQL's code for a cancelled statement, which a statement time-out
            // raises. Another error, such as a broken constraint, fails the test here instead of
            // passing as a wait.
            EXPECT_EQ(error.sqlState(), QStringLiteral("57014")) << error.message().toStdString();
            return true;
        }
    }

private:
    std::unique_ptr<db::Database> m_db;
    // Starts well above the keys that the tests assign by hand, so the probe's rows do not meet
    // them.
    double m_next = 5000;
};

// Fixture of the scenarios that do not fit a table row: new documents, saves with the header off
// screen, retries and second sessions. Its helpers type into the unified header; the classic one
// is driven directly by the one test that needs it.
class MasterSaveRuns : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        // The helper rows of the table tests are removed here as well, so a run of this fixture
        // does not depend on how an earlier test ended.
        tests::adminExec(QString::fromUtf8(cleanup));
        m_fluxoEntrada = QStringLiteral("EN");
    }
    int count(const QString &where)
    {
        return value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada WHERE ") + where)
            .toInt();
    }
    /// "&Novo" on the unified header: steps typed into the new row, then "&Grava".
    void typeNew(const std::function<void()> &typing)
    {
        m_header->enableNewDocumentControls();
        // NovoRegistro blocks while the header is open, so typing and saving run as steps inside
        // it. A message that the save should raise has to be registered by the caller before this
        // call.
        duringModal([&] { e->NovoRegistro(&m_data->notaEntrada()); },
                    {[&] {
                         typing();
                         click(e->B_Grava);
                     },
                     [&] {
                         if (!e->isShowingModal())
                             return;
                         // Reached when the save was refused and the header is still open. The new
                         // row is dropped before the exit button is clicked, so that leaving does
                         // not ask whether to save it.
                         m_data->notaEntrada().cancel();
                         click(e->B_Sair);
                     }});
    }
    // Fills in what a new document needs. The category comes first because the party edit serves
    // both kinds: with the return category 4 the code typed into DBEdit1 is stored as
    // codigo_cliente, with a purchase it is a supplier. The number typed is kept for a purchase
    // and replaced for an own-issued document.
    void typeDocument(const char *categoria, const char *numero, const char *parte = "10")
    {
        typeInto(e->DBEdit28, QString::fromLatin1(categoria));
        typeInto(e->DBEdit1, QString::fromLatin1(parte));
        typeInto(e->DBEdit4, QString::fromLatin1(numero));
        typeInto(e->DBEdit3, QStringLiteral("1"));
        typeInto(e->DBEdtModeloDocumento, QStringLiteral("55"));
        // The date is typed as eight digits without separators, day first, as a user would key it
        // in.
        typeInto(e->dbDataEmissao, QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
    }
};

// An import saves the document it wrote with the header off screen: a key that does not match is
// only warned of and the document is stored by the unified header; the classic header always
// refuses it (on screen the unified one refuses it too, in the table of checks).
TEST_F(MasterSaveRuns, KeyMismatchOnlyWarnsInAnImportRunOfTheUnifiedHeader)
{
    // The key is built for number 121 while the document is number 120. State, month, model and
    // series agree, so the message lists the number as the one difference.
    tests::adminExec(QString::fromUtf8(electronic) +
                     QStringLiteral("UPDATE norva_mat.nota_entrada SET chave_acesso_nfe = '%1' "
                                    "WHERE sequencial_nota_entrada = 1")
                         .arg(chaveDocumento(121)));
    listCompany(1);
    db::Query &q = m_data->notaEntrada();
    ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    // This flag is what makes the difference here: with it the unified header warns and goes on.
    // On screen, without it, a key that disagrees is refused.
    browse::importContext().FechamentoViaImportacao = true;
    // The row is edited through the dataset and not through the header, as nothing is on screen to
    // type into.
    q.edit();
    q.fieldByName(QStringLiteral("VALOR_TOTAL")).setAsFloat(150);
    dialogs().expectMessage(
        ui::MessageKind::Warning, ui::ModalResult::Ok,
        QStringLiteral("Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n   "
                       "Número inválido\r\nPor Favor Corrija a Informação e Tente Novamente!"));
    ASSERT_FALSE(e->isVisible());
    // Called directly, since there is no button to click. A refusal would leave as db::Abort and
    // fail the test, so returning normally is part of what is checked.
    e->gravaDocumento();
    // The total went from 100 to 150 in spite of the warning, so the document was really written
    // and not just let past the check.
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 1 AND valor_total = 150")), 1);
}

TEST_F(MasterSaveRuns, KeyMismatchStopsAnUnattendedSaveOfTheClassicHeader)
{
    tests::adminExec(QString::fromUtf8(electronic) +
                     QStringLiteral("UPDATE norva_mat.nota_entrada SET chave_acesso_nfe = '%1' "
                                    "WHERE sequencial_nota_entrada = 1")
                         .arg(chaveDocumento(121)));
    listCompany(1, Generation::Classic);
    db::Query &q = m_data->notaEntrada();
    ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    q.edit();
    q.fieldByName(QStringLiteral("VALOR_TOTAL")).setAsFloat(150);
    dialogs().expectMessage(
        ui::MessageKind::Warning, ui::ModalResult::Ok,
        QStringLiteral("Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n   "
                       "Número inválido\r\nPor Favor Corrija a Informação e Tente Novamente!"));
    ASSERT_FALSE(classic->isVisible());
    // A refusal leaves gravaDocumento as db::Abort once the message has been shown. Whoever calls
    // the save without the button has to expect that exception and treat the document as not
    // stored.
    EXPECT_THROW(classic->gravaDocumento(), db::Abort);
    EXPECT_EQ(count(QStringLiteral("sequencial_nota_entrada = 1 AND valor_total = 100")), 1);
    // The page with the key is brought to the front even though the header is not visible.
    EXPECT_EQ(classic->PageControl1->activePage(), classic->TabSheetDados);
    // The refused row is still in edit with its total of 150; it is dropped so that no pending
    // change is left on the dataset.
    q.cancel();
}

// A new document the firm issues itself, in production, locks both document tables inside its
// save: another session's insert waits until the save ends (seen as its statement time-out).
TEST_F(MasterSaveRuns, NewOwnIssuedDocumentLocksTheDocumentTablesUntilItsSaveEnds)
{
    // Category 4 makes a document own-issued: it is a return (devolucao) that prints its own note
    // (imprime_nota_devolucao). The user permission is switched off so that this check does not
    // get in the way.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, "
        "utiliza_permissao_usuario, devolucao, imprime_nota_devolucao, ativa) VALUES (4, "
        "'Devolução', 0, 1, 1, 1)"));
    listCompany(1);
    OtherSession other;
    // The first row meets the three conditions for the lock: the firm uses NF-e, the environment
    // is 1, and the category issues its own note. The other rows change one of the three, so a
    // lock taken too widely shows as well as one not taken.
    const struct
    {
        const char *name;
        int utilizaNfe, tipoAmbiente;
        const char *categoria;
        bool locks;
    } cases[] = {
        {"own-issued return in production", 1, 1, "4", true},
        {"own-issued return in the test environment", 1, 2, "4", false},
        {"own-issued return of a firm without NF-e", 0, 1, "4", false},
        {"purchase (origin M) in production", 1, 1, "1", false},
    };
    // Kept so that the replacement can call the original hook and the test can put it back. The
    // replacement refers to local variables, one of them living for a single round of the loop, so
    // it must not stay installed after the test.
    const browse::HeaderEditorHooks hooks = m_data->hooks;
    int numero = 7000;
    int drawn = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_utilizaNfe = c.utilizaNfe;
        m_tipoAmbiente = c.tipoAmbiente;
        std::optional<bool> waited;
        // The first save of the new row (the close routine saves it again once stored).
        m_data->hooks.beforePost = [&](db::Query &row) {
            // The original hook runs first, so whatever it does before the post has happened. The
            // probe then looks at the last moment before the row is written, when a lock that the
            // save takes must already be held.
            hooks.beforePost(row);
            if (!waited)
                waited = other.insertWaits();
        };
        // A different number for each row, 7001 to 7004, so that the purchase can be found by its
        // number afterwards.
        const QString typed = QString::number(++numero);
        // A return's party is a customer.
        typeNew([&] {
            typeDocument(c.categoria, typed.toLatin1().constData(),
                         c.categoria[0] == '4' ? "20" : "10");
        });
        // If the save had been refused before its post, the hook would not have run and there
        // would be nothing to compare. This stops the test there instead of reading an empty
        // value.
        ASSERT_TRUE(waited.has_value());
        EXPECT_EQ(*waited, c.locks);
        // The return prints its own note: origin "D", numbered by the save.
        if (c.categoria[0] == '4') {
            // The number typed is replaced by the one the save draws: the three returns, typed as
            // 7001, 7002 and 7003, are stored as 1, 2 and 3. Returns outside production draw
            // numbers too; what they do without is the lock.
            EXPECT_EQ(count(QStringLiteral("origem = 'D' AND nota_entrada = %1").arg(++drawn)), 1);
        } else {
            // A purchase keeps the number that the supplier's document bears, here 7004, and draws
            // none.
            EXPECT_EQ(count(QStringLiteral("origem = 'M' AND nota_entrada = %1").arg(typed)), 1);
        }
        EXPECT_FALSE(other.insertWaits()); // the save has ended
    }
    m_data->hooks = hooks;
}

// A new document whose category prints its note is numbered by the save, one number each; a
// refused save leaves no number taken; a later change keeps the number.
TEST_F(MasterSaveRuns, OneNumberPerNewOwnIssuedDocument)
{
    listCompany(1);
    auto typeOwnIssued = [&](const char *total) {
        // The number 1 is a placeholder that the save replaces, so typing the same one for several
        // documents causes no clash.
        typeDocument("2", "1");
        // The category's showing copies its print flag into the row.
        m_data->notaEntrada().fieldByName(QStringLiteral("IMPRIME_NOTA")).setAsInteger(1);
        retype(e->DBEdit10, QString::fromLatin1(total));
    };
    typeNew([&] { typeOwnIssued("10,00"); });
    dialogs().expectMessage(
        ui::MessageKind::Warning, ui::ModalResult::Ok,
        QStringLiteral("O valor total não pode ser negativo! Por favor, verifique se já foi "
                       "informado o valor total dos Produtos ou dos Serviços ou se o valor do "
                       "desconto não está deixando o total da nota com valor Negativo!"));
    // The refused document stands between the two accepted ones on purpose: a number used up by
    // the refusal would appear as a gap between their numbers.
    typeNew([&] { typeOwnIssued("-1,00"); });
    typeNew([&] { typeOwnIssued("20,00"); });
    // Collects the numbers of the documents typed here, which have keys from 1000 upwards, in the
    // order in which they were stored.
    const QString numbers =
        value(QStringLiteral("SELECT string_agg(CAST(nota_entrada AS text), ',' ORDER BY "
                             "sequencial_nota_entrada) FROM norva_mat.nota_entrada WHERE "
                             "sequencial_nota_entrada >= 1000"))
            .toString();
    const QStringList each = numbers.split(QLatin1Char(','));
    // Two documents, although three were typed: the refused one must leave no row behind.
    ASSERT_EQ(each.size(), 2) << numbers.toStdString();
    // Consecutive numbers show that the refusal in between took none; for example, if the first
    // has number 5, the second has to have 6.
    EXPECT_EQ(each[1].toInt(), each[0].toInt() + 1) << numbers.toStdString();
    EXPECT_EQ(calls(QStringLiteral("norva_mat.gerar_numero_nfe")).count(QLatin1Char('\n')), 1);

    // A change of the stored document draws no number (its model stored as the model's exit
    // stores it).
    tests::adminExec(
        QStringLiteral("UPDATE norva_mat.nota_entrada SET id_modelo_documento_efd = 1, "
                       "situacao = 'A' WHERE sequencial_nota_entrada >= 1000"));
    // Lists again because the statement above changed the rows without the dataset knowing.
    listCompany(1);
    ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("NOTA_ENTRADA"), each[0].toDouble()));
    const double key =
        m_data->notaEntrada().fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asFloat();
    // Opens the first document again and changes its total from 10 to 11. It is stored already, so
    // the save has to treat it as a change and leave its number alone.
    alter(key, {[&] {
              retype(e->DBEdit10, QStringLiteral("11,00"));
              click(e->B_Grava);
          }});
    EXPECT_EQ(count(QStringLiteral("nota_entrada = %1 AND valor_total = 11").arg(each[0])), 1);
    // The same count as before the change, so saving a stored document did not call the numbering
    // again.
    EXPECT_EQ(calls(QStringLiteral("norva_mat.gerar_numero_nfe")).count(QLatin1Char('\n')), 1);
}

// A new own-issued return whose first save fails after its post (the database refuses the row)
// is still new when the user saves again: the retry takes the table lock, draws the number the
// failed save gave back and checks the category again; the next document gets the next number.
TEST_F(MasterSaveRuns, ARetryAfterAFailedFirstSaveIsStillANewDocument)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, "
        "utiliza_permissao_usuario, devolucao, imprime_nota_devolucao, ativa) VALUES (4, "
        "'Devolução', 0, 1, 1, 1)"));
    // Together with environment 1 below, this puts the firm in the state where an own-issued
    // document takes the table lock, as in the test of the lock.
    m_utilizaNfe = 1;
    m_tipoAmbiente = 1;
    listCompany(1);
    OtherSession other;
    const browse::HeaderEditorHooks hooks = m_data->hooks;
    // Gathers the probe's answer at each post, not just the first, because the interesting one is
    // the retry's. Entry 0 belongs to the failed save and entry 1 to the retry; the close routine
    // may add more.
    std::vector<bool> waited;
    m_data->hooks.beforePost = [&](db::Query &row) {
        hooks.beforePost(row);
        waited.push_back(other.insertWaits());
    };
    // Reads the last number used for this series of notes, or 0 while there is no row for it yet,
    // so the expected numbers do not depend on where the counter starts.
    const QString counter =
        QStringLiteral("SELECT coalesce(max(ultimo_numero), 0) FROM norva_mat.numeracao_nfe WHERE "
                       "codigo_empresa = 1 AND tipo_nota = 'DS'");
    const struct
    {
        const char *name;
        /// Run as the schema owner between the failed save and the retry.
        const char *between;
        // Empty texts stand for "nothing to do" here and are tested by their first character, so a
        // row must not use a null pointer.
        const char *refusal; // empty: the retry saves
    } cases[] = {
        {"the retry is numbered and locks", "", ""},
        {"the category deactivated meanwhile",
         "UPDATE norva_mat.categoria_nota_entrada SET ativa = 0 WHERE "
         "sequencial_categoria_entrada = 4",
         "Categoria informada não está ativa!"},
    };
    int numero = 7100;
    // The number that the first row's retry should draw, remembered for the end of the test: a
    // counter at 0 gives 1, and the document stored last must then have 2.
    const int first = value(counter).toInt() + 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The second row switches the category off halfway through. Switching it on at the top of
        // each round keeps the first save of a row from being refused for that reason.
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET ativa = 1 "
                                        "WHERE sequencial_categoria_entrada = 4"));
        waited.clear();
        const int before = value(counter).toInt();
        const QString typed = QString::number(++numero);
        // Makes the database refuse the row itself, which happens after the header's own checks
        // have passed and the number has been drawn. That is the point at which a new document
        // could be mistaken for a stored one.
        failWrites(QStringLiteral("norva_mat.nota_entrada"), QStringLiteral("Gravação recusada"));
        m_header->enableNewDocumentControls();
        duringModal([&] { e->NovoRegistro(&m_data->notaEntrada()); },
                    {[&] {
                         typeDocument("4", typed.toLatin1().constData(), "20");
                         dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                                 QStringLiteral("Gravação recusada"));
                         click(e->B_Grava);
                         // Settles the first message before the second click, so that a message
                         // which did not come in the first save cannot be made good by the retry.
                         dialogs().verifyAllShown();
                         ASSERT_TRUE(e->isShowingModal());
                         // The number drawn by the failed save was given back along with it. The
                         // counter has to stand where it stood, or the retry would leave a gap in
                         // the numbering.
                         EXPECT_EQ(value(counter).toInt(), before);
                         // From here on the table accepts rows again, so the second click meets a
                         // working database and whatever stops it comes from the header's checks.
                         stopFailingWrites();
                         if (*c.between)
                             tests::adminExec(QString::fromUtf8(c.between));
                         if (*c.refusal)
                             dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                                     QString::fromUtf8(c.refusal));
                         // The second save of the same row, with nothing typed in between. The
                         // header must still know that the document is new, or it would skip the
                         // lock, the number and the category's check.
                         click(e->B_Grava);
                         dialogs().verifyAllShown();
                     },
                     [&] {
                         // The header is still open where the retry was refused. The question is
                         // expected just in that case, since registering it for a header that has
                         // closed would fail the final check.
                         if (!e->isShowingModal())
                             return;
                         // the row the failed save left pending is given up
                         dialogs().expectMessage(
                             ui::MessageKind::Confirmation, ui::ModalResult::No,
                             QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                         click(e->B_Sair);
                     }});
        dialogs().verifyAllShown();
        if (*c.refusal) {
            EXPECT_EQ(value(counter).toInt(), before);
            // The one return for customer 20 is the one that the first row stored; the refused
            // retry must not have added a second.
            EXPECT_EQ(count(QStringLiteral("origem = 'D' AND codigo_cliente = 20")), 1);
            continue;
        }
        // At least two posts, the failed one and the retry. A smaller count would make the reads
        // of entries 0 and 1 invalid, so the test stops here in that case.
        ASSERT_GE(waited.size(), 2u);
        EXPECT_TRUE(waited[0]);
        // The lock was held during the retry too: the failed save released it, and the second one
        // had to take it anew.
        EXPECT_TRUE(waited[1]);
        EXPECT_EQ(value(counter).toInt(), before + 1);
        // The retry's document bears the number that the failed save had drawn and given back, so
        // the pair of saves used up one number in all.
        EXPECT_EQ(count(QStringLiteral("origem = 'D' AND nota_entrada = %1").arg(before + 1)), 1);
    }
    m_data->hooks = hooks;
    // The next document is numbered after the one the retry stored.
    tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET ativa = 1 WHERE "
                                    "sequencial_categoria_entrada = 4"));
    // One more own-issued document after both rows. It must get first + 1, which shows that the
    // refused retry in the second row took no number either.
    typeNew([&] { typeDocument("4", "7200", "20"); });
    EXPECT_EQ(count(QStringLiteral("origem = 'D' AND nota_entrada = %1").arg(first + 1)), 1);
    // The earlier number still belongs to exactly one document, so the last save did not draw it a
    // second time.
    EXPECT_EQ(count(QStringLiteral("origem = 'D' AND nota_entrada = %1").arg(first)), 1);
}

// Checks of a new document only: an inactive category and the cities of a transport document.
TEST_F(MasterSaveRuns, NewDocumentChecks)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, "
        "utiliza_permissao_usuario, devolucao, imprime_nota_devolucao, ativa) VALUES (4, "
        "'Devolução', 0, 1, 0, 1), (5, 'Inativa', 0, 0, 0, 0)"));
    listCompany(1);
    // Category 5 is created inactive. For a new document the save gives the message about an
    // inactive category, while a stored document whose category was switched off later gets the
    // one about the user's permission, as in the table of checks.
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("Categoria informada não está ativa!"));
    typeNew([&] { typeDocument("5", "8001"); });
    dialogs().expectMessage(
        ui::MessageKind::Error, ui::ModalResult::Ok,
        QStringLiteral("Atenção! Para os Modelos Documento 57, 63 e 67 é obrigatório informar o "
                       "campo Município Origem. Por favor, verifique!"));
    typeNew([&] {
        typeDocument("1", "8002");
        // typeDocument has already entered model 55. It is replaced by 57, one of the models that
        // require the city of origin, and that city is left empty.
        retype(e->DBEdtModeloDocumento, QStringLiteral("57"));
    });
    // Neither number reached the table, so both refusals came before anything was stored.
    EXPECT_EQ(count(QStringLiteral("nota_entrada IN (8001, 8002)")), 0);
}

// The origin of a complement chain is its oldest document; a chain that comes back to a document
// already reached ends there.
TEST_F(MasterSaveRuns, ComplementChainEndsAtItsOriginOrWhereItComesBack)
{
    // Two chains: 42 (number 200) completes 41 (number 100), which completes nothing and so is an
    // origin. The other three form a ring: 51 (500) points to 600, 52 (600) to 700, and 53 (700)
    // back to 500.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
        "nota_entrada, serie, nota_complemento, serie_complemento, codigo_fornecedor, "
        "sequencial_categoria_entrada, codigo_indice) VALUES "
        "(41, 1, 100, '1', NULL, NULL, 10, 1, 1), (42, 1, 200, '1', 100, '1', 10, 1, 1), "
        "(51, 1, 500, '1', 600, '1', 10, 1, 1), (52, 1, 600, '1', 700, '1', 10, 1, 1), "
        "(53, 1, 700, '1', 500, '1', 10, 1, 1)"));
    // Traced through the data: 200 finds 42, whose complement 100 finds 41, and there it ends.
    // Starting at 500, the search reaches 51, 52 and 53; 53 points to 500, already reached, so 53
    // is the result. Number 200 under supplier 11 is not found, since the party is part of the
    // search.
    const struct
    {
        const char *name;
        double complemento;
        double fornecedor;
        double origem; // the key found
    } cases[] = {
        {"two steps to the oldest", 200, 10, 41},
        {"nothing found: the argument itself", 999, 10, 99},
        {"another supplier's document is no origin", 200, 11, 99},
        {"a cycle ends at the last document before it comes back", 500, 10, 53},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TRetornoNFOrigem r;
        r.codigo_empresa = 1;
        // Key 99 belongs to no stored document, so getting it back can only mean that the argument
        // was returned unchanged.
        r.sequencial_nota_entrada = 99;
        r.cod_cli_for = c.fornecedor;
        r.Nota_Entrada = 300;
        r.Serie = QStringLiteral("1");
        r.Nota_Complemento = c.complemento;
        r.Serie_Complemento = QStringLiteral("1");
        EXPECT_EQ(header::BuscaNFOrigem(*m_db, r).sequencial_nota_entrada, c.origem);
    }
}

// Two users on one document: the second user's browse on a connection of its own changes and
// commits a column while the first has the document open in the header; the first user's
// "&Grava" writes only what that user changed, and is refused where both changed the same column.
TEST_F(MasterSaveRuns,
       TwoUsersOnOneDocumentKeepEachOthersChangesAndTheSecondSaverOfAColumnIsRefused)
{
    listCompany(1);
    // A connection of its own, so that the other user's change is committed independently and the
    // header's save meets it as a foreign change.
    std::unique_ptr<db::Database> other = tests::openDatabase({}, QStringLiteral("Outra"));
    // A complete browse dataset and not a plain UPDATE: the second user's change goes through the
    // same cached-update path as a change made in the program.
    browse::NotaEntradaDataSet otherUser(Generation::Unified, nullptr);
    const QDate today = QDate::currentDate();
    // the other user's change of one column of the document, committed
    auto otherSaves = [&](const char *field, const QVariant &value) {
        db::Query &q = otherUser.notaEntrada();
        // Closed before it is moved to the other connection and given its own list range, then
        // opened there. The range goes back 120 days and includes document 1, which the locate
        // below confirms.
        q.close();
        q.setDatabase(other.get());
        otherUser.setListParameters(1, browse::SituationFlags::all(), today.addDays(-120), today);
        q.open();
        ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
        // Order matters: applyUpdates writes within the scope's transaction, commit makes the
        // change visible to others, and commitUpdates then tells the dataset that its pending
        // changes are done. Doing the last step before the commit would mark them as stored too
        // early.
        db::SaveScope scope(*other);
        q.edit();
        q.fieldByName(QString::fromLatin1(field)).setValue(value);
        q.post();
        q.applyUpdates();
        scope.commit();
        q.commitUpdates();
    };
    auto stored = [&](const char *column) {
        // Read through yet another session, which sees committed data alone, so a value left in an
        // open transaction would not pass. The cast to text shows the column's three decimals,
        // hence "1234.500".
        return tests::valueInOtherSession(QStringLiteral("SELECT CAST(%1 AS VARCHAR) FROM "
                                                         "norva_mat.nota_entrada WHERE "
                                                         "sequencial_nota_entrada = 1")
                                              .arg(QLatin1String(column)))
            .toString();
    };

    // A types the gross weight ("Peso Bruto / Líquido") while B changes the plate
    alter(1, {[&] {
              // Happens while the header already has the document open, so the first user's copy
              // still holds the old plate when it is saved. Writing the whole row would put that
              // old plate back.
              otherSaves("PLACA_VEICULO", QStringLiteral("BBB2222"));
              retype(e->DBEdit20, QStringLiteral("1234,5"));
              click(e->B_Grava);
          }});
    EXPECT_EQ(stored("placa_veiculo"), "BBB2222") << "the other user's plate is kept";
    // The decimal comma typed in the header arrives as a number: "1234,5" is stored as 1234.500.
    // Both changes are in the row, each from its own user.
    EXPECT_EQ(stored("peso_bruto"), "1234.500");

    // the save closed the document: open again, listed again
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.nota_entrada SET situacao = 'A' WHERE sequencial_nota_entrada = 1"));
    // Reads the document afresh. Otherwise the second half would start from the copy that the
    // first save left behind, and the comparison would meet older values.
    listCompany(1);
    // both change the gross weight: A saves second and is refused, nothing written
    std::optional<double> typed;
    dialogs().expectMessage(
        ui::MessageKind::Error, ui::ModalResult::Ok,
        QStringLiteral(
            "O registro foi alterado por outro usuário. Atualize os dados e tente novamente."));
    // The order inside the step makes the conflict: the other user's 999 is committed first, then
    // 555 is typed over the value that the header read earlier. The save finds another stored
    // value than the one it started from and stops.
    alter(1, {[&] {
              otherSaves("PESO_BRUTO", 999.0);
              retype(e->DBEdit20, QStringLiteral("555"));
              click(e->B_Grava);
              // Read before the cancel below, which discards the typed value.
              typed = m_data->notaEntrada().fieldByName(QStringLiteral("PESO_BRUTO")).asFloat();
              EXPECT_TRUE(e->isShowingModal()) << "the header stays open with what was typed";
              // Two steps to undo the refused change: cancel leaves the edit of the row, and
              // cancelUpdates drops changes already posted to the dataset's cache and still
              // waiting to be applied.
              m_data->notaEntrada().cancel();
              m_data->notaEntrada().cancelUpdates();
          }});
    dialogs().verifyAllShown();
    // An empty optional compares unequal to 555, so this also fails if the step broke off before
    // reading the field.
    EXPECT_EQ(typed, 555.0);
    // The weight is the other user's 999. A refusal that had written anyway would show 555.000
    // here.
    EXPECT_EQ(stored("peso_bruto"), "999.000");
    EXPECT_EQ(stored("placa_veiculo"), "BBB2222");
}

} // namespace
