#include "p1/P1_PodmiotObject.h"

#include "p1/P1_func.h"
#include "platform/core/KvnError.h"

XmlNode TP1_PodmiotObject::Adress(XmlNode ANode) const {
    XmlNode adres = ANode.AddElement(QStringLiteral("addr"));
    const QString kod = KodPoczt.trimmed();
    const bool brakKodu = kod.isEmpty() || kod == u"-";
    if (brakKodu && Miejscowosc.isEmpty() && Dom.isEmpty()) {
        UstawAtrybut(adres, QStringLiteral("nullFlavor"), QStringLiteral("UNK"));
        return adres;
    }
    if (brakKodu || Miejscowosc.isEmpty() || Dom.isEmpty())
        throw EKvnError(QStringLiteral("Brak kodu pocztowego / miejscowości / nr domu"));
    const QString kraj = Kraj.isEmpty() || Kraj == u"PL"
                             ? QStringLiteral("Polska")
                             : ParametrSystemu(QStringLiteral("NazwyPanstwISO"), Kraj);
    DodajWezel(adres, QStringLiteral("country"), kraj);
    if (kod.size() == 6) {
        XmlNode pocztowy = DodajWezel(adres, QStringLiteral("postalCode"), kod);
        UstawAtrybut(pocztowy, QStringLiteral("postalCode"), Poczta);
    }
    DodajWezel(adres, QStringLiteral("city"), Miejscowosc.trimmed());
    DodajWezel(adres, QStringLiteral("streetName"), Ulica.trimmed());
    DodajWezel(adres, QStringLiteral("houseNumber"), Dom);
    DodajWezel(adres, QStringLiteral("unitID"), Lokal);
    if (!Teryt.isEmpty())
        DodajWezel(adres, QStringLiteral("censusTract"), QStringLiteral("TERYT SIMC: ") + Teryt);
    return adres;
}

void TP1_PodmiotObject::GetAdress(const XmlNode& ANode) {
    if (ANode.IsNull())
        return;
    const QString kraj = WartoscWgSciezki(ANode, QStringLiteral("country"));
    if (kraj.isEmpty() || kraj == u"PL" || kraj.compare(u"Polska", Qt::CaseInsensitive) == 0)
        Kraj = QStringLiteral("Polska");
    else
        Kraj = ParametrSystemu(QStringLiteral("NazwyPanstwISO"), kraj);
    KodPoczt = WartoscWgSciezki(ANode, QStringLiteral("postalCode"));
    Miejscowosc = WartoscWgSciezki(ANode, QStringLiteral("city"));
    Ulica = WartoscWgSciezki(ANode, QStringLiteral("streetName"));
    Dom = WartoscWgSciezki(ANode, QStringLiteral("houseNumber"));
    Lokal = WartoscWgSciezki(ANode, QStringLiteral("unitID"));
    const QString obreb = WartoscWgSciezki(ANode, QStringLiteral("censusTract"));
    const QString znacznik = QStringLiteral("TERYT SIMC: ");
    const qsizetype gdzie = obreb.indexOf(znacznik);
    Teryt = gdzie < 0 ? obreb : obreb.mid(gdzie + znacznik.size());
}
