#include "reports/notifications/dmSMSMail.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/net/HttpClient.h"
#include "platform/net/SmtpClient.h"
#include "platform/os/KvnClock.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "reports/notifications/KvnHttp.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QSet>
#include <QSizeGrip>
#include <QStatusBar>
#include <QUrl>

namespace {

const QString kSekcja = QStringLiteral("POWIADOMIENIA");
const QString kBrakTelefonu = QStringLiteral("Brak numeru telefonu");
const QString kBrakMaila = QStringLiteral("Brak adresu e-mail");
// Every answer of a gateway passes this bound before it is read.
constexpr qint64 kMaxOdpowiedz = 1024 * 1024;
// However a gateway behaves, one fetch never takes more than this many SMS.
constexpr int kMaxPobranych = 10000;

// The recipient's data shown with a message, read from the patient or the firm.
constexpr std::pair<const char*, int> kPolaOdbiorcy[] = {
    {"NAZWISKO", 50}, {"IMIE", 20},           {"PESEL", 11},   {"ADRMIEJSCOWOSC", 40},
    {"ADRULICA", 50}, {"ADRDOM", 10},         {"ADRLOKAL", 5}, {"NazwImie", 50},
    {"Adres", 100},   {"NazwImieAdres", 150}, {"NAZWA", 80},   {"NIP", 15}};

QString Pole(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
}

int Calk(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name)).AsInteger();
}

void Ustaw(KvnDataSet& d, const char* name, const QVariant& value) {
    d.FieldByName(QString::fromLatin1(name)).SetValue(value);
}

int NowyKlucz() {
    return TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN"));
}

QDateTime Teraz() {
    return KvnClock::Instance().Now();
}

QStringList Linie(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

// Form fields as a body of application/x-www-form-urlencoded, in the order given.
QByteArray Formularz(const QList<QPair<QString, QString>>& pola) {
    QByteArray body;
    for (const auto& [name, value] : pola) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

QString Odkoduj(const QString& kodowanie, const QString& tekst) {
    if (kodowanie == u"1") {
        QString t = tekst;
        t.replace(QLatin1Char('+'), QLatin1Char(' '));
        return QUrl::fromPercentEncoding(t.toLatin1());
    }
    QString wynik;
    for (qsizetype i = 0; i + 1 < tekst.size(); i += 2) {
        bool ok = false;
        const int kod = tekst.mid(i, 2).toInt(&ok, 16);
        if (ok)
            wynik += QChar(kod);
    }
    return wynik;
}

} // namespace

TdmSMSMail::TdmSMSMail(QObject* owner) : QObject(owner) {
    UtworzZbiory();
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
        const QString status = Pole(d, "STATUS");
        Ustaw(d, "OpisStatusu", OpisStatusuWysylki(status));
        Ustaw(d, "WskBledu", status == u"3" ? QStringLiteral("B") : QString());
    };
    for (const auto& [nazwa, rozmiar] : kPolaOdbiorcy)
        m_wysylki->AddField(QString::fromLatin1(nazwa), KvnFieldType::String, rozmiar,
                            KvnFieldKind::Calculated);
    m_wysylki->OnCalcFields = [this](KvnDataSet& d) {
        DaneOdbiorcy(d);
        const QString status = Pole(d, "STATUS");
        const QString typ = Pole(d, "TYP");
        const bool bezAdresu =
            (typ == u"S" && Pole(d, "ADRSMS").isEmpty()) || (typ == u"M" && Pole(d, "ADRMAIL").isEmpty());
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
              Pole(d, "PRZECZYTANE") == u"T" ? QStringLiteral("Przeczytane") : QStringLiteral("Do odczytu"));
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
    m_pobrane->AfterOpen = formaty({QStringLiteral("DATA_OTRZYMANIA")}, QStringLiteral("dd-mm-yyyy HH:nn"));
}

void TdmSMSMail::DaneOdbiorcy(KvnDataSet& AWysylka) {
    const int pacjent = Calk(AWysylka, "PACJENT");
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

QString TdmSMSMail::Ustawienie(const QString& AKlucz) const {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->IniFile.ReadAsString(kSekcja, AKlucz).trimmed() : QString();
}

void TdmSMSMail::ZaufajSerwerowi(HttpClient& AClient) const {
    const QString plik = Ustawienie(QStringLiteral("CA_PLIK"));
    if (!plik.isEmpty())
        AClient.SetCaFile(plik);
}

void TdmSMSMail::UstawieniaSMS(const QString& ADostawca, const QString& AServiceID, const QString& ANadawca,
                               const QString& AUser, const QString& AHaslo, bool ASsl) {
    m_dostawca = ADostawca.trimmed().toUpper();
    m_serviceId = AServiceID;
    m_nadawca = ANadawca;
    m_user = AUser;
    m_haslo = AHaslo;
    m_ssl = ASsl;
    m_certPem.clear();
    m_keyPem.clear();
    m_http.reset();
    TKvnParamList& zmienne = PodmiotVariables(0);
    const QString sekcja = QStringLiteral("Powiadomienia");
    m_polskieZnaki = zmienne.ReadAsBoolean(sekcja, QStringLiteral("PowSMSPolskieZnaki"), false);
    m_partnerId = zmienne.ReadAsString(sekcja, QStringLiteral("PowSMSPartnerId")).trimmed();
    const QString certHaslo = zmienne.ReadAsString(sekcja, QStringLiteral("PowSMSCertHaslo")).trimmed();
    if (m_dostawca == u"SMSAPI") {
        m_urlStand = Ustawienie(QStringLiteral("SMSAPI_URL"));
        m_urlBackup = Ustawienie(QStringLiteral("SMSAPI_URL_ZAPASOWY"));
        m_urlSslStand = Ustawienie(QStringLiteral("SMSAPI_URL_SSL"));
        m_urlSslBackup = Ustawienie(QStringLiteral("SMSAPI_URL_SSL_ZAPASOWY"));
    } else if (m_dostawca == u"PLAYSMS") {
        m_urlStand = m_urlBackup = m_urlSslStand = m_urlSslBackup = Ustawienie(QStringLiteral("PLAYSMS_URL"));
    } else if (m_dostawca == u"PLUS") {
        m_urlSslStand = Ustawienie(QStringLiteral("PLUS_URL"));
        if (!m_urlSslStand.isEmpty() && !m_urlSslStand.endsWith(QLatin1Char('/')))
            m_urlSslStand += QLatin1Char('/');
        m_certHaslo = certHaslo.isEmpty() ? QString() : KvnSekrety::Odczytaj(certHaslo);
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        const auto cert =
            db.QuickExecSQL(*query, {QStringLiteral("SELECT SMS_CERT_WLASNY FROM SYSTEMU_DANE")}, {},
                            QStringLiteral("SMS_CERT_WLASNY"));
        const QString tekst = cert && !cert->IsNull() ? cert->AsString() : QString();
        // The key comes before the certificate; both stay in memory, never in files.
        const qsizetype poczatek = tekst.indexOf(QStringLiteral("-----BEGIN CERTIFICATE"));
        if (!tekst.trimmed().isEmpty()) {
            const qsizetype podzial =
                poczatek < 0 ? tekst.size() : tekst.lastIndexOf(QLatin1Char('\n'), poczatek) + 1;
            m_keyPem = tekst.left(podzial).toUtf8();
            m_certPem = tekst.mid(podzial).toUtf8();
        }
    }
}

void TdmSMSMail::UstawieniaMail(const QString& AHost, const QString& AAdres, const QString& AHaslo,
                                int APowMailPort) {
    m_mailHost = AHost;
    m_mailAdres = AAdres;
    m_mailHaslo = AHaslo;
    m_mailPort = APowMailPort;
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
    if (Pole(*m_lista, "OPIS").isEmpty())
        throw EKvnError(QStringLiteral("Brak nagłówka / opisu listy"));
    const QString status = Calk(*m_lista, "BLEDNE") >= 1    ? QStringLiteral("3")
                           : Calk(*m_lista, "WYSLANE") >= 1 ? QStringLiteral("2")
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
    if (Edytowany(*m_lista))
        m_lista->Cancel();
}

void TdmSMSMail::PrzedUsunieciemListy() {
    const int lista = Calk(*m_lista, "KLUCZ");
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
    const int lista = m_lista->Active() && !m_lista->IsEmpty() ? Calk(*m_lista, "KLUCZ") : 0;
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
    Ustaw(*m_paczki, "LISTA", Calk(*m_lista, "KLUCZ"));
    Ustaw(*m_paczki, "ILOSC", 1);
}

void TdmSMSMail::Paczki_wysylekZapisz() {
    if (Edytowany(*m_paczki))
        m_paczki->Post();
    if (!m_wTrakcieWysylki && m_paczki->ChangeCount() > 0)
        WTransakcji(this, [this] { m_paczki->ApplyUpdates(0); });
}

void TdmSMSMail::Paczki_wysylekAnuluj() {
    if (Edytowany(*m_paczki))
        m_paczki->Cancel();
}

void TdmSMSMail::Paczki_wysylekUsun() {
    m_paczki->Delete();
    WTransakcji(this, [this] { m_paczki->ApplyUpdates(0); });
}

void TdmSMSMail::DoliczDoPaczki(int APaczka, int AIlosc) {
    if (!m_paczki->Locate(QStringLiteral("KLUCZ"), APaczka))
        return;
    m_paczki->Edit();
    const int ilosc = Calk(*m_paczki, "ILOSC") + AIlosc;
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
    const QString typ = Pole(*m_lista, "TYP");
    Ustaw(*m_wysylki, "TYP", typ == u"O" ? QStringLiteral("S") : typ);
}

void TdmSMSMail::PrzedZapisemWysylki() {
    if (m_rejestracjaBledu || Pole(*m_wysylki, "STATUS") != u"0")
        return;
    const QString sms = Pole(*m_wysylki, "ADRSMS");
    const QString mail = Pole(*m_wysylki, "ADRMAIL");
    QString typ = Pole(*m_wysylki, "TYP");
    const bool bezAdresu = (typ == u"S" && sms.isEmpty()) || (typ == u"M" && mail.isEmpty());
    QString tekst = m_wysylki->FieldByName(QStringLiteral("MAIL")).AsString();
    if (tekst.isEmpty())
        tekst = m_lista->FieldByName(QStringLiteral("MAIL")).AsString();
    // A text too long for an SMS goes by e-mail when the recipient has an address for it.
    const bool zaDlugi = typ == u"S" && tekst.size() > 400;
    if (Pole(*m_lista, "TYP") == u"O" && (bezAdresu || zaDlugi)) {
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
        Ustaw(*m_lista, "DOWYSLANIA", Calk(*m_lista, "DOWYSLANIA") + 1);
        ZapiszListe();
        Paczki_wysylekOtwarcie(Calk(*m_lista, "KLUCZ"));
        m_paczki->Last();
        if (m_paczki->IsEmpty() || Calk(*m_paczki, "ILOSC") > 99) {
            Paczki_wysylekAppend();
            Paczki_wysylekZapisz();
            Ustaw(*m_wysylki, "PACZKA", Calk(*m_paczki, "KLUCZ"));
        } else {
            Ustaw(*m_wysylki, "PACZKA", Calk(*m_paczki, "KLUCZ"));
            DoliczDoPaczki(Calk(*m_paczki, "KLUCZ"), 1);
        }
        ZapiszWysylke();
    });
}

void TdmSMSMail::Wysylki_pacjentaAnuluj() {
    if (Edytowany(*m_wysylki))
        m_wysylki->Cancel();
}

void TdmSMSMail::Wysylki_pacjentaUsun() {
    const QString status = Pole(*m_wysylki, "STATUS");
    const int paczka = Calk(*m_wysylki, "PACZKA");
    WTransakcji(this, [&] {
        if (status == u"0" || status == u"3") {
            m_lista->Edit();
            const char* licznik = status == u"0" ? "DOWYSLANIA" : "BLEDNE";
            Ustaw(*m_lista, licznik, Calk(*m_lista, licznik) - 1);
            ZapiszListe();
        }
        m_wysylki->Delete();
        m_wysylki->ApplyUpdates(0);
        Paczki_wysylekOtwarcie(Calk(*m_lista, "KLUCZ"));
        DoliczDoPaczki(paczka, -1);
    });
}

// --- Sending -------------------------------------------------------------------------------------

void TdmSMSMail::InicjowanieWysylki() {
    m_doWysylki.clear();
}

QString TdmSMSMail::NazwaAdresWysylki() {
    return m_wysylki->FieldByName(QStringLiteral("NazwImieAdres")).AsString().left(100);
}

bool TdmSMSMail::BiezaceDoWysylki() {
    if (Pole(*m_wysylki, "STATUS") == u"2")
        return true;
    const int klucz = Calk(*m_wysylki, "KLUCZ");
    try {
        const QString typ = Pole(*m_wysylki, "TYP");
        QString telefon = Pole(*m_wysylki, "ADRSMS");
        if (typ == u"S" && !IsPhoneNumber(telefon))
            throw EKvnError(kBrakTelefonu);
        if (typ == u"M" && !IsEmail(Pole(*m_wysylki, "ADRMAIL")))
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
        wiersz.Paczka = Calk(*m_wysylki, "PACZKA");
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
    m_wysylki->DisableControls();
    try {
        for (m_wysylki->First(); !m_wysylki->Eof(); m_wysylki->Next()) {
            if (Przerwanie)
                throw EKvnAbort();
            if (Pole(*m_wysylki, "STATUS") != u"2" && !BiezaceDoWysylki())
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
    if (!m_wysylki->IsEmpty() && Calk(*m_wysylki, "KLUCZ") == AKlucz)
        return true;
    const auto pozycja = m_pozycjeWysylek.constFind(AKlucz);
    if (pozycja != m_pozycjeWysylek.constEnd() && *pozycja <= m_wysylki->RecordCount()) {
        m_wysylki->SetRecNo(*pozycja);
        if (Calk(*m_wysylki, "KLUCZ") == AKlucz)
            return true;
    }
    return m_wysylki->Locate(QStringLiteral("KLUCZ"), AKlucz);
}

void TdmSMSMail::WysylkaWyslana(int AKlucz, const QString& AIdent, double APunkty) {
    if (!PrzejdzDoWysylki(AKlucz))
        return;
    const QString status = Pole(*m_wysylki, "STATUS");
    m_wysylki->Edit();
    m_wysylki->FieldByName(QStringLiteral("BLAD")).Clear();
    m_lista->Edit();
    if (status == u"3")
        Ustaw(*m_lista, "BLEDNE", Calk(*m_lista, "BLEDNE") - 1);
    if (status == u"0")
        Ustaw(*m_lista, "DOWYSLANIA", Calk(*m_lista, "DOWYSLANIA") - 1);
    Ustaw(*m_lista, "WYSLANE", Calk(*m_lista, "WYSLANE") + 1);
    if (APunkty > 0) {
        Ustaw(*m_wysylki, "PUNKTY", APunkty);
        Ustaw(*m_lista, "PUNKTY", m_lista->FieldByName(QStringLiteral("PUNKTY")).AsFloat() + APunkty);
    }
    ZapiszListe();
    if (!AIdent.isEmpty())
        Ustaw(*m_wysylki, "IDENT", AIdent.left(30));
    Ustaw(*m_wysylki, "LP_WYSYLKI", Calk(*m_wysylki, "LP_WYSYLKI") + 1);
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
            if (Pole(*m_wysylki, "STATUS") == u"0") {
                Ustaw(*m_wysylki, "STATUS", QStringLiteral("3"));
                m_lista->Edit();
                Ustaw(*m_lista, "DOWYSLANIA", Calk(*m_lista, "DOWYSLANIA") - 1);
                Ustaw(*m_lista, "BLEDNE", Calk(*m_lista, "BLEDNE") + 1);
                ZapiszListe();
            }
            Ustaw(*m_wysylki, "LP_WYSYLKI", Calk(*m_wysylki, "LP_WYSYLKI") + 1);
        }
        ZapiszWysylke();
    } catch (...) {
        m_rejestracjaBledu = false;
        throw;
    }
    m_rejestracjaBledu = false;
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
    m_csv.clear();
    m_wynik = true;
    m_lista->Edit();
    Ustaw(*m_lista, "LP_WYSYLKI", Calk(*m_lista, "LP_WYSYLKI") + 1);
    ZapiszListe();
    m_pozycjeWysylek.clear();
    // Nothing shown while the run goes: no display updates, no recipients read again.
    m_lista->DisableControls();
    m_wysylki->DisableControls();
    m_lista->KvnCalculateDisable({});
    m_wysylki->KvnCalculateDisable({});
    for (m_wysylki->First(); !m_wysylki->Eof(); m_wysylki->Next())
        m_pozycjeWysylek.insert(Calk(*m_wysylki, "KLUCZ"), m_wysylki->RecNo());
    // Outcomes are posted as they come and written together: an outcome is never lost to a later
    // error of the run, as the closing part below always writes what was recorded.
    m_wTrakcieWysylki = true;
    const auto zakoncz = [this] {
        if (m_dostawca == u"CSV" && !m_csv.isEmpty() && !AdresPlikuCSV.isEmpty()) {
            QFile plik(AdresPlikuCSV);
            if (plik.open(QIODevice::WriteOnly | QIODevice::Text))
                plik.write((m_csv.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        }
        m_wTrakcieWysylki = false;
        m_statusBar = nullptr;
        const auto wznow = qScopeGuard([this] {
            m_wysylki->KvnCalculateEnable({});
            m_lista->KvnCalculateEnable({});
            m_wysylki->EnableControls();
            m_lista->EnableControls();
        });
        ZastosujZmiany();
    };
    try {
        const bool zbiorczo = m_dostawca == u"SMSAPI" || m_dostawca == u"PLUS" || m_dostawca == u"CSV" ||
                              m_dostawca == u"PLAYSMS";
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
                        m_odpowiedzi << (m_dostawca == u"SMSAPI" ? odp + QLatin1Char(':') + w.telefon : odp);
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
                    WyslijMail(Pole(*m_wysylki, "ADRMAIL"), w.Tresc,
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
    const bool zbiorczo =
        m_dostawca == u"SMSAPI" || m_dostawca == u"PLUS" || m_dostawca == u"PLAYSMS" || m_dostawca == u"CSV";
    if (m_ilosc > 0 && !Przerwanie && zbiorczo) {
        Pokaz(QStringLiteral("SMS-y zbiorczo"));
        for (TDoWysylki& w : m_doWysylki) {
            if (w.Paczka == m_biezacaPaczka && w.Typ == u"S" && !w.WlasnaTresc)
                w.Proba = true;
        }
        try {
            const QString odp = WyslijSMS(m_telefony.join(QLatin1Char(',')),
                                          m_lista->FieldByName(QStringLiteral("MAIL")).AsString());
            m_odpowiedzi << (m_dostawca == u"SMSAPI" && m_ilosc == 1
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

// --- Gateways ------------------------------------------------------------------------------------

QString TdmSMSMail::MD5(const QString& ASource) {
    return QString::fromLatin1(QCryptographicHash::hash(ASource.toUtf8(), QCryptographicHash::Md5).toHex())
        .toUpper();
}

QString TdmSMSMail::AdresSMSAPI() const {
    const QString adres =
        UrlZapasowy ? (m_ssl ? m_urlSslBackup : m_urlBackup) : (m_ssl ? m_urlSslStand : m_urlStand);
    if (adres.isEmpty())
        throw EKvnError(QStringLiteral("Brak adresu bramki SMS w ustawieniach instalacji"));
    if (!adres.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        throw EKvnError(QStringLiteral("Adres bramki SMS musi zaczynać się od https:// : ") + adres);
    return adres;
}

QString TdmSMSMail::ZapytaniePlus(const QString& AStrona, const QList<QPair<QString, QString>>& APola) {
    if (m_urlSslStand.isEmpty())
        throw EKvnError(QStringLiteral("Brak adresu bramki SMS w ustawieniach instalacji"));
    if (!m_urlSslStand.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        throw EKvnError(QStringLiteral("Adres bramki SMS musi zaczynać się od https:// : ") + m_urlSslStand);
    if (!m_http) {
        m_http = std::make_unique<HttpClient>();
        m_http->SetMaxResponseSize(kMaxOdpowiedz);
        ZaufajSerwerowi(*m_http);
        m_http->SetClientCertificatePem(m_certPem, m_keyPem, m_certHaslo);
    }
    const HttpHeaders naglowki{{"Content-Type", "application/x-www-form-urlencoded"},
                               {"Accept", "text/html, */*"}};
    if (!m_http->Post(m_urlSslStand + AStrona, Formularz(APola), naglowki))
        throw EKvnError(m_http->LastError());
    return QString::fromUtf8(m_http->Response().Body);
}

QString TdmSMSMail::WyslijSMS(const QString& AGdzie, const QString& AKomunikat) {
    if (m_dostawca.isEmpty())
        throw EKvnError(QStringLiteral("SMS - brak kodu dostawcy"));
    const QStringList telefony = AGdzie.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto wpisy = [&telefony](const QString& ident, const QString& punkty) {
        QStringList lista;
        for (const QString& t : telefony)
            lista << QStringLiteral("OK:%1:%2:%3").arg(ident, punkty, t.trimmed());
        return lista.join(QLatin1Char(';'));
    };
    if (m_dostawca == u"SMSAPI") {
        const QString adres = AdresSMSAPI();
        QStringList linie{QStringLiteral("username=") + m_user, QStringLiteral("password=") + MD5(m_haslo)};
        if (!m_nadawca.isEmpty())
            linie << QStringLiteral("from=") + m_nadawca;
        if (!m_partnerId.isEmpty())
            linie << QStringLiteral("partner_id=") + m_partnerId;
        linie << QStringLiteral("to=") + AGdzie << QStringLiteral("encoding=utf-8")
              << QStringLiteral("message=") + AKomunikat;
        if (!m_polskieZnaki)
            linie << QStringLiteral("normalize=1");
        QString body;
        for (const QString& l : linie)
            body += l + QStringLiteral("\r\n");
        const QString odp = VornHttpPostText(adres, body);
        if (odp.startsWith(QStringLiteral("ERROR:")) && !odp.contains(QStringLiteral("OK:")))
            throw EKvnError(QStringLiteral("Błąd wysyłki SMS : ") + odp.mid(6));
        return odp;
    }
    if (m_dostawca == u"PLAYSMS") {
        if (m_urlSslStand.isEmpty())
            throw EKvnError(QStringLiteral("Brak adresu bramki SMS w ustawieniach instalacji"));
        if (!m_urlSslStand.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
            throw EKvnError(QStringLiteral("Adres bramki SMS musi zaczynać się od https:// : ") +
                            m_urlSslStand);
        XmlDocument doc = XmlDocument::Create(QStringLiteral("data"));
        XmlNode root = doc.Root();
        root.AddTextElement(QStringLiteral("key"), m_user);
        root.AddTextElement(QStringLiteral("password"), m_haslo);
        if (!m_partnerId.isEmpty())
            root.AddTextElement(QStringLiteral("company_id"), m_partnerId);
        XmlNode sms = root.AddElement(QStringLiteral("sms"));
        if (!m_nadawca.isEmpty())
            sms.AddTextElement(QStringLiteral("from"), m_nadawca);
        sms.AddTextElement(QStringLiteral("msg"), AKomunikat);
        for (const QString& t : telefony)
            sms.AddTextElement(QStringLiteral("to"), t.trimmed());
        if (!m_polskieZnaki)
            sms.AddTextElement(QStringLiteral("clear_polish"), QStringLiteral("1"));
        QString xml = QString::fromUtf8(doc.ToUtf8());
        xml.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // A form field: the document is percent-encoded so that its '&' and '+' arrive intact.
        const QString body =
            QStringLiteral("xmldata=") + QString::fromLatin1(QUrl::toPercentEncoding(xml.trimmed()));
        const QString odp = VornHttpPostText(m_urlSslStand, body);
        XmlDocument answer;
        try {
            answer = XmlDocument::Parse(odp.toUtf8());
        } catch (const std::exception&) {
            throw EKvnError(QStringLiteral("Błąd wysyłki SMS : niepoprawna odpowiedź bramki"));
        }
        const XmlNode r = answer.Root();
        const auto tekst = [&r](const char* name) {
            const XmlNode n =
                r.LocalName() == QLatin1String(name) ? r : r.FindDescendant(QString::fromLatin1(name));
            return n.IsNull() ? QString() : n.Text().trimmed();
        };
        if (tekst("result") != u"OK")
            throw EKvnError(QStringLiteral("Błąd wysyłki SMS : ") + tekst("errorCode") + QLatin1Char(' ') +
                            tekst("errorMsg"));
        return wpisy(tekst("messageId"), QStringLiteral("1"));
    }
    if (m_dostawca == u"PLUS") {
        if (m_certPem.isEmpty())
            throw EKvnError(QStringLiteral("SMS - brak certyfikatu własnego dla serwisu"));
        const auto sprawdz = [](const QString& odp) {
            const QStringList linie = Linie(odp);
            if (linie.value(0) != u"0")
                throw EKvnError(QStringLiteral("Błąd wysyłki SMS : ") + linie.value(0));
            return linie.value(1);
        };
        if (m_polskieZnaki) {
            QStringList wynik;
            for (const QString& t : telefony) {
                QList<QPair<QString, QString>> pola{{QStringLiteral("login"), m_user},
                                                    {QStringLiteral("password"), m_haslo},
                                                    {QStringLiteral("serviceId"), m_serviceId},
                                                    {QStringLiteral("text"), AKomunikat},
                                                    {QStringLiteral("dest"), t.trimmed()}};
                if (!m_nadawca.isEmpty())
                    pola << qMakePair(QStringLiteral("orig"), m_nadawca);
                pola << qMakePair(QStringLiteral("advancedEncoding"), QStringLiteral("true"));
                const QString ident = sprawdz(ZapytaniePlus(QStringLiteral("sendsms.aspx"), pola));
                wynik << QStringLiteral("OK:%1:1:%2").arg(ident, t.trimmed());
            }
            return wynik.join(QLatin1Char(';'));
        }
        QList<QPair<QString, QString>> pola{{QStringLiteral("login"), m_user},
                                            {QStringLiteral("password"), m_haslo},
                                            {QStringLiteral("serviceId"), m_serviceId},
                                            {QStringLiteral("text"), AKomunikat}};
        for (const QString& t : telefony)
            pola << qMakePair(QStringLiteral("dest"), t.trimmed());
        if (!m_nadawca.isEmpty())
            pola << qMakePair(QStringLiteral("orig"), m_nadawca);
        return wpisy(sprawdz(ZapytaniePlus(QStringLiteral("package.aspx"), pola)), QStringLiteral("1"));
    }
    if (m_dostawca == u"CSV") {
        QString nadawca = m_nadawca;
        nadawca.replace(QLatin1Char(';'), QLatin1Char(','));
        QString tekst = AKomunikat;
        tekst.replace(QLatin1Char('\r'), QString());
        tekst = tekst.split(QLatin1Char('\n')).join(QLatin1Char(' '));
        tekst.replace(QLatin1Char(';'), QLatin1Char(','));
        for (const QString& t : telefony)
            m_csv << QStringLiteral("%1;%2;%3").arg(nadawca, t.trimmed(), tekst);
        return wpisy(QStringLiteral("CSV"), QStringLiteral("0"));
    }
    return {};
}

// --- Received SMS --------------------------------------------------------------------------------

void TdmSMSMail::Pobrane_SMSOtwarcie(const QDate& ADataOd, const QDate& ADataDo, bool ADoOdczytu) {
    QStringList sql{QStringLiteral("SELECT * FROM Pobrane_sms"),
                    QStringLiteral("WHERE Data_otrzymania >= :od AND Data_otrzymania < :do")};
    if (ADoOdczytu)
        sql << QStringLiteral("AND (Przeczytane IS NULL OR Przeczytane <> 'T')");
    sql << QStringLiteral("ORDER BY Klucz");
    m_pobrane->QuickExecSQL(sql, {QDateTime(ADataOd, QTime()), QDateTime(ADataDo.addDays(1), QTime())});
}

void TdmSMSMail::Pobrane_SMSAppend() {
    if (!m_pobrane->Active())
        m_pobrane->QuickExecSQL({QStringLiteral("SELECT * FROM Pobrane_sms WHERE Klucz = 0")});
    m_pobrane->Append();
    Ustaw(*m_pobrane, "KLUCZ", NowyKlucz());
    Ustaw(*m_pobrane, "DATA_OTRZYMANIA", Teraz());
}

void TdmSMSMail::Pobrane_SMSZapisz() {
    if (Edytowany(*m_pobrane))
        m_pobrane->Post();
    if (m_pobrane->ChangeCount() > 0)
        WTransakcji(this, [this] { m_pobrane->ApplyUpdates(0); });
}

QString TdmSMSMail::OstatniaWysylka(int APacjent) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(*query,
                     {QStringLiteral("SELECT FIRST 1 W.Data_wysylki, W.Mail AS W_MAIL, L.Mail AS L_MAIL"),
                      QStringLiteral("FROM Wysylki_pacjenta W JOIN Paczki_wysylek P ON W.Paczka = P.Klucz"),
                      QStringLiteral("JOIN Lista_wysylek L ON P.Lista = L.Klucz"),
                      QStringLiteral("WHERE W.Pacjent = :p AND W.Typ = 'S' AND W.Status = '2'"),
                      QStringLiteral("ORDER BY W.Klucz DESC")},
                     {APacjent}))
        return {};
    QString wynik = QStringLiteral("Wysłano -> ") + query->FieldByName(QStringLiteral("DATA_WYSYLKI"))
                                                        .AsDateTime()
                                                        .toString(QStringLiteral("dd-MM-yyyy HH:mm"));
    for (const char* pole : {"L_MAIL", "W_MAIL"}) {
        const auto f = query->FieldByName(QString::fromLatin1(pole));
        if (!f.IsNull())
            wynik += QStringLiteral("\n\n") + TranslatePolish(f.AsString(), false);
    }
    return wynik;
}

void TdmSMSMail::UstalPacjenta(const QString& ANumer) {
    const QString a = ANumer.size() == 9 ? ANumer : ANumer.mid(2, 9);
    const QString b = ANumer.size() == 9 ? QStringLiteral("48") + ANumer : ANumer;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    QList<int> kandydaci;
    const QStringList zrodla{
        QStringLiteral(
            "SELECT DISTINCT Dotyczy AS K FROM Telefony WHERE TypDotyczy = 'C' AND Telefon IN (:a, :b)"),
        QStringLiteral("SELECT DISTINCT Pacjent AS K FROM Wysylki_pacjenta WHERE AdrSMS IN (:a, :b)"),
        QStringLiteral("SELECT DISTINCT Pacjent AS K FROM Pobrane_sms WHERE AdrSMS IN (:a, :b) AND Pacjent "
                       "IS NOT NULL")};
    for (const QString& sql : zrodla) {
        db.QuickExecSQL(*query, {sql}, {a, b});
        for (query->First(); !query->Eof(); query->Next()) {
            const int k = query->FieldByName(QStringLiteral("K")).AsInteger();
            if (k > 0 && !kandydaci.contains(k))
                kandydaci << k;
        }
        if (!kandydaci.isEmpty())
            break;
    }
    if (kandydaci.size() == 1)
        Ustaw(*m_pobrane, "PACJENT", kandydaci.first());
    if (!kandydaci.isEmpty()) {
        QStringList opisy;
        for (const int k : kandydaci)
            opisy << OpisObiektuZAdresemZapytaniem(*query, QStringLiteral("C"), k);
        Ustaw(*m_pobrane, "OD_KOGO", opisy.join(QLatin1Char('\n')));
    }
    if (kandydaci.size() == 1) {
        const QString wysylka = OstatniaWysylka(kandydaci.first());
        if (!wysylka.isEmpty())
            Ustaw(*m_pobrane, "WYSYLKA", wysylka);
    }
}

int TdmSMSMail::OdczytSMS() {
    if (m_dostawca.isEmpty())
        throw EKvnError(QStringLiteral("SMS - brak kodu dostawcy"));
    if (m_dostawca != u"PLUS")
        throw EKvnError(QStringLiteral("SMS - dostawca nie obsługuje odbioru SMS"));
    if (m_certPem.isEmpty())
        throw EKvnError(QStringLiteral("SMS - brak certyfikatu własnego dla serwisu"));
    int ilosc = 0;
    int pierwszy = 0;
    QSet<QString> widziane;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto potwierdz = [this](const QString& id) {
        const QStringList linie =
            Linie(ZapytaniePlus(QStringLiteral("confirmsms.aspx"), {{QStringLiteral("login"), m_user},
                                                                    {QStringLiteral("password"), m_haslo},
                                                                    {QStringLiteral("smsId"), id}}));
        if (linie.value(0) != u"0")
            throw EKvnError(QStringLiteral("Błąd potwierdzenia odbioru SMS : ") + linie.value(0));
    };
    for (int proba = 0; proba < kMaxPobranych; ++proba) {
        const QStringList linie = Linie(ZapytaniePlus(
            QStringLiteral("getsms.aspx"), {{QStringLiteral("login"), m_user},
                                            {QStringLiteral("password"), m_haslo},
                                            {QStringLiteral("serviceId"), m_serviceId},
                                            {QStringLiteral("timeout"), QStringLiteral("3000")},
                                            {QStringLiteral("manualconfirm"), QStringLiteral("true")}}));
        if (linie.value(0) != u"0")
            throw EKvnError(QStringLiteral("Błąd odbioru SMS : ") + linie.value(0));
        const QString id = linie.value(1);
        if (id.isEmpty() || id == u"-1")
            break;
        // A gateway that offers again an SMS confirmed in this fetch would keep the loop going.
        if (widziane.contains(id))
            break;
        widziane.insert(id);
        if (db.IsRecord(*query, {QStringLiteral("SELECT Klucz FROM Pobrane_sms WHERE Ident = :i")}, {id})) {
            // Stored before but not confirmed then: confirmed now, so the gateway lets it go.
            potwierdz(id);
            continue;
        }
        Pobrane_SMSAppend();
        if (pierwszy == 0)
            pierwszy = Calk(*m_pobrane, "KLUCZ");
        const QString numer = linie.value(2);
        Ustaw(*m_pobrane, "ADRSMS", numer.left(15));
        Ustaw(*m_pobrane, "IDENT", id.left(30));
        Ustaw(*m_pobrane, "SMS", Odkoduj(linie.value(4), linie.value(5)));
        UstalPacjenta(numer);
        Pobrane_SMSZapisz();
        ++ilosc;
        potwierdz(id);
    }
    if (pierwszy != 0)
        m_pobrane->Locate(QStringLiteral("KLUCZ"), pierwszy);
    return ilosc;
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
         QStringLiteral("JOIN Wysylki_pacjenta W ON W.Paczka = P.Klucz"),
         QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND ")),
         QStringLiteral("ORDER BY ") + porzadek},
        params);
    m_wykaz->Last();
}

// --- E-mail --------------------------------------------------------------------------------------

namespace {

QByteArray Latin2(const QString& text) {
    return ConvertPolishCodePage(ToAnsi(text), 1, 3);
}

QByteArray NaglowekLatin2(const QString& text) {
    return "=?iso-8859-2?B?" + Latin2(text).toBase64() + "?=";
}

QByteArray Base64Linie(const QByteArray& data) {
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

} // namespace

QByteArray TdmSMSMail::ZbudujMail(const QString& ANadawca, const QStringList& AAdresaci,
                                  const QString& ATemat, const QString& ATresc, const QString& AZalacznik) {
    QByteArray m;
    m += "From: " + ANadawca.toUtf8() + "\r\n";
    m += "To: " + AAdresaci.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    m += "Subject: " + NaglowekLatin2(ATemat) + "\r\n";
    m += "Date: " + QLocale::c().toString(Teraz(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss t")).toUtf8() +
         "\r\n";
    m += "MIME-Version: 1.0\r\n";
    QString tresc = ATresc;
    tresc.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const QByteArray cialo = Base64Linie(Latin2(tresc));
    const bool zZalacznikiem = !AZalacznik.isEmpty() && QFileInfo(AZalacznik).isFile();
    if (!zZalacznikiem) {
        m += "Content-Type: text/plain; charset=iso-8859-2\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
             cialo;
        return m;
    }
    QFile plik(AZalacznik);
    QByteArray dane;
    if (plik.open(QIODevice::ReadOnly))
        dane = plik.readAll();
    const QByteArray granica =
        "=_kvn_" + QCryptographicHash::hash(dane + cialo, QCryptographicHash::Md5).toHex();
    m += "Content-Type: multipart/mixed; boundary=\"" + granica + "\"\r\n\r\n";
    m += "--" + granica +
         "\r\nContent-Type: text/plain; charset=iso-8859-2\r\n"
         "Content-Transfer-Encoding: base64\r\n\r\n" +
         cialo;
    const QByteArray nazwa = NaglowekLatin2(QFileInfo(AZalacznik).fileName());
    m += "--" + granica + "\r\nContent-Type: application/octet-stream; name=\"" + nazwa +
         "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\"" + nazwa +
         "\"\r\n\r\n" + Base64Linie(dane);
    m += "--" + granica + "--\r\n";
    return m;
}

QString TdmSMSMail::AdresSMTP() const {
    SmtpClient smtp;
    smtp.SetHost(m_mailHost);
    smtp.SetPort(m_mailPort);
    smtp.SetGreetingName(m_mailAdres);
    return smtp.Address();
}

void TdmSMSMail::WyslijMail(const QString& AGdzie, const QString& AKomunikat, const QString& AZalacznik) {
    SmtpClient smtp;
    smtp.SetHost(m_mailHost);
    smtp.SetPort(m_mailPort);
    smtp.SetGreetingName(m_mailAdres);
    if (!m_mailHaslo.isEmpty())
        smtp.SetLogin(m_mailAdres, m_mailHaslo);
    smtp.SetAllowPlain(Ustawienie(QStringLiteral("SMTP_BEZ_TLS")).toUpper() == u"T");
    const QString ca = Ustawienie(QStringLiteral("CA_PLIK"));
    if (!ca.isEmpty())
        smtp.SetCaFile(ca);
    QStringList adresaci;
    for (const QString& a : AGdzie.split(QRegularExpression(QStringLiteral("[,;]")), Qt::SkipEmptyParts))
        adresaci << a.trimmed();
    const QString temat = m_lista->Active() && !m_lista->IsEmpty() ? Pole(*m_lista, "OPIS") : QString();
    if (!smtp.Send(m_mailAdres, adresaci, ZbudujMail(m_mailAdres, adresaci, temat, AKomunikat, AZalacznik)))
        throw EKvnError(smtp.LastError());
}
