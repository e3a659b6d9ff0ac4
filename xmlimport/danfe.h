#pragma once

// The DANFE of an NF-e through the fiscal middleware: the print request gives the address of a
// PDF, which is fetched into the process's private folder. The middleware's credentials go only
// to the middleware's own address; only a complete PDF is kept.

#include <platform/db/database.h>

#include <QString>

#include <memory>
#include <stdexcept>

namespace net {
class MiddlewareClient;
}

namespace xmlimport {

/// Why the DANFE could not be had (never holding a credential).
class FalhaDanfe : public std::runtime_error
{
public:
    explicit FalhaDanfe(const QString &motivo);
    const QString &motivo() const { return m_motivo; }

private:
    QString m_motivo;
};

/// "Não foi possível obter o DANFE da chave <chave>: <motivo>."
QString textoFalhaDanfe(const QString &chave, const QString &motivo);

/// @throw FalhaDanfe unless chave is 44 digits.
void verificaChaveDanfe(const QString &chave);

/// The middleware client of the company from its `xml_` settings (`NORVA_NFE.PARAMETROS`).
/// @throw FalhaDanfe naming the first missing setting.
std::unique_ptr<net::MiddlewareClient> clienteMiddlewareDaEmpresa(db::Database &database,
                                                                  double codigoEmpresa);

/// Asks the middleware for the DANFE of chave (`GET /ManagerAPIWeb/nfe/imprime?ChaveNota=...
/// &Url=1`), fetches the PDF its reply names and writes it to a new file of the private folder.
/// Returns the file's path. @throw FalhaDanfe: the key is not 44 digits, the middleware gave no
/// answer or an error, the reply is no http(s) address, the PDF's answer is not 200, its body
/// is no PDF, the file cannot be written.
QString baixaDanfe(const net::MiddlewareClient &middleware, const QString &chave);

} // namespace xmlimport
