// What the classic master save reads of the classic header: the NF-e situation of a document, the
// category's emission check and the queries it opens by name.
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/header/context/services/subformservices.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>

#include <tests/support/ui_driver.h>

#include <tests/support/db_environment.h>

#include <gtest/gtest.h>

namespace {

class ClassicHeader : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        listCompany(1, browse::Generation::Classic);
        e = classic;
    }
    TF_Nota_Entrada_Detalhe *e = nullptr;
};

TEST_F(ClassicHeader, SituationOfTheLinkedNfeOrDWithoutOne)
{
    // Document 2 is linked to an NF-e in situation "A"; document 1 to none.
    EXPECT_EQ(e->retornaSituacaoNfe(2) + e->retornaSituacaoNfe(1), QStringLiteral("AD"));
}

TEST_F(ClassicHeader, EmissionCheckFollowsTheCategoryOfTheCurrentRow)
{
    ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    const struct
    {
        const char *value;
        bool checked;
    } cases[] = {{"1", true}, {"0", false}, {"NULL", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                        "validar_emissao_ordem_compra = %1 "
                                        "WHERE sequencial_categoria_entrada = 1")
                             .arg(QLatin1String(c.value)));
        EXPECT_EQ(e->validar_emissao_compra(), c.checked);
    }
}

TEST_F(ClassicHeader, QueriesTheMasterSaveOpensAreThere)
{
    for (const char *name : {"Q_NumeroNFe", "qryOrdCompAnimais", "Q_ContaContabil"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(e->findChild<db::Query *>(QLatin1String(name)), nullptr);
    }
    e->qryOrdCompAnimais->paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(1.0);
    e->qryOrdCompAnimais->open();
    EXPECT_TRUE(e->qryOrdCompAnimais->isEmpty());
}

// The designed place on a screen about 800 pixels wide, the centre on any other.
TEST(ClassicPlacement, ByTheScreensWidth)
{
    const QSize form(800, 600);
    const struct
    {
        int width;
        QPoint place;
    } cases[] = {{779, {-10, 84}}, {780, {11, 1}}, {800, {11, 1}}, {820, {11, 1}}, {821, {11, 84}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(header::classicPlacement(QRect(0, 0, c.width, 768), form), c.place);
    }
}

// Each showing starts the document's state over and leaves "&Dados" active; what one document
// left in the state fields does not reach the next.
TEST_F(ClassicHeader, TwoDocumentsInTurnEachShowsItsOwnState)
{
    const struct
    {
        double key;
        double fornecedor, numero;
    } documentos[] = {{1, 10, 120}, {4, 11, 400}};
    for (const auto &d : documentos) {
        SCOPED_TRACE(d.key);
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), d.key));
        ui::test::duringModal([this] { e->AlteraRegistro(&m_data->notaEntrada()); }, {[&] {
                                  EXPECT_EQ(e->PageControl1->activePage(), e->TabSheetDados);
                                  EXPECT_EQ(e->v_codigo_fornecedor_old, d.fornecedor);
                                  EXPECT_EQ(e->numero_antigo, d.numero);
                                  EXPECT_EQ(e->v_larguracoluna, 193);
                                  EXPECT_EQ(e->v_credito_icms_ativo_permanente, 0);
                                  EXPECT_FALSE(e->nao_gravou_detalhe);
                                  EXPECT_EQ(e->ErroChaveAcessoSefaz, QStringLiteral("N"));
                                  EXPECT_TRUE(e->V_Carrega_CPF_CNPJ);
                                  EXPECT_EQ(e->B_SelecionarTodos->caption(),
                                            QStringLiteral("Se&leciona\nTudo"));
                                  // what this document leaves behind
                                  e->v_credito_icms_ativo_permanente = 1;
                                  e->nao_gravou_detalhe = true;
                                  e->v_larguracoluna = 7;
                                  e->ErroChaveAcessoSefaz = QStringLiteral("S");
                                  e->MainTable->cancel();
                                  ui::test::click(e->B_Sair);
                              }});
    }
}

// The ten forms of the header, created once with it, the item editor the classic one.
TEST_F(ClassicHeader, CreatesItsTenFormsOnce)
{
    header::SubFormSet *forms = e->subForms();
    ASSERT_NE(forms, nullptr);
    EXPECT_NE(forms->frete(), nullptr);
    EXPECT_NE(forms->ordem(), nullptr);
    EXPECT_NE(forms->outraTributacao(), nullptr);
    EXPECT_NE(forms->divergencia(), nullptr);
    EXPECT_NE(forms->custo(), nullptr);
    EXPECT_NE(forms->historicoEquipamento(), nullptr);
    EXPECT_NE(forms->tributacao(), nullptr);
    EXPECT_NE(forms->documentos(), nullptr);
    EXPECT_NE(forms->anexos(), nullptr);
    ASSERT_NE(forms->item(), nullptr);
    EXPECT_EQ(forms->item(), e->itemEditor());
    EXPECT_EQ(forms->item()->form()->objectName(), QStringLiteral("F_Nota_Entrada_Detalhe_Item"));
    // showing a document creates none again
    ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    ui::test::duringModal([this] { e->AlteraRegistro(&m_data->notaEntrada()); }, {[this] {
                              e->MainTable->cancel();
                              ui::test::click(e->B_Sair);
                          }});
    EXPECT_EQ(e->subForms(), forms);
    EXPECT_EQ(forms->item(), e->itemEditor());
}

} // namespace
