/*
 * Reads NF-e and CT-e fields by fixed paths from one inner element, located at construction and
 * kept as the starting node for the accessors.
 */
#include "platform/xml/layouts.h"

namespace xml {

QString cnpjOrCpf(const Node &party)
{
    const QString cnpj = party.text("CNPJ");
    // An empty CNPJ counts as absent; with neither element the result is "".
    return cnpj.isEmpty() ? party.text("CPF") : cnpj;
}

Node documentRoot(const Document &doc, const char *localName)
{
    const Node root = doc.root(localName);
    // A different root name stops here instead of yielding blank fields later.
    if (!root)
        throw Error(QStringLiteral("O XML não é um documento %1.").arg(QLatin1String(localName)));
    return root;
}

NFe400::NFe400(const Document &doc) : m_inf(documentRoot(doc, "nfeProc").at("NFe/infNFe")) {}

NFe400 NFe400::belowAnyRoot(const Document &doc)
{
    // The path starts below the root, so the root's own name is not checked.
    return NFe400(doc.root().at("NFe/infNFe"));
}

Parties NFe400::parties() const
{
    return {cnpjOrCpf(m_inf.child("emit")), cnpjOrCpf(m_inf.child("dest"))};
}

QList<Node> NFe400::items() const
{
    return m_inf.children("det");
}

QString NFe400::freightMode() const
{
    return m_inf.text("transp/modFrete");
}

NFe400::Blocks NFe400::blocks() const
{
    // they come after the items, which a search per name would walk over each time
    static const char *const names[] = {"total", "transp", "cobr"};
    const auto found = m_inf.firstChildren(names);
    // Indexes follow the order of `names`; an absent block is a null node.
    return {found[0], found[1], found[2]};
}

CTe::CTe(const Document &doc) : m_inf(documentRoot(doc, "cteProc").at("CTe/infCte")) {}

Parties CTe::parties() const
{
    // The issuer has no CPF fallback here, unlike the recipient.
    return {m_inf.text("emit/CNPJ"), cnpjOrCpf(m_inf.child("dest"))};
}

} // namespace xml
