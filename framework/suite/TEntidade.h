#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class TTag;

/// A recipient entity with the message variables of its notification.
class TEntidade
{
public:
    QVariant idEntidade;
    std::vector<std::shared_ptr<TTag>> ListaTags;

    /// Appends a new tag with that text and value.
    void adicionarTag(const QString &variavel, const QVariant &valor);
    /// Appends a given tag.
    void adicionarTag(std::shared_ptr<TTag> tag);
    /// The first tag of that text (letter case ignored), or nullptr.
    TTag *tag(const QString &variavel) const;
};
