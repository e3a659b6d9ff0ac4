// What a saved CT-e leaves besides its invoice: the component of the first item written that the
// category does not know yet, stored with that item's material, unit and tax codes, so the next
// CT-e of the category maps it by itself; and the documents it carries, linked to the company's
// own NF-e or a producer's note. The rows are read back after "&Importar" is clicked.
#include "savescreen.h"

#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>

#include <platform/db/savescope.h>

#include <gtest/gtest.h>

namespace savetest {
namespace {

using namespace ui::test;

/// A CT-e of supplier 920 to company 73 with the given components (name, value), 100.00 in all,
/// and these children of its infDoc.
QString cte(const std::vector<std::pair<const char *, const char *>> &componentes,
            const QString &documentos = {})
{
    QString comp;
    for (const auto &[nome, valor] : componentes)
        comp += QStringLiteral("<Comp><xNome>%1</xNome><vComp>%2</vComp></Comp>")
                    .arg(QString::fromUtf8(nome), QLatin1String(valor));
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<cteProc xmlns="http://www.portalfiscal.inf.br/cte" versao="4.00">
<CTe xmlns="http://www.portalfiscal.inf.br/cte">
<infCte Id="CTe35260355666777000188570010000009911000009917" versao="4.00">
<ide><cUF>35</cUF><cCT>00000991</cCT><CFOP>5353</CFOP><natOp>Prestação de serviço de transporte</natOp>
<mod>57</mod><serie>1</serie><nCT>991</nCT><dhEmi>2026-03-09T08:00:00-03:00</dhEmi>
<tpCTe>0</tpCTe><UFIni>SP</UFIni><UFFim>SP</UFFim><toma3><toma>3</toma></toma3></ide>
<emit><CNPJ>55666777000188</CNPJ><xNome>Cerealista Boa Safra Ltda</xNome><enderEmit><UF>SP</UF></enderEmit></emit>
<rem><CNPJ>12345678000195</CNPJ><xNome>Frigorífico São João Ltda</xNome></rem>
<dest><CNPJ>11222333000181</CNPJ><xNome>Agropecuária Norva S/A</xNome></dest>
<vPrest><vTPrest>100.00</vTPrest><vRec>100.00</vRec>%1</vPrest>
<imp><ICMS><ICMS00><CST>00</CST><vBC>100.00</vBC><pICMS>12.00</pICMS><vICMS>12.00</vICMS></ICMS00></ICMS></imp>
%2</infCte></CTe>
<protCTe versao="4.00"><infProt><chCTe>35260355666777000188570010000009911000009917</chCTe><cStat>100</cStat></infProt></protCTe>
</cteProc>)")
        .arg(comp, documentos.isEmpty()
                       ? QString()
                       : QStringLiteral("<infCTeNorm><infCarga><vCarga>3000.00</vCarga></infCarga>"
                                        "<infDoc>%1</infDoc><infModal versaoModal=\"4.00\"><rodo>"
                                        "<RNTRC>12345678</RNTRC></rodo></infModal></infCTeNorm>")
                             .arg(documentos));
}

class ImportacaoCte : public SaveScreen
{
protected:
    void SetUp() override
    {
        SaveScreen::SetUp();
        // the freight material without a cost distribution of its own
        tests::adminExec(QStringLiteral(
            "UPDATE norva_mat.material SET aplicacao_direta = 0 WHERE codigo_material = 3104"));
        abreBrowse();
    }
    /// The date and category typed, then each named component given its material in the grid.
    void mapeia(const std::map<QString, QString> &materiais)
    {
        typeDate(f->edt_Data, QDate::currentDate());
        retype(f->edt_CategoriaEntrada, QStringLiteral("31"));
        pressKey(f->edt_CategoriaEntrada, Qt::Key_Tab);
        db::Query &grade = *f->RxMemoryData;
        for (const auto &[nome, material] : materiais) {
            ASSERT_TRUE(grade.locate(QStringLiteral("ProdutoDescricao"), nome))
                << nome.toStdString();
            grade.edit();
            grade.fieldByName(QStringLiteral("ProdutoPara")).setAsString(material);
            // the material's completion posts the row
            ASSERT_TRUE(grade.locate(QStringLiteral("ProdutoDescricao"), nome));
            grade.edit();
            grade.fieldByName(QStringLiteral("CofinsPara")).setAsString(QStringLiteral("50"));
            grade.post();
        }
    }
    /// The category's parameter rows, one a line, each followed by the same values of the item
    /// of its material in the invoice just written ("-" without one).
    QString parametros()
    {
        const QString colunas = QStringLiteral(
            "%1 || ':' || coalesce(%2, '-') || ':' || coalesce(%3, '-') || '/' || "
            "coalesce(%4::text, '-') || ':' || coalesce(%5, '-') || '/' || coalesce(%6::text, '-') "
            "|| ':' || coalesce(%7, '-') || '/' || coalesce(%8::text, '-') || '/' || "
            "coalesce(%9::text, '-')");
        const QString sql =
            QStringLiteral(
                "SELECT string_agg(p.material_descricao_de || ' ' || (%1) || ' | ' || "
                "coalesce((SELECT %2 FROM norva_mat.item_entrada i JOIN norva_mat.nota_entrada n "
                "USING (sequencial_nota_entrada) WHERE n.nota_entrada = 991 AND "
                "i.codigo_material = p.codigo_material), '-'), E'\n' ORDER BY "
                "p.material_descricao_de) FROM norva_mat.parametro_import_xml_cte p WHERE "
                "p.sequencial_categoria_entrada = 31")
                .arg(colunas.arg(
                         QStringLiteral("p.codigo_material"), QStringLiteral("p.unidade_medida"),
                         QStringLiteral("p.cst_icms"), QStringLiteral("p.aliquota_icms"),
                         QStringLiteral("p.cst_ipi"), QStringLiteral("p.aliquota_ipi"),
                         QStringLiteral("p.cst_pis_cofins"), QStringLiteral("p.aliquota_pis"),
                         QStringLiteral("p.aliquota_cofins")),
                     colunas.arg(QStringLiteral("i.codigo_material"),
                                 QStringLiteral("i.codigo_unidade_medida"),
                                 QStringLiteral("i.codigo_situacao_tributaria"),
                                 QStringLiteral("i.aliquota_icms_nfe"),
                                 QStringLiteral("i.situacao_tributaria_ipi"),
                                 QStringLiteral("i.aliquota_ipi_nfe"),
                                 QStringLiteral("i.situacao_tributaria_pis"),
                                 QStringLiteral("i.aliquota_pis"),
                                 QStringLiteral("i.aliquota_cofins")));
        return valor(sql).toString();
    }
    /// The form on the CT-e, mapped as the user maps it, then "&Importar" clicked (between the
    /// two, meanwhile); the header the hand-over opens is left at once.
    void importa(const QString &xml, const std::map<QString, QString> &materiais,
                 const std::function<void()> &meanwhile = {})
    {
        abre(xmlimport::Geracao::Unified, "cte-componentes", xml);
        const size_t desde = dialogs().shown().size();
        dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                QStringLiteral("Documento 991 - Dados Importados com sucesso."));
        naTelaAteFechar({[&] {
                             mapeia(materiais);
                             if (meanwhile)
                                 meanwhile();
                             click(f->B_Grava);
                         },
                         [&] {
                             if (TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo)
                                 h->setModalResult(ui::ModalResult::Cancel);
                         }});
        EXPECT_TRUE(erros(desde).isEmpty()) << erros(desde).join(u'\n').toStdString();
    }
};

// the category's own row, learned by an earlier import
const char *const kFretePeso = "FRETE PESO 3104:UN:000/12.0000:03/0.0000:50/1.6500/7.6000 | "
                               "3104:UN:051/0.0000:03/0.0000:50/1.6500/7.6000";

TEST_F(ImportacaoCte, TheFirstUnknownComponentWrittenIsLearnedWithItsItemsValues)
{
    struct Case
    {
        const char *nome;
        std::vector<std::pair<const char *, const char *>> componentes;
        std::map<QString, QString> materiais;
        const char *antes;      // rows stored before the import
        const char *aprendidos; // besides the freight by weight
    };
    const Case cases[] = {
        // written in material order: GRIS (3102) before PEDAGIO (3106), the grid's order reversed
        {"two unknown, the first written learned",
         {{"Frete Peso", "80.00"}, {"PEDAGIO", "15.00"}, {"GRIS", "5.00"}},
         {{QStringLiteral("PEDAGIO"), QStringLiteral("3106")},
          {QStringLiteral("GRIS"), QStringLiteral("3102")}},
         "",
         "GRIS 3102:SC:051/0.0000:03/0.0000:50/1.6500/7.6000 | "
         "3102:SC:051/0.0000:03/0.0000:50/1.6500/7.6000"},
        // the name the document spells in its own case, stored upper-cased
        {"an unknown name upper-cased",
         {{"Frete Peso", "80.00"}, {"Taxa de Coleta", "20.00"}},
         {{QStringLiteral("Taxa de Coleta"), QStringLiteral("3101")}},
         "",
         "TAXA DE COLETA 3101:KG:051/0.0000:03/0.0000:50/1.6500/7.6000 | "
         "3101:KG:051/0.0000:03/0.0000:50/1.6500/7.6000"},
        // known in another case: mapped by itself and nothing learned, the unknown after it
        // neither (the parameters query holds the known one's row)
        {"a known one in another case",
         {{"Frete Peso", "70.00"}, {"Pedagio", "20.00"}, {"GRIS", "10.00"}},
         {{QStringLiteral("GRIS"), QStringLiteral("3107")}},
         "INSERT INTO norva_mat.parametro_import_xml_cte VALUES (93102, 31, 'PEDAGIO', 3106, 'SC', "
         "'051', 0, '03', 0, '50', 1.65, 7.6)",
         "PEDAGIO 3106:SC:051/0.0000:03/0.0000:50/1.6500/7.6000 | "
         "3106:SC:051/0.0000:03/0.0000:50/1.6500/7.6000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        tests::adminExec(
            QStringLiteral(
                "DELETE FROM norva_mat.item_entrada; DELETE FROM norva_mat.nota_entrada WHERE "
                "nota_entrada = 991; DELETE FROM norva_fin.titulo_pagar WHERE codigo_fornecedor = "
                "920; "
                "DELETE FROM norva_mat.parametro_import_xml_cte WHERE id_parametro_import_xml_cte "
                "<> "
                "93101;") +
            QLatin1String(c.antes));
        importa(cte(c.componentes), c.materiais);
        EXPECT_EQ(parametros(),
                  QString::fromLatin1(kFretePeso) + u'\n' + QString::fromLatin1(c.aprendidos));
    }
}

// The classic form has no save of its own yet: after its engine ran on the confirmed category,
// the item the save would write teaches the unknown component, once per save; the known one
// beside it does not stand in the way.
TEST_F(ImportacaoCte, TheClassicFormLearnsTheFirstUnknownComponent)
{
    tests::adminExec(QStringLiteral("DELETE FROM norva_mat.parametro_import_xml_cte WHERE "
                                    "id_parametro_import_xml_cte <> 93101"));
    abre(xmlimport::Geracao::Classic, "cte-componentes",
         cte({{"Frete Peso", "80.00"}, {"Pedagio", "15.00"}, {"GRIS", "5.00"}}));
    naTelaAteFechar({[&] {
        typeDate(f->edt_Data, QDate::currentDate());
        retype(f->edt_CategoriaEntrada, QStringLiteral("31"));
        pressKey(f->edt_CategoriaEntrada, Qt::Key_Tab);
        browse::importContext().ParametroCteGravado = false;
        for (const auto &[nome, material] : {std::pair("Pedagio", 3106.0), {"GRIS", 3102.0}}) {
            xmlimport::ItemCteGravado item;
            item.descricao = QString::fromLatin1(nome);
            item.material = material;
            item.unidade = QStringLiteral("SC");
            item.cstIcms = QStringLiteral("051");
            item.cstIpi = QStringLiteral("03");
            item.cstPisCofins = QStringLiteral("50");
            item.aliquotaPis = 1.65;
            item.aliquotaCofins = 7.6;
            f->gravaParametrosCte(item);
        }
    }});
    EXPECT_EQ(parametros(), QStringLiteral("FRETE PESO 3104:UN:000/12.0000:03/0.0000:50/1.6500/"
                                           "7.6000 | -\nPEDAGIO 3106:SC:051/0.0000:03/0.0000:"
                                           "50/1.6500/7.6000 | -"));
}

// A refused save learns nothing; "&Importar" clicked again on the same form learns the component
// (each save its own first); a name another connection stored meanwhile is kept as it is.
TEST_F(ImportacaoCte, EachSaveLearnsAndARefusedOneNothing)
{
    const QString xml = cte({{"Frete Peso", "80.00"}, {"PEDAGIO", "15.00"}, {"GRIS", "5.00"}});
    const std::map<QString, QString> materiais = {
        {QStringLiteral("PEDAGIO"), QStringLiteral("3106")},
        {QStringLiteral("GRIS"), QStringLiteral("3102")}};
    tests::adminExec(QStringLiteral("INSERT INTO norva.falha_pacote (rotina, mensagem) VALUES "
                                    "('pkg_ordem_transferencia.atualiza_qtde_cx_nota_entrada', "
                                    "'caixas indisponíveis')"));
    abre(xmlimport::Geracao::Unified, "cte-componentes", xml);
    dialogs()
        .expectMessageMatching(ui::MessageKind::Error, ui::ModalResult::Ok,
                               QStringLiteral("Erro ao importar nota 991 - .*caixas indispon.*"))
        .expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                       QStringLiteral("Documento 991 - Dados Importados com sucesso."));
    QString aposRecusa;
    naTelaAteFechar({[&] {
                         mapeia(materiais);
                         click(f->B_Grava);
                     },
                     [&] {
                         aposRecusa = parametros();
                         tests::adminExec(QStringLiteral("DELETE FROM norva.falha_pacote"));
                         click(f->B_Grava);
                     },
                     [&] {
                         if (TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo)
                             h->setModalResult(ui::ModalResult::Cancel);
                     }});
    EXPECT_EQ(aposRecusa,
              QStringLiteral("FRETE PESO 3104:UN:000/12.0000:03/0.0000:50/1.6500/7.6000 | -"));
    EXPECT_EQ(parametros(), QString::fromLatin1(kFretePeso) +
                                QStringLiteral("\nGRIS 3102:SC:051/0.0000:03/0.0000:50/1.6500/"
                                               "7.6000 | 3102:SC:051/0.0000:03/0.0000:50/"
                                               "1.6500/7.6000"));

    // the next CT-e: GRIS stored by another connection while the form maps it
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.item_entrada; DELETE FROM norva_mat.nota_entrada WHERE "
        "nota_entrada = 991; DELETE FROM norva_fin.titulo_pagar WHERE codigo_fornecedor = 920; "
        "DELETE FROM norva_mat.parametro_import_xml_cte WHERE id_parametro_import_xml_cte <> "
        "93101"));
    importa(xml, materiais, [] {
        tests::adminExec(QStringLiteral(
            "INSERT INTO norva_mat.parametro_import_xml_cte VALUES (93102, 31, 'GRIS', 3101, "
            "'KG', '090', 4, '49', 0, '50', 0.65, 3)"));
    });
    EXPECT_EQ(parametros(), QString::fromLatin1(kFretePeso) +
                                QStringLiteral("\nGRIS 3101:KG:090/4.0000:49/0.0000:50/0.6500/"
                                               "3.0000 | -"));
}

const char *const kSaida = "35260311222333000181550010000005011000005017";
const char *const kEntrada = "35260344555666000199550010000005021000005024";
const char *const kOutra = "35260377888999000155550010000005031000005031";

/// The company's own NF-e of three keys (73's exit and entry, another company's) and producer
/// notes of 150.00 and 200.00 (and an electronic one), as the related documents find them.
void documentosDaEmpresa()
{
    tests::adminExec(
        QStringLiteral(R"SQL(
DELETE FROM norva_nfe.nota_fiscal WHERE id_nota_fiscal IN (7301, 7302, 7303);
INSERT INTO norva_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota, chave_acesso, codigo_empresa,
       tipo_documento, especie, serie, numero_documento, data_emissao)
VALUES (7301, 9501, '%1', 73, 'S', 'NFe', '1', 501, '2026-03-01'),
       (7302, 9502, '%2', 73, 'E', 'NFe', '1', 502, '2026-03-02'),
       -- the key of another company's document
       (7303, 9503, '%3', 74, 'E', 'NFe', '1', 503, '2026-03-03');
DELETE FROM norva_pec.nota_fiscal_produtor WHERE id_nota_fiscal_produtor IN (8801, 8802, 8803);
INSERT INTO norva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, numero_nota_fiscal_produtor,
       serie, especie, data_emissao, valor_total, chave_acesso)
VALUES (8801, 150, '7', 'NFP', '2026-03-01 10:30', 150.00, NULL),
       (8802, 200, '7', 'NFP', '2026-03-01', 200.00, NULL),
       -- an electronic producer note is not a paper one
       (8803, 300, '7', 'NFP', '2026-03-01', 300.00, '35260399999999000199550010000003001000003001');
)SQL")
            .arg(QLatin1String(kSaida), QLatin1String(kEntrada), QLatin1String(kOutra)));
}

/// The infDoc of a CT-e carrying the three keys and paper notes of every case.
QString documentosCarregados()
{
    auto nf = [](const char *modelo, const char *numero, const char *valor) {
        return QStringLiteral("<infNF><mod>%1</mod><serie>7</serie><nDoc>%2</nDoc>"
                              "<dEmi>2026-03-01</dEmi><vBC>0</vBC><vICMS>0</vICMS><vBCST>0</vBCST>"
                              "<vST>0</vST><vProd>1</vProd>%3<nCFOP>5101</nCFOP></infNF>")
            .arg(QLatin1String(modelo), QLatin1String(numero),
                 *valor ? QStringLiteral("<vNF>%1</vNF>").arg(QLatin1String(valor)) : QString());
    };
    auto nfe = [](const char *chave) {
        return QStringLiteral("<infNFe><chave>%1</chave></infNFe>").arg(QLatin1String(chave));
    };
    return nfe(kSaida) + nfe(kEntrada) + nfe(kOutra) + nf("04", "150", "150.00") +
           nf("04", "200", "200.00") + nf("4", "200", "150.00") + nf("04", "200", "0") +
           nf("04", "200", "") + nf("04", "300", "") + nf("01", "77", "") + nf("02", "78", "78.00");
}

/// What the documents above record, a row a line (tipo:modelo:key:entry:exit:producer
/// note:number:series:date).
QString relacionadosEsperados()
{
    return QStringLiteral("S:NFE:%1:-:9501:-:-:-:-\n"
                          "E:NFE:%2:9502:-:-:-:-:-\n"
                          "I:NFE:%3:-:-:-:-:-:-\n"
                          "R:NFP:-:-:-:8801:-:-:-\n"
                          "R:NFP:-:-:-:8802:-:-:-\n"
                          "I:NFP:-:-:-:-:200:7:01/03/2026\n"
                          "R:NFP:-:-:-:8802:-:-:-\n"
                          "R:NFP:-:-:-:8802:-:-:-\n"
                          "I:NFP:-:-:-:-:300:7:01/03/2026\n"
                          "I:NF:-:-:-:-:77:7:01/03/2026\n"
                          "-:-:-:-:-:-:-:-:-")
        .arg(QLatin1String(kSaida), QLatin1String(kEntrada), QLatin1String(kOutra));
}

/// The related documents of invoice 991 as relacionadosEsperados writes them; "-" without one.
QString relacionados(db::Database &database)
{
    return database
        .value(QStringLiteral("SELECT coalesce(string_agg(coalesce(d.tipo, '-') || ':' || "
                              "coalesce(d.modelo, '-') || ':' || coalesce(d.chave_acesso, '-') || "
                              "':' || coalesce(d.nota_entrada_relacionada::text, '-') || ':' || "
                              "coalesce(d.nota_saida_relacionada::text, '-') || ':' || "
                              "coalesce(d.id_nota_fiscal_produtor::text, '-') || ':' || "
                              "coalesce(d.numero_documento, '-') || ':' || coalesce(d.serie, '-') "
                              "|| ':' || coalesce(d.data_emissao, '-'), E'\n' ORDER BY "
                              "d.id_nota_entrada_documentos), '-') FROM "
                              "norva_mat.nota_entrada_documentos d JOIN norva_mat.nota_entrada n "
                              "USING (sequencial_nota_entrada) WHERE n.nota_entrada = 991"))
        .toString();
}

TEST_F(ImportacaoCte, TheCarriedDocumentsAreRelatedToTheCompanysOwnOnes)
{
    documentosDaEmpresa();
    for (const auto &[relaciona, esperado] :
         {std::pair(1, relacionadosEsperados()), std::pair(0, QStringLiteral("-"))}) {
        SCOPED_TRACE(relaciona);
        tests::adminExec(
            QStringLiteral(
                "DELETE FROM norva_mat.nota_entrada_documentos; DELETE FROM "
                "norva_mat.item_entrada; "
                "DELETE FROM norva_mat.nota_entrada WHERE nota_entrada = 991; DELETE FROM "
                "norva_fin.titulo_pagar WHERE codigo_fornecedor = 920; UPDATE "
                "norva_mat.categoria_nota_entrada SET relacionar_documentos = %1 WHERE "
                "sequencial_categoria_entrada = 31")
                .arg(relaciona));
        importa(cte({{"Frete Peso", "100.00"}}, documentosCarregados()), {});
        EXPECT_EQ(relacionados(database()), esperado);
    }
}

// The classic form has no save of its own yet: its loaded documents, under the category the user
// confirmed, recorded by the same routine for an invoice of the document.
TEST_F(ImportacaoCte, TheClassicFormRelatesTheDocumentsItLoaded)
{
    documentosDaEmpresa();
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.nota_entrada_documentos; DELETE FROM norva_mat.nota_entrada WHERE "
        "nota_entrada = 991; UPDATE norva_mat.categoria_nota_entrada SET relacionar_documentos = "
        "1 WHERE sequencial_categoria_entrada = 31; INSERT INTO norva_mat.nota_entrada "
        "(sequencial_nota_entrada, codigo_empresa, nota_entrada, data_entrada) VALUES (93191, 73, "
        "991, '2026-03-09')"));
    abre(xmlimport::Geracao::Classic, "cte-componentes",
         cte({{"Frete Peso", "100.00"}}, documentosCarregados()));
    naTelaAteFechar({[&] {
        typeDate(f->edt_Data, QDate::currentDate());
        retype(f->edt_CategoriaEntrada, QStringLiteral("31"));
        pressKey(f->edt_CategoriaEntrada, Qt::Key_Tab);
        db::SaveScope unidade(database());
        f->gravaDocumentosReferenciados(93191);
        unidade.commit();
    }});
    EXPECT_EQ(relacionados(database()), relacionadosEsperados());
}

} // namespace
} // namespace savetest
