// The parties the classic form reads from a document through the import dialog's interface: the
// recipient handed to the dialog, the emitter and, for a CT-e, the payer by its toma code.
#include "formscreen.h"

#include <xmlimport/mappingform.h>
#include <xmlimport/xmlimportfactories.h>

#include <platform/xml/document.h>

#include <gtest/gtest.h>

namespace formtest {
namespace {

class DialogStandIn : public xmlimport::ImportDialogServices
{
public:
    xmlimport::TipoDocumento tipo = xmlimport::TipoDocumento::NFe;
    // The marker tells a recipient that was never handed over from one handed over empty.
    QString destinatario = QStringLiteral("<unset>");

    xmlimport::TipoDocumento tipoDocumento() const override { return tipo; }
    void SetCNPJDestinatario(const QString &cnpj) override { destinatario = cnpj; }
    QString CNPJDestinatario() const override { return destinatario; }
    QVariant codigoEmpresa() const override { return 1.0; }
    void limpaChaveAcesso() override {}
    void moverXML() override {}
};

// The arguments are whole XML fragments, so a case can give a party a CNPJ, a CPF, or an empty
// CNPJ followed by a CPF.
QString nfe(const QString &emit, const QString &dest)
{
    // The Id contains 44555666000199 whatever the fragments say, so a case that expects
    // 12345678909 proves the emitter is read from emit and not from the Id.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">
  <NFe><infNFe Id="NFe35240344555666000199550010000012341000012345" versao="4.00">
    <ide><nNF>1234</nNF></ide>
    <emit>%1<xNome>JOAO PECUARISTA</xNome></emit>
    <dest>%2<xNome>FRIGORIFICO MATRIZ</xNome></dest>
  </infNFe></NFe>
</nfeProc>)")
        .arg(emit, dest);
}

/// A CT-e 3.00 whose ide ends with payer (toma3, toma03 or toma4 groups, or nothing) and whose
/// parties each have their own CNPJ; the sender is known by sender.
QString cte(const QString &payer,
            const QString &sender = QStringLiteral("<CNPJ>10000000000100</CNPJ>"))
{
    // No two parties share a number, so the CNPJ returned is enough to tell which group was
    // chosen: 20000000000200 can only come from exped.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<cte:cteProc xmlns:cte="http://www.portalfiscal.inf.br/cte" versao="3.00">
  <cte:CTe><cte:infCte Id="CTe35240399888777000166570010000004561000004567" versao="3.00">
    <cte:ide><cte:nCT>456</cte:nCT>%1</cte:ide>
    <cte:emit><cte:CNPJ>99888777000166</cte:CNPJ></cte:emit>
    <cte:rem>%2</cte:rem>
    <cte:exped><cte:CNPJ>20000000000200</cte:CNPJ></cte:exped>
    <cte:receb><cte:CNPJ>30000000000300</cte:CNPJ></cte:receb>
    <cte:dest><cte:CNPJ>11222333000181</cte:CNPJ></cte:dest>
  </cte:infCte></cte:CTe>
</cte:cteProc>)")
        .arg(payer, sender);
}

std::unique_ptr<xmlimport::MappingForm> formFor(DialogStandIn &dialog, const QString &xml)
{
    // Repeated for each form built, so registration has to tolerate being called many times in one
    // process.
    xmlimport::registerImportForms();
    std::unique_ptr<xmlimport::MappingForm> f =
        xmlimport::createMappingForm(xmlimport::LayoutMapeamento::Atual, nullptr, dialog);
    // An ASSERT cannot be used in a function that returns a value; the callers assert on the
    // pointer instead.
    EXPECT_TRUE(f);
    if (f)
        f->setXMLDocument1(xml);
    return f;
}

using ExecutaWS = FormScreen;

TEST_F(ExecutaWS, NFeEmitterAndRecipientByCnpjOrCpf)
{
    // The fragments go in, the two expected numbers come out. In the last case the emitter's CNPJ
    // element exists but is empty, so presence alone must not stop the search before the CPF.
    struct Case
    {
        const char *name;
        const char *emit, *dest;
        const char *emitente, *destinatario;
    } cases[] = {
        {"both by CNPJ", "<CNPJ>44555666000199</CNPJ>", "<CNPJ>11222333000181</CNPJ>",
         "44555666000199", "11222333000181"},
        {"an emitter known by CPF", "<CPF>12345678909</CPF>", "<CNPJ>11222333000181</CNPJ>",
         "12345678909", "11222333000181"},
        {"an empty CNPJ falls back to the CPF", "<CNPJ></CNPJ><CPF>12345678909</CPF>",
         "<CPF>98765432100</CPF>", "12345678909", "98765432100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogStandIn dialog;
        auto f = formFor(dialog, nfe(QString::fromLatin1(c.emit), QString::fromLatin1(c.dest)));
        ASSERT_TRUE(f);
        // The form's global pointer must name the form behind this interface, which shows that
        // layout Atual built the classic one.
        EXPECT_EQ(F_Nota_Entrada_DE_PARA_Produtos_V3, f->form());
        f->ExecutaWS();
        EXPECT_EQ(f->CNPJEmitente(), QString::fromLatin1(c.emitente));
        EXPECT_EQ(dialog.destinatario, QString::fromLatin1(c.destinatario));
        // An NF-e has no payer, so the CT-e result stays empty.
        EXPECT_EQ(f->CNPJEmitenteCTe(), QString());
    }
    // Each form died at the end of its loop pass and must have cleared the global, or later code
    // would follow a dangling pointer.
    EXPECT_EQ(F_Nota_Entrada_DE_PARA_Produtos_V3, nullptr);
}

TEST_F(ExecutaWS, CTePayerByItsTomaCode)
{
    // Unlike toma3, which only points to a party by code, toma4 carries the payer's own CNPJ.
    const QString toma4 = QStringLiteral(
        "<cte:toma4><cte:toma>4</cte:toma><cte:CNPJ>40000000000400</cte:CNPJ></cte:toma4>");
    // Codes 0 to 3 select rem, exped, receb and dest. In the CPF case the type is still Remetente
    // while the number is empty: the payer has no fallback to CPF, as the NF-e parties do.
    struct Case
    {
        const char *name;
        QString payer;
        QString sender;
        const char *cnpj, *tipo;
    } cases[] = {
        {"toma3 0",
         QStringLiteral("<cte:toma3><cte:toma>0</cte:toma></cte:toma3>"),
         {},
         "10000000000100",
         "Remetente"},
        {"toma3 1",
         QStringLiteral("<cte:toma3><cte:toma>1</cte:toma></cte:toma3>"),
         {},
         "20000000000200",
         "Expedidor"},
        {"toma3 2",
         QStringLiteral("<cte:toma3><cte:toma>2</cte:toma></cte:toma3>"),
         {},
         "30000000000300",
         "Recebedor"},
        {"toma3 3",
         QStringLiteral("<cte:toma3><cte:toma>3</cte:toma></cte:toma3>"),
         {},
         "11222333000181",
         "Destinatario"},
        {"toma4", toma4, {}, "40000000000400", "Tomador"},
        {"an empty toma3 gives way to toma4",
         QStringLiteral("<cte:toma3><cte:toma></cte:toma></cte:toma3>") + toma4,
         {},
         "40000000000400",
         "Tomador"},
        {"toma03 of the older layout",
         QStringLiteral("<cte:toma03><cte:toma>2</cte:toma></cte:toma03>"),
         {},
         "30000000000300",
         "Recebedor"},
        {"no payer group: the sender", {}, {}, "10000000000100", "Remetente"},
        {"an unknown code: the sender",
         QStringLiteral("<cte:toma3><cte:toma>9</cte:toma></cte:toma3>"),
         {},
         "10000000000100",
         "Remetente"},
        {"a sender known by CPF gives no CNPJ",
         QStringLiteral("<cte:toma3><cte:toma>0</cte:toma></cte:toma3>"),
         QStringLiteral("<cte:CPF>12345678909</cte:CPF>"), "", "Remetente"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogStandIn dialog;
        dialog.tipo = xmlimport::TipoDocumento::CTe;
        // An empty sender means the default one; passing it on would leave rem without a number.
        auto f = formFor(dialog, c.sender.isEmpty() ? cte(c.payer) : cte(c.payer, c.sender));
        ASSERT_TRUE(f);
        f->ExecutaWS();
        EXPECT_EQ(f->CNPJEmitenteCTe(), QString::fromLatin1(c.cnpj));
        EXPECT_EQ(f->CNPJTipoCTe(), QString::fromLatin1(c.tipo));
        // Emitter and recipient must not move with the payer, so they are the same for all cases.
        EXPECT_EQ(f->CNPJEmitente(), QStringLiteral("99888777000166"));
        EXPECT_EQ(dialog.destinatario, QStringLiteral("11222333000181"));
    }
}

// An ISO-8859-1 document handed over as text reads its accents; a text of the other kind or no
// XML at all is refused with the reader's error and sets nothing.
TEST_F(ExecutaWS, EncodingsAndWrongDocuments)
{
    DialogStandIn dialog;
    QString latin = nfe(QStringLiteral("<CPF>12345678909</CPF>"),
                        QStringLiteral("<CNPJ>11222333000181</CNPJ>"));
    // The declaration and the name change together, so the text claims ISO-8859-1 and holds a
    // letter outside ASCII, where a wrong decoding would matter.
    latin.replace(QStringLiteral("UTF-8"), QStringLiteral("ISO-8859-1"))
        .replace(QStringLiteral("JOAO"), QStringLiteral("JOÃO"));
    auto f = formFor(dialog, latin);
    ASSERT_TRUE(f);
    f->ExecutaWS();
    EXPECT_EQ(f->CNPJEmitente(), QStringLiteral("12345678909"));

    // The successful read stored 11222333000181 here; without the reset the last check could not
    // show that the refused documents set nothing.
    dialog.destinatario = QStringLiteral("<unset>");
    // The dialog still says NFe, which makes this well-formed CT-e the wrong kind.
    f->setXMLDocument1(cte(QString()));
    EXPECT_THROW(f->ExecutaWS(), xml::Error);
    f->setXMLDocument1(QStringLiteral("Exception: nota não encontrada"));
    EXPECT_THROW(f->ExecutaWS(), xml::Error);
    EXPECT_EQ(dialog.destinatario, QStringLiteral("<unset>"));
}

} // namespace
} // namespace formtest
