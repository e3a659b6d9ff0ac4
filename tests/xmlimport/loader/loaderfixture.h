#pragma once

// The NF-e documents the loader tests read, the rows they find, and the unified mapping form as
// its openers hand it over.

#include <shell/Rotinas.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>
#include <xmlimport/carganfe.h>
#include <xmlimport/regrasmapeamento.h>

#include <invoice/subforms/subformfactories.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/text/formats.h>
#include <platform/ui/form.h>

#include <QFile>
#include <QPointer>
#include <QRegularExpression>

#include <memory>

namespace loadertest {

/// The automatic entry-tax rules off: the loader's rows stay as it makes them.
class SemRegras : public xmlimport::RegrasImpostoMapeamento
{
public:
    bool ImpostoEntradaAutomaticoAtivo() override { return false; }
    QVariant InicioImpostoEntradaAutomatico() override { return {}; }
    void ChamaTela(double, double, double) override {}
};

using UnifiedForm = TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo;

// Company 1 (SP) has the branch 2 (PR) and is itself a branch of 3 (MG), whose other branch is 4;
// company 5 is unrelated. Supplier 910 (entity 9910, CNPJ 44555666000199, Simples Nacional, a
// final-consumer customer too, nature 2) heads supplier 911 (branch CNPJ 44555666000270); 912
// and 913 share the CNPJ 55666777000188 (entities 9912 and 9913). Supplier 914 has the CPF
// 12345678909 (entity 9914, nature 3). The CNPJ 99999999000199 has no entity.
inline const char *const kFixture = R"SQL(
DELETE FROM norva_fis.empresa WHERE codigo_empresa BETWEEN 1 AND 5;
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, cgc, uf) VALUES
  (1, 'FRIGORIFICO NORTE', '11222333000181', 'SP'), (2, 'FILIAL PARANA', '11222333000262', 'PR'),
  (3, 'HOLDING MINAS', '11222333000343', 'MG'), (4, 'FILIAL GOIAS', '11222333000424', 'GO'),
  (5, 'OUTRO GRUPO', '66777888000155', 'RS');
DELETE FROM norva_fis.filial WHERE codigo_empresa IN (1, 3) OR codigo_empresa_filial IN (1, 2, 4);
INSERT INTO norva_fis.filial VALUES (1, 2), (3, 1), (3, 4);
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor BETWEEN 910 AND 914;
DELETE FROM norva_ven.entidade WHERE id_entidade BETWEEN 9910 AND 9914;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf, simples_nacional) VALUES
  (9910, 9910, 'CURTUME BOM', '1', '44555666000199', 'SP', 1),
  (9911, 9911, 'CURTUME BOM FILIAL', '1', '44555666000270', 'SP', 0),
  (9912, 9912, 'RACOES PRIMEIRA', '1', '55666777000188', 'PR', 0),
  (9913, 9913, 'RACOES SEGUNDA', '1', '55666777000188', 'PR', 0),
  (9914, 9914, 'JOAO PECUARISTA', '1', '12345678909', 'MT', 0);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, cgc_matriz, uf, id_entidade,
       natureza_estabelecimento) VALUES
  (910, 'CURTUME BOM LTDA', '44555666000199', NULL, 'SP', 9910, 2),
  (911, 'CURTUME BOM FILIAL', '44555666000270', '44555666000199', 'SP', 9911, 0),
  (912, 'RACOES PRIMEIRA', '55666777000188', NULL, 'PR', 9912, NULL),
  (913, 'RACOES SEGUNDA', '55666777000188', NULL, 'PR', 9913, NULL),
  (914, 'JOAO PECUARISTA', '12345678909', NULL, 'MT', 9914, 3);
DELETE FROM norva_fin.cliente WHERE codigo_cliente = 71;
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, id_entidade, consumidor_final) VALUES
  (71, 'CURTUME BOM', 9910, 1);
DELETE FROM norva_fin.titulo_pagar WHERE sequencial_titulo_pagar BETWEEN 7000 AND 7999;
DELETE FROM norva_mat.vencimentos_nota WHERE sequencial_titulo_pagar BETWEEN 7000 AND 7999;
DELETE FROM norva_fin.pagamento_tit_com_adiantamento WHERE sequencial_titulo_adiantamento BETWEEN 7000 AND 7999;
DELETE FROM norva_fin.titulo_receber WHERE sequencial_titulo_receber BETWEEN 7000 AND 7999;
DELETE FROM norva_fin.adiantamento_fornecedor WHERE id_adiantamento_fornecedor BETWEEN 7000 AND 7999;
)SQL";

/// The parts of an NF-e 4.00 the loader reads.
struct Nfe
{
    QString emitente = QStringLiteral("<CNPJ>44555666000199</CNPJ>");
    /// The whole dhEmi element, or nothing.
    QString dhEmi = QStringLiteral("<dhEmi>2019-05-02T10:00:00-03:00</dhEmi>");
    QString vNF = QStringLiteral("1000.00");
    /// The cobr element, or nothing.
    QString cobr;
    /// The transp element's contents.
    QString transp = QStringLiteral("<modFrete>0</modFrete>");
    int itens = 2;
};

inline QString dup(const char *numero, const char *vencimento, const char *valor)
{
    return QStringLiteral("<dup><nDup>%1</nDup><dVenc>%2</dVenc><vDup>%3</vDup></dup>")
        .arg(QLatin1String(numero), QLatin1String(vencimento), QLatin1String(valor));
}

/// The document's access key: the emitter's CNPJ or CPF in it, its check digit computed.
inline QString chaveDe(const Nfe &n)
{
    QString documento = n.emitente;
    documento.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    const QString semDigito = QStringLiteral("351905") + documento.rightJustified(14, u'0') +
                              QStringLiteral("55001000004567100004567");
    return semDigito + DigitoModulo11(semDigito, 9, false);
}

/// The document as a supplier's system writes it, with n items.
inline QString xmlDe(const Nfe &n)
{
    QString itens;
    for (int i = 1; i <= n.itens; ++i)
        itens += QStringLiteral(
                     "<det nItem=\"%1\"><prod><cProd>P-%1</cProd><cEAN>SEM GTIN</cEAN>"
                     "<xProd>Produto %1</xProd><NCM>02012090</NCM><CFOP>5101</CFOP><uCom>KG</uCom>"
                     "<qCom>10.0000</qCom><vUnCom>10.0000000000</vUnCom><vProd>100.00</vProd>"
                     "<uTrib>KG</uTrib><qTrib>10.0000</qTrib><vUnTrib>10.0000000000</vUnTrib>"
                     "<indTot>1</indTot></prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST>"
                     "<modBC>3</modBC><vBC>100.00</vBC><pICMS>12.00</pICMS><vICMS>12.00</vICMS>"
                     "</ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>100.00</vBC>"
                     "<pPIS>1.65</pPIS><vPIS>1.65</vPIS></PISAliq></PIS><COFINS><COFINSAliq>"
                     "<CST>01</CST><vBC>100.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>7.60</vCOFINS>"
                     "</COFINSAliq></COFINS></imposto></det>")
                     .arg(i);
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">
<NFe xmlns="http://www.portalfiscal.inf.br/nfe"><infNFe Id="NFe%7" versao="4.00">
<ide><cUF>35</cUF><cNF>00004567</cNF><natOp>Venda</natOp><mod>55</mod><serie>1</serie><nNF>4567</nNF>%1<tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>%8</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>9</indPres><procEmi>0</procEmi><verProc>1.0</verProc></ide>
<emit>%2<xNome>CURTUME BOM LTDA</xNome><enderEmit><UF>SP</UF></enderEmit><IE>123456789110</IE><CRT>1</CRT></emit>
<dest><CNPJ>11222333000181</CNPJ><xNome>FRIGORIFICO NORTE</xNome><enderDest><UF>SP</UF></enderDest><indIEDest>1</indIEDest></dest>
%3<total><ICMSTot><vBC>200.00</vBC><vICMS>24.00</vICMS><vST>5.00</vST><vProd>990.00</vProd><vFrete>15.00</vFrete><vDesc>10.00</vDesc><vIPI>3.00</vIPI><vOutro>2.00</vOutro><vNF>%4</vNF></ICMSTot></total>
<transp>%5</transp>%6
</infNFe></NFe>
<protNFe versao="4.00"><infProt><chNFe>%7</chNFe><cStat>100</cStat></infProt></protNFe>
</nfeProc>)")
        .arg(n.dhEmi, n.emitente, itens, n.vNF, n.transp, n.cobr, chaveDe(n), chaveDe(n).right(1));
}

/// The payables as lines "Sequencial|NumeroDuplicata|due date|value|supplier|name|approved|
/// advance", in the table's order.
inline QString titulos(db::Query &t, bool unificada)
{
    QStringList linhas;
    for (int r = 0; r < t.rowCount(); ++r) {
        auto v = [&](const char *campo) {
            return t.valueAt(r, t.fieldByName(QString::fromLatin1(campo)).index());
        };
        QStringList c{v("Sequencial").toString(),
                      v("NumeroDuplicata").toString(),
                      v("DataVencimento").toDate().toString(QStringLiteral("dd/MM/yyyy")),
                      v("Valor").isNull()
                          ? QStringLiteral("null")
                          : text::formatFloat(QStringLiteral("0.00"), v("Valor").toDouble()),
                      v("Fornecedor").toString(),
                      v("RazaoSocial").toString(),
                      v("Aprovado").toString()};
        if (unificada)
            c << v("Adiantamento").toString() << v("SequencialTitulo").toString();
        linhas << c.join(QLatin1Char('|'));
    }
    return linhas.join(QLatin1Char('\n'));
}

/// The offscreen screens, the test database as "Data_Base", the fixture rows, the advance picker.
class LoaderScreen : public ui::test::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_db = tests::openDatabase();
        tests::adminExec(QString::fromUtf8(kFixture));
        subforms::registerSubForms();
    }
    void TearDown() override
    {
        delete m_form.data();
        ScreenTest::TearDown();
        m_db.reset();
    }
    db::Database &database() { return *m_db; }

    /// The unified form for company 1 over the document, as its opener hands it over: the
    /// values, the XML and ExecutaWS("NFE"). Closing frees it; TearDown deletes what is left.
    QPointer<UnifiedForm> unificada(const QString &xml, double fornecedor = 0)
    {
        delete m_form.data();
        m_form = ui::createForm<UnifiedForm>();
        m_form->regrasImposto = &m_regras;
        m_form->CodigoEmpresa = 1;
        m_form->nEspecie = QStringLiteral("NFE");
        m_form->codigo_fornecedor = fornecedor;
        m_form->XMLDocument1 = xml;
        m_form->ExecutaWS(QStringLiteral("NFE"));
        return m_form;
    }

    SemRegras m_regras;
    QPointer<UnifiedForm> m_form;
    std::unique_ptr<db::Database> m_db;
};

} // namespace loadertest
