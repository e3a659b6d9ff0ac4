// The save's own steps on a loaded form, each run inside one unit as the save runs it and its
// rows read back in that unit: the distribution and titles' checks, the entity of a purchase and
// of a return, the header row column by column, the side rows, the XML kept whole, and the
// refusal of an access key already entered.
#include "savescreen.h"

#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3.h>
#include <xmlimport/gravacaoimportacao.h>

#include <platform/db/memorytable.h>
#include <platform/db/savescope.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/memo.h>
#include <platform/ui/radiogroup.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <gtest/gtest.h>

#include <QFile>

#include <memory>
#include <optional>

namespace savetest {
namespace {

// Runs single steps of the import save on a loaded form and reads back what they wrote through the
// same connection. A test typically loads the form with pronta() or carrega(), takes a Gravacao
// from gravacao(), opens a db::SaveScope and calls verificaEntidade, then gravaCabecalho. The
// header step fills g.nota, and the later steps hang their rows on that number, so they can only
// follow it. Form fields a test overrides are set before gravacao(u), so the preparation sees
// them. Unless a test commits, its rows disappear when the scope ends. Refusals arrive as
// shell::Error and are compared as text.
class Steps : public SaveScreen
{
protected:
    /// The text of a step's refusal; empty when it passed.
    template <typename F> static QString recusa(F &&passo)
    {
        // Only shell::Error counts as a refusal. Any other exception leaves the helper and fails
        // the test, so a broken query is not mistaken for a business rule saying no.
        try {
            passo();
        } catch (const shell::Error &e) {
            return e.message();
        }
        return {};
    }
    /// Columns of the invoice, "COLUMN=value" joined by "|" ("null" for NULL).
    QString cabecalho(const QVariant &nota, const QStringList &colunas)
    {
        // The parts follow the order of colunas, so the expected string must list the columns in
        // that same order.
        QStringList partes;
        for (const QString &c : colunas) {
            // One query per column, cast to text, so the expectation sees the database's own
            // formatting: amounts with their scale (654.00), dates with a time (2026-03-10
            // 00:00:00). The column name is spliced into the SQL as it stands. The query runs on
            // the form's connection, which is why it sees a row that is not committed yet.
            const QVariant v = database().value(
                QStringLiteral("SELECT CAST(%1 AS VARCHAR) FROM norva_mat.nota_entrada WHERE "
                               "sequencial_nota_entrada = %2")
                    .arg(c)
                    .arg(nota.toLongLong()));
            partes << c + u'=' + (v.isNull() ? QStringLiteral("null") : v.toString());
        }
        return partes.join(u'|');
    }
};

// Compares the shares of a direct material with the sum of its item rows, ICMS ST included. For
// 3104 that is 100.00 + 40.00 + 10.00 = 150.00, so a share of 150.00 passes and one of 149.99 is
// refused. The 99.00 of 3101 stays out because its AplicacaoDireta is 0.
TEST_F(Steps, DistributionOfADirectMaterialMustMatchItsItems)
{
    struct Case
    {
        const char *name;
        double distribuido;
        // The full expected message, or empty when the step must pass. The message prints the
        // shares with a decimal comma and the item total without trailing zeros.
        const char *recusa;
    } cases[] = {
        {"150.00 against 100.00 + 40.00 + 10.00 of ST", 150.00, ""},
        {"149.99", 149.99,
         " - Valor da Distribuição Financeira 149,99 não confere com os itens da nota. "
         "Item:3104 = 150"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = carrega("nfe400-mapeamento.xml");
        {
            // The guard lives only inside this block: it covers the three item rows and is gone
            // before the share is added and the steps run.
            formtest::SemEventosDeCampo sem(u->RxMemoryData);
            // a row without direct application directly before the two direct ones
            linha(u->RxMemoryData, {{QStringLiteral("ProdutoPara"), QStringLiteral("3101")},
                                    {QStringLiteral("AplicacaoDireta"), 0},
                                    {QStringLiteral("ProdutoValorLiquido"), 99.0}});
            linha(u->RxMemoryData, {{QStringLiteral("ProdutoPara"), QStringLiteral("3104")},
                                    {QStringLiteral("AplicacaoDireta"), 1},
                                    {QStringLiteral("ProdutoValorLiquido"), 100.0}});
            // A second row of the same material, so the check has to add rows up. Its ValorIcmsST
            // counts on top of the net value: 40.00 + 10.00 = 50.00.
            linha(u->RxMemoryData, {{QStringLiteral("ProdutoPara"), QStringLiteral("3104")},
                                    {QStringLiteral("AplicacaoDireta"), 1},
                                    {QStringLiteral("ProdutoValorLiquido"), 40.0},
                                    {QStringLiteral("ValorIcmsST"), 10.0}});
        }
        linha(u->RxMDistribuicaoCusto, {{QStringLiteral("ProdutoPara"), QStringLiteral("3104")},
                                        {QStringLiteral("CodigoContaContabil"), 4101.0},
                                        {QStringLiteral("Valor"), c.distribuido}});
        // The filter hides the only share, which belongs to 3104. A copy that walked just the
        // visible rows would come out empty and the check would have nothing to compare.
        u->RxMDistribuicaoCusto->setFilter(QStringLiteral("ProdutoPara = '3101'"));
        u->RxMDistribuicaoCusto->setFiltered(true);
        // The copy comes first inside the same call, so the auxiliary table is filled even in the
        // case where the check then refuses.
        const QString texto = recusa([u] {
            u->copiaDistribuicao();
            u->verificaDistribuicao();
        });
        // A passing step gives a null QString and the table gives an empty one; Qt compares the
        // two as equal.
        EXPECT_EQ(texto, QString::fromUtf8(c.recusa));
        // the copy holds every share, the filter notwithstanding
        EXPECT_EQ(u->RxMDistribuicaoCustoAux->recordCount(), 1);
        // The steps leave the share table unfiltered, whether the check passed or refused. Code
        // running after them sees all the shares, not the user's earlier selection.
        EXPECT_FALSE(u->RxMDistribuicaoCusto->filtered());
    }
}

// Compares the sum of the titles with the document total at two decimals. 600.00 + 400.004 =
// 1000.004 rounds to 1000.00 and passes. 1000.015 is a half after an odd cent, so it goes up to
// 1000.02, where cutting off would give 1000.01. A whole cent of difference, 999.99 against
// 1000.00, is refused.
TEST_F(Steps, TitlesMatchTheDocumentTotalToTheCentHalvesToEven)
{
    struct Case
    {
        const char *name;
        std::vector<double> valores;
        const char *total;
        bool recusa;
    } cases[] = {
        {"1000.004 against 1000.00", {600.0, 400.004}, "1000.00", false},
        {"1000.015 against 1000.02 (halves to even: 1000.02)", {1000.015}, "1000.02", false},
        {"999.99 against 1000.00", {999.99}, "1000.00", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = carrega("nfe400-mapeamento.xml");
        // Replaces the total read from the sample, 654.00, so each case compares its titles with
        // its own figure. The field is text with a decimal point.
        u->ValorTotal = QString::fromLatin1(c.total);
        for (double v : c.valores)
            linha(u->RxMTitulos,
                  {{QStringLiteral("Fornecedor"), 920.0}, {QStringLiteral("Valor"), v}});
        // A const save is enough and no unit is opened, because this step only compares values.
        const xmlimport::Gravacao g = gravacao(u);
        EXPECT_EQ(recusa([&] { u->verificaTotalTitulos(g); }),
                  c.recusa ? QStringLiteral("Valor dos Títulos não confere com os itens da nota.")
                           : QString());
    }
}

// Walks entity 9920 through both directions. A return looks for a customer row and a purchase for
// a supplier row, and having the other kind does not help. The seeded rows change between the
// blocks, so each block builds a new Gravacao.
TEST_F(Steps, APurchaseNeedsASupplierAndAReturnACustomerWhoseHeaderCarriesIt)
{
    // 32 is a return: entity 9920 is a supplier only until its customer row comes
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = pronta({}, "32");
    {
        xmlimport::Gravacao g = gravacao(u);
        // The flag is derived from the confirmed category while the save is prepared; the test
        // never sets it.
        EXPECT_TRUE(g.devolucao);
        EXPECT_EQ(recusa([&] { u->verificaEntidade(g); }),
                  QStringLiteral(" - Atenção! Para notas de devolução a entidade cadastrada deve "
                                 "ser um Cliente."));
    }
    tests::adminExec(QStringLiteral("INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, "
                                    "id_entidade) VALUES (9201, 'Cerealista Boa Safra', 9920)"));
    {
        xmlimport::Gravacao g = gravacao(u);
        // Opened because gravaCabecalho writes. The scope closes uncommitted at the end of the
        // block, so the return's invoice is gone before the purchase cases start.
        db::SaveScope unidade(database());
        EXPECT_EQ(recusa([&] { u->verificaEntidade(g); }), QString());
        u->gravaCabecalho(g);
        // The header names one party only: a return fills the customer and leaves the supplier
        // NULL, although supplier 920 still exists for the same entity.
        EXPECT_EQ(cabecalho(g.nota, {QStringLiteral("CODIGO_CLIENTE"),
                                     QStringLiteral("CODIGO_FORNECEDOR")}),
                  QStringLiteral("CODIGO_CLIENTE=9201|CODIGO_FORNECEDOR=null"));
    }
    // a purchase of an entity without a supplier row, and an inactive one
    u = pronta();
    // The entity is made inactive after the form was loaded, so the refusal below shows that its
    // state is read again at save time.
    tests::adminExec(
        QStringLiteral("UPDATE norva_ven.entidade SET ativa = '0' WHERE id_entidade = 9920"));
    {
        xmlimport::Gravacao g = gravacao(u);
        EXPECT_EQ(recusa([&] { u->verificaEntidade(g); }),
                  QStringLiteral(" - Atenção! Esse Fornecedor encontra-se inativado no Sistema. "
                                 "Verificar o Cadastro de Entidades!"));
        // An inactive supplier is still an identified one: the code stays 920 after the refusal,
        // unlike the missing supplier below.
        EXPECT_EQ(u->codFornec, 920);
    }
    // Cuts the link between supplier 920 and the entity, which is still inactive. The message that
    // comes is the one about the missing supplier, so that condition wins when both hold.
    tests::adminExec(QStringLiteral("UPDATE norva_mat.fornecedor SET id_entidade = NULL WHERE "
                                    "codigo_fornecedor = 920"));
    {
        xmlimport::Gravacao g = gravacao(u);
        EXPECT_EQ(recusa([&] { u->verificaEntidade(g); }),
                  QStringLiteral(" - Atenção! Para notas de entrada a entidade cadastrada deve "
                                 "ser um Fornecedor."));
        // The supplier code from the load does not survive a failed lookup; it is reset to 0.
        EXPECT_EQ(u->codFornec, 0);
    }
}

// Traces how the header derives its coded columns. Kind 55 becomes NFe with model 1, 06 becomes NF
// with model 6, and 99, which has no registered model, becomes NF with model 0. Freight 0 gives C,
// while 1 and 9 both give F. The connection type and voltage group are filled for kind 06 only,
// from the company's defaults 3 and 4.
TEST_F(Steps, HeaderRowKindFreightModelAndKey)
{
    const QStringList colunas = {
        QStringLiteral("ESPECIE"),
        QStringLiteral("TIPO_FRETE"),
        QStringLiteral("ID_MODELO_DOCUMENTO_EFD"),
        QStringLiteral("CODIGO_TIPO_LIGACAO"),
        QStringLiteral("CODIGO_GRUPO_TENSAO"),
        QStringLiteral("CHAVE_ACESSO_NFE"),
    };
    // The 44 digits as the column stores them. The form holds the same key behind the letters NFe,
    // which the header step has to strip.
    const QString chave = QStringLiteral("35260355666777000188550010000045671000045675");
    struct Case
    {
        const char *name;
        const char *especie;
        const char *modFrete;
        QString linha;
    } cases[] = {
        {"NF-e 55, freight by the sender", "55", "0",
         QStringLiteral("ESPECIE=NFe|TIPO_FRETE=C|ID_MODELO_DOCUMENTO_EFD=1|CODIGO_TIPO_LIGACAO="
                        "null|CODIGO_GRUPO_TENSAO=null|CHAVE_ACESSO_NFE=") +
             chave},
        {"freight by the recipient", "55", "1",
         QStringLiteral("ESPECIE=NFe|TIPO_FRETE=F|ID_MODELO_DOCUMENTO_EFD=1|CODIGO_TIPO_LIGACAO="
                        "null|CODIGO_GRUPO_TENSAO=null|CHAVE_ACESSO_NFE=") +
             chave},
        {"no freight", "55", "9",
         QStringLiteral("ESPECIE=NFe|TIPO_FRETE=F|ID_MODELO_DOCUMENTO_EFD=1|CODIGO_TIPO_LIGACAO="
                        "null|CODIGO_GRUPO_TENSAO=null|CHAVE_ACESSO_NFE=") +
             chave},
        {"electricity bill 06: the company's connection", "06", "0",
         QStringLiteral("ESPECIE=NF|TIPO_FRETE=C|ID_MODELO_DOCUMENTO_EFD=6|CODIGO_TIPO_LIGACAO=3|"
                        "CODIGO_GRUPO_TENSAO=4|CHAVE_ACESSO_NFE=") +
             chave},
        {"a model nobody registered", "99", "0",
         QStringLiteral("ESPECIE=NF|TIPO_FRETE=C|ID_MODELO_DOCUMENTO_EFD=0|CODIGO_TIPO_LIGACAO="
                        "null|CODIGO_GRUPO_TENSAO=null|CHAVE_ACESSO_NFE=") +
             chave},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The freight code is changed in the XML text so that it passes through the loader. This
        // relies on the sample holding modFrete 0 written exactly so; otherwise the replacement
        // does nothing and the cases with 1 and 9 fail.
        QString xml = enginetest::arquivo("nfe400-mapeamento.xml");
        xml.replace(QStringLiteral("<modFrete>0</modFrete>"),
                    QStringLiteral("<modFrete>%1</modFrete>").arg(QLatin1String(c.modFrete)));
        TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = pronta(xml);
        EXPECT_EQ(u->ChaveAcessoNFe, QStringLiteral("NFe") + chave);
        // Overrides the kind after loading, so the same sample can stand for a bill or an unknown
        // model. It has to happen before the save is prepared and the header written.
        u->Especie = QString::fromLatin1(c.especie);
        xmlimport::Gravacao g = gravacao(u);
        // One unit per case: the invoice is dropped at the end of the iteration, so the next case
        // can enter the same number and key again.
        db::SaveScope unidade(database());
        u->verificaEntidade(g);
        u->gravaCabecalho(g);
        EXPECT_EQ(cabecalho(g.nota, colunas), c.linha);
    }
}

// Fixes the main columns of a purchase header. The amounts agree with each other: 630.00 products
// - 10.00 discount + 14.00 IPI + 15.00 freight + 5.00 other expenses = 654.00 total.
TEST_F(Steps, HeaderRowOfTheDocument)
{
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = pronta();
    // One day before the entry date of 10 March, so swapped date columns would show. The book date
    // follows the entry date.
    u->edt_DataEmi->setDate(QDate(2026, 3, 9));
    // Zero means no transport mode was chosen; it is stored as NULL, not as 0.
    u->vIdModalidadeTransporte = 0;
    xmlimport::Gravacao g = gravacao(u);
    db::SaveScope unidade(database());
    // Settles which supplier or customer the invoice belongs to, so it runs before the header that
    // carries the code.
    u->verificaEntidade(g);
    u->gravaCabecalho(g);
    const QStringList colunas = {
        QStringLiteral("CODIGO_FORNECEDOR"),
        QStringLiteral("CODIGO_CLIENTE"),
        QStringLiteral("CODIGO_EMPRESA"),
        QStringLiteral("NOTA_ENTRADA"),
        QStringLiteral("SERIE"),
        QStringLiteral("DATA_EMISSAO"),
        QStringLiteral("DATA_ENTRADA"),
        QStringLiteral("DATA_LIVRO"),
        QStringLiteral("DESPESAS_ACESSORIAS"),
        QStringLiteral("VALOR_TOTAL"),
        QStringLiteral("DESCONTOS"),
        QStringLiteral("TOTAL_PRODUTOS"),
        QStringLiteral("VALOR_SERVICO"),
        QStringLiteral("VALOR_IPI"),
        QStringLiteral("FRETE"),
        QStringLiteral("SITUACAO"),
        QStringLiteral("CONFERIDA"),
        QStringLiteral("ORIGEM"),
        QStringLiteral("IMPORTADA"),
        QStringLiteral("CODIGO_INDICE"),
        QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"),
        QStringLiteral("UF"),
        QStringLiteral("BASE_ICMS"),
        QStringLiteral("VALOR_ICMS"),
        QStringLiteral("VALOR_TRANSFERIDO"),
        QStringLiteral("ID_MODALIDADE_TRANSPORTE"),
        QStringLiteral("ID_CONTRATO"),
        QStringLiteral("VENCIMENTO_PARCELA"),
        QStringLiteral("SEQUENCIAL_CONDICAO_PAGAMENTO"),
    };
    EXPECT_EQ(cabecalho(g.nota, colunas),
              QStringLiteral("CODIGO_FORNECEDOR=920|CODIGO_CLIENTE=null|CODIGO_EMPRESA=73|"
                             "NOTA_ENTRADA=4567|SERIE=1|DATA_EMISSAO=2026-03-09 00:00:00|"
                             "DATA_ENTRADA=2026-03-10 00:00:00|DATA_LIVRO=2026-03-10 00:00:00|"
                             "DESPESAS_ACESSORIAS=5.00|VALOR_TOTAL=654.00|DESCONTOS=10.00|"
                             "TOTAL_PRODUTOS=630.00|VALOR_SERVICO=0.00|VALOR_IPI=14.00|"
                             "FRETE=15.00|SITUACAO=A|CONFERIDA=N|ORIGEM=M|IMPORTADA=1|"
                             "CODIGO_INDICE=1|SEQUENCIAL_CATEGORIA_ENTRADA=31|UF=SP|"
                             "BASE_ICMS=606.67|VALOR_ICMS=85.40|VALOR_TRANSFERIDO=0.00|"
                             "ID_MODALIDADE_TRANSPORTE=null|"
                             "ID_CONTRATO=null|VENCIMENTO_PARCELA=null|"
                             "SEQUENCIAL_CONDICAO_PAGAMENTO=null"));
    EXPECT_EQ(cabecalho(g.nota, {QStringLiteral("USUARIO")}),
              QStringLiteral("USUARIO=") + UsuarioAtual());
    // the key and the password, each the value its own sequence gave the session last
    EXPECT_EQ(QStringLiteral("%1|").arg(g.nota.toLongLong()) +
                  cabecalho(g.nota, {QStringLiteral("SENHA")}),
              database()
                  .value(QStringLiteral("SELECT currval('norva_mat.sq_nota_entrada') || "
                                        "'|SENHA=' || currval('norva_mat.sq_senha_nota')"))
                  .toString());
}

// Writes the header of a freight document from fields set by hand. verificaEntidade is not called
// here, so the entity and supplier codes are given directly.
TEST_F(Steps, CteHeaderCitiesByTheirIbgeCodeAndAServiceCategory)
{
    abre(xmlimport::Geracao::Unified, "cte400.xml");
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = unificada();
    u->CarregaDadosNotaFiscal();
    // what the CT-e loader reads of the document
    u->NumeroNota = QStringLiteral("777");
    u->Especie = QStringLiteral("57");
    u->IdEntidade = 9920;
    u->codFornec = 920;
    u->ValorTotal = QStringLiteral("1500.00");
    // With the service category set below, this figure does not reach the row: TOTAL_PRODUTOS
    // becomes 0.00 and VALOR_SERVICO takes the 1200.00 of valorServico.
    u->TotalProdutos = QStringLiteral("1500.00");
    u->valorServico = QStringLiteral("1200.00");
    // This key has no letters in front and is stored unchanged, so the header step has to accept
    // both forms.
    u->ChaveAcessoNFe = QStringLiteral("35240299888777000166570010000007771000007773");
    u->cMunicipioOrigem = QStringLiteral("3550308");
    // The origin code above is seeded as city 7301. This one has no row in the city table, so
    // DESTINO_FRETE stays NULL and the save goes on without an error.
    u->cMunicipioDestino = QStringLiteral("5103403");
    u->vCategoriaServico = 1;
    u->vIdModalidadeTransporte = 2;
    u->edt_Data->setDate(QDate(2026, 3, 10));
    u->SetSeqCategoriaEntrada(31);
    xmlimport::Gravacao g = gravacao(u);
    db::SaveScope unidade(database());
    u->gravaCabecalho(g);
    EXPECT_EQ(cabecalho(g.nota, {QStringLiteral("ESPECIE"), QStringLiteral("TIPO_FRETE"),
                                 QStringLiteral("ID_MODELO_DOCUMENTO_EFD"),
                                 QStringLiteral("ORIGEM_FRETE"), QStringLiteral("DESTINO_FRETE"),
                                 QStringLiteral("TOTAL_PRODUTOS"), QStringLiteral("VALOR_SERVICO"),
                                 QStringLiteral("ID_MODALIDADE_TRANSPORTE"),
                                 QStringLiteral("CHAVE_ACESSO_NFE")}),
              QStringLiteral("ESPECIE=CTe|TIPO_FRETE=C|ID_MODELO_DOCUMENTO_EFD=2|"
                             "ORIGEM_FRETE=7301|DESTINO_FRETE=null|TOTAL_PRODUTOS=0.00|"
                             "VALOR_SERVICO=1200.00|ID_MODALIDADE_TRANSPORTE=2|"
                             "CHAVE_ACESSO_NFE=35240299888777000166570010000007771000007773"));
}

// Runs the steps that write around an invoice, in one unit, and checks each table. The header
// comes first because the rows of all the others refer to its number.
TEST_F(Steps, SideRowsOfTheInvoice)
{
    // Order 2025/15 shares its number with 2026/15, so a match that ignored the year would tie one
    // order too many. The settlement start of 11 March lies one day after the entry date.
    tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, operacao)
VALUES (801, 'I'), (802, 'R');
INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, codigo_fornecedor)
VALUES (2026, 15, 920), (2026, 16, 920), (2025, 15, 920);
UPDATE norva.config_norva SET inicio_baixa_oc_fechamento = DATE '2026-03-11';
)SQL"));
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = pronta();
    u->ordem_compra_animais = 1;
    linha(u->RxMemoryOcAnimais, {{QStringLiteral("ID_ORDEM_COMPRA_GADO"), 71.0}});
    linha(u->RxMemoryOcAnimais, {{QStringLiteral("ID_ORDEM_COMPRA_GADO"), 72.0}});
    u->solicita_boletim_ocorrencia = 1;
    linha(u->RxMemoryBO, {{QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), 801.0}});
    linha(u->RxMemoryBO, {{QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), 802.0}});
    // a share with a cost object, one without it and without a warehouse
    linha(u->RxMDistribuicaoCusto, {{QStringLiteral("ProdutoPara"), QStringLiteral("3101")},
                                    {QStringLiteral("CodigoContaContabil"), 4101.0},
                                    {QStringLiteral("CodigoObjetoCusto"), QStringLiteral("55")},
                                    {QStringLiteral("CodigoAlmoxarifado"), 7302.0},
                                    {QStringLiteral("Valor"), 60.0}});
    linha(u->RxMDistribuicaoCusto, {{QStringLiteral("ProdutoPara"), QStringLiteral("3101")},
                                    {QStringLiteral("CodigoContaContabil"), 4102.0},
                                    {QStringLiteral("Valor"), 40.0}});
    // Four lines for two orders: the blank line is skipped, the spaces around 2026/16 are trimmed,
    // and 2026/99, which does not exist, is passed over without an error.
    u->Memo_OrdemCompra->setPlainText(QStringLiteral("2026/15\n\n 2026/16 \n2026/99"));
    xmlimport::Gravacao g = gravacao(u);
    // The warehouse for shares that name none: the share of 40.00 lands in 7301, while the one of
    // 60.00 keeps its own 7302.
    g.ultimoAlmoxarifado = 7301;
    db::SaveScope unidade(database());
    u->verificaEntidade(g);
    u->gravaCabecalho(g);
    u->gravaOrdensGado(g);
    u->gravaBoletins(g);
    u->gravaDistribuicao(g);
    u->gravaOrdensCompra(g);
    u->atualizaQtdeCaixas(g);
    // Joins the rows of a one-column query into a single text, sorted so that the table's row
    // order does not matter. The column must already be text, hence the casts in the queries
    // passed in.
    auto linhas = [&](const QString &sql) {
        return database()
            .value(QStringLiteral("SELECT string_agg(l, ';' ORDER BY l) FROM (") + sql +
                   QStringLiteral(") t(l)"))
            .toString();
    };
    const QString nota = QString::number(g.nota.toLongLong());
    EXPECT_EQ(linhas(QStringLiteral("SELECT CAST(id_ordem_compra_gado AS VARCHAR) FROM "
                                    "norva_mat.nota_entrada_ordem_compra_gado WHERE "
                                    "sequencial_nota_entrada = ") +
                     nota),
              QStringLiteral("71;72"));
    // the excluded report ('R') stays untied; category 31 prints no return note: marked
    EXPECT_EQ(linhas(QStringLiteral("SELECT id_boletim_ocorrencia_dev || ':' || "
                                    "coalesce(CAST(sequencial_nota_entrada AS VARCHAR), '-') || "
                                    "':' || nota_entrada FROM norva_ven.boletim_ocorrencia_dev")),
              QStringLiteral("801:%1:1;802:-:0").arg(nota));
    // The account of each share ends up in codigo_empenho, and a missing cost object is stored as
    // NULL.
    EXPECT_EQ(linhas(QStringLiteral("SELECT codigo_material || ':' || codigo_almoxarifado || "
                                    "':' || coalesce(CAST(codigo_objeto_custo AS VARCHAR), "
                                    "'null') || ':' || codigo_empenho || ':' || valor FROM "
                                    "norva_mat.objeto_custo_item_entrada WHERE "
                                    "sequencial_nota_entrada = ") +
                     nota),
              QStringLiteral("3101:7301:null:4102:40.00;3101:7302:55:4101:60.00"));
    EXPECT_EQ(linhas(QStringLiteral("SELECT ano_ordem_compra || '/' || numero_ordem_compra FROM "
                                    "norva_mat.ordem_compra_entregue WHERE "
                                    "sequencial_nota_entrada = ") +
                     nota),
              QStringLiteral("2026/15;2026/16"));
    // entered before the settlement at the close began: each order settles (the call repeats)
    EXPECT_EQ(chamadas(QStringLiteral("pkg_%")),
              QStringLiteral("pkg_nota_entrada.atualizaordemcompra(%1)\n"
                             "pkg_nota_entrada.atualizaordemcompra(%1)\n"
                             "pkg_ordem_transferencia.atualiza_qtde_cx_nota_entrada(%1)")
                  .arg(nota));
}

// The boundary of the rule above. With the start on 10 March, an invoice entered that same day
// already waits for the close, whereas a start on 11 March still settled it at once. The order is
// tied to the invoice either way.
TEST_F(Steps, OrdersEnteredOnOrAfterTheSettlementAtTheCloseAreNotSettled)
{
    tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra) VALUES (2026, 15);
UPDATE norva.config_norva SET inicio_baixa_oc_fechamento = DATE '2026-03-10';
)SQL"));
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = pronta();
    u->Memo_OrdemCompra->setPlainText(QStringLiteral("2026/15"));
    xmlimport::Gravacao g = gravacao(u);
    db::SaveScope unidade(database());
    u->verificaEntidade(g);
    u->gravaCabecalho(g);
    u->gravaOrdensCompra(g);
    // Counts the whole table, so it relies on no delivered orders being left from elsewhere.
    EXPECT_EQ(conta("norva_mat.ordem_compra_entregue"), 1);
    EXPECT_EQ(chamadas(QStringLiteral("pkg_nota_entrada.atualizaordemcompra")), QString());
}

// Follows the chain from report to sales order to form of collection. Report 804 leads to order
// 8101, collected by kind 81 of type CT, so the rule becomes R. Report 803 has no order, so the
// rule stays NULL.
TEST_F(Steps, TheReturnsFinancialRuleFollowsThePaymentOfTheReportsOrder)
{
    // 803 without a sales order, 804 on an order collected by card
    tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_fin.especie_cobranca WHERE id_especie_cobranca = 81;
INSERT INTO norva_fin.especie_cobranca (id_especie_cobranca, descricao, tipo)
VALUES (81, 'Cartão de crédito', 'CT');
DELETE FROM norva_ven.pedido WHERE sequencial_pedido = 8101;
INSERT INTO norva_ven.pedido (sequencial_pedido, codigo_empresa, id_especie_cobranca)
VALUES (8101, 73, 81);
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido,
       operacao) VALUES (803, NULL, 'I'), (804, 8101, 'I');
)SQL"));
    struct Case
    {
        const char *name;
        double boletim;
        bool habilitada;
        const char *regra;
        // Left empty where the choice belongs to the user; the box's index is then not checked.
        std::optional<int> indice;
    } cases[] = {
        {"no card-paid order behind the report: the rule stays the user's, the box enabled", 803.0,
         true, "null", std::nullopt},
        {"a report on a card-paid order: refunded, the box locked on it", 804.0, false, "R", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = pronta();
        // the box shows while the report panel does
        u->solicita_boletim_ocorrencia = 1;
        u->gbBoletimOcorrencia->setVisible(true);
        u->gbRegraFinanceira->setVisible(true);
        // Starts disabled, so when the box is found enabled for report 803, the step must have
        // done it.
        u->cxDB_RegraFinanceira->setEnabled(false);
        linha(u->RxMemoryBO, {{QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"), c.boletim}});
        xmlimport::Gravacao g = gravacao(u);
        db::SaveScope unidade(database());
        u->verificaEntidade(g);
        u->gravaCabecalho(g);
        u->gravaBoletins(g);
        EXPECT_EQ(u->cxDB_RegraFinanceira->isEnabled(), c.habilitada);
        // The rule is written to the invoice row as well as shown in the box, so the two must
        // agree.
        EXPECT_EQ(cabecalho(g.nota, {QStringLiteral("REGRA_FINANCEIRA_DEVOLUCAO")}),
                  QStringLiteral("REGRA_FINANCEIRA_DEVOLUCAO=") + QLatin1String(c.regra));
        if (c.indice) {
            EXPECT_EQ(u->cxDB_RegraFinanceira->itemIndex(), *c.indice);
        }
    }
}

TEST_F(Steps, TheXmlIsKeptWholeInsideTheUnit)
{
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = pronta();
    // 12,000 characters: far above the 5,000 the old store kept
    u->XMLDocument1 += QStringLiteral("<!--") + QString(12000, u'x') + QStringLiteral("-->");
    // Counts UTF-16 units, while SQL length counts characters. The two agree as long as the
    // document has no characters outside the basic plane.
    const int tamanho = int(u->XMLDocument1.size());
    // Declared outside the block because the invoice number is needed again once the unit is gone.
    QVariant nota;
    {
        xmlimport::Gravacao g = gravacao(u);
        db::SaveScope unidade(database());
        u->verificaEntidade(g);
        u->gravaCabecalho(g);
        // Stores the text on the invoice row the header step has just inserted, so it cannot run
        // before it.
        u->gravaArquivoXML(g);
        nota = g.nota;
        EXPECT_EQ(database()
                      .value(QStringLiteral("SELECT length(arquivo_xml) FROM "
                                            "norva_mat.nota_entrada WHERE "
                                            "sequencial_nota_entrada = %1")
                                 .arg(nota.toLongLong()))
                      .toInt(),
                  tamanho);
        // the unit given up: the XML goes with the invoice
    }
    // The scope ended without a commit, so neither the invoice nor its XML is left behind.
    EXPECT_EQ(database()
                  .value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada WHERE "
                                        "sequencial_nota_entrada = %1")
                             .arg(nota.toLongLong()))
                  .toInt(),
              0);
}

// The classic form stores its document the same way: the bytes the dialog got (ISO-8859-1 here),
// decoded, whatever their size.
TEST_F(Steps, TheClassicFormKeepsTheXmlItGotAsBytes)
{
    // Only the XML step runs in this test, so the invoice it updates is inserted by hand.
    tests::adminExec(QStringLiteral("INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, "
                                    "codigo_empresa, nota_entrada, data_entrada) VALUES (93191, "
                                    "73, 991, '2026-03-08')"));
    QFile arquivo(QStringLiteral(NORVA_SOURCE_DIR "/tests/xmlimport/data/cte300-latin1.xml"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QByteArray bytes = arquivo.readAll();
    // The padding is plain ASCII, whose bytes are the same in ISO-8859-1, so it makes the document
    // longer without affecting the decoding.
    bytes += QByteArray("<!--") + QByteArray(12000, 'x') + QByteArray("-->");
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3> c(
        ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3>());
    c->XMLBytes = bytes;
    {
        xmlimport::Gravacao g(*c, database(), xmlimport::PoliticaGravacao::unificada());
        // Stands in for gravaCabecalho, which would otherwise supply the number.
        g.nota = 93191;
        db::SaveScope unidade(database());
        c->gravaArquivoXML(g);
        // Committed, unlike the units of the other tests, because the row is read back after the
        // scope has closed.
        unidade.commit();
    }
    const QString gravado = valor(QStringLiteral("SELECT arquivo_xml FROM norva_mat.nota_entrada "
                                                 "WHERE sequencial_nota_entrada = 93191"))
                                .toString();
    EXPECT_EQ(gravado, xml::decodeText(bytes));
    // A check against a fixed accented word. The comparison above uses decodeText for its expected
    // value and would not notice if that function itself decoded wrongly.
    EXPECT_TRUE(gravado.contains(QStringLiteral("Frigorífico"))) << "decoded";
}

// The duplicate check looks at key and company together. The same key under company 1 passes, and
// under company 73 it is refused.
TEST_F(Steps, AnAccessKeyAlreadyEnteredForTheCompanyIsRefused)
{
    const QString chave = QStringLiteral("35260355666777000188550010000045671000045675");
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = pronta();
    // another company's invoice of that key does not count
    tests::adminExec(QStringLiteral("INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, "
                                    "codigo_empresa, nota_entrada, data_entrada, "
                                    "chave_acesso_nfe) VALUES (93190, 1, 4567, "
                                    "'2026-03-08', '%1')")
                         .arg(chave));
    {
        xmlimport::Gravacao g = gravacao(u);
        db::SaveScope unidade(database());
        // The same form is tried before and after the second insert, so that row alone accounts
        // for the different result.
        EXPECT_EQ(recusa([&] { u->recusaChaveCadastrada(g); }), QString());
    }
    tests::adminExec(QStringLiteral("INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, "
                                    "codigo_empresa, nota_entrada, data_entrada, "
                                    "chave_acesso_nfe) VALUES (93191, 73, 4567, "
                                    "'2026-03-10', '%1')")
                         .arg(chave));
    xmlimport::Gravacao g = gravacao(u);
    db::SaveScope unidade(database());
    // The message describes the invoice already stored, with its date as day/month/year:
    // 2026-03-10 reads 10/03/2026. Company 1's row is dated 8 March, so the date also shows which
    // row was found.
    EXPECT_EQ(recusa([&] { u->recusaChaveCadastrada(g); }),
              QStringLiteral("Uma nota de entrada com esta chave de acesso já existe cadastrada "
                             "no sistema\r\rDocumento: 4567\rData de Entrada: 10/03/2026"));
}

} // namespace
} // namespace savetest
