// The NF-e loader as each generation's form runs it: the header values, the emitter's entity, the
// emission date, the transport values and the payables of the duplicates, read through the
// form's show against the test database; a document whose emitter has no entity.
#include "loaderfixture.h"

#include <tests/support/ui_driver.h>

#include <shell/error.h>

#include <platform/ui/dateedit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/memo.h>
#include <platform/ui/speedbutton.h>

#include <gtest/gtest.h>

using namespace ui::test;

namespace loadertest {
namespace {

/// What the loader left in the form's header, one "name=value" per line.
QString cabecalho(const xmlimport::DeParaForm &f)
{
    // The position of the lines counts: a test further down splits this text and takes the third
    // line, the one with the emission date. A line added before it would make that test compare
    // something else.
    const QStringList linhas{
        QStringLiteral("ChaveAcessoNFe=") + f.ChaveAcessoNFe,
        QStringLiteral("NumeroNota=%1 Serie=%2 Especie=%3").arg(f.NumeroNota, f.Serie, f.Especie),
        QStringLiteral("DataEmissao=%1 edt_DataEmi=%2 %3")
            .arg(f.DataEmissao, f.edt_DataEmi->date().toString(QStringLiteral("dd/MM/yyyy")),
                 f.edt_DataEmi->isEnabled() ? QStringLiteral("enabled")
                                            : QStringLiteral("disabled")),
        QStringLiteral("ValorTotal=%1 TotalProdutos=%2 Descontos=%3 DespesasAcessorias=%4")
            .arg(f.ValorTotal, f.TotalProdutos, f.Descontos, f.DespesasAcessorias),
        QStringLiteral("ValorIPINota=%1 ValorFrete=%2 SubstituicaoICMS=%3")
            .arg(f.ValorIPINota, f.ValorFrete, f.SubstituicaoICMS),
        QStringLiteral("PesoBruto=%1 PesoLiquido=%2 EspVol=%3 PlacaTransporte=%4 "
                       "UFTransportadora=%5")
            .arg(f.PesoBruto, f.PesoLiquido, f.EspVol, f.PlacaTransporte, f.UFTransportadora),
        QStringLiteral("codFornec=%1 codigo_fornecedor=%2 IdEntidade=%3 UF=%4")
            .arg(f.codFornec)
            .arg(f.codigo_fornecedor)
            .arg(f.IdEntidade)
            .arg(f.UF),
        QStringLiteral("L_Documento=%1 L_Valor=%2 L_Remetente=%3")
            .arg(f.L_Documento->caption(), f.L_Valor->caption(), f.L_Remetente->caption()),
    };
    return linhas.join(QLatin1Char('\n'));
}

// Two volumes with different values, to show which one the header takes. The expected weights are
// 52.250 and 40.500 and the kind is PALETE, all from the second vol; a sum would have given
// 162.250 gross. The state is MG for both the carrier and the vehicle, so the expected value fits
// either.
const char *const kTransporte =
    "<modFrete>0</modFrete><transporta><CNPJ>10100100000101</CNPJ><xNome>TRANSPORTES RAPIDOS"
    "</xNome><UF>MG</UF></transporta><veicTransp><placa>ABC1D23</placa><UF>MG</UF></veicTransp>"
    "<vol><qVol>10</qVol><esp>CAIXA</esp><pesoL>100.000</pesoL><pesoB>110.000</pesoB></vol>"
    "<vol><qVol>2</qVol><esp>PALETE</esp><pesoL>40.500</pesoL><pesoB>52.250</pesoB></vol>";

using ClassicLoader = LoaderScreen;

// The classic form as the import dialog hands it over: the document bound by ExecutaWS, the
// supplier the dialog found, then its show.
struct Classica
{
    // The form lives as long as this struct, so a reference taken from it is good only while the
    // Classica is in scope.
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3> form;
    Classica(const Nfe &nfe, double fornecedor)
        : form(ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3>())
    {
        // 0 is the dialog's choice for an NF-e, against the 1 with which the CT-e tests open the
        // same form.
        form->tipoDialogo = 0;
        form->codEmpresa = 1.0;
        form->XMLDocument1 = xmlDe(nfe);
        form->ExecutaWS();
        // Set after the document is bound and before the show, when the loader reads it. Zero
        // stands for no supplier found by the dialog: the entity is then looked for by the
        // emitter's tax id, as the CPF case below shows with its 914.
        form->codigo_fornecedor = fornecedor;
    }
};

TEST_F(ClassicLoader, HeaderEntityTransportAndThreeDuplicates)
{
    Nfe nfe;
    // The three dup add up to the fat's 1000.00, and three titles are expected: the fat beside
    // them makes none of its own.
    nfe.cobr = QStringLiteral("<cobr><fat><nFat>4567</nFat><vOrig>1000.00</vOrig><vLiq>1000.00"
                              "</vLiq></fat>") +
               dup("001", "2019-06-01", "300.00") + dup("002", "2019-07-01", "300.00") +
               dup("003", "2019-08-01", "400.00") + QStringLiteral("</cobr>");
    nfe.transp = QString::fromLatin1(kTransporte);
    Classica c(nfe, 910);
    xmlimport::DeParaForm &f = *c.form;
    runModal(f, {[&] {
                 // The key keeps the NFe prefix of the Id here, where a CT-e's 47 characters are
                 // cut to the 44 digits. The numbers keep the point of the XML except in the
                 // label, which shows 1.000,00.
                 EXPECT_EQ(
                     cabecalho(f).toStdString(),
                     "ChaveAcessoNFe=NFe35190544555666000199550010000045671000045670\n"
                     "NumeroNota=4567 Serie=1 Especie=55\n"
                     "DataEmissao=02/05/2019 edt_DataEmi=02/05/2019 disabled\n"
                     "ValorTotal=1000.00 TotalProdutos=990.00 Descontos=10.00 "
                     "DespesasAcessorias=2.00\n"
                     "ValorIPINota=3.00 ValorFrete=15.00 SubstituicaoICMS=5.00\n"
                     "PesoBruto=52.250 PesoLiquido=40.500 EspVol=PALETE PlacaTransporte=ABC1D23 "
                     "UFTransportadora=MG\n"
                     "codFornec=910 codigo_fornecedor=910 IdEntidade=9910 UF=SP\n"
                     "L_Documento=4567 L_Valor=1.000,00 L_Remetente=CURTUME BOM");
                 EXPECT_EQ(titulos(*f.RxMTitulos, false).toStdString(),
                           "1|001|01/06/2019|300,00|910|CURTUME BOM|0\n"
                           "2|002|01/07/2019|300,00|910|CURTUME BOM|0\n"
                           "3|003|01/08/2019|400,00|910|CURTUME BOM|0");
                 // The reverse of a CT-e on this form: the purchase order controls and the preview
                 // button are shown, and the group of referenced documents is not.
                 for (QWidget *w : std::initializer_list<QWidget *>{
                          f.Label2, f.Memo_OrdemCompra, f.B_OrdemCompra, f.B_LimpaOC, f.btnPreview})
                     EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
                 EXPECT_FALSE(f.gbDocumentosRelacionados->isVisible());
                 EXPECT_TRUE(f.Confere);
                 f.setModalResult(ui::ModalResult::Cancel);
             }});
}

TEST_F(ClassicLoader, DocumentsWithoutPayablesDateOrWithASharedTaxId)
{
    struct Caso
    {
        const char *nome;
        QString emitente, dhEmi, cobr;
        double fornecedor;
        const char *esperado;
    };
    const QString cnpj = QStringLiteral("<CNPJ>44555666000199</CNPJ>");
    // Late in the evening on purpose: 23:30 at -03:00 is 02:30 of 3 May in UTC, and the cases
    // still expect 02/05/2019.
    const QString data = QStringLiteral("<dhEmi>2019-05-02T23:30:00-03:00</dhEmi>");
    // A fat without dup makes no title for an NF-e, while for a CT-e it makes one. The CNPJ of the
    // fourth case belongs to two suppliers, and the 913 handed over decides between them. In the
    // last case the dup has neither date nor amount: the due date stays blank, not replaced by the
    // emission date as a CT-e's would be, and the amount is null.
    const Caso casos[] = {
        {"no cobr: no payables", cnpj, data, QString(), 910,
         "DataEmissao=02/05/2019 edt_DataEmi=02/05/2019 disabled|CURTUME BOM|910|"},
        {"cobr with fat alone: no payables", cnpj, data,
         QStringLiteral("<cobr><fat><nFat>1</nFat><vOrig>1000.00</vOrig></fat></cobr>"), 910,
         "DataEmissao=02/05/2019 edt_DataEmi=02/05/2019 disabled|CURTUME BOM|910|"},
        {"no dhEmi: the date is left to type", cnpj, QString(),
         QStringLiteral("<cobr>") + dup("1", "2019-06-01", "1000.00") + QStringLiteral("</cobr>"),
         910,
         "DataEmissao=// edt_DataEmi= enabled|CURTUME BOM|910|"
         "1|1|01/06/2019|1000,00|910|CURTUME BOM|0"},
        {"the supplier the dialog found, among two of one CNPJ",
         QStringLiteral("<CNPJ>55666777000188</CNPJ>"), data, QString(), 913,
         "DataEmissao=02/05/2019 edt_DataEmi=02/05/2019 disabled|RACOES SEGUNDA|913|"},
        {"an emitter by CPF", QStringLiteral("<CPF>12345678909</CPF>"), data,
         QStringLiteral("<cobr>") + dup("1", "", "") + QStringLiteral("</cobr>"), 0,
         "DataEmissao=02/05/2019 edt_DataEmi=02/05/2019 disabled|JOAO PECUARISTA|914|"
         "1|1||null|914|JOAO PECUARISTA|0"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Nfe nfe;
        nfe.emitente = caso.emitente;
        nfe.dhEmi = caso.dhEmi;
        nfe.cobr = caso.cobr;
        Classica c(nfe, caso.fornecedor);
        xmlimport::DeParaForm &f = *c.form;
        runModal(f, {[&] {
                     // Only the third header line is compared, followed by the name, the code and
                     // the titles, joined by bars. A case without payables therefore ends in a
                     // bar, because the text of an empty table is empty.
                     EXPECT_EQ((cabecalho(f).split(QLatin1Char('\n'))[2] + QLatin1Char('|') +
                                f.L_Remetente->caption() + QLatin1Char('|') +
                                QString::number(f.codFornec) + QLatin1Char('|') +
                                titulos(*f.RxMTitulos, false))
                                   .toStdString(),
                               caso.esperado);
                     f.setModalResult(ui::ModalResult::Cancel);
                 }});
    }
}

// No entity for the emitter: the box, and the form closes by itself before the user sees it.
TEST_F(ClassicLoader, MissingEntityEndsTheImport)
{
    Nfe nfe;
    nfe.emitente = QStringLiteral("<CNPJ>99999999000199</CNPJ>");
    // The document has a charge on purpose: with the dup present, the zero rows checked at the end
    // mean that loading stopped before the payables, not that there were none to load.
    nfe.cobr =
        QStringLiteral("<cobr>") + dup("1", "2019-06-01", "1000.00") + QStringLiteral("</cobr>");
    Classica c(nfe, 0);
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                            QStringLiteral("Entidade não cadastrada"));
    // No step is given, so nothing in the test closes the form: the Cancel returned is the form's
    // own. The box must be registered before this call, since it appears during the show.
    EXPECT_EQ(runModal(*c.form, {}), ui::ModalResult::Cancel);
    EXPECT_EQ(dialogs().shown().back().title, QStringLiteral("Importação XML"));
    EXPECT_FALSE(c.form->isVisible());
    EXPECT_EQ(c.form->RxMTitulos->rowCount(), 0);
}

using UnifiedLoader = LoaderScreen;

TEST_F(UnifiedLoader, EntityClassificationsCompanyStateAndPayables)
{
    struct Caso
    {
        const char *nome;
        QString emitente;
        double fornecedor;
        const char *esperado;
    };
    // Expected are the supplier's code in two fields, the entity, three classifications as code
    // and description, and the company's state. A classification that is not filled in reads "0
    // Nulo". The second case has the CNPJ shared by two suppliers and is settled by the code 912;
    // the others pass 0 and are found by CNPJ or CPF.
    const Caso casos[] = {
        {"Simples Nacional supplier, also a final consumer",
         QStringLiteral("<CNPJ>44555666000199</CNPJ>"), 0,
         "910|910|9910|2 Fabricante|2 Simples Nacional|2 Simples Nacional|SP"},
        {"by the supplier's code", QStringLiteral("<CNPJ>55666777000188</CNPJ>"), 912,
         "912|912|9912|0 Nulo|0 Nulo|0 Nulo|SP"},
        {"by CPF", QStringLiteral("<CPF>12345678909</CPF>"), 0,
         "914|914|9914|3 Operador Logístico|0 Nulo|0 Nulo|SP"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Nfe nfe;
        nfe.emitente = caso.emitente;
        // The document must come without a date, so that the one set on the form below can only
        // disappear if the loader clears it.
        nfe.dhEmi.clear();
        nfe.cobr = QStringLiteral("<cobr>") + dup("A", "2019-06-01", "1000.00") +
                   QStringLiteral("</cobr>");
        QPointer<UnifiedForm> f = unificada(xmlDe(nfe), caso.fornecedor);
        // an earlier document's date and rows
        f->DataEmissao = QStringLiteral("01/01/2019");
        f->edt_DataEmi->setDate(QDate(2019, 1, 1));
        runModal(*f, {[&] {
            // Qt reads up to two digits after the percent sign, so the last place is number ten
            // and not the first followed by a zero. The chained calls fill the lowest place still
            // open, which makes their order the order of the fields.
            EXPECT_EQ(QStringLiteral("%1|%2|%3|%4 %5|%6 %7|%8 %9|%10")
                          .arg(f->codFornec)
                          .arg(f->codFornecNf)
                          .arg(f->IdEntidade)
                          .arg(f->NaturezaEstabelecimento)
                          .arg(f->NaturezaEstabelecimentoDescricao)
                          .arg(f->EnquadramentoCliente)
                          .arg(f->EnquadramentoClienteDescricao)
                          .arg(f->EnquadramentoFornecedor)
                          .arg(f->EnquadramentoFornecedorDescricao)
                          .arg(f->UfDestinatario)
                          .toStdString(),
                      caso.esperado);
            // The date of 1 January 2019 set before the show must be gone from both the text and
            // the control, and the control is open for typing.
            EXPECT_EQ(f->DataEmissao, QStringLiteral("//"));
            EXPECT_FALSE(f->edt_DataEmi->date().isValid());
            EXPECT_TRUE(f->edt_DataEmi->isEnabled());
            // The supplier and the name in the title are compared with what the form itself holds,
            // so one expectation serves the three cases; the code has already been checked against
            // the case above.
            EXPECT_EQ(titulos(*f->RxMTitulos, true),
                      QStringLiteral("1|A|01/06/2019|1000,00|%1|%2|0|0|")
                          .arg(f->codFornec)
                          .arg(f->L_Remetente->caption()));
            f->setModalResult(ui::ModalResult::Cancel);
        }});
    }
}

// The unified loader raises to whoever called it (its show, or the batch without a screen).
TEST_F(UnifiedLoader, MissingEntityRaises)
{
    Nfe nfe;
    nfe.emitente = QStringLiteral("<CNPJ>99999999000199</CNPJ>");
    QPointer<UnifiedForm> f = unificada(xmlDe(nfe));
    // The loader is called directly so that its exception reaches the test instead of the form's
    // show. Only shell::Error is caught, so an exception of another type fails the test, as does a
    // normal return.
    try {
        f->CarregaDadosNotaFiscal();
        ADD_FAILURE() << "no exception";
    } catch (const shell::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Entidade não cadastrada"));
    }
    EXPECT_EQ(f->RxMTitulos->rowCount(), 0);
}

// The sample document of the import's tests loads whole.
TEST_F(UnifiedLoader, SampleDocument)
{
    QFile arquivo(QStringLiteral(NORVA_SOURCE_DIR "/tests/xmlimport/data/nfe400-cobranca.xml"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString xml = xml::decodeText(arquivo.readAll());
    QPointer<UnifiedForm> f = unificada(xml);
    f->CarregaDadosNotaFiscal();
    // No supplier is passed to the form, and the header still ends up with 910 in both code
    // fields: the loader finds it by the emitter and fills them. As in the test with two volumes,
    // the key keeps its prefix.
    EXPECT_EQ(cabecalho(*f).toStdString(),
              "ChaveAcessoNFe=NFe35240344555666000199550010000078901000078900\n"
              "NumeroNota=7890 Serie=2 Especie=55\n"
              "DataEmissao=14/03/2024 edt_DataEmi=14/03/2024 disabled\n"
              "ValorTotal=2150.00 TotalProdutos=2100.00 Descontos=0.00 DespesasAcessorias=0.00\n"
              "ValorIPINota=0.00 ValorFrete=50.00 SubstituicaoICMS=0.00\n"
              "PesoBruto=820.000 PesoLiquido=800.000 EspVol=FARDO PlacaTransporte=QWE4R56 "
              "UFTransportadora=SP\n"
              "codFornec=910 codigo_fornecedor=910 IdEntidade=9910 UF=SP\n"
              "L_Documento=7890 L_Valor=2.150,00 L_Remetente=CURTUME BOM");
    // Two titles of 1075,00 make up the note's 2150.00. The two columns at the end of each row
    // belong to the unified form, and their 0 and blank mark rows that are not advances.
    EXPECT_EQ(titulos(*f->RxMTitulos, true).toStdString(),
              "1|7890/1|14/04/2024|1075,00|910|CURTUME BOM|0|0|\n"
              "2|7890/2|14/05/2024|1075,00|910|CURTUME BOM|0|0|");
}

} // namespace
} // namespace loadertest
