/*
 * Drives the entry-invoice header forms from tests, against a database that the helpers prepare
 * with SQL. SetUp loads the data and connects, then listCompany() builds the dataset, the browse
 * context and the header editor on its first call and opens the list of documents. alter() and
 * modifyClassicItem() open one listed document modally and run the test's steps inside that loop,
 * so listCompany() has to come first. Other helpers plant failures or reference rows, fill an
 * item, or read back what was stored and which routines were called. TearDown takes the forms and
 * data apart in dependency order.
 */
#include "headerscreen.h"

#include <invoice/browse/importcontext.h>
#include <invoice/header/context/services/subformservices.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>

#include <QTabBar>
#include <QTest>

namespace headertest {

void HeaderScreen::SetUp()
{
    ScreenTest::SetUp();
    // The fixture is loaded before the UPDATE below, which reaches only rows that already exist. A
    // category inserted later, as in customerDocument(), has to set its own flags.
    browsetest::loadFixture();
    // The header tests use the taxes, equipment and invoice tabs: the fixture's categories have
    // them, and move stock as the purchases do.
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.categoria_nota_entrada SET livro_fiscal = 1, conta_debito = 1, "
        "informar_equipamento_item = 1, utiliza_invoice = 1, estoque = 1"));
    // The first table is the call log that calls() reads, the second holds the failures planted by
    // failRoutine() and failWrites(). Emptying both keeps one test's calls and failures out of the
    // next.
    tests::adminExec(QStringLiteral("TRUNCATE norva.chamada_pacote, norva.falha_pacote"));
    m_db = tests::openDatabase();
}

// Takes the place of SetUp() for a test on a named database: it runs the base set-up itself, but
// neither loads the fixture nor empties the log tables.
void HeaderScreen::setUpOnDemo(const QString &database, const QString &user)
{
    ScreenTest::SetUp();
    m_db = std::make_unique<db::Database>();
    m_db->setDatabaseName(QStringLiteral("Data_Base"));
    m_db->setParams(
        {QStringLiteral("SERVER NAME=") + database, QStringLiteral("USER NAME=") + user});
    // Assigned before open(), since a handler set after the connection is made would miss it.
    m_db->afterConnect = tests::enableUserRole;
    m_db->open();
}

// Creates the lookup form only if the global pointer is empty. A form that someone else put there
// is used as it is and stays out of m_globalLookup, so TearDown() does not delete it.
void HeaderScreen::useGlobalLookup()
{
    if (F_PesquisaGlobal5)
        return;
    m_globalLookup.reset(ui::createForm<TF_PesquisaGlobal5>(nullptr));
    F_PesquisaGlobal5 = m_globalLookup.get();
}

// Reads the list's current row, not the database; stored() does the latter. The marker "<null>"
// lets a test tell a null field from an empty text.
QString HeaderScreen::text(const char *name)
{
    const db::Field &f = m_data->notaEntrada().fieldByName(QString::fromLatin1(name));
    return f.isNull() ? QStringLiteral("<null>") : f.asString();
}

// Same ownership rule as useGlobalLookup(), for the F_PesquisaGlobal pointer.
void HeaderScreen::useGeneration1Lookup()
{
    if (F_PesquisaGlobal)
        return;
    m_generation1Lookup.reset(ui::createForm<TF_PesquisaGlobal>(nullptr));
    F_PesquisaGlobal = m_generation1Lookup.get();
}

// Same ownership rule again, for F_PesquisaGlobal2.
void HeaderScreen::useWordSearchLookup()
{
    if (F_PesquisaGlobal2)
        return;
    m_wordSearchLookup.reset(ui::createForm<TF_PesquisaGlobal2>(nullptr));
    F_PesquisaGlobal2 = m_wordSearchLookup.get();
}

void HeaderScreen::TearDown()
{
    // The global is cleared before the form is destroyed, and only while it still points to this
    // fixture's form, so it neither dangles nor loses a form set by others.
    if (m_wordSearchLookup && F_PesquisaGlobal2 == m_wordSearchLookup.get())
        F_PesquisaGlobal2 = nullptr;
    m_wordSearchLookup.reset();
    if (m_generation1Lookup && F_PesquisaGlobal == m_generation1Lookup.get())
        F_PesquisaGlobal = nullptr;
    m_generation1Lookup.reset();
    if (m_globalLookup && F_PesquisaGlobal5 == m_globalLookup.get())
        F_PesquisaGlobal5 = nullptr;
    m_globalLookup.reset();
    browse::importContext().clear();
    // The hooks came from m_header, so they are taken off the dataset before m_header is
    // destroyed.
    if (m_data)
        m_data->hooks = {};
    m_header.reset();
    delete e;
    delete classic;
    // Released after the header and the forms, which were built on this dataset.
    m_data.reset();
    ScreenTest::TearDown();
}

// Makes inserts and updates on one table fail with the given message; deletes still pass. The
// trigger looks up 'grava ' plus schema and table, so the table must be given with its schema and
// spelled as the catalogue has it: norva_mat.nota_entrada is found as 'grava
// norva_mat.nota_entrada'. The lone percent sign in RAISE survives arg(), which replaces only a
// percent sign followed by a number.
void HeaderScreen::failWrites(const QString &table, const QString &message)
{
    tests::adminExec(QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION norva.teste_falha_gravacao() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    v_mensagem varchar;
BEGIN
    SELECT mensagem INTO v_mensagem FROM norva.falha_pacote
     WHERE rotina = 'grava ' || TG_TABLE_SCHEMA || '.' || TG_TABLE_NAME;
    IF FOUND THEN
        RAISE EXCEPTION '%', v_mensagem;
    END IF;
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS teste_falha_gravacao ON %1;
CREATE TRIGGER teste_falha_gravacao BEFORE INSERT OR UPDATE ON %1
    FOR EACH ROW EXECUTE FUNCTION norva.teste_falha_gravacao();
INSERT INTO norva.falha_pacote (rotina, mensagem) VALUES ('grava %1', '%2');
)SQL")
                         .arg(table, message));
}

// Removes the planted rows but leaves the triggers installed; without a row they return NEW and
// the write goes through. Failures planted by failRoutine() stay, unless the routine's name begins
// with 'grava '.
void HeaderScreen::stopFailingWrites()
{
    tests::adminExec(QStringLiteral("DELETE FROM norva.falha_pacote WHERE rotina LIKE 'grava %'"));
}

// The routine name is stored exactly as given, while calls() lowers the case of its argument
// before comparing.
void HeaderScreen::failRoutine(const char *routine, const QString &message)
{
    tests::adminExec(
        QStringLiteral("INSERT INTO norva.falha_pacote (rotina, mensagem) VALUES ('%1', '%2')")
            .arg(QLatin1String(routine), message));
}

// May be called again to switch company: only the first call in a test builds the objects, so the
// generation passed to later calls has no effect.
void HeaderScreen::listCompany(double company, browse::Generation generation)
{
    if (!m_data) {
        m_data = std::make_unique<browse::NotaEntradaDataSet>(generation, nullptr);
        m_context = std::make_unique<browse::NotaEntradaBrowseContext>(
            nullptr, *m_data,
            browse::NotaEntradaBrowseContext::Fields{&m_aprovacaoTituloPagar, &m_fluxoEntrada,
                                                     &m_utilizaNfe, &m_numeroTitulo,
                                                     &m_tipoAmbiente});
        m_header.reset(browse::createHeaderEditor(generation, nullptr, *m_context));
        // Both globals are read after createHeaderEditor(), so they hold the forms as it left
        // them.
        e = F_Nota_Entrada_Detalhe_Novo;
        classic = F_Nota_Entrada_Detalhe;
        m_data->hooks = m_header->hooks();
    }
    // The date comes from the database, not from the test machine, so the window of 120 days
    // agrees with rows that were dated with current_date.
    const QDate today =
        m_db->value(QStringLiteral("SELECT CAST(current_date AS timestamp)")).toDateTime().date();
    // The list is closed first and reopened last, once the company row is current and the
    // parameters are set, so it is fetched with the new values.
    m_data->notaEntrada().close();
    m_data->empresa().close();
    m_data->empresa().open();
    m_data->empresa().locate(QStringLiteral("CODIGO_EMPRESA"), company);
    m_data->setListParameters(company, browse::SituationFlags::all(), today.addDays(-120), today);
    m_data->notaEntrada().open();
}

// Opens the document in the header, runs the steps in order and closes it. The closing step is
// appended here, so callers pass only their own.
void HeaderScreen::alter(double key, std::vector<ui::test::Step> steps)
{
    // A failed assertion leaves only this helper: no step runs, and the calling test goes on after
    // the call.
    ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), key));
    // the header of the browse's generation
    TF_DetailGrid2 *editor = m_header->editor();
    steps.push_back([editor] {
        // An earlier step may already have closed the header, in which case there is nothing left
        // to click.
        if (editor->isShowingModal())
            ui::test::click(editor->B_Sair);
    });
    m_header->disableExistingDocumentControls();
    m_header->selectItemsTab();
    ui::test::duringModal([this, editor] { editor->AlteraRegistro(&m_data->notaEntrada()); },
                          steps);
}

// Edits one item of the classic header through two nested modal loops: the outer one shows the
// header, the inner one the item editor, where inEditor runs. Needs listCompany() first, like
// alter().
void HeaderScreen::modifyClassicItem(double item, const std::function<void()> &inEditor)
{
    db::Query &q = *classic->Q_Item_Entrada;
    // One step: a second one would run inside the item editor's modal loop, closing the header
    // before the item is edited.
    ui::test::duringModal(
        [this] { classic->AlteraRegistro(&m_data->notaEntrada()); }, {[&] {
            clickTab(classic->TabSheetItens);
            // The query must be open before the item can be located, so it is reopened here if
            // showing the tab has not left it active.
            if (!q.isActive())
                classic->reabreItens();
            ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), item));
            ui::test::duringModal([this] { ui::test::click(classic->b_modifica_item); },
                                  {inEditor});
            // Runs after the item editor's loop has ended; the check covers an inEditor that
            // closed the header too.
            if (classic->isShowingModal())
                ui::test::click(classic->B_Sair);
        }});
}

// Puts shared preparation ahead of a test's own steps. With two steps in first and one in steps,
// four run in all, the last being the closing step that the other overload appends.
void HeaderScreen::alter(double key, std::vector<ui::test::Step> first,
                         std::vector<ui::test::Step> steps)
{
    first.insert(first.end(), steps.begin(), steps.end());
    alter(key, std::move(first));
}

// Scripts the answer only if the stored situation is D at the moment of this call, not at closing.
// Call it before the header is left, and after any change to the stored situation that should
// count.
void HeaderScreen::expectLeavingQuestionOfDivergent(double key)
{
    if (value(QStringLiteral("SELECT situacao FROM norva_mat.nota_entrada WHERE "
                             "sequencial_nota_entrada = %1")
                  .arg(key))
            .toString() == QLatin1String("D"))
        dialogs().expectMessage(
            ui::MessageKind::Confirmation, ui::ModalResult::Yes,
            QStringLiteral(
                "Ainda possue(m) divergência(s) para esta nota. Deseja realmente sair?"));
}

// Sets the header's fields directly and leaves the category row alone, so whatever loads these
// fields later overwrites them. Only Estoque stays on.
void HeaderScreen::neutralItemCategory(header::HeaderFields &h)
{
    h.Estoque = 1;
    h.obriga_ordem_compra = 0;
    h.contrato_despesa = 0;
    h.solicita_boletim_ocorrencia = 0;
    h.utilizaQuantidadeCaixa = 0;
    h.vInformarQtdeAuxMovEstoque = 0;
    h.vRealizaApontamentoRetornoNotaRemessa = 0;
    h.NFE_transferenciaICMS = 0;
    h.vSelecao = false;
}

// The two codes are typed into the controls, while the amounts go straight into the query's
// fields.
void HeaderScreen::typeNewItem(header::ItemServices &editor, db::Query &q)
{
    ui::test::retype(editor.DBEdit1, QStringLiteral("501"));
    ui::test::retype(editor.DBEdit11, QStringLiteral("7"));
    q.fieldByName(QStringLiteral("QUANTIDADE_UND")).setAsFloat(4);
    q.fieldByName(QStringLiteral("VALOR_UNITARIO_ITEM")).setAsFloat(3);
    // Kept equal to quantity times unit price by hand: 4 x 3 = 12. typeItemTaxes() derives the
    // ICMS value from this field.
    q.fieldByName(QStringLiteral("VALOR_MERCADORIA")).setAsFloat(12);
}

// Provides the rows behind the codes that typeItemTaxes() enters, such as 1102 and 000. Credit
// code 0 is inserted before the rows that link it to each operation nature. Every insert tolerates
// existing rows, so a repeated call does no harm, but the UPDATE turns all natures to operation
// 'E', including those of the fixture.
void HeaderScreen::acceptItemTaxes()
{
    tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza)
VALUES (1102, 'Compra', 'DE') ON CONFLICT (codigo_natureza_operacao) DO NOTHING;
UPDATE norva_mat.natureza_operacao SET operacao = 'E';
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('000', 'Tributada integralmente', 1) ON CONFLICT (codigo_situacao_tributaria) DO NOTHING;
INSERT INTO norva_fis.base_credito_pis_cofins (codigo_credito, descricao) VALUES (0, 'Sem base')
    ON CONFLICT (codigo_credito) DO NOTHING;
INSERT INTO norva_fis.tipo_credito_pis_cofins (codigo_credito, descricao) VALUES (0, 'Sem tipo')
    ON CONFLICT (codigo_credito) DO NOTHING;
INSERT INTO norva_fis.base_credito_cfop (codigo_natureza_operacao, codigo_base_credito)
SELECT codigo_natureza_operacao, 0 FROM norva_mat.natureza_operacao ON CONFLICT DO NOTHING;
INSERT INTO norva_fis.tipo_credito_cfop (codigo_natureza_operacao, codigo_tipo_credito)
SELECT codigo_natureza_operacao, 0 FROM norva_mat.natureza_operacao ON CONFLICT DO NOTHING;
)SQL"));
    registerItemSituations();
}

// Codes 49, 72 and 50 are forced to the values needed here even if a row exists, whereas 003 and
// 70 are left as found. EXCLUDED gives each conflicting row its own type, 2 for 72 and 1 for 50.
void HeaderScreen::registerItemSituations()
{
    tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao,
       codigo_tipo_tributacao, tributado_aliquota_zero)
VALUES ('49', 'Outras entradas', 'E', 3, 0)
    ON CONFLICT (codigo_situacao_ipi) DO UPDATE SET operacao = 'E', codigo_tipo_tributacao = 3;
-- a Paraguayan company's new item
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao)
VALUES ('003', 'Exenta', 'E', 2) ON CONFLICT (codigo_situacao_ipi) DO NOTHING;
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, tributado_aliquota_zero, permite_pessoa_fisica)
VALUES ('72', 'Aquisição com suspensão', 'E', 2, 0, 1), ('50', 'Com direito a crédito', 'E', 1, 0, 1)
    ON CONFLICT (codigo_situacao_pis_cofins) DO UPDATE SET operacao = 'E',
       codigo_tipo_tributacao = EXCLUDED.codigo_tipo_tributacao, tributado_aliquota_zero = 0,
       permite_pessoa_fisica = 1;
-- the classic header's new item; a fixture's own row of it stays
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, tributado_aliquota_zero, permite_pessoa_fisica)
VALUES ('70', 'Aquisição sem direito a crédito', 'E', 2, 0, 1) ON CONFLICT (codigo_situacao_pis_cofins) DO NOTHING;
)SQL"));
}

// Nature and tax situation are filled only when null, so values the item already has survive; the
// remaining fields are overwritten.
void HeaderScreen::typeItemTaxes(db::Query &q)
{
    if (q.fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).isNull())
        q.fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).setAsFloat(1102);
    if (q.fieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).isNull())
        q.fieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA"))
            .setAsString(QStringLiteral("000"));
    q.fieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_IPI")).setAsString(QStringLiteral("49"));
    // taxed, as the situation's exit leaves a taxed situation
    q.fieldByName(QStringLiteral("CODIGO_TIPO_TRIBUTACAO")).setAsFloat(1);
    q.fieldByName(QStringLiteral("ICMS")).setAsFloat(12);
    // Needs VALOR_MERCADORIA to be set already. After typeNewItem() it is 12, which gives 12 * 12
    // / 100 = 1.44.
    q.fieldByName(QStringLiteral("VALOR_ICMS_NFE"))
        .setAsFloat(q.fieldByName(QStringLiteral("VALOR_MERCADORIA")).asFloat() * 12 / 100);
}

// Creates return document 9000 of company 1, with customer 9000 and no supplier. Earlier rows are
// deleted first, the document ahead of the rows it refers to, so it can be called repeatedly.
// Dated yesterday, the document falls inside the window of listCompany().
void HeaderScreen::customerDocument(bool isSupplier)
{
    tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada = 9000;
DELETE FROM norva_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada = 9000;
DELETE FROM norva_ven.relacionamento_entidade WHERE id_entidade = 9000;
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor = 9000;
DELETE FROM norva_fin.cliente WHERE codigo_cliente = 9000;
DELETE FROM norva_ven.entidade WHERE id_entidade = 9000 OR codigo_entidade = 9000;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj)
VALUES (9000, 9000, 'AÇOUGUE SÃO JOÃO', '1', '90000000000191');
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, cgc, uf, id_entidade)
VALUES (9000, 'AÇOUGUE SÃO JOÃO', '90000000000191', 'MS', 9000);
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao,
       utiliza_permissao_usuario, imprime_nota_devolucao, ativa, devolucao, frete,
       sequencial_especie_titulo, credito_icms_ativo_permanente, livro_fiscal, conta_debito, estoque)
VALUES (9000, 'Devolução de cliente', 0, 0, 1, 1, 0, 10, 0, 1, 1, 1);
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie,
       sequencial_categoria_entrada, situacao, origem, codigo_indice, codigo_fornecedor,
       codigo_cliente, data_entrada, data_emissao, importada, valor_total, total_produtos,
       numero_documento, id_modelo_documento_efd)
VALUES (9000, 1, 9000, '1', 9000, 'A', 'M', 1, NULL, 9000, current_date - 1, current_date - 1, 0,
        1000, 1000, 9000, 1);
)SQL"));
    // Makes the same entity a supplier as well, linked by id_entidade, while the document's own
    // supplier stays null. Entity type 3 is not among the rows deleted above, hence its ON
    // CONFLICT.
    if (isSupplier)
        tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_ven.tipo_entidade (codigo_tipo_entidade, descricao) VALUES (3, 'Fornecedor')
    ON CONFLICT DO NOTHING;
INSERT INTO norva_ven.relacionamento_entidade (id_entidade, codigo_tipo_entidade) VALUES (9000, 3);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, situacao, id_entidade)
VALUES (9000, 'AÇOUGUE SÃO JOÃO', '90000000000191', 'MS', 'A', 9000);
)SQL"));
}

// Clicks the centre of the real tab, as a user would, instead of setting the current page. The
// sheet's index in the page control is used as the tab's index in the bar.
void HeaderScreen::clickTab(ui::TabSheet *sheet)
{
    auto *bar = sheet->pageControl()->findChild<QTabBar *>();
    const int index = sheet->pageControl()->indexOf(sheet);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Returns the logged calls of one routine, oldest first, one per line as name(arguments). With no
// call the aggregate is null and the result is an empty string.
QString HeaderScreen::calls(const QString &routine)
{
    return value(QStringLiteral("SELECT string_agg(rotina || '(' || argumentos || ')', E'\\n' "
                                "ORDER BY id_chamada_pacote) FROM norva.chamada_pacote "
                                "WHERE rotina = '%1'")
                     .arg(routine.toLower()))
        .toString();
}

// Each logged call contributes the bracket after its name, so two calls count as 2, provided the
// arguments contain no opening bracket themselves.
int HeaderScreen::validations()
{
    return calls(QStringLiteral("pkg_nota_entrada.validar_nota")).count(QLatin1Char('('));
}

QVariant HeaderScreen::value(const QString &sql)
{
    return m_db->value(sql);
}

// An empty text runs nothing, so a test can pass on preparation that is optional.
void HeaderScreen::sql(const QString &text)
{
    if (!text.isEmpty())
        tests::adminExec(text);
}

// Reads the row from the database, not from the open dataset. concat_ws leaves out nulls together
// with their separator, so a document in situation A with no write-off data gives just "A".
QString HeaderScreen::stored(double key)
{
    return value(QStringLiteral("SELECT concat_ws('|', situacao, usuario_baixa_divergencia, "
                                "to_char(data_baixa_divergencia, 'DD/MM/YYYY'), "
                                "justificativa_baixa_divergen) FROM norva_mat.nota_entrada "
                                "WHERE sequencial_nota_entrada = %1")
                     .arg(key))
        .toString();
}

} // namespace headertest
