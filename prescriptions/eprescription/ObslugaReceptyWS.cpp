#include "prescriptions/eprescription/ObslugaReceptyWS.h"

#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <QTimeZone>

namespace ObslugaReceptyWS {

namespace {

using P1Odpowiedz::Dziecko;

QString Tekst(const XmlNode& w, const QString& nazwa) {
    const XmlNode n = Dziecko(w, nazwa);
    return n.IsNull() ? QString() : n.Text().trimmed();
}

std::vector<XmlNode> Dzieci(const XmlNode& w, const QString& nazwa) {
    std::vector<XmlNode> wynik;
    if (w.IsNull())
        return wynik;
    for (XmlNode n = w.FirstChildElement(); n; n = n.NextSiblingElement())
        if (n.LocalName() == nazwa)
            wynik.push_back(n);
    return wynik;
}

// Every child element of a wrapped list is an item, whatever its name.
std::vector<XmlNode> Elementy(const XmlNode& w, const QString& nazwa) {
    const XmlNode lista = Dziecko(w, nazwa);
    return lista.IsNull() ? std::vector<XmlNode>{} : lista.ChildElements();
}

int Liczba(const XmlNode& w, const QString& nazwa, bool* jest = nullptr) {
    bool ok = false;
    const int wartosc = Tekst(w, nazwa).toInt(&ok);
    if (jest != nullptr)
        *jest = ok;
    return ok ? wartosc : 0;
}

double Dziesietna(const XmlNode& w, const QString& nazwa, bool& jest) {
    return Tekst(w, nazwa).toDouble(&jest);
}

QDateTime Data(const XmlNode& w, const QString& nazwa) {
    const QString tekst = Tekst(w, nazwa);
    if (tekst.isEmpty())
        return {};
    QDateTime data = QDateTime::fromString(tekst, Qt::ISODateWithMs);
    if (!data.isValid())
        data = QDateTime::fromString(tekst, Qt::ISODate);
    // Shown and compared in the workstation's time, as the platform's zone is its own.
    return data.isValid() ? data.toLocalTime() : data;
}

WynikMT CzytajWynik(const XmlNode& odpowiedz) {
    const XmlNode w = Dziecko(odpowiedz, QStringLiteral("wynik"));
    return {Tekst(w, QStringLiteral("major")), Tekst(w, QStringLiteral("minor")),
            Tekst(w, QStringLiteral("komunikat"))};
}

IdentyfikatorOIDMT CzytajOid(const XmlNode& w) {
    return {Tekst(w, QStringLiteral("extension")), Tekst(w, QStringLiteral("root"))};
}

WynikWeryfikacjiZbioruRegulMT CzytajZbiorRegul(const XmlNode& w) {
    WynikWeryfikacjiZbioruRegulMT z;
    if (w.IsNull())
        return z;
    z.wynikWeryfikacji = Pozycja(KodWynikuWeryfikacjiEnumMT(), Tekst(w, QStringLiteral("wynikWeryfikacji")));
    z.identyfikatorZbioruRegul = Tekst(w, QStringLiteral("identyfikatorZbioruRegul"));
    for (const XmlNode& r : Dzieci(w, QStringLiteral("wynikWeryfikacjiReguly")))
        z.wynikWeryfikacjiReguly.append(
            {Tekst(r, QStringLiteral("kodRegulyWeryfikacji")),
             Pozycja(KodWynikuWeryfikacjiEnumMT(), Tekst(r, QStringLiteral("wynikWeryfikacji"))),
             Tekst(r, QStringLiteral("opisProblemu")), Tekst(r, QStringLiteral("miejsceWystapieniaBledu"))});
    return z;
}

WeryfikowanaReceptaMT CzytajWeryfikowana(const XmlNode& w) {
    WeryfikowanaReceptaMT v;
    v.numerReceptyWPakiecie =
        Liczba(w, QStringLiteral("numerReceptyWPakiecie"), &v.numerReceptyWPakiecieSpecified);
    v.kluczRecepty = Tekst(w, QStringLiteral("kluczRecepty"));
    v.wynikWeryfikacjiZbioruRegul =
        CzytajZbiorRegul(Dziecko(w, QStringLiteral("wynikWeryfikacjiZbioruRegul")));
    return v;
}

QStringList ZPrefiksem(const char* prefiks, std::initializer_list<const char*> nazwy) {
    QStringList wynik;
    for (const char* n : nazwy)
        wynik << QLatin1String(prefiks) + QLatin1String(n);
    return wynik;
}

QString Wielka(const QString& operacja) {
    return operacja.left(1).toUpper() + operacja.mid(1);
}

// The wire form of a date-time criterion: UTC with the offset written "+00:00".
QString DataIso(const QDateTime& data) {
    return data.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("+00:00");
}

} // namespace

TP1Usluga Usluga() {
    TP1Usluga u{kSciezka, kWs, kMt};
    u.PrzestrzenKontekstu = kKontekst;
    u.PrefiksKontekstu = kPrefiksKontekstu;
    return u;
}

const QList<Operacja>& Operacje() {
    static const QList<Operacja> operacje = {
        {"zapisRealizacjiReceptyFarmaceutycznej", false},
        {"zapisRealizacjiRecepty", false},
        {"zapisPakietuRecept", true},
        {"zapisPakietuRealizacjiRecept", false},
        {"zapisDokumentuAnulowaniaReceptyFarmaceutycznej", false},
        {"zapisDokumentuAnulowaniaRecepty", true},
        {"zablokowanieRecepty", false},
        {"wyszukanieDokumentowRealizacjiRecept", false},
        {"wyszukanieReceptWystawiajacego", true},
        {"wyszukanieReceptUslugobiorcy", false},
        {"wyszukanieReceptUslugobiorcyDoKonsultacji", false},
        {"odczytReceptyDoKonsultacji", false},
        {"wyszukanieRealizacjiReceptDoKonsultacji", false},
        {"wyszukanieDokumentowAnulowaniaRecept", false},
        {"weryfikacjaPakietuRecept", false},
        {"rezygnacjaZRealizacjiReceptyNaLekRecepturowy", false},
        {"przyjecieDoRealizacjiReceptyNaLekRecepturowy", false},
        {"odczytReceptyDoRealizacji", false},
        {"odczytPakietuReceptDoRealizacji", false},
        {"odczytRecepty", false},
        {"odczytPakietuRecept", true},
        {"odczytDokumentuRealizacjiRecepty", false},
        {"odczytDokumentuAnulowaniaRecepty", false},
        {"odczytDanychDostepowychPakietuRecept", true},
        {"odblokowanieRecepty", false},
        {"zapisKorektyDokumentuRealizacjiRecepty", false},
        {"odczytKluczyReceptUslugobiorcy", false},
        {"rozszerzoneWyszukiwanieReceptUslugobiorcy", true},
    };
    return operacje;
}

QString ElementZadania(const QString& operacja) {
    return Wielka(operacja) + QStringLiteral("Request");
}

QString ElementOdpowiedzi(const QString& operacja) {
    return Wielka(operacja) + QStringLiteral("Response");
}

QString Akcja(const QString& operacja) {
    return QStringLiteral("urn:") + operacja;
}

const QStringList& StatusReceptyEnumMT() {
    static const QStringList w = {QStringLiteral("WYSTAWIONA"), QStringLiteral("ZABLOKOWANA"),
                                  QStringLiteral("ZREALIZOWANA"), QStringLiteral("CZESCIOWO_ZREALIZOWANA"),
                                  QStringLiteral("ANULOWANA")};
    return w;
}

const QStringList& PrzyczynaZablokowaniaReceptyEnumMT() {
    static const QStringList w = {QStringLiteral("W_REALIZACJI"),
                                  QStringLiteral("WYDANIE_ZAGRAZA_ZYCIU_LUB_ZDROWIU"),
                                  QStringLiteral("PRODUKT_MOZE_ZOSTAC_UZYTY_W_CELU_POZAMEDYCZNYNM"),
                                  QStringLiteral("ZMIANA_SKLADU_LEKU_RECEPTUROWEGO"),
                                  QStringLiteral("PRZETERMINOWANIE_LEKU"),
                                  QStringLiteral("WIEK_OSOBY_DLA_KTOREJ_JEST_WYSTAWIONA_RECEPTA")};
    return w;
}

const QStringList& RodzajLekuEnumMT() {
    static const QStringList w = {QStringLiteral("GOTOWY"), QStringLiteral("RECEPTUROWY"),
                                  QStringLiteral("SSSPZ"), QStringLiteral("WYROB_MEDYCZNY")};
    return w;
}

const QStringList& KodWynikuWeryfikacjiEnumMT() {
    static const QStringList w =
        ZPrefiksem("urn:csioz:p1:erecepta:kodWynikuWeryfikacji:", {"pozytywny", "blad", "ostrzezenie"});
    return w;
}

const QStringList& RodzajRealizacjiEnumMT() {
    static const QStringList w = {QStringLiteral("CZESCIOWA"), QStringLiteral("WYCOFUJACA"),
                                  QStringLiteral("ZAMYKAJACA")};
    return w;
}

const QStringList& StatusDokumentuRealizacjiReceptyEnumMT() {
    static const QStringList w = {QStringLiteral("OBOWIAZUJACY"), QStringLiteral("SKORYGOWANY")};
    return w;
}

const QStringList& KierunekSortowaniaEnumMT() {
    static const QStringList w = {QStringLiteral("ROSNACO"), QStringLiteral("MALEJACO")};
    return w;
}

const QStringList& KodBleduMajorMT() {
    static const QStringList w =
        ZPrefiksem("urn:csioz:p1:erecepta:kodBleduMajor:",
                   {"bladPodpisuKomunikatu", "kontoZablokowane", "niepoprawnyKomunikat",
                    "bladUwierzytelnienia", "bladAutoryzacji", "bladWewnetrzny", "bladPodpisuKomunikatuWSS",
                    "bladUwierzytelnieniaWSS", "przekroczonyCzas"});
    return w;
}

const QStringList& KodBleduMinorMT() {
    static const QStringList w =
        ZPrefiksem("urn:csioz:p1:erecepta:kodBleduMinor:",
                   {"certyfikatNiewazny", "brakCertyfikatu", "bladKontekstu", "brakUprawnienPodmiotu",
                    "brakUprawnienPracownikaMedycznego", "bladZapisu", "kontoPodmiotuTymczasowoZablokowane",
                    "kontoPracownikaMedycznegoTymczasowoZablokowane"});
    return w;
}

int Pozycja(const QStringList& wartosci, const QString& wartosc) {
    return int(wartosci.indexOf(wartosc.trimmed()));
}

ZapisPakietuReceptResponse CzytajZapisPakietuRecept(const XmlNode& odpowiedz) {
    ZapisPakietuReceptResponse r;
    r.wynik = CzytajWynik(odpowiedz);
    const XmlNode p = Dziecko(odpowiedz, QStringLiteral("potwierdzenieOperacjiZapisu"));
    if (p.IsNull())
        return r;
    r.potwierdzenieOperacjiZapisuSpecified = true;
    r.idZadania = Tekst(p, QStringLiteral("idZadania"));
    const XmlNode z = Dziecko(p, QStringLiteral("wynikZapisuPakietuRecept"));
    if (z.IsNull())
        return r;
    r.wynikZapisuPakietuReceptSpecified = true;
    r.kluczPakietuRecept = Tekst(z, QStringLiteral("kluczPakietuRecept"));
    r.kodPakietuRecept = Tekst(z, QStringLiteral("kodPakietuRecept"));
    for (const XmlNode& v : Elementy(z, QStringLiteral("wynikWeryfikacji")))
        r.wynikWeryfikacji.append(CzytajWeryfikowana(v));
    return r;
}

OdczytPakietuReceptResponse CzytajOdczytPakietuRecept(const XmlNode& odpowiedz) {
    OdczytPakietuReceptResponse r;
    r.wynik = CzytajWynik(odpowiedz);
    for (const XmlNode& e : Elementy(odpowiedz, QStringLiteral("pakietReceptIWynikowWeryfikacji"))) {
        ReceptaIWynikWeryfikacjiMT p;
        p.statusRecepty = Pozycja(StatusReceptyEnumMT(), Tekst(e, QStringLiteral("statusRecepty")));
        p.przyczynaZablokowaniaRecepty = Pozycja(PrzyczynaZablokowaniaReceptyEnumMT(),
                                                 Tekst(e, QStringLiteral("przyczynaZablokowaniaRecepty")));
        p.weryfikowanyDokument = CzytajWeryfikowana(Dziecko(e, QStringLiteral("weryfikowanyDokument")));
        p.identyfikatorDokumentuWPakiecie =
            Liczba(Dziecko(e, QStringLiteral("recepta")), QStringLiteral("identyfikatorDokumentuWPakiecie"));
        r.pakietReceptIWynikowWeryfikacji.append(p);
    }
    return r;
}

ZapisDokumentuAnulowaniaReceptyResponse CzytajZapisDokumentuAnulowaniaRecepty(const XmlNode& odpowiedz) {
    ZapisDokumentuAnulowaniaReceptyResponse r;
    r.wynik = CzytajWynik(odpowiedz);
    const XmlNode w = Dziecko(odpowiedz, QStringLiteral("wynikiWeryfikacjiDokumentuAnulowania"));
    if (!w.IsNull()) {
        r.wynikiWeryfikacjiDokumentuAnulowaniaSpecified = true;
        r.wynikWeryfikacjiZbioruRegul =
            CzytajZbiorRegul(Dziecko(w, QStringLiteral("wynikWeryfikacjiZbioruRegul")));
    }
    return r;
}

WyszukanieReceptWystawiajacegoResponse CzytajWyszukanieReceptWystawiajacego(const XmlNode& odpowiedz) {
    WyszukanieReceptWystawiajacegoResponse r;
    r.wynik = CzytajWynik(odpowiedz);
    for (const XmlNode& e : Elementy(odpowiedz, QStringLiteral("wynikiWyszukiwaniaRecept")))
        r.wynikiWyszukiwaniaRecept.append(
            {Tekst(e, QStringLiteral("kluczRecepty")), Tekst(e, QStringLiteral("kluczPakietu")),
             Data(e, QStringLiteral("dataWystawieniaRecepty")),
             CzytajOid(Dziecko(e, QStringLiteral("numerRecepty"))),
             Pozycja(StatusReceptyEnumMT(), Tekst(e, QStringLiteral("statusRecepty")))});
    return r;
}

OdczytDanychDostepowychPakietuReceptResponse
CzytajOdczytDanychDostepowychPakietuRecept(const XmlNode& odpowiedz) {
    OdczytDanychDostepowychPakietuReceptResponse r;
    r.wynik = CzytajWynik(odpowiedz);
    const XmlNode k = Dziecko(odpowiedz, QStringLiteral("kodIKluczePakietuIRecept"));
    if (k.IsNull())
        return r;
    r.kodIKluczePakietuIReceptSpecified = true;
    for (const XmlNode& e : Elementy(k, QStringLiteral("kluczeINumeryRecept")))
        r.kluczeINumeryRecept.append({Tekst(e, QStringLiteral("kluczRecepty")),
                                      CzytajOid(Dziecko(e, QStringLiteral("numerRecepty")))});
    const XmlNode p = Dziecko(k, QStringLiteral("kluczIKodPakietuRecept"));
    r.kluczPakietuRecept = Tekst(p, QStringLiteral("kluczPakietuRecept"));
    r.kodPakietuRecept = Tekst(p, QStringLiteral("kodPakietuRecept"));
    return r;
}

RozszerzoneWyszukiwanieReceptUslugobiorcyResponse
CzytajRozszerzoneWyszukiwanieReceptUslugobiorcy(const XmlNode& odpowiedz) {
    RozszerzoneWyszukiwanieReceptUslugobiorcyResponse r;
    r.wynik = CzytajWynik(odpowiedz);
    const XmlNode w = Dziecko(odpowiedz, QStringLiteral("wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy"));
    if (w.IsNull())
        return r;
    r.wynikiSpecified = true;
    r.liczbaDokumentow = Liczba(w, QStringLiteral("liczbaDokumentow"), &r.liczbaDokumentowSpecified);
    for (const XmlNode& e : Dzieci(w, QStringLiteral("wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy"))) {
        WynikRozszerzonegoWyszukiwaniaReceptUslugobiorcyMT x;
        x.dataWystawieniaRecepty = Data(e, QStringLiteral("dataWystawieniaRecepty"));
        x.dataRealizacjiOd = Data(e, QStringLiteral("dataRealizacjiOd"));
        x.dataRealizacjiDo = Data(e, QStringLiteral("dataRealizacjiDo"));
        const double ilosc = Dziesietna(e, QStringLiteral("iloscLeku"), x.iloscLekuSpecified);
        if (x.iloscLekuSpecified)
            x.iloscLeku = ilosc;
        x.kluczRecepty = Tekst(e, QStringLiteral("kluczRecepty"));
        x.nazwaPrzepisanegoLeku = Tekst(e, QStringLiteral("nazwaPrzepisanegoLeku"));
        x.numerRecepty = CzytajOid(Dziecko(e, QStringLiteral("numerRecepty")));
        x.rodzajLeku = Pozycja(RodzajLekuEnumMT(), Tekst(e, QStringLiteral("rodzajLeku")));
        x.statusMozliwosciRealizacjiRecepty =
            Tekst(e, QStringLiteral("statusMozliwosciRealizacjiRecepty")) == u"true";
        x.statusRecepty = Pozycja(StatusReceptyEnumMT(), Tekst(e, QStringLiteral("statusRecepty")));
        x.wielkoscOpakowania = Tekst(e, QStringLiteral("wielkoscOpakowania"));
        x.poziomOdplatnosciRecepty = Tekst(e, QStringLiteral("poziomOdplatnosciRecepty"));
        for (const XmlNode& d : Dzieci(e, QStringLiteral("daneDokumentuRealizacjiRecepty"))) {
            DaneDokumentuRealizacjiReceptyMT dr;
            dr.dataWystawieniaDokumentuRealizacji =
                Data(d, QStringLiteral("dataWystawieniaDokumentuRealizacji"));
            const double wydano = Dziesietna(d, QStringLiteral("iloscLeku"), dr.iloscLekuSpecified);
            if (dr.iloscLekuSpecified)
                dr.iloscLeku = wydano;
            dr.nazwaWydanegoLeku = Tekst(d, QStringLiteral("nazwaWydanegoLeku"));
            dr.wielkoscOpakowania = Tekst(d, QStringLiteral("wielkoscOpakowania"));
            x.daneDokumentuRealizacjiRecepty.append(dr);
        }
        r.wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy.append(x);
    }
    return r;
}

bool CzytajBledyOperacji(const QString& detail, BladMT& blad) {
    if (detail.trimmed().isEmpty())
        return false;
    XmlDocument dokument;
    try {
        // The detail may hold more than one element; a wrapper makes it one document.
        dokument = XmlDocument::Parse(QByteArrayLiteral("<detail>") + detail.toUtf8() +
                                      QByteArrayLiteral("</detail>"));
    } catch (const EKvnError&) {
        try {
            dokument = XmlDocument::Parse(detail.toUtf8());
        } catch (const EKvnError&) {
            return false;
        }
    }
    const XmlNode korzen = dokument.Root();
    const XmlNode bledy = korzen.LocalName() == u"bledyOperacji"
                              ? korzen
                              : korzen.FindDescendant(QStringLiteral("bledyOperacji"));
    if (bledy.IsNull())
        return false;
    const XmlNode b = Dziecko(bledy, QStringLiteral("blad"));
    blad.major = Tekst(b, QStringLiteral("kodBleduMajor"));
    blad.minor = Tekst(b, QStringLiteral("kodBleduMinor"));
    blad.opis = Tekst(b, QStringLiteral("opis"));
    blad.kodBleduMajor = Pozycja(KodBleduMajorMT(), blad.major);
    blad.kodBleduMinor = Pozycja(KodBleduMinorMT(), blad.minor);
    return true;
}

void Tresc(const TP1Wywolanie& w, const QString& operacja, const Dane& d, XmlNode body) {
    const QString ws = w.Przestrzen(kWs);
    const QString mt = w.Przestrzen(kMt);
    const QString wspolne = w.Przestrzen(kWspolne);
    const QString nazwa = QStringLiteral("v20:") + ElementZadania(operacja);
    // <outer><v202:outer>text</v202:outer></outer>: the wrapper in no namespace.
    const auto owiniety = [&](XmlNode rodzic, const QString& element, const QString& tekst) {
        rodzic.AddElement(element, {}).AddElement(QStringLiteral("v202:") + element, mt).SetText(tekst);
    };
    const auto oid = [&](XmlNode rodzic, const QString& element, const QString& ext, const QString& root) {
        XmlNode n = rodzic.AddElement(QStringLiteral("v202:") + element, mt);
        n.AddElement(QStringLiteral("extension"), wspolne).SetText(ext);
        n.AddElement(QStringLiteral("root"), wspolne).SetText(root);
    };
    if (operacja == u"zapisPakietuRecept") {
        XmlNode pakiet = body.AddElement(nazwa, ws).AddElement(QStringLiteral("pakietRecept"), {});
        if (!d.IdZadania.isEmpty()) {
            pakiet.AddElement(QStringLiteral("v202:identyfikatorZadania"), mt)
                .SetAttribute(QStringLiteral("idZadania"), d.IdZadania);
            return;
        }
        XmlNode recepty = pakiet.AddElement(QStringLiteral("v202:recepty"), mt);
        for (const PozycjaPakietu& p : d.Recepty) {
            XmlNode r = recepty.AddElement(QStringLiteral("v202:recepta"), mt);
            r.AddElement(QStringLiteral("v202:identyfikatorDokumentuWPakiecie"), mt)
                .SetText(QString::number(p.lp));
            r.AddElement(QStringLiteral("v202:tresc"), mt).SetText(p.tresc);
        }
    } else if (operacja == u"odczytPakietuRecept") {
        owiniety(body.AddElement(nazwa, ws), QStringLiteral("kluczPakietuRecept"), d.KluczPakietu.trimmed());
    } else if (operacja == u"zapisDokumentuAnulowaniaRecepty") {
        XmlNode r = body.AddElement(nazwa, ws);
        owiniety(r, QStringLiteral("kluczRecepty"), d.KluczRecepty.trimmed());
        r.AddElement(QStringLiteral("dokumentAnulowaniaRecepty"), {})
            .AddElement(QStringLiteral("v202:tresc"), mt)
            .SetText(QString::fromLatin1(d.PodpisaneAnulowanie.toBase64()));
    } else if (operacja == u"wyszukanieReceptWystawiajacego") {
        XmlNode k = body.AddElement(nazwa, ws).AddElement(QStringLiteral("kryteriaWyszukiwaniaRecept"), {});
        oid(k, QStringLiteral("numerRecepty"), d.NumerExtension, d.NumerRoot);
    } else if (operacja == u"odczytDanychDostepowychPakietuRecept") {
        owiniety(body.AddElement(nazwa, ws), QStringLiteral("kluczRecepty"), d.KluczRecepty);
    } else if (operacja == u"rozszerzoneWyszukiwanieReceptUslugobiorcy") {
        const KryteriaWyszukiwania& k = d.Kryteria;
        XmlNode r = body.AddElement(nazwa, ws).AddElement(
            QStringLiteral("rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy"), {});
        if (k.DataDo.isValid())
            r.AddElement(QStringLiteral("v202:dataWystawieniaReceptyDo"), mt).SetText(DataIso(k.DataDo));
        if (k.DataOd.isValid())
            r.AddElement(QStringLiteral("v202:dataWystawieniaReceptyOd"), mt).SetText(DataIso(k.DataOd));
        oid(r, QStringLiteral("idUslugobiorcy"), k.PacjentExtension, k.PacjentRoot);
        if (!k.nazwaLeku.isEmpty())
            r.AddElement(QStringLiteral("v202:nazwaLeku"), mt).SetText(k.nazwaLeku);
        if (k.Status >= 0 && k.Status < StatusReceptyEnumMT().size())
            r.AddElement(QStringLiteral("v202:statusRecepty"), mt)
                .SetText(StatusReceptyEnumMT().at(k.Status));
        XmlNode s = r.AddElement(QStringLiteral("v202:parametryStronicowania"), mt);
        s.AddElement(QStringLiteral("rozmiarStrony"), wspolne).SetText(QString::number(k.rozmiarStrony));
        s.AddElement(QStringLiteral("numerStrony"), wspolne).SetText(QString::number(k.nrStrony));
        s.AddElement(QStringLiteral("kierunekSortowania"), wspolne).SetText(KierunekSortowaniaEnumMT().at(0));
        s.AddElement(QStringLiteral("czyPodacLiczbeRek"), wspolne).SetText(QStringLiteral("true"));
    }
}

} // namespace ObslugaReceptyWS
