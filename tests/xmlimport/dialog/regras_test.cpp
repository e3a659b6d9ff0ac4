// The import dialog's rules as tables: the reply check, the version of a document and the form of
// each version, the folder scan and the move.
#include "standinform.h"

#include <xmlimport/dadosxmlregras.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using xmlimport::LayoutMapeamento;
using xmlimport::TipoDocumento;

// Each row goes through both functions, which must agree: ehDocumento is true exactly when
// verificaRetorno returns without throwing. The word "exception" marks an error in whatever case
// and wherever it stands in the reply.
TEST(DadosXmlRegras, ARepliesWithAnExceptionIsAnError)
{
    struct Case
    {
        const char *name;
        const char *reply;
        const char *delimiter;
        // Empty means the reply must pass as a document; otherwise this is the exact text the
        // thrown RetornoErro must carry.
        std::optional<const char *> error;
        // When set, the expected text is textoNotaNaoEncontrada() and the row's own error only has
        // to be present, which is why that row can hold "".
        bool notFound;
    };
    // The error text is what follows the second delimiter, with later delimiters kept:
    // "exception;tipo;texto;com;mais" split on ";" gives "texto;com;mais". A reply in which the
    // delimiter does not occur comes back whole. The match ignores ASCII case but must not fold É
    // or İ into E or I, so accented look-alikes still count as a document.
    const Case cases[] = {
        {"a document", "<nfeProc versao=\"4.00\"/>", ",", std::nullopt, false},
        {"upper case", "EXCEPTION,EspdManException,Falha interna", ",", "Falha interna", false},
        {"mixed case", "Erro: Exception,Tipo,Sem conexão", ",", "Sem conexão", false},
        {"lower case", "exception;tipo;texto;com;mais", ";", "texto;com;mais", false},
        {"not found, any case", "EXCEPTION,espdmannfehandlenotfoundexception,x", ",", "", true},
        {"delimiter gone with the bars", "EXCEPTIONEspdManExceptionFalha", "|",
         "EXCEPTIONEspdManExceptionFalha", false},
        {"two-character delimiter", "EXCEPTION##A##B", "##", "B", false},
        {"the word at the very end", "erro ExcePtioN", ",", "erro ExcePtioN", false},
        {"its letters apart or accented", "<x>XCEPTION EXCEPTIO ÉXCEPTION EXCEPTİON</x>", ",",
         std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Checked before verificaRetorno, because a throw from that call skips the rest of the
            // try block.
            EXPECT_EQ(xmlimport::ehDocumento(c.reply), !c.error);
            xmlimport::verificaRetorno(QString::fromUtf8(c.reply), QString::fromUtf8(c.delimiter));
            EXPECT_FALSE(c.error) << "taken for a document";
        } catch (const xmlimport::RetornoErro &erro) {
            // ASSERT rather than EXPECT, since the comparison below dereferences c.error. It
            // leaves the whole test, so later rows do not run after this failure.
            ASSERT_TRUE(c.error) << erro.what();
            EXPECT_EQ(erro.naoEncontrada(), c.notFound);
            EXPECT_EQ(erro.texto().toStdString(),
                      c.notFound ? xmlimport::textoNotaNaoEncontrada().toStdString() : *c.error);
        }
    }
    // Only the opening up to step 1 and the ending from step 4 on are pinned; the steps between
    // them can be reworded without breaking the test.
    EXPECT_TRUE(xmlimport::textoNotaNaoEncontrada().startsWith(
        QStringLiteral("Nota Fiscal não encontrada! \r\nPor favor, verifique estes passos:\r\n\r\n"
                       "1) Integridade do XML ( Pode estar corrompido).\r\n")));
    EXPECT_TRUE(xmlimport::textoNotaNaoEncontrada().endsWith(
        QStringLiteral("\r\n4) Importe novamente na pasta do edoc.\r\n5) Tente novamente.")));
}

// Checks two stages in a row: the version read from the text, then the layout chosen from the
// document type and that version.
TEST(DadosXmlRegras, TheVersionChoosesTheForm)
{
    struct Case
    {
        const char *name;
        TipoDocumento tipo;
        const char *text;
        // An empty string means no known version was found. For an NF-e that leads to no layout at
        // all, while a CT-e falls back to Segunda.
        const char *version;
        std::optional<LayoutMapeamento> layout;
    };
    // For an NF-e the order of preference decides, not the position in the text: 2.00 beats 4.00,
    // and 4.00 beats 3.10, even when the preferred one sits on an inner element. The same number
    // can mean different forms: 2.00 is Primeira for an NF-e but Segunda for a CT-e.
    const Case cases[] = {
        {"NF-e 4.00", TipoDocumento::NFe, "<nfeProc versao=\"4.00\"><NFe/></nfeProc>", "4.00",
         LayoutMapeamento::Atual},
        {"NF-e 3.10", TipoDocumento::NFe, "<nfeProc versao=\"3.10\"/>", "3.10",
         LayoutMapeamento::Segunda},
        {"NF-e 3.10 and 4.00", TipoDocumento::NFe,
         "<nfeProc versao=\"3.10\"><infNFe versao=\"4.00\"/></nfeProc>", "4.00",
         LayoutMapeamento::Atual},
        {"2.00 anywhere", TipoDocumento::NFe,
         "<nfeProc versao=\"4.00\"><x versao=\"2.00\"/></nfeProc>", "2.00",
         LayoutMapeamento::Primeira},
        {"NF-e of no layout", TipoDocumento::NFe, "<nfeProc versao=\"5.00\"/>", "", std::nullopt},
        {"NF-e written with single quotes", TipoDocumento::NFe, "<nfeProc versao='4.00'/>", "",
         std::nullopt},
        {"CT-e 3.00", TipoDocumento::CTe, "<cteProc versao=\"3.00\"/>", "3.00",
         LayoutMapeamento::Atual},
        {"CT-e 4.00 prefixed", TipoDocumento::CTe,
         "<c:cteProc xmlns:c=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"/>", "4.00",
         LayoutMapeamento::Atual},
        {"CT-e 1.04", TipoDocumento::CTe, "<cteProc versao=\"1.04\"/>", "1.04",
         LayoutMapeamento::Primeira},
        {"CT-e 2.00", TipoDocumento::CTe, "<cteProc versao=\"2.00\"/>", "2.00",
         LayoutMapeamento::Segunda},
        {"CT-e without a version", TipoDocumento::CTe, "<cteProc/>", "", LayoutMapeamento::Segunda},
        {"CT-e whose root is not cteProc", TipoDocumento::CTe, "<CTe versao=\"3.00\"/>", "",
         LayoutMapeamento::Segunda},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        const QString version =
            c.tipo == TipoDocumento::NFe ? xml::versaoNFe(c.text) : xml::versaoCTe(text);
        EXPECT_EQ(version.toStdString(), c.version);
        EXPECT_EQ(xmlimport::layoutDaVersao(c.tipo, version), c.layout);
    }
}

// The winner depends on the order in which the directory lists its entries, not on the names, so
// the test works out the expected file from a real listing.
TEST(DadosXmlRegras, TheFolderScanTakesTheLastListedFileHoldingTheKey)
{
    const QString key = QStringLiteral("35240299888777000166570010000007771000007773");
    QTemporaryDir folder;
    // The first two qualify, the second showing that the extension matches in upper case too. The
    // third holds the key but is no .xml, and the fourth is an .xml without the key.
    const QStringList names = {
        QStringLiteral("a-") + key + QStringLiteral(".xml"),
        QStringLiteral("b-") + key + QStringLiteral("-procCTe.XML"),
        QStringLiteral("c-") + key.toLower() + QStringLiteral(".txt"),
        QStringLiteral("d-outra.xml"),
    };
    for (const QString &name : names) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // a folder whose name holds the key is no file
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("z-") + key + QStringLiteral(".xml")));
    QString expected;
    for (const QString &name : dialogtest::listedInOrder(folder.path())) {
        // Each match overwrites the one before, leaving the last listed. The first letter is
        // enough to pass over the other files, the z- folder and the dot entries.
        if (name.startsWith(u'a') || name.startsWith(u'b'))
            expected = name;
    }
    EXPECT_EQ(xmlimport::ultimoArquivoComChave(folder.path(), key), expected);
    // Ten digits of the key followed by X occur in no name, so the result is empty.
    EXPECT_EQ(xmlimport::ultimoArquivoComChave(folder.path(), key.left(10).toLower() + u'X'),
              QString());
    // A folder that does not exist also gives an empty result, not an exception.
    EXPECT_EQ(xmlimport::ultimoArquivoComChave(folder.filePath(QStringLiteral("nenhuma")), key),
              QString());
}

TEST(DadosXmlRegras, TheMoveWritesTheBackupBeforeItDeletesTheFile)
{
    QTemporaryDir root;
    const QString scan = root.filePath(QStringLiteral("entrada"));
    // Not created here, unlike the scan folder, so the move has to make the whole nested path
    // itself.
    const QString backup = root.filePath(QStringLiteral("backup/2024/02"));
    ASSERT_TRUE(QDir().mkpath(scan));
    QFile source(QDir(scan).filePath(QStringLiteral("cte.xml")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("<cteProc/>");
    // Closing flushes the content to disk and releases the handle before the move deletes the
    // file.
    source.close();

    xmlimport::moveArquivoParaBackup(scan, QStringLiteral("cte.xml"), backup, "<cteProc/>");
    QFile moved(QDir(backup).filePath(QStringLiteral("cte.xml")));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("<cteProc/>"));
    EXPECT_FALSE(source.exists());
    // gone already: nothing to do
    EXPECT_NO_THROW(
        xmlimport::moveArquivoParaBackup(scan, QStringLiteral("cte.xml"), backup, "<x/>"));

    // a backup that cannot be written leaves the file where it was
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("<cteProc/>");
    source.close();
    // A plain file stands where the backup folder should be, so nothing can be created beneath it
    // and the write fails whatever the user's permissions.
    const QString notAFolder = root.filePath(QStringLiteral("arquivo"));
    QFile blocker(notAFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(
        xmlimport::moveArquivoParaBackup(scan, QStringLiteral("cte.xml"), notAFolder, "<cteProc/>"),
        std::runtime_error);
    // The file surviving the failed write is what proves that deletion comes last.
    EXPECT_TRUE(source.exists());
}

// Only the last path segment counts, so the dot in "/dados.v2/cte" is no extension and .xml is
// added. An extension already there stays as written, even .txt.
TEST(DadosXmlRegras, PathsWithoutExtensionGetXml)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/dados/cte", "/dados/cte.xml"},     {"/dados/cte.xml", "/dados/cte.xml"},
        {"/dados/cte.XML", "/dados/cte.XML"}, {"/dados.v2/cte", "/dados.v2/cte.xml"},
        {"/dados/cte.txt", "/dados/cte.txt"},
    };
    for (const auto &[path, with] : cases)
        EXPECT_EQ(xmlimport::comExtensaoXml(QString::fromUtf8(path)).toStdString(), with) << path;
}

} // namespace
