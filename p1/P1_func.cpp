#include "p1/P1_func.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPolish.h"
#include "p1/P1_PodmiotObject.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"
#include "platform/xml/XmlDocument.h"

#include <QRegularExpression>
#include <libxml/tree.h>

namespace P1 {

QString Oid(const QString& suffix) {
    return suffix.startsWith(u'.') ? QLatin1String(kOidRoot) + suffix : suffix;
}

QString ExtPLNamespace(const QString& AWersja) {
    static const struct {
        const char* wersja;
        const char* rewizja;
    } rewizje[] = {{"1.2.2", "r1"}, {"1.2.3", "r1"}, {"1.3.1", "r2"}, {"1.3.2", "r3"}};
    for (const auto& r : rewizje)
        if (AWersja == QLatin1String(r.wersja))
            return QStringLiteral("http://www.csioz.gov.pl/xsd/extPL/") + QLatin1String(r.rewizja);
    return {};
}

QString TekstP1(const QString& text) {
    QString wynik = text;
    wynik.replace(u'&', u'-');
    wynik.remove(u'\r');
    return wynik;
}

void DodajTekstNarracji(XmlNode node, const QString& text) {
    const QStringList czesci = TekstP1(text).split(QStringLiteral("<br/>"));
    for (qsizetype i = 0; i < czesci.size(); ++i) {
        if (i > 0)
            node.AddElement(QStringLiteral("br"));
        if (!czesci.at(i).isEmpty())
            node.AddText(czesci.at(i));
    }
}

QByteArray TekstDokumentu(XmlDocument& document, const QString& AWersja) {
    bool jestInstrukcja = false;
    for (const XmlNode& wezel : document.TopNodes())
        jestInstrukcja |= wezel.Kind() == XmlNodeKind::ProcessingInstruction;
    if (!jestInstrukcja) {
        // XmlNode makes no processing instructions, so the one before the root is made here.
        const QByteArray tresc =
            QStringLiteral("href=\"%1\" type=\"text/xsl\"").arg(NazwaXSL(AWersja)).toUtf8();
        xmlNodePtr instrukcja = xmlNewDocPI(document.Raw(), BAD_CAST "xml-stylesheet",
                                            reinterpret_cast<const xmlChar*>(tresc.constData()));
        xmlAddPrevSibling(xmlDocGetRootElement(document.Raw()), instrukcja);
    }
    QByteArray tekst = document.ToUtf8();
    // The serialiser ends each top-level node with a line feed; the tags meet instead, so that
    // the line breaks below are the documents' own CR LF everywhere.
    while (tekst.endsWith('\n'))
        tekst.chop(1);
    tekst.replace("?>\n<", "?><");
    tekst.replace("><", ">\r\n<");
    return tekst;
}

XmlNode KorzenDokumentu(const XmlDocument& document) {
    const XmlNode korzen = document.IsNull() ? XmlNode() : document.Root();
    return korzen && korzen.QualifiedName() == u"ClinicalDocument" ? korzen : XmlNode();
}

void CzytajOrganizacje(const XmlNode& organizacja, QString& nazwa, QString& telefon,
                       TP1_PodmiotObject& adres) {
    nazwa = WartoscWgSciezki(organizacja, QStringLiteral("name"));
    const QString numer =
        AtrybutWgSciezki(organizacja, QStringLiteral("telecom"), QStringLiteral("value")).toUpper();
    const qsizetype tel = numer.indexOf(QStringLiteral("TEL:"));
    telefon = tel < 0 ? numer : numer.mid(tel + 4);
    adres.GetAdress(WezelWgSciezki(organizacja, QStringLiteral("addr")));
}

std::unique_ptr<TKvnSqlQuery> Wiersz(const QStringList& sql, const QVariantList& params) {
    TdmDataBase& baza = TdmDataBase::GlobalRequired();
    auto query = baza.NewQuery();
    baza.QuickExecSQL(*query, sql, params);
    return query;
}

QString Kolumna(const TKvnSqlQuery& query, const QString& name) {
    if (query.IsEmpty() || query.Eof())
        return {};
    return TranslatePolish(query.FieldValue(name).toString(), false);
}

} // namespace P1

namespace {

std::vector<XmlNode> DzieciWgNazwy(const XmlNode& node, const QString& name) {
    std::vector<XmlNode> dzieci;
    for (const XmlNode& dziecko : node.ChildElements())
        if (dziecko.QualifiedName() == name)
            dzieci.push_back(dziecko);
    return dzieci;
}

XmlNode PierwszeDziecko(const XmlNode& node, const QString& name) {
    for (const XmlNode& dziecko : node.ChildElements())
        if (dziecko.QualifiedName() == name)
            return dziecko;
    return {};
}

void Zbierz(const XmlNode& node, const QStringList& names, qsizetype level, TP1_NodeList& nodes) {
    if (level == names.size()) {
        nodes.push_back(node);
        return;
    }
    for (const XmlNode& dziecko : DzieciWgNazwy(node, names.at(level)))
        Zbierz(dziecko, names, level + 1, nodes);
}

} // namespace

XmlNode WezelWgSciezki(const XmlNode& node, const QString& path) {
    if (node.IsNull() || path.isEmpty())
        return node;
    XmlNode wezel = node;
    for (const QString& nazwa : path.split(u'.')) {
        wezel = PierwszeDziecko(wezel, nazwa);
        if (wezel.IsNull())
            return {};
    }
    return wezel;
}

void WezlyWgSciezki(const XmlNode& node, const QString& path, TP1_NodeList& nodes) {
    nodes.clear();
    if (node.IsNull() || path.isEmpty())
        return;
    Zbierz(node, path.split(u'.'), 0, nodes);
}

XmlNode WezelWgAtrybutu(const XmlNode& node, const QString& name, const QString& attribute,
                        const QString& value) {
    if (node.IsNull())
        return {};
    for (const XmlNode& dziecko : DzieciWgNazwy(node, name))
        if (dziecko.HasAttribute(attribute) && dziecko.Attribute(attribute) == value)
            return dziecko;
    return {};
}

XmlNode WezelWgPoczatkuAtrybutu(const XmlNode& node, const QString& name, const QString& attribute,
                                const QString& prefix) {
    if (node.IsNull())
        return {};
    for (const XmlNode& dziecko : DzieciWgNazwy(node, name))
        if (dziecko.HasAttribute(attribute) && dziecko.Attribute(attribute).startsWith(prefix))
            return dziecko;
    return {};
}

QString WartoscWgSciezki(const XmlNode& node, const QString& path) {
    const XmlNode wezel = WezelWgSciezki(node, path);
    return wezel.IsNull() ? QString() : wezel.Text();
}

QString AtrybutWgSciezki(const XmlNode& node, const QString& path, const QString& attribute) {
    const XmlNode wezel = WezelWgSciezki(node, path);
    return wezel.IsNull() ? QString() : wezel.Attribute(attribute);
}

QString DataCDA(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString DataSlownie(const QDate& date) {
    static const char* const miesiace[] = {"stycznia", "lutego",       "marca",     "kwietnia",
                                           "maja",     "czerwca",      "lipca",     "sierpnia",
                                           "września", "października", "listopada", "grudnia"};
    if (!date.isValid())
        return {};
    return QStringLiteral("%1 %2 %3 r.")
        .arg(date.day())
        .arg(QString::fromUtf8(miesiace[date.month() - 1]))
        .arg(date.year());
}

void UstawAtrybut(XmlNode node, const QString& name, const QString& value) {
    if (value.trimmed().isEmpty())
        return;
    const qsizetype dwukropek = name.indexOf(u':');
    if (dwukropek > 0 && name.left(dwukropek) == u"xsi")
        node.SetAttribute(name, P1::TekstP1(value), QLatin1String(P1::kXsiNamespace));
    else
        node.SetAttribute(name, P1::TekstP1(value));
}

XmlNode DodajWezel(XmlNode node, const QString& name, const QString& value) {
    if (value.isEmpty())
        return {};
    return node.AddTextElement(name, P1::TekstP1(value));
}

void UstawIdentyfikator(XmlNode node, const QString& root, const QString& extension,
                        const QString& displayable) {
    UstawAtrybut(node, QStringLiteral("root"), root);
    UstawAtrybut(node, QStringLiteral("extension"), extension);
    UstawAtrybut(node, QStringLiteral("displayable"), displayable);
}

XmlNode DodajTemplateId(XmlNode node, const QString& root, const QString& extension) {
    XmlNode szablon = node.AddElement(QStringLiteral("templateId"));
    UstawAtrybut(szablon, QStringLiteral("root"), root);
    UstawAtrybut(szablon, QStringLiteral("extension"), extension);
    return szablon;
}

void UstawKod(XmlNode node, const QString& code, const QString& codeSystem, const QString& codeSystemName,
              const QString& displayName, const QString& nullFlavor) {
    UstawAtrybut(node, QStringLiteral("code"), code);
    UstawAtrybut(node, QStringLiteral("codeSystem"), codeSystem);
    UstawAtrybut(node, QStringLiteral("codeSystemName"), codeSystemName);
    UstawAtrybut(node, QStringLiteral("displayName"), displayName);
    UstawAtrybut(node, QStringLiteral("nullFlavor"), nullFlavor);
}

XmlNode DodajQualifier(XmlNode node, const QString& nameCode, const QString& nameCodeSystem,
                       const QString& nameCodeSystemName, const QString& nameDisplayName,
                       const QString& valueCode, const QString& valueCodeSystem,
                       const QString& valueCodeSystemName, const QString& valueDisplayName,
                       const QString& valueNullFlavor) {
    XmlNode kwalifikator = node.AddElement(QStringLiteral("qualifier"));
    UstawKod(kwalifikator.AddElement(QStringLiteral("name")), nameCode, nameCodeSystem, nameCodeSystemName,
             nameDisplayName);
    UstawKod(kwalifikator.AddElement(QStringLiteral("value")), valueCode, valueCodeSystem,
             valueCodeSystemName, valueDisplayName, valueNullFlavor);
    return kwalifikator;
}

void UstawClassMoodCode(XmlNode node, const QString& classCode, const QString& moodCode) {
    UstawAtrybut(node, QStringLiteral("classCode"), classCode);
    UstawAtrybut(node, QStringLiteral("moodCode"), moodCode);
}

XmlNode DodajCustodian(XmlNode node, const QString& templateRoot) {
    XmlNode opiekun = node.AddElement(QStringLiteral("custodian"));
    DodajTemplateId(opiekun, templateRoot);
    XmlNode id = opiekun.AddElement(QStringLiteral("assignedCustodian"))
                     .AddElement(QStringLiteral("representedCustodianOrganization"))
                     .AddElement(QStringLiteral("id"));
    UstawIdentyfikator(id, QLatin1String(P1::kOidRoot), {}, QStringLiteral("false"));
    UstawAtrybut(id, QStringLiteral("assigningAuthorityName"), QStringLiteral("CSIOZ"));
    return opiekun;
}

XmlNode DodajPerformer(XmlNode node, const QString& identyfikator, bool dlaBraku) {
    if (identyfikator == u"X" && !dlaBraku)
        return {};
    XmlNode wykonawca = node.AddElement(QStringLiteral("performer"));
    UstawAtrybut(wykonawca, QStringLiteral("typeCode"), QStringLiteral("PRF"));
    XmlNode id = wykonawca.AddElement(QStringLiteral("assignedEntity")).AddElement(QStringLiteral("id"));
    if (identyfikator == u"X") {
        UstawAtrybut(id, QStringLiteral("nullFlavor"), QStringLiteral("NA"));
        return wykonawca;
    }
    bool liczba = false;
    const qlonglong wartosc = identyfikator.toLongLong(&liczba);
    const bool calkowita = liczba && wartosc >= 1;
    UstawIdentyfikator(id, P1::Oid(calkowita ? QStringLiteral(".3.1") : QStringLiteral(".11.1.49")),
                       identyfikator, QStringLiteral("true"));
    return wykonawca;
}

QString NazwaXSL(const QString& wersja) {
    return QStringLiteral("CDA_PL_IG_") + wersja + QStringLiteral(".xsl");
}

void OddzielLiczbe(QString& text, QString& prefix) {
    prefix.clear();
    QString reszta = text;
    QString pominiete;
    while (!reszta.isEmpty()) {
        const double liczba = TextToFloat(reszta, 0);
        if (liczba != 0) {
            text = KvnFormat::FloatToText(liczba);
            prefix = pominiete;
            return;
        }
        pominiete += reszta.front();
        reszta.remove(0, 1);
    }
}

QString UsunSpacje(const QString& text) {
    return QString(text).remove(u' ');
}

QString ParametrSystemu(const QString& section, const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Params.ReadAsString(section, key) : QString();
}

QString KodPanstwaWgNumeru(const QString& numer) {
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program || numer.isEmpty())
        return {};
    for (const QString& linia : program->Params.SectionText(QStringLiteral("KodyPanstwISO")).split(u'\n')) {
        const qsizetype rowna = linia.indexOf(u'=');
        if (rowna > 0 && linia.mid(rowna + 1).trimmed() == numer)
            return linia.left(rowna).trimmed();
    }
    return {};
}
