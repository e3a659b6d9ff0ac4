#pragma once

#include <QString>
#include <QVariant>

/// A file attached to notifications: for every recipient when idEntidade is 0 or unset,
/// otherwise only for that entity.
class TAnexo
{
public:
    QString nomeArquivo;
    QString caminhoArquivo;
    QString tamanhoArquivo;
    QVariant idEntidade;

    /// Whether it goes with the notification of that entity.
    bool pertenceA(const QVariant &entidade) const;
};
