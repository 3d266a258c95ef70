#include "prescriptions/pools/PlikNumerowRecept.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "prescriptions/bindings/numery_recept_xbind.h"

namespace {

EKvnError Nierozpoznany() {
    return EKvnError(QStringLiteral("Nie rozpoznano struktury pliku"));
}

XmlNode Dziecko(const XmlNode& ARodzic, const char* ANazwa) {
    const XmlNode n = ARodzic.FindChild(QLatin1String(ANazwa));
    if (n.IsNull())
        throw EKvnError(QStringLiteral("Brak elementu %1 w pliku").arg(QLatin1String(ANazwa)));
    return n;
}

QString Atrybut(const XmlNode& AWezel, const char* ANazwa) {
    if (!AWezel.HasAttribute(QLatin1String(ANazwa)))
        throw EKvnError(QStringLiteral("Brak atrybutu %1 elementu %2 w pliku")
                            .arg(QLatin1String(ANazwa), AWezel.LocalName()));
    return AWezel.Attribute(QLatin1String(ANazwa)).trimmed();
}

XmlNode Korzen(const XmlDocument& ADok, const char* ANazwa) {
    const XmlNode r = ADok.Root();
    if (r.IsNull() || r.LocalName() != QLatin1String(ANazwa))
        throw EKvnError(QStringLiteral("Brak elementu %1 w pliku").arg(QLatin1String(ANazwa)));
    return r;
}

// NFZ message: komunikat / swiadczeniodawca or osoba_upr_ind / osoba_upr, a range per child.
std::vector<ZakresNumerowRecept> Komunikat(const XmlDocument& ADok,
                                           const std::function<void(const QString&)>& ALekarz) {
    const XmlNode k = Korzen(ADok, "komunikat");
    XmlNode dawca = k.FindChild(QStringLiteral("swiadczeniodawca"));
    if (dawca.IsNull())
        dawca = k.FindChild(QStringLiteral("osoba_upr_ind"));
    if (dawca.IsNull())
        throw Nierozpoznany();
    const XmlNode osoba = dawca.FindChild(QStringLiteral("osoba_upr"));
    if (osoba.IsNull())
        throw EKvnError(QStringLiteral("Brak danych osoby uprawnionej (osoba_upr) w pliku"));
    ALekarz(Atrybut(osoba, "nr-prawa"));
    std::vector<ZakresNumerowRecept> wynik;
    for (const XmlNode& z : osoba.ChildElements())
        wynik.push_back({Atrybut(z, "nr-pocz"), Atrybut(z, "nr-konc")});
    return wynik;
}

// Request with blocks, through its binding; the number of blocks is the request's own count.
std::vector<ZakresNumerowRecept> Wniosek(XmlDocument& ADok,
                                         const std::function<void(const QString&)>& ALekarz) {
    Korzen(ADok, "komunikat");
    const numery_recept::IXMLKomunikatType k = GetKomunikatNumeryRecept(ADok);
    if (!k.Has("wniosek"))
        throw EKvnError(QStringLiteral("Brak elementu wniosek w pliku"));
    const numery_recept::IXMLWniosekType w = k.Get_Wniosek();
    QString nrPrawa;
    if (w.Has("lekarz"))
        nrPrawa = w.Get_Lekarz().Get_Nr_prawa().trimmed();
    if (nrPrawa.isEmpty())
        nrPrawa = Atrybut(Dziecko(w.Node(), "personel"), "nr_prawa");
    ALekarz(nrPrawa);
    Atrybut(w.Node(), "liczba_bloczkow");
    const int ile = w.Get_Liczba_bloczkow();
    const numery_recept::IXMLBloczkiTypeList bloczki = w.Get_Bloczki();
    if (ile > bloczki.Count())
        throw EKvnError(QStringLiteral("Plik zawiera %1 bloczków zamiast %2").arg(bloczki.Count()).arg(ile));
    std::vector<ZakresNumerowRecept> wynik;
    for (int i = 0; i < ile; ++i) {
        const numery_recept::IXMLBloczkiType b = bloczki.Get_Item(i);
        wynik.push_back({Atrybut(b.Node(), "nr_recepty_od"), Atrybut(b.Node(), "nr_recepty_do")});
    }
    return wynik;
}

qint64 Numer(const QString& APelny) {
    bool ok = false;
    const qint64 n = APelny.mid(4, 16).toLongLong(&ok);
    if (APelny.size() < 20 || !ok)
        throw EKvnError(QStringLiteral("Niepoprawny numer recepty: %1").arg(APelny));
    return n;
}

// List: recepty / lekarz with the count, a child per prescription.
std::vector<ZakresNumerowRecept> Lista(const XmlDocument& ADok,
                                       const std::function<void(const QString&)>& ALekarz) {
    const XmlNode l = Dziecko(Korzen(ADok, "recepty"), "lekarz");
    ALekarz(Atrybut(l, "pr_zawod"));
    bool ok = false;
    int ile = l.Attribute(QStringLiteral("il_rec")).trimmed().toInt(&ok);
    if (!ok)
        ile = 0;
    if (ile <= 0)
        throw EKvnError(QStringLiteral("Brak danych o ilości recept"));
    const std::vector<XmlNode> recepty = l.ChildElements();
    if (recepty.empty())
        throw EKvnError(QStringLiteral("Brak numerów recept w pliku"));
    const ZakresNumerowRecept z{recepty.front().Text().trimmed(), recepty.back().Text().trimmed()};
    if (Numer(z.Od) + ile - 1 != Numer(z.Do))
        throw EKvnError(QStringLiteral("Niezgodność w numeracji recept"));
    return {z};
}

} // namespace

numery_recept::IXMLKomunikatType GetKomunikatNumeryRecept(XmlDocument& ADok) {
    return numery_recept::GetKomunikatType(ADok);
}

std::vector<ZakresNumerowRecept> CzytajPlikNumerowRecept(const QByteArray& ATekst,
                                                         const std::function<void(const QString&)>& ALekarz) {
    // The files come in the Windows code page when they declare nothing.
    const bool zDeklaracja = ATekst.startsWith("<?xml") || ATekst.startsWith("\xEF\xBB\xBF");
    const QByteArray dane =
        zDeklaracja ? ATekst
                    : QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?>") + ATekst;
    XmlDocument dok = XmlDocument::Parse(dane);
    if (ATekst.contains("typ=\"NR_REC\""))
        return Komunikat(dok, ALekarz);
    if (ATekst.contains("<komunikat") && ATekst.contains("<bloczki"))
        return Wniosek(dok, ALekarz);
    if (ATekst.contains("<recepty") && ATekst.contains("<lekarz"))
        return Lista(dok, ALekarz);
    throw Nierozpoznany();
}

std::vector<PulaNumerowRecept> ScalZakresyNumerow(const std::vector<ZakresNumerowRecept>& AZakresy,
                                                  const QString& ADomyslnaKasa,
                                                  std::vector<PulaNumerowRecept>* ANiezapisane) {
    std::vector<PulaNumerowRecept> wynik;
    const PulaNumerowRecept poczatkowy{QStringLiteral("01"), ADomyslnaKasa, QStringLiteral("8"), -1, -1};
    PulaNumerowRecept bieg = poczatkowy;
    // Every storing step, stored or not, starts the run anew: a run too short to store must not
    // lend its first number to the next one.
    const auto zapisz = [&] {
        if (bieg.Start > 0 && bieg.Koniec > bieg.Start)
            wynik.push_back(bieg);
        else if (bieg.Start >= 0 && ANiezapisane)
            ANiezapisane->push_back(bieg);
        bieg = poczatkowy;
    };
    for (const ZakresNumerowRecept& z : AZakresy) {
        if (z.Od.size() < 21)
            throw EKvnError(QStringLiteral("Niepoprawny numer recepty: %1").arg(z.Od));
        const QString prefiks = z.Od.left(2), kasa = z.Od.mid(2, 2), typ = z.Od.mid(20, 1);
        const qint64 od = Numer(z.Od), doN = Numer(z.Do);
        const bool ciag =
            prefiks == bieg.Poczatek && kasa == bieg.Kasa && typ == bieg.Typ && od == bieg.Koniec + 1;
        if (!ciag) {
            zapisz();
            bieg.Poczatek = prefiks;
            bieg.Kasa = kasa;
            bieg.Typ = typ;
        }
        if (bieg.Start < 0)
            bieg.Start = od;
        bieg.Koniec = doN;
    }
    zapisz();
    return wynik;
}
