// The payables of the mapping form, both generations on screen: the titles a CT-e gets when its
// category is confirmed (the carrier's instalment rule, else its charge data), the unified
// form's accepted advance kept and taken off at every confirmation, titles added, changed and
// deleted by hand, and an NF-e whose buttons do nothing while its titles stay editable.
#include <tests/xmlimport/engine/enginescreen.h>
#include <tests/xmlimport/loader/loaderfixture.h>

#include <tests/support/ui_driver.h>

#include <framework/lookups/C_PesquisaGlobal5.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace ui::test;

namespace titlestest {
namespace {

using enginetest::arquivo;
using enginetest::nomeDe;
using xmlimport::Geracao;

// Supplier 931 (entity 9931) carries the sample CT-e (number 777, issued 10/02/2024). Its carrier
// record takes the rule of each case: 7850 three instalments of 30, 30 and 40 % at 30, 60 and 90
// days; 7851 one of 100 % at 30; 7852 50, 0 and 50 % at 15, 30 and 45. Category 7850 is a
// freight one, 7851 is not; the freight closing is on unless a case turns it off.
const char *const kRegras = R"SQL(
DELETE FROM norva_ven.transp_parametros_parcelas WHERE id_transp_parametros_regras BETWEEN 7850 AND 7859;
INSERT INTO norva_ven.transp_parametros_parcelas (id_transp_parametros_regras, numero, percentual,
       dias_vencimento, criterio_aprovacao_parcelas)
VALUES (7850, 1, 30, 30, 'T'), (7850, 2, 30, 60, 'T'), (7850, 3, 40, 90, 'T'),
       (7851, 1, 100, 30, 'T'),
       (7852, 1, 50, 15, 'T'), (7852, 2, 0, 30, 'T'), (7852, 3, 50, 45, 'T');
DELETE FROM norva_ven.transportadora WHERE sequencial_transportadora = 7850 OR id_entidade = 9931;
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, id_entidade,
       id_transp_parametros_regras) VALUES (7850, 'RAPIDOS TRANSPORTES', 9931, 7850);
DELETE FROM norva_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada IN (7850, 7851);
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, frete)
VALUES (7850, 'Frete sobre compras', 1), (7851, 'Compra de insumos', 0);
INSERT INTO norva.config_norva (utiliza_fechamento_fin_frete)
SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM norva.config_norva);
UPDATE norva.config_norva SET utiliza_fechamento_fin_frete = 1;
DELETE FROM norva_fin.titulo_pagar WHERE sequencial_titulo_pagar BETWEEN 7850 AND 7874;
)SQL";

/// The sample CT-e with its total and, when given, the charge data cobr.
QString cte(const char *total, const QString &cobr = {})
{
    QString x = arquivo("cte400.xml");
    x.replace(QStringLiteral("<vTPrest>1500.00</vTPrest>"),
              QStringLiteral("<vTPrest>%1</vTPrest>").arg(QLatin1String(total)));
    if (!cobr.isEmpty())
        x.replace(QStringLiteral("</vPrest>"),
                  QStringLiteral("</vPrest><infCTeNorm>") + cobr + QStringLiteral("</infCTeNorm>"));
    return x;
}

/// A bill and its two instalments of 700.00 and 800.00.
const QString kCobranca = QStringLiteral(
    "<cobr><fat><nFat>777</nFat><vOrig>1500.00</vOrig><vLiq>1500.00</vLiq></fat>"
    "<dup><nDup>777/1</nDup><dVenc>2024-03-01</dVenc><vDup>700.00</vDup></dup>"
    "<dup><nDup>777/2</nDup><dVenc>2024-04-01</dVenc><vDup>800.00</vDup></dup></cobr>");

/// The payables as the loader's tests render them.
QString titulos(const xmlimport::DeParaForm &f)
{
    return loadertest::titulos(*f.RxMTitulos, f.geracao() == Geracao::Unified);
}

/// The lines of the classic rendering with the unified form's columns of a title that is no
/// advance.
QString naGeracao(Geracao g, const QString &linhas)
{
    if (g == Geracao::Classic || linhas.isEmpty())
        return linhas;
    QStringList l = linhas.split(QLatin1Char('\n'));
    for (QString &linha : l)
        linha += QStringLiteral("|0|");
    return l.join(QLatin1Char('\n'));
}

class Titles : public enginetest::EngineScreen
{
protected:
    void SetUp() override
    {
        EngineScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kRegras));
    }

    ui::GridTableView *grade() const { return f->cxGrid2(); }
    QTableView *tabela() const { return grade()->tableView(); }
    int coluna(const char *campo) const
    {
        return grade()->columnByField(QString::fromLatin1(campo))->index();
    }
    /// Types text into the cell of row and field, then Enter, as the user does.
    void digita(int linha, const char *campo, const QString &texto)
    {
        typeIntoCell(tabela(), linha, coluna(campo), texto);
        pressKey(tabela(), Qt::Key_Return);
    }
    QPoint centroDaLinha(int linha) const
    {
        return tabela()->visualRect(tabela()->model()->index(linha, 0)).center();
    }
};

// The titles of each confirmation: the carrier's rule (its percentages of the total rounded to the
// cent, halves away from zero, the last the rest, an instalment of nothing skipped without a
// number of its own, the first of several approved), then not editable by hand; otherwise the
// charge data's instalments, editable; without instalments nor bill, none.
TEST_F(Titles, TheCategorysTitlesOfACte)
{
    struct Caso
    {
        const char *nome;
        const char *preparo;
        const char *categoria, *total;
        QString cobr;
        const char *esperado;
        bool editaveis;
    };
    const char *const semRegra = "";
    const Caso casos[] = {
        {"30, 30 and 40 % of 1000.01", semRegra, "7850", "1000.01", kCobranca,
         "0|777|11/03/2024|300,00|931|RAPIDOS TRANSPORTES|1\n"
         "1|777|10/04/2024|300,00|931|RAPIDOS TRANSPORTES|0\n"
         "2|777|10/05/2024|400,01|931|RAPIDOS TRANSPORTES|0",
         false},
        {"one instalment of 100 %",
         "UPDATE norva_ven.transportadora SET id_transp_parametros_regras = 7851 "
         "WHERE sequencial_transportadora = 7850;",
         "7850", "1000.01", kCobranca, "0|777|11/03/2024|1000,01|931|RAPIDOS TRANSPORTES|0", false},
        {"an instalment of 0 % skipped; 50 % of 100.25 is 50.13",
         "UPDATE norva_ven.transportadora SET id_transp_parametros_regras = 7852 "
         "WHERE sequencial_transportadora = 7850;",
         "7850", "100.25", kCobranca,
         "0|777|25/02/2024|50,13|931|RAPIDOS TRANSPORTES|1\n"
         "1|777|26/03/2024|50,12|931|RAPIDOS TRANSPORTES|0",
         false},
        {"a category without freight: the charge data", semRegra, "7851", "1500.00", kCobranca,
         "0|777/1|01/03/2024|700,00|931|RAPIDOS TRANSPORTES|0\n"
         "1|777/2|01/04/2024|800,00|931|RAPIDOS TRANSPORTES|0",
         true},
        {"the freight closing off: the charge data",
         "UPDATE norva.config_norva SET utiliza_fechamento_fin_frete = 0;", "7850", "1500.00",
         kCobranca,
         "0|777/1|01/03/2024|700,00|931|RAPIDOS TRANSPORTES|0\n"
         "1|777/2|01/04/2024|800,00|931|RAPIDOS TRANSPORTES|0",
         true},
        {"a supplier that is no carrier: the charge data, no carrier's name",
         "DELETE FROM norva_ven.transportadora WHERE sequencial_transportadora = 7850;", "7850",
         "1500.00", kCobranca,
         "0|777/1|01/03/2024|700,00|931||0\n"
         "1|777/2|01/04/2024|800,00|931||0",
         true},
        {"neither bill nor instalments: no titles", semRegra, "7851", "1500.00",
         QStringLiteral("<cobr></cobr>"), "", true},
    };
    for (const Caso &caso : casos)
        for (Geracao g : {Geracao::Classic, Geracao::Unified}) {
            SCOPED_TRACE(std::string(caso.nome) + " / " + nomeDe(g));
            tests::adminExec(QString::fromUtf8(kRegras) + QString::fromUtf8(caso.preparo));
            abre(g, "cte400.xml", cte(caso.total, caso.cobr));
            naTela({[&] {
                confirma(QString::fromLatin1(caso.categoria));
                EXPECT_EQ(titulos(*f), naGeracao(g, QString::fromUtf8(caso.esperado)));
                EXPECT_EQ(f->sbInserirTitulo->isEnabled(), caso.editaveis);
                EXPECT_EQ(f->sbExcluirTitulo->isEnabled(), caso.editaveis);
                EXPECT_EQ(grade()->isReadOnly(), !caso.editaveis);
            }});
        }
}

// Unified: the advance the user accepted at the load stays at every confirmation of a category,
// locked and painted blue with its observation, and its 400.00 are taken off the other titles
// in due-date order, so that they add up to the document.
TEST_F(Titles, AnAcceptedAdvanceIsKeptAndTakenOff)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
        "codigo_fornecedor, numero_titulo, origem, data_emissao, data_vencimento, valor, "
        "data_baixa, situacao_aprovacao) VALUES (7860, 73, 931, 'AD-7860', 'A', '2024-01-05', "
        "'2024-03-01', 400, '2024-01-06', 'A');"));
    const char *const adiantamento =
        "7860|AD-7860|01/03/2024|400,00|931|Transportes Rápidos Ltda|1|1|7860\n";
    abre(Geracao::Unified, "cte400.xml", cte("1500.00", kCobranca));
    dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                            QStringLiteral("Foi localizado um título de adiantamento lançado "
                                           "para esse fornecedor. Deseja adicionar esse "
                                           "título na Nota Entrada?"));
    naTela({[&] {
        EXPECT_EQ(titulos(*f).toStdString(),
                  std::string(adiantamento) +
                      "1|777/1|01/03/2024|300,00|931|Transportes Rápidos Ltda|0|0|\n"
                      "2|777/2|01/04/2024|800,00|931|Transportes Rápidos Ltda|0|0|");

        confirma(QStringLiteral("7850"));
        EXPECT_EQ(titulos(*f).toStdString(),
                  std::string(adiantamento) +
                      "0|777|11/03/2024|50,00|931|RAPIDOS TRANSPORTES|1|0|\n"
                      "1|777|10/04/2024|450,00|931|RAPIDOS TRANSPORTES|0|0|\n"
                      "2|777|10/05/2024|600,00|931|RAPIDOS TRANSPORTES|0|0|");

        retype(f->edt_CategoriaEntrada, QStringLiteral("7851"));
        pressKey(f->edt_CategoriaEntrada, Qt::Key_Tab);
        EXPECT_EQ(titulos(*f).toStdString(),
                  std::string(adiantamento) +
                      "0|777/1|01/03/2024|300,00|931|RAPIDOS TRANSPORTES|0|0|\n"
                      "1|777/2|01/04/2024|800,00|931|RAPIDOS TRANSPORTES|0|0|");
        EXPECT_EQ(grade()->footerText(coluna("Valor")), QStringLiteral("1.500,00"));

        // the advance takes nothing typed, silently; the others do
        digita(0, "Valor", QStringLiteral("10"));
        digita(1, "Valor", QStringLiteral("310"));
        EXPECT_EQ(titulos(*f).toStdString(),
                  std::string(adiantamento) +
                      "0|777/1|01/03/2024|310,00|931|RAPIDOS TRANSPORTES|0|0|\n"
                      "1|777/2|01/04/2024|800,00|931|RAPIDOS TRANSPORTES|0|0|");
        const int observacao = coluna("AdiantamentoDescricao");
        EXPECT_EQ(grade()->displayedText(0, observacao), QStringLiteral("Adiantamento"));
        EXPECT_EQ(grade()->displayedText(1, observacao), QString());
        for (int c : {coluna("Fornecedor"), coluna("Valor"), observacao}) {
            EXPECT_EQ(grade()->cellStyle(0, c).textColor, ui::colorFromVcl(ui::clBlue));
            EXPECT_NE(grade()->cellStyle(2, c).textColor, ui::colorFromVcl(ui::clBlue));
        }
    }});
    dialogs().verifyAllShown();
}

// A CT-e whose titles come from its charge data takes titles by hand: the button and the grid's
// menu add one (no value, number "0", due on the issue date, the sender, no approval), value and
// supplier are
// typed (the supplier's name follows; one that does not exist, or is no number, is refused and
// the title keeps its supplier: raised in the unified form, the box "Títulos" in the classic),
// and the button and the menu delete the focused title.
TEST_F(Titles, HandTitlesOfACte)
{
    for (Geracao g : {Geracao::Classic, Geracao::Unified}) {
        SCOPED_TRACE(nomeDe(g));
        abre(g, "cte400.xml", cte("1500.00", kCobranca));
        naTela({[&] {
            confirma(QStringLiteral("7851"));
            click(f->sbInserirTitulo);
            EXPECT_EQ(tabela()->currentIndex().column(), coluna("Fornecedor"));
            digita(2, "Valor", QStringLiteral("250,5"));
            digita(2, "Fornecedor", QStringLiteral("920"));
            const QString recusa = QStringLiteral("Fornecedor não existe!");
            for (const char *errado : {"999999", "9x9"}) {
                SCOPED_TRACE(errado);
                if (g == Geracao::Classic)
                    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                            recusa);
                else
                    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok, recusa);
                digita(2, "Fornecedor", QString::fromLatin1(errado));
                dialogs().verifyAllShown();
                if (g == Geracao::Classic) {
                    EXPECT_EQ(dialogs().shown().back().title, QStringLiteral("Títulos"));
                }
            }
            EXPECT_EQ(titulos(*f), naGeracao(g, QStringLiteral("0|777/1|01/03/2024|700,00|931|"
                                                               "RAPIDOS TRANSPORTES|0\n"
                                                               "1|777/2|01/04/2024|800,00|931|"
                                                               "RAPIDOS TRANSPORTES|0\n"
                                                               "0|0|10/02/2024|250,50|920|"
                                                               "Cerealista Boa Safra Ltda|")));

            chooseFromPopup(tabela()->viewport(), QStringLiteral("Adiciona"), centroDaLinha(0));
            clickCell(tabela(), 0, coluna("RazaoSocial"));
            click(f->sbExcluirTitulo);
            chooseFromPopup(tabela()->viewport(), QStringLiteral("Exclui"), centroDaLinha(2));
            EXPECT_EQ(titulos(*f), naGeracao(g, QStringLiteral("1|777/2|01/04/2024|800,00|931|"
                                                               "RAPIDOS TRANSPORTES|0\n"
                                                               "0|0|10/02/2024|250,50|920|"
                                                               "Cerealista Boa Safra Ltda|")));
        }});
    }
}

// The supplier column's lookup (F3): the chosen supplier goes into the title, its name with it.
TEST_F(Titles, TheSupplierLookupPutsTheChosenSupplierAndItsName)
{
    for (Geracao g : {Geracao::Classic, Geracao::Unified}) {
        SCOPED_TRACE(nomeDe(g));
        abre(g, "cte400.xml", cte("1500.00", kCobranca));
        naTela({[&] {
                    confirma(QStringLiteral("7851"));
                    clickCell(tabela(), 1, coluna("Fornecedor"));
                    QTest::keyClick(tabela(), Qt::Key_F3);
                },
                [&] {
                    ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                    typeInto(F_PesquisaGlobal5->Word_Search, QStringLiteral("Cerealista"));
                    pressKey(F_PesquisaGlobal5->Word_Search, Qt::Key_Return);
                },
                [&] {
                    EXPECT_EQ(titulos(*f),
                              naGeracao(g, QStringLiteral("0|777/1|01/03/2024|700,00|931|"
                                                          "RAPIDOS TRANSPORTES|0\n"
                                                          "1|777/2|01/04/2024|800,00|920|"
                                                          "Cerealista Boa Safra Ltda|0")));
                }});
    }
}

// Unified NF-e: the payables are shown and edited in the grid, while the title buttons and the
// grid's menu do nothing and the category leaves the loader's titles alone.
TEST_F(Titles, AnNfesButtonsDoNothingAndItsTitlesStayEditable)
{
    QString nfe = arquivo("nfe400-mapeamento.xml");
    nfe.replace(QStringLiteral("</transp>"),
                QStringLiteral("</transp><cobr><dup><nDup>001</nDup><dVenc>2026-04-09</dVenc>"
                               "<vDup>100.00</vDup></dup></cobr>"));
    abre(Geracao::Unified, "nfe400-mapeamento.xml", nfe);
    naTela({[&] {
        const QString carregados = titulos(*f);
        ASSERT_FALSE(carregados.isEmpty());
        confirma(QStringLiteral("7850"));
        EXPECT_TRUE(f->pTituloPagar->isVisible());
        EXPECT_EQ(titulos(*f), carregados);
        click(f->sbInserirTitulo);
        click(f->sbExcluirTitulo);
        chooseFromPopup(tabela()->viewport(), QStringLiteral("Adiciona"), centroDaLinha(0));
        chooseFromPopup(tabela()->viewport(), QStringLiteral("Exclui"), centroDaLinha(0));
        EXPECT_EQ(titulos(*f), carregados);
        digita(0, "Valor", QStringLiteral("90"));
        EXPECT_EQ(f->RxMTitulos->fieldByName(QStringLiteral("Valor")).asFloat(), 90.0);
    }});
}

} // namespace
} // namespace titlestest
