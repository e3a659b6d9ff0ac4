// The mapping engine through the forms as a user drives them: the entry date and category typed and
// left, the rows it builds from the learned fixture under each generation's policy, the automatic
// rules with their wrapped messages, a run that stops and the save that then refuses, and the
// classic category acceptance.
#include "enginescreen.h"

#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/memo.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using namespace ui::test;

const QChar CR(13);

class Engine : public EngineScreen
{
};

// Item by item (nfe400-mapeamento.xml against aprendidos.sql), what the references hold:
// 1 EP950 finds 3101 learned as 950; no IPI group: the newest of three earlier entries gives "03"
//   (the unified looks up "000" first, then the entry wins); PIS/COFINS "07" -> "50" with the
//   default rates 1.65 and 7.60 on the net value 100.00 (1.65, 7.60);
// 2 no learned code; IPI 50 -> 049 and 10.00: net 110.00, PIS base 110.00, ValorPIS still 1.65,
//   COFINS base 100.00; ICMS20 with its reduction;
// 3 discount, expenses and (classic only) freight in the net value; IPINT 53 -> 003; ICMS00 after
//   ICMS20 leaves the reduction empty; PIS/COFINS "01" has no mapping;
// 4 two learned rows of 777: the oldest (3106); IPI 99 -> 099; vICMSST "0.00" is a retained ST;
// 5 AB-0012 finds 0012; IPI "5.0" -> 050; vICMSST "0" is none.
// Category 32 (a return) maps CFOP, ICMS and IPI otherwise and "07" to "70", which has no rates.
TEST_F(Engine, NFeRowsOfEachGeneration)
{
    struct Case
    {
        Geracao geracao;
        const char *categoria, *referencia;
        /// the distinct entry CFOPs and ICMS and IPI situations the rows were given (the
        /// unified's IPI of the first item twice)
        int cfops, icms, ipi;
    } cases[] = {
        {Geracao::Classic, "31", "nfe_classica_31", 2, 3, 3},
        {Geracao::Unified, "31", "nfe_unificada_31", 2, 3, 4},
        {Geracao::Unified, "32", "nfe_unificada_32", 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.referencia);
        abre(c.geracao, "nfe400-mapeamento.xml");
        naTela({[&] {
            typeDate(f->edt_Data, QDate(2026, 3, 10));
            tests::StatementTrace trace(database());
            retype(f->edt_CategoriaEntrada, QString::fromLatin1(c.categoria));
            pressKey(f->edt_CategoriaEntrada, Qt::Key_Tab);
            // the five supplier codes in one statement; each other lookup once per distinct key:
            // two CFOPs, four ICMS codes, four IPI keys (the classic: three, no key for an item
            // without IPI), two PIS/COFINS codes, one earlier entry
            const bool classica = c.geracao == Geracao::Classic;
            EXPECT_EQ(trace.count("SELECT MF.CODIGO_MATERIAL, M.NOME DESCRICAO"), 1);
            EXPECT_EQ(trace.count("SELECT CODIGO_NATUREZA_OPERACAO_PARA"), 2);
            EXPECT_EQ(trace.count("SELECT CODIGO_ST_PARA"), 4);
            EXPECT_EQ(trace.count("SELECT CODIGO_SITUACAO_IPI_PARA"), classica ? 3 : 4);
            EXPECT_EQ(trace.count("SELECT D.CODIGO_ST_PIS_COFINS_PARA"), 2);
            EXPECT_EQ(trace.count("SELECT I.SITUACAO_TRIBUTARIA_IPI"), 1);
            // the grid's rules read once per distinct key too: the supplier, each entry CFOP
            // in its direction's list, each situation the rows were given
            EXPECT_EQ(trace.count("FROM NORVA_MAT.FORNECEDOR\n WHERE CGC"), 1);
            EXPECT_EQ(trace.count("SELECT 1 EXISTE FROM ("), c.cfops);
            EXPECT_EQ(trace.count(
                          "SELECT CODIGO_TIPO_TRIBUTACAO\n  FROM NORVA_FIS.SITUACAO_TRIBUTARIA\n"),
                      c.icms);
            EXPECT_EQ(trace.count("FROM NORVA_FIS.SITUACAO_TRIBUTARIA_IPI\n"), c.ipi);
            EXPECT_EQ(trace.count("FROM NORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS\n"), 1);
            EXPECT_TRUE(tests::matchesGolden(QStringLiteral("xmlimport/engine"),
                                             QString::fromLatin1(c.referencia),
                                             linhas(*f->RxMemoryData)));
            EXPECT_EQ(f->old_Categoria, QString::fromLatin1(c.categoria).toDouble());
            EXPECT_TRUE(f->conclusaoMotor.concluido);
            EXPECT_EQ(f->conclusaoMotor.montados, 5);
            EXPECT_EQ(f->permiteAlterarAliqPISCOFINS, c.categoria == std::string_view("31"));
            // the classic lists the items' orders
            QStringList ordens;
            for (f->RxMemoryOrdemCompra->first(); !f->RxMemoryOrdemCompra->eof();
                 f->RxMemoryOrdemCompra->next())
                ordens << f->RxMemoryOrdemCompra->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA"))
                              .asString();
            EXPECT_EQ(ordens.join(u','),
                      c.geracao == Geracao::Classic ? QStringLiteral("2026/15") : QString());
            EXPECT_TRUE(dialogs().shown().empty());
        }});
    }
}

// An item's elements are read by name wherever they stand: the first item's codes after its
// numbers, a code, CFOP and quantity given again later (the first counts), prefixed names and a
// comment among them give the rows the document as written gives.
TEST_F(Engine, AnItemsElementsInAnyOrderGiveTheSameRows)
{
    const QString documento = arquivo("nfe400-mapeamento.xml");
    const QString kCodigos = QStringLiteral("<cProd>EP950</cProd>");
    const QString kCfop = QStringLiteral("<CFOP>5101</CFOP><uCom>kg</uCom><qCom>10.0000</qCom>");
    struct Case
    {
        const char *nome;
        QString codigos, cfop; // what kCodigos and kCfop become
    } cases[] = {
        {"the code and CFOP after the numbers", QString(),
         QStringLiteral(
             "<uCom>kg</uCom><qCom>10.0000</qCom><CFOP>5101</CFOP><cProd>EP950</cProd>")},
        {"given again later", kCodigos,
         kCfop + QStringLiteral("<cProd>EP951</cProd><CFOP>6101</CFOP><qCom>99.0000</qCom>"
                                "<uCom>UN</uCom><xProd>Outro</xProd>")},
        {"prefixed, a comment among them",
         QStringLiteral("<!-- <cProd>EP951</cProd> --><n:cProd xmlns:n=\"urn:x\">EP950</n:cProd>"),
         QStringLiteral("<n:CFOP xmlns:n=\"urn:x\">5101</n:CFOP><!-- --><uCom>kg</uCom>"
                        "<n:qCom xmlns:n=\"urn:x\">10.0000</n:qCom>")},
    };
    for (Geracao g : {Geracao::Classic, Geracao::Unified}) {
        abre(g, "nfe400-mapeamento.xml");
        QString esperado;
        naTela({[&] {
            confirma(QStringLiteral("31"));
            esperado = linhas(*f->RxMemoryData);
        }});
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(nomeDe(g)) + ", " + c.nome);
            QString texto = documento;
            ASSERT_EQ(texto.count(kCodigos), 1);
            ASSERT_EQ(texto.count(kCfop), 1);
            texto.replace(kCodigos, c.codigos).replace(kCfop, c.cfop);
            abre(g, "nfe400-mapeamento.xml", texto);
            naTela({[&] {
                confirma(QStringLiteral("31"));
                EXPECT_TRUE(f->conclusaoMotor.concluido);
                EXPECT_EQ(linhas(*f->RxMemoryData), esperado);
            }});
        }
    }
}

// A code the items give again is read ahead once whether the document's reading shares its text
// (a short one) or not (a long one): the supplier codes' array holds each once, in the items'
// order, no row reads its own apart, and the rows of one code take the same material.
TEST_F(Engine, ACodeGivenAgainIsReadAheadOnceWhateverItsLength)
{
    const QString longo = QStringLiteral("CODIGO-LONGO-SEM-APRENDIZADO");
    QString texto = arquivo("nfe400-mapeamento.xml");
    for (const auto &[de, para] : {std::pair{QStringLiteral("SEM-CODIGO"), longo},
                                   std::pair{QStringLiteral("X-77"), QStringLiteral("EP950")},
                                   std::pair{QStringLiteral("AB-0012"), longo}}) {
        const QString elemento = QStringLiteral("<cProd>%1</cProd>");
        ASSERT_EQ(texto.count(elemento.arg(de)), 1);
        texto.replace(elemento.arg(de), elemento.arg(para));
    }
    for (Geracao g : {Geracao::Classic, Geracao::Unified}) {
        SCOPED_TRACE(nomeDe(g));
        abre(g, "nfe400-mapeamento.xml", texto);
        naTela({[&] {
            tests::StatementTrace trace(database());
            confirma(QStringLiteral("31"));
            EXPECT_TRUE(f->conclusaoMotor.concluido);
            QList<QByteArray> codigos;
            for (const tests::TracedStatement &s : trace.run())
                if (s.text.contains("SELECT K.POSICAO, S.CODIGO_MATERIAL"))
                    codigos << s.values.value(0);
            EXPECT_EQ(codigos,
                      QList<QByteArray>{"{\"EP950\",\"" + longo.toLatin1() + "\",\"777\"}"});
            EXPECT_EQ(trace.count("SELECT MF.CODIGO_MATERIAL, M.NOME DESCRICAO"), 1);
            QMap<QString, QSet<QString>> materiais; // by the item's code, as the grid keeps it
            db::Query &t = *f->RxMemoryData;
            for (t.first(); !t.eof(); t.next())
                materiais[t.fieldByName(QStringLiteral("ProdutoDe")).asString()].insert(
                    t.fieldByName(QStringLiteral("ProdutoPara")).asString());
            EXPECT_EQ(materiais.keys(), (QStringList{QStringLiteral("777"), longo.left(20),
                                                     QStringLiteral("EP950")}));
            for (const QSet<QString> &m : materiais)
                EXPECT_EQ(m.size(), 1);
            EXPECT_FALSE(materiais.value(QStringLiteral("EP950")).contains(QString()));
        }});
    }
}

// Another category after the run changes neither the rows nor their mappings.
TEST_F(Engine, AnotherCategoryLeavesTheRowsAsTheyAre)
{
    for (Geracao g : {Geracao::Classic, Geracao::Unified}) {
        SCOPED_TRACE(nomeDe(g));
        abre(g, "nfe400-mapeamento.xml");
        naTela({[&] {
            confirma(QStringLiteral("31"));
            const QString antes = linhas(*f->RxMemoryData);
            confirma(QStringLiteral("32"));
            EXPECT_EQ(f->SeqCategoriaEntrada().toInt(), 32);
            EXPECT_EQ(f->old_Categoria, 31);
            EXPECT_EQ(linhas(*f->RxMemoryData), antes);
        }});
    }
}

// CT-e: "Frete Peso" has a parameter (found upper-cased): quantity 1, its unit, material and codes,
// its name as the material's description, the category's ICMS mapping over the parameter's CST;
// PEDAGIO and GRIS have none: the unified gives no material, IpiDe "053" (-> 003) and zero
// PIS/COFINS; the classic carries the earlier line's material, PIS rate and situation. Two
// components of 1200.00 and 300.00 give two rows at their values; without components one row
// "FRETE" at the total. Once the rows are built the rate columns' editing and the distribution
// panel are what the last row left.
TEST_F(Engine, CTeRowsOfEachGeneration)
{
    const char *const kTodas = "AliquotaIcms AliquotaIPI AliquotaPis AliquotaCofins";
    struct Case
    {
        Geracao geracao;
        const char *documento, *referencia;
        int linhas;
        bool regrasAutomaticas = false;
        /// the rate columns left read-only once the rows are built, and the distribution panel
        /// shown: as the last row left them
        const char *travadas = "";
        bool distribuicao = false;
    } cases[] = {
        {Geracao::Classic, "cte400-componentes.xml", "cte_componentes_classica", 3, false,
         "AliquotaIcms AliquotaIPI"},
        {Geracao::Unified, "cte400-componentes.xml", "cte_componentes_unificada", 3, false, kTodas,
         true},
        {Geracao::Unified, "cte400.xml", "cte_dois_unificada", 2, false, kTodas, true},
        {Geracao::Classic, "cte400-sem-componentes.xml", "cte_frete_classica", 1, false, kTodas},
        {Geracao::Unified, "cte400-sem-componentes.xml", "cte_frete_unificada", 1, false, kTodas},
        // the rules fill every line; lines without a parameter get zero PIS/COFINS bases and
        // values and no IPI situation of their own
        {Geracao::Unified, "cte400-componentes.xml", "cte_componentes_regras", 3, true, kTodas,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.referencia);
        regras.inicio =
            c.regrasAutomaticas ? QVariant(QDateTime(QDate(2026, 1, 1), QTime(0, 0))) : QVariant();
        abre(c.geracao, c.documento);
        naTela({[&] {
            confirma(QStringLiteral("31"));
            EXPECT_TRUE(tests::matchesGolden(QStringLiteral("xmlimport/engine"),
                                             QString::fromLatin1(c.referencia),
                                             linhas(*f->RxMemoryData)));
            EXPECT_EQ(f->conclusaoMotor.montados, c.linhas);
            EXPECT_TRUE(f->conclusaoMotor.concluido);
            QStringList travadas;
            for (const char *taxa :
                 {"AliquotaIcms", "AliquotaIPI", "AliquotaPis", "AliquotaCofins"})
                if (f->cxGrid1DBBandedTableView1->columnByField(QString::fromLatin1(taxa))
                        ->isReadOnly())
                    travadas << QString::fromLatin1(taxa);
            EXPECT_EQ(travadas.join(u' '), QString::fromLatin1(c.travadas));
            EXPECT_EQ(!f->GBDistribuicao->isHidden(), c.distribuicao);
        }});
    }
}

/// The message of an automatic rule step that found no rule, wrapped.
QString semRegra(const char *imposto, const QString &detalhe)
{
    return QStringLiteral("Ocorreu um erro ao buscar as Regras de Impostos de %1: ")
               .arg(QLatin1String(imposto)) +
           CR +
           QStringLiteral("Não foi encontrado uma Regra de impostos de %1 para entrada desse "
                          "produto: ")
               .arg(QLatin1String(imposto)) +
           CR + detalhe;
}

// Automatic rules: every rule found fills the rows from the rules; a missing one stops the run
// with the wrapped message, the rows built before it stay, the run is not repeated, and the save
// refuses the half-built document.
TEST_F(Engine, AutomaticRulesAndARunThatStops)
{
    const QString local = QStringLiteral(" UF Origem: SP") + CR +
                          QStringLiteral(" UF Destino: SP") + CR + QStringLiteral(" Natureza: 0") +
                          CR + QStringLiteral(" Enquadramento: Nulo");
    struct Case
    {
        int icms, ipi, pisCofins;
        QString mensagem;
        int linhas, montados;
    } cases[] = {
        {1000, 1000, 1000, {}, 5, 5},
        {2, 1000, 1000,
         semRegra("ICMS", QStringLiteral(" Produto:  - Arame farpado") + CR +
                              QStringLiteral(" Categoria: 31 - Compra de insumos") + CR + local +
                              CR + QStringLiteral(" Data Entrada: 10/03/2026")),
         3, 2},
        {1000, 0, 1000,
         semRegra("IPI",
                  QStringLiteral(" Produto: 3101 - Farelo de soja 46% proteína a granel par") + CR +
                      QStringLiteral(" Categoria: 31 - Compra de insumos") + CR +
                      QStringLiteral(" Fornecedor: 9920 - Cerealista Boa Safra Ltda") + CR +
                      QStringLiteral(" Data Entrada: 10/03/2026") + CR +
                      QStringLiteral("Classificação Fiscal: 77")),
         1, 0},
        {1000, 1000, 1,
         semRegra("PISCOFINS", QStringLiteral(" Produto:  - Vacina contra aftosa") + CR +
                                   QStringLiteral(" Categoria: 31 - Compra de insumos") + CR +
                                   local),
         2, 1},
    };
    regras.inicio = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.linhas);
        regras.respondeIcms = c.icms;
        regras.respondeIpi = c.ipi;
        regras.respondePisCofins = c.pisCofins;
        regras.chamadas.clear();
        // the second item comes from another state
        regras.cfops = {1102, 2102};
        abre(Geracao::Unified, "nfe400-mapeamento.xml");
        naTela({[&] {
            if (!c.mensagem.isEmpty())
                dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok, c.mensagem);
            confirma(QStringLiteral("31"));
            dialogs().verifyAllShown();
            if (!c.mensagem.isEmpty()) {
                EXPECT_EQ(dialogs().shown().back().text, c.mensagem);
            }
            EXPECT_EQ(f->RxMemoryData->recordCount(), c.linhas);
            EXPECT_EQ(f->conclusaoMotor.montados, c.montados);
            EXPECT_EQ(f->conclusaoMotor.total, 5);
            EXPECT_EQ(f->conclusaoMotor.concluido, c.mensagem.isEmpty());
            if (c.mensagem.isEmpty()) {
                EXPECT_TRUE(tests::matchesGolden(QStringLiteral("xmlimport/engine"),
                                                 QStringLiteral("nfe_regras"),
                                                 linhas(*f->RxMemoryData)));
                // the first item's material, classification and framing reach the lookups
                EXPECT_EQ(regras.chamadas.mid(0, 3),
                          QStringList({QStringLiteral("ICMS 31 SP SP 2026-03-10 77 0 0"),
                                       QStringLiteral("IPI 31 77 9920 2026-03-10"),
                                       QStringLiteral("PISCOFINS 31 77 0 2026-03-10 9920")}));
                EXPECT_TRUE(unificada()->btnVisualizaRegrasImpostos->isVisible());
                return;
            }
            // a click on "Importar" writes nothing and says why
            dialogs().expectMessage(
                ui::MessageKind::Error, ui::ModalResult::Ok,
                QStringLiteral("Os itens do documento não foram todos montados (%1 de 5). Feche a "
                               "importação e abra o documento novamente.")
                    .arg(c.montados));
            click(f->B_Grava);
            dialogs().verifyAllShown();
            // the run is not repeated on this form
            confirma(QStringLiteral("32"));
            EXPECT_EQ(f->RxMemoryData->recordCount(), c.linhas);
            EXPECT_EQ(f->old_Categoria, 31);
        }});
    }
}

// The rules on in the configuration: the rule tables' rules of the category reach every row (the
// ICMS rule without a CFOP, so each row keeps the one its own state gives).
TEST_F(Engine, TheRuleTablesReachTheRowsWhenTheRulesAreOn)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva.config_norva (ativa_log_auditoria) SELECT 1 WHERE NOT EXISTS "
        "(SELECT 1 FROM norva.config_norva); "
        "UPDATE norva.config_norva SET inicio_imposto_entrada_auto = '2026-01-01'; "
        "INSERT INTO norva_fis.parametro_imp_ent_icms (id_parametro_imp_ent_icms, "
        "sequencial_categoria_entrada, uf_origem, uf_destino, codigo_situacao_tributaria, "
        "aliquota, aliquota_reducao, formato_icms_st_retido) "
        "VALUES (7030, 31, 'SP', 'SP', '000', 12, 0, 2); "
        "INSERT INTO norva_fis.parametro_imp_ent_ipi (id_parametro_imp_ent_ipi, "
        "sequencial_categoria_entrada, codigo_situacao_tributaria, aliquota) "
        "VALUES (7031, 31, '049', 5); "
        "INSERT INTO norva_fis.parametro_imp_ent_piscofins (id_parametro_imp_ent_piscofins, "
        "sequencial_categoria_entrada, codigo_situacao_tributaria, aliquota_pis, aliquota_cofins) "
        "VALUES (7032, 31, '50', 1.65, 7.6)"));
    regrasReais = true;
    abre(Geracao::Unified, "nfe400-mapeamento.xml");
    naTela({[&] {
        confirma(QStringLiteral("31"));
        dialogs().verifyAllShown();
        EXPECT_EQ(f->RxMemoryData->recordCount(), 5);
        EXPECT_TRUE(f->conclusaoMotor.concluido);
        QStringList vistos;
        db::Query &t = *f->RxMemoryData;
        for (t.first(); !t.eof(); t.next()) {
            QStringList v;
            for (const char *c : {"id_parametro_imp_ent_ICMS", "id_parametro_imp_ent_IPI",
                                  "id_parametro_imp_ent_PISCOFINS", "IcmsPara", "AliquotaIcms",
                                  "IpiPara", "AliquotaIPI", "AliquotaPis", "AliquotaCofins"})
                v << t.fieldByName(QString::fromLatin1(c)).value().toString();
            vistos << v.join(QLatin1Char(' '));
        }
        EXPECT_EQ(vistos, QStringList(5, QStringLiteral("7030 7031 7032 000 12 049 5 1.65 7.6")));
        EXPECT_TRUE(unificada()->btnVisualizaRegrasImpostos->isVisible());
    }});
    tests::adminExec(
        QStringLiteral("UPDATE norva.config_norva SET inicio_imposto_entrada_auto = NULL"));
}

// A required decimal written otherwise, or empty, or an item number that is no whole number, stops
// the run with the reader's error; the rows before stay, and the save refuses.
TEST_F(Engine, AMalformedDecimalStopsTheRun)
{
    const QString documento = arquivo("nfe400-mapeamento.xml");
    struct Case
    {
        const char *de, *para, *mensagem;
        int linhas;
    } cases[] = {
        {"<qCom>4.0000</qCom>", "<qCom>4,0000</qCom>",
         "O valor \"4,0000\" do elemento qCom do XML não é um número.", 2},
        {"<vUnCom>10.0000000000</vUnCom>", "<vUnCom></vUnCom>",
         "O valor \"\" do elemento vUnCom do XML não é um número.", 1},
        {"nItem=\"2\"", "nItem=\" 2.5 \"",
         "O valor \"2.5\" do elemento nItem do XML não é um número.", 2},
        {"nItem=\"3\"", "nItem=\"3x\"", "O valor \"3x\" do elemento nItem do XML não é um número.",
         3},
    };
    for (Geracao g : {Geracao::Classic, Geracao::Unified})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(nomeDe(g)) + " " + c.para);
            QString texto = documento;
            texto.replace(QLatin1String(c.de), QLatin1String(c.para));
            abre(g, "nfe400-mapeamento.xml", texto);
            naTela({[&] {
                dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                        QString::fromUtf8(c.mensagem));
                confirma(QStringLiteral("31"));
                dialogs().verifyAllShown();
                EXPECT_EQ(f->RxMemoryData->recordCount(), c.linhas);
                EXPECT_EQ(f->conclusaoMotor.montados, c.linhas - 1);
                if (g == Geracao::Unified) {
                    dialogs().expectMessage(
                        ui::MessageKind::Error, ui::ModalResult::Ok,
                        QStringLiteral("Os itens do documento não foram todos montados (%1 de 5). "
                                       "Feche a importação e abra o documento novamente.")
                            .arg(c.linhas - 1));
                    click(f->B_Grava);
                    dialogs().verifyAllShown();
                }
            }});
        }
}

// A learned material since blocked stops the run at its item (the material completion refuses
// it); the items after it get no row.
TEST_F(Engine, ABlockedLearnedMaterialStopsTheRun)
{
    QString texto = arquivo("nfe400-mapeamento.xml");
    texto.replace(QStringLiteral("<cProd>SEM-CODIGO</cProd>"),
                  QStringLiteral("<cProd>333</cProd>"));
    abre(Geracao::Unified, "nfe400-mapeamento.xml", texto);
    naTela({[&] {
        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                QStringLiteral("Material não existe ou está bloqueado!"));
        confirma(QStringLiteral("31"));
        dialogs().verifyAllShown();
        EXPECT_EQ(f->RxMemoryData->recordCount(), 2);
        EXPECT_EQ(f->conclusaoMotor.montados, 1);
        EXPECT_FALSE(f->conclusaoMotor.concluido);
    }});
}

// A learned CFOP the grid's rules refuse stops the run at its item: the second item (6101, from
// another state) learned as 1101. The items after it get no row, and "&Importar" says so.
TEST_F(Engine, ARefusedLearnedCfopStopsTheRunAndTheSave)
{
    tests::adminExec(QStringLiteral("UPDATE norva_mat.depara_natureza_operacao SET "
                                    "codigo_natureza_operacao_para = 1101 WHERE "
                                    "id_depara_natureza_operacao = 93102"));
    const QString fora = QStringLiteral(
        "O CFOP informado 1101 está inválido para esta operação! Somente é permitido gravar CFOP "
        "de Entrada para utilização Fora do Estado! Por favor, verifique!");
    const QString naoMontados =
        QStringLiteral("Os itens do documento não foram todos montados (1 de 5). Feche a "
                       "importação e abra o documento novamente.");
    abre(Geracao::Unified, "nfe400-mapeamento.xml");
    naTela({[&] {
        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                QStringLiteral(" - ") + fora);
        confirma(QStringLiteral("31"));
        dialogs().verifyAllShown();
        EXPECT_EQ(f->RxMemoryData->recordCount(), 2);
        EXPECT_EQ(f->conclusaoMotor.montados, 1);
        EXPECT_FALSE(f->conclusaoMotor.concluido);
        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok, naoMontados);
        click(f->B_Grava);
        dialogs().verifyAllShown();
    }});
    EXPECT_EQ(database()
                  .value(QStringLiteral(
                      "SELECT count(*) FROM norva_mat.nota_entrada WHERE nota_entrada = 4567"))
                  .toInt(),
              0);
}

// A learned mapping or a completion read the session may not make stops the run with the
// server's own message, whichever of the reads sent together it is, and the run is not done.
TEST_F(Engine, AReadRefusedAmongThoseSentTogetherStopsTheRunWithItsMessage)
{
    const char *tabelas[] = {
        "material_fornecedor",            // the supplier codes
        "depara_situacao_tributaria_ipi", // a learned situation, with the codes
        "item_entrada",                   // the last entries, with the material's reads
        "conversao_unidade",              // the material and its conversions
    };
    for (Geracao g : {Geracao::Classic, Geracao::Unified})
        for (const char *tabela : tabelas) {
            SCOPED_TRACE(std::string(nomeDe(g)) + " " + tabela);
            abre(g, "nfe400-mapeamento.xml");
            const QString nome = QString::fromLatin1(tabela);
            naTela({[&] {
                tests::adminExec(QStringLiteral("REVOKE SELECT ON norva_mat.%1 FROM norva_user, "
                                                "norva_consulta")
                                     .arg(nome));
                dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                        QStringLiteral("permission denied for table ") + nome);
                confirma(QStringLiteral("31"));
                tests::adminExec(
                    QStringLiteral("GRANT SELECT ON norva_mat.%1 TO norva_user, norva_consulta")
                        .arg(nome));
                dialogs().verifyAllShown();
                EXPECT_FALSE(f->conclusaoMotor.concluido);
            }});
        }
}

// A table of the grid's checks the session may not read fails where the check reading alone
// fails, with the server's own message: at the first row's check (the row shown, not built), or
// before any row where the engine's own reads need the table too; the run is not done.
TEST_F(Engine, AGridCheckRefusedFailsWhereItsReadAloneFails)
{
    const struct
    {
        const char *tabela;
        int linhas; // the grid's rows when the message shows
    } cases[] = {
        {"norva_mat.fornecedor", 0},                     // the learned codes' read joins it
        {"norva_mat.natureza_operacao", 1},              // the CFOP's list
        {"norva_fis.situacao_tributaria", 1},            // the ICMS situation
        {"norva_fis.situacao_tributaria_ipi", 1},        // the IPI situation
        {"norva_fis.situacao_tributaria_pis_cofins", 0}, // the learned PIS/COFINS' read joins it
    };
    for (Geracao g : {Geracao::Classic, Geracao::Unified})
        for (const auto &c : cases) {
            const QString tabela = QString::fromLatin1(c.tabela);
            SCOPED_TRACE(std::string(nomeDe(g)) + " " + c.tabela);
            abre(g, "nfe400-mapeamento.xml");
            naTela({[&] {
                tests::adminExec(
                    QStringLiteral("REVOKE SELECT ON %1 FROM norva_user, norva_consulta")
                        .arg(tabela));
                dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                        QStringLiteral("permission denied for table ") +
                                            tabela.section(u'.', 1));
                confirma(QStringLiteral("31"));
                tests::adminExec(
                    QStringLiteral("GRANT SELECT ON %1 TO norva_user, norva_consulta").arg(tabela));
                dialogs().verifyAllShown();
                EXPECT_EQ(f->RxMemoryData->recordCount(), c.linhas);
                EXPECT_EQ(f->conclusaoMotor.montados, 0);
                EXPECT_FALSE(f->conclusaoMotor.concluido);
            }});
        }
}

// Classic acceptance: an unknown category gets the box ".:: Informação ::.", the focus back and
// no rows; the lookup (and F3 in the edit) accepts the chosen category and builds the rows once.
TEST_F(Engine, TheClassicAcceptanceOfACategory)
{
    abre(Geracao::Classic, "nfe400-mapeamento.xml");
    naTela({[&] {
                dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                        QStringLiteral("Categoria de entrada não cadastrada"));
                confirma(QStringLiteral("99"));
            },
            [&] {
                dialogs().verifyAllShown();
                EXPECT_EQ(dialogs().shown().back().title, QStringLiteral(".:: Informação ::."));
                EXPECT_EQ(f->activeControl(), f->edt_CategoriaEntrada);
                EXPECT_TRUE(f->RxMemoryData->isEmpty());
                EXPECT_EQ(f->old_Categoria, 0);
                EXPECT_FALSE(f->conclusaoMotor.iniciado);
                EXPECT_TRUE(f->verificaItensMontados()) << "a run that never started";
                duringModal([&] { pressKey(f->edt_CategoriaEntrada, Qt::Key_F3); }, {[&] {
                                ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                                typeInto(F_PesquisaGlobal5->Word_Search,
                                         QStringLiteral("Compra de ins"));
                                pressKey(F_PesquisaGlobal5->Word_Search, Qt::Key_Return);
                            }});
                EXPECT_EQ(f->edt_CategoriaEntrada->text(), QStringLiteral("31"));
                EXPECT_EQ(f->lblCategoria->caption(), QStringLiteral("Compra de insumos"));
                EXPECT_EQ(f->RxMemoryData->recordCount(), 5);
                duringModal([&] { click(f->b_Pesquisa); }, {[&] {
                                ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                                typeInto(F_PesquisaGlobal5->Word_Search, QStringLiteral("Devolu"));
                                pressKey(F_PesquisaGlobal5->Word_Search, Qt::Key_Return);
                            }});
                EXPECT_EQ(f->lblCategoria->caption(), QStringLiteral("Devolução de insumos"));
                EXPECT_EQ(f->SeqCategoriaEntrada().toInt(), 32);
                EXPECT_EQ(f->RxMemoryData->recordCount(), 5);
                EXPECT_EQ(f->old_Categoria, 31);
            }});
}

// Orders of company 73 from supplier 920: 2023/145 (document "OC-145") and 2024/7, both open.
const char *const kOrdens = R"SQL(
DELETE FROM norva_mat.item_compra WHERE (ano_ordem_compra, numero_ordem_compra) IN ((2023, 145), (2024, 7));
DELETE FROM norva_mat.ordem_compra WHERE (ano_ordem_compra, numero_ordem_compra) IN ((2023, 145), (2024, 7));
INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, numero_ordem, data_emissao,
       codigo_fornecedor, valor_total, enviada, aprovado, codigo_empresa, direta)
VALUES (2023, 145, 'OC-145', '2026-03-01', 920, 500, 1, 'S', 73, 0),
       (2024, 7, 'OC-7', '2026-03-01', 920, 500, 1, 'S', 73, 0);
INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material, quantidade,
       quantidade_recebida, valor_unitario, aprovado)
VALUES (2023, 145, 3101, 10, 0, 50, 1), (2024, 7, 3101, 10, 0, 50, 1);
)SQL";

// The classic memo of orders: the orders the items name join the lines the user listed, each
// once, whatever separator the reference uses; a document without references leaves the memo as
// it was; "Limpar" empties it; the lookup adds the chosen order by its year and number.
TEST_F(Engine, TheClassicOrdersOfTheDocumentTheLookupAndLimpar)
{
    tests::adminExec(QString::fromUtf8(kOrdens));
    const QString referencia = QStringLiteral("<xPed>2026/15</xPed>");
    const struct
    {
        const char *nome, *item1, *item2;
        QStringList memo;
    } cases[] = {
        {"2023-145 and 2023/145",
         "<xPed>2023-145</xPed>",
         "<xPed>2023/145</xPed>",
         {"2023/145", "2024/7"}},
        {"no xPed", "", "", {"2024/7"}},
        {"a reference naming no order", "<xPed>2026/15</xPed>", "", {"2024/7"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nome);
        QString xml = arquivo("nfe400-mapeamento.xml");
        xml.replace(referencia, QString::fromLatin1(c.item1));
        const QString segundo =
            QStringLiteral("<vUnTrib>25.0000000000</vUnTrib><indTot>1</indTot>");
        xml.replace(segundo, segundo + QString::fromLatin1(c.item2));
        abre(Geracao::Classic, "nfe400-mapeamento.xml", xml);
        naTela({[&] {
            f->Memo_OrdemCompra->setLines({QStringLiteral("2024/7")});
            confirma(QStringLiteral("31"));
            QStringList memo = f->Memo_OrdemCompra->lines();
            memo.sort();
            EXPECT_EQ(memo, c.memo);
        }});
    }

    std::unique_ptr<TF_PesquisaGlobal> pesquisa(ui::createForm<TF_PesquisaGlobal>(nullptr));
    F_PesquisaGlobal = pesquisa.get();
    abre(Geracao::Classic, "nfe400-mapeamento.xml");
    naTela({[&] {
        confirma(QStringLiteral("31"));
        xmlimport::DeParaForm *classica = f.data();
        EXPECT_TRUE(classica->B_OrdemCompra->isVisible());
        duringModal([&] { click(classica->B_OrdemCompra); }, {[&] {
                        ASSERT_TRUE(activeDialog<TF_PesquisaGlobal>());
                        ASSERT_TRUE(F_PesquisaGlobal->Query->locate(QStringLiteral("Documento"),
                                                                    QStringLiteral("OC-145")));
                        click(F_PesquisaGlobal->B_OK);
                    }});
        EXPECT_EQ(f->Memo_OrdemCompra->lines(), QStringList{QStringLiteral("2023/145")});
        click(classica->B_LimpaOC);
        EXPECT_EQ(f->Memo_OrdemCompra->lines(), QStringList());
    }});
    F_PesquisaGlobal = nullptr;
}

} // namespace
} // namespace enginetest
