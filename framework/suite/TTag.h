#pragma once

#include <QString>
#include <QVariant>

/// A message variable: the tag as written in the text ("<EMPRESA_CNPJ>") and its value.
class TTag
{
public:
    QString variavel;
    QVariant valor;
};
