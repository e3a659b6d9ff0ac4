#pragma once

// The parties of a document: supplier or customer (by code or tax id), the rural property, the
// carrier a CT-e proposes, and the company, requester, carrier, transport modality and reception
// exits.

#include <invoice/header/context/headerbase.h>

#include <QString>
#include <QVariant>

class QObject;
class QWidget;
namespace db {
class Database;
}

namespace header {

class PartiesRoom : public virtual HeaderBase
{
public:
    /// The party edit whose exit resolves the party: the code edit by code, the other by tax id.
    QWidget *ctrl = nullptr;
    void DBEdit1Enter();
    /// Both party edits' exit (Sender: the edit left).
    void DBEdit1Exit(QObject *Sender) override;
    void DBEdit1Change();
    void carregaFornecedor();
    void carregaCliente();
    /// The supplier chosen among those of the tax id CNPJ: code, state and name (Null on cancel).
    void escolheFornecedorCNPJ(const QString &CNPJ, QVariant &codigo, QVariant &uf, QVariant &nome);
    void b_fornecedorClick();
    /// The party edits show "Código" and "CNPJ" while both are empty and neither has the focus.
    void alternaCamposTransparentes() override;
    void verificaPropriedadeRural() override;
    void verificaPropriedadeRuralFornecedor();
    void verificaPropriedadeRuralCliente();
    void habilitaPropriedadeRural(bool visible);
    /// The carrier of the party of a CT-e: the one whose entity is the party's ID_ENTIDADE.
    void sugereTransportadora() override;
    void DBEdit5Exit();
    void DBEdit11Exit();
    void DBEdit13Exit();
    void DBEdit17Exit() override;
    void DBEdit16Exit() override;
    void b_solicitanteClick();
    void b_transportadoraClick();
    void b_modalidadeClick();
    void b_empresaClick();
    void b_moedaClick();
    /// The open commission or freight settlement entries of the document's supplier.
    void b_comissaoentidadeClick();
    void DBE_ComissaoEntidadeExit();
    /// Both headers' company, party and requester edits and their lookup buttons (F3 clicks the
    /// button while it is enabled).
    void wireIdentificacao();
    /// Both headers' carrier and transport-modality edits and their lookups.
    void wireTransportadora();

private:
    /// The inactive party's message (text), the focus back in the code edit, then db::Abort.
    [[noreturn]] void recusaParteInativa(const QString &texto);
};

/// The entity (ID_ENTIDADE) of supplier codigo, Null when none; the reception's checks and its
/// lookup match receptions by it.
QVariant entidadeDoFornecedor(db::Database &db, const QVariant &codigo);
/// The entity a reception of the document belongs to: its supplier's or, where the policy says
/// so, its customer's when the supplier code is 0 or less.
QVariant entidadeDaRecepcao(db::Database &db, const GenerationPolicy &policy,
                            const QVariant &fornecedor, const QVariant &cliente);

} // namespace header
