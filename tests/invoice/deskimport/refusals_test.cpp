// The import's refusals as the user meets them: rows ticked in the destined grid, "&Gerar Nota
// Entrada" clicked, the log's lines with their colours; a skipped row lets the next one go on, a
// refused document ends the command and leaves no mapping form behind.
#include "deskimportscreen.h"

#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>

#include <tests/support/db_statementtrace.h>

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace deskimporttest {
namespace {

using namespace ui::test;

/// The mapping forms alive.
int formularios()
{
    int n = 0;
    for (QWidget *w : QApplication::allWidgets())
        if (qobject_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(w))
            ++n;
    return n;
}

QString naoGerado(int numero)
{
    return QStringLiteral("red: Não foi gerado Entrada para a Chave de acesso: ") + chave(numero);
}

QString eventoRecusado(int numero, const char *modelo = "55")
{
    return QStringLiteral("red: Não é permitido gerar entrada quando o evento do Manifesto é "
                          "\"Desconhecimento da Operação\", \"Operação não realizada\" ou "
                          "\"Desacordo(CTe)\"! Chave de acesso: ") +
           chave(numero, modelo);
}

using Refusals = DeskImportScreen;

// Rows whose latest manifest refuses the entry are skipped one by one, each with its two lines,
// and the log stays readable after the list is searched again; a CT-e's disagreement likewise.
TEST_F(Refusals, ManifestEventsSkipTheirRowsAndTheLogSurvivesTheRefresh)
{
    struct Case
    {
        const char *name;
        QList<Destinado> linhas;
        QString esperado;
    } cases[] = {
        {"NF-e events 3, 4, DO and OR",
         {{101, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
           QStringLiteral("3"), amostra(101)},
          {102, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
           QStringLiteral("4"), amostra(102)},
          {103, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
           QStringLiteral("DO"), amostra(103)},
          {104, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
           QStringLiteral("OR"), amostra(104)}},
         // the grid lists the newest row first
         QStringList{eventoRecusado(104), naoGerado(104), eventoRecusado(103), naoGerado(103),
                     eventoRecusado(102), naoGerado(102), eventoRecusado(101), naoGerado(101)}
             .join(u'\n')},
        {"CT-e disagreement",
         {{201, QStringLiteral("CTE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
           QStringLiteral("X"), QString()}},
         eventoRecusado(201, "57") +
             QStringLiteral("\nred: Não foi gerado Entrada para a Chave de acesso: ") +
             chave(201, "57")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        destinados(c.linhas);
        QList<int> numeros;
        for (const Destinado &d : c.linhas)
            numeros << d.numero;
        marca(numeros);
        click(m_browse->b_importa_nota);
        EXPECT_EQ(log(), c.esperado);
        EXPECT_EQ(formularios(), 0);
        // searched again: the ticks are gone, the rows are still there
        EXPECT_TRUE(m_browse->linhasMarcadas().isEmpty());
        EXPECT_EQ(m_browse->Q_ImportaXML->rowCount(), c.linhas.size());
    }
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
}

// A document refused inside the import leaves its red lines and ends the command: the row after
// it is not reached and the list is not searched again.
TEST_F(Refusals, ARefusedDocumentEndsTheCommandWithItsLines)
{
    const QString k = chave(301);
    struct Case
    {
        const char *name;
        Destinado linha;
        QString esperado;
        QString depoisDeListar = {}; // statement run after the list was searched
    } cases[] = {
        {"an NF-e 3.10",
         {301, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"), QString(),
          amostra(301, {{QStringLiteral("versao=\"4.00\""), QStringLiteral("versao=\"3.10\"")}})},
         QStringLiteral("red: Versão de XML não suportada! Apenas permitida versão 4.00 do layout "
                        "da NFe! Chave de Acesso: ") +
             k},
        {"no stored XML",
         {301, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"), QString(),
          QString()},
         QStringLiteral("red: Erro ao importar XML da NF-e: Chave de Acesso: ") + k +
             QStringLiteral(" não encontrada!")},
        {"a key already entered",
         {301, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"), QString(),
          amostra(301)},
         QStringLiteral("red: Uma nota de entrada com esta chave de acesso já existe cadastrada "
                        "no sistema\r\rDocumento: 301\rData de Entrada: 05/03/2026\rChave de "
                        "Acesso: ") +
             k,
         QStringLiteral("INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, "
                        "codigo_empresa, nota_entrada, serie, codigo_fornecedor, situacao, "
                        "chave_acesso_nfe, data_entrada) VALUES (93301, 73, 301, '1', 920, 'A', "
                        "'%1', DATE '2026-03-05')")
             .arg(k)},
        {"an unknown supplier",
         {301, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"), QString(),
          amostra(301, {{QStringLiteral("<CNPJ>55666777000188</CNPJ>"),
                         QStringLiteral("<CNPJ>99999999000191</CNPJ>")}})},
         QStringLiteral("red: Fornecedor não cadastrado! Chave de Acesso: ") + k},
        {"another recipient, the firm issuing in production",
         {301, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"), QString(),
          amostra(301, {{QStringLiteral("<CNPJ>11222333000181</CNPJ>"),
                         QStringLiteral("<CNPJ>44555666000199</CNPJ>")}})},
         QStringLiteral("red: CNPJ do Destinatário da Nota não confere com a Empresa selecionada. "
                        "Chave de Acesso: ") +
             k},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("DELETE FROM norva_mat.nota_entrada WHERE "
                                        "sequencial_nota_entrada = 93301"));
        // the refused row is the newest, so the grid reaches it first; the other is skipped
        destinados({{300, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
                     QStringLiteral("OR"), amostra(300)},
                    c.linha});
        marca({300, 301});
        if (!c.depoisDeListar.isEmpty())
            tests::adminExec(c.depoisDeListar);
        click(m_browse->b_importa_nota);
        EXPECT_EQ(log(), c.esperado);
        EXPECT_EQ(formularios(), 0);
        EXPECT_EQ(m_browse->linhasMarcadas().size(), 2) << "not searched again";
    }
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
}

// A document with several faults is refused by the first check that meets one, in the import's
// order, though its stored XML, the company's tax id and the key's invoice are read together.
TEST_F(Refusals, TheFirstFaultMetIsTheOneReported)
{
    const QString k = chave(301);
    const QString jaEntrada =
        QStringLiteral("red: Uma nota de entrada com esta chave de acesso já existe cadastrada "
                       "no sistema\r\rDocumento: 301\rData de Entrada: 05/03/2026\rChave de "
                       "Acesso: ") +
        k;
    struct Case
    {
        const char *name;
        QString xml;
        QString esperado;
    } cases[] = {
        {"no stored XML", QString(),
         QStringLiteral("red: Erro ao importar XML da NF-e: Chave de Acesso: ") + k +
             QStringLiteral(" não encontrada!")},
        {"an NF-e 3.10",
         amostra(301, {{QStringLiteral("versao=\"4.00\""), QStringLiteral("versao=\"3.10\"")}}),
         QStringLiteral("red: Versão de XML não suportada! Apenas permitida versão 4.00 do layout "
                        "da NFe! Chave de Acesso: ") +
             k},
        {"another recipient",
         amostra(301, {{QStringLiteral("<CNPJ>11222333000181</CNPJ>"),
                        QStringLiteral("<CNPJ>44555666000199</CNPJ>")}}),
         QStringLiteral("red: CNPJ do Destinatário da Nota não confere com a Empresa selecionada. "
                        "Chave de Acesso: ") +
             k},
        {"an unknown supplier",
         amostra(301, {{QStringLiteral("<CNPJ>55666777000188</CNPJ>"),
                        QStringLiteral("<CNPJ>99999999000191</CNPJ>")}}),
         jaEntrada},
        {"the key alone", amostra(301), jaEntrada},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("DELETE FROM norva_mat.nota_entrada WHERE "
                                        "sequencial_nota_entrada = 93301"));
        destinados({{301, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
                     QString(), c.xml}});
        marca({301});
        // every case's key is already entered
        tests::adminExec(
            QStringLiteral("INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, "
                           "codigo_empresa, nota_entrada, serie, codigo_fornecedor, situacao, "
                           "chave_acesso_nfe, data_entrada) VALUES (93301, 73, 301, '1', 920, "
                           "'A', '%1', DATE '2026-03-05')")
                .arg(k));
        click(m_browse->b_importa_nota);
        EXPECT_EQ(log(), c.esperado);
        EXPECT_EQ(formularios(), 0);
    }
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
}

// A row whose XML was not downloaded asks for the XML of the whole selection and is itself
// skipped; the row after it goes on.
TEST_F(Refusals, ARowWithoutItsXmlTriggersTheDownloadAndIsSkipped)
{
    destinados({{602, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
                 QStringLiteral("OR"), amostra(602)},
                {601, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("N"),
                 QStringLiteral("2"), QString()}});
    tests::adminExec(QStringLiteral("INSERT INTO norva_fis.mde_resultado_roteiro (chave, "
                                    "webservice_retorno, xml_download, xml_exportado, "
                                    "arquivo_xml) VALUES ('%1', 'AUTORIZADA|XML', 'S', 'S', '%2')")
                         .arg(chave(601), amostra(601)));
    marca({601, 602});
    click(m_browse->b_importa_nota);
    // the download clears the log first, the blue line of the wait with it
    const QStringList esperado{
        QStringLiteral("black: Conectado no e-Doc (http://127.0.0.1:1). CNPJ: 11222333000181"),
        QStringLiteral("blue: Solicitando XML a Sefaz da chave'") + chave(601) +
            QStringLiteral("'. Aguarde..."),
        QStringLiteral("green: XML exportado com sucesso!"),
        QStringLiteral("green: XML exportado com sucesso!"),
        QStringLiteral("blue: Pelo menos um XML foi recebido, atualize a pesquisa (F3), e "
                       "importe Notas de Entrada."),
        QStringLiteral("red: XML não encontrado! Chave de acesso: ") + chave(601),
        naoGerado(601),
        eventoRecusado(602),
        naoGerado(602)};
    EXPECT_EQ(log(), esperado.join(u'\n'));
    // only the key without its XML is asked for
    EXPECT_EQ(chamadas(QStringLiteral("pkg_mde.pr_executar_mde")),
              QStringLiteral("pkg_mde.pr_executar_mde(73, NFE, ") + chave(601) +
                  QStringLiteral(", , , N)"));
    EXPECT_EQ(formularios(), 0);
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
}

// A CT-e goes by the layout of its cteProc: 4.00 opens the form as a CT-e, 2.00 is refused; an
// NF-e text that is no document is refused with the reader's message. No form is left behind.
TEST_F(Refusals, ACteByItsLayoutAndTextThatIsNoDocument)
{
    const QString cte = enginetest::arquivo("cte400.xml");
    const QString k = chave(701, "57");
    destinados({{701, QStringLiteral("CTE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
                 QString(), cte}});
    marca({701});
    QString mostrado;
    duringModal([&] { click(m_browse->b_importa_nota); }, {[&] {
                    auto *u = qobject_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(
                        QApplication::activeModalWidget());
                    ASSERT_TRUE(u);
                    mostrado = QStringLiteral("%1 %2 %3 %4")
                                   .arg(u->CodigoEmpresa)
                                   .arg(u->UfEmpresa, u->nChaveAcesso, u->nEspecie);
                    u->setModalResult(ui::ModalResult::Cancel);
                }});
    EXPECT_EQ(mostrado, QStringLiteral("73 SP ") + k + QStringLiteral(" CTE"));
    QApplication::processEvents();
    EXPECT_EQ(formularios(), 0);

    QString cte200 = cte;
    cte200.replace(QStringLiteral("versao=\"4.00\""), QStringLiteral("versao=\"2.00\""));
    destinados({{701, QStringLiteral("CTE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
                 QString(), cte200}});
    marca({701});
    click(m_browse->b_importa_nota);
    EXPECT_EQ(log(), QStringLiteral("red: Versão de XML não suportada! Apenas permitida versão "
                                    "4.00 do layout da NFe! Chave de Acesso: ") +
                         k);
    EXPECT_EQ(formularios(), 0);

    // a CT-e whose XML is not stored names its kind
    destinados({{703, QStringLiteral("CTE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
                 QString(), QString()}});
    marca({703});
    click(m_browse->b_importa_nota);
    EXPECT_EQ(log(), QStringLiteral("red: Erro ao importar XML do CTe: Chave de Acesso: ") +
                         chave(703, "57") + QStringLiteral(" não encontrada!"));

    destinados({{702, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
                 QString(), QStringLiteral("<nfeProc versao=\"4.00\"><NFe><infNFe></NFe>")}});
    marca({702});
    click(m_browse->b_importa_nota);
    const QString linhas = log();
    EXPECT_TRUE(linhas.startsWith(QStringLiteral("red: Erro ao importar XML: ")) &&
                linhas.endsWith(QStringLiteral(" - Chave de Acesso: ") + chave(702)) &&
                !linhas.contains(u'\n'))
        << linhas.toStdString();
    EXPECT_EQ(formularios(), 0);
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
}

/// The sample with its items replaced by n copies of its first one.
QString comItens(int numero, int n)
{
    QString x = amostra(numero);
    const qsizetype inicio = x.indexOf(QStringLiteral("<det nItem=\"1\">"));
    const qsizetype fim = x.lastIndexOf(QStringLiteral("</det>")) + 6;
    const QString primeiro = x.mid(inicio, x.indexOf(QStringLiteral("</det>")) + 6 - inicio);
    QString itens;
    for (int i = 1; i <= n; ++i)
        itens += QString(primeiro).replace(QStringLiteral("nItem=\"1\""),
                                           QStringLiteral("nItem=\"%1\"").arg(i));
    return x.replace(inicio, fim - inicio, itens);
}

/// The sample made `bytes` long with a note of the taxpayer.
QString comTamanho(int numero, qsizetype bytes)
{
    QString x = amostra(numero);
    const QString abre = QStringLiteral("<infAdic><infCpl>"),
                  fecha = QStringLiteral("</infCpl></infAdic>");
    const qsizetype resto = bytes - x.toUtf8().size() - abre.size() - fecha.size();
    return x.replace(QStringLiteral("</infNFe>"),
                     abre + QString(resto, u'x') + fecha + QStringLiteral("</infNFe>"));
}

// A document larger than the import's setting allows (20 MB unless the database says otherwise)
// is refused without being read, and one of more items than the NF-e layout allows is refused
// once read: one red line, no form, nothing written.
TEST_F(Refusals, DocumentsOverTheImportsLimitsAreRefused)
{
    const auto refusal = [](int numero, const QString &texto) {
        return QStringLiteral("red: Erro ao importar XML: ") + texto +
               QStringLiteral(" - Chave de Acesso: ") + chave(numero);
    };
    struct Case
    {
        const char *name;
        QString xml;
        QString limite; // the session's setting, none when empty
        QString esperado;
    } cases[] = {
        {"21 MB against the default", comTamanho(801, 21 * 1024 * 1024), QString(),
         refusal(801, QStringLiteral("O XML tem 21,0 MB, acima do limite de 20,0 MB para "
                                     "importação."))},
        {"1.5 MB against a setting of 1 MB", comTamanho(801, 3 * 512 * 1024), QStringLiteral("1MB"),
         refusal(801, QStringLiteral("O XML tem 1,5 MB, acima do limite de 1,0 MB para "
                                     "importação."))},
        {"991 items", comItens(801, 991), QString(),
         refusal(801, QStringLiteral("O XML tem 991 itens, acima dos 990 que o leiaute da NF-e "
                                     "permite."))},
    };
    // "&Gerar Nota Entrada" clicked, a mapping form shown cancelled: whether one was shown
    const auto gera = [this] {
        bool mostrado = false;
        QTimer::singleShot(0, [&] {
            if (auto *u = qobject_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(
                    QApplication::activeModalWidget())) {
                mostrado = true;
                u->setModalResult(ui::ModalResult::Cancel);
            }
        });
        click(m_browse->b_importa_nota);
        QApplication::processEvents();
        return mostrado;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        (void)database().value(
            QStringLiteral("SELECT set_config('norva.xml_tamanho_maximo', :v, false)"),
            {{QStringLiteral("v"), c.limite}});
        destinados({{801, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
                     QString(), c.xml}});
        marca({801});
        EXPECT_FALSE(gera());
        EXPECT_EQ(log(), c.esperado);
        EXPECT_EQ(formularios(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada WHERE "
                                       "nota_entrada = 801"))
                      .toInt(),
                  0);
    }
    database().exec(QStringLiteral("RESET norva.xml_tamanho_maximo"));
    // at the limit the document is read and shown
    destinados({{802, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
                 QString(), comItens(802, 990)}});
    marca({802});
    {
        // the desk's read of the limit is the one the form checks the document against
        tests::StatementTrace trace(m_browse->Q_ParametrosEDoc->database());
        EXPECT_TRUE(gera());
        EXPECT_EQ(trace.count("norva.xml_tamanho_maximo"), 1);
    }
    EXPECT_EQ(log(), QString());
    EXPECT_EQ(formularios(), 0);
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
}

// Up to ten authorised rows go; eleven are refused before anything happens; ticked rows that are
// not authorised are neither counted nor imported; none ticked is said so.
TEST_F(Refusals, TenAuthorisedDocumentsAtMost)
{
    QList<Destinado> linhas;
    for (int n = 401; n <= 411; ++n)
        linhas.append({n, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
                       QStringLiteral("OR"), amostra(n)});
    linhas.append({412, QStringLiteral("NFE"), QStringLiteral("CANCELADA"), QStringLiteral("S"),
                   QString(), amostra(412)});
    destinados(linhas);

    marca({401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411});
    click(m_browse->b_importa_nota);
    EXPECT_EQ(log(),
              QStringLiteral("red: Não é permitido selecionar mais que 10 notas simultaneamente!"));
    EXPECT_EQ(m_browse->linhasMarcadas().size(), 11) << "refused before the refresh";

    marca({402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412});
    click(m_browse->b_importa_nota);
    QStringList esperado;
    for (int n = 411; n >= 402; --n)
        esperado << eventoRecusado(n) << naoGerado(n);
    EXPECT_EQ(log(), esperado.join(u'\n'));

    marca({412});
    click(m_browse->b_importa_nota);
    EXPECT_EQ(log(), QStringLiteral("red: Nenhuma nota foi selecionada para gerar a entrada!"));
    EXPECT_EQ(formularios(), 0);
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
}

// Another recipient is entered where the firm issues NF-e in a test environment: the form shows,
// handed the company, its state, the key, the kind and the supplier.
TEST_F(Refusals, AnotherRecipientIsAcceptedInATestEnvironment)
{
    tests::adminExec(QStringLiteral("UPDATE norva_nfe.parametros SET identificacao_ambiente_nfe = "
                                    "2 WHERE codigo_empresa = 73"));
    destinados(
        {{501, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"), QString(),
          amostra(501, {{QStringLiteral("<CNPJ>11222333000181</CNPJ>"),
                         QStringLiteral("<CNPJ>44555666000199</CNPJ>")}})}});
    marca({501});
    QString mostrado;
    duringModal([&] { click(m_browse->b_importa_nota); }, {[&] {
                    auto *u = qobject_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(
                        QApplication::activeModalWidget());
                    ASSERT_TRUE(u);
                    mostrado = QStringLiteral("%1 %2 %3 %4 %5 %6")
                                   .arg(u->CodigoEmpresa)
                                   .arg(u->UfEmpresa, u->nChaveAcesso, u->nEspecie)
                                   .arg(u->codigo_fornecedor)
                                   .arg(u->CNPJDestinatario);
                    u->setModalResult(ui::ModalResult::Cancel);
                }});
    EXPECT_EQ(mostrado,
              QStringLiteral("73 SP ") + chave(501) + QStringLiteral(" NFE 920 44555666000199"));
    QApplication::processEvents();
    EXPECT_EQ(formularios(), 0) << "released";
    EXPECT_EQ(log(), QString());
}

} // namespace
} // namespace deskimporttest
