#pragma once

// A reclassification webhook client for the header's tests: records every post and answers
// what the test tells it ("OK", a receiver's message, or an exception it raises).

#include <invoice/header/context/services/reclassificacao.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

namespace headertest {

/// One item of material 501 (product 601) in warehouse 31 of company 1, on document 1.
inline const QString kItemDocumento1 = QStringLiteral(R"SQL(
INSERT INTO norva_mat.material (codigo_material, nome, id_tipo_item_efd) VALUES (501, 'Boi gordo', 1), (502, 'Traseiro', 1);
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material) VALUES (601, 501), (602, 502);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa) VALUES (31, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado, quantidade)
VALUES (701, 1, 501, 31, 1);
)SQL");
/// That item composed and the receiver configured: a close of document 1 posts the webhook.
inline const QString kWebhookDocumento1 = kItemDocumento1 + QStringLiteral(R"SQL(
INSERT INTO norva_fis.tipo_item_efd (id_tipo_item_efd, codigo, descricao) VALUES (1, '00', 'Mercadoria para revenda');
INSERT INTO norva_mat.conta_corrente_estoque (sequencial_material, codigo_material, codigo_almoxarifado, codigo_empresa) VALUES (901, 502, 31, 1);
INSERT INTO norva_mat.item_entrada_composto (sequencial_nota_entrada, sequencial_item_entrada, sequencial_estoque) VALUES (1, 701, 901);
INSERT INTO norva_mat.integracao_api (id_integracao_api, nome, url) VALUES (1, 'QuintaraWebhooks', 'http://127.0.0.1:9/');
INSERT INTO norva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso) VALUES (1, 1, 'Reclassificacao');
)SQL");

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
