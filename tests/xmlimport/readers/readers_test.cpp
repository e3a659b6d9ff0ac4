// The tax-group readers over small groups as documents write them: which sub-element is read,
// and the texts each output takes, exactly as written.
#include <xmlimport/leitoresimposto.h>

#include <platform/xml/document.h>
#include <platform/xml/pugitree.h>

#include <gtest/gtest.h>

namespace {

// The cases' XML has the tax group itself as its outermost element, so the document's root is what
// a reader receives. The row "no IPI group" hands over an imposto element this way, which makes
// the reader meet a node with nothing to read. Callers keep the document in a local variable while
// they use the node.
xml::Node grupo(const xml::Document &doc)
{
    return doc.root();
}

/// code | rate | base | value | ST rate | ST base | ST value | reduction | ST reduction
std::string linha(const xmlimport::GrupoICMS &g)
{
    // An empty member still takes its place, so the text has eight bars whatever was read: a group
    // with only its code 060 gives "060||||||||". Null and empty strings look the same here. The
    // order of the members is the order of the columns in kICMS and kICMSCTe, so moving or adding
    // one means rewriting the expected texts of both tables.
    return QStringList{g.codigo,  g.aliquota,        g.base,
                       g.valor,   g.aliquotaST,      g.baseST,
                       g.valorST, g.aliquotaReducao, g.aliquotaReducaoST}
        .join(QLatin1Char('|'))
        .toStdString();
}

// The overload for the four-column groups: code | rate | base | value, with three bars even when
// nothing was read. The type a reader returns picks the overload, and with it the number of
// columns its expected text needs.
std::string linha(const xmlimport::GrupoTributo &g)
{
    return QStringList{g.codigo, g.aliquota, g.base, g.valor}.join(QLatin1Char('|')).toStdString();
}

// One row of the nine-column tables, shared by the NF-e and CT-e tests. The loops add nothing to a
// row, so a new case needs only its three texts.
struct Caso
{
    const char *nome;
    const char *xml;
    // Compared character by character with what linha gives, so "0.00" and an empty column are
    // different results, and "12.0" would not match "12.00".
    const char *esperado;
};

// With a CST, the code is the origin followed by the CST: 1 and 10 give "110". With a CSOSN the
// origin is left out, so 0 and 101 give "101". A sub-element passed over for its missing or empty
// CST leaves nothing behind: the vBC of 1.00 in the ICMS00 does not appear in "020|||||||1.00|",
// whose only other text is the reduction of the ICMS20 after it. The ICMSSN900 differs, since
// without its CSOSN it still gives its base.
const Caso kICMS[] = {
    {"ICMS00: origin and CST make the code",
     "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>100.00</vBC>"
     "<pICMS>12.00</pICMS><vICMS>12.00</vICMS></ICMS00></ICMS>",
     "000|12.00|100.00|12.00|||||"},
    {"ICMS10: own and ST values with the ST reduction",
     "<ICMS><ICMS10><orig>1</orig><CST>10</CST><vBC>100.00</vBC><pICMS>7.00</pICMS>"
     "<vICMS>7.00</vICMS><pRedBCST>10.00</pRedBCST><vBCST>140.00</vBCST><pICMSST>18.00</pICMSST>"
     "<vICMSST>18.20</vICMSST></ICMS10></ICMS>",
     "110|7.00|100.00|7.00|18.00|140.00|18.20||10.00"},
    {"ICMS20: the base reduction",
     "<ICMS><ICMS20><orig>0</orig><CST>20</CST><pRedBC>33.33</pRedBC><vBC>66.67</vBC>"
     "<pICMS>18.00</pICMS><vICMS>12.00</vICMS></ICMS20></ICMS>",
     "020|18.00|66.67|12.00||||33.33|"},
    {"ICMS30: only ST, with its reduction",
     "<ICMS><ICMS30><orig>0</orig><CST>30</CST><pRedBCST>20.00</pRedBCST><vBCST>80.00</vBCST>"
     "<pICMSST>18.00</pICMSST><vICMSST>14.40</vICMSST></ICMS30></ICMS>",
     "030||||18.00|80.00|14.40||20.00"},
    {"ICMS40: the relieved ICMS as the value",
     "<ICMS><ICMS40><orig>0</orig><CST>41</CST><vICMSDeson>12.00</vICMSDeson>"
     "<motDesICMS>9</motDesICMS></ICMS40></ICMS>",
     "041|||12.00|||||"},
    {"ICMS51: deferred",
     "<ICMS><ICMS51><orig>0</orig><CST>51</CST><vBC>50.00</vBC><pICMS>12.00</pICMS>"
     "<vICMS>6.00</vICMS></ICMS51></ICMS>",
     "051|12.00|50.00|6.00|||||"},
    {"ICMS60: the code alone",
     "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>10.00</vBCSTRet></ICMS60></ICMS>",
     "060||||||||"},
    {"ICMS70: both reductions",
     "<ICMS><ICMS70><orig>2</orig><CST>70</CST><pRedBC>10.00</pRedBC><vBC>90.00</vBC>"
     "<pICMS>12.00</pICMS><vICMS>10.80</vICMS><pRedBCST>5.00</pRedBCST><vBCST>95.00</vBCST>"
     "<pICMSST>18.00</pICMSST><vICMSST>6.30</vICMSST></ICMS70></ICMS>",
     "270|12.00|90.00|10.80|18.00|95.00|6.30|10.00|5.00"},
    {"ICMS90: the base reduction is not read",
     "<ICMS><ICMS90><orig>0</orig><CST>90</CST><pRedBC>10.00</pRedBC><vBC>90.00</vBC>"
     "<pICMS>12.00</pICMS><vICMS>10.80</vICMS><vICMSST>0.00</vICMSST></ICMS90></ICMS>",
     "090|12.00|90.00|10.80|||0.00||"},
    {"ICMSSN101: the credit",
     "<ICMS><ICMSSN101><orig>0</orig><CSOSN>101</CSOSN><pCredSN>2.50</pCredSN>"
     "<vCredICMSSN>2.50</vCredICMSSN></ICMSSN101></ICMS>",
     "101|2.50||2.50|||||"},
    {"ICMSSN102: its CSOSN and nothing else",
     "<ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>", "102||||||||"},
    {"ICMSSN201: the credit",
     "<ICMS><ICMSSN201><orig>0</orig><CSOSN>201</CSOSN><pCredSN>1.25</pCredSN>"
     "<vCredICMSSN>3.00</vCredICMSSN><vICMSST>9.00</vICMSST></ICMSSN201></ICMS>",
     "201|1.25||3.00|||||"},
    {"ICMSSN202: its CSOSN",
     "<ICMS><ICMSSN202><orig>0</orig><CSOSN>202</CSOSN><vICMSST>9.00</vICMSST></ICMSSN202>"
     "</ICMS>",
     "202||||||||"},
    {"ICMSSN500: the retained base and value",
     "<ICMS><ICMSSN500><orig>0</orig><CSOSN>500</CSOSN><vBCSTRet>80.00</vBCSTRet>"
     "<vICMSSTRet>14.40</vICMSSTRet></ICMSSN500></ICMS>",
     "500||80.00|||14.40|||"},
    {"ICMSSN900: every value but the base reduction",
     "<ICMS><ICMSSN900><orig>0</orig><CSOSN>900</CSOSN><vBC>10.00</vBC><pRedBC>5.00</pRedBC>"
     "<pICMS>1.00</pICMS><vICMS>0.10</vICMS><pRedBCST>2.00</pRedBCST><vBCST>20.00</vBCST>"
     "<pICMSST>3.00</pICMSST><vICMSST>0.60</vICMSST></ICMSSN900></ICMS>",
     "900|1.00|10.00|0.10|3.00|20.00|0.60||2.00"},
    {"ICMSPart is not read: an empty code",
     "<ICMS><ICMSPart><orig>0</orig><CST>10</CST><vBC>100.00</vBC><pICMS>12.00</pICMS>"
     "<vICMS>12.00</vICMS></ICMSPart></ICMS>",
     "||||||||"},
    {"ICMSST is not read: an empty code",
     "<ICMS><ICMSST><orig>0</orig><CST>60</CST><vBCSTRet>10.00</vBCSTRet></ICMSST></ICMS>",
     "||||||||"},
    {"a group whose CST is empty is passed over",
     "<ICMS><ICMS00><orig>0</orig><CST></CST><vBC>1.00</vBC></ICMS00><ICMS20><orig>0</orig>"
     "<CST>20</CST><pRedBC>1.00</pRedBC></ICMS20></ICMS>",
     "020|||||||1.00|"},
    {"a group without a CST is passed over",
     "<ICMS><ICMS00><orig>0</orig><vBC>1.00</vBC></ICMS00><ICMS20><orig>1</orig>"
     "<CST>20</CST><pRedBC>1.00</pRedBC></ICMS20></ICMS>",
     "120|||||||1.00|"},
    {"a CST without its origin is the code",
     "<ICMS><ICMS00><CST>00</CST><vBC>1.00</vBC></ICMS00></ICMS>", "00||1.00||||||"},
    {"ICMSSN900 is read without its CSOSN",
     "<ICMS><ICMSSN900><orig>0</orig><vBC>10.00</vBC></ICMSSN900></ICMS>", "||10.00||||||"},
};

// Read as the form reads a group, and as the engine reads it on the tree with the texts of its
// run (each case twice: its codes then come back kept).
TEST(TaxReaders, icmsOfAnNFeItem)
{
    // Declared outside the loop so that it lives on from one document to the next, as each case's
    // document is destroyed at the end of its turn. Codes such as 020 come up in more than one
    // case, and must read right when they were first met in an earlier document.
    xml::RepeatedTexts textos;
    for (const Caso &c : kICMS) {
        // Puts the case's name in any failure below. The checks are EXPECT ones, so a failing case
        // does not stop those after it.
        SCOPED_TRACE(c.nome);
        const xml::Document doc = xml::loadText(QString::fromUtf8(c.xml));
        EXPECT_EQ(linha(xmlimport::LeGrupoICMS(grupo(doc))), c.esperado);
        // Both passes read the same document with the same textos: the first may meet a code for
        // the first time, the second finds it already there. The expected text is the one used for
        // LeGrupoICMS above, which holds the two ways of reading to the same result.
        for (int vez = 0; vez < 2; ++vez)
            EXPECT_EQ(linha(comoTextos(xmlimport::VeGrupoICMS(xml::pugiNode(grupo(doc)), textos))),
                      c.esperado);
    }
}

// The outputs of one item never reach the next: an ICMS20 item then an ICMS00 item.
TEST(TaxReaders, eachCallStartsEmpty)
{
    // The first item has a reduction and the second has none, so a value carried over from one
    // call to the next would show in the second.
    const xml::Document doc = xml::loadText(QStringLiteral(
        "<NFe><det><imposto><ICMS><ICMS20><orig>0</orig><CST>20</CST><pRedBC>33.33</pRedBC>"
        "</ICMS20></ICMS></imposto></det><det><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST>"
        "</ICMS00></ICMS></imposto></det></NFe>"));
    // The items come in document order: index 0 is the ICMS20 item and index 1 the ICMS00 one. The
    // paths below start from each det, not from the root.
    const QList<xml::Node> itens = doc.root().children("det");
    xmlimport::GrupoICMS g = xmlimport::LeGrupoICMS(itens[0].at("imposto/ICMS"));
    EXPECT_EQ(g.codigo, QStringLiteral("020"));
    EXPECT_EQ(g.aliquotaReducao, QStringLiteral("33.33"));
    // Assigned over the same variable on purpose: the 33.33 of the first item has to be gone
    // afterwards, not merely absent from a fresh object.
    g = xmlimport::LeGrupoICMS(itens[1].at("imposto/ICMS"));
    EXPECT_EQ(g.codigo, QStringLiteral("000"));
    // Qt treats a null and an empty string as equal, so this asks only that no text is left.
    EXPECT_EQ(g.aliquotaReducao, QString());
    // An item without an ICMS group.
    EXPECT_EQ(linha(xmlimport::LeGrupoICMS(itens[1].at("imposto/ICMSUFDest"))), "||||||||");
}

// Here the code is the CST alone, with no origin before it: "00" where an NF-e item gives "000".
// The pRedBC of the ICMS20 reaches no column, while that of the ICMS90 lands in the ST rate:
// 10.00, then the base 450.00 a second time as the ST base, then the vCred of 5.00 as the ST
// value. Both reduction columns stay empty in every row. The zeros of the ICMS45 come from the
// reader, as its XML holds only a CST.
const Caso kICMSCTe[] = {
    {"ICMS00",
     "<ICMS><ICMS00><CST>00</CST><vBC>500.00</vBC><pICMS>12.00</pICMS><vICMS>60.00</vICMS>"
     "</ICMS00></ICMS>",
     "00|12.00|500.00|60.00|||||"},
    {"ICMS20",
     "<ICMS><ICMS20><CST>20</CST><pRedBC>20.00</pRedBC><vBC>400.00</vBC><pICMS>12.00</pICMS>"
     "<vICMS>48.00</vICMS></ICMS20></ICMS>",
     "20|12.00|400.00|48.00|||||"},
    {"ICMS45: rate, base and value \"0\"", "<ICMS><ICMS45><CST>40</CST></ICMS45></ICMS>",
     "40|0|0|0|||||"},
    {"ICMS60: the code alone",
     "<ICMS><ICMS60><CST>60</CST><vBCSTRet>100.00</vBCSTRet><vICMSSTRet>12.00</vICMSSTRet>"
     "<pICMSSTRet>12.00</pICMSSTRet></ICMS60></ICMS>",
     "60||||||||"},
    {"ICMS90: reduction, base and credit in the ST outputs",
     "<ICMS><ICMS90><CST>90</CST><pRedBC>10.00</pRedBC><vBC>450.00</vBC><pICMS>12.00</pICMS>"
     "<vICMS>54.00</vICMS><vCred>5.00</vCred></ICMS90></ICMS>",
     "90|12.00|450.00|54.00|10.00|450.00|5.00||"},
    {"ICMSOutraUF is not read",
     "<ICMS><ICMSOutraUF><CST>90</CST><vBCOutraUF>1.00</vBCOutraUF></ICMSOutraUF></ICMS>",
     "||||||||"},
    {"ICMSSN is not read", "<ICMS><ICMSSN><CST>90</CST><indSN>1</indSN></ICMSSN></ICMS>",
     "||||||||"},
};

TEST(TaxReaders, icmsOfACTe)
{
    for (const Caso &c : kICMSCTe) {
        SCOPED_TRACE(c.nome);
        const xml::Document doc = xml::loadText(QString::fromUtf8(c.xml));
        // Uses the nine-column linha, so a CT-e group is checked for the columns it must leave
        // empty too.
        EXPECT_EQ(linha(xmlimport::LeGrupoICMSCTe(grupo(doc))), c.esperado);
    }
}

// Carries its reader along with the texts, which lets the IPI, COFINS and PIS cases share one
// table and one loop.
struct CasoTributo
{
    const char *nome;
    // A reader has to match this signature exactly to be listed. Even an extra parameter with a
    // default value would stop the table from compiling, since defaults are not part of a function
    // pointer's type.
    xmlimport::GrupoTributo (*leitor)(const xml::Node &);
    const char *xml;
    const char *esperado;
};

// In the Qtde rows the quantity and the rate per unit are not put in the base and rate columns:
// 10.0000 and 0.5000 are left out and only the 5.00 they make is read, giving "03|||5.00". Zeros
// that are written stay, as in "49|0.00|0.00|0.00", unlike the empty columns of PISNT. In the last
// row even the CST 01 is missing from the result, because the COFINS reader goes by the
// sub-element's name.
const CasoTributo kTributos[] = {
    {"IPITrib: as written", xmlimport::LeGrupoIPI,
     "<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>100.00</vBC><pIPI>10.00</pIPI>"
     "<vIPI>10.00</vIPI></IPITrib></IPI>",
     "50|10.00|100.00|10.00"},
    {"IPINT: the code alone", xmlimport::LeGrupoIPI,
     "<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>", "53|||"},
    {"no IPI group", xmlimport::LeGrupoIPI, "<imposto/>", "|||"},
    {"COFINSAliq", xmlimport::LeGrupoCOFINS,
     "<COFINS><COFINSAliq><CST>01</CST><vBC>100.00</vBC><pCOFINS>7.60</pCOFINS>"
     "<vCOFINS>7.60</vCOFINS></COFINSAliq></COFINS>",
     "01|7.60|100.00|7.60"},
    {"COFINSNT", xmlimport::LeGrupoCOFINS, "<COFINS><COFINSNT><CST>06</CST></COFINSNT></COFINS>",
     "06|||"},
    {"COFINSOutr", xmlimport::LeGrupoCOFINS,
     "<COFINS><COFINSOutr><CST>99</CST><vBC>50.00</vBC><pCOFINS>3.00</pCOFINS>"
     "<vCOFINS>1.50</vCOFINS></COFINSOutr></COFINS>",
     "99|3.00|50.00|1.50"},
    {"COFINSQtde: the value alone", xmlimport::LeGrupoCOFINS,
     "<COFINS><COFINSQtde><CST>03</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.5000</vAliqProd>"
     "<vCOFINS>5.00</vCOFINS></COFINSQtde></COFINS>",
     "03|||5.00"},
    {"PISAliq", xmlimport::LeGrupoPIS,
     "<PIS><PISAliq><CST>01</CST><vBC>100.00</vBC><pPIS>1.65</pPIS><vPIS>1.65</vPIS></PISAliq>"
     "</PIS>",
     "01|1.65|100.00|1.65"},
    {"PISNT", xmlimport::LeGrupoPIS, "<PIS><PISNT><CST>07</CST></PISNT></PIS>", "07|||"},
    {"PISOutr", xmlimport::LeGrupoPIS,
     "<PIS><PISOutr><CST>49</CST><vBC>0.00</vBC><pPIS>0.00</pPIS><vPIS>0.00</vPIS></PISOutr>"
     "</PIS>",
     "49|0.00|0.00|0.00"},
    {"PISQtde: the value alone", xmlimport::LeGrupoPIS,
     "<PIS><PISQtde><CST>03</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.1000</vAliqProd>"
     "<vPIS>1.00</vPIS></PISQtde></PIS>",
     "03|||1.00"},
    {"PIS names are not read by the COFINS reader", xmlimport::LeGrupoCOFINS,
     "<PIS><PISAliq><CST>01</CST><pPIS>1.65</pPIS></PISAliq></PIS>", "|||"},
};

TEST(TaxReaders, ipiCofinsAndPis)
{
    for (const CasoTributo &c : kTributos) {
        SCOPED_TRACE(c.nome);
        const xml::Document doc = xml::loadText(QString::fromUtf8(c.xml));
        // The row's own reader is called through its pointer, and its GrupoTributo result selects
        // the four-column linha.
        EXPECT_EQ(linha(c.leitor(grupo(doc))), c.esperado);
    }
}

} // namespace
