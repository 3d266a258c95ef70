#include "reports/notifications/dmSMSMail.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "reports/notifications/KvnNotificationCommon.h"
#include "reports/notifications/KvnReceivedSms.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QSizeGrip>
#include <QStatusBar>
#include <exception>
#include <utility>

namespace {

const QString kBrakTelefonu = QStringLiteral("Brak numeru telefonu");
const QString kBrakMaila = QStringLiteral("Brak adresu e-mail");

// The recipient's data shown with a message, read from the patient or the firm.
constexpr std::pair<const char*, int> kPolaOdbiorcy[] = {
    {"NAZWISKO", 50}, {"IMIE", 20},           {"PESEL", 11},   {"ADRMIEJSCOWOSC", 40},
    {"ADRULICA", 50}, {"ADRDOM", 10},         {"ADRLOKAL", 5}, {"NazwImie", 50},
    {"Adres", 100},   {"NazwImieAdres", 150}, {"NAZWA", 80},   {"NIP", 15}};

} // namespace

using namespace KvnPowiadomienia;

TdmSMSMail::TdmSMSMail(QObject* owner) : QObject(owner) {
    UtworzZbiory();
    m_odebrane = std::make_unique<TKvnReceivedSms>(*this, *m_pobrane, m_bramka);
}

TdmSMSMail::~TdmSMSMail() = default;

void TdmSMSMail::UtworzZbiory() {
    TKvnDataSetProvider* provider = nullptr;
    m_lista = NowyZbiorRejestru(this, QStringLiteral("Lista_wysylek"), provider);
    m_paczki = NowyZbiorRejestru(this, QStringLiteral("Paczki_wysylek"), provider);
    m_wysylki = NowyZbiorRejestru(this, QStringLiteral("Wysylki_pacjenta"), provider);
    m_pobrane = NowyZbiorRejestru(this, QStringLiteral("Pobrane_sms"), provider);
    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazWysylek"), provider);
    m_wykaz->SetReadOnly(true);
    m_lista->BeforePost = [this](KvnDataSet&) { PrzedZapisemListy(); };
    m_lista->BeforeDelete = [this](KvnDataSet&) { PrzedUsunieciemListy(); };
    m_lista->AfterScroll = [this](KvnDataSet&) {
        if (Synchronizacja && !m_wTrakcieWysylki)
            Synchronizuj();
    };
    m_wysylki->BeforePost = [this](KvnDataSet&) { PrzedZapisemWysylki(); };
    for (TKvnClientDataSet* d : {m_lista, m_wysylki}) {
        d->AddField(QStringLiteral("OpisStatusu"), KvnFieldType::String, 30, KvnFieldKind::Calculated);
        d->AddField(QStringLiteral("WskBledu"), KvnFieldType::String, 1, KvnFieldKind::Calculated);
    }
    m_lista->OnCalcFields = [](KvnDataSet& d) {
        const QString status = Tekst(d, "STATUS");
        Ustaw(d, "OpisStatusu", OpisStatusuWysylki(status));
        Ustaw(d, "WskBledu", status == u"3" ? QStringLiteral("B") : QString());
    };
    for (const auto& [nazwa, rozmiar] : kPolaOdbiorcy)
        m_wysylki->AddField(QString::fromLatin1(nazwa), KvnFieldType::String, rozmiar,
                            KvnFieldKind::Calculated);
    m_wysylki->OnCalcFields = [this](KvnDataSet& d) {
        DaneOdbiorcy(d);
        const QString status = Tekst(d, "STATUS");
        const QString typ = Tekst(d, "TYP");
        const bool bezAdresu =
            (typ == u"S" && Tekst(d, "ADRSMS").isEmpty()) || (typ == u"M" && Tekst(d, "ADRMAIL").isEmpty());
        const bool blad =
            status == u"3" || bezAdresu || !d.FieldByName(QStringLiteral("BLAD")).AsString().isEmpty();
        Ustaw(d, "OpisStatusu", OpisStatusuWysylki(status));
        Ustaw(d, "WskBledu", blad ? QStringLiteral("B") : QString());
    };
    m_pobrane->AddField(QStringLiteral("OpisPrzeczytania"), KvnFieldType::String, 15,
                        KvnFieldKind::Calculated);
    m_pobrane->AddField(QStringLiteral("OpisOdKogo"), KvnFieldType::String, 200, KvnFieldKind::Calculated);
    m_pobrane->OnCalcFields = [](KvnDataSet& d) {
        Ustaw(d, "OpisPrzeczytania",
              Tekst(d, "PRZECZYTANE") == u"T" ? QStringLiteral("Przeczytane") : QStringLiteral("Do odczytu"));
        QStringList linie =
            d.FieldByName(QStringLiteral("OD_KOGO")).AsString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString& l : linie)
            l = l.trimmed();
        Ustaw(d, "OpisOdKogo", linie.join(QStringLiteral(", ")).left(200));
    };
    UstawFormatyDat();
}

void TdmSMSMail::UstawFormatyDat() {
    // Read once: the program's formats do not change while the module lives. Without a date
    // format of the program the fields keep their full default text rather than a bare time.
    const QString formatDaty = TKvnProgram::Current() ? DisplayDateFormat() : QString();
    m_formatDatyCzasu = formatDaty.isEmpty() ? QString() : formatDaty + QStringLiteral(" HH:nn");
    const auto formaty = [](const QStringList& pola, const QString& format) {
        return [pola, format](KvnDataSet& d) {
            for (const QString& pole : pola) {
                if (KvnField* f = d.FindField(pole))
                    f->SetDisplayFormat(format);
            }
        };
    };
    m_lista->AfterOpen = formaty({QStringLiteral("DATA")}, m_formatDatyCzasu);
    m_wysylki->AfterOpen = formaty({QStringLiteral("DATA_WYSYLKI")}, m_formatDatyCzasu);
    m_wykaz->AfterOpen =
        formaty({QStringLiteral("L_DATA"), QStringLiteral("DATA_WYSYLKI")}, m_formatDatyCzasu);
    m_pobrane->AfterOpen = formaty({QStringLiteral("DATA_OTRZYMANIA")}, QStringLiteral("dd/mm/yyyy HH:nn"));
}

void TdmSMSMail::DaneOdbiorcy(KvnDataSet& AWysylka) {
    const int pacjent = Liczba(AWysylka, "PACJENT");
    if (pacjent == 0)
        return;
    if (!m_odbiorca)
        m_odbiorca = TdmDataBase::GlobalRequired().NewQuery();
    TKvnSqlQuery& q = *m_odbiorca;
    const auto tekst = [&](const char* pole) {
        KvnField& f = AWysylka.FieldByName(QString::fromLatin1(pole));
        const QString wartosc = TekstPola(q, QString::fromLatin1(pole));
        f.SetAsString(wartosc.left(f.Size()));
        return f.AsString();
    };
    if (pacjent > 0) {
        if (!CzytajPacjenta(q, pacjent) || q.IsEmpty())
            return;
        for (const char* pole :
             {"NAZWISKO", "IMIE", "PESEL", "ADRMIEJSCOWOSC", "ADRULICA", "ADRDOM", "ADRLOKAL"})
            tekst(pole);
        Ustaw(AWysylka, "NazwImie", NazwiskoImie(q).left(50));
        Ustaw(AWysylka, "Adres", Adres(q).left(100));
        Ustaw(AWysylka, "NazwImieAdres", NazwiskoImieAdres(q).left(150));
        return;
    }
    if (!CzytajFirme(q, -pacjent) || q.IsEmpty())
        return;
    const QString nazwa = tekst("NAZWA");
    for (const char* pole : {"NIP", "ADRMIEJSCOWOSC", "ADRULICA", "ADRDOM", "ADRLOKAL"})
        tekst(pole);
    const QString adres = Adres(q).left(100);
    Ustaw(AWysylka, "Adres", adres);
    Ustaw(AWysylka, "NazwImieAdres", (nazwa + QStringLiteral(", ") + adres).left(150));
}

QString TdmSMSMail::OpisStatusuWysylki(const QString& AStatus) {
    if (AStatus == u"0")
        return QStringLiteral("Do wysłania");
    if (AStatus == u"2")
        return QStringLiteral("Poprawnie wysłane");
    if (AStatus == u"3")
        return QStringLiteral("Z błędami");
    return {};
}

// --- Settings ------------------------------------------------------------------------------------

void TdmSMSMail::UstawieniaSMS(const QString& ADostawca, const QString& AServiceID, const QString& ANadawca,
                               const QString& AUser, const QString& AHaslo, bool ASsl) {
    m_bramka.Ustaw(ADostawca, AServiceID, ANadawca, AUser, AHaslo, ASsl);
}

void TdmSMSMail::UstawieniaMail(const QString& AHost, const QString& AAdres, const QString& AHaslo,
                                int APowMailPort) {
    m_poczta.Ustaw(AHost, AAdres, AHaslo, APowMailPort);
}

// --- Dispatch lists ------------------------------------------------------------------------------

void TdmSMSMail::ListaWysylekOtwarciePustej(const QString& ARodzaj, int ANumer) {
    m_rodzaj = ARodzaj;
    m_numer = ANumer;
    m_lista->QuickExecSQL({QStringLiteral("SELECT * FROM Lista_wysylek WHERE Klucz = 0")});
}

void TdmSMSMail::Lista_wysylekOtwarcie(const QString& ARodzaj, const QString& AStatus, const QDate& APocz,
                                       const QDate& AKon, int ANumer) {
    m_rodzaj = ARodzaj;
    m_numer = ANumer;
    QStringList sql{QStringLiteral("SELECT * FROM Lista_wysylek"),
                    QStringLiteral("WHERE Rodzaj = :r AND Numer = :n AND Data >= :od AND Data < :do")};
    QVariantList params{ARodzaj, ANumer, QDateTime(APocz, QTime()), QDateTime(AKon.addDays(1), QTime())};
    if (!AStatus.isEmpty()) {
        sql << QStringLiteral("AND Status = :s");
        params << AStatus;
    }
    sql << QStringLiteral("ORDER BY Data");
    m_lista->QuickExecSQL(sql, params);
    m_lista->Last();
}

void TdmSMSMail::Lista_wysylekAppend(const QString& ATyp) {
    if (!m_lista->Active())
        ListaWysylekOtwarciePustej(m_rodzaj, m_numer);
    m_lista->Append();
    Ustaw(*m_lista, "KLUCZ", NowyKlucz());
    Ustaw(*m_lista, "RODZAJ", m_rodzaj);
    Ustaw(*m_lista, "NUMER", m_numer);
    Ustaw(*m_lista, "DATA", Teraz());
    Ustaw(*m_lista, "STATUS", QStringLiteral("0"));
    Ustaw(*m_lista, "TYP", ATyp);
    Ustaw(*m_lista, "LP_WYSYLKI", 0);
    for (const char* licznik : {"DOWYSLANIA", "WYSLANE", "BLEDNE"})
        Ustaw(*m_lista, licznik, 0);
    Ustaw(*m_lista, "PUNKTY", 0.0);
}

void TdmSMSMail::PrzedZapisemListy() {
    if (Tekst(*m_lista, "OPIS").isEmpty())
        throw EKvnError(QStringLiteral("Brak nagłówka / opisu listy"));
    const QString status = Liczba(*m_lista, "BLEDNE") >= 1    ? QStringLiteral("3")
                           : Liczba(*m_lista, "WYSLANE") >= 1 ? QStringLiteral("2")
                                                              : QStringLiteral("0");
    Ustaw(*m_lista, "STATUS", status);
}

void TdmSMSMail::ZapiszListe() {
    if (Edytowany(*m_lista))
        m_lista->Post();
    if (!m_wTrakcieWysylki && m_lista->ChangeCount() > 0)
        WTransakcji(this, [this] { m_lista->ApplyUpdates(0); });
}

void TdmSMSMail::Lista_wysylekZapisz() {
    if (!Edytowany(*m_lista))
        return;
    const bool nowa = m_lista->State() == KvnDataSetState::Insert;
    ZapiszListe();
    if (nowa && Synchronizacja)
        Synchronizuj();
}

void TdmSMSMail::Lista_wysylekAnuluj() {
    KvnRegisterDataSet(this, *m_lista).Cancel();
}

void TdmSMSMail::PrzedUsunieciemListy() {
    const int lista = Liczba(*m_lista, "KLUCZ");
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query,
                    {QStringLiteral("DELETE FROM Wysylki_pacjenta WHERE Paczka IN"),
                     QStringLiteral("(SELECT Klucz FROM Paczki_wysylek WHERE Lista = :l)")},
                    {lista});
    db.QuickExecSQL(*query, {QStringLiteral("DELETE FROM Paczki_wysylek WHERE Lista = :l")}, {lista});
}

void TdmSMSMail::Lista_wysylekUsun() {
    WTransakcji(this, [this] {
        m_lista->Delete();
        m_lista->ApplyUpdates(0);
    });
    m_listaPaczek = -1;
    if (Synchronizacja)
        Synchronizuj();
}

void TdmSMSMail::Lista_wysylekWyczysc() {
    m_lista->Close();
    m_paczki->Close();
    m_wysylki->Close();
    m_listaPaczek = -1;
}

void TdmSMSMail::Synchronizuj() {
    const int lista = MaWiersz(*m_lista) ? Liczba(*m_lista, "KLUCZ") : 0;
    if (lista > 0) {
        Paczki_wysylekOtwarcie(lista);
        Wysylki_pacjentaOtwarcie(lista);
        return;
    }
    m_paczki->Close();
    m_wysylki->Close();
    m_listaPaczek = -1;
}

// --- Packages ------------------------------------------------------------------------------------

void TdmSMSMail::Paczki_wysylekOtwarcie(int ALista) {
    if (m_paczki->Active() && m_listaPaczek == ALista)
        return;
    m_paczki->QuickExecSQL({QStringLiteral("SELECT * FROM Paczki_wysylek WHERE Lista = :l ORDER BY Klucz")},
                           {ALista});
    m_listaPaczek = ALista;
}

void TdmSMSMail::Paczki_wysylekAppend() {
    m_paczki->Append();
    Ustaw(*m_paczki, "KLUCZ", NowyKlucz());
    Ustaw(*m_paczki, "LISTA", Liczba(*m_lista, "KLUCZ"));
    Ustaw(*m_paczki, "ILOSC", 1);
}

void TdmSMSMail::Paczki_wysylekZapisz() {
    if (Edytowany(*m_paczki))
        m_paczki->Post();
    if (!m_wTrakcieWysylki && m_paczki->ChangeCount() > 0)
        WTransakcji(this, [this] { m_paczki->ApplyUpdates(0); });
}

void TdmSMSMail::Paczki_wysylekAnuluj() {
    KvnRegisterDataSet(this, *m_paczki).Cancel();
}

void TdmSMSMail::Paczki_wysylekUsun() {
    m_paczki->Delete();
    WTransakcji(this, [this] { m_paczki->ApplyUpdates(0); });
}

void TdmSMSMail::DoliczDoPaczki(int APaczka, int AIlosc) {
    if (!m_paczki->Locate(QStringLiteral("KLUCZ"), APaczka))
        return;
    m_paczki->Edit();
    const int ilosc = Liczba(*m_paczki, "ILOSC") + AIlosc;
    Ustaw(*m_paczki, "ILOSC", ilosc);
    Paczki_wysylekZapisz();
    if (ilosc <= 0)
        Paczki_wysylekUsun();
}

// --- Messages ------------------------------------------------------------------------------------

void TdmSMSMail::Wysylki_pacjentaOtwarcie(int ALista) {
    if (ALista == 0)
        return;
    m_wysylki->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Wysylki_pacjenta WHERE Paczka IN"),
         QStringLiteral("(SELECT Klucz FROM Paczki_wysylek WHERE Lista = :l) ORDER BY Klucz")},
        {ALista});
}

void TdmSMSMail::Wysylki_pacjentaAppend() {
    m_wysylki->Append();
    Ustaw(*m_wysylki, "KLUCZ", NowyKlucz());
    Ustaw(*m_wysylki, "LP_WYSYLKI", 0);
    Ustaw(*m_wysylki, "STATUS", QStringLiteral("0"));
    const QString typ = Tekst(*m_lista, "TYP");
    Ustaw(*m_wysylki, "TYP", typ == u"O" ? QStringLiteral("S") : typ);
}

void TdmSMSMail::PrzedZapisemWysylki() {
    if (m_rejestracjaBledu || Tekst(*m_wysylki, "STATUS") != u"0")
        return;
    const QString sms = Tekst(*m_wysylki, "ADRSMS");
    const QString mail = Tekst(*m_wysylki, "ADRMAIL");
    QString typ = Tekst(*m_wysylki, "TYP");
    const bool bezAdresu = (typ == u"S" && sms.isEmpty()) || (typ == u"M" && mail.isEmpty());
    QString tekst = m_wysylki->FieldByName(QStringLiteral("MAIL")).AsString();
    if (tekst.isEmpty())
        tekst = m_lista->FieldByName(QStringLiteral("MAIL")).AsString();
    // A text too long for an SMS goes by e-mail when the recipient has an address for it.
    const bool zaDlugi = typ == u"S" && tekst.size() > 400;
    if (Tekst(*m_lista, "TYP") == u"O" && (bezAdresu || zaDlugi)) {
        if (!sms.isEmpty() && tekst.size() <= 400)
            typ = QStringLiteral("S");
        else if (!mail.isEmpty())
            typ = QStringLiteral("M");
        Ustaw(*m_wysylki, "TYP", typ);
    }
    if (typ == u"S" && sms.isEmpty())
        Ustaw(*m_wysylki, "BLAD", kBrakTelefonu);
    else if (typ == u"M" && mail.isEmpty())
        Ustaw(*m_wysylki, "BLAD", kBrakMaila);
    else if (!m_wysylki->FieldByName(QStringLiteral("BLAD")).IsNull())
        m_wysylki->FieldByName(QStringLiteral("BLAD")).Clear();
}

void TdmSMSMail::ZapiszWysylke() {
    if (Edytowany(*m_wysylki))
        m_wysylki->Post();
    if (!m_wTrakcieWysylki && m_wysylki->ChangeCount() > 0)
        WTransakcji(this, [this] { m_wysylki->ApplyUpdates(0); });
}

void TdmSMSMail::Wysylki_pacjentaZapisz() {
    if (!Edytowany(*m_wysylki))
        return;
    if (m_wysylki->State() != KvnDataSetState::Insert) {
        ZapiszWysylke();
        return;
    }
    // The counts, the package and the message go together or not at all.
    WTransakcji(this, [this] {
        m_lista->Edit();
        Ustaw(*m_lista, "DOWYSLANIA", Liczba(*m_lista, "DOWYSLANIA") + 1);
        ZapiszListe();
        Paczki_wysylekOtwarcie(Liczba(*m_lista, "KLUCZ"));
        m_paczki->Last();
        if (m_paczki->IsEmpty() || Liczba(*m_paczki, "ILOSC") > 99) {
            Paczki_wysylekAppend();
            Paczki_wysylekZapisz();
            Ustaw(*m_wysylki, "PACZKA", Liczba(*m_paczki, "KLUCZ"));
        } else {
            Ustaw(*m_wysylki, "PACZKA", Liczba(*m_paczki, "KLUCZ"));
            DoliczDoPaczki(Liczba(*m_paczki, "KLUCZ"), 1);
        }
        ZapiszWysylke();
    });
}

void TdmSMSMail::Wysylki_pacjentaAnuluj() {
    KvnRegisterDataSet(this, *m_wysylki).Cancel();
}

void TdmSMSMail::Wysylki_pacjentaUsun() {
    const QString status = Tekst(*m_wysylki, "STATUS");
    const int paczka = Liczba(*m_wysylki, "PACZKA");
    WTransakcji(this, [&] {
        if (status == u"0" || status == u"3") {
            m_lista->Edit();
            const char* licznik = status == u"0" ? "DOWYSLANIA" : "BLEDNE";
            Ustaw(*m_lista, licznik, Liczba(*m_lista, licznik) - 1);
            ZapiszListe();
        }
        m_wysylki->Delete();
        m_wysylki->ApplyUpdates(0);
        Paczki_wysylekOtwarcie(Liczba(*m_lista, "KLUCZ"));
        DoliczDoPaczki(paczka, -1);
    });
}

// --- Sending -------------------------------------------------------------------------------------

void TdmSMSMail::InicjowanieWysylki() {
    m_doWysylki.clear();
    m_nazwyOdbiorcow.clear();
}

QString TdmSMSMail::NazwaAdresWysylki() {
    // The name comes from the recipient's own row, read by the calculated fields: once per
    // recipient of a run, and never for a message without one (its name stays empty).
    const int odbiorca = Liczba(*m_wysylki, "PACJENT");
    if (odbiorca == 0)
        return {};
    auto nazwa = m_nazwyOdbiorcow.constFind(odbiorca);
    if (nazwa == m_nazwyOdbiorcow.constEnd())
        nazwa = m_nazwyOdbiorcow.insert(
            odbiorca, m_wysylki->FieldByName(QStringLiteral("NazwImieAdres")).AsString().left(100));
    return *nazwa;
}

bool TdmSMSMail::BiezaceDoWysylki() {
    if (Tekst(*m_wysylki, "STATUS") == u"2")
        return true;
    const int klucz = Liczba(*m_wysylki, "KLUCZ");
    try {
        const QString typ = Tekst(*m_wysylki, "TYP");
        QString telefon = Tekst(*m_wysylki, "ADRSMS");
        if (typ == u"S" && !IsPhoneNumber(telefon))
            throw EKvnError(kBrakTelefonu);
        if (typ == u"M" && !IsEmail(Tekst(*m_wysylki, "ADRMAIL")))
            throw EKvnError(kBrakMaila);
        const QString wlasna = m_wysylki->FieldByName(QStringLiteral("MAIL")).AsString();
        const QString tekst =
            wlasna.isEmpty() ? m_lista->FieldByName(QStringLiteral("MAIL")).AsString() : wlasna;
        if (tekst.isEmpty())
            throw EKvnError(QStringLiteral("Brak treści wiadomości"));
        if (typ == u"S" && tekst.size() > 400)
            throw EKvnError(QStringLiteral("Za długi komunikat dla SMS"));
        if (telefon.size() == 9)
            telefon = QStringLiteral("48") + telefon;
        TDoWysylki wiersz;
        wiersz.Paczka = Liczba(*m_wysylki, "PACZKA");
        wiersz.Wysylka = klucz;
        wiersz.telefon = telefon;
        wiersz.Typ = typ;
        wiersz.WlasnaTresc = !wlasna.isEmpty();
        wiersz.Tresc = tekst;
        wiersz.Etap = QStringLiteral("S");
        wiersz.NazwaAdres = NazwaAdresWysylki();
        // Kept in package and message order.
        const auto miejsce = std::upper_bound(
            m_doWysylki.begin(), m_doWysylki.end(), wiersz, [](const TDoWysylki& a, const TDoWysylki& b) {
                return std::pair(a.Paczka, a.Wysylka) < std::pair(b.Paczka, b.Wysylka);
            });
        m_doWysylki.insert(miejsce, std::move(wiersz));
        return true;
    } catch (const EKvnError& blad) {
        WysylkaBledna(klucz, blad.Message(), true);
        return false;
    }
}

bool TdmSMSMail::CaloscDoWysylki() {
    bool wynik = true;
    m_nazwyOdbiorcow.clear();
    m_wysylki->DisableControls();
    try {
        for (m_wysylki->First(); !m_wysylki->Eof(); m_wysylki->Next()) {
            if (Przerwanie)
                throw EKvnAbort();
            if (Tekst(*m_wysylki, "STATUS") != u"2" && !BiezaceDoWysylki())
                wynik = false;
        }
    } catch (...) {
        m_wysylki->EnableControls();
        throw;
    }
    m_wysylki->EnableControls();
    return wynik;
}

bool TdmSMSMail::PrzejdzDoWysylki(int AKlucz) {
    if (!m_wysylki->IsEmpty() && Liczba(*m_wysylki, "KLUCZ") == AKlucz)
        return true;
    const auto pozycja = m_pozycjeWysylek.constFind(AKlucz);
    if (pozycja != m_pozycjeWysylek.constEnd() && *pozycja <= m_wysylki->RecordCount()) {
        m_wysylki->SetRecNo(*pozycja);
        if (Liczba(*m_wysylki, "KLUCZ") == AKlucz)
            return true;
    }
    return m_wysylki->Locate(QStringLiteral("KLUCZ"), AKlucz);
}

void TdmSMSMail::WysylkaWyslana(int AKlucz, const QString& AIdent, double APunkty) {
    if (!PrzejdzDoWysylki(AKlucz))
        return;
    const QString status = Tekst(*m_wysylki, "STATUS");
    m_wysylki->Edit();
    m_wysylki->FieldByName(QStringLiteral("BLAD")).Clear();
    TLicznikiListy zmiana;
    zmiana.Bledne = status == u"3" ? -1 : 0;
    zmiana.DoWyslania = status == u"0" ? -1 : 0;
    zmiana.Wyslane = 1;
    if (APunkty > 0) {
        Ustaw(*m_wysylki, "PUNKTY", APunkty);
        zmiana.Punkty = APunkty;
    }
    DoliczDoListy(zmiana);
    if (!AIdent.isEmpty())
        Ustaw(*m_wysylki, "IDENT", AIdent.left(30));
    Ustaw(*m_wysylki, "LP_WYSYLKI", Liczba(*m_wysylki, "LP_WYSYLKI") + 1);
    Ustaw(*m_wysylki, "STATUS", QStringLiteral("2"));
    Ustaw(*m_wysylki, "DATA_WYSYLKI", Teraz());
    ZapiszWysylke();
}

void TdmSMSMail::WysylkaBledna(int AKlucz, const QString& ABlad, bool ANotatka) {
    if (!PrzejdzDoWysylki(AKlucz))
        return;
    m_rejestracjaBledu = true;
    try {
        if (!Edytowany(*m_wysylki))
            m_wysylki->Edit();
        Ustaw(*m_wysylki, "BLAD", ABlad);
        if (!ANotatka) {
            if (Tekst(*m_wysylki, "STATUS") == u"0") {
                Ustaw(*m_wysylki, "STATUS", QStringLiteral("3"));
                TLicznikiListy zmiana;
                zmiana.DoWyslania = -1;
                zmiana.Bledne = 1;
                DoliczDoListy(zmiana);
            }
            Ustaw(*m_wysylki, "LP_WYSYLKI", Liczba(*m_wysylki, "LP_WYSYLKI") + 1);
        }
        ZapiszWysylke();
    } catch (...) {
        m_rejestracjaBledu = false;
        throw;
    }
    m_rejestracjaBledu = false;
}

void TdmSMSMail::DoliczDoListy(const TLicznikiListy& AZmiana) {
    if (!m_wTrakcieWysylki) {
        ZmienLicznikiListy(AZmiana);
        return;
    }
    m_licznikiWysylki.Bledne += AZmiana.Bledne;
    m_licznikiWysylki.DoWyslania += AZmiana.DoWyslania;
    m_licznikiWysylki.Wyslane += AZmiana.Wyslane;
    m_licznikiWysylki.Punkty += AZmiana.Punkty;
}

void TdmSMSMail::ZmienLicznikiListy(const TLicznikiListy& AZmiana) {
    if (AZmiana.Bledne == 0 && AZmiana.DoWyslania == 0 && AZmiana.Wyslane == 0 && AZmiana.Punkty <= 0)
        return;
    m_lista->Edit();
    if (AZmiana.Bledne != 0)
        Ustaw(*m_lista, "BLEDNE", Liczba(*m_lista, "BLEDNE") + AZmiana.Bledne);
    if (AZmiana.DoWyslania != 0)
        Ustaw(*m_lista, "DOWYSLANIA", Liczba(*m_lista, "DOWYSLANIA") + AZmiana.DoWyslania);
    if (AZmiana.Wyslane != 0)
        Ustaw(*m_lista, "WYSLANE", Liczba(*m_lista, "WYSLANE") + AZmiana.Wyslane);
    if (AZmiana.Punkty > 0)
        Ustaw(*m_lista, "PUNKTY", m_lista->FieldByName(QStringLiteral("PUNKTY")).AsFloat() + AZmiana.Punkty);
    ZapiszListe();
}

bool TdmSMSMail::ProstyPasekStanu(const QStatusBar& AStatusBar) {
    // Panels are widgets the bar was given; its size grip is part of the bar itself.
    const auto dzieci = AStatusBar.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return std::all_of(dzieci.begin(), dzieci.end(),
                       [](const QWidget* w) { return qobject_cast<const QSizeGrip*>(w) != nullptr; });
}

void TdmSMSMail::Pokaz(const QString& ATekst) {
    if (m_statusBar == nullptr)
        return;
    m_statusBar->showMessage(ATekst);
    QCoreApplication::processEvents();
}

void TdmSMSMail::ZastosujZmiany() {
    if (m_lista->ChangeCount() == 0 && m_wysylki->ChangeCount() == 0)
        return;
    WTransakcji(this, [this] {
        if (m_lista->ChangeCount() > 0)
            m_lista->ApplyUpdates(0);
        if (m_wysylki->ChangeCount() > 0)
            m_wysylki->ApplyUpdates(0);
    });
}

bool TdmSMSMail::WyslijDoWysylki(QStatusBar* AStatusBar) {
    if (m_doWysylki.empty())
        throw EKvnError(QStringLiteral("Brak powiadomień do wysyłki"));
    m_statusBar = AStatusBar && ProstyPasekStanu(*AStatusBar) ? AStatusBar : nullptr;
    m_odpowiedzi.clear();
    m_telefony.clear();
    m_ilosc = 0;
    m_biezacaPaczka = 0;
    BladWysylkiSMS.clear();
    m_bramka.Csv().clear();
    m_wynik = true;
    m_lista->Edit();
    Ustaw(*m_lista, "LP_WYSYLKI", Liczba(*m_lista, "LP_WYSYLKI") + 1);
    ZapiszListe();
    m_pozycjeWysylek.clear();
    // Nothing shown while the run goes: no display updates, no recipients read again.
    m_lista->DisableControls();
    m_wysylki->DisableControls();
    m_lista->KvnCalculateDisable({});
    m_wysylki->KvnCalculateDisable({});
    for (m_wysylki->First(); !m_wysylki->Eof(); m_wysylki->Next())
        m_pozycjeWysylek.insert(Liczba(*m_wysylki, "KLUCZ"), m_wysylki->RecNo());
    // Outcomes are posted as they come and written together: an outcome is never lost to a later
    // error of the run, as the closing part below always writes what was recorded.
    m_licznikiWysylki = {};
    m_wTrakcieWysylki = true;
    const auto zakoncz = [this] {
        const QStringList& csv = m_bramka.Csv();
        if (m_bramka.Dostawca() == u"CSV" && !csv.isEmpty() && !AdresPlikuCSV.isEmpty()) {
            QFile plik(AdresPlikuCSV);
            if (plik.open(QIODevice::WriteOnly | QIODevice::Text))
                plik.write((csv.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        }
        m_statusBar = nullptr;
        const auto wznow = qScopeGuard([this] {
            m_wTrakcieWysylki = false;
            m_wysylki->KvnCalculateEnable({});
            m_lista->KvnCalculateEnable({});
            m_wysylki->EnableControls();
            m_lista->EnableControls();
        });
        // The list's counters move once for the whole run and are written with its messages'
        // outcomes; a list that refuses them still lets the outcomes be written.
        std::exception_ptr bladListy;
        try {
            ZmienLicznikiListy(std::exchange(m_licznikiWysylki, {}));
        } catch (...) {
            if (Edytowany(*m_lista))
                m_lista->Cancel();
            bladListy = std::current_exception();
        }
        m_wTrakcieWysylki = false;
        ZastosujZmiany();
        if (bladListy)
            std::rethrow_exception(bladListy);
    };
    try {
        const bool zbiorczo = m_bramka.Dostawca() == u"SMSAPI" || m_bramka.Dostawca() == u"PLUS" ||
                              m_bramka.Dostawca() == u"CSV" || m_bramka.Dostawca() == u"PLAYSMS";
        for (size_t i = 0; i < m_doWysylki.size() && BladWysylkiSMS.isEmpty() && !Przerwanie; ++i) {
            TDoWysylki& w = m_doWysylki[i];
            if (w.Typ == u"S") {
                if (w.Paczka != m_biezacaPaczka) {
                    WyslijPaczkeSMS();
                    m_biezacaPaczka = w.Paczka;
                }
                if (!BladWysylkiSMS.isEmpty())
                    break;
                if (w.WlasnaTresc) {
                    w.Proba = true;
                    PrzejdzDoWysylki(w.Wysylka);
                    Pokaz(QStringLiteral("SMS : ") + w.NazwaAdres);
                    try {
                        const QString odp = WyslijSMS(w.telefon, w.Tresc);
                        m_odpowiedzi << (m_bramka.Dostawca() == u"SMSAPI" ? odp + QLatin1Char(':') + w.telefon
                                                                          : odp);
                    } catch (const EKvnError& blad) {
                        w.Blad = blad.Message().left(250);
                    }
                } else {
                    if (zbiorczo)
                        m_telefony << w.telefon;
                    ++m_ilosc;
                }
            } else {
                PrzejdzDoWysylki(w.Wysylka);
                Pokaz(QStringLiteral("Mail : ") + w.NazwaAdres);
                try {
                    WyslijMail(Tekst(*m_wysylki, "ADRMAIL"), w.Tresc,
                               m_lista->FieldByName(QStringLiteral("ZALACZNIK")).AsString().trimmed());
                    WysylkaWyslana(w.Wysylka, {}, 0);
                } catch (const EKvnError& blad) {
                    WysylkaBledna(w.Wysylka, blad.Message(), false);
                    m_wynik = false;
                }
            }
        }
        WyslijPaczkeSMS();
        Pokaz(QStringLiteral("Rejestracja potwierdzeń wysłania SMS-ów"));
        if (zbiorczo) {
            // The rows waiting for confirmation by phone, in run order: a large list is matched
            // without a search through all its rows for every answer.
            QHash<QString, std::vector<size_t>> czekajace;
            for (size_t i = m_doWysylki.size(); i-- > 0;) {
                if (m_doWysylki[i].Typ == u"S")
                    czekajace[m_doWysylki[i].telefon].push_back(i);
            }
            for (const QString& wpis : m_odpowiedzi.join(QLatin1Char(';')).split(QLatin1Char(';'))) {
                const QStringList czesci = wpis.trimmed().split(QLatin1Char(':'));
                if (czesci.size() < 4 || czesci[0] != u"OK" || czesci[3].trimmed().isEmpty())
                    continue;
                auto kolejka = czekajace.find(czesci[3].trimmed());
                if (kolejka == czekajace.end() || kolejka->empty())
                    continue;
                TDoWysylki& w = m_doWysylki[kolejka->back()];
                kolejka->pop_back();
                w.OK = true;
                w.Etap = QStringLiteral("K");
                QString punkty = czesci[2].trimmed();
                punkty.replace(QLatin1Char(','), QLatin1Char('.'));
                WysylkaWyslana(w.Wysylka, czesci[1].trimmed(), punkty.toDouble());
                Pokaz(QStringLiteral("Wysłano SMS : ") + w.NazwaAdres);
            }
        }
        if (!Przerwanie) {
            for (const TDoWysylki& w : m_doWysylki) {
                // Messages of packages the run never reached stay pending.
                if (w.Typ != u"S" || w.OK || !w.Proba)
                    continue;
                WysylkaBledna(w.Wysylka,
                              w.Blad.isEmpty() ? QStringLiteral("SMS nie został wysłany/zaakceptowany")
                                               : w.Blad,
                              false);
                Pokaz(QStringLiteral("Błąd SMS : ") + w.NazwaAdres);
            }
        }
    } catch (...) {
        zakoncz();
        throw;
    }
    zakoncz();
    return m_wynik;
}

void TdmSMSMail::WyslijPaczkeSMS() {
    const bool zbiorczo = m_bramka.Dostawca() == u"SMSAPI" || m_bramka.Dostawca() == u"PLUS" ||
                          m_bramka.Dostawca() == u"PLAYSMS" || m_bramka.Dostawca() == u"CSV";
    if (m_ilosc > 0 && !Przerwanie && zbiorczo) {
        Pokaz(QStringLiteral("SMS-y zbiorczo"));
        for (TDoWysylki& w : m_doWysylki) {
            if (w.Paczka == m_biezacaPaczka && w.Typ == u"S" && !w.WlasnaTresc)
                w.Proba = true;
        }
        try {
            const QString odp = WyslijSMS(m_telefony.join(QLatin1Char(',')),
                                          m_lista->FieldByName(QStringLiteral("MAIL")).AsString());
            m_odpowiedzi << (m_bramka.Dostawca() == u"SMSAPI" && m_ilosc == 1
                                 ? odp + QLatin1Char(':') + m_telefony.first()
                                 : odp);
        } catch (const EKvnError& blad) {
            BladWysylkiSMS = blad.Message();
            m_wynik = false;
        }
    }
    m_ilosc = 0;
    m_telefony.clear();
}

// --- Transports ----------------------------------------------------------------------------------

QString TdmSMSMail::WyslijSMS(const QString& AGdzie, const QString& AKomunikat) {
    return m_bramka.WyslijSMS(AGdzie, AKomunikat, UrlZapasowy);
}

QString TdmSMSMail::MD5(const QString& ASource) {
    return TKvnSmsGateway::MD5(ASource);
}

QString TdmSMSMail::AdresSMSAPI() const {
    return m_bramka.AdresSMSAPI(UrlZapasowy);
}

void TdmSMSMail::WyslijMail(const QString& AGdzie, const QString& AKomunikat, const QString& AZalacznik) {
    // The subject is the description of the dispatch list the message belongs to.
    const QString temat = MaWiersz(*m_lista) ? Tekst(*m_lista, "OPIS") : QString();
    m_poczta.WyslijMail(AGdzie, temat, AKomunikat, AZalacznik);
}

QString TdmSMSMail::AdresSMTP() const {
    return m_poczta.AdresSMTP();
}

QByteArray TdmSMSMail::ZbudujMail(const QString& ANadawca, const QStringList& AAdresaci,
                                  const QString& ATemat, const QString& ATresc, const QString& AZalacznik) {
    return TKvnMailSender::ZbudujMail(ANadawca, AAdresaci, ATemat, ATresc, AZalacznik);
}

// --- Received SMS and views ------------------------------------------------------------------------

void TdmSMSMail::Pobrane_SMSOtwarcie(const QDate& ADataOd, const QDate& ADataDo, bool ADoOdczytu) {
    m_odebrane->Otwarcie(ADataOd, ADataDo, ADoOdczytu);
}

void TdmSMSMail::Pobrane_SMSPacjentaOtwarcie(int APacjent) {
    m_odebrane->OtwarciePacjenta(APacjent);
}

void TdmSMSMail::Pobrane_SMSAppend() {
    m_odebrane->Append();
}

void TdmSMSMail::Pobrane_SMSZapisz() {
    m_odebrane->Zapisz();
}

int TdmSMSMail::OdczytSMS() {
    return m_odebrane->OdczytSMS();
}

void TdmSMSMail::WykazWysylekOtworz(TKvnOpenDataObject& AOpenDataObject) {
    m_wykaz->Close();
    const TKvnOpenDataField* order = AOpenDataObject.FindField(QStringLiteral("Order"));
    QString porzadek = order ? order->AsString().trimmed() : QString();
    if (porzadek.isEmpty())
        porzadek = QStringLiteral("L.Data, W.Data_wysylki");
    const int pacjent = Liczba(AOpenDataObject, "WysylkiPacjent");
    const QString status = Tekst(AOpenDataObject, "WysylkiStatusPacjenta");
    QStringList warunki;
    QVariantList params;
    if (pacjent != 0) {
        warunki << QStringLiteral("W.Pacjent = :p");
        params << pacjent;
    }
    if (!status.isEmpty()) {
        warunki << QStringLiteral("W.Status = :s");
        params << status;
    }
    if (warunki.isEmpty())
        return;
    // The order comes from the caller's code, never from a user's typing: only names, dots,
    // commas and blanks pass.
    static const QRegularExpression dozwolone(QStringLiteral("^[A-Za-z0-9_., ]+$"));
    if (!dozwolone.match(porzadek).hasMatch())
        throw EKvnError(QStringLiteral("Niepoprawny porządek wykazu wysyłek"));
    m_wykaz->QuickExecSQL(
        {QStringLiteral(
             "SELECT L.Opis AS L_OPIS, L.Data AS L_DATA, L.Status AS L_STATUS, L.Punkty AS L_PUNKTY,"),
         QStringLiteral(
             "L.Mail AS L_MAIL, L.Zalacznik AS L_ZALACZNIK, W.AdrMail, W.AdrSMS, W.Typ, W.Status,"),
         QStringLiteral("W.Blad, W.Ident, W.Mail, W.Punkty, W.Data_wysylki"),
         QStringLiteral("FROM Lista_wysylek L JOIN Paczki_wysylek P ON P.Lista = L.Klucz"),
         QStringLiteral("JOIN Wysylki_pacjenta W ON W.Paczka = P.Klucz"), KlauzulaWhere(warunki),
         QStringLiteral("ORDER BY ") + porzadek},
        params);
    m_wykaz->Last();
}
