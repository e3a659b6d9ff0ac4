// The CT-e loader as each generation's form runs it on its show: the header values, the carrier's
// entity and the controls of a CT-e, the freight payables of its charge data (one title per dup,
// else the fat's; the unified form's advances taken off), and the documents of its cargo, the
// company's NF-e of a referenced key looked up.
#include "loaderfixture.h"

#include <tests/support/ui_driver.h>

#include <platform/ui/dateedit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/memo.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QTableView>

#include <gtest/gtest.h>

using namespace ui::test;

namespace loadertest::cte {
namespace {

/// The parts of a CT-e 4.00 the loader reads. The carrier is supplier 910.
struct Cte
{
    // "CTe" and 44 digits, 47 characters in all. xmlDe puts this text only in infCte's Id
    // attribute; the chCTe of the protocol is fixed in the template, so a test that changes id
    // leaves the two different.
    QString id = QStringLiteral("CTe35190544555666000199570010000012341000012345");
    /// The whole dhEmi element, or nothing.
    QString dhEmi = QStringLiteral("<dhEmi>2019-05-02T10:00:00-03:00</dhEmi>");
    // One text for four places of the document: vTPrest, vRec, the vComp of its single component
    // and the ICMS base. The vICMS of the template stays at 180.00, which is 12% of the default
    // 1500.00, so another total no longer agrees with the tax.
    QString vTPrest = QStringLiteral("1500.00");
    /// The infCTeNorm element, or nothing.
    QString norm = QStringLiteral("<infCTeNorm><infCarga><vCarga>30000.00</vCarga></infCarga>"
                                  "</infCTeNorm>");
};

// Puts the four parts in as they stand, with no escaping, so dhEmi and norm must be whole
// elements. An empty one leaves no trace in the XML, which is how the tests get a CT-e without an
// emission date or without its infCTeNorm block.
QString xmlDe(const Cte &c)
{
    // The four values go in through one arg call, which replaces the places in a single pass: a
    // percent sign inside an inserted part would not be taken for another place. The fixed text
    // also decides results the tests expect: nCT 1234, serie 1, mod 57, the municipalities 5103403
    // and 3550308, and an emitter whose CNPJ leads to supplier 910.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<cteProc xmlns="http://www.portalfiscal.inf.br/cte" versao="4.00"><CTe xmlns="http://www.portalfiscal.inf.br/cte"><infCte Id="%1" versao="4.00">
<ide><cUF>35</cUF><cCT>00001234</cCT><CFOP>5353</CFOP><natOp>PRESTACAO DE SERVICO DE TRANSPORTE</natOp><mod>57</mod><serie>1</serie><nCT>1234</nCT>%2<tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>5</cDV><tpAmb>1</tpAmb><tpCTe>0</tpCTe><procEmi>0</procEmi><verProc>1.0</verProc><cMunEnv>3550308</cMunEnv><xMunEnv>SAO PAULO</xMunEnv><UFEnv>SP</UFEnv><modal>01</modal><tpServ>0</tpServ><cMunIni>5103403</cMunIni><xMunIni>CUIABA</xMunIni><UFIni>MT</UFIni><cMunFim>3550308</cMunFim><xMunFim>SAO PAULO</xMunFim><UFFim>SP</UFFim><retira>1</retira><indIEToma>1</indIEToma><toma3><toma>3</toma></toma3></ide>
<emit><CNPJ>44555666000199</CNPJ><IE>123456789110</IE><xNome>CURTUME BOM LTDA</xNome><enderEmit><UF>SP</UF></enderEmit></emit>
<rem><CNPJ>12345678000195</CNPJ><xNome>PECUARIA BOA VISTA LTDA</xNome></rem>
<dest><CNPJ>11222333000181</CNPJ><xNome>FRIGORIFICO NORTE</xNome></dest>
<vPrest><vTPrest>%3</vTPrest><vRec>%3</vRec><Comp><xNome>FRETE PESO</xNome><vComp>%3</vComp></Comp></vPrest>
<imp><ICMS><ICMS00><CST>00</CST><vBC>%3</vBC><pICMS>12.00</pICMS><vICMS>180.00</vICMS></ICMS00></ICMS></imp>
%4</infCte></CTe>
<protCTe versao="4.00"><infProt><chCTe>35190544555666000199570010000012341000012345</chCTe><cStat>100</cStat></infProt></protCTe></cteProc>)")
        .arg(c.id, c.dhEmi, c.vTPrest, c.norm);
}

/// An infCTeNorm with these children of infDoc and this cobr.
QString norm(const QString &documentos, const QString &cobr)
{
    // The two arguments are not alike: documentos is the bare content and gets its infDoc here,
    // while cobr must bring its own cobr tags. With documentos empty the infDoc element is left
    // out altogether, not written empty; an empty cobr likewise adds nothing after infModal.
    return QStringLiteral("<infCTeNorm><infCarga><vCarga>30000.00</vCarga></infCarga>") +
           (documentos.isEmpty()
                ? QString()
                : QStringLiteral("<infDoc>") + documentos + QStringLiteral("</infDoc>")) +
           QStringLiteral("<infModal versaoModal=\"4.00\"><rodo><RNTRC>12345678</RNTRC></rodo>"
                          "</infModal>") +
           cobr + QStringLiteral("</infCTeNorm>");
}

// The same amount stands in vOrig and vLiq, and nFat equals the nCT of xmlDe. A title expected
// from this block therefore reads 1234 and the given amount whichever of those elements it is
// taken from.
QString fat(const char *valor)
{
    return QStringLiteral("<fat><nFat>1234</nFat><vOrig>%1</vOrig><vLiq>%1</vLiq></fat>")
        .arg(QLatin1String(valor));
}

/// What the loader left in the form's header, one "name=value" per line.
QString cabecalho(const xmlimport::DeParaForm &f)
{
    // isVisible is true only when the widget and its parents are on the screen, so this text has a
    // meaning only while the form is shown. Called before the show or after the close, it would
    // mark each of the widgets with a minus.
    auto visivel = [](const QWidget *w) {
        return w->objectName() + (w->isVisible() ? QStringLiteral("+") : QStringLiteral("-"));
    };
    // The order of these entries is the order of the expected text. The dots after the plate and
    // the state make empty values visible: for a CT-e the line of amounts ends in ". .", after ten
    // zeros. The buttons' entry says enabled only when both are; one of them disabled is enough
    // for the other wording.
    return QStringList{
        QStringLiteral("ChaveAcessoNFe=") + f.ChaveAcessoNFe,
        QStringLiteral("NumeroNota=%1 Serie=%2 Especie=%3").arg(f.NumeroNota, f.Serie, f.Especie),
        QStringLiteral("DataEmissao=%1 edt_DataEmi=%2 %3")
            .arg(f.DataEmissao, f.edt_DataEmi->date().toString(QStringLiteral("dd/MM/yyyy")),
                 f.edt_DataEmi->isEnabled() ? QStringLiteral("enabled")
                                            : QStringLiteral("disabled")),
        QStringLiteral("ValorTotal=%1 valorServico=%2").arg(f.ValorTotal, f.valorServico),
        QStringList{f.DespesasAcessorias, f.Descontos, f.TotalProdutos, f.ValorIPI, f.ValorIPINota,
                    f.ValorFrete, f.SubstituicaoICMS, f.PesoBruto, f.EspVol, f.PesoLiquido,
                    f.PlacaTransporte + QLatin1Char('.'), f.UFTransportadora + QLatin1Char('.')}
            .join(QLatin1Char(' ')),
        QStringLiteral("%1 %2 %3 %4")
            .arg(f.cMunicipioOrigem, f.UFIni, f.cMunicipioDestino, f.UFFim),
        QStringLiteral("codFornec=%1 UF=%2 L_Documento=%3 L_Valor=%4 L_Remetente=%5")
            .arg(f.codFornec)
            .arg(f.UF, f.L_Documento->caption(), f.L_Valor->caption(), f.L_Remetente->caption()),
        QStringList{visivel(f.btnPreview), visivel(f.gbDocumentosRelacionados),
                    visivel(f.pTituloPagar),
                    f.sbInserirTitulo->isEnabled() && f.sbExcluirTitulo->isEnabled()
                        ? QStringLiteral("title buttons enabled")
                        : QStringLiteral("title buttons disabled")}
            .join(QLatin1Char(' ')),
    }
        .join(QLatin1Char('\n'));
}

/// The referenced documents as lines "Mod|Nota|DataEmissao|especie|serie|chaveacesso|valor".
QString documentos(db::Query &t)
{
    // Rows are joined in the table's own order, so a test that compares this text checks the order
    // of loading too. A null and an empty field both come out as nothing between two bars, and an
    // empty table gives an empty text.
    QStringList linhas;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList c;
        // The fields are found by name, so their order in the table may change without touching
        // the tests; the order of this list may not, since the expected lines are written after
        // it. Values are compared as stored: valor keeps the XML's point, as in 900.50, where the
        // titles show a comma.
        for (const char *campo :
             {"Mod", "Nota", "DataEmissao", "especie", "serie", "chaveacesso", "valor"})
            c << t.valueAt(r, t.fieldByName(QString::fromLatin1(campo)).index()).toString();
        linhas << c.join(QLatin1Char('|'));
    }
    return linhas.join(QLatin1Char('\n'));
}

// Hands one CT-e to both generations of the form and runs the same check on each. The classic form
// belongs to the caller that receives it; the unified one is kept in the fixture's m_form, so
// there is one at a time.
class CteLoader : public LoaderScreen
{
protected:
    /// The classic form as the import dialog hands it over (a CT-e chosen in the dialog).
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3> classica(const QString &xml)
    {
        // The caller owns the form and must keep the pointer until its modal run has ended. The
        // document and the company are set before ExecutaWS, which binds the XML; the loader
        // itself runs later, on the show.
        auto form = std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3>(
            ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3>());
        // 1 is the dialog's choice for a CT-e; the NF-e tests of this loader set 0 here.
        form->tipoDialogo = 1;
        form->codEmpresa = 1.0;
        form->XMLDocument1 = xml;
        form->ExecutaWS();
        return form;
    }
    /// The unified form for company 1 as the desk hands a CT-e over.
    QPointer<UnifiedForm> unificadaCte(const QString &xml)
    {
        // The form of an earlier call goes first, so a QPointer kept from that call turns null. On
        // the first call the pointer is null and the delete does nothing.
        delete m_form.data();
        m_form = ui::createForm<UnifiedForm>();
        // The form gets only the address of the fixture's rules, so it must not be used after the
        // fixture is gone.
        m_form->regrasImposto = &m_regras;
        m_form->CodigoEmpresa = 1;
        // The kind of document is given twice, in this field and as the argument of ExecutaWS
        // below; the two have to agree.
        m_form->nEspecie = QStringLiteral("CTE");
        m_form->XMLDocument1 = xml;
        m_form->ExecutaWS(QStringLiteral("CTE"));
        return m_form;
    }
    /// Runs check on each generation's form shown over xml, then closes it.
    void emCadaForma(const QString &xml, const std::function<void(xmlimport::DeParaForm &)> &check)
    {
        {
            // The inner braces matter: the classic form is destroyed at the end of its block,
            // before the unified one is created, and the trace names the generation in which a
            // check failed.
            SCOPED_TRACE("classic");
            auto f = classica(xml);
            // The check has to run as a step of the modal run, since the values are loaded by the
            // show and visibility can only be asked while the form is up. Setting the modal result
            // afterwards ends the run. A fatal assertion inside check returns from check alone, so
            // the form is still closed.
            runModal(*f, {[&] {
                check(*f);
                f->setModalResult(ui::ModalResult::Cancel);
            }});
        }
        {
            SCOPED_TRACE("unified");
            QPointer<UnifiedForm> f = unificadaCte(xml);
            runModal(*f, {[&] {
                check(*f);
                f->setModalResult(ui::ModalResult::Cancel);
            }});
        }
    }
};

TEST_F(CteLoader, HeaderValuesAndControls)
{
    struct Caso
    {
        const char *nome;
        QString id, dhEmi;
        const char *chave, *data;
    };
    // The first Id has 47 characters and loses its three letters; the second is one digit short,
    // 46 characters, and is kept with its prefix. The first emission time, 23:30 at -04:00, is
    // already 3 May in UTC, yet 02/05/2019 is expected: the date is taken as written, with no
    // conversion of zone. Without dhEmi the text is reduced to its two slashes and the date
    // control is empty but enabled.
    const Caso casos[] = {
        {"Id of 47 characters: its 44 digits",
         QStringLiteral("CTe35190544555666000199570010000012341000012345"),
         QStringLiteral("<dhEmi>2019-05-02T23:30:00-04:00</dhEmi>"),
         "ChaveAcessoNFe=35190544555666000199570010000012341000012345",
         "DataEmissao=02/05/2019 edt_DataEmi=02/05/2019 disabled"},
        {"Id of another length: whole",
         QStringLiteral("CTe3519054455566600019957001000001234100001234"),
         QStringLiteral("<dhEmi>2019-05-02T10:00:00-03:00</dhEmi>"),
         "ChaveAcessoNFe=CTe3519054455566600019957001000001234100001234",
         "DataEmissao=02/05/2019 edt_DataEmi=02/05/2019 disabled"},
        {"no dhEmi: the date is left to type",
         QStringLiteral("CTe35190544555666000199570010000012341000012345"), QString(),
         "ChaveAcessoNFe=35190544555666000199570010000012341000012345",
         "DataEmissao=// edt_DataEmi= enabled"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Cte cte;
        cte.id = caso.id;
        cte.dhEmi = caso.dhEmi;
        emCadaForma(xmlDe(cte), [&](xmlimport::DeParaForm &f) {
            // Both generations must give the same text. ValorTotal keeps the XML's 1500.00 while
            // the label shows 1.500,00, and L_Remetente is the registered name CURTUME BOM, not
            // the emitter's xNome with LTDA nor the name in the rem element.
            EXPECT_EQ(cabecalho(f).toStdString(),
                      std::string(caso.chave) + "\nNumeroNota=1234 Serie=1 Especie=57\n" +
                          caso.data +
                          "\nValorTotal=1500.00 valorServico=1500.00\n"
                          "0 0 0 0 0 0 0 0 0 0 . .\n"
                          "5103403 MT 3550308 SP\n"
                          "codFornec=910 UF=SP L_Documento=1234 L_Valor=1.500,00 "
                          "L_Remetente=CURTUME BOM\n"
                          "btnPreview- gbDocumentosRelacionados+ pTituloPagar+ "
                          "title buttons enabled");
            // The controls of the purchase order are asked of the classic form alone. An NF-e
            // shows them on that same form, so here their absence is due to the document being a
            // CT-e.
            if (f.geracao() == xmlimport::Geracao::Classic) {
                for (QWidget *w : std::initializer_list<QWidget *>{f.Label2, f.Memo_OrdemCompra,
                                                                   f.B_OrdemCompra, f.B_LimpaOC})
                    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
            }
            EXPECT_TRUE(f.Confere);
            // the carrier's rule read for the carrier, no category accepted yet
            EXPECT_TRUE(f.Q_VerificaTransportadora->isActive());
            EXPECT_EQ(
                f.Q_VerificaTransportadora->fieldByName(QStringLiteral("GERA_TITULO_FRETE_AUTO"))
                    .asInteger(),
                0);
        });
    }
}

// One title per dup; without dup the fat's, numbered as the document and due on its emission;
// nothing without charge data or without the normal CT-e's block.
TEST_F(CteLoader, FreightPayablesOfTheChargeData)
{
    struct Caso
    {
        const char *nome;
        QString norm;
        const char *esperado;
    };
    // With the fat alone the title takes the emission date, 02/05/2019, as its due date. With two
    // dup the amounts 700.00 and 800.00 already make up the fat's 1500.00, and a third title for
    // the fat would double the debt. The dup that has only vDup falls back on the document's
    // number and date. The last two cases expect no row at all.
    const Caso casos[] = {
        {"fat only",
         norm(QString(), QStringLiteral("<cobr>") + fat("1500.00") + QStringLiteral("</cobr>")),
         "1|1234|02/05/2019|1500,00|910|CURTUME BOM|0"},
        {"fat with two dup: a title per dup",
         norm(QString(), QStringLiteral("<cobr>") + fat("1500.00") +
                             dup("1234/1", "2019-06-01", "700.00") +
                             dup("1234/2", "2019-07-01", "800.00") + QStringLiteral("</cobr>")),
         "1|1234/1|01/06/2019|700,00|910|CURTUME BOM|0\n"
         "2|1234/2|01/07/2019|800,00|910|CURTUME BOM|0"},
        {"a dup without number nor due date: the document's",
         norm(QString(), QStringLiteral("<cobr><dup><vDup>1500.00</vDup></dup></cobr>")),
         "1|1234|02/05/2019|1500,00|910|CURTUME BOM|0"},
        {"no cobr", norm(QString(), QString()), ""},
        {"no infCTeNorm", QString(), ""},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Cte cte;
        cte.norm = caso.norm;
        emCadaForma(xmlDe(cte), [&](xmlimport::DeParaForm &f) {
            // the unified rows are no advances
            const bool unificada = f.geracao() == xmlimport::Geracao::Unified;
            // The expected rows are written for the classic form; the unified one has two more
            // columns, here a 0 and an empty one. The replace completes each row that is followed
            // by another and the append completes the last, so "...|0" becomes "...|0|0|". An
            // empty expectation must stay empty, or it would ask for a row that is not there.
            QString esperado = QString::fromUtf8(caso.esperado);
            if (unificada && !esperado.isEmpty())
                esperado.replace(QLatin1Char('\n'), QStringLiteral("|0|\n")).append(u"|0|");
            EXPECT_EQ(titulos(*f.RxMTitulos, unificada), esperado);
            EXPECT_EQ(f.RxMemoryDocRelacionados->rowCount(), 0);
        });
    }
}

// Unified: the advance accepted comes first and is taken off the freight title.
TEST_F(CteLoader, UnifiedAdvanceTakenOffTheFreight)
{
    // The advance has to be in the table before the form is shown, because the loader looks for it
    // during the show. It belongs to company 1 and supplier 910, the same company the form is
    // opened for and the same supplier the CT-e's emitter leads to.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
        "codigo_fornecedor, numero_titulo, origem, data_emissao, data_vencimento, valor, "
        "data_baixa, situacao_aprovacao) VALUES (7001, 1, 910, 'AD-7001', 'A', '2019-03-01', "
        "'2019-04-01', 400, '2019-03-02', 'A');"));
    Cte cte;
    cte.norm =
        norm(QString(), QStringLiteral("<cobr>") + fat("1500.00") + QStringLiteral("</cobr>"));
    QPointer<UnifiedForm> f = unificadaCte(xmlDe(cte));
    // The question comes up while the form is loading, so the answer must be registered before
    // runModal starts. Yes is what adds the advance to the titles.
    dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                            QStringLiteral("Foi localizado um título de adiantamento lançado "
                                           "para esse fornecedor. Deseja adicionar esse "
                                           "título na Nota Entrada?"));
    runModal(*f, {[&] {
        // The freight title is 1500.00 less the advance of 400, so 1100,00. The advance keeps its
        // own sequence, 7001, and its own due date, and repeats the sequence in the last column;
        // the freight title starts at 1 and leaves that column empty.
        EXPECT_EQ(titulos(*f->RxMTitulos, true).toStdString(),
                  "7001|AD-7001|01/04/2019|400,00|910|CURTUME BOM|1|1|7001\n"
                  "1|1234|02/05/2019|1100,00|910|CURTUME BOM|0|0|");
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// Paper notes by their model; keys of the company's own NF-e, received or issued, by what the
// company has of them; other documents not listed.
TEST_F(CteLoader, ReferencedDocuments)
{
    // The digits of these keys hold a series and a number of their own: this one has series 001
    // and number 111. The rows inserted below give other series to some of the same keys, which
    // shows where the loaded values come from.
    const QString entrada = QStringLiteral("35190511222333000181550010000001111000001113");
    const QString saida = QStringLiteral("35190511222333000181550010000002221000002224");
    const QString outra = QStringLiteral("35190511222333000181550010000003331000003335");
    const QString ausente = QStringLiteral("35190599999999000199550010000004441000004446");
    const QString antiga = QStringLiteral("35190511222333000181550010000005551000005557");
    const QString semData = QStringLiteral("35190511222333000181550010000006661000006668");
    // The delete comes first so that rows left under these ids cannot clash with the insert. The
    // five rows differ in what the lookup has to tell apart: a received note, an issued one, one
    // of company 5, one dated in the year 987 and one with no date. The key in ausente gets no
    // row.
    tests::adminExec(
        QStringLiteral(
            "DELETE FROM norva_nfe.nota_fiscal WHERE id_nota_fiscal BETWEEN 7101 AND 7109;\n"
            "INSERT INTO norva_nfe.nota_fiscal (id_nota_fiscal, chave_acesso, codigo_empresa, "
            "tipo_documento, especie, serie, numero_documento, data_emissao) VALUES "
            "(7101, '%1', 1, 'E', 'NFe', '1', 111, '2019-04-28 09:15:00'), "
            "(7102, '%2', 1, 'S', 'NFe', '2', 222, '2019-04-29 00:00:00'), "
            "(7103, '%3', 5, 'E', 'NFe', '3', 333, '2019-04-30 00:00:00'), "
            "(7104, '%4', 1, 'E', 'NFe', '4', 555, '0987-03-05 00:00:00'), "
            "(7105, '%5', 1, 'E', 'NFe', '5', 666, NULL);")
            .arg(entrada, saida, outra, antiga, semData));
    // Only the model and the number vary; series 7, 20 April and the amount are the same for each
    // note. vProd and vNF are equal, so the expected 900.50 fits either.
    auto nf = [](const char *modelo, const char *numero) {
        return QStringLiteral("<infNF><mod>%1</mod><serie>7</serie><nDoc>%2</nDoc>"
                              "<dEmi>2019-04-20</dEmi><vBC>0</vBC><vICMS>0</vICMS><vBCST>0"
                              "</vBCST><vST>0</vST><vProd>900.50</vProd><vNF>900.50</vNF>"
                              "<nCFOP>5101</nCFOP></infNF>")
            .arg(QLatin1String(modelo), QLatin1String(numero));
    };
    auto nfe = [](const QString &chave) {
        return QStringLiteral("<infNFe><chave>%1</chave></infNFe>").arg(chave);
    };
    struct Caso
    {
        const char *nome;
        QString documentos;
        std::string esperado;
    };
    // Models 01 and 1 give NF, 04 and 4 give NFP, and 99 is still listed but with no especie; Mod
    // keeps the text of the XML, without padding. For the issued key the series expected is 2, as
    // in its row, though the key's digits say 001. A key of another company or an unknown one
    // keeps only the key itself, with no number taken from its digits. A key given twice makes two
    // rows, and a missing date blanks the date alone.
    const Caso casos[] = {
        {"paper notes: model 01, 04 and another",
         nf("01", "51") + nf("04", "52") + nf("1", "53") + nf("4", "54") + nf("99", "55"),
         "01|51|20/04/2019|NF|7||900.50\n04|52|20/04/2019|NFP|7||900.50\n"
         "1|53|20/04/2019|NF|7||900.50\n4|54|20/04/2019|NFP|7||900.50\n"
         "99|55|20/04/2019||7||900.50"},
        {"keys: received, issued, another company's, unknown",
         nfe(entrada) + nfe(saida) + nfe(outra) + nfe(ausente),
         "NFe|111|28/04/2019|NFe|1|" + entrada.toStdString() + "|\n" + "NFe|222|29/04/2019|NFe|2|" +
             saida.toStdString() + "|\n" + "NFe|||NFe||" + outra.toStdString() + "|\n" +
             "NFe|||NFe||" + ausente.toStdString() + "|"},
        {"keys: a year below 1000, no issue date, a key given twice",
         nfe(antiga) + nfe(semData) + nfe(entrada) + nfe(entrada),
         "NFe|555|05/03/0987|NFe|4|" + antiga.toStdString() + "|\n" + "NFe|666||NFe|5|" +
             semData.toStdString() + "|\n" + "NFe|111|28/04/2019|NFe|1|" + entrada.toStdString() +
             "|\n" + "NFe|111|28/04/2019|NFe|1|" + entrada.toStdString() + "|"},
        {"other documents",
         QStringLiteral("<infOutros><tpDoc>99</tpDoc><descOutros>DECLARACAO</descOutros>"
                        "<nDoc>9</nDoc><dEmi>2019-04-20</dEmi><vDocFisc>10.00</vDocFisc>"
                        "</infOutros>"),
         ""},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Cte cte;
        cte.norm = norm(caso.documentos, QString());
        emCadaForma(xmlDe(cte), [&](xmlimport::DeParaForm &f) {
            EXPECT_EQ(documentos(*f.RxMemoryDocRelacionados).toStdString(), caso.esperado);
        });
    }
}

// What a CT-e shows below its items: the payables and the documents it refers to, each region
// with its grid, its columns and the loaded rows, the payables' supplier column with its lookup.
TEST_F(CteLoader, PayablesAndReferencedDocumentsShown)
{
    Cte cte;
    cte.norm =
        norm(QStringLiteral("<infNF><mod>01</mod><serie>7</serie><nDoc>51</nDoc><dEmi>"
                            "2019-04-20</dEmi><vBC>0</vBC><vICMS>0</vICMS><vBCST>0</vBCST>"
                            "<vST>0</vST><vProd>900.50</vProd><vNF>900.50</vNF><nCFOP>5101"
                            "</nCFOP></infNF>"),
             QStringLiteral("<cobr>") + fat("1500.00") + dup("1234/1", "2019-06-01", "700.00") +
                 dup("1234/2", "2019-07-01", "800.00") + QStringLiteral("</cobr>"));
    // the region's grid as the user sees it: its shown columns, then each row's cells
    auto mostrada = [](QWidget *regiao) {
        // The search goes through all levels below the region and expects exactly one grid. With
        // none, several or a hidden one the fixed text is returned, which then appears in the
        // failed comparison.
        const auto grades = regiao->findChildren<ui::GridTableView *>();
        if (grades.size() != 1 || !grades.front()->isVisible())
            return QStringLiteral("no grid shown");
        const ui::GridTableView *g = grades.front();
        QStringList linhas, titulos;
        // Captions and cells follow the same list of visible columns, so a hidden column drops out
        // of both and the two stay aligned. The cells are read as display text, that is, as the
        // user reads them: 700,00 and not a number.
        QList<int> colunas;
        for (const ui::GridColumn *c : g->columns())
            if (c->isVisible()) {
                titulos << c->caption();
                colunas << c->index();
            }
        linhas << titulos.join(QLatin1Char('|'));
        const QAbstractItemModel *m = g->tableView()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList celulas;
            for (int c : colunas)
                celulas << m->index(r, c).data().toString();
            linhas << celulas.join(QLatin1Char('|'));
        }
        return linhas.join(QLatin1Char('\n'));
    };
    emCadaForma(xmlDe(cte), [&](xmlimport::DeParaForm &f) {
        const bool unificada = f.geracao() == xmlimport::Geracao::Unified;
        // The unified grid has one more column, Observação, with nothing in it for these titles,
        // hence the bare bar at the end of its rows.
        EXPECT_EQ(mostrada(f.pTituloPagar),
                  QStringLiteral("Fornecedor|Razão Social|Data Vencimento|Valor") +
                      (unificada ? QStringLiteral("|Observação") : QString()) +
                      QStringLiteral("\n910|CURTUME BOM|01/06/2019|700,00") +
                      (unificada ? QStringLiteral("|") : QString()) +
                      QStringLiteral("\n910|CURTUME BOM|01/07/2019|800,00") +
                      (unificada ? QStringLiteral("|") : QString()));
        // the unified form's list: the model first, no value
        EXPECT_EQ(mostrada(f.gbDocumentosRelacionados),
                  unificada ? QStringLiteral("Modelo|Nota|Data Emissão|Espécie|Série|Chave Acesso\n"
                                             "01|51|20/04/2019|NF|7|")
                            : QStringLiteral("Nota|Data Emissão|Espécie|Série|Chave Acesso|Modelo|"
                                             "Valor\n51|20/04/2019|NF|7||01|900.50"));
        // The column is looked up by its field name, not by its place, so it is found in either
        // layout. The two checks after it tie it to the supplier search and to the F3 key.
        const ui::GridColumn *fornecedor =
            f.pTituloPagar->findChild<ui::GridTableView *>()->columnByField(
                QStringLiteral("Fornecedor"));
        EXPECT_EQ(f.pesquisaDaColunaDaGrade(fornecedor), xmlimport::PesquisaFornecedorTitulo);
        EXPECT_TRUE(f.abreComF3(fornecedor));
    });
}

// The sample CT-e of the import's tests loads whole.
TEST_F(CteLoader, SampleDocument)
{
    // The source directory is joined to the path when the test is compiled, so the file is found
    // from whatever directory the tests are run in.
    QFile arquivo(QStringLiteral(NORVA_SOURCE_DIR "/tests/xmlimport/data/cte400-cobranca.xml"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString xml = xml::decodeText(arquivo.readAll());
    QPointer<UnifiedForm> f = unificadaCte(xml);
    // The loader is called directly, without showing the form: the values, titles and documents
    // are filled with no screen. Visibility could not be checked here.
    f->CarregaDadosNotaFiscal();
    EXPECT_EQ(f->ChaveAcessoNFe, QStringLiteral("35240344555666000199570010000045611000045617"));
    EXPECT_EQ(titulos(*f->RxMTitulos, true).toStdString(),
              "1|4561/1|14/04/2024|1240,00|910|CURTUME BOM|0|0|\n"
              "2|4561/2|14/05/2024|1240,00|910|CURTUME BOM|0|0|");
    // The company has neither of these notes, so each row holds only the kind of document and the
    // key, as for the unknown key of the test above.
    EXPECT_EQ(documentos(*f->RxMemoryDocRelacionados).toStdString(),
              "NFe|||NFe||35240312345678000195550010000078901000078907|\n"
              "NFe|||NFe||35240312345678000195550010000078911000078912|");
}

} // namespace
} // namespace loadertest::cte
