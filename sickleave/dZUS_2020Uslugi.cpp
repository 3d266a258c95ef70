#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/program/KvnServiceLimits.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/text/KvnFuncFiles.h"
#include "framework/text/KvnFuncXml.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/net/SoapClient.h"
#include "platform/os/KvnClock.h"
#include "sickleave/dZUS_2020.h"

#include <QtDebug>

using namespace zus_2020;

namespace {

const QString kSekcja = QStringLiteral("ZUS");
constexpr int kDomyslnyLimitCzasu = 60;
// Seconds without a result check after which ZUS has ended the session.
constexpr qint64 kCzasSesji = 1500;
const QString kBrakUstawien = QStringLiteral("Brak ustawień połączenia z systemem ZUS");

QDateTime Teraz() {
    return KvnClock::Instance().Now();
}

QString Data(const QDateTime& value) {
    return value.date().toString(QStringLiteral("yyyy-MM-dd"));
}

// The Rezultat a method judges: the response's own, or the one inside the out part.
template <class R> const docTypeRef_Rezultat* RezultatOdpowiedzi(const R& odpowiedz) {
    return odpowiedz.Rezultat.get();
}

const docTypeRef_Rezultat* RezultatOdpowiedzi(const pobierzSeriaNumerZlaResponse& odpowiedz) {
    return odpowiedz.out_ ? odpowiedz.out_->Rezultat.get() : nullptr;
}

// A session identifier in the folder would let its reader act as the doctor until it expires.
QByteArray Maska(const QByteArray& message) {
    return SoapClient::MaskElementTexts(message, {QStringLiteral("IdSesji"), QStringLiteral("idSesji")});
}

} // namespace

TdmZUS_2020::TdmZUS_2020(QObject* owner) : QObject(owner), m_klient(std::make_unique<SoapClient>()) {
    const TKvnProgram* program = TKvnProgram::Current();
    const TKvnParamList ustawienia = program != nullptr ? program->IniFile : TKvnParamList();
    QString serwer = ustawienia.ReadAsString(kSekcja, QStringLiteral("Serwer")).trimmed();
    if (serwer.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        serwer = serwer.mid(8);
    while (serwer.endsWith(u'/'))
        serwer.chop(1);
    const int port = ustawienia.ReadAsInteger(kSekcja, QStringLiteral("Port"), kDomyslnyPort);
    QString sciezka = ustawienia.ReadAsString(kSekcja, QStringLiteral("Sciezka")).trimmed();
    if (sciezka.isEmpty())
        sciezka = kSciezka;
    else if (!sciezka.startsWith(u'/'))
        sciezka.prepend(u'/');
    const QString adres =
        serwer.isEmpty()
            ? QString()
            : QStringLiteral("https://%1:%2%3").arg(serwer).arg(port > 0 ? port : kDomyslnyPort).arg(sciezka);

    HttpClient& http = m_klient->Http();
    const QString plikCA = ustawienia.ReadAsString(kSekcja, QStringLiteral("PlikCA")).trimmed();
    if (!plikCA.isEmpty())
        http.SetCaFile(plikCA);
    const int limit = KvnServiceLimits::TimeoutSeconds(ustawienia, kSekcja, kDomyslnyLimitCzasu) * 1000;
    http.SetTimeout(limit);
    http.SetConnectTimeout(limit);
    KvnServiceLimits::Apply(ustawienia, kSekcja, *m_klient);
    m_klient->SetMask(&Maska);
    m_klient->SetLogCallback([this](const SoapExchange& wymiana) { ZapiszDziennik(wymiana); });

    FKatalogZUS = ustawienia.ReadAsString(QStringLiteral("PROGRAM"), QStringLiteral("KATALOGZUS")).trimmed();
    if (!FKatalogZUS.isEmpty() && !FKatalogZUS.endsWith(u'/'))
        FKatalogZUS += u'/';

    QString uzytkownik;
    QString haslo;
    if (program != nullptr) {
        uzytkownik = program->Variables.ReadAsString(kSekcja, QStringLiteral("ZUS_Uzytkownik")).trimmed();
        const QString zapisane =
            program->Variables.ReadAsString(kSekcja, QStringLiteral("ZUS_Haslo")).trimmed();
        haslo = KvnSekrety::Zabezpieczone(zapisane) ? KvnSekrety::Odczytaj(zapisane) : zapisane;
    }
    m_ustawienia = !adres.isEmpty() && !uzytkownik.isEmpty() && !haslo.isEmpty();
    if (!m_ustawienia)
        return;
    m_port = Getzla_PortType(adres, m_klient.get());
    // Basic authentication goes only over the TLS of the https address above.
    m_port->UstawNaglowki(
        {qMakePair(QByteArray("Authorization"), "Basic " + (uzytkownik + u':' + haslo).toUtf8().toBase64())});
}

TdmZUS_2020::~TdmZUS_2020() {
    if (!m_zalogowany)
        return;
    try {
        Wylogowanie();
    } catch (const EKvnError& error) {
        qWarning() << "Nie można zakończyć sesji ZUS:" << error.Message();
    }
}

SoapClient& TdmZUS_2020::Klient() {
    return *m_klient;
}

void TdmZUS_2020::ZapiszDziennik(const SoapExchange& AWymiana) const {
    if (FKatalogZUS.isEmpty())
        return;
    const QString operacja = AWymiana.Action.mid(kPrefiksAkcji.size());
    try {
        SavePrivateTextToFile(QString::fromUtf8(AWymiana.Request),
                              FKatalogZUS + operacja + QStringLiteral("_request.xml"));
        SavePrivateTextToFile(
            QString::fromUtf8(AWymiana.Response.isEmpty() ? AWymiana.Error.toUtf8() : AWymiana.Response),
            FKatalogZUS + operacja + QStringLiteral("_response.xml"));
    } catch (const EKvnError& error) {
        // The log must not turn a good exchange into a failure.
        qWarning() << "Nie można zapisać dziennika ZUS:" << error.Message();
    }
}

// --- Session -------------------------------------------------------------------------------------

void TdmZUS_2020::Inicjowanie() {
    IdSesjii.clear();
    StartSesji = QDateTime();
    OstatniaAktywnosc = QDateTime();
    m_zalogowany = false;
    LastError.clear();
}

bool TdmZUS_2020::Zalogowany() const {
    return m_zalogowany && OstatniaAktywnosc.isValid() && OstatniaAktywnosc.secsTo(Teraz()) <= kCzasSesji;
}

void TdmZUS_2020::ZakonczWygasla() {
    if (!m_zalogowany || Zalogowany())
        return;
    try {
        Wylogowanie();
    } catch (const EKvnError& error) {
        qWarning() << "Nie można zakończyć wygasłej sesji ZUS:" << error.Message();
    }
}

void TdmZUS_2020::Wylogowanie() {
    if (!m_zalogowany)
        return;
    m_zalogowany = false;
    if (!m_port)
        throw EKvnError(kBrakUstawien);
    usunSesje zadanie;
    zadanie.IdSesji = IdSesjii;
    m_port->Wywolaj(zadanie);
}

bool TdmZUS_2020::ZUSRezultat(const docTypeRef_Rezultat* ARezultat) {
    LastError.clear();
    OstatniaAktywnosc = Teraz();
    if (ARezultat == nullptr) {
        LastError = QStringLiteral("Odpowiedź systemu ZUS nie zawiera wyniku operacji");
        return false;
    }
    if (ARezultat->KodBledu == QLatin1String("0"))
        return true;
    LastError = ARezultat->KodBledu + QStringLiteral(" : ") + ARezultat->OpisBledu;
    return false;
}

QByteArray TdmZUS_2020::OswiadczenieLogowania() {
    LastError.clear();
    if (!m_port) {
        LastError = kBrakUstawien;
        return {};
    }
    QString oswiadczenie;
    try {
        ZakonczWygasla();
        oswiadczenie = m_port->Wywolaj(pobierzOswiadczenie())->Oswiadczenie;
    } catch (const EKvnError& error) {
        LastError = QStringLiteral("Brak połączenia z systemem ZUS. Sprawdź połączenie internetowe - ") +
                    error.Message();
        return {};
    }
    if (oswiadczenie.isEmpty()) {
        LastError = QStringLiteral("Błąd pobrania oświadczenia w ZUS");
        return {};
    }
    return oswiadczenie.toUtf8();
}

bool TdmZUS_2020::Logowanie(const QByteArray& AOswiadczenie, int AMetoda) {
    LastError.clear();
    if (!m_port) {
        LastError = kBrakUstawien;
        return false;
    }
    zalogujPodpisem zadanie;
    zadanie.PodpisaneOswiadczenie = QString::fromUtf8(AOswiadczenie);
    zadanie.MetodaWeryfikacji =
        AMetoda == 1 ? MetodaUwierzytelnienia::ePuap : MetodaUwierzytelnienia::certyfikat;
    std::unique_ptr<zalogujPodpisemResponse> odpowiedz;
    try {
        ZakonczWygasla();
        odpowiedz = m_port->Wywolaj(zadanie);
    } catch (const EKvnError& error) {
        LastError = error.Message();
        return false;
    }
    IdSesjii = odpowiedz->IdSesji;
    if (!odpowiedz->Rezultat) {
        ZUSRezultat(nullptr);
        return false;
    }
    // The login reports success by an empty code or by one that reads as zero ("00" too);
    // anything else, a negative or unreadable code included, refuses the session.
    const QString kod = odpowiedz->Rezultat->KodBledu.trimmed();
    bool liczba = false;
    const qint64 wartosc = kod.toLongLong(&liczba);
    if (!kod.isEmpty() && !(liczba && wartosc == 0)) {
        LastError = odpowiedz->Rezultat->KodBledu + QStringLiteral(" : ") + odpowiedz->Rezultat->OpisBledu;
        return false;
    }
    StartSesji = Teraz();
    OstatniaAktywnosc = StartSesji;
    m_zalogowany = true;
    return true;
}

// --- Operations ----------------------------------------------------------------------------------

template <class Z> bool TdmZUS_2020::Wykonaj(Z& AZadanie, std::unique_ptr<typename Z::Odpowiedz>& AResponse) {
    LastError.clear();
    AResponse.reset();
    if (!m_port) {
        LastError = kBrakUstawien;
        return false;
    }
    try {
        ZakonczWygasla();
        if constexpr (requires { AZadanie.IdSesji; })
            AZadanie.IdSesji = IdSesjii;
        AResponse = m_port->Wywolaj(AZadanie);
    } catch (const EKvnError& error) {
        LastError = error.Message();
        return false;
    }
    return ZUSRezultat(RezultatOdpowiedzi(*AResponse));
}

template <class Z, class B, class M, class R>
bool TdmZUS_2020::WykonajZPolem(M B::*APole, M AWartosc, std::unique_ptr<R>& AResponse) {
    std::conditional_t<std::is_void_v<Z>, B, Z> zadanie;
    zadanie.*APole = std::move(AWartosc);
    return Wykonaj(zadanie, AResponse);
}

template <class Z>
bool TdmZUS_2020::WykonajDlaUbezpieczonego(
    KontekstDostepu AKontekstDostepu, std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony,
    std::unique_ptr<typename Z::Odpowiedz>& AResponse) {
    Z zadanie;
    zadanie.Ubezpieczony = std::move(Ubezpieczony);
    zadanie.KontekstDostepu = AKontekstDostepu;
    return Wykonaj(zadanie, AResponse);
}

bool TdmZUS_2020::UprawnieniaLekarza(const QDateTime& AData, bool& Uprawniony) {
    Uprawniony = false;
    pobierzUprawnieniaNaDzien zadanie;
    zadanie.Data = AData.date();
    std::unique_ptr<pobierzUprawnieniaNaDzienResponse> odpowiedz;
    const bool wynik = Wykonaj(zadanie, odpowiedz);
    if (odpowiedz)
        Uprawniony = odpowiedz->MozliwoscWystawianiaZaswiadczenia.value_or(false);
    return wynik;
}

bool TdmZUS_2020::PlatnicyUbezpieczonego(std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony,
                                         std::unique_ptr<pobierzPlatnikowUbezpieczonegoResponse>& AResponse) {
    return WykonajZPolem(&pobierzPlatnikowUbezpieczonego::Ubezpieczony, std::move(Ubezpieczony), AResponse);
}

bool TdmZUS_2020::DaneUbezpieczonego(KontekstDostepu AKontekstDostepu,
                                     std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony,
                                     std::unique_ptr<pobierzDaneUbezpieczonegoResponse>& AResponse) {
    return WykonajDlaUbezpieczonego<pobierzDaneUbezpieczonego>(AKontekstDostepu, std::move(Ubezpieczony),
                                                               AResponse);
}

bool TdmZUS_2020::CzlonkowieRodziny(
    KontekstDostepu AKontekstDostepu, std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony,
    std::unique_ptr<pobierzCzlonkowRodzinyUbezpieczonegoResponse>& AResponse) {
    return WykonajDlaUbezpieczonego<pobierzCzlonkowRodzinyUbezpieczonego>(AKontekstDostepu,
                                                                          std::move(Ubezpieczony), AResponse);
}

bool TdmZUS_2020::LiteroweKodyChoroby(std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony,
                                      const QDateTime& ADataPocz, const QString& AStatystycznyKodChoroby,
                                      bool& KodA, bool& KodD) {
    KodA = false;
    KodD = false;
    pobierzLiterowyKodChoroby zadanie;
    zadanie.DataPoczatkuNiezdolnosci = Data(ADataPocz);
    zadanie.StatystycznyKodChoroby = AStatystycznyKodChoroby;
    zadanie.Ubezpieczony = std::move(Ubezpieczony);
    std::unique_ptr<pobierzLiterowyKodChorobyResponse> odpowiedz;
    const bool wynik = Wykonaj(zadanie, odpowiedz);
    if (odpowiedz) {
        KodA = odpowiedz->KodA.value_or(false);
        KodD = odpowiedz->KodD.value_or(false);
    }
    return wynik;
}

bool TdmZUS_2020::IdentyfikatoryDokumentu(int AIlosc,
                                          std::unique_ptr<pobierzIdentyfikatorDokumentuResponse>& AResponse) {
    return WykonajZPolem(&pobierzIdentyfikatorDokumentu::IloscIdentyfikatorow, qint64(AIlosc), AResponse);
}

bool TdmZUS_2020::RezerwujNumeryZla(int ALiczba, std::unique_ptr<rezerwujSeriaNumerZlaResponse>& AResponse) {
    return WykonajZPolem(&rezerwujSeriaNumerZla::Liczba, qint64(ALiczba), AResponse);
}

bool TdmZUS_2020::SeriaINumerDokumentu(std::vector<docTypeRef_ParaDokumentowZla> AParaDokumentowIN,
                                       std::unique_ptr<nadajSeriaNumerZlaResponse>& AResponse) {
    return WykonajZPolem(&nadajSeriaNumerZla::ParaDokumentow, std::move(AParaDokumentowIN), AResponse);
}

bool TdmZUS_2020::PobierzSeriaINumerDokumentu(std::vector<KolekcjaPaczekDokumentowZla> AIN,
                                              std::unique_ptr<pobierzSeriaNumerZlaResponse>& AResponse) {
    pobierzSeriaNumerZla zadanie;
    zadanie.in_ = std::make_unique<Kom_PobierzSeriaNumerZla_We>();
    zadanie.in_->KolekcjaPaczekDokumentowZla = std::move(AIN);
    zadanie.in_->idSesji = IdSesjii;
    return Wykonaj(zadanie, AResponse);
}

template <class Z, class M, class R>
bool TdmZUS_2020::WykonajWTrybie(TrybWystawianiaEnumeracja ATryb, M Z::*APole, M AWartosc,
                                 std::unique_ptr<R>& AResponse) {
    Z zadanie;
    zadanie.Tryb = ATryb;
    zadanie.*APole = std::move(AWartosc);
    return Wykonaj(zadanie, AResponse);
}

bool TdmZUS_2020::WalidacjaDokumentow(TrybWystawianiaEnumeracja Tryb, docTypeRef_Dokument Dokument,
                                      std::unique_ptr<walidujDokumentyResponse>& AResponse) {
    return WykonajWTrybie(Tryb, &walidujDokumenty::Dokument, std::optional(std::move(Dokument)), AResponse);
}

bool TdmZUS_2020::WalidacjaDokumentow(TrybWystawianiaEnumeracja Tryb,
                                      docTypeRef_ListaDokumentow ListaDokumentow,
                                      std::unique_ptr<walidujDokumentyResponse>& AResponse) {
    return WykonajWTrybie(Tryb, &walidujDokumenty::ListaDokumentow, std::optional(std::move(ListaDokumentow)),
                          AResponse);
}

bool TdmZUS_2020::WysylkaDokumentow(TrybWystawianiaEnumeracja Tryb, std::vector<docTypeRef_Dokument> Dokument,
                                    std::unique_ptr<wyslijDokumentyResponse>& AResponse) {
    return WykonajWTrybie(Tryb, &wyslijDokumenty::Dokument, std::move(Dokument), AResponse);
}

bool TdmZUS_2020::UppDokumentu(RodzajDokumentuEnumeracja ARodzajDokumentu,
                               std::unique_ptr<docTypeRef_SeriaNumerZla> ASeriaNumerZla, QString& UPP) {
    UPP.clear();
    pobierzUppDlaDokumentu zadanie;
    zadanie.RodzajDokumentu = ARodzajDokumentu;
    zadanie.SeriaNumerZla = std::move(ASeriaNumerZla);
    std::unique_ptr<pobierzUppDlaDokumentuResponse> odpowiedz;
    const bool wynik = Wykonaj(zadanie, odpowiedz);
    if (!odpowiedz) {
        // A receipt that could not be fetched is fetched again later: nothing to report now.
        if (m_port)
            LastError.clear();
        return false;
    }
    if (odpowiedz->UPP) {
        UPP = StripCDATA(odpowiedz->UPP->UPP);
        if (!UPP.isEmpty() && !UPP.startsWith(u'<'))
            UPP = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<upp>") + UPP +
                  QStringLiteral("</upp>");
    }
    return wynik;
}

bool TdmZUS_2020::UppDokumentu(RodzajDokumentuEnumeracja ARodzajDokumentu, const QString& ASeria,
                               const QString& ANumer, QString& UPP) {
    auto seriaNumer = std::make_unique<docTypeRef_SeriaNumerZla>();
    seriaNumer->Seria = ASeria;
    seriaNumer->Numer = ANumer;
    return UppDokumentu(ARodzajDokumentu, std::move(seriaNumer), UPP);
}

bool TdmZUS_2020::PobranieDokumentu(KontekstDostepu AKontekstDostepu,
                                    RodzajDokumentuEnumeracja ARodzajDokumentu,
                                    std::unique_ptr<docTypeRef_SeriaNumerZla> ASeriaNumerZla,
                                    std::unique_ptr<pobierzDokumentResponse>& AResponse) {
    pobierzDokument zadanie;
    zadanie.RodzajDokumentu = ARodzajDokumentu;
    zadanie.SeriaNumerZla = std::move(ASeriaNumerZla);
    zadanie.KontekstDostepu = AKontekstDostepu;
    return Wykonaj(zadanie, AResponse);
}

bool TdmZUS_2020::TestAnulowania(std::vector<docTypeRef_SeriaNumerZla> SeriaNumerZla,
                                 std::unique_ptr<sprawdzMozliwoscAnulowaniaResponse>& AResponse) {
    return WykonajZPolem<sprawdzMozliwoscAnulowania>(&ZadanieSerii::SeriaNumerZla, std::move(SeriaNumerZla),
                                                     AResponse);
}

bool TdmZUS_2020::TestElektronizacji(std::vector<docTypeRef_SeriaNumerZla> SeriaNumerZla,
                                     std::unique_ptr<sprawdzMozliwoscElektronizacjiResponse>& AResponse) {
    return WykonajZPolem<sprawdzMozliwoscElektronizacji>(&ZadanieSerii::SeriaNumerZla,
                                                         std::move(SeriaNumerZla), AResponse);
}

bool TdmZUS_2020::TestUniewaznienia(std::vector<docTypeRef_SeriaNumerZla> SeriaNumerZla,
                                    std::unique_ptr<sprawdzMozliwoscUniewaznieniaResponse>& AResponse) {
    return WykonajZPolem<sprawdzMozliwoscUniewaznienia>(&ZadanieSerii::SeriaNumerZla,
                                                        std::move(SeriaNumerZla), AResponse);
}

bool TdmZUS_2020::AnulowanieZLA(std::unique_ptr<docTypeRef_NotyfikujAnulowanieZlaIn> ADaneNotyfikacji,
                                std::unique_ptr<notyfikujAnulowanieZlaResponse>& AResponse) {
    return WykonajZPolem(&notyfikujAnulowanieZla::DaneNotyfikacji, std::move(ADaneNotyfikacji), AResponse);
}

bool TdmZUS_2020::ListaZla(KontekstDostepu AKontekstDostepu,
                           std::unique_ptr<docTypeRef_Stronicowanie> AStronicowanie,
                           std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony,
                           std::optional<docTypeRef_ZaswiadczenieLekarskieKsiSortowanie> ASortowanie,
                           std::optional<docTypeRef_ZaswiadczenieLekarskieKsiFiltrowanie> AFiltrowanie,
                           std::unique_ptr<pobierzListeZlaUbezpieczonegoResponse>& AResponse) {
    pobierzListeZlaUbezpieczonego zadanie;
    zadanie.Ubezpieczony = std::move(Ubezpieczony);
    zadanie.Stronicowanie = std::move(AStronicowanie);
    zadanie.Sortowanie = std::move(ASortowanie);
    zadanie.Filtrowanie = std::move(AFiltrowanie);
    zadanie.KontekstDostepu = AKontekstDostepu;
    return Wykonaj(zadanie, AResponse);
}

bool TdmZUS_2020::ListaPr4(KontekstDostepu AKontekstDostepu,
                           std::unique_ptr<docTypeRef_Stronicowanie> AStronicowanie,
                           std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony,
                           const QDateTime& ADataOd, const QDateTime& ADataDo,
                           std::unique_ptr<pobierzListePr4UbezpieczonegoResponse>& AResponse) {
    pobierzListePr4Ubezpieczonego zadanie;
    zadanie.Stronicowanie = std::move(AStronicowanie);
    zadanie.Ubezpieczony = std::move(Ubezpieczony);
    zadanie.DataOd = Data(ADataOd);
    zadanie.DataDo = Data(ADataDo);
    zadanie.KontekstDostepu = AKontekstDostepu;
    return Wykonaj(zadanie, AResponse);
}

QString TdmZUS_2020::SlownikPrzyczynyAnulowania() {
    pobierzSlownikPrzyczynAnulowania zadanie;
    std::unique_ptr<pobierzSlownikPrzyczynAnulowaniaResponse> odpowiedz;
    if (!Wykonaj(zadanie, odpowiedz))
        return {};
    QStringList linie;
    for (const docTypeRef_Przyczyny& przyczyna : odpowiedz->Przyczyna) {
        QString linia = przyczyna.Kod + u'=' + przyczyna.Nazwa;
        if (przyczyna.Opis != przyczyna.Nazwa)
            linia += QStringLiteral(" (") + przyczyna.Opis + u')';
        linie << linia;
    }
    return linie.join(u'\n');
}

namespace {

template <class Row>
std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego> Ubezpieczony(const Row& APacjent) {
    const QString pesel = APacjent.FieldByName(QStringLiteral("Pesel")).AsString().trimmed();
    const QString dowod = APacjent.FieldByName(QStringLiteral("Dowod")).AsString().trimmed();
    if (!pesel.isEmpty()) {
        auto wynik = std::make_unique<docTypeRef_IdentyfikacjaUbezpieczonego>();
        wynik->Pesel = pesel;
        return wynik;
    }
    if (!dowod.isEmpty() && APacjent.FieldByName(QStringLiteral("TypDowodu")).AsString().trimmed() == u'2') {
        auto wynik = std::make_unique<docTypeRef_IdentyfikacjaUbezpieczonego>();
        wynik->SeriaNumerPaszportu = dowod;
        return wynik;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego>
TdmZUS_2020::UtworzUbezpieczonego(const KvnDataSet& APacjent) {
    return Ubezpieczony(APacjent);
}

std::unique_ptr<docTypeRef_IdentyfikacjaUbezpieczonego>
TdmZUS_2020::UtworzUbezpieczonego(const TKvnSqlQuery& APacjent) {
    return Ubezpieczony(APacjent);
}
