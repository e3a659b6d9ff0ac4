// How a synchronisation's reply is read: the first status found followed by the delimiter, in
// the order 138, 137, 656; what the user reads of any other reply.
#include <invoice/header/taxauthority/sefazmiddleware.h>

#include <gtest/gtest.h>

namespace {

using header::RetornoSincronizacao;

// Classification and text are tested as plain functions, without a form or a middleware. In
// "656|x|138|" the order of the search decides, not the position: "138|" is looked for first, so
// the reply means more documents.
TEST(SefazMiddleware, ReplyByItsFirstMatchingStatus)
{
    const struct
    {
        const char *name;
        const char *reply;
        RetornoSincronizacao kind;
        // Compared for replies of kind Outro alone; in the other cases it is left empty and not
        // read.
        const char *text;
    } cases[] = {
        {"more documents", "138|Documentos localizados|", RetornoSincronizacao::MaisDocumentos, ""},
        {"138 wins over 656 wherever it stands", "656|x|138|", RetornoSincronizacao::MaisDocumentos,
         ""},
        {"137 wins over 656", "656|137|", RetornoSincronizacao::SemDocumentos, ""},
        {"a status without the delimiter is another reply", "137;nada", RetornoSincronizacao::Outro,
         "137;nada"},
        {"the exception loses its prefix, keeps its delimiters",
         "EXCEPTION,EspdAPIWebAuthenticationException,Usuário|inválido",
         RetornoSincronizacao::Outro, "Usuário|inválido"},
        {"another exception keeps its text", "EXCEPTION,Outra,falha", RetornoSincronizacao::Outro,
         "EXCEPTION,Outra,falha"},
        {"a line per field", "999|Falha|", RetornoSincronizacao::Outro, "999\rFalha\r"},
    };
    // The delimiter is a company setting, so it is passed in. It turns into a line break:
    // "999|Falha|" gives "999\rFalha\r", the last one included.
    const QString delimitador = QStringLiteral("|");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString reply = QString::fromUtf8(c.reply);
        EXPECT_EQ(header::classificaRetorno(reply, delimitador), c.kind);
        if (c.kind == RetornoSincronizacao::Outro) {
            EXPECT_EQ(header::textoRetorno(reply, delimitador).toStdString(), c.text);
        }
    }
}

} // namespace
