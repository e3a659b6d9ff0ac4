// The unified form as its openers drive it through the registered factory: the parties ExecutaWS
// reads, text that is no document, the headless steps of the Multi-CTe batch and the shown path.
#include "unifiedscreen.h"

#include <invoice/browse/mapeamentounificado.h>
#include <xmlimport/xmlimportfactories.h>

#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/xml/document.h>
#include <shell/error.h>

#include <tests/support/ui_driver.h>
#include <tests/support/ui_golden.h>

#include <QPointer>

#include <gtest/gtest.h>

namespace unifiedtest {
namespace {

using namespace ui::test;

// Both arguments are raw XML fragments placed in front of the party's name, so a case picks the
// identifying element itself; a null string leaves a party with a name and no number. The
// two-argument arg fills both places in one pass, so a percent sign inside the first fragment is
// not substituted again.
QString nfe(const QString &emit, const QString &dest)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">
  <NFe><infNFe Id="NFe35240344555666000199550010000012341000012345" versao="4.00">
    <ide><nNF>1234</nNF></ide>
    <emit>%1<xNome>EMITENTE</xNome></emit>
    <dest>%2<xNome>DESTINATARIO</xNome></dest>
  </infNFe></NFe>
</nfeProc>)")
        .arg(emit, dest);
}

// Same idea as nfe(), but the parties hold nothing besides the given fragment. The Id carries the
// access key that the batch test later hands over through setChaveAcesso.
QString cte(const QString &emit, const QString &dest)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<cteProc xmlns="http://www.portalfiscal.inf.br/cte" versao="3.00">
  <CTe><infCte Id="CTe35240399888777000166570010000004561000004567" versao="3.00">
    <ide><nCT>456</nCT></ide>
    <emit>%1</emit>
    <dest>%2</dest>
    <vPrest><vTPrest>100.00</vTPrest></vPrest>
  </infCte></CTe>
</cteProc>)")
        .arg(emit, dest);
}

class Opening : public UnifiedScreen
{
protected:
    // Registers the forms before asking for one, since the form is made through the registered
    // factory. Each call gives a new object that the caller owns.
    std::unique_ptr<browse::MapeamentoUnificado> abre()
    {
        xmlimport::registerImportForms();
        std::unique_ptr<browse::MapeamentoUnificado> m = browse::createMapeamentoUnificado(nullptr);
        EXPECT_TRUE(m);
        return m;
    }
};

TEST_F(Opening, ExecutaWSReadsTheCnpjOrElseTheCpf)
{
    const QString cnpjA = QStringLiteral("<CNPJ>44555666000199</CNPJ>");
    const QString cpfA = QStringLiteral("<CPF>12345678909</CPF>");
    const QString cnpjB = QStringLiteral("<CNPJ>11222333000181</CNPJ>");
    const QString cpfB = QStringLiteral("<CPF>98765432100</CPF>");
    // A CT-e emitter is read by its CNPJ only.
    const QString cteCpfEmit = QStringLiteral("<CNPJ></CNPJ><CPF>12345678909</CPF>");
    // One document and the two numbers expected from it; kind is the text passed to ExecutaWS, and
    // an empty expectation means that nothing was read for that party.
    struct Case
    {
        const char *name;
        const char *kind;
        QString xml;
        const char *emitente, *destinatario;
    } cases[] = {
        {"NF-e, both by CNPJ", "NFE", nfe(cnpjA, cnpjB), "44555666000199", "11222333000181"},
        {"NF-e, emitter by CPF", "NFE", nfe(cpfA, cnpjB), "12345678909", "11222333000181"},
        {"NF-e, recipient by CPF", "NFE", nfe(cnpjA, cpfB), "44555666000199", "98765432100"},
        {"CT-e, recipient by CPF", "CTE", cte(cnpjA, cpfB), "44555666000199", "98765432100"},
        {"CT-e, an emitter's CPF is not read", "CTE", cte(cteCpfEmit, cnpjB), "", "11222333000181"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so a number read from the previous document cannot satisfy
        // this one.
        auto m = abre();
        // The text has to be in place first: ExecutaWS takes just the kind and reads the parties
        // from the XML set here.
        m->setXML(c.xml);
        m->ExecutaWS(QString::fromLatin1(c.kind));
        EXPECT_EQ(m->CNPJEmitente(), QString::fromLatin1(c.emitente));
        EXPECT_EQ(m->CNPJDestinatario(), QString::fromLatin1(c.destinatario));
        // The opener's form and the global variable must be the same object, because code that
        // goes through the global would otherwise work on another form.
        EXPECT_EQ(m->form(), F_Nota_Entrada_DE_PARA_Produtos_V3_Novo);
    }
}

// Text that is no document of the kind reaches the opener as an error.
TEST_F(Opening, TextThatIsNoDocumentRaisesToTheOpener)
{
    // The first two texts cannot be parsed. The third is well-formed, but its root and namespace
    // are those of an NF-e, so it fails on the kind asked for.
    struct Case
    {
        const char *name;
        QString xml;
        const char *kind;
    } cases[] = {
        {"not well-formed", QStringLiteral("<nfeProc><NFe><infNFe></NFe>"), "NFE"},
        {"not XML at all", QStringLiteral("EXCEPTION,EspdManException,Falha"), "NFE"},
        {"an NF-e bound as a CT-e", nfe(QString(), QString()), "CTE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto m = abre();
        m->setXML(c.xml);
        // setXML stands outside the expectation, so taking the text must not raise; the error has
        // to come from ExecutaWS and be an xml::Error, as another type fails the test.
        EXPECT_THROW(m->ExecutaWS(QString::fromLatin1(c.kind)), xml::Error);
    }
}

// A form made after a batch run shows its messages again; the batch's steps run without a
// window, and its refusals are raised.
TEST_F(Opening, TheBatchDrivesTheFormWithoutShowingIt)
{
    // Set before the form is made to show that making one clears the flag, as after a batch that
    // left it on.
    browse::importContext().ImportacaoMultiCTe = true;
    auto m = abre();
    EXPECT_FALSE(browse::importContext().ImportacaoMultiCTe);

    // Has to be set again here, after abre(), because creating the form has just cleared it.
    browse::importContext().ImportacaoMultiCTe = true;
    m->setCodigoEmpresa(1);
    m->setUfEmpresa(QStringLiteral("SP"));
    m->setChaveAcesso(QStringLiteral("35240399888777000166570010000004561000004567"));
    m->setEspecie(QStringLiteral("CTE"));
    // The recipient is left without CNPJ or CPF, and the steps that follow still have to run
    // through.
    m->setXML(cte(QStringLiteral("<CNPJ>99888777000166</CNPJ>"), QString()));
    m->ExecutaWS(QStringLiteral("CTE"));
    // With no window there is no display event to trigger these two steps, so the batch calls them
    // itself, after ExecutaWS and before the dates and the category.
    m->HabilitaDesabilitaImpostoEntradaAutomatico();
    m->CarregaDadosNotaFiscal();
    m->setDatas(QDate(2026, 3, 9), QDate(2026, 3, 10));
    m->confirmaCategoria(5);
    auto *f = static_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(m->form());
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->Confere);
    EXPECT_EQ(browse::importContext().TipoDocumentoImportacao, QStringLiteral("CTe"));
    // 210 is the grid height for this CT-e; the NF-e of the shown path below expects 262.
    EXPECT_EQ(f->cxGrid1->height(), 210);
    EXPECT_EQ(f->lblCategoria->caption(), QStringLiteral("Compra de gado"));
    EXPECT_EQ(f->old_Categoria, 5);
    // Written as a try block because the message is checked too: reaching ADD_FAILURE means the
    // unknown category 99 was accepted.
    try {
        m->confirmaCategoria(99);
        ADD_FAILURE() << "an unknown category was taken";
    } catch (const shell::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Categoria de entrada não cadastrada"));
    }
    EXPECT_TRUE(dialogs().shown().empty());
    // and the batch's sink raises the form's shown refusals too
    EXPECT_EQ(f->sink().modo(), xmlimport::ModoRecusa::Levanta);
    // The same sink object changes mode as soon as the flag does, so the mode is worked out when
    // asked and not fixed at creation. Clearing the flag also keeps it from reaching later tests.
    browse::importContext().ImportacaoMultiCTe = false;
    EXPECT_EQ(f->sink().modo(), xmlimport::ModoRecusa::Mostra);
    {
        // The flag is off by now, so the raising mode comes from this scope alone; it ends with
        // the block, and the check after it sees the messages shown again.
        xmlimport::HeadlessSinkScope semUsuario;
        EXPECT_EQ(f->sink().modo(), xmlimport::ModoRecusa::Levanta);
    }
    EXPECT_EQ(f->sink().modo(), xmlimport::ModoRecusa::Mostra);
}

// Shown: the switch and the loader run at display; the entry date is empty, so the rules start
// off and the hint asks for the date and category; closing frees the form.
TEST_F(Opening, TheShownPathLoadsAtDisplayAndClosingFreesTheForm)
{
    // Declared before the form's holder so that it is destroyed after it: the form gets just the
    // address of these rules. Their start, 1 January 2026, lies before the entry date typed below,
    // 10 March 2026.
    RegrasRoteirizadas regras;
    regras.inicio = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    auto m = abre();
    m->setCodigoEmpresa(1);
    m->setUfEmpresa(QStringLiteral("SP"));
    m->setChaveAcesso(QStringLiteral("35240344555666000199550010000012341000012349"));
    // the total as the XML writes it, one item and the key with its check digit
    m->setXML(nfe(QStringLiteral("<CNPJ>44555666000199</CNPJ>"),
                  QStringLiteral("<CNPJ>11222333000181</CNPJ>"))
                  .replace(QStringLiteral("</infNFe>"),
                           QStringLiteral("<det nItem=\"1\"><prod><qCom>1</qCom><vProd>10515.00"
                                          "</vProd></prod></det><total><ICMSTot><vNF>10515.00"
                                          "</vNF></ICMSTot></total></infNFe>"))
                  .replace(QStringLiteral("12341000012345"), QStringLiteral("12341000012349")));
    m->ExecutaWS(QStringLiteral("NFE"));
    m->setCodigoFornecedor(910);
    m->setEspecie(QStringLiteral("NFE"));
    // A QPointer turns null when the form is destroyed, which lets the checks after closing ask
    // about it without touching freed memory.
    QPointer<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> f =
        static_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(m->form());
    f->regrasImposto = &regras;
    // Still false although the document has been read: on this path the loading waits for the
    // display, and the first modal step finds it true.
    EXPECT_FALSE(f->Confere);
    runModal(*f, {[&] {
                      EXPECT_TRUE(f->Confere);
                      EXPECT_EQ(browse::importContext().TipoDocumentoImportacao,
                                QStringLiteral("NFe"));
                      EXPECT_EQ(f->cxGrid1->height(), 262);
                      // an NF-e's payables are edited in the unified form's grid too
                      EXPECT_TRUE(f->pTituloPagar->isVisible());
                      EXPECT_FALSE(f->vImpostoEntradaAutomatico);
                      EXPECT_FALSE(f->btnVisualizaRegrasImpostos->isVisible());
                      EXPECT_TRUE(f->lbPreenchimento->isVisible());
                      // the total as the user reads an amount
                      EXPECT_EQ(f->L_Valor->text(), QStringLiteral("10.515,00"));
                      expectLooksLike(f->L_Valor, QStringLiteral("xmlimport/unified"),
                                      QStringLiteral("valor_total"));
                      EXPECT_EQ(f->B_Grava->caption(), QStringLiteral("&Importar"));
                      EXPECT_EQ(f->B_Novo->caption(), QStringLiteral("&Imprimir Divergencias"));
                      // Typing a date on or after the rules' start switches the automatic tax on.
                      // The hint stays visible because the category has not been given yet.
                      typeDate(f->edt_Data, QDate(2026, 3, 10));
                      EXPECT_TRUE(f->vImpostoEntradaAutomatico);
                      EXPECT_TRUE(f->lbPreenchimento->isVisible());
                  },
                  [&] { click(f->B_Sair); }});
    // The form is freed by a deferred delete, which waits for the event loop; no loop runs here
    // any more, so the pending deletion is carried out by hand before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(F_Nota_Entrada_DE_PARA_Produtos_V3_Novo, nullptr);
    // Released last on purpose: the holder goes away when its form is already gone.
    m.reset();
}

} // namespace
} // namespace unifiedtest
