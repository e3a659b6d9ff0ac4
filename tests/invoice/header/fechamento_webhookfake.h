#pragma once

// A reclassification webhook client for the header's tests: records every post and answers
// what the test tells it ("OK", a receiver's message, or an exception it raises).

#include <invoice/header/reclassificacao.h>

#include <QStringList>

#include <memory>
#include <stdexcept>

namespace headertest {

class FakeReclassificacao
{
public:
    /// Installs itself as the module's factory; the previous one comes back on destruction.
    FakeReclassificacao()
    {
        m_previous = header::registerReclassificacaoFactory(
            [this] { return std::unique_ptr<header::ReclassificacaoService>(new Client(*this)); });
    }
    ~FakeReclassificacao() { header::registerReclassificacaoFactory(std::move(m_previous)); }
    FakeReclassificacao(const FakeReclassificacao &) = delete;
    FakeReclassificacao &operator=(const FakeReclassificacao &) = delete;

    /// What every post answers.
    QString answer = QStringLiteral("OK");
    /// When set, every post raises this text instead of answering.
    QString raises;
    /// "id|operation|kind|reply mode" per post.
    QStringList posts;
    /// Clients created and not yet released.
    int alive = 0;

private:
    class Client : public header::ReclassificacaoService
    {
    public:
        explicit Client(FakeReclassificacao &fake) : m_fake(fake) { ++m_fake.alive; }
        ~Client() override { --m_fake.alive; }
        QString Post_Reclassificacao(const QString &id, const QString &operacao,
                                     const QString &tipo, QString json) override
        {
            m_fake.posts << QStringList{id, operacao, tipo, json}.join(QLatin1Char('|'));
            if (!m_fake.raises.isEmpty())
                throw std::runtime_error(m_fake.raises.toStdString());
            return m_fake.answer;
        }

    private:
        FakeReclassificacao &m_fake;
    };

    header::ReclassificacaoFactory m_previous;
};

} // namespace headertest
