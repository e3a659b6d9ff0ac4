// The sanitary certificate and transit guide dialog on a real database, through its controls:
// the company's defaults, the refusals, the page of each firm variant, the firm routine reached
// only through the registry, and the totals block of each form against its golden page.
#include "fixture.h"

#include <invoice/printing/U_Rel_Nota_Avulsa_Certificado_Inspecao.h>
#include <invoice/printing/firmroutines.h>

#include <platform/db/query.h>
#include <platform/ui/calcedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/memo.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <shell/U_NORVA_Texto.h>
#include <shell/deploymentsettings.h>

#include <tests/support/db_environment.h>
#include <tests/support/golden.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_layoutcheck.h>

#include <QDate>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

using Dialog = TF_Rel_Nota_Avulsa_Certificado_Inspecao;
using dotmatrix::LineSpacing;
using dotmatrix::Pitch;
using ui::MessageKind;
using ui::ModalResult;
namespace t = ui::test;

// The captions are matched letter for letter against the radio buttons in escolhe. The test tables
// point at these two constants and compare the pointers, as in c.tipo == &kGuia, so a case must
// refer to the constant itself; a copy with the same text would be taken for a certificate.
const QString kGuia = QStringLiteral("Guia Trânsito");
const QString kCertificado = QStringLiteral("Certificado Sanitário");
// One text is expected for three different refusals: an invoice not issued, one without items, and
// one whose only line has no product when the guide asks for edibility.
const QString kSemProdutos = QStringLiteral("Não há produtos para imprimir!");
// The guide and the certificate have separate failure texts, so a case that expects one also
// proves which document type the dialog tried to print.
const QString kErroGuia =
    QStringLiteral("Não foi possível executar a impressão da(s) guia(s) de transito!");
const QString kErroCertificado =
    QStringLiteral("Não foi possível executar a impressão do(s) certificado(s) sanitário!");

// Outgoing invoices of company 851 (defaults, asks the inspection number; 852 has none set and
// does not ask, 853 has no sales parameters): 8501 all edible with a line without product, 8502
// partly edible, 8503 of no edible product, 8504 not issued ("C"), 8505 without items; 8506 of
// company 852 has only a line without product.
class CertificadoTest : public printingtest::PrintingTest
{
protected:
    static void SetUpTestSuite()
    {
        printingtest::loadBase();
        // The rows stay in the database after the suite, so the flag lives as long as the process.
        // If the suite is set up again in the same run, the guard returns before the fixed keys
        // are inserted a second time.
        static bool loaded = false;
        if (std::exchange(loaded, true))
            return;
        // The first INSERT guarantees a configuration row, because configura only updates and
        // would change nothing in an empty table. Product 8501 has a certificate description of
        // its own, which the summary shows instead of TRASEIRO. Products 8503 and 8504 cover the
        // two ways of not being edible, 0 and NULL. Company 852 has a parameters row full of
        // NULLs, while 853 has no row at all, and the dialog treats these two differently.
        tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva.config_norva (ativa_log_auditoria) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM norva.config_norva);
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, nome_fantasia, sif, endereco, cidade, uf)
VALUES (851, 'FRIGORÍFICO CERTIFICA LTDA', 'CERTIFICA', '4507', 'RODOVIA BR-163 KM 268', 'DOURADOS', 'MS'),
       (852, 'FRIGORÍFICO SEM PARÂMETROS', NULL, NULL, NULL, 'NAVIRAÍ', 'MS');
INSERT INTO norva_ven.parametros (codigo_empresa, serie_certificado, graus_certificado, vias_certificado,
        informar_numero_sif, imprime_dados_certificado)
VALUES (851, 2, -18, 4, 1, 0), (852, NULL, NULL, NULL, NULL, NULL);
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, endereco, numero, cidade, uf)
VALUES (851, 'SUPERMERCADO PANTANAL LTDA', 'AVENIDA AFONSO PENA', '1500', 'CAMPO GRANDE', 'MS');
INSERT INTO norva_ven.produto (sequencial_produto, descricao, descricao_certificado, especie_volume, comestivel,
        codigo_produto_sif)
VALUES (8501, 'TRASEIRO', 'CARNE BOVINA RESFRIADA - TRASEIRO', 'CAIXAS', 1, '4507-01'),
       (8502, 'DIANTEIRO', NULL, 'CAIXAS', 1, '4507-02'),
       (8503, 'COURO BOVINO', NULL, 'FARDOS', 0, '4507-90'),
       (8504, 'SEBO', NULL, 'TAMBORES', NULL, NULL);
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, situacao, codigo_cliente,
        data_emissao, marca)
VALUES (8501, 851, 18501, 'I', 851, TIMESTAMP '2025-03-15 00:00:00', 'BOI DE OURO'),
       (8502, 851, 18502, 'I', 851, TIMESTAMP '2025-03-15 00:00:00', NULL),
       (8503, 851, 18503, 'I', 851, TIMESTAMP '2025-03-15 00:00:00', NULL),
       (8504, 851, 18504, 'C', 851, TIMESTAMP '2025-03-15 00:00:00', NULL),
       (8505, 851, 18505, 'I', 851, TIMESTAMP '2025-03-15 00:00:00', NULL),
       (8506, 852, 18506, 'I', 851, TIMESTAMP '2025-03-15 00:00:00', NULL);
INSERT INTO norva_mat.item_nota_servico (sequencial_item_nota_servico, sequencial_nota_saida, sequencial_produto,
        descricao, unidade, quantidade, peso)
VALUES (8501, 8501, 8501, 'TRASEIRO', 'CX', 40, 1012.500), (8502, 8501, 8501, 'TRASEIRO', 'CX', 12, 301.250),
       (8503, 8501, 8502, 'DIANTEIRO BOVINO', 'CX', 30, 748.000), (8504, 8501, NULL, 'MIÚDOS', 'KG', 1, 250.000),
       (8505, 8502, 8501, 'TRASEIRO', 'CX', 10, 250.000), (8506, 8502, 8503, 'COURO', 'FD', 2, 140.000),
       (8507, 8503, 8503, 'COURO', 'FD', 2, 140.000), (8508, 8503, 8504, 'SEBO', 'TB', 1, 180.000),
       (8509, 8504, 8501, 'TRASEIRO', 'CX', 1, 25.000), (8510, 8506, NULL, 'MIÚDOS', 'KG', 5, 50.000);
)SQL"));
    }
    void SetUp() override
    {
        PrintingTest::SetUp();
        // Configuration is stored in the database and outlasts each test, so both routine names go
        // back to NULL here and the omitted third argument puts the billing method back to
        // METODO_A. A test that needs a routine has to configure it after this point.
        configura(QStringLiteral("NULL"), QStringLiteral("NULL"));
        // The override differs from the 4507 of company 851, and it stays in force while the form
        // test expects an empty inspection number for a current company that has none. A field
        // filled from the wrong source would therefore show up as 1234.
        shell::DeploymentSettings::setOverride(QLatin1String(printing::kNumeroSifInstalacao),
                                               QStringLiteral("1234"));
    }
    void TearDown() override
    {
        // The registry outlives the test, and the registered lambdas capture locals of the test
        // body by reference. Leaving one registered would let a later test call into variables
        // that no longer exist.
        for (const QString &nome : m_registradas)
            printing::unregisterFirmRoutine(nome);
        shell::DeploymentSettings::clearOverrides();
        // The dialog goes before the base fixture is torn down, since its preview callback holds
        // this and uses members of the fixture.
        m_dialogo.reset();
        PrintingTest::TearDown();
    }

    /// The configured guide and certificate routines (SQL values).
    void configura(const QString &guia, const QString &certificado,
                   const QString &calculo = QStringLiteral("'METODO_A'"))
    {
        // The arguments are pasted in as SQL, not bound: text must arrive quoted, through literal
        // or as in 'ex_outra', and a missing name as the bare word NULL. There is no WHERE clause,
        // so each call overwrites both names and the billing method together.
        tests::adminExec(QStringLiteral("UPDATE norva.config_norva SET imprime_guia_transito = %1, "
                                        "imprime_certificado_inspecao = %2, calculo_faturamento = "
                                        "%3")
                             .arg(guia, certificado, calculo));
    }
    static QString literal(const QString &text) { return tests::sqlLiteralOrNull(text); }

    /// The dialog on the invoice as the manager opens it, shown; its printer writes to a file.
    Dialog &abre(int chave, int empresa = 851)
    {
        // Destroying the old dialog first keeps two from existing at once; with the later reset
        // alone, the new form would be built while the old one was still alive. A reference
        // returned by an earlier call dangles from here on.
        m_dialogo.reset();
        printing::DocumentoCertificado d;
        d.sequencialNotaSaida = chave;
        // This repeats the numbering of the inserted rows: key 8501 gives invoice number 18501.
        d.notaSaida = 10000 + chave;
        d.codigoEmpresa = empresa;
        // The name is deliberately not the razao_social stored for company 851, so a printed page
        // reveals whether it took the name from the document passed in or from the database.
        d.nomeEmpresa = QStringLiteral("FRIGORÍFICO EMISSOR S/A");
        d.cidade = QStringLiteral("DOURADOS - MS");
        m_dialogo.reset(ui::createForm<Dialog>(nullptr, d));
        m_dialogo->RDprint1->setOutputFile(output());
        // Each preview adds one entry to m_previews holding its page count, so the list tells both
        // how often a preview appeared and how long it was. The answer is read when the preview is
        // shown, so a test can change m_previewAnswer between two clicks on the same dialog.
        m_dialogo->RDprint1->setPreviewDialog(
            [this](dotmatrix::Printer &, const QList<dotmatrix::Page> &pages) {
                m_previews << int(pages.size());
                return m_previewAnswer;
            });
        // The dialog must be on screen because the tests work it with real mouse clicks and
        // typing, and isVisible would be false for any control of a hidden window.
        t::showAndActivate(m_dialogo.get());
        return *m_dialogo;
    }
    void escolhe(const QString &tipo)
    {
        for (QRadioButton *b : m_dialogo->rgTipoDocumento->findChildren<QRadioButton *>())
            if (b->text() == tipo)
                // on the round mark: a radio button takes clicks on its mark and text only
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        // This catches a caption that matches no button as well as a click that missed its mark.
        // With nothing chosen the index is -1 and value gives an empty string, which differs from
        // tipo. A failed ASSERT leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_EQ(
            m_dialogo->rgTipoDocumento->items().value(m_dialogo->rgTipoDocumento->itemIndex()),
            tipo);
    }
    void imprime() { t::click(m_dialogo->B_Imprime); }
    /// Registers routine under name for this test.
    void registra(const QString &nome, printing::FirmRoutine rotina)
    {
        printing::registerFirmRoutine(nome, std::move(rotina));
        // The name is noted so that TearDown can remove it. A name registered twice, as
        // ex_outra_firma is in the geometry test, is also noted and unregistered twice.
        m_registradas << nome;
    }
    QString campo(const QString &caption)
    {
        QWidget *w = t::fieldByCaption(m_dialogo.get(), caption);
        if (auto *e = qobject_cast<ui::Edit *>(w))
            return e->text();
        if (auto *c = qobject_cast<ui::CalcEdit *>(w))
            return c->text();
        // A missing field or one of another control type gives a question mark, not an empty
        // string, because empty is a legitimate expected value in the form test and would hide the
        // failed lookup.
        return QStringLiteral("?");
    }

    // Owns the dialog between abre and TearDown. Tests keep only references to it, and several
    // prints may share one dialog when what carries over between them is the point of the test.
    std::unique_ptr<Dialog> m_dialogo;
    QStringList m_registradas;
};

// The company's defaults, and the inspection number field by its parameter: filled from the
// current company, empty when it has none, hidden when not asked.
TEST_F(CertificadoTest, formShowPutsTheCompanyDefaultsAndTheInspectionField)
{
    // The company of the document and the current company of the session are varied separately:
    // series, degrees and copies follow the first, the inspection number the second. In the second
    // case the document belongs to 851, so its defaults appear, yet the number is empty because
    // 852 has none.
    const struct
    {
        const char *name;
        int empresa;
        int empresaAtual;
        QString serie, graus, vias;
        bool sifVisivel;
        QString sif;
    } cases[] = {
        {"defaults of the company, number of the current one", 851, 851, "2", "-18", "4", true,
         "4507"},
        {"current company without number", 851, 852, "2", "-18", "4", true, ""},
        {"nothing set: the fixed defaults, no field", 852, 851, "1", "0", "3", false, ""},
        {"no parameters row: empty boxes, no field", 853, 851, "", "", "-1", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_db->exec(QStringLiteral("CALL pkg_norva.set_empresa(%1)").arg(c.empresaAtual));
        Dialog &d = abre(8501, c.empresa);
        EXPECT_EQ(campo(QStringLiteral("Série")), c.serie);
        EXPECT_EQ(campo(QStringLiteral("Graus")), c.graus);
        EXPECT_EQ(d.edGrau2->text(), QStringLiteral("GRAUS"));
        EXPECT_EQ(d.edVias->valueOr(-1), c.vias.toDouble()); // -1: empty
        EXPECT_EQ(d.EdtSif->isVisible(), c.sifVisivel);
        EXPECT_EQ(d.LblSIF->isVisible(), c.sifVisivel);
        EXPECT_EQ(d.EdtSif->text(), c.sif);
        EXPECT_EQ(d.rgTipoDocumento->itemIndex(), -1);
        // After the show one query is still open and the other closed. The totals test depends on
        // the first of these, as it must store the parameter before it opens the dialog.
        EXPECT_TRUE(d.Q_Verifica_Imprime_Dados->isActive());
        EXPECT_FALSE(d.Q_Parametro_Impressao->isActive());
    }
    // The last case leaves 851 as the current company, so the session is put back to company 1.
    m_db->exec(QStringLiteral("CALL pkg_norva.set_empresa(1)"));
}

// What the dialog refuses before it opens a document: no type, or an invoice whose summary has
// no row (not issued, no items) or without products where the guide asks for edibility.
TEST_F(CertificadoTest, refusalsOpenNothing)
{
    // The certificate is configured with a routine that does exist, so the invoice that was not
    // issued can only pass if the refusal comes before the routine is called. Reaching it fails
    // the test on the spot.
    registra(QStringLiteral("ex_registrada"), [](Dialog &) { ADD_FAILURE() << "routine called"; });
    configura(literal(QStringLiteral("ex_impressao_guia_transito_zumbera_beef")),
              literal(QStringLiteral("ex_registrada")));
    const struct
    {
        const char *name;
        int chave;
        const QString *tipo; // none: no type chosen
        MessageKind kind;
        QString text;
    } cases[] = {
        {"no type", 8501, nullptr, MessageKind::Information,
         QStringLiteral("Informe o tipo de Documento para imprimir!")},
        {"not issued", 8504, &kCertificado, MessageKind::Error, kSemProdutos},
        {"no items", 8505, &kGuia, MessageKind::Error, kSemProdutos},
        {"no product for the edibility", 8506, &kGuia, MessageKind::Error, kSemProdutos},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Invoice 8506 is the only one here that belongs to company 852; the dialog has to be
        // given the company that owns the invoice.
        Dialog &d = abre(c.chave, c.chave == 8506 ? 852 : 851);
        if (c.tipo)
            escolhe(*c.tipo);
        // The expectation has to be in place before the click, because the message is raised and
        // answered while the click is still being handled.
        m_dialogs->expectMessage(c.kind, ModalResult::Ok, c.text);
        imprime();
        m_dialogs->verifyAllShown();
        EXPECT_FALSE(d.RDprint1->isOpen());
        EXPECT_EQ(d.RDprint1->documentsSent(), 0);
        EXPECT_EQ(printingtest::readFile(output()), QStringLiteral("<no file>"));
    }
}

// The page of each variant, printed one after the other in one dialog: a value the row leaves
// open keeps the previous print's; names are trimmed; an unknown name takes the last row.
TEST_F(CertificadoTest, geometryByTheConfiguredVariant)
{
    struct Pagina
    {
        int linhas, colunas;
        LineSpacing lpp;
        Pitch cpp;
        bool operator==(const Pagina &) const = default;
    };
    // Filled by the routine while the document is open, since that is when the page chosen for the
    // variant can be seen. It is emptied before each print, so a routine that was not called
    // cannot pass on the page of the case before.
    std::optional<Pagina> vista;
    const auto registraTodas = [&](const QString &nome) {
        registra(nome, [&](Dialog &d) {
            EXPECT_TRUE(d.RDprint1->isOpen());
            vista = Pagina{d.RDprint1->lines(), d.RDprint1->columns(), d.RDprint1->lineSpacing(),
                           d.RDprint1->pitch()};
        });
    };
    const auto O = LineSpacing::Oito;
    const auto S = LineSpacing::Seis;
    // The order of the rows is part of the test, because some expected values come from the row
    // above. An unknown certificate name expects 155 columns right after a page of 155, yet the
    // last row, also unknown, expects 136 after a page of 136. That last row names a guide under
    // the certificate type, which does not count as a known certificate. Moving or inserting a row
    // can change what the following ones should expect.
    const struct
    {
        const QString *tipo;
        const char *valor;
        Pagina pagina;
    } cases[] = {
        {&kGuia, "ex_impressao_guia_transito_istrovi", {57, 155, O, Pitch::S20cpp}},
        {&kCertificado,
         "ex_impressao_certificado_sanitario_hurtelo_para",
         {51, 155, O, Pitch::S20cpp}},
        {&kGuia, "  ex_impressao_guia_transito_tulvio ", {44, 136, S, Pitch::S20cpp}},
        {&kCertificado, "ex_impressao_certificado_sanitario_wendrola", {64, 160, O, Pitch::S17cpp}},
        {&kGuia, "ex_impressao_guia_transito_hurtelo_para", {51, 136, O, Pitch::S17cpp}},
        {&kGuia, "ex_impressao_guia_transito_yastrene", {51, 136, S, Pitch::S17cpp}},
        {&kCertificado, "ex_ImpressaoCertificadoSanitarioTrevisca", {48, 133, S, Pitch::S17cpp}},
        {&kGuia, "ex_impressao_guia_transito_ostrenda", {64, 133, O, Pitch::S17cpp}},
        {&kGuia, "ex_impressao_guia_transito_celmira_varnesto", {48, 136, O, Pitch::S17cpp}},
        {&kCertificado,
         "ex_ImpressaoCertificadoSanitarioIstroviTulvio",
         {57, 155, O, Pitch::S20cpp}},
        {&kGuia, "ex_ImpressaoGuiaTransitoIstroviTulvio", {57, 155, O, Pitch::S20cpp}},
        {&kCertificado,
         "ex_impressao_certificado_sanitario_calpiro_alimentos",
         {48, 136, S, Pitch::S17cpp}},
        {&kCertificado, "ex_impressao_certificado_sanitario_dorlenta", {57, 155, O, Pitch::S20cpp}},
        {&kCertificado, "ex_outra_firma", {44, 155, O, Pitch::S20cpp}},
        {&kGuia, "ex_outra_firma", {44, 136, O, Pitch::S20cpp}},
        {&kCertificado,
         "ex_impressao_certificado_sanitario_zumbera_beef",
         {44, 136, S, Pitch::S17cpp}},
        {&kCertificado, "ex_impressao_guia_transito_wendrola", {44, 136, S, Pitch::S17cpp}},
    };
    // The dialog is opened once, outside the loop, as the carried-over values live in it. Calling
    // abre for each case would start every print from the form's own page.
    abre(8501);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.valor);
        const QString valor = QString::fromLatin1(c.valor);
        registraTodas(valor);
        // The configuration changes while the dialog is already open, so this passes only if the
        // names are read at each print and not when the form is shown. The other type's name is
        // cleared, so a print that used the wrong column would find nothing to run.
        if (c.tipo == &kGuia)
            configura(literal(valor), QStringLiteral("NULL"));
        else
            configura(QStringLiteral("NULL"), literal(valor));
        escolhe(*c.tipo);
        vista.reset();
        imprime();
        // This has to stop the test, as the lines below read through the optional, which is
        // undefined when it is empty.
        ASSERT_TRUE(vista.has_value());
        EXPECT_EQ(vista->linhas, c.pagina.linhas);
        EXPECT_EQ(vista->colunas, c.pagina.colunas);
        EXPECT_EQ(vista->lpp, c.pagina.lpp);
        EXPECT_EQ(vista->cpp, c.pagina.cpp);
        EXPECT_FALSE(m_dialogo->RDprint1->isOpen());
    }
}

// The two guides that ask for edibility: only an invoice whose products are all edible takes
// the edible page; a partly edible one always takes the other.
TEST_F(CertificadoTest, edibleGuidePageOnlyWhenEveryProductIsEdible)
{
    // Neither start value is expected by any case, so the first one cannot pass without its
    // routine having run.
    int comestivel = -1;
    int linhas = 0;
    const QString zumbera = QStringLiteral("ex_impressao_guia_transito_zumbera_beef");
    const QString calpiro = QStringLiteral("ex_impressao_guia_transito_calpiro_alimentos");
    for (const QString &nome : {zumbera, calpiro})
        registra(nome, [&](Dialog &d) {
            comestivel = d.layout_comestivel;
            linhas = d.RDprint1->lines();
        });
    // Invoice 8501 holds products 8501 and 8502, both edible, and its line without product does
    // not spoil the answer. Invoice 8502 adds the leather marked 0 and drops to 0; 8503 has a 0
    // and a NULL and also gives 0. The last case shows that the flag alone does not choose the
    // page: it is 1 there, but that guide keeps 44 lines.
    const struct
    {
        const char *name;
        const QString &guia;
        int chave;
        int comestivel;
        int linhas;
    } cases[] = {
        {"all edible", zumbera, 8501, 1, 63},
        {"partly edible", zumbera, 8502, 0, 44},
        {"none edible", zumbera, 8503, 0, 44},
        {"all edible, one page for both", calpiro, 8501, 1, 44},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        configura(literal(c.guia), QStringLiteral("NULL"));
        abre(c.chave);
        escolhe(kGuia);
        imprime();
        EXPECT_EQ(comestivel, c.comestivel);
        EXPECT_EQ(linhas, c.linhas);
        // The check is asked again after the print, directly on the dialog, and must agree with
        // the flag the routine saw.
        EXPECT_EQ(m_dialogo->VerificaProdutoComestivelNaoComestivel(), c.comestivel);
    }
}

// One guide variant replaces the summary for every later print of the dialog, certificates
// included, even once the configuration names another guide.
TEST_F(CertificadoTest, tulvioGuideSwapsTheSummaryForLaterPrints)
{
    QStringList vistos;
    const auto registraCampos = [&](const QString &nome) {
        registra(nome, [&](Dialog &d) {
            // The two summaries are told apart by their fields: findField yields null for a field
            // the query lacks, so each flag says whether it is there. The original has the issue
            // date and no product inspection code, the replacement the reverse.
            const bool sif = d.Q_Relatorio->findField(QStringLiteral("CODIGO_PRODUTO_SIF"));
            const bool emissao = d.Q_Relatorio->findField(QStringLiteral("DATA_EMISSAO"));
            vistos << QStringLiteral("%1 sif=%2 emissao=%3")
                          .arg(d.Q_Relatorio->fieldByName(QStringLiteral("DESCRICAO")).asString())
                          .arg(sif)
                          .arg(emissao);
        });
    };
    registraCampos(QStringLiteral("ex_certificado"));
    registraCampos(QStringLiteral("ex_impressao_guia_transito_tulvio"));
    // All three prints must use this one dialog, since the swap is kept in it. The first
    // certificate shows sif=0 emissao=1; the guide in the middle turns that into sif=1 emissao=0,
    // and the second certificate still shows it although its own configuration never changed.
    abre(8501);
    configura(QStringLiteral("'ex_outra'"), QStringLiteral("'ex_certificado'"));
    escolhe(kCertificado);
    imprime();
    configura(QStringLiteral("'ex_impressao_guia_transito_tulvio'"),
              QStringLiteral("'ex_certificado'"));
    escolhe(kGuia);
    imprime();
    // The guide name goes back to one with no routine behind it. That does no harm, because only a
    // certificate is printed next, and it proves that the swap does not depend on the guide still
    // being configured.
    configura(QStringLiteral("'ex_outra'"), QStringLiteral("'ex_certificado'"));
    escolhe(kCertificado);
    imprime();
    EXPECT_EQ(vistos, QStringList({
                          QStringLiteral("CARNE BOVINA RESFRIADA - TRASEIRO sif=0 emissao=1"),
                          QStringLiteral("CARNE BOVINA RESFRIADA - TRASEIRO sif=1 emissao=0"),
                          QStringLiteral("CARNE BOVINA RESFRIADA - TRASEIRO sif=1 emissao=0"),
                      }));
}

// A name the configuration leaves empty, or that no routine is registered under, shows the
// document type's error; the document opened for it is closed and nothing is sent. Letter case
// counts and blanks around the name do not.
TEST_F(CertificadoTest, unconfiguredOrUnregisteredRoutineSendsNothing)
{
    int chamadas = 0;
    registra(QStringLiteral("ex_registrada"), [&](Dialog &d) {
        ++chamadas;
        d.RDprint1->print(1, 1, QStringLiteral("CORPO"));
    });
    // A null erro marks the one case that should print. It then expects one call and one document
    // sent, where all the others expect none of either.
    const struct
    {
        const char *name;
        const QString *tipo;
        const char *valor; // nullptr: NULL
        const QString *erro;
    } cases[] = {
        {"guide not configured", &kGuia, nullptr, &kErroGuia},
        {"guide blank", &kGuia, "   ", &kErroGuia},
        {"guide not registered", &kGuia, "ex_nao_registrada", &kErroGuia},
        {"guide in other letter case", &kGuia, "EX_REGISTRADA", &kErroGuia},
        {"certificate not configured", &kCertificado, nullptr, &kErroCertificado},
        {"certificate not registered", &kCertificado, "ImprimeNotaEntradaNolvaria",
         &kErroCertificado},
        {"certificate registered, blanks around", &kCertificado, " ex_registrada  ", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString valor =
            c.valor ? literal(QString::fromLatin1(c.valor)) : QStringLiteral("NULL");
        configura(c.tipo == &kGuia ? valor : QStringLiteral("NULL"),
                  c.tipo == &kGuia ? QStringLiteral("NULL") : valor);
        Dialog &d = abre(8501);
        escolhe(*c.tipo);
        // The routine is registered once for the whole table and counts through a reference, so
        // the count has to start again for each case.
        chamadas = 0;
        if (c.erro)
            m_dialogs->expectMessage(MessageKind::Error, ModalResult::Ok, *c.erro);
        imprime();
        m_dialogs->verifyAllShown();
        EXPECT_FALSE(d.RDprint1->isOpen());
        EXPECT_EQ(d.RDprint1->documentsSent(), c.erro ? 0 : 1);
        EXPECT_EQ(chamadas, c.erro ? 0 : 1);
    }
}

// Visualiza previews the page before it is sent; Imprime sends it without one.
TEST_F(CertificadoTest, visualizaPreviewsAndImprimeSends)
{
    registra(QStringLiteral("ex_registrada"),
             [](Dialog &d) { d.RDprint1->print(2, 3, QStringLiteral("CORPO DO CERTIFICADO")); });
    configura(QStringLiteral("NULL"), QStringLiteral("'ex_registrada'"));
    Dialog &d = abre(8501);
    escolhe(kCertificado);
    // A refused preview still shows its one page but sends nothing. The sent count then runs on
    // through the same dialog: 0 after the refusal, 1 after the accepted preview, 2 after the
    // direct print, which adds no entry to the preview list.
    m_previewAnswer = false;
    t::click(d.B_Visualiza);
    EXPECT_EQ(m_previews, QList<int>({1}));
    EXPECT_EQ(d.RDprint1->documentsSent(), 0);
    m_previewAnswer = true;
    t::click(d.B_Visualiza);
    EXPECT_EQ(m_previews, QList<int>({1, 1}));
    EXPECT_EQ(d.RDprint1->documentsSent(), 1);
    t::click(d.B_Imprime);
    EXPECT_EQ(m_previews, QList<int>({1, 1}));
    EXPECT_EQ(d.RDprint1->documentsSent(), 2);
    EXPECT_EQ(printingtest::readFile(output()).split(u'\n').value(1),
              QStringLiteral("  CORPO DO CERTIFICADO"));
}

// A freshly built dialog sends to the system's default queue with the form's page.
TEST_F(CertificadoTest, ownPrinterStartsWithTheFormsSettings)
{
    // The form is created here directly and not through abre, which would redirect the printer to
    // a file and hide the destination under test. The document is left at its default values and
    // the dialog is never shown.
    printing::DocumentoCertificado documento;
    std::unique_ptr<Dialog> d(ui::createForm<Dialog>(nullptr, documento));
    EXPECT_EQ(d->caption(), QStringLiteral("Parâmetros de Impressão do Certificado / Guia"));
    EXPECT_EQ(d->size(), QSize(538, 391));
    const dotmatrix::Printer &p = *d->RDprint1;
    EXPECT_EQ(p.destination(), dotmatrix::Printer::Destination::Queue);
    EXPECT_EQ(p.outputQueue(), QString());
    EXPECT_EQ(p.lines(), 44);
    EXPECT_EQ(p.columns(), 142);
    EXPECT_EQ(p.lineSpacing(), LineSpacing::Seis);
    EXPECT_EQ(p.pitch(), Pitch::S17cpp);
    EXPECT_TRUE(p.transliteratesAccents());
    EXPECT_FALSE(p.preview());
}

// Each line break becomes one blank, so a carriage return with a line feed gives two. The trimmed
// length decides how far the replacement goes: the third line has five characters but only three
// once trimmed, so the break at the second position is replaced and the two at the end stay.
TEST_F(CertificadoTest, removeCharBlanksLineBreaksWithinTheTrimmedLength)
{
    const struct
    {
        QString linha, texto;
    } cases[] = {
        {"A\r\nB", "A  B"},
        {"SEM QUEBRA", "SEM QUEBRA"},
        {"A\nB\n\n", "A B\n\n"}, // only as many characters as the trimmed line has
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.linha.toStdString());
        EXPECT_EQ(Dialog::RemoveChar(c.linha), c.texto);
    }
}

// Consignee and destination of each row; "DIVERSOS" is decided at the first call only.
TEST_F(CertificadoTest, verificaDiversosDecidesOnce)
{
    // The starting consignee and destination differ from the row's, so the first call sets the
    // flag to 1 and fills the final values from the customer of invoice 8501. The consignee is
    // then made equal and the check repeated: the flag stays at 1, as ChecouDiversos records that
    // the decision was already taken.
    QStringList vistos;
    registra(QStringLiteral("ex_registrada"), [&](Dialog &d) {
        d.Consignatario_Ini = QStringLiteral("OUTRO CLIENTE");
        d.Destino_Ini = QStringLiteral("OUTRA CIDADE - MS");
        d.VerificaDiversos();
        vistos << QStringLiteral("%1 %2 %3")
                      .arg(d.ImprimeDiversos)
                      .arg(d.Consignatario_Fim, d.Destino_Fim);
        d.Consignatario_Ini = d.Consignatario_Fim;
        d.VerificaDiversos();
        vistos << QStringLiteral("%1 %2").arg(d.ImprimeDiversos).arg(d.ChecouDiversos);
    });
    configura(QStringLiteral("NULL"), QStringLiteral("'ex_registrada'"));
    abre(8501);
    escolhe(kCertificado);
    imprime();
    EXPECT_EQ(vistos, QStringList({QStringLiteral("1 SUPERMERCADO PANTANAL LTDA CAMPO GRANDE - MS"),
                                   QStringLiteral("1 1")}));
}

/// The job's text with today's date on its date line as "DD {MES}     AAAA" (or "AA").
QString semHoje(const QString &job)
{
    // The golden pages are fixed while most forms print the current date, which would make them
    // differ from one day to the next. Only lines that contain the current month's name are
    // touched; all others are compared as printed.
    const QDate hoje = QDate::currentDate();
    const QString mes = NomeMes(hoje.month()).leftJustified(9, u' ');
    QStringList linhas = job.split(u'\n');
    for (QString &linha : linhas) {
        const qsizetype m = linha.indexOf(mes.trimmed());
        if (m < 0)
            continue;
        QString antes = linha.left(m), depois = linha.mid(m);
        // The last match before the month is the day of the date itself, so an equal pair of
        // digits further left on the line is kept.
        const qsizetype d = antes.lastIndexOf(hoje.toString(u"dd"));
        if (d >= 0)
            antes.replace(d, 2, QStringLiteral("DD"));
        depois.replace(0, mes.trimmed().size(),
                       QStringLiteral("{MES}").leftJustified(mes.trimmed().size(), u' '));
        // The word boundaries make both patterns match whole numbers only: 2025 becomes AAAA and a
        // lone 25 becomes AA, while a five-digit number is left alone. Only the text from the
        // month onwards is changed.
        depois.replace(QRegularExpression(QStringLiteral("\\b\\d{4}\\b")), QStringLiteral("AAAA"));
        depois.replace(QRegularExpression(QStringLiteral("\\b\\d{2}\\b")), QStringLiteral("AA"));
        linha = antes + depois;
    }
    return linhas.join(u'\n');
}

// Each form's totals block as a routine prints it, under either billing method and with or
// without the company's own data.
TEST_F(CertificadoTest, totalsBlockOfEachForm)
{
    using Membro = void (Dialog::*)();
    // The flag dataEmissao marks the form whose page is compared exactly as printed; the others go
    // through semHoje first because they carry the current date.
    const struct
    {
        const char *name;
        Membro membro;
        bool dataEmissao;
    } membros[] = {
        {"certificado", &Dialog::ImprimeTotaisCertificadoSanitario, false},
        {"certificado_wendrola", &Dialog::ImprimeTotaisCertificadoSanitarioWendrola, false},
        {"guia_celmira", &Dialog::ImprimeTotaisGuiaTransitoCelmira, false},
        {"guia_celmira_varnesto", &Dialog::ImprimeTotaisGuiaTransitoCelmiraVarnesto, false},
        {"guia_wendrola", &Dialog::ImprimeTotaisGuiaTransitoWendrola, false},
        {"guia_yastrene", &Dialog::ImprimeTotaisGuiaTransitoYastrene, true},
    };
    // The routine is registered once and reads both variables through references when it runs, so
    // the loop must set them before each print.
    Membro atual = nullptr;
    bool diversos = false;
    registra(QStringLiteral("ex_registrada"), [&](Dialog &d) {
        d.Consignatario_Ini =
            d.Q_Relatorio->fieldByName(QStringLiteral("CONSIGNATARIO_INI")).asString();
        d.Destino_Ini = d.Q_Relatorio->fieldByName(QStringLiteral("DESTINO_INI")).asString();
        // The routine does the work that comes before a totals block: it adds weight and quantity
        // over all the rows into the dialog's own fields and leaves the cursor on the last row.
        // The sums start afresh because every combination opens a new dialog.
        for (d.Q_Relatorio->first(); !d.Q_Relatorio->eof(); d.Q_Relatorio->next()) {
            d.Total_Peso += d.Q_Relatorio->fieldByName(QStringLiteral("PESO")).asFloat();
            d.Total_Quantidade +=
                d.Q_Relatorio->fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
        }
        d.Q_Relatorio->last();
        d.ImprimeDiversos = diversos;
        (d.*atual)();
    });
    for (const auto &m : membros)
        for (const char *metodo : {"METODO_C", "METODO_A"})
            for (int dados : {0, 1}) {
                // Six forms, two billing methods and two settings make 24 golden pages. The
                // Celmira guide under METODO_C without the company's data, for instance, is
                // certificado_guia_celmira_metodo_c_dados0.
                const QString nome =
                    QStringLiteral("certificado_%1_%2_dados%3")
                        .arg(QLatin1String(m.name), QString::fromLatin1(metodo).toLower())
                        .arg(dados);
                SCOPED_TRACE(nome.toStdString());
                tests::adminExec(QStringLiteral("UPDATE norva_ven.parametros SET "
                                                "imprime_dados_certificado = %1 WHERE "
                                                "codigo_empresa = 851")
                                     .arg(dados));
                // Guide and certificate get the same routine, so even the certificate blocks can
                // be printed with the guide chosen below, and all the pages share the page set-up
                // of an unknown guide name.
                configura(QStringLiteral("'ex_registrada'"), QStringLiteral("'ex_registrada'"),
                          literal(QLatin1String(metodo)));
                atual = m.membro;
                diversos = dados == 1; // the consignee and destination both ways, one with each
                Dialog &d = abre(8501);
                d.Col = 2;
                t::typeInto(d.edtEstabelecimentoOrigem, QStringLiteral("frigorifico origem"));
                t::typeInto(d.edMeioTransporte, QStringLiteral("caminhao bau"));
                t::typeInto(d.edNumeroLacre, QStringLiteral("LC-7788"));
                d.AdrockDateTimeEdit3->setText(QStringLiteral("14:35"));
                // The inspection number is written in directly, so the page does not depend on
                // which company is current in the session.
                d.EdtSif->setText(QStringLiteral("4507"));
                escolhe(kGuia);
                imprime();
                const QString job = printingtest::readFile(output());
                EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/printing"), nome,
                                                 m.dataEmissao ? job : semHoje(job)));
            }
    // The loops end with the setting at 1, and SetUp resets only the configuration table, so the
    // parameter is returned here to the 0 it was inserted with.
    tests::adminExec(QStringLiteral("UPDATE norva_ven.parametros SET imprime_dados_certificado = 0 "
                                    "WHERE codigo_empresa = 851"));
}

// The dialog as the user first sees it: every control inside the window, none over another,
// no caption cut.
TEST_F(CertificadoTest, dialogIsLaidOut)
{
    // With 851 as current company and as owner of the invoice, the optional inspection number
    // field is visible and filled, so the layout is checked with it in place.
    m_db->exec(QStringLiteral("CALL pkg_norva.set_empresa(851)"));
    Dialog &d = abre(8501);
    t::expectLaidOut(&d, QStringLiteral("the certificate dialog"));
    m_db->exec(QStringLiteral("CALL pkg_norva.set_empresa(1)"));
}

} // namespace
