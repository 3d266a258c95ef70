#include "pharmacy/verification/dNMVS.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncDates.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnPackageLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(kvnNmvs, "kvn.nmvs")

const QString kBiblioteka = QStringLiteral("VornNMVS");

// Texts handed to the library: zero-terminated UTF-16, alive for the call.
const char16_t* W(const QString& tekst) {
    return reinterpret_cast<const char16_t*>(tekst.utf16());
}

// A text the library owns: copied at once.
QString Kopia(const char16_t* tekst) {
    return tekst ? QString::fromUtf16(tekst) : QString();
}

struct Procedury {
    const char* nazwa;
    const char* kod;
};

// By operation number: the logged procedure name and the bulk transaction code.
const Procedury kProcedury[TdmNMVS::kOperacji] = {
    {"WERYFIKACJA", "G110"},      {"POBRANIE", "G120"}, {"PRÓBKA", "G150"},
    {"ZNISZCZENIE", "G130"},      {"KRADZIEŻ", "G180"}, {"WYCOFANIE POBRANIA", "G121"},
    {"WYCOFANIE PRÓBKI", "G151"},
};

// What a registered operation leaves as the pack's status.
const char* const kStatusZarejestrowany[TdmNMVS::kOperacji] = {
    nullptr, "POBRANY", "PRÓBKA", "ZNISZCZONY", "SKRADZIONY", "AKTYWNY", "AKTYWNY",
};

QString DataWykazu(const KvnField& pole) {
    return Data(pole, "dd-MM-yyyy HH:mm");
}

} // namespace

// The exports bound, typed by the header's declarations.
struct TdmNMVS::Funkcje {
    decltype(&::Instalacja) Instalacja = nullptr;
    decltype(&::PingSupport_pack) PingSupport_pack = nullptr;
    decltype(&::PingSingle_pack) PingSingle_pack = nullptr;
    decltype(&::PingMixed_bulk) PingMixed_bulk = nullptr;
    decltype(&::ZmianaHasla) ZmianaHasla = nullptr;
    decltype(&::Weryfikacja) Operacje[kOperacji] = {};
    decltype(&::WyslanieGrupowe) WyslanieGrupowe = nullptr;
    decltype(&::PobranieGrupowe) PobranieGrupowe = nullptr;
};

QString TdmNMVS::SciezkaBiblioteki() {
    const TKvnProgram* program = TKvnProgram::Current();
    QString plik =
        program ? program->IniFile.ReadAsString(QStringLiteral("PROGRAM"), QStringLiteral("BibliotekaNMVS"))
                      .trimmed()
                : QString();
    // Never looked up along the loader's search path: a library of the same name planted in a
    // folder searched first would receive every login and password of the verification.
    if (plik.isEmpty())
        plik = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libVornNMVS.so"));
    else if (QFileInfo(plik).isRelative())
        plik = QDir(QCoreApplication::applicationDirPath()).filePath(plik);
    return QDir::cleanPath(plik);
}

TdmNMVS::TdmNMVS(QObject* owner)
    : QObject(owner), m_library(std::make_unique<KvnPackageLibrary>()),
      m_funkcje(std::make_unique<Funkcje>()) {
    const QString plik = SciezkaBiblioteki();
    qCInfo(kvnNmvs) << "Biblioteka" << kBiblioteka << "z pliku" << plik;
    if (!m_library->Load(plik)) {
        qCWarning(kvnNmvs) << m_library->ErrorString();
        throw EKvnError(QStringLiteral("Brak biblioteki ") + kBiblioteka);
    }
    // Every export is bound now: a missing one named here rather than a later call jumping to
    // nothing.
    const auto wiaz = [this](auto& cel, const char* nazwa) {
        cel = reinterpret_cast<std::remove_reference_t<decltype(cel)>>(m_library->Resolve(nazwa));
        if (!cel)
            throw EKvnError(
                QStringLiteral("Brak funkcji %1 w bibliotece %2").arg(QLatin1String(nazwa), kBiblioteka));
    };
    Funkcje& f = *m_funkcje;
    wiaz(f.Instalacja, "Instalacja");
    wiaz(f.PingSupport_pack, "PingSupport_pack");
    wiaz(f.PingSingle_pack, "PingSingle_pack");
    wiaz(f.PingMixed_bulk, "PingMixed_bulk");
    wiaz(f.ZmianaHasla, "ZmianaHasla");
    const char* const operacje[kOperacji] = {
        "Weryfikacja",          "RejestracjaPobrania",     "RejestracjaProbki",     "RejestracjaZniszczenia",
        "RejestracjaKradziezy", "WyrejestrowaniePobrania", "WyrejestrowanieProbki",
    };
    // In the order of the operation numbers; bound in the order the library lists them.
    for (int i : {0, 1, 2, 3, 4, 5, 6})
        wiaz(f.Operacje[i], operacje[i]);
    wiaz(f.WyslanieGrupowe, "WyslanieGrupowe");
    wiaz(f.PobranieGrupowe, "PobranieGrupowe");
    FJestLib = true;

    m_odczyty = NowyZbiorRejestru(this, QStringLiteral("Odczyty"), m_odczytyProvider);
    m_odczyty->KvnCalcMode = kvncmOnDataSet;
    m_odczyty->AddField(QStringLiteral("Poprawnosc"), KvnFieldType::String, 3, KvnFieldKind::Calculated);
    m_odczyty->AddField(QStringLiteral("Wykonano"), KvnFieldType::String, 16, KvnFieldKind::Calculated);
    m_odczyty->OnCalcFields = [](KvnDataSet& d) {
        PoleZbioru(d, "Poprawnosc")
            .SetAsString(Tekst(d, "NMVS_RESULT") == u"T" ? QStringLiteral("Tak") : QStringLiteral("Nie"));
        PoleZbioru(d, "Wykonano").SetAsString(DataWykazu(PoleZbioru(d, "DATA_WYK")));
    };

    m_grupy = NowyZbiorRejestru(this, QStringLiteral("Grupy"), m_grupyProvider);
    m_grupy->KvnCalcMode = kvncmOnDataSet;
    m_grupy->AddField(QStringLiteral("Poprawnosc"), KvnFieldType::String, 3, KvnFieldKind::Calculated);
    m_grupy->AddField(QStringLiteral("Utworzono"), KvnFieldType::String, 16, KvnFieldKind::Calculated);
    m_grupy->AddField(QStringLiteral("Wyslano"), KvnFieldType::String, 16, KvnFieldKind::Calculated);
    m_grupy->AddField(QStringLiteral("Pobrano"), KvnFieldType::String, 16, KvnFieldKind::Calculated);
    m_grupy->OnCalcFields = [](KvnDataSet& d) {
        const QString wynik = Tekst(d, "NMVS_RESULT");
        PoleZbioru(d, "Poprawnosc")
            .SetAsString(wynik == u"T"   ? QStringLiteral("Tak")
                         : wynik == u"N" ? QStringLiteral("Nie")
                                         : QString());
        PoleZbioru(d, "Utworzono").SetAsString(DataWykazu(PoleZbioru(d, "DATA_UTWORZENIA")));
        PoleZbioru(d, "Wyslano").SetAsString(DataWykazu(PoleZbioru(d, "DATA_WYSLANIA")));
        PoleZbioru(d, "Pobrano").SetAsString(DataWykazu(PoleZbioru(d, "DATA_POBRANIA")));
    };
    m_grupy->AfterScroll = [this](KvnDataSet& d) {
        if (!SynchronizacjaGrupy || !MaWiersz(d))
            return;
        const int grupa = Liczba(d, "KLUCZ");
        if (grupa > 0)
            OdczytyGrupyOtworz(grupa);
    };
}

TdmNMVS::~TdmNMVS() = default;

// --- Names and rules -------------------------------------------------------------------------------

QString TdmNMVS::ClientTransactionId(int AKlucz) {
    const QString liczba = QString::number(static_cast<qint64>(AKlucz) + 100000);
    return QStringLiteral("KV") + (liczba.size() > 6 ? liczba.right(6) : liczba.rightJustified(6, u'0'));
}

QString TdmNMVS::Procedura(int AOperacja) {
    return AOperacja >= 0 && AOperacja < kOperacji ? QString::fromUtf8(kProcedury[AOperacja].nazwa)
                                                   : QString();
}

int TdmNMVS::OperacjaProcedury(const QString& AProcedura) {
    for (int i = 0; i < kOperacji; ++i)
        if (AProcedura == QString::fromUtf8(kProcedury[i].nazwa))
            return i;
    return -1;
}

QString TdmNMVS::KodTransakcji(const QString& AProcedura) {
    const int operacja = OperacjaProcedury(AProcedura);
    return operacja < 0 ? QString() : QString::fromLatin1(kProcedury[operacja].kod);
}

QString TdmNMVS::StatusPoOperacji(int AOperacja, bool AWykonano, bool AZarejestrowano,
                                  const QString& AStatusNMVS, const QString& AStatus) {
    if (AOperacja == opWeryfikacja)
        return AWykonano ? AStatusNMVS : AStatus;
    if (AOperacja < 0 || AOperacja >= kOperacji)
        return AStatus;
    if (AWykonano && AZarejestrowano)
        return QString::fromUtf8(kStatusZarejestrowany[AOperacja]);
    if (AOperacja >= opWycofaniePobrania)
        return AStatus;
    // Also NIEAKTYWNY: the system's own word on a pack it did not let the operation through.
    return AStatusNMVS.contains(QStringLiteral("AKTYWNY")) ? AStatusNMVS : AStatus;
}

QString TdmNMVS::StatusWynikuGrupy(const QString& AProcedura, bool ASukces, const QString& AStatusNMVS,
                                   const QString& AStatus) {
    const int operacja = OperacjaProcedury(AProcedura);
    if (operacja == opWeryfikacja)
        return ASukces ? AStatusNMVS : AStatus;
    return StatusPoOperacji(operacja, true, ASukces, AStatusNMVS, AStatus);
}

// --- Library calls ----------------------------------------------------------------------------------

bool TdmNMVS::NVMSInstalacja(const QString& ANumerCert, const QString& AWersjaProg,
                             const QString& AClientLogin, const QString& AUserLogin, const QString& APas,
                             QString& AError) {
    const char16_t* blad = nullptr;
    const bool wynik =
        m_funkcje->Instalacja(W(ANumerCert), W(AWersjaProg), W(AClientLogin), W(AUserLogin), W(APas), &blad);
    AError = Kopia(blad);
    return wynik;
}

bool TdmNMVS::NVMSPingSupport_pack(QString& AError) {
    const char16_t* blad = nullptr;
    const bool wynik = m_funkcje->PingSupport_pack(&blad);
    AError = Kopia(blad);
    return wynik;
}

bool TdmNMVS::NVMSPingSingle_pack(QString& AError) {
    const char16_t* blad = nullptr;
    const bool wynik = m_funkcje->PingSingle_pack(&blad);
    AError = Kopia(blad);
    return wynik;
}

bool TdmNMVS::NVMSPingMixed_bulk(QString& AError) {
    const char16_t* blad = nullptr;
    const bool wynik = m_funkcje->PingMixed_bulk(&blad);
    AError = Kopia(blad);
    return wynik;
}

bool TdmNMVS::NVMSZmianaHasla(const QString& AStary, const QString& ANowy, QString& AError,
                              QString& AKomentarz) {
    const QString transakcja = ClientTransactionId(FetchKey(QStringLiteral("DAJ_WMAGAZYNIE")));
    const char16_t* blad = nullptr;
    const char16_t* komentarz = nullptr;
    const bool wynik = m_funkcje->ZmianaHasla(W(transakcja), W(AStary), W(ANowy), &blad, &komentarz);
    AError = Kopia(blad);
    AKomentarz = Kopia(komentarz);
    return wynik;
}

bool TdmNMVS::NVMSOperacja(int AOperacja, const QString& AKodProduktu, const QString& ATypKodu,
                           const QString& ASeria, const QString& AWaznosc, const QString& ANrOpak,
                           QString& AError, QString& AStatus, QString& APrzyczyna, QString& AKomentarz) {
    if (AOperacja < 0 || AOperacja >= kOperacji)
        throw EKvnError(QStringLiteral("Nie wybrano rodzaju działania"));
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    // The national system may hold the operation the moment the call returns: a transaction open
    // around the call could still lose the local record of it.
    if (db.InTransaction())
        throw EKvnError(
            QStringLiteral("Działanie w systemie NMVS nie może być wykonywane wewnątrz transakcji"));
    const int klucz = db.FetchKey(QStringLiteral("DAJ_WMAGAZYNIE"));
    const QString procedura = Procedura(AOperacja);
    // The intent first, committed: marked as not answered, the pack's status as it stood.
    WTransakcji(this, [&] {
        DoHistorii(klucz, true, procedura, AKodProduktu, ATypKodu, ASeria, AWaznosc, ANrOpak, false, {}, {},
                   {}, {}, AStatus, {}, {});
    });

    bool zarejestrowano = false;
    const char16_t* transakcjaNMVS = nullptr;
    const char16_t* czas = nullptr;
    const char16_t* blad = nullptr;
    const char16_t* statusNMVS = nullptr;
    const char16_t* przyczyna = nullptr;
    const char16_t* komentarz = nullptr;
    const QString transakcja = ClientTransactionId(klucz);
    const bool wynik = m_funkcje->Operacje[AOperacja](
        W(transakcja), W(AKodProduktu), W(ATypKodu), W(ASeria), W(AWaznosc), W(ANrOpak), &zarejestrowano,
        &transakcjaNMVS, &czas, &blad, &statusNMVS, &przyczyna, &komentarz);
    const QString trans = Kopia(transakcjaNMVS);
    const QDateTime odpowiedz = ISOToDateTime(Kopia(czas), QDateTime());
    AError = Kopia(blad);
    const QString status = Kopia(statusNMVS);
    APrzyczyna = Kopia(przyczyna);
    AKomentarz = Kopia(komentarz);
    AStatus = StatusPoOperacji(AOperacja, wynik, zarejestrowano, status, AStatus);

    WTransakcji(this, [&] {
        ZapiszWynik(klucz, wynik, zarejestrowano, trans, odpowiedz, AError, status, AStatus, APrzyczyna,
                    AKomentarz);
    });
    return wynik;
}

bool TdmNMVS::NVMSWyslanieGrupowe(const QString& ATransakcja, const QString& AData, bool& AZarejestrowano,
                                  QString& ANVMSTransaction, QString& AError, QString& AKomentarz) {
    const char16_t* trans = nullptr;
    const char16_t* blad = nullptr;
    const char16_t* komentarz = nullptr;
    const bool wynik =
        m_funkcje->WyslanieGrupowe(W(ATransakcja), W(AData), &AZarejestrowano, &trans, &blad, &komentarz);
    ANVMSTransaction = Kopia(trans);
    AError = Kopia(blad);
    AKomentarz = Kopia(komentarz);
    return wynik;
}

bool TdmNMVS::NVMSPobranieGrupowe(const QString& ATransakcja, bool& AZarejestrowano, QString& AData,
                                  QString& ANVMSTransaction, QString& AError, QString& AKomentarz) {
    const char16_t* dane = nullptr;
    const char16_t* trans = nullptr;
    const char16_t* blad = nullptr;
    const char16_t* komentarz = nullptr;
    const bool wynik =
        m_funkcje->PobranieGrupowe(W(ATransakcja), &AZarejestrowano, &dane, &trans, &blad, &komentarz);
    AData = Kopia(dane);
    ANVMSTransaction = Kopia(trans);
    AError = Kopia(blad);
    AKomentarz = Kopia(komentarz);
    return wynik;
}

// --- The log ----------------------------------------------------------------------------------------

int TdmNMVS::ProduktKodu(const QString& AKodProduktu) {
    if (AKodProduktu.trimmed().isEmpty())
        return 0;
    const auto produkt = ProduktKoduZNazwa(AKodProduktu);
    return produkt ? produkt->Klucz : 0;
}

std::optional<TdmNMVS::TProduktKodu> TdmNMVS::ProduktKoduZNazwa(const QString& AKodProduktu) {
    auto query = NewQuery();
    if (!Czytaj(
            *query,
            QStringLiteral(
                "SELECT FIRST 1 KLUCZ, NAZWA_HANDLOWA FROM Produkty WHERE KOD_KRESKOWY = ? ORDER BY KLUCZ"),
            AKodProduktu))
        return std::nullopt;
    return TProduktKodu{query->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                        Tekst(*query, "NAZWA_HANDLOWA")};
}

QString TdmNMVS::ParametryOsoby(int AOsoba) {
    auto query = NewQuery();
    if (!Czytaj(*query, QStringLiteral("SELECT PRAWA FROM Osoby WHERE KLUCZ = ?"), AOsoba))
        return {};
    return query->FieldByName(QStringLiteral("PRAWA")).AsString();
}

void TdmNMVS::DoHistorii(int AKlucz, bool ABlad, const QString& AProcedura, const QString& AKodProduktu,
                         const QString& ATypKodu, const QString& ASeria, const QString& AWaznosc,
                         const QString& ANrOpak, bool AZarejestrowano, const QString& ANVMSTrans,
                         const QDateTime& ANVMSData, const QString& AError, const QString& ANVMSStatus,
                         const QString& AStatus, const QString& APrzyczyna, const QString& AKomentarz) {
    const int produkt = ProduktKodu(AKodProduktu);
    OdczytyAppend(AKlucz);
    KvnDataSet& d = *m_odczyty;
    PoleZbioru(d, "PRODUKT").SetAsInteger(produkt);
    UstawLubWyczysc(d, "TYP_KODU", ATypKodu);
    UstawLubWyczysc(d, "KOD_KRESKOWY", AKodProduktu);
    UstawLubWyczysc(d, "SERIA", ASeria);
    const QDate waznosc = TextToDateYMD(AWaznosc, true);
    UstawLubWyczysc(d, "DATA_WAZNOSCI",
                    waznosc.isValid() ? QVariant(QDateTime(waznosc, QTime(0, 0))) : QVariant());
    UstawLubWyczysc(d, "NR_OPAK", ANrOpak);
    UstawLubWyczysc(d, "PROCEDURA", AProcedura);
    UstawLubWyczysc(d, "NMVS_TRANS", ANVMSTrans);
    UstawLubWyczysc(d, "NMVS_DATA", ANVMSData.isValid() ? QVariant(ANVMSData) : QVariant());
    UstawLubWyczysc(d, "NMVS_STATUS", ANVMSStatus);
    UstawLubWyczysc(d, "NMVS_PRZYCZYNA", APrzyczyna);
    PoleZbioru(d, "VORN_STATUS").SetAsString(AStatus.trimmed().isEmpty() ? QStringLiteral("???") : AStatus);
    // A row not answered yet carries no result: neither registered nor refused.
    UstawLubWyczysc(d, "NMVS_RESULT",
                    ABlad && ANVMSTrans.isEmpty() && !AZarejestrowano
                        ? QString()
                        : QString(AZarejestrowano ? u'T' : u'N'));
    UstawLubWyczysc(d, "NMVS_BLAD", AError);
    UstawLubWyczysc(d, "BLAD", ABlad ? QStringLiteral("B") : QString());
    UstawLubWyczysc(d, "NMVS_UWAGI", AKomentarz);
    OdczytyZapisz();
}

void TdmNMVS::ZapiszWynik(int AKlucz, bool AWykonano, bool AZarejestrowano, const QString& ANVMSTrans,
                          const QDateTime& ANVMSData, const QString& AError, const QString& ANVMSStatus,
                          const QString& AStatus, const QString& APrzyczyna, const QString& AKomentarz) {
    KvnDataSet& d = *m_odczyty;
    if (!MaWiersz(d) || Liczba(d, "KLUCZ") != AKlucz)
        OtworzOdczyty(QStringLiteral("KLUCZ = ?"), {AKlucz});
    if (!MaWiersz(d))
        throw EKvnError(QStringLiteral("Brak zapisu działania w historii weryfikacji"));
    DoEdycji(d);
    UstawLubWyczysc(d, "NMVS_TRANS", ANVMSTrans);
    UstawLubWyczysc(d, "NMVS_DATA", ANVMSData.isValid() ? QVariant(ANVMSData) : QVariant());
    UstawLubWyczysc(d, "NMVS_STATUS", ANVMSStatus);
    UstawLubWyczysc(d, "NMVS_PRZYCZYNA", APrzyczyna);
    PoleZbioru(d, "VORN_STATUS").SetAsString(AStatus.trimmed().isEmpty() ? QStringLiteral("???") : AStatus);
    PoleZbioru(d, "NMVS_RESULT").SetAsString(AZarejestrowano ? QStringLiteral("T") : QStringLiteral("N"));
    UstawLubWyczysc(d, "NMVS_BLAD", AError);
    UstawLubWyczysc(d, "BLAD", AWykonano ? QString() : QStringLiteral("B"));
    UstawLubWyczysc(d, "NMVS_UWAGI", AKomentarz);
    try {
        OdczytyZapisz();
    } catch (...) {
        // The row in memory must not claim an outcome the database does not hold.
        AnulujWiersz(*m_odczyty);
        throw;
    }
}

void TdmNMVS::OtworzOdczyty(const QString& AWarunek, const QVariantList& AParametry) {
    m_odczyty->QuickExecSQL({QStringLiteral("SELECT * FROM ODCZYTY_NMVS WHERE ") + AWarunek}, AParametry);
}

void TdmNMVS::OdczytyAppend(int AKlucz) {
    if (!m_odczyty->Active())
        OtworzOdczyty(QStringLiteral("KLUCZ = ?"), {AKlucz});
    m_odczyty->Append();
    PoleZbioru(*m_odczyty, "KLUCZ").SetAsInteger(AKlucz);
    PoleZbioru(*m_odczyty, "DATA_WYK").SetAsDateTime(QDateTime::currentDateTime());
    PoleZbioru(*m_odczyty, "KTO").SetAsInteger(TdmDataBase::GlobalRequired().UserKey());
}

void TdmNMVS::OdczytyZapisz() {
    if (!Edytowany(*m_odczyty))
        return;
    WTransakcji(this, [this] {
        m_odczyty->Post();
        m_odczyty->ApplyUpdates(0);
    });
}

void TdmNMVS::OdczytyAnuluj() {
    if (Edytowany(*m_odczyty))
        AnulujWiersz(*m_odczyty);
}

void TdmNMVS::OdczytyUsun() {
    if (Edytowany(*m_odczyty))
        UsunBiezacyWiersz(this, *m_odczyty);
}

void TdmNMVS::OdczytyWyczysc() {
    m_odczyty->Close();
}

void TdmNMVS::OdczytyOpakowaniaOtworz(const QString& ANrOpak, const QString& AKodProduktu,
                                      const QString& ASeria) {
    OtworzOdczyty(QStringLiteral("NR_OPAK = ? AND KOD_KRESKOWY = ? AND SERIA = ? ORDER BY KLUCZ, DATA_WYK"),
                  {ANrOpak, AKodProduktu, ASeria});
}

void TdmNMVS::OdczytyGrupyOtworz(int AGrupa) {
    OtworzOdczyty(QStringLiteral("GRUPA_KLUCZ = ? ORDER BY KLUCZ"), {AGrupa});
}

void TdmNMVS::OdczytyDoGrupyOtworz(const QDateTime& AOdKiedy) {
    OtworzOdczyty(
        QStringLiteral("GRUPA_KLUCZ IS NULL AND BLAD = 'B' AND DATA_WYK >= ? AND NOT EXISTS ("
                       "SELECT 1 FROM ODCZYTY_NMVS P WHERE P.TYP_KODU = ODCZYTY_NMVS.TYP_KODU AND "
                       "P.KOD_KRESKOWY = ODCZYTY_NMVS.KOD_KRESKOWY AND P.SERIA = ODCZYTY_NMVS.SERIA AND "
                       "P.NR_OPAK = ODCZYTY_NMVS.NR_OPAK AND P.KLUCZ > ODCZYTY_NMVS.KLUCZ) ORDER BY KLUCZ"),
        {AOdKiedy});
}

void TdmNMVS::GrupyAppend(int AKlucz) {
    if (!m_grupy->Active())
        GrupyOtworz(QDateTime::currentDateTime());
    m_grupy->Append();
    PoleZbioru(*m_grupy, "KLUCZ").SetAsInteger(AKlucz);
    PoleZbioru(*m_grupy, "DATA_UTWORZENIA").SetAsDateTime(QDateTime::currentDateTime());
    PoleZbioru(*m_grupy, "KTO").SetAsInteger(TdmDataBase::GlobalRequired().UserKey());
}

void TdmNMVS::GrupyZapisz() {
    if (!Edytowany(*m_grupy))
        return;
    WTransakcji(this, [this] {
        m_grupy->Post();
        m_grupy->ApplyUpdates(0);
    });
}

void TdmNMVS::GrupyAnuluj() {
    if (Edytowany(*m_grupy))
        AnulujWiersz(*m_grupy);
}

void TdmNMVS::GrupyUsun() {
    if (MaWiersz(*m_grupy))
        UsunBiezacyWiersz(this, *m_grupy);
}

void TdmNMVS::GrupyWyczysc() {
    SynchronizacjaGrupy = false;
    m_grupy->Close();
}

void TdmNMVS::GrupyOtworz(const QDateTime& AOdKiedy) {
    m_grupy->QuickExecSQL(
        {QStringLiteral("SELECT * FROM GRUPY_NMVS WHERE DATA_UTWORZENIA >= ? ORDER BY KLUCZ")}, {AOdKiedy});
}

QString TdmNMVS::LinieWyslaniaGrupowego() const {
    if (!MaWiersz(*m_odczyty))
        return {};
    QString linie;
    KvnDataSet& d = *m_odczyty;
    for (d.First(); !d.Eof(); d.Next()) {
        const QDateTime waznosc = Data(d, "DATA_WAZNOSCI");
        linie += QStringList{KodTransakcji(Tekst(d, "PROCEDURA")),
                             QString::number(Liczba(d, "KLUCZ")),
                             Tekst(d, "TYP_KODU"),
                             Tekst(d, "KOD_KRESKOWY"),
                             Tekst(d, "SERIA"),
                             waznosc.isValid() ? waznosc.toString(QStringLiteral("yyMMdd")) : QString(),
                             Tekst(d, "NR_OPAK")}
                     .join(u';') +
                 QStringLiteral("\r\n");
    }
    return linie;
}

void TdmNMVS::PrzyjmijWynikiGrupy(const QString& AData, const QString& AKomentarz) {
    const QString niezgodnosc = QStringLiteral("Niezgodność pobranych danych z danymi systemu");
    QStringList linie = QString(AData).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    while (!linie.isEmpty() && linie.last().trimmed().isEmpty())
        linie.removeLast();
    KvnDataSet& d = *m_odczyty;
    if (!MaWiersz(*m_grupy) || !m_odczyty->Active())
        throw EKvnError(niezgodnosc);
    qsizetype i = 0;
    for (d.First(); !d.Eof(); d.Next(), ++i) {
        if (i >= linie.size())
            throw EKvnError(niezgodnosc);
        const QStringList pola = linie.at(i).split(u';');
        if (pola.size() < 11 || pola.at(0) != Tekst(d, "PROCEDURA") || pola.at(2) != Tekst(d, "TYP_KODU") ||
            pola.at(3) != Tekst(d, "KOD_KRESKOWY") || pola.at(4) != Tekst(d, "SERIA") ||
            pola.at(6) != Tekst(d, "NR_OPAK"))
            throw EKvnError(niezgodnosc);
        const bool sukces = pola.at(7) == u"SUKCES";
        DoEdycji(d);
        PoleZbioru(d, "NMVS_RESULT").SetAsString(sukces ? QStringLiteral("T") : QStringLiteral("N"));
        UstawLubWyczysc(d, "NMVS_STATUS", pola.at(8));
        UstawLubWyczysc(d, "NMVS_PRZYCZYNA", pola.at(9));
        UstawLubWyczysc(d, "NMVS_UWAGI", pola.mid(10).join(u';'));
        const QString status = StatusWynikuGrupy(pola.at(0), sukces, pola.at(8), Tekst(d, "VORN_STATUS"));
        PoleZbioru(d, "VORN_STATUS").SetAsString(status.trimmed().isEmpty() ? QStringLiteral("???") : status);
        PoleZbioru(d, "BLAD").Clear();
        OdczytyZapisz();
    }
    if (i != linie.size())
        throw EKvnError(niezgodnosc);
    DoEdycji(*m_grupy);
    PoleZbioru(*m_grupy, "DATA_POBRANIA").SetAsDateTime(QDateTime::currentDateTime());
    PoleZbioru(*m_grupy, "NMVS_RESULT").SetAsString(QStringLiteral("T"));
    UstawLubWyczysc(*m_grupy, "NMVS_UWAGI", AKomentarz);
    GrupyZapisz();
}
