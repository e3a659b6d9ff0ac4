#pragma once

// The published layouts of the fiscal documents the module reads, one reader per layout version:
// the only place that knows their paths. The import and the mapping forms ask a reader; what both
// document kinds give alike comes in one neutral structure (`Parties`).

#include "platform/xml/document.h"

#include <QList>
#include <QString>

namespace xml {

/// The tax ids of a document's parties: the emitter's and the recipient's.
struct Parties
{
    QString emitter;
    QString recipient;
};

/// A party's CNPJ, or its CPF when the CNPJ is empty.
QString cnpjOrCpf(const Node &party);

/// The document element when its local name is `localName`.
/// @throw xml::Error "O XML não é um documento <name>." for another root.
Node documentRoot(const Document &doc, const char *localName);

/// An NF-e of layout 4.00: `nfeProc/NFe/infNFe`.
class NFe400
{
public:
    /// @throw xml::Error when the document is no `nfeProc`.
    explicit NFe400(const Document &doc);
    /// The `NFe/infNFe` below whatever root the document has.
    static NFe400 belowAnyRoot(const Document &doc);

    const Node &inf() const { return m_inf; }
    /// Both parties by CNPJ, else CPF (`emit`, `dest`).
    Parties parties() const;
    /// The items (`det`), in order.
    QList<Node> items() const;
    /// The freight mode (`transp/modFrete`).
    QString freightMode() const;

    /// The blocks that follow the items, found in one pass over `infNFe`.
    struct Blocks
    {
        Node total, transp, cobr;
    };
    Blocks blocks() const;

    /// An item's product (`prod`) and taxes (`imposto`).
    static Node product(const Node &item) { return item.child("prod"); }
    static Node taxes(const Node &item) { return item.child("imposto"); }

private:
    explicit NFe400(Node inf) : m_inf(std::move(inf)) {}
    Node m_inf;
};

/// A CT-e of layout 3.00 or 4.00 (`cteProc/CTe/infCte`): the paths read here are alike in both;
/// the payer's groups, which differ, are read by the import's payer rule.
class CTe
{
public:
    /// @throw xml::Error when the document is no `cteProc`.
    explicit CTe(const Document &doc);

    const Node &inf() const { return m_inf; }
    /// The recipient by CNPJ, else CPF (`dest`); the emitter by its CNPJ (`emit/CNPJ`).
    Parties parties() const;
    /// The operation's CFOP (`ide/CFOP`).
    QString cfop() const { return m_inf.text("ide/CFOP"); }
    /// The ICMS group (`imp/ICMS`).
    Node icms() const { return m_inf.at("imp/ICMS"); }
    /// The service's components (`vPrest/Comp`), in order.
    QList<Node> components() const { return m_inf.at("vPrest").children("Comp"); }
    /// The service's total (`vPrest/vTPrest`). @throw xml::Error when it is no number.
    double serviceTotal() const { return decimal(m_inf, "vPrest/vTPrest"); }
    /// A component's value (`vComp`). @throw xml::Error when it is no number.
    static double componentValue(const Node &component) { return decimal(component, "vComp"); }

private:
    Node m_inf;
};

} // namespace xml
