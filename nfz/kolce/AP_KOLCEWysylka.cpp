// TdmAP_KOLCE: sending an order (a waiting-list position) and its patient, with the log of every
// exchange and the order's NFZ state.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/ewus/NfzFault.h"
#include "nfz/bindings/kolce_harm_pac_v41_xbind.h"
#include "nfz/kolce/AP_KOLCE.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "platform/xml/XmlDocument.h"
#include "registers/patients/dmPacjenci.h"

#include <QScopeGuard>
#include <QtDebug>

namespace {

const QString kNsHarmonogramu = QStringLiteral("/ws/broker/kolce/harm-pac/v4.1");
const QString kDodPac = QStringLiteral("dodPac");
const QString kAktPac = QStringLiteral("aktPac");
const QString kDodHarmPac = QStringLiteral("dodHarmPac");
const QString kAktHarmPac = QStringLiteral("aktHarmPac");
const QString kListHarmPac = QStringLiteral("listHarmPac");

// The entitlements that let a patient be admitted out of turn (basis "P" or "R").
const QStringList kUprawnieniaPozaKolejnoscia = {
    QStringLiteral("47CZN"), QStringLiteral("47C0A"),  QStringLiteral("47CRP"),  QStringLiteral("24A"),
    QStringLiteral("24BŻ"),  QStringLiteral("24BF"),   QStringLiteral("24BABW"), QStringLiteral("24CŻ"),
    QStringLiteral("24CF"),  QStringLiteral("24CABW"), QStringLiteral("47CZ"),   QStringLiteral("47CIB"),
    QStringLiteral("47CIW"), QStringLiteral("47CK"),   QStringLiteral("47CC"),   QStringLiteral("47CDN"),
    QStringLiteral("47CZND")};

QString Zmienna(const QString& section, const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Variables.ReadAsString(section, key).trimmed() : QString();
}

// The first column of the statement's first row as text; empty when there is no row.
QString Wartosc(const QString& sql, const QVariantList& params) {
    auto query = NewQuery();
    if (!IsRecord(*query, {sql}, params))
        return {};
    return Tekst(*query, query->FieldName(0).toUtf8().constData());
}

// An ICD-10 code of exactly four characters goes as its category; longer ones carry a dot.
QString KodRozpoznania(const QString& code) {
    return code.size() == 4 ? code.left(3) : code;
}

bool Dzien(const QDateTime& a, const QDateTime& b) {
    return a.date() == b.date();
}

QString DataXml(const QDateTime& moment) {
    return moment.date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString CzasXml(const QDateTime& moment) {
    return moment.time().toString(QStringLiteral("HH:mm:ss"));
}

void Wymagane(bool ok, const char* message) {
    if (!ok)
        throw EKvnError(QString::fromUtf8(message));
}

} // namespace

QString TdmAP_KOLCE::Kod(const QString& rodzaj, int klucz) const {
    // A group run asks for the same few codes of every order: each is read once a run.
    const QString nazwa = rodzaj + u':' + QString::number(klucz);
    if (const auto it = m_kody.constFind(nazwa); it != m_kody.cend())
        return *it;
    QString kod;
    if (rodzaj == u"F")
        kod = Wartosc(QStringLiteral("SELECT KOD_SWIADCZ FROM Firmy WHERE KLUCZ = :k"), {klucz});
    else if (rodzaj == u"Z")
        kod = Wartosc(QStringLiteral("SELECT KOD_ODDZ_NFZ FROM Zaklady WHERE KLUCZ = :k"), {klucz});
    else
        kod = Wartosc(QStringLiteral("SELECT KODBADANIANFZ FROM Procedury WHERE KLUCZ = :k"), {klucz});
    m_kody.insert(nazwa, kod);
    return kod;
}

QString TdmAP_KOLCE::KodSwiadczeniodawcy() const {
    return Kod(QStringLiteral("F"), Zmienna(QStringLiteral("Firma"), QStringLiteral("Klucz")).toInt());
}

QString TdmAP_KOLCE::KodOddzialuNFZ(int zaklad) const {
    return Kod(QStringLiteral("Z"), zaklad);
}

QString TdmAP_KOLCE::KodBadaniaNFZ(int procedura) const {
    return Kod(QStringLiteral("P"), procedura);
}

QString TdmAP_KOLCE::TypKolejki() const {
    return FDilo ? QStringLiteral("O") : QStringLiteral("S");
}

int TdmAP_KOLCE::Pacjent() const {
    if (m_pacjentGrupy > 0)
        return m_pacjentGrupy;
    return dmPacjenci ? Liczba(*dmPacjenci->Pacjenci(), "KLUCZ") : 0;
}

int TdmAP_KOLCE::ZakladZlecenia() const {
    if (!dmZlecenia || !MaWiersz(*dmZlecenia->Zlecenia()))
        return 0;
    const KvnDataSet& z = *dmZlecenia->Zlecenia();
    return Liczba(z, Tekst(z, "TYP") == u"C" ? "ZLC_ZAKLAD" : "WYK_ZAKLAD");
}

void TdmAP_KOLCE::TestDanychDoWysylki() {
    if (!m_wGrupie)
        m_kody.clear();
    const KvnDataSet& p = *dmPacjenci->Pacjenci();
    const KvnDataSet& z = *dmZlecenia->Zlecenia();
    Wymagane(IdentyfikacjaPacjenta(), "Brak identyfikatora pacjenta - pesel, ...");
    const auto adres = [&p](const char* prefix) {
        const auto pole = [&](const char* name) {
            return Tekst(p, (QByteArray(prefix) + name).constData()).trimmed();
        };
        const QString kod = pole("KODPOCZTOWY");
        return !kod.isEmpty() && kod != u"-" && !pole("MIEJSCOWOSC").isEmpty() && !pole("DOM").isEmpty();
    };
    if (!Tekst(p, "MSZMIEJSCOWOSC").trimmed().isEmpty())
        Wymagane(adres("MSZ"),
                 "Brak komletu danych adresu zamieszkania - kod pocztowy, miejscowość, ulica, dom");
    else
        Wymagane(adres("ADR"),
                 "Brak komletu danych adresu zameldowania - kod pocztowy, miejscowość, ulica, dom");
    Wymagane(Tekst(z, "DOK_UBEZP_TYP_INSTYTUCJI") == u"N" && !Tekst(z, "DOK_UBEZP_ODDZIAL_NFZ").isEmpty(),
             "Brak/błędne dane płatnika - oddział NFZ");
    Wymagane(!KodSwiadczeniodawcy().isEmpty(), "Brak identyfikatora NFZ dla firmy");
    Wymagane(!KodOddzialuNFZ(ZakladZlecenia()).isEmpty(), "Brak kodu NFZ dla gabinetu/oddziału");
    if (!FGrupowaRezerwacja) {
        const int procedura = Liczba(z, "PROCEDURA");
        Wymagane(procedura != 0, "Brak danych procedury");
        Wymagane(!KodBadaniaNFZ(procedura).isEmpty(), "Brak kodu NFZ w opisie procedury");
    }
    if (FDilo) {
        Wymagane(!Tekst(z, "ONKOLOGIA_KARTA").isEmpty(), "Brak numeru karty DILO");
        Wymagane(!Tekst(z, "ONKOLOGIA_ETAP").isEmpty(), "Brak etapu DILO");
    } else {
        Wymagane(!Tekst(z, "PRZYPADEK").isEmpty(), "Brak opisu pilny/stabilny");
    }
}

void TdmAP_KOLCE::PrzygotujKomunikatHarmonogramu(int ADzialanie) {
    IdentyfikacjaPacjenta();
    TKvnClientDataSet& z = *dmZlecenia->Zlecenia();
    XmlDocument document;
    KolceHarmPacV41::TXMLKomunikat komunikat(GetDocBinding(document, QStringLiteral("komunikat"),
                                                           KolceHarmPacV41::TXMLKomunikat::Description(),
                                                           Ustawienia().DomenaXML + kNsHarmonogramu));
    auto harmonogram = komunikat.Get_Harmonogram();
    harmonogram.Set_Kodownfz(Zmienna(QStringLiteral("Domyslne"), QStringLiteral("KCh")));
    harmonogram.Set_Idswd(KodSwiadczeniodawcy());
    harmonogram.Set_Kodtechmiejsca(KodOddzialuNFZ(ZakladZlecenia()));
    const int procedura = Liczba(z, "PROCEDURA");
    QString kodProc = FKodGrupowejProcedury;
    if (procedura >= 1) {
        kodProc = KodBadaniaNFZ(procedura);
        Wymagane(!kodProc.isEmpty(), "Brak kodu badania NFZ dla procedury");
    }
    harmonogram.Set_Kodproc(kodProc);
    auto pac = harmonogram.Get_Pac();
    pac.Set_Typid(FTypIdPac);
    pac.Set_Idosoby(FIdPac);
    pac.Set_Osoba(FOsoba);

    // A position moved from another order keeps the identifier and registration time AP-KOLCE
    // gave the first one.
    QString idPoz = Tekst(z, FDilo ? "ID_DILO" : "ID_KOLCE");
    QDateTime zapis = Data(z, "DATA");
    if (const int przeniesienie = Liczba(z, "PRZENIESIENIE"); przeniesienie >= 1) {
        auto query = NewQuery();
        idPoz.clear();
        if (IsRecord(*query,
                     {QStringLiteral("SELECT ID_DILO, ID_KOLCE, DATA FROM Zlecenia WHERE KLUCZ = :k")},
                     {przeniesienie})) {
            idPoz = Tekst(*query, FDilo ? "ID_DILO" : "ID_KOLCE");
            zapis = WartoscKolumny(*query, QStringLiteral("DATA")).toDateTime();
        }
        Wymagane(!idPoz.isEmpty(), "Przenoszona rezerwacja nie jest zarejestrowana w NFZ");
    }

    auto poz = harmonogram.Get_Poz();
    poz.Set_Idpozswd(QString::number(Liczba(z, "KLUCZ")));
    if (ADzialanie >= 2)
        poz.Set_Idpoz(idPoz);
    poz.Set_Datazapisu(DataXml(zapis));
    poz.Set_Czaszapisu(CzasXml(zapis));

    QString rozpoznanie = Tekst(z, "CHOROBA").trimmed();
    if (rozpoznanie.size() < 3) {
        rozpoznanie = OstatnieRozpoznanie();
        if (!rozpoznanie.isEmpty()) {
            rozpoznanie = KodRozpoznania(rozpoznanie);
            // An order in edit (a removal's marks) is saved with the send's outcome, so that a
            // failed send leaves it as it was.
            const bool wEdycji = Edytowany(z);
            dmZlecenia->DoKolceDilo = true;
            const auto koniec = qScopeGuard([this] { dmZlecenia->DoKolceDilo = false; });
            DoEdycji(z);
            z.FieldByName(QStringLiteral("CHOROBA")).SetAsString(rozpoznanie);
            if (!wEdycji)
                dmZlecenia->ZleceniaZapisz(true);
        }
    }
    if (!rozpoznanie.isEmpty()) {
        poz.Set_Rozpoznanie(KodRozpoznania(rozpoznanie));
    } else {
        Wymagane(!FGrupoweUzasadnienie.isEmpty(), "Brak rozpoznania");
        poz.Set_Powod(FGrupoweUzasadnienie);
    }
    const QString strona = Tekst(z, "OPEROWANA_STRONA");
    poz.Set_Operowanastrona(strona == u"L" || strona == u"P" ? strona : QStringLiteral("N"));
    if (ADzialanie == 1) {
        const QString przywrocenie = Tekst(z, "PRZYWROCENIE");
        poz.Set_Zgloszodinnegoswd(przywrocenie == u"2" ? QStringLiteral("T") : QStringLiteral("N"));
        poz.Set_Przywrocenie(przywrocenie == u"1" ? QStringLiteral("T") : QStringLiteral("N"));
    }

    const auto dokument = [&](KolceHarmPacV41::TXMLKomunikat_harmonogram_poz_poztermin termin) {
        if (FDilo) {
            auto dilo = termin.Get_Dokument().Get_Dilo();
            dilo.Set_Numerkartydilo(Tekst(z, "ONKOLOGIA_KARTA"));
            dilo.Set_Kodetapusso(Tekst(z, "ONKOLOGIA_ETAP"));
        } else if (!Tekst(z, "P1_KLUCZ").isEmpty()) {
            auto skierowanie = termin.Get_Dokument().Get_Eskier();
            skierowanie.Set_Root(Tekst(z, "SKR_ROOT"));
            skierowanie.Set_Extension(Tekst(z, "SKR_EXTENSION"));
        }
    };
    const bool jestDokument = FDilo || !Tekst(z, "P1_KLUCZ").isEmpty();

    if (ADzialanie == 1 || ADzialanie == 2) {
        auto termin = poz.Get_Poztermin();
        QString kategoria;
        QString uprawnienieDod;
        QString medyczna;
        if (FDilo) {
            kategoria = QStringLiteral("3");
            medyczna = QStringLiteral("N");
        } else {
            const QString podstawa = Tekst(z, "PODSTAWA");
            if (podstawa == u"N") {
                kategoria = QStringLiteral("6");
            } else if (podstawa == u"K") {
                kategoria = QStringLiteral("5");
            } else if (podstawa == u"P" || podstawa == u"R") {
                const QString uprawnienie = UprawnienieDodatkowe(Data(z, "DATA").date());
                Wymagane(!uprawnienie.isEmpty(), "Brak opisu uprawnienia dla przyjęcia poza kolejnością");
                kategoria = QStringLiteral("4");
                uprawnienieDod = uprawnienie;
            } else {
                kategoria =
                    Dzien(Data(z, "NA_KIEDY"), Data(z, "DATA")) ? QStringLiteral("1") : QStringLiteral("2");
            }
            const QString przypadek = Tekst(z, "PRZYPADEK");
            if (kategoria == u"1" || kategoria == u"5")
                medyczna = QStringLiteral("N");
            else if (przypadek == u"1")
                medyczna = QStringLiteral("S");
            else if (przypadek == u"2")
                medyczna = QStringLiteral("P");
            else
                Wymagane(false, "Brak opisu pilny/stabilny");
        }
        termin.Set_Kategoriaswb(kategoria);
        if (!uprawnienieDod.isEmpty())
            termin.Set_Uprawdod(uprawnienieDod);
        termin.Set_Kategoriamed(medyczna);
        if (kategoria != u"1" && kategoria != u"5")
            termin.Set_Nrnaliscie(Liczba(z, "NR_KOLEJKI"));
        termin.Set_Dokladnoscterminu(QStringLiteral("D"));
        termin.Set_Planowanytermin(DataXml(Data(z, "NA_KIEDY")));
        dokument(termin);
        if (ADzialanie == 2) {
            auto zmiana = termin.Get_Zmianaterminukategorii();
            QString powod = Tekst(z, "PRZYCZYNA_REZYGNACJI");
            if (powod.isEmpty())
                powod = QStringLiteral("5");
            zmiana.Set_Powodzmianyterminu(powod);
            if (powod == u"10") {
                const QString opis = Tekst(z, "PRZYCZYNA_REZYGNACJI_OPIS");
                Wymagane(!opis.isEmpty(), "Brak opisu innej przyczyny zmiany terminu");
                zmiana.Set_Powodzmianyterminuopis(opis);
            }
            zmiana.Set_Datazmiany(DataXml(Data(z, "DATA")));
            zmiana.Set_Czaszmiany(CzasXml(Data(z, "DATA")));
            if (const QString km = Tekst(z, "POWOD_ZM_KM"); !km.isEmpty())
                zmiana.Set_Powodzmianykatmedopis(km);
        }
    } else {
        auto skreslenie = poz.Get_Pozskreslenie();
        const QString wykonanie = DataXml(Data(z, "WYK_DATA"));
        skreslenie.Set_Skresleniedata(wykonanie);
        if (ADzialanie == 3) {
            skreslenie.Set_Skresleniepowod(QStringLiteral("1"));
            skreslenie.Set_Datawyk(wykonanie);
        } else {
            const QString powod = Tekst(z, "PRZYCZYNA_REZYGNACJI");
            skreslenie.Set_Skresleniepowod(powod);
            if (powod == u"9") {
                const QString inna = Tekst(z, "PRZYCZYNA_REZYGNACJI_INNA");
                skreslenie.Get_Skreslenieinne().Set_Skreslenieinnekod(inna);
                if (inna == u"13")
                    skreslenie.Get_Skreslenieinne().Set_Skreslenieinneopis(
                        Tekst(z, "PRZYCZYNA_REZYGNACJI_OPIS"));
            }
        }
        if (jestDokument)
            dokument(poz.Get_Poztermin());
    }
    KOLCE_wysylka = TekstKomunikatu(document);
}

QString TdmAP_KOLCE::OstatnieRozpoznanie() const {
    const KvnDataSet& z = *dmZlecenia->Zlecenia();
    const bool oddzial = Tekst(z, "TYP") == u"C";
    const QString sql =
        oddzial ? QStringLiteral(
                      "SELECT FIRST 1 CHOROBAZAS1 FROM RuchOddzialowy WHERE PACJENT = :p AND ZAKLAD = :z "
                      "AND CHAR_LENGTH(TRIM(CHOROBAZAS1)) >= 3 ORDER BY POBYT DESC, NUMER DESC")
                : QStringLiteral(
                      "SELECT FIRST 1 CHOROBAZAS1 FROM RuchPrzychodni WHERE PACJENT = :p AND ZAKLAD = :z "
                      "AND CHAR_LENGTH(TRIM(CHOROBAZAS1)) >= 3 ORDER BY POBYT DESC");
    return Wartosc(sql, {Liczba(z, "PACJENT"), ZakladZlecenia()}).trimmed();
}

QString TdmAP_KOLCE::UprawnienieDodatkowe(const QDate& dzien) const {
    auto query = NewQuery();
    query->SQL = {QStringLiteral("SELECT UPRAWNIENIE_PO FROM Uprawnienia_dodatkowe WHERE PACJENT = :p"),
                  QStringLiteral("AND CAST(DOK_PO_DATA_WYST AS DATE) <= :d"),
                  QStringLiteral("AND (DOK_PO_DATA_DO IS NULL OR CAST(DOK_PO_DATA_DO AS DATE) >= :d)"),
                  QStringLiteral("ORDER BY KLUCZ")};
    query->Params = {Liczba(*dmZlecenia->Zlecenia(), "PACJENT"), dzien, dzien};
    query->Open();
    for (; !query->Eof(); query->Next()) {
        const QString uprawnienie = Tekst(*query, "UPRAWNIENIE_PO");
        if (kUprawnieniaPozaKolejnoscia.contains(uprawnienie))
            return uprawnienie;
    }
    return {};
}

// --- The log and the order's state -------------------------------------------------------------

QDateTime TdmAP_KOLCE::ZapiszZamiar(const QString& akcja, int ARodzaj, int APlusSek) {
    QDateTime wynik;
    // The latest time and the new row in one transaction of their own.
    WTransakcji(nullptr, [&] { wynik = DopiszWpis(akcja, ARodzaj, APlusSek); });
    return wynik;
}

QDateTime TdmAP_KOLCE::DopiszWpis(const QString& akcja, int ARodzaj, int APlusSek) {
    const int pacjent = Pacjent();
    const QDateTime teraz = KvnClock::Instance().Now();
    // Whole seconds: the row is found again by its time, and a patient's rows stand a second apart.
    QDateTime data(teraz.date(), QTime(teraz.time().hour(), teraz.time().minute(), teraz.time().second()));
    data = data.addSecs(APlusSek);
    auto query = NewQuery();
    if (IsRecord(*query, {QStringLiteral("SELECT MAX(DATA) AS OSTATNIA FROM AP_KOLCE WHERE PACJENT = :p")},
                 {pacjent})) {
        const QDateTime ostatnia = WartoscKolumny(*query, QStringLiteral("OSTATNIA")).toDateTime();
        if (ostatnia.isValid() && ostatnia.msecsTo(data) < 1000)
            data = ostatnia.addSecs(1);
    }
    const int zlecenie =
        dmZlecenia && MaWiersz(*dmZlecenia->Zlecenia()) ? Liczba(*dmZlecenia->Zlecenia(), "KLUCZ") : 0;
    const TKvnProgram* program = TKvnProgram::Current();
    auto insert = NewQuery();
    insert->SQL = {
        QStringLiteral("INSERT INTO AP_KOLCE (PACJENT, DATA, ZLECENIE, TYP, DZIALANIE, RODZAJ, WYSYLKA,"),
        QStringLiteral("ODPOWIEDZ, UTWORZYL, UTWORZONO) VALUES (:p, :d, :z, :t, :a, :r, :w, :o, :u, :c)")};
    insert->Params = {pacjent,
                      data,
                      zlecenie,
                      TypKolejki(),
                      akcja.left(10),
                      ARodzaj,
                      QString::fromUtf8(KOLCE_wysylka),
                      KOLCE_odpowiedz.isEmpty() ? QVariant() : QVariant(QString::fromUtf8(KOLCE_odpowiedz)),
                      program ? program->UserKey : 0,
                      teraz};
    insert->ExecSQL();
    return data;
}

void TdmAP_KOLCE::UsunWpis(const QDateTime& AData) {
    auto query = NewQuery();
    query->SQL = {QStringLiteral("DELETE FROM AP_KOLCE WHERE PACJENT = :p AND DATA = :d")};
    query->Params = {Pacjent(), AData};
    query->ExecSQL();
}

void TdmAP_KOLCE::ZapiszWysylke(const QDateTime& AData, int ARodzaj, bool AOznaczPacjenta) {
    const TKvnProgram* program = TKvnProgram::Current();
    WTransakcji(nullptr, [&] {
        auto query = NewQuery();
        query->SQL = {QStringLiteral("UPDATE AP_KOLCE SET ODPOWIEDZ = :o, ZMIENIAL = :u, ZMIENIANO = :c"),
                      QStringLiteral("WHERE PACJENT = :p AND DATA = :d")};
        query->Params = {QString::fromUtf8(KOLCE_odpowiedz), program ? program->UserKey : 0,
                         KvnClock::Instance().Now(), Pacjent(), AData};
        query->ExecSQL();
        if (AOznaczPacjenta)
            PacjentDoKolceDilo();
        if (ARodzaj < 1 || ARodzaj > 4 || !dmZlecenia || !MaWiersz(*dmZlecenia->Zlecenia()))
            return;
        TKvnClientDataSet& z = *dmZlecenia->Zlecenia();
        dmZlecenia->DoKolceDilo = true;
        const auto koniec = qScopeGuard([this] { dmZlecenia->DoKolceDilo = false; });
        DoEdycji(z);
        if (FGrupowaRezerwacja) {
            z.FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("K"));
            if (Liczba(z, "PROCEDURA") == 0)
                z.FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(FGrupowaProcedura);
        }
        const QString kolejka = FDilo ? QStringLiteral("DILO") : QStringLiteral("KOLCE");
        z.FieldByName(QStringLiteral("W_AP_") + kolejka).SetAsString(Tekst(z, "STAN"));
        z.FieldByName(QStringLiteral("DATA_AP_") + kolejka).SetAsDateTime(KvnClock::Instance().Now());
        z.FieldByName(QStringLiteral("ID_") + kolejka).SetAsString(KOLCE_opis);
        dmZlecenia->ZleceniaZapisz(true);
    });
}

void TdmAP_KOLCE::WyslijKomunikat(const QString& akcja, int ARodzaj, bool AOznaczPacjenta, int APlusSek) {
    const QDateTime data = ZapiszZamiar(akcja, ARodzaj, APlusSek);
    try {
        Usluga(akcja);
    } catch (const ENfzFault&) {
        // The service answered with a refusal: it holds nothing of this message.
        UsunWpis(data);
        throw;
    } catch (const EKvnError&) {
        // Only an answer of NODATA says so; after any other failure nobody knows, and the row
        // stays as the trace of a message AP-KOLCE may hold.
        if (KOLCE_status == QStringLiteral("NODATA"))
            UsunWpis(data);
        throw;
    }
    ZapiszWysylke(data, ARodzaj, AOznaczPacjenta);
}

bool TdmAP_KOLCE::WynikDodaniaNieznany() const {
    auto query = NewQuery();
    return IsRecord(
        *query,
        {QStringLiteral(
             "SELECT FIRST 1 1 AS JEST FROM AP_KOLCE WHERE ZLECENIE = :z AND TYP = :t AND RODZAJ = 1"),
         QStringLiteral("AND ODPOWIEDZ IS NULL")},
        {Liczba(*dmZlecenia->Zlecenia(), "KLUCZ"), TypKolejki()});
}

bool TdmAP_KOLCE::PozycjaPrzyjetaWczesniej(int APlusSek) {
    if (!WynikDodaniaNieznany())
        return false;
    UstawMiejsceSynchronizacji();
    return SynchronizujZlecenie(APlusSek);
}

void TdmAP_KOLCE::PozaTransakcja() {
    // Each exchange commits its own writes; inside a caller's transaction a rollback would take
    // away the trace of what AP-KOLCE already holds.
    if (const TdmDataBase* db = TdmDataBase::Global(); db && db->InTransaction())
        throw EKvnError(QStringLiteral("Wysyłka do AP-KOLCE nie może się odbywać w otwartej transakcji"));
}

void TdmAP_KOLCE::KrokiPacjenta(bool ANowyPacjent, bool AKorekta, int APlusSek) {
    bool nowy = ANowyPacjent;
    if (nowy && TestPacjentaWKolceDilo(false)) {
        PacjentDoKolceDilo();
        nowy = false;
    }
    if (!AKorekta && !nowy)
        return;
    WyczyscBufory();
    PrzygotujKomunikatPacjenta();
    WyslijKomunikat(AKorekta ? kAktPac : kDodPac, 0, true, APlusSek);
}

void TdmAP_KOLCE::Wyslij_Kolce_kol_pac(int ADzialanie, bool ANowyPacjent, bool AKorekta, bool ACykl,
                                       bool ALogin, int APlusSek) {
    PozaTransakcja();
    TestDanychDoWysylki();
    const auto wysylka = [&] {
        KrokiPacjenta(ANowyPacjent, AKorekta, APlusSek);
        if (ADzialanie != 1 || !PozycjaPrzyjetaWczesniej(APlusSek + 1)) {
            WyczyscBufory();
            PrzygotujKomunikatHarmonogramu(ADzialanie);
            WyslijKomunikat(ADzialanie == 1 ? kDodHarmPac : kAktHarmPac, ADzialanie, false, APlusSek + 1);
        }
        if (ADzialanie == 1 && ACykl && Liczba(*dmZlecenia->Zlecenia(), "KONTYNUACJA") > 0)
            WyslijResztaCyklu(APlusSek);
    };
    try {
        if (ALogin)
            Sesja(DaneLogowania(), wysylka);
        else
            wysylka();
    } catch (const EKvnError& error) {
        KOLCE_error = OpisBledu(error.Message());
    } catch (const std::exception& error) {
        KOLCE_error = OpisBledu(QString::fromUtf8(error.what()));
    }
}

// --- Synchronisation -----------------------------------------------------------------------------

void TdmAP_KOLCE::UstawMiejsceSynchronizacji() {
    FKodTechMiejsca = KodOddzialuNFZ(ZakladZlecenia());
    FKodProc = FGrupowaRezerwacja ? FKodGrupowejProcedury
                                  : KodBadaniaNFZ(Liczba(*dmZlecenia->Zlecenia(), "PROCEDURA"));
    Wymagane(!FKodProc.isEmpty(), "Brak kodu badania NFZ dla procedury");
}

bool TdmAP_KOLCE::TestZleceniaWKolceDilo(bool ANowyPacjent, bool AKorekta, bool ALogowanie) {
    PozaTransakcja();
    TestDanychDoWysylki();
    UstawMiejsceSynchronizacji();
    bool wynik = false;
    const auto praca = [&] {
        KrokiPacjenta(ANowyPacjent, AKorekta, 0);
        wynik = SynchronizujZlecenie(1);
    };
    try {
        if (ALogowanie)
            Sesja(DaneLogowania(), praca);
        else
            praca();
    } catch (const EKvnError& error) {
        KOLCE_error = OpisBledu(error.Message());
        return false;
    } catch (const std::exception& error) {
        KOLCE_error = OpisBledu(QString::fromUtf8(error.what()));
        return false;
    }
    return wynik;
}

bool TdmAP_KOLCE::SynchronizujZlecenie(int APlusSek) {
    WyczyscBufory();
    Usluga(kListHarmPac);
    TKvnClientDataSet& z = *dmZlecenia->Zlecenia();
    const int zlecenie = Liczba(z, "KLUCZ");
    WTransakcji(nullptr, [&] {
        ZapiszZamiar(kListHarmPac, 5, APlusSek);
        // The answer settles what became of an add whose own answer was lost.
        auto query = NewQuery();
        query->SQL = {QStringLiteral("UPDATE AP_KOLCE SET ODPOWIEDZ = :o WHERE ZLECENIE = :z AND TYP = :t"),
                      QStringLiteral("AND RODZAJ = 1 AND ODPOWIEDZ IS NULL")};
        query->Params = {QString::fromUtf8(KOLCE_odpowiedz), zlecenie, TypKolejki()};
        query->ExecSQL();
    });
    if (KOLCE_status != QStringLiteral("OK"))
        return false;

    QHash<QString, QString> pola;
    const XmlDocument odpowiedz = XmlDocument::Parse(KOLCE_odpowiedz);
    if (const XmlNode wiersz = odpowiedz.Root().FindDescendant(QStringLiteral("tr"))) {
        for (const XmlNode& pole : wiersz.ChildElements())
            pola.insert(pole.Attribute(QStringLiteral("name")), pole.Text().trimmed());
    }
    if (pola.value(QStringLiteral("status")) != u"AKTYWNY" ||
        !pola.contains(QStringLiteral("planowany-termin")))
        return false;
    const auto dzien = [&pola](const char* name) {
        return QDate::fromString(pola.value(QString::fromLatin1(name)).left(10),
                                 QStringLiteral("yyyy-MM-dd"));
    };
    Wymagane(dzien("planowany-termin") == Data(z, "NA_KIEDY").date(), "Niezgodność terminów realizacji");
    Wymagane(dzien("data-zapisu") == Data(z, "DATA").date(), "Niezgodność daty zapisu");
    bool liczba = false;
    int nr = pola.value(QStringLiteral("nr-na-liscie")).toInt(&liczba);
    if (!liczba)
        nr = 0;
    const QString idPoz = pola.value(QStringLiteral("id-poz"));
    const QString rozpoznanie = pola.value(QStringLiteral("rozpoznanie"));

    WTransakcji(nullptr, [&] {
        dmZlecenia->DoKolceDilo = true;
        const auto koniec = qScopeGuard([this] { dmZlecenia->DoKolceDilo = false; });
        DoEdycji(z);
        const QString kolejka = FDilo ? QStringLiteral("DILO") : QStringLiteral("KOLCE");
        z.FieldByName(QStringLiteral("W_AP_") + kolejka).SetAsString(Tekst(z, "STAN"));
        z.FieldByName(QStringLiteral("DATA_AP_") + kolejka).SetAsDateTime(KvnClock::Instance().Now());
        z.FieldByName(QStringLiteral("ID_") + kolejka).SetAsString(idPoz);
        if (nr > 0 && nr != Liczba(z, "NR_KOLEJKI"))
            z.FieldByName(QStringLiteral("NR_KOLEJKI")).SetAsInteger(nr);
        if (!rozpoznanie.isEmpty() && rozpoznanie != Tekst(z, "CHOROBA"))
            z.FieldByName(QStringLiteral("CHOROBA")).SetAsString(rozpoznanie);
        if (FGrupowaRezerwacja &&
            (Liczba(z, "PROCEDURA") == 0 || KodBadaniaNFZ(Liczba(z, "PROCEDURA")) != FKodGrupowejProcedury))
            z.FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(FGrupowaProcedura);
        dmZlecenia->ZleceniaZapisz(true);
    });
    return true;
}

void TdmAP_KOLCE::WyslijResztaCyklu(int APlusSek) {
    TKvnClientDataSet& z = *dmZlecenia->Zlecenia();
    const int pierwsze = Liczba(z, "KLUCZ");
    const int kontynuacja = Liczba(z, "KONTYNUACJA");
    const QString przypadek = Tekst(z, "PRZYPADEK");
    const int procedura = Liczba(z, "PROCEDURA");
    const QString choroba = KodRozpoznania(Tekst(z, "CHOROBA").trimmed());
    QDate ostatni = Data(z, "NA_KIEDY").date();

    dmZlecenia->BlokadaTestuKolejki = true;
    const auto koniec = qScopeGuard([this] { dmZlecenia->BlokadaTestuKolejki = false; });
    auto query = NewQuery();
    query->SQL = {
        QStringLiteral("SELECT KLUCZ, NA_KIEDY FROM Zlecenia WHERE KONTYNUACJA = :k AND STAN = 'D'"),
        QStringLiteral("AND KLUCZ <> :p AND NA_KIEDY >= :od"),
        QStringLiteral("AND COALESCE(W_AP_KOLCE, '') = '' AND COALESCE(W_AP_DILO, '') = ''"),
        QStringLiteral("ORDER BY NA_KIEDY")};
    query->Params = {kontynuacja, pierwsze, QDateTime(ostatni.addDays(1), QTime(0, 0))};
    query->Open();
    QList<std::pair<int, QDate>> kolejne;
    for (; !query->Eof(); query->Next())
        kolejne.append({LiczbaKolumny(*query, QStringLiteral("KLUCZ")),
                        WartoscKolumny(*query, QStringLiteral("NA_KIEDY")).toDateTime().date()});
    int plus = APlusSek + 2;
    for (const auto& [klucz, dzien] : kolejne) {
        // One order a day: AP-KOLCE keeps one position of a series per day.
        if (dzien <= ostatni)
            continue;
        ostatni = dzien;
        dmZlecenia->SetKluczZlecenia(klucz);
        if (Tekst(z, "W_KOLEJCE") != u"K" || Liczba(z, "PROCEDURA") == 0 ||
            Tekst(z, "CHOROBA").trimmed().size() < 3 || Tekst(z, "PRZYPADEK") != przypadek ||
            Tekst(z, "PODSTAWA") == u"S") {
            z.Edit();
            z.FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("K"));
            if (Liczba(z, "PROCEDURA") == 0)
                z.FieldByName(QStringLiteral("PROCEDURA")).SetAsInteger(procedura);
            if (Tekst(z, "CHOROBA").trimmed().size() < 3)
                z.FieldByName(QStringLiteral("CHOROBA")).SetAsString(choroba);
            z.FieldByName(QStringLiteral("PRZYPADEK")).SetAsString(przypadek);
            if (Tekst(z, "PODSTAWA") == u"S")
                z.FieldByName(QStringLiteral("PODSTAWA")).SetAsString(QStringLiteral("K"));
            dmZlecenia->NrKolejki(z);
            dmZlecenia->ZleceniaZapisz(true);
        }
        const int plusSek = plus++;
        if (PozycjaPrzyjetaWczesniej(plusSek))
            continue;
        WyczyscBufory();
        PrzygotujKomunikatHarmonogramu(1);
        WyslijKomunikat(kDodHarmPac, 1, false, plusSek);
    }
}

// --- Group operations ----------------------------------------------------------------------------

void TdmAP_KOLCE::WyslijGrupowo(int ADzialanie, bool AWykreslenie, const TKomunikatKolce& AKomunikat) {
    PozaTransakcja();
    const auto grupa = Grupa();
    FGrupowaRezerwacja = false;
    FGrupowaProcedura = 0;
    FKodGrupowejProcedury.clear();
    FGrupoweUzasadnienie.clear();
    TKvnClientDataSet& z = *dmZlecenia->Zlecenia();
    m_pacjenciGrupy.clear();
    const auto bezPacjentaGrupy = qScopeGuard([this] {
        m_pacjentGrupy = 0;
        m_pacjenciGrupy.clear();
    });
    Sesja(DaneLogowania(), [&] {
        for (; !z.Eof(); z.Next()) {
            UstawPacjentaGrupy(Liczba(z, "PACJENT"));
            try {
                if (AWykreslenie) {
                    dmZlecenia->DoKolceDilo = true;
                    const auto koniec = qScopeGuard([this] { dmZlecenia->DoKolceDilo = false; });
                    DoEdycji(z);
                    z.FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("R"));
                    z.FieldByName(QStringLiteral("PRZYCZYNA_REZYGNACJI")).SetAsString(QStringLiteral("8"));
                    z.FieldByName(QStringLiteral("WYK_DATA")).SetAsDateTime(Data(z, "NA_KIEDY"));
                }
                FDilo = !Tekst(z, "W_AP_DILO").isEmpty();
                WyczyscBufory();
                PrzygotujKomunikatHarmonogramu(ADzialanie);
                WyslijKomunikat(kAktHarmPac, ADzialanie, false, 1);
            } catch (const EKvnError& error) {
                if (Edytowany(z))
                    z.Cancel();
                KOLCE_error = OpisBledu(error.Message());
            }
            if (AKomunikat)
                AKomunikat(*this);
        }
    });
}

void TdmAP_KOLCE::WyslijWykonania(const TKomunikatKolce& AKomunikat) {
    WyslijGrupowo(3, false, AKomunikat);
}

void TdmAP_KOLCE::WyslijWykreslenia(const TKomunikatKolce& AKomunikat) {
    WyslijGrupowo(4, true, AKomunikat);
}

void TdmAP_KOLCE::WyslijRezygnacje(const TKomunikatKolce& AKomunikat) {
    WyslijGrupowo(4, false, AKomunikat);
}

void TdmAP_KOLCE::WyslijZmianyTerminu(const TKomunikatKolce& AKomunikat) {
    WyslijGrupowo(2, false, AKomunikat);
}

void TdmAP_KOLCE::WyslijRezerwacje(const TKomunikatKolce& AKomunikat, TKvnSqlQuery& AQuery, int AProcedura,
                                   const QString& AKodProcedury, const QString& AUzasadnienie) {
    Rezerwacje(true, AKomunikat, AQuery, AProcedura, AKodProcedury, AUzasadnienie);
}

void TdmAP_KOLCE::PobierzRezerwacje(const TKomunikatKolce& AKomunikat, TKvnSqlQuery& AQuery, int AProcedura,
                                    const QString& AKodProcedury, const QString& AUzasadnienie) {
    Rezerwacje(false, AKomunikat, AQuery, AProcedura, AKodProcedury, AUzasadnienie);
}

void TdmAP_KOLCE::Rezerwacje(bool AWysylka, const TKomunikatKolce& AKomunikat, TKvnSqlQuery& AQuery,
                             int AProcedura, const QString& AKodProcedury, const QString& AUzasadnienie) {
    PozaTransakcja();
    const auto grupa = Grupa();
    FGrupowaRezerwacja = true;
    FGrupowaProcedura = AProcedura;
    FKodGrupowejProcedury = AKodProcedury;
    FGrupoweUzasadnienie = AUzasadnienie;
    const auto kolumna = [&AQuery](const char* name) {
        return WartoscKolumny(AQuery, QString::fromLatin1(name));
    };
    if (AQuery.Active() && !AQuery.IsEmpty()) {
        AQuery.First();
        // The first order's unit names the installation that logs in.
        dmZlecenia->SetKluczZlecenia(kolumna("KLUCZ").toInt());
    }
    Sesja(DaneLogowania(), [&] {
        if (!AQuery.Active())
            return;
        int poprzedniPacjent = 0;
        int poprzedniaKontynuacja = 0;
        QDate poprzedniDzien;
        int plusSek = 0;
        bool pierwszy = true;
        for (AQuery.First(); !AQuery.Eof(); AQuery.Next()) {
            const int pacjent = kolumna("PACJENT").toInt();
            const int kontynuacja = kolumna("KONTYNUACJA").toInt();
            const QDate dzien = kolumna("NA_KIEDY").toDateTime().date();
            const bool nowyPacjent = pierwszy || pacjent != poprzedniPacjent;
            // A series goes once a day; the rows of one patient stand a second apart, skipped or not.
            const bool przetworz =
                nowyPacjent || kontynuacja != poprzedniaKontynuacja || dzien > poprzedniDzien;
            plusSek = nowyPacjent ? 0 : plusSek + 1;
            pierwszy = false;
            poprzedniPacjent = pacjent;
            poprzedniaKontynuacja = kontynuacja;
            poprzedniDzien = dzien;
            if (!przetworz)
                continue;
            dmZlecenia->SetKluczZlecenia(kolumna("KLUCZ").toInt());
            dmPacjenci->SetKluczPacjenta(pacjent);
            try {
                FDilo = false;
                WyczyscBufory();
                const bool nowy = Tekst(*dmPacjenci->Pacjenci(), "W_AP_KOLCE") != u"T";
                if (AWysylka)
                    Wyslij_Kolce_kol_pac(1, nowy, false, false, false, plusSek);
                else
                    FSynchronizacja = TestZleceniaWKolceDilo(nowy, false, false);
            } catch (const EKvnError& error) {
                if (Edytowany(*dmZlecenia->Zlecenia()))
                    dmZlecenia->Zlecenia()->Cancel();
                if (Edytowany(*dmPacjenci->Pacjenci()))
                    dmPacjenci->Pacjenci()->Cancel();
                KOLCE_error = OpisBledu(error.Message());
            }
            if (AKomunikat)
                AKomunikat(*this);
        }
    });
}
