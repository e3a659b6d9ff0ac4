#pragma once

#include <QString>

#include <memory>
#include <vector>

class TTag;

/// True for an address of more than 7 characters with exactly one "@", at least one ".", no
/// "." or "@" at either end or next to the "@", and none of the accented or reserved characters
/// a mail server refuses.
bool ValidaEmail(const QString &email);

/// A file size for display: bytes up to 1,024, then Kb, Mb above 2^20 and Gb above 2^30, with
/// up to two decimals in the workstation's separator ("1,5 Kb").
QString FormataTamanhoArquivo(qint64 bytes);

/// The size of a file in bytes, -1 when it is not found.
qint64 TamanhoArquivoBytes(const QString &arquivo);

/// The text with every tag of the list (in list order) replaced by its value, ignoring case.
QString SubstituiVariavelMensagem(const std::vector<std::shared_ptr<TTag>> &ListaTags,
                                  const QString &mensagemOriginal);
