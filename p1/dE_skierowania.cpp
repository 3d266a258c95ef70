#include "p1/dE_skierowania.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncText.h"
#include "orders/data/dZlecenia.h"
#include "p1/ObslugaSkierowania.h"
#include "p1/P1Nadawca.h"
#include "p1/P1Wywolanie.h"
#include "p1/P1_AnulowanieSkierowania.h"
#include "p1/P1_Firma.h"
#include "p1/P1_LekarzPiel.h"
#include "p1/P1_Pacjent.h"
#include "p1/P1_SkierDiagZab.h"
#include "p1/P1_SkierDoSzpitala.h"
#include "p1/P1_SkierSpecjalistyka.h"
#include "p1/P1_Zlecenie.h"
#include "p1/P1_zaklad.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"
#include "platform/net/SoapResponse.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "signing/dXMLSecure.h"
#include "signing/gPodpisXML.h"

#include <QDateTime>
#include <QScopeGuard>

namespace {

const QString kRootLekarza = QStringLiteral("2.16.840.1.113883.3.4424.1.6.2");
const QString kRootPielegniarki = QStringLiteral("2.16.840.1.113883.3.4424.1.6.3");

using P1Odpowiedz::Dziecko;

// A value typed as a wrapper of one element of its own name ("kluczSkierowania" holding
// "kluczSkierowania"), or the text itself where the wrapper is left out.
QString Wartosc(const XmlNode& w, const QString& nazwa) {
    const XmlNode n = Dziecko(w, nazwa);
    if (n.IsNull())
        return {};
    const XmlNode wewnatrz = Dziecko(n, nazwa);
    return (wewnatrz.IsNull() ? n.Text() : wewnatrz.Text()).trimmed();
}

// The operation's answer element in the Body.
XmlNode Odpowiedz(const TP1Wywolanie& w) {
    const XmlNode body = w.Odpowiedz().Body();
    return body.IsNull() ? XmlNode() : body.FirstChildElement();
}

} // namespace

TdmE_skierowania::TdmE_skierowania(QObject* owner)
    : QObject(owner), m_wywolanie(std::make_unique<TP1Wywolanie>(ObslugaSkierowania::Usluga())) {}

TdmE_skierowania::~TdmE_skierowania() = default;

QString TdmE_skierowania::OpisStatusuSkierowania(const QString& AStatus) {
    for (const char* s : {"WYSTAWIONE", "U_REALIZATORA", "ZREALIZOWANE", "ANULOWANE"})
        if (AStatus == QLatin1String(s))
            return QString::fromLatin1(s);
    return AStatus;
}

QString TdmE_skierowania::SymbolOsoby(int AOsoba) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q, {QStringLiteral("SELECT symbol FROM Osoby"), QStringLiteral("WHERE klucz = :klucz")},
                    {AOsoba});
    return q->IsEmpty() ? QString() : q->Fields(0).AsString().trimmed();
}

QString TdmE_skierowania::OpisAutoraKomentarza(const QString& ARoot, const QString& AExtension) {
    if (ARoot == kRootLekarza)
        return QStringLiteral("lek. ") + AExtension;
    if (ARoot == kRootPielegniarki)
        return QStringLiteral("piel./poł. ") + AExtension;
    return AExtension;
}

// --- Preparing -----------------------------------------------------------------------------------------

void TdmE_skierowania::PobierzDaneP1(bool ABezPacjenta, bool ADowolnyPrac) {
    if (!m_nadawca.Zaladowany())
        m_nadawca.Wczytaj(*m_wywolanie, ADowolnyPrac);
    if (ABezPacjenta)
        return;
    if (dmPacjenci == nullptr || dmPacjenci->Pacjenci() == nullptr)
        throw EKvnError(QStringLiteral("Brak danych pacjenta skierowania"));
    auto pacjent =
        std::make_unique<TP1_Pacjent>(*dmPacjenci->Pacjenci(), dmPacjenci->PacjenciMemo(), nullptr);
    pacjent->WywalBledy();
    m_pacjent = std::move(pacjent);
}

void TdmE_skierowania::ZwolnijDaneP1() {
    m_pacjent.reset();
}

void TdmE_skierowania::WyczyscStan() {
    m_wywolanie->WyczyscStan();
    PrzepiszStan();
}

void TdmE_skierowania::PrzepiszStan() {
    const TP1Wywolanie& w = *m_wywolanie;
    Blad = w.Blad;
    OstatniBlad = w.OstatniBlad;
    Ostrzezenie = w.Ostrzezenie;
    Response = w.Response;
    Bledy = w.Blad ? w.BledySkierowania : QStringList();
    Ostrzezenia = w.Blad ? QStringList() : w.BledySkierowania;
}

bool TdmE_skierowania::Wywolaj(const QString& AOperacja, const ObslugaSkierowania::Dane& ADane) {
    try {
        m_wywolanie->Wywolaj(AOperacja, [&](XmlNode body) {
            ObslugaSkierowania::Tresc(*m_wywolanie, AOperacja, ADane, body);
        });
    } catch (...) {
        PrzepiszStan();
        throw;
    }
    const bool sukces = m_wywolanie->SprawdzWynik(Dziecko(Odpowiedz(*m_wywolanie), QStringLiteral("wynik")));
    PrzepiszStan();
    return sukces;
}

// --- Issuing -------------------------------------------------------------------------------------------

void TdmE_skierowania::NoweDaneDokumentu() {
    if (dmZlecenia == nullptr || dmZlecenia->Zlecenia() == nullptr)
        throw EKvnError(QStringLiteral("Brak zlecenia skierowania"));
    m_zlecenie.reset();
    m_zlecenie = std::make_unique<TP1_Zlecenie>(*dmZlecenia->Zlecenia(), DaneRozpoznania);
    WyczyscStan();
    PobierzDaneP1(false, false);
}

QString TdmE_skierowania::Utworz(Rodzaj ARodzaj) {
    NoweDaneDokumentu();
    const auto zwolnij = qScopeGuard([this] { ZwolnijDaneP1(); });
    m_zlecenie->WywalBledy();
    std::unique_ptr<TP1_DokumentSkierowania> dokument;
    switch (ARodzaj) {
    case Rodzaj::Specjalistyka:
        dokument = std::make_unique<TP1_SkierSpecjalistyka>(Skierowanie, *m_nadawca.Firma, *m_zlecenie);
        break;
    case Rodzaj::Badanie:
        dokument = std::make_unique<TP1_SkierDiagZab>(Skierowanie, *m_nadawca.Firma, *m_zlecenie,
                                                      TP1_SkierDiagZab::kTytulBadanie);
        break;
    case Rodzaj::Zabieg:
        dokument = std::make_unique<TP1_SkierDiagZab>(Skierowanie, *m_nadawca.Firma, *m_zlecenie,
                                                      TP1_SkierDiagZab::kTytulZabieg);
        break;
    case Rodzaj::Szpital:
        dokument = std::make_unique<TP1_SkierDoSzpitala>(Skierowanie, *m_nadawca.Firma, *m_zlecenie);
        break;
    }
    dokument->Wypelnij({*m_nadawca.Firma, *m_nadawca.Zaklad, *m_nadawca.Lekarz, *m_pacjent});
    IdentyfikatorP1 = m_nadawca.Firma->Id_podmiot;
    NumerSkierowania = m_zlecenie->NrSkierowania;
    return QString::fromUtf8(dokument->Tekst());
}

QString TdmE_skierowania::UtworzSkierSpecjalistyka() {
    return Utworz(Rodzaj::Specjalistyka);
}

QString TdmE_skierowania::UtworzSkierDiagZab(const QString& ARodzaj) {
    return Utworz(ARodzaj == u"DGN" ? Rodzaj::Badanie : Rodzaj::Zabieg);
}

QString TdmE_skierowania::UtworzSkierDoSzpitala() {
    return Utworz(Rodzaj::Szpital);
}

QByteArray TdmE_skierowania::Podpisz(const QByteArray& ADokument, bool AAnulowanie) {
    m_wywolanie->ZapiszSlad(
        AAnulowanie ? QStringLiteral("Anulowanie.xml") : QStringLiteral("Skierowanie.xml"), ADokument);
    return AAnulowanie ? PodpiszDokumentP1(ADokument, QStringLiteral("Anulowanie skierowania do podpisu"),
                                           QStringLiteral("Brak/błąd podpisu"))
                       : PodpiszDokumentP1(ADokument, QStringLiteral("Skierowanie do podpisu"),
                                           QStringLiteral("Brak/błąd podpisu: "), true);
}

bool TdmE_skierowania::ZapisSkierowania(const QString& ADokument, QString& AIdZadania, bool& AZakonczone) {
    // The builder has loaded the parties; a module that built nothing still sends its context.
    PobierzDaneP1(true, false);
    TP1CertyfikatOperacji certyfikat;
    ObslugaSkierowania::Dane d;
    d.PodpisaneSkierowanie = Podpisz(ADokument.toUtf8(), false);
    d.IdZadania = AIdZadania;
    WyczyscStan();
    Status.clear();
    AZakonczone = false;
    const bool sukces = Wywolaj(QStringLiteral("zapisDokumentuSkierowania"), d);
    const XmlNode potwierdzenie =
        Dziecko(Odpowiedz(*m_wywolanie), QStringLiteral("potwierdzenieOperacjiZapisu"));
    const XmlNode zapis = Dziecko(potwierdzenie, QStringLiteral("wynikZapisuSkierowania"));
    if (sukces) {
        // The service's types make the task identifier an attribute; an element is read as well.
        const XmlNode zadanie = Dziecko(potwierdzenie, QStringLiteral("identyfikatorZadania"));
        AIdZadania = zadanie.IsNull() ? QString()
                     : zadanie.HasAttribute(QStringLiteral("idZadania"))
                         ? zadanie.Attribute(QStringLiteral("idZadania")).trimmed()
                         : Wartosc(zadanie, QStringLiteral("idZadania"));
        Klucz = Wartosc(zapis, QStringLiteral("kluczSkierowania"));
        KodDostepu = Wartosc(zapis, QStringLiteral("kodSkierowania"));
        AZakonczone = AIdZadania.isEmpty() && !Klucz.isEmpty();
        if (AZakonczone)
            Status = QStringLiteral("WYSTAWIONE");
    }
    m_wywolanie->CzytajWeryfikacje(Dziecko(zapis, QStringLiteral("wynikWeryfikacjiZbioruRegul")));
    PrzepiszStan();
    return AZakonczone;
}

ObslugaSkierowania::Dane TdmE_skierowania::NumerWlasnegoSkierowania(bool ASprawdzTelefon) {
    WyczyscStan();
    Komentarze.clear();
    if (dmZlecenia == nullptr || dmZlecenia->Zlecenia() == nullptr)
        throw EKvnError(QStringLiteral("Brak zlecenia skierowania"));
    PobierzDaneP1(false, !ASprawdzTelefon);
    ZwolnijDaneP1();
    ObslugaSkierowania::Dane d;
    d.PodmiotOid = m_nadawca.Firma->Id_podmiot;
    d.NumerSkierowania = TP1_Zlecenie::NumerSkierowaniaZKlucza(
        dmZlecenia->Zlecenia()->FieldByName(QStringLiteral("KLUCZ")).AsLargeInt());
    return d;
}

bool TdmE_skierowania::OdczytDanychSkierowania() {
    const ObslugaSkierowania::Dane d = NumerWlasnegoSkierowania(true);
    if (!Wywolaj(QStringLiteral("odczytDanychDostepowychSkierowania"), d))
        return false;
    const XmlNode dane = Dziecko(Odpowiedz(*m_wywolanie), QStringLiteral("daneDostepoweSkierowania"));
    Klucz = Wartosc(dane, QStringLiteral("kluczSkierowania"));
    KodDostepu = Wartosc(dane, QStringLiteral("kodSkierowania"));
    return !Klucz.isEmpty() && !KodDostepu.isEmpty();
}

bool TdmE_skierowania::OdczytDokumentuSkierowania() {
    const ObslugaSkierowania::Dane d = NumerWlasnegoSkierowania(false);
    if (!Wywolaj(QStringLiteral("odczytDokumentuSkierowania"), d))
        return false;
    const XmlNode rekord =
        Dziecko(Odpowiedz(*m_wywolanie), QStringLiteral("skierowanieIWynikWeryfikacjiDoOdczytu"));
    if (!rekord.IsNull()) {
        Status =
            OpisStatusuSkierowania(Dziecko(rekord, QStringLiteral("statusSkierowania")).Text().trimmed());
        CzytajKomentarze(rekord);
        m_wywolanie->CzytajWeryfikacje(Dziecko(rekord, QStringLiteral("wynikWeryfikacjiSkierowania")));
        PrzepiszStan();
    }
    return true;
}

QString TdmE_skierowania::UtworzAnulowanieSkierowania(QString& ARoot, QString& AExtension) {
    NoweDaneDokumentu();
    const auto zwolnij = qScopeGuard([this] { ZwolnijDaneP1(); });
    TP1_AnulowanieSkierowania dokument(Anulowanie, *m_nadawca.Firma, *m_zlecenie);
    dokument.Wypelnij({*m_nadawca.Firma, *m_nadawca.Zaklad, *m_nadawca.Lekarz, *m_pacjent}, ARoot,
                      AExtension);
    m_anulowaneRoot = ARoot;
    m_anulowaneExt = AExtension;
    return QString::fromUtf8(dokument.Tekst());
}

bool TdmE_skierowania::AnulowanieSkierowania(const QString& ADokument) {
    PobierzDaneP1(true, false);
    TP1CertyfikatOperacji certyfikat;
    ObslugaSkierowania::Dane d;
    d.PodpisaneAnulowanie = Podpisz(ADokument.toUtf8(), true);
    d.AnulowaneRoot = m_anulowaneRoot;
    d.AnulowaneExt = m_anulowaneExt;
    WyczyscStan();
    if (Wywolaj(QStringLiteral("zapisDokumentuAnulowaniaSkierowania"), d))
        Status = QStringLiteral("ANULOWANE");
    m_wywolanie->CzytajWeryfikacje(
        Dziecko(Odpowiedz(*m_wywolanie), QStringLiteral("wynikWeryfikacjiZbioruRegulDokumentuAnulowania")));
    PrzepiszStan();
    return true;
}

// --- Realising -----------------------------------------------------------------------------------------

void TdmE_skierowania::CzytajKomentarze(const XmlNode& ARekord) {
    // The list "komentarze" holds items of the same name; an item is the one with a text.
    QList<XmlNode> komentarze;
    for (XmlNode n = ARekord.FirstChildElement(); n; n = n.NextSiblingElement()) {
        if (n.LocalName() != QStringLiteral("komentarze"))
            continue;
        if (!Dziecko(n, QStringLiteral("trescKomentarza")).IsNull() ||
            !Dziecko(n, QStringLiteral("dataWprowadzeniaDoSystemu")).IsNull()) {
            komentarze << n;
            continue;
        }
        for (XmlNode k = n.FirstChildElement(); k; k = k.NextSiblingElement())
            if (k.LocalName() == QStringLiteral("komentarze"))
                komentarze << k;
    }
    QStringList linie;
    QString format = DisplayDateTimeFormat();
    if (format.isEmpty())
        format = QStringLiteral("yyyy-mm-dd hh:nn");
    for (const XmlNode& k : komentarze) {
        if (!linie.isEmpty())
            linie << QString() << QStringLiteral("...") << QString();
        const XmlNode autor = Dziecko(k, QStringLiteral("identyfikatorPracownikaPodmiotu"));
        const QString data = Dziecko(k, QStringLiteral("dataWprowadzeniaDoSystemu")).Text().trimmed();
        const QDateTime chwila = QDateTime::fromString(data, Qt::ISODate);
        linie << (chwila.isValid() ? KvnFormat::FormatDateTime(format, chwila) : data) +
                     QStringLiteral(" -> ") +
                     OpisAutoraKomentarza(Dziecko(autor, QStringLiteral("root")).Text().trimmed(),
                                          Dziecko(autor, QStringLiteral("extension")).Text().trimmed());
        linie << QString() << Wartosc(k, QStringLiteral("trescKomentarza"));
    }
    Komentarze = linie.join(QStringLiteral("\r\n"));
}

bool TdmE_skierowania::OdczytSkierowaniaDoRealizacji(const QString& AKlucz, const QString& AKod) {
    TP1CertyfikatOperacji certyfikat;
    Klucz = AKlucz.trimmed();
    KodDostepu = AKod.trimmed();
    // Each download starts without a document: one left from a previous download would show, and
    // could be accepted as, another patient's referral.
    DokumentSkierowania.clear();
    Skierowanie = XmlDocument();
    Status.clear();
    PobierzDaneP1(true, true);
    WyczyscStan();
    Komentarze.clear();
    ObslugaSkierowania::Dane d;
    d.Klucz = Klucz;
    d.Kod = KodDostepu;
    const bool sukces = Wywolaj(QStringLiteral("odczytDokumentuSkierowaniaDoRealizacji"), d);
    if (sukces) {
        const QByteArray dokument = m_wywolanie->DokumentZOdpowiedzi();
        if (dokument.trimmed().isEmpty()) {
            m_wywolanie->Blad = true;
            m_wywolanie->OstatniBlad = QStringLiteral("Platforma P1 nie przesłała dokumentu skierowania");
            m_wywolanie->BledySkierowania << m_wywolanie->OstatniBlad << QString();
        } else {
            Skierowanie = XmlDocument::Parse(dokument);
            DokumentSkierowania = dokument;
        }
    }
    m_wywolanie->ZapiszSlad(QStringLiteral("Skierowanie.xml"), DokumentSkierowania);
    const XmlNode rekord =
        Dziecko(Odpowiedz(*m_wywolanie), QStringLiteral("skierowanieIWynikWeryfikacjiDoRealizacji"));
    if (!m_wywolanie->Blad && !rekord.IsNull()) {
        Status =
            OpisStatusuSkierowania(Dziecko(rekord, QStringLiteral("statusSkierowania")).Text().trimmed());
        const QString klucz = Wartosc(rekord, QStringLiteral("kluczSkierowania"));
        if (!klucz.isEmpty())
            Klucz = klucz;
        CzytajKomentarze(rekord);
    }
    m_wywolanie->CzytajWeryfikacje(Dziecko(rekord, QStringLiteral("wynikWeryfikacjiSkierowania")));
    PrzepiszStan();
    return true;
}

bool TdmE_skierowania::OdmowaPrzyjeciaDoRealizacji(const QString& AKlucz, const QString& APrzyczyna) {
    TP1CertyfikatOperacji certyfikat;
    Klucz = AKlucz.trimmed();
    KodDostepu.clear();
    Komentarz = APrzyczyna;
    PobierzDaneP1(true, true);
    WyczyscStan();
    Komentarze.clear();
    ObslugaSkierowania::Dane d;
    d.Klucz = Klucz;
    d.Komentarz = Komentarz;
    Wywolaj(QStringLiteral("odmowaPrzyjeciaDoRealizacjiSkierowania"), d);
    return true;
}

bool TdmE_skierowania::PrzyjecieDoRealizacji(const QString& AKlucz, const QString& AKomentarz,
                                             bool ARefundacja, const QString& AKodyZak) {
    TP1CertyfikatOperacji certyfikat;
    Klucz = AKlucz.trimmed();
    KodDostepu.clear();
    Komentarz = AKomentarz;
    Refundacja = ARefundacja;
    PobierzDaneP1(true, true);
    // The realising unit's place of work stays with the module for its later calls.
    m_nadawca.Zaklad->KodyZakladu(AKodyZak, m_nadawca.Firma.get());
    m_wywolanie->Kontekst.MiejscePracyRoot = m_nadawca.Zaklad->Id_miejscepracy_root_skr;
    m_wywolanie->Kontekst.MiejscePracyExt = m_nadawca.Zaklad->Id_miejscepracy_ext_skr;
    WyczyscStan();
    Komentarze.clear();
    ObslugaSkierowania::Dane d;
    d.Klucz = Klucz;
    d.Komentarz = Komentarz;
    d.Refundacja = Refundacja;
    Wywolaj(QStringLiteral("przyjecieDoRealizacjiSkierowania"), d);
    return true;
}

bool TdmE_skierowania::Komunikat(const QString& AOperacja, const QString& ANrSkRoot, const QString& ANrSkExt,
                                 const QString& AKomentarz) {
    TP1CertyfikatOperacji certyfikat;
    Komentarz = AKomentarz;
    PobierzDaneP1(true, true);
    WyczyscStan();
    Komentarze.clear();
    ObslugaSkierowania::Dane d;
    d.RealizacjaRoot = ANrSkRoot;
    d.RealizacjaExt = ANrSkExt;
    d.Komentarz = Komentarz;
    Wywolaj(AOperacja, d);
    return true;
}

bool TdmE_skierowania::ZgloszenieBrakow(const QString& ANrSkRoot, const QString& ANrSkExt,
                                        const QString& ABraki) {
    return Komunikat(QStringLiteral("przekazanieInformacjiOBrakachDokumentacjiSkierowania"), ANrSkRoot,
                     ANrSkExt, ABraki);
}

bool TdmE_skierowania::RezygnacjaZRealizacji(const QString& ANrSkRoot, const QString& ANrSkExt,
                                             const QString& APrzyczyna) {
    return Komunikat(QStringLiteral("rezygnacjaZRealizacjiSkierowania"), ANrSkRoot, ANrSkExt, APrzyczyna);
}

bool TdmE_skierowania::ZakonczenieRealizacji(const QString& ANrSkRoot, const QString& ANrSkExt,
                                             const QString& AOpis, const QString& /*APlatnikTyp*/,
                                             const QString& /*APlatnikKod*/) {
    return Komunikat(QStringLiteral("zakonczenieRealizacjiSkierowania"), ANrSkRoot, ANrSkExt, AOpis);
}
