/*
 * Checks an XML reader from raw bytes up to typed invoice readers. Bytes are decoded and parsed
 * into a document, whose nodes are then searched by local name, by path or by a packed set of
 * names; the layout readers and the number and date conversions work on those nodes and their
 * texts. Many tests take two or more routes to the same answer and require them to agree, so that
 * a faster route can't drift from the plain one. Absent nodes are ordinary values that give empty
 * results, while malformed or refused input throws an error with an exact message.
 */
#include <platform/xml/document.h>
#include <platform/xml/layouts.h>
#include <platform/xml/pugitree.h>

#include <gtest/gtest.h>

#include <QLocale>

#include <charconv>
#include <cstring>
#include <functional>

namespace {

// Several tests depend on its shape: three det elements with total standing between the second and
// the third, and no dest or cobr, which serve as the absent elements. The accented name checks
// decoding.
const QByteArray nfe = R"(<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">
  <NFe><infNFe Id="NFe35240112345678000199550010000012341000012345" versao="4.00">
    <ide><nNF>1234</nNF><dhEmi>2024-01-15T10:20:30-03:00</dhEmi></ide>
    <emit><CNPJ>12345678000199</CNPJ><xNome>Frigorífico São João</xNome></emit>
    <det nItem="1"><prod><cProd>A1</cProd><vProd>10.50</vProd></prod></det>
    <det nItem="2"><prod><cProd>A2</cProd><vProd>1234.5</vProd></prod></det>
    <total/>
    <det nItem="3"><prod><cProd>A3</cProd><vProd>0.01</vProd></prod></det>
  </infNFe></NFe>
</nfeProc>)";

// Gives the error text of a refused input, or "aceito" when it loads, so that a wrongly accepted
// input fails the comparison with a readable value.
std::string message(const QByteArray &bytes)
{
    try {
        xml::load(bytes);
    } catch (const xml::Error &error) {
        return error.message().toStdString();
    }
    return "aceito";
}

} // namespace

TEST(XmlDocument, ReadsPathsAttributesAndSiblingsByLocalName)
{
    const xml::Document document = xml::load(nfe);
    const xml::Node proc = document.root("nfeProc");
    ASSERT_TRUE(proc);
    // Asking for a root by the wrong name gives an empty node and does not throw.
    EXPECT_FALSE(document.root("cteProc"));
    EXPECT_EQ(proc.attribute("versao"), QStringLiteral("4.00"));
    EXPECT_EQ(proc.namespaceUri(), QStringLiteral("http://www.portalfiscal.inf.br/nfe"));
    EXPECT_EQ(proc.text("NFe/infNFe/emit/xNome"), QStringLiteral("Frigorífico São João"));
    // The last step is missing here and a middle one in the next line; both read as empty. Qt
    // holds null and empty strings equal, so these comparisons don't tell the two apart.
    EXPECT_EQ(proc.text("NFe/infNFe/emit/CPF"), QString());
    EXPECT_EQ(proc.text("NFe/infNFe/dest/CNPJ"), QString());
    EXPECT_EQ(proc.at("NFe/infNFe/dest").attribute("Id"), QString());
    EXPECT_EQ(proc.at("NFe/infNFe").attribute("Id").left(7), QStringLiteral("NFe3524"));
    QStringList items;
    for (const xml::Node &det : proc.at("NFe/infNFe").children("det"))
        items << det.attribute("nItem") + u'=' + det.text("prod/cProd");
    // Siblings of other names between them do not end the run.
    EXPECT_EQ(items.join(u','), QStringLiteral("1=A1,2=A2,3=A3"));
    EXPECT_TRUE(proc.at("NFe/infNFe").children("cobr").isEmpty());
    // A default-constructed node can be searched like a real one and finds nothing.
    EXPECT_TRUE(xml::Node().children("det").isEmpty());
    EXPECT_EQ(xml::Node().text("a/b"), QString());
}

// A path the code writes is walked on the tree; a path given as text is read step by step: both
// find the same element.
TEST(XmlDocument, APathWrittenInTheCodeAndOneGivenAsTextFindTheSameElement)
{
    // The document is a temporary that ends with this statement, so what follows relies on a node
    // keeping its tree alive by itself.
    const xml::Node proc = xml::load(nfe).root();
    // Besides plain paths these hold doubled, trailing and leading slashes, the empty path, an
    // absent element and "infNF", which merely begins a real name.
    const char *const paths[] = {"NFe/infNFe/emit/xNome",
                                 "NFe//infNFe/ide/nNF/",
                                 "NFe/infNFe/det/prod/cProd",
                                 "NFe/infNFe/dest/CNPJ",
                                 "NFe/infNF",
                                 "",
                                 "/NFe/infNFe/total"};
    for (const char *path : paths) {
        SCOPED_TRACE(path);
        const xml::Node written = proc.at(path);
        const xml::Node asText = proc.at(QString::fromLatin1(path));
        // Equal handles mean the same element in the tree, or none in both cases; equal text alone
        // could come from different elements.
        EXPECT_EQ(written.handle(), asText.handle());
        EXPECT_EQ(proc.text(path), proc.text(QString::fromLatin1(path)));
    }
    // Where a step has several matches the path follows the first, so det leads to item 1 and to
    // "A1".
    EXPECT_EQ(proc.text("NFe/infNFe/det/prod/cProd"), QStringLiteral("A1"));
    EXPECT_FALSE(xml::Node().at("NFe"));
}

TEST(XmlDocument, FirstChildrenOfSeveralNamesInOnePass)
{
    const xml::Node inf = xml::load(nfe).root().at("NFe/infNFe");
    // Results are matched to names by position. The null entry keeps its place, so "cobr" is still
    // answered at index 3, and the second "det" gets the same element as the first.
    static const char *const names[] = {"total", "det", nullptr, "cobr", "det"};
    const auto found = inf.firstChildren(names);
    EXPECT_EQ(found[0].handle(), inf.child("total").handle());
    EXPECT_EQ(found[1].attribute("nItem"), QStringLiteral("1")) << "the first of its name";
    EXPECT_FALSE(found[2]) << "no name, no element";
    EXPECT_FALSE(found[3]) << "none of that name";
    EXPECT_EQ(found[4].handle(), found[1].handle());
    EXPECT_FALSE(xml::Node().firstChildren(names)[0]);
}

// Names of one length, a name that begins another, a prefixed child, names whose first letters
// differ only in case (or not at all).
TEST(XmlDocument, FirstChildrenMatchWholeLocalNames)
{
    const xml::Document doc = xml::loadText(QStringLiteral(
        "<g "
        "xmlns:x=\"urn:x\"><vBCST>1</vBCST><x:vBC>2</x:vBC><ICMS10>3</ICMS10><ICMS>4</ICMS></g>"));
    // In order: "vBC" finds the prefixed child with 2, not vBCST, which merely starts alike;
    // "vBCST" finds 1; "ICMS00" finds nothing; "ICMS10" and "ICMS" give 3 and 4. The next four
    // fail by length or by case, and the repeated "ICMS10" gives 3 again.
    static const char *const names[] = {"vBC", "vBCST", "ICMS00", "ICMS10", "ICMS",
                                        "vB",  "VBC",   "iCMS",   "VBCST",  "ICMS10"};
    const auto found = doc.root().firstChildren(names);
    QStringList texts;
    for (const xml::Node &n : found)
        texts << (n ? n.text() : QStringLiteral("-"));
    EXPECT_EQ(texts.join(QLatin1Char(' ')), QStringLiteral("2 1 - 3 4 - - - - 3"));
}

// An attribute is found by its local name, prefixed or not, the first of that name; a namespace
// declaration is none, whatever it declares, but a name that only begins with "xmlns" is one.
TEST(XmlDocument, AttributesByLocalNameWithoutTheDeclarations)
{
    const xml::Document doc = xml::loadText(QStringLiteral(
        "<det xmlns=\"urn:d\" xmlns:nItem=\"urn:n\" xmlns:p=\"urn:p\" xmlnsa=\"x\" p:nItem=\"7\" "
        "nItem=\"8\" Id=\"\"/>"));
    // "nItem" is written twice as an attribute, first as p:nItem, so 7 wins over 8; xmlns:nItem
    // comes earlier still but is a declaration and is passed over. "p" is just a declared prefix,
    // and "nitem" differs in case.
    const struct
    {
        const char *name;
        const char *value; // nullptr: none
    } cases[] = {{"nItem", "7"}, {"xmlnsa", "x"}, {"Id", ""},        {"xmlns", nullptr},
                 {"p", nullptr}, {"d", nullptr},  {"nitem", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QUtf8StringView view = doc.root().attributeView(c.name);
        // A null view means that the attribute is absent. Id="" is present, so its view is empty
        // but not null, a difference that attribute() compared below can't show.
        EXPECT_EQ(view.isNull(), c.value == nullptr);
        EXPECT_EQ(doc.root().hasAttribute(c.name), c.value != nullptr);
        EXPECT_EQ(doc.root().attribute(c.name), QString::fromUtf8(c.value ? c.value : ""));
        if (c.value) {
            EXPECT_EQ(view.toString(), QString::fromUtf8(c.value));
        }
    }
    EXPECT_TRUE(xml::Node().attributeView("nItem").isNull());
    EXPECT_FALSE(xml::Node().hasAttribute("nItem"));
}

// A set of names packed once finds what the names given one by one find: names past eight
// bytes that differ only there, a name that begins another at the eighth byte, a name given
// twice, a prefixed child, a later child of a name found already, a child with text around it.
TEST(XmlDocument, ChildNamesFindWhatTheNamesFind)
{
    const xml::Document doc = xml::loadText(
        QStringLiteral("<g xmlns:x=\"urn:x\">a<COFINSAliq>1</COFINSAliq>b<COFINSOutr>2</COFINSOutr>"
                       "<pRedBCST>3</pRedBCST><pRedBCSTX>4</pRedBCSTX><x:ICMSSN101>5</x:ICMSSN101>"
                       "<COFINSAliq>6</COFINSAliq><vBC>7</vBC></g>"));
    // Position by position: the first COFINSAliq gives 1 and the later one with 6 is ignored;
    // "pRedBCST" and "pRedBCSTX" part after eight bytes and give 3 and 4; "pRedBCS" is too short
    // to match. "ICMSSN101" matches through its prefix, while "ICMSSN10" and "ICMSSN1011" are one
    // byte off in length.
    static const char *const names[] = {"COFINSAliq", "COFINSOutr", "COFINSQtde", "pRedBCST",
                                        "pRedBCSTX",  "pRedBCS",    "ICMSSN101",  "ICMSSN10",
                                        "vBC",        nullptr,      "COFINSAliq", "COFINSAli",
                                        "vbc",        "ICMSSN1011", "COFINSOutrX"};
    // Both calls write one result per name, so the result arrays take their size from the name
    // list.
    constexpr std::size_t n = std::size(names);
    const auto texts = [](const pugi::xml_node *found) {
        QStringList t;
        for (std::size_t i = 0; i < n; ++i)
            t << (found[i] ? QString::fromUtf8(found[i].text().get()) : QStringLiteral("-"));
        return t.join(QLatin1Char(' '));
    };
    const pugi::xml_node g = xml::pugiNode(doc.root());
    pugi::xml_node oneByOne[n], packed[n];
    xml::firstChildren(g, names, n, oneByOne);
    // The set is built from the same array, null and repeated entries included, so its results
    // line up with the one-by-one results.
    const xml::ChildNames set(names);
    xml::firstChildren(g, set, packed);
    const QString expected = QStringLiteral("1 2 - 3 4 - 5 - 7 - 1 - - - -");
    EXPECT_EQ(texts(oneByOne), expected);
    EXPECT_EQ(texts(packed), expected);
    // The array still holds the previous walk's results, so an empty first entry shows that a
    // search without a parent clears what was there.
    xml::firstChildren(pugi::xml_node(), set, packed);
    EXPECT_FALSE(packed[0]) << "no parent, nothing found";

    // a prefix's ':' early in the name's first eight bytes, last among them and past them; a
    // long name without one; a prefix is no local name
    const xml::Document prefixed = xml::loadText(QStringLiteral(
        "<g xmlns:p=\"urn:1\" xmlns:abcdefg=\"urn:7\" xmlns:abcdefgh=\"urn:8\" "
        "xmlns:abcdefghijk=\"urn:11\"><p:vBC>1</p:vBC><abcdefg:pRedBCSTX>2</abcdefg:pRedBCSTX>"
        "<abcdefgh:COFINSOutr>3</abcdefgh:COFINSOutr><abcdefghijk:ICMS>4</abcdefghijk:ICMS>"
        "<abcdefghij>5</abcdefghij><p:abcdefghijklm>6</p:abcdefghijklm><cProd>7</cProd></g>"));
    // These are in a different order from the elements, hence 7 before 6 in the expected texts.
    // "p" and "abcdefgh" occur just as prefixes and "COFINS" just as the start of a longer name,
    // so the three find nothing. The colon is the second, eighth, ninth or twelfth byte, depending
    // on the prefix.
    static const char *const locals[] = {"vBC",        "pRedBCSTX", "COFINSOutr",    "ICMS",
                                         "abcdefghij", "cProd",     "abcdefghijklm", "p",
                                         "abcdefgh",   "COFINS"};
    constexpr std::size_t m = std::size(locals);
    pugi::xml_node localsOneByOne[m], localsPacked[m];
    const pugi::xml_node pg = xml::pugiNode(prefixed.root());
    xml::firstChildren(pg, locals, m, localsOneByOne);
    const xml::ChildNames localSet(locals);
    xml::firstChildren(pg, localSet, localsPacked);
    for (std::size_t i = 0; i < m; ++i) {
        SCOPED_TRACE(locals[i]);
        const char *expectedText[] = {"1", "2", "3", "4", "5", "7", "6", "-", "-", "-"};
        const auto text = [](pugi::xml_node e) {
            return e ? std::string(e.text().get()) : std::string("-");
        };
        EXPECT_EQ(text(localsOneByOne[i]), expectedText[i]);
        EXPECT_EQ(text(localsPacked[i]), expectedText[i]);
    }
}

// A name of each length from 1 to 20 (its bytes past the eighth compared as one word up to
// sixteen) told apart from its neighbours that differ from it in one byte, at every place,
// standing before it (prefixed or not); a comment and a processing instruction spelling it are no
// children.
TEST(XmlDocument, ChildNamesTellNamesApartAtEveryByte)
{
    const std::string letters = "abcdefghijklmnopqrst";
    for (std::size_t length = 1; length <= letters.size(); ++length) {
        const std::string name = letters.substr(0, length);
        SCOPED_TRACE(name);
        // The comment and the processing instruction carry the exact name and come first, so a
        // walk that did not check node types would stop at them.
        std::string xml = "<g xmlns:p=\"urn:p\"><!--" + name + "--><?" + name + " x?>";
        // For "abc" this adds Zbc, aZc and abZ, each plain and prefixed, all ahead of the real
        // match; a comparison that skipped a byte would return "-".
        for (std::size_t at = 0; at < length; ++at) {
            std::string near = name;
            near[at] = 'Z';
            xml += "<" + near + ">-</" + near + "><p:" + near + ">-</p:" + near + ">";
        }
        // Neighbours in length: "abc" also gets "abcx" and "ab". A one-letter name has no shorter
        // neighbour, since an element name can't be empty.
        xml += "<" + name + "x>-</" + name + "x>";
        if (length > 1)
            xml += "<" + name.substr(0, length - 1) + ">-</" + name.substr(0, length - 1) + ">";
        // The prefixed match stands before the plain one, so an answer of "later" would mean that
        // the prefixed element was missed.
        xml += "<p:" + name + ">found</p:" + name + "><" + name + ">later</" + name + "></g>";
        const xml::Document doc = xml::load(QByteArray::fromStdString(xml));
        const char *const names[] = {name.c_str()};
        const xml::ChildNames set(names);
        pugi::xml_node packed[1], oneByOne[1];
        xml::firstChildren(xml::pugiNode(doc.root()), set, packed);
        xml::firstChildren(xml::pugiNode(doc.root()), names, 1, oneByOne);
        EXPECT_STREQ(packed[0].child_value(), "found");
        EXPECT_STREQ(oneByOne[0].child_value(), "found");
    }
}

// The children walked in two steps are those the walk in one finds, wherever the first step
// stops: the names it waits for given first or last, repeated, prefixed, spelled in a comment,
// absent; the first step has its own names found when it stops.
TEST(XmlDocument, ChildrenWalkedInTwoStepsAreThoseOfOne)
{
    // Bit i of the mask used below stands for entry i of this list.
    const char *const names[] = {"a", "bb", "ccc", "dddddddddd"};
    const xml::ChildNames set(names);
    // The third body has a ccc inside a comment and repeats both bb and a. In the fourth just ccc
    // exists, so waiting for another name takes the first step to the end without finding it. The
    // last has no children.
    const char *const bodies[] = {
        "<a>1</a><bb>2</bb><ccc>3</ccc><dddddddddd>4</dddddddddd>",
        "<dddddddddd>4</dddddddddd><ccc>3</ccc><bb>2</bb><a>1</a>",
        "<bb>2</bb><p:a>1</p:a><!-- <ccc>0</ccc> --><bb>5</bb><ccc>3</ccc><a>6</a>",
        "<e>0</e><ccc>3</ccc><ccc>7</ccc>",
        "",
    };
    for (const char *body : bodies) {
        const xml::Document doc = xml::load(QByteArray("<g xmlns:p=\"urn:p\">") + body + "</g>");
        const pugi::xml_node g = xml::pugiNode(doc.root());
        pugi::xml_node one[4];
        // The walk in one go is the reference for both steps.
        xml::firstChildren(g, set, one);
        // Tries all 16 subsets of the four names. Mask 5, for example, has bits 0 and 2 set and
        // waits for "a" and "ccc".
        for (quint64 first = 0; first < 16; ++first) {
            SCOPED_TRACE(std::string(body) + " / " + std::to_string(first));
            pugi::xml_node two[4];
            const xml::ChildWalk walk = xml::firstChildrenUntil(g, set, two, first);
            for (int i = 0; i < 4; ++i) {
                // After the first step just the awaited names are compared; the other slots are
                // not settled until the rest has been walked.
                if (first & (quint64(1) << i)) {
                    EXPECT_EQ(xml::handleOf(two[i]), xml::handleOf(one[i])) << names[i];
                }
            }
            // Goes on from where the first step stopped, with the same set and results. Slots
            // already filled must keep their element: in the third body "a" stays the prefixed one
            // with 1, not the later 6.
            xml::restOfChildren(walk, set, two);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(xml::handleOf(two[i]), xml::handleOf(one[i])) << names[i];
        }
    }
}

// Texts kept by their bytes give what the element gives, whichever came first: an absent
// element, an empty one, texts at and past the kept length, texts of the same bytes in other
// places, texts that differ only past their first eight bytes or in their length about them, two
// texts joined, and more distinct texts than the table keeps.
TEST(XmlDocument, RepeatedTextsGiveTheElementsTexts)
{
    // The digit texts have 15 and 16 bytes and come twice each, as do the short ones, so a repeat
    // is read after its first occurrence has been seen.
    QString xml = QStringLiteral("<g><a>0</a><b>00</b><e/><c>000</c><l>Farelo de soja lote 1</l>"
                                 "<a>0</a><b>00</b><u>Açúcar</u><u>Açúcar</u>"
                                 "<k>123456789012345</k><m>1234567890123456</m>"
                                 "<k>123456789012345</k><m>1234567890123456</m>");
    // The second round brings the same texts again after more than 200 different ones, and each
    // must still come back as its own element's text. Several share their first eight bytes, such
    // as ABCDEFGH1 and ABCDEFGH2.
    for (int twice = 0; twice < 2; ++twice) {
        xml +=
            QStringLiteral("<h>ABCDEFGH1</h><h>ABCDEFGH2</h><h>ABCDEFGHIJKLMN1</h>"
                           "<h>ABCDEFGHIJKLMN2</h><h>ABCDEFG</h><h>ABCDEFGH</h><h>ABCDEFGHI</h>");
        for (int i = 100; i < 300; ++i)
            xml += QStringLiteral("<h>ABCDEFGH%1</h>").arg(i);
    }
    // Six hundred different texts, 0 to 599, to go past what the table keeps; the last of them is
    // checked by value below.
    for (int i = 0; i < 600; ++i)
        xml += QStringLiteral("<n>%1</n>").arg(i);
    xml += QStringLiteral("</g>");
    const xml::Document doc = xml::loadText(xml);
    xml::RepeatedTexts texts;
    QStringList seen;
    const pugi::xml_node g = xml::pugiNode(doc.root());
    for (pugi::xml_node e = g.first_child(); e; e = e.next_sibling()) {
        const QString t = texts.text(e);
        EXPECT_EQ(t, QString::fromUtf8(e.text().get())) << e.name();
        // An empty element gives an empty text that is not null; null is kept for an absent
        // element, as checked after the loop. The equality above would accept either.
        EXPECT_FALSE(t.isNull()) << e.name();
        seen << t;
    }
    // A check on literal values, independent of the parser's own text call: a, b, the empty e, c,
    // l, then a and b again and the two accented texts.
    EXPECT_EQ(seen.mid(0, 9).join(QLatin1Char('|')),
              QStringLiteral("0|00||000|Farelo de soja lote 1|0|00|Açúcar|Açúcar"));
    EXPECT_EQ(seen.last(), QStringLiteral("599"));
    EXPECT_TRUE(texts.text(pugi::xml_node()).isNull()) << "no element, no text";
    const pugi::xml_node a = g.child("a"), b = g.child("b"), l = g.child("l");
    // "0" with "00" and "00" with "0" both join to "000", so the same bytes arise from different
    // splits. An absent element adds nothing, and neither does an empty one, but two absent ones
    // together give null.
    const struct
    {
        pugi::xml_node first, second;
        const char *joined;
    } cases[] = {{a, b, "000"},
                 {b, a, "000"},
                 {pugi::xml_node(), b, "00"},
                 {a, pugi::xml_node(), "0"},
                 {l, a, "Farelo de soja lote 10"},
                 {g.child("e"), a, "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(texts.joined(c.first, c.second), QString::fromUtf8(c.joined)) << c.joined;
    EXPECT_TRUE(texts.joined(pugi::xml_node(), pugi::xml_node()).isNull());
}

TEST(XmlLayouts, ReadersKnowTheirLayoutsPathsAndRefuseAnotherDocument)
{
    const xml::Document document = xml::load(nfe);
    const xml::NFe400 nota(document);
    EXPECT_EQ(nota.parties().emitter, QStringLiteral("12345678000199"));
    // The sample has no dest, so the recipient is empty and not an error.
    EXPECT_EQ(nota.parties().recipient, QString());
    // All three items are collected although total stands among them.
    EXPECT_EQ(nota.items().size(), 3);
    EXPECT_EQ(xml::NFe400::product(nota.items().last()).text("cProd"), QStringLiteral("A3"));
    EXPECT_EQ(nota.blocks().total.handle(), nota.inf().child("total").handle());
    EXPECT_FALSE(nota.blocks().cobr);
    // The variant that doesn't insist on the root's name must arrive at the same element as the
    // strict reader.
    EXPECT_EQ(xml::NFe400::belowAnyRoot(document).inf().handle(), nota.inf().handle());
    // The recipient is identified by a CPF and the emitter by a CNPJ, so both kinds are covered.
    // The components, 100 and 50.25, add up to the total of 150.25.
    const QByteArray cte = R"(<cteProc versao="4.00"><CTe><infCte><ide><CFOP>5353</CFOP></ide>)"
                           R"(<emit><CNPJ>11222333000144</CNPJ></emit><dest><CPF>12345678909</CPF>)"
                           R"(</dest><vPrest><vTPrest>150.25</vTPrest><Comp><vComp>100</vComp>)"
                           R"(</Comp><Comp><vComp>50.25</vComp></Comp></vPrest></infCte></CTe>)"
                           R"(</cteProc>)";
    const xml::Document conhecimento = xml::load(cte);
    const xml::CTe c(conhecimento);
    EXPECT_EQ(c.parties().emitter, QStringLiteral("11222333000144"));
    EXPECT_EQ(c.parties().recipient, QStringLiteral("12345678909"));
    EXPECT_EQ(c.cfop(), QStringLiteral("5353"));
    EXPECT_DOUBLE_EQ(c.serviceTotal(), 150.25);
    // Fatal, because the next line indexes the second component.
    ASSERT_EQ(c.components().size(), 2);
    EXPECT_DOUBLE_EQ(xml::CTe::componentValue(c.components()[1]), 50.25);
    // Same convention as message(), but for any callable, so that constructors can be tried too.
    const auto refusal = [](const auto &read) -> std::string {
        try {
            read();
        } catch (const xml::Error &e) {
            return e.message().toStdString();
        }
        return "aceito";
    };
    // The braces matter: with parentheses the statement would declare a new variable called
    // conhecimento instead of constructing a reader from the document.
    EXPECT_EQ(refusal([&] { xml::NFe400{conhecimento}; }), "O XML não é um documento nfeProc.");
    EXPECT_EQ(refusal([&] { xml::CTe{document}; }), "O XML não é um documento cteProc.");
}

TEST(XmlDocument, AnyPrefixOrTheDefaultNamespaceNamesTheSameElements)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // The same content in three spellings. The prefixed one puts the prefix on the versao
    // attribute as well, and the mixed one switches to a default namespace below a prefixed root.
    const Case cases[] = {
        {"default namespace",
         R"(<cteProc xmlns="http://www.portalfiscal.inf.br/cte" versao="3.00">)"
         R"(<CTe><infCte><emit><CNPJ>11222333000144</CNPJ></emit></infCte>)"
         R"(</CTe></cteProc>)"},
        {"prefixed", R"(<c:cteProc xmlns:c="http://www.portalfiscal.inf.br/cte" c:versao="3.00">)"
                     R"(<c:CTe><c:infCte><c:emit><c:CNPJ>11222333000144</c:CNPJ></c:emit>)"
                     R"(</c:infCte></c:CTe></c:cteProc>)"},
        {"mixed", R"(<cte:cteProc xmlns:cte="http://www.portalfiscal.inf.br/cte" versao="3.00">)"
                  R"(<CTe xmlns="http://www.portalfiscal.inf.br/cte"><infCte><emit>)"
                  R"(<CNPJ>11222333000144</CNPJ></emit></infCte></CTe></cte:cteProc>)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const xml::Node proc = xml::load(c.bytes).root("cteProc");
        ASSERT_TRUE(proc);
        EXPECT_EQ(proc.attribute("versao"), QStringLiteral("3.00"));
        // The path carries no prefixes, so one path has to serve all three spellings.
        EXPECT_EQ(proc.text("CTe/infCte/emit/CNPJ"), QStringLiteral("11222333000144"));
        EXPECT_EQ(proc.at("CTe/infCte").namespaceUri(),
                  QStringLiteral("http://www.portalfiscal.inf.br/cte"));
    }
}

TEST(XmlDocument, EncodingsAreTheDeclaredOnesOrUtf8)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool latin1WhenUndeclared;
        const char *read;
    };
    // The two accented letters take two bytes each in UTF-8 (C3 A7, C3 A3) and one each in Latin-1
    // (E7, E3), so a wrong choice changes the text or makes it invalid. The caller's Latin-1
    // option counts just where the bytes have neither a declaration nor a byte order mark. In new
    // cases note that a \x escape swallows any hex digits that follow it.
    const Case cases[] = {
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>A\xC3\xA7\xC3\xA3o</x>",
         false, "Ação"},
        {"UTF-8 undeclared", "<x>A\xC3\xA7\xC3\xA3o</x>", false, "Ação"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF<x>A\xC3\xA7\xC3\xA3o</x>", true, "Ação"},
        {"ISO-8859-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x>A\xE7\xE3o</x>",
         false, "Ação"},
        {"latin1 declared in single quotes",
         "<?xml version='1.0' encoding='latin1'?><x>A\xE7\xE3o</x>", false, "Ação"},
        {"undeclared, Latin-1 by the caller", "<x>A\xE7\xE3o</x>", true, "Ação"},
        {"declaration wins over the caller",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><x>A\xC3\xA7\xC3\xA3o</x>", true, "Ação"},
        {"character references", "<x>&#231;&#xE3;&amp;&lt;</x>", false, "çã&<"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        xml::LoadOptions options;
        options.latin1WhenUndeclared = c.latin1WhenUndeclared;
        EXPECT_EQ(xml::load(c.bytes, options).root().text(), QString::fromUtf8(c.read));
    }
}

TEST(XmlDocument, RefusesWhatItWillNotRead)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *message;
    };
    // Positions are byte offsets from 0. In "<x><y></x>" offset 8 is the name after "</"; the
    // blank input fails at 3, its length; the 38-byte declaration plus "<x>A" puts the first bad
    // byte at 42, and without the declaration it is at 4.
    const Case cases[] = {
        {"DOCTYPE with an internal entity",
         "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"expandido\">]><x>&e;</x>",
         "XML com DOCTYPE não é aceito."},
        {"DOCTYPE with an outside entity",
         "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>",
         "XML com DOCTYPE não é aceito."},
        {"bare DOCTYPE", "<!DOCTYPE x><x/>", "XML com DOCTYPE não é aceito."},
        {"unclosed element", "<x><y></x>",
         "XML mal formado: fechamento de elemento não corresponde à abertura (posição 8)."},
        {"no element", "   ", "XML mal formado: nenhum elemento no documento (posição 3)."},
        {"Latin-1 bytes said to be UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x>A\xE7\xE3o</x>",
         "O XML não está em UTF-8 válido (posição 42)."},
        {"Latin-1 bytes undeclared", "<x>A\xE7\xE3o</x>",
         "O XML não está em UTF-8 válido (posição 4)."},
        {"overlong UTF-8", "<x>\xC0\xAF</x>", "O XML não está em UTF-8 válido (posição 3)."},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><x/>",
         "A codificação \"windows-1252\" do XML não é aceita (apenas UTF-8 ou ISO-8859-1)."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(message(c.bytes), c.message);
    }
    try {
        xml::load("<a><b></a>");
        // Reached just when load() returns normally; without it a wrongly accepted input would
        // pass unnoticed.
        ADD_FAILURE() << "accepted";
    } catch (const xml::Error &error) {
        EXPECT_EQ(error.offset(), 8);
    }
}

TEST(XmlDocument, AnEntityOutsideTheFivePredefinedOnesStaysAsWritten)
{
    // &amp; is decoded while &nbsp; is left as text, and neither makes the load fail.
    EXPECT_EQ(xml::load("<x>a&nbsp;b&amp;c</x>").root().text(), QStringLiteral("a&nbsp;b&c"));
}

TEST(XmlDocument, FragmentsMayHoldSeveralElements)
{
    xml::LoadOptions options;
    options.fragment = true;
    // With the option on, root() gives the first of the elements. The next line shows the same
    // bytes refused without it.
    EXPECT_EQ(xml::load("<a>1</a><b>2</b>", options).root().text(), QStringLiteral("1"));
    EXPECT_EQ(message("<a>1</a><b>2</b>"), "XML mal formado: mais de um elemento na raiz.");
}

TEST(XmlValues, DecimalsUseThePointWhateverTheLocale)
{
    // Kept to be restored at the end, since the default locale is shared by the whole process. The
    // one set here uses a decimal comma, so a reader that followed the locale would misjudge
    // "10.50" and "10,50".
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Case
    {
        const char *written;
        std::optional<double> read;
    };
    // An empty optional means that the text must be refused. Outer blanks, leading zeros, a bare
    // point at either end and an exponent are accepted; commas, a lone sign and the words "inf"
    // and "nan" are not, although standard readers take those words.
    const Case cases[] = {
        {"10.50", 10.5},
        {"1234.5", 1234.5},
        {" 7 ", 7.0},
        {"-0.01", -0.01},
        {"0.0000000001", 1e-10},
        {"0012.5000", 12.5},
        {"398.75", 398.75},
        {"31.9000000000", 31.9},
        {"-", {}},
        {"1-2", {}},
        {"12.", 12.0},
        {".5", 0.5},
        {"1e3", 1000.0},
        {"-007", -7.0},
        {"10,50", {}},
        {"1,234.50", {}},
        {"", {}},
        {"abc", {}},
        {"1.2.3", {}},
        {"inf", {}},
        {"nan", {}},
    };
    // as a text, as the parsed document's bytes where they stand, and read ahead from them
    const std::function<double(const char *)> readers[] = {
        [](const char *w) { return xml::decimal(QString::fromUtf8(w), "vProd"); },
        [](const char *w) { return xml::decimal(QUtf8StringView(w), "vProd"); },
        [](const char *w) {
            // The number is read before it is asked for; decimal() must then give the same value,
            // or the same error, as the direct readers.
            xml::WrittenNumber n(QUtf8StringView{w});
            n.read();
            return xml::decimal(n, "vProd");
        }};
    // Each text goes through all the readers, so they must agree on refusals as well as on values.
    for (const Case &c : cases) {
        for (const auto &read : readers) {
            SCOPED_TRACE(c.written);
            if (c.read) {
                EXPECT_DOUBLE_EQ(read(c.written), *c.read);
            } else {
                try {
                    read(c.written);
                    ADD_FAILURE() << "read";
                } catch (const xml::Error &error) {
                    // The message quotes the text without its outer blanks and names the element
                    // passed by the caller.
                    EXPECT_EQ(
                        error.message(),
                        QStringLiteral("O valor \"%1\" do elemento vProd do XML não é um número.")
                            .arg(QString::fromUtf8(c.written).trimmed()));
                }
            }
        }
    }
    const xml::Node infNFe = xml::load(nfe).root().at("NFe/infNFe");
    EXPECT_DOUBLE_EQ(xml::decimal(infNFe, "det/prod/vProd"), 10.5);
    try {
        // A missing element is treated as an empty text, and the message names just the last step
        // of the path, vNF.
        xml::decimal(infNFe, "total/ICMSTot/vNF");
        ADD_FAILURE() << "read";
    } catch (const xml::Error &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("O valor \"\" do elemento vNF do XML não é um número."));
    }
    QLocale::setDefault(saved);
}

// A plain decimal, in either encoding, is the double the standard reader makes of it, to the bit.
TEST(XmlValues, PlainDecimalsReadAsTheStandardReader)
{
    // Chosen for rounding and for the number of digits. 9007199254740993 is 2 to the 53rd plus 1,
    // which a double can't hold, so it must round as the standard reader does; the long run of
    // zeros before 12.5 adds digits without adding value.
    const char *const written[] = {"0.1",
                                   "0.3",
                                   "2.675",
                                   "-0",
                                   "-0.000",
                                   "398.75",
                                   "123456789012345",
                                   "0.000000000000001",
                                   "99999999999999.9",
                                   "1234567890123456",
                                   "9007199254740993",
                                   "1.7976931348623157",
                                   "0.30000000000000004",
                                   "000000000000000000012.5",
                                   "-12.50",
                                   "12345678901234.56",
                                   "-9.",
                                   ".5",
                                   "1.5e2"};
    for (const char *w : written) {
        SCOPED_TRACE(w);
        double expected = 0;
        // Does not depend on the locale, which makes it a fit reference.
        std::from_chars(w, w + std::strlen(w), expected);
        const double utf16 = xml::decimal(QString::fromLatin1(w), "vProd");
        const double utf8 = xml::decimal(QUtf8StringView(w), "vProd");
        xml::WrittenNumber n(QUtf8StringView{w});
        n.read();
        const double ahead = xml::decimal(n, "vProd");
        // Compares bytes because == holds -0.0 and 0.0 equal, and the sign of "-0" would be lost
        // unnoticed.
        EXPECT_EQ(std::memcmp(&utf16, &expected, sizeof expected), 0) << utf16;
        EXPECT_EQ(std::memcmp(&utf8, &expected, sizeof expected), 0) << utf8;
        EXPECT_EQ(std::memcmp(&ahead, &expected, sizeof expected), 0) << ahead;
    }
}

TEST(XmlValues, DatesByCharacterPositions)
{
    struct Case
    {
        const char *written;
        const char *shown;
    };
    // Year, month and day are cut from fixed places and joined with slashes, with no check that
    // they form a date. "2024-01" has nothing where the day belongs and gives "/01/2024"; an empty
    // text leaves just the two slashes.
    const Case cases[] = {
        {"2024-01-15T10:20:30-03:00", "15/01/2024"},
        {"2024-01-15", "15/01/2024"},
        {"", "//"},
        {"2024-01", "/01/2024"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(xml::dataXml(QString::fromUtf8(c.written)), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(xml::dataXml(xml::load(nfe).root().text("NFe/infNFe/ide/dhEmi")),
              QStringLiteral("15/01/2024"));
}

TEST(XmlDocument, TextAlreadyDecodedKeepsItsLettersWhateverItsDeclaration)
{
    // Decoding turns the bytes into letters but leaves the declaration in the text, still saying
    // ISO-8859-1. Loading that text must ignore it, or the letters would be decoded a second time.
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x>A\xE7\xE3o</x>";
    const QString text = xml::decodeText(latin1);
    EXPECT_EQ(text, QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><x>Ação</x>"));
    EXPECT_EQ(xml::loadText(text).root().text(), QStringLiteral("Ação"));
    // The byte order mark is dropped and is not kept as a first character.
    EXPECT_EQ(xml::decodeText("\xEF\xBB\xBF<x>\xC3\xA7</x>"), QStringLiteral("<x>ç</x>"));
    // With no declaration the bytes are taken as UTF-8, where a lone E7 is invalid.
    EXPECT_THROW(xml::decodeText("<x>\xE7</x>"), xml::Error);
    // Text that is already decoded gets the same refusal of a DOCTYPE as raw bytes.
    EXPECT_THROW(xml::loadText(QStringLiteral("<!DOCTYPE x><x/>")), xml::Error);
}
