#include "p1/dE_autoryzacja.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "p1/P1Nadawca.h"
#include "p1/P1Wywolanie.h"
#include "p1/P1_Pacjent.h"
#include "p1/P1_zaklad.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/net/SoapResponse.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"

#include <QScopeGuard>

const QString TdmE_autoryzacja::kSciezka = QStringLiteral("/services/ObslugaUprawnienDoDokMedWS");

namespace {

const QString kWs = QStringLiteral("/p1/uprawnienia/ws/v20180914");
const QString kMt = QStringLiteral("/p1/uprawnienia/mt/v20180914");

// The service's envelope declares its service namespace under both message prefixes.
TP1Usluga Usluga() {
    TP1Usluga u{TdmE_autoryzacja::kSciezka, kWs, kWs};
    u.SladyWgOperacji = true;
    return u;
}

const QString kTabela = QStringLiteral("AUTORYZACJE_PACJENTA");
const QString kKlucze = QStringLiteral("GET_UNIQUE_KEY_GEN");
constexpr int kDlugoscBledu = 50;

int KluczOsoby(TdmPacjenci* dm) {
    return dm != nullptr ? dm->KluczPacjenta() : 0;
}

// The request identifier of the answer's "wynik".
QString IdWniosku(const TP1Wywolanie& w) {
    const XmlNode body = w.Odpowiedz().Body();
    const XmlNode odpowiedz = body.IsNull() ? XmlNode() : body.FirstChildElement();
    const XmlNode id = P1Odpowiedz::Dziecko(P1Odpowiedz::Dziecko(odpowiedz, QStringLiteral("wynik")),
                                            QStringLiteral("idWniosku"));
    return id.IsNull() ? QString() : id.Text().trimmed();
}

bool Prawda(const XmlNode& rodzic, const QString& nazwa) {
    const XmlNode n = P1Odpowiedz::Dziecko(rodzic, nazwa);
    return !n.IsNull() && n.Text().trimmed() == u"true";
}

} // namespace

TdmE_autoryzacja::TdmE_autoryzacja(QObject* owner) : TP1KlientPacjenta(Usluga(), owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_autoryzacje = NowyZbiorRejestru(this, QStringLiteral("Autoryzacje"), provider);
    m_autoryzacje->KvnCalcMode = kvncmStandard;
    m_autoryzacje->AddField(QStringLiteral("Opis"), KvnFieldType::String, 50, KvnFieldKind::Calculated);
    m_autoryzacje->AfterOpen = [](KvnDataSet& d) {
        for (const char* pole : {"DATA_WN", "DATA_AUT"})
            d.FieldByName(QString::fromLatin1(pole)).SetDisplayFormat(QStringLiteral("dd-mm-yyyy HH:nn"));
    };
    m_autoryzacje->OnCalcFields = [this](KvnDataSet& d) {
        QString opis;
        if (Liczba(d, "ETAP") == 0)
            opis = QStringLiteral("Zlecenie autoryzacji przyjęte");
        else if (Tekst(d, "POPRAWNE") == u"T")
            opis = QStringLiteral("Autoryzacja zatwierdzona");
        else
            opis = Tekst(d, "BLAD");
        d.FieldByName(QStringLiteral("Opis")).SetAsString(opis);
    };
}

TdmE_autoryzacja::~TdmE_autoryzacja() {
    ZapomnijKod();
}

void TdmE_autoryzacja::UstawKodAutoryzacji(const QString& AKod) {
    ZapomnijKod();
    m_kod = AKod.trimmed();
}

void TdmE_autoryzacja::ZapomnijKod() {
    // The characters are overwritten before the text goes, so no freed block keeps them.
    m_kod.fill(u'0');
    m_kod.clear();
}

void TdmE_autoryzacja::AutoryzacjeOtworz() {
    m_autoryzacje->Close();
    m_autoryzacje->QuickExecSQL({QStringLiteral("SELECT * FROM Autoryzacje_pacjenta"),
                                 QStringLiteral("WHERE Pacjent = :pacjent AND osoba = :osoba"),
                                 QStringLiteral("ORDER BY Data_wn, Klucz")},
                                {KluczOsoby(dmPacjenci), ZalogowanyUzytkownik()});
    m_autoryzacje->Last();
}

void TdmE_autoryzacja::AutoryzacjeAppend() {
    KvnRegisterDataSet(this, *m_autoryzacje, kTabela, kKlucze).AppendWithKey([this](int) {
        AutoryzacjeOtworz();
    });
    UstawLubWyczysc(*m_autoryzacje, "PACJENT", KluczOsoby(dmPacjenci));
    UstawLubWyczysc(*m_autoryzacje, "DATA_WN", KvnClock::Instance().Now());
    m_autoryzacje->FieldByName(QStringLiteral("ETAP")).SetAsInteger(0);
    UstawLubWyczysc(*m_autoryzacje, "OSOBA", ZalogowanyUzytkownik());
    UstawLubWyczysc(*m_autoryzacje, "POPRAWNE", QStringLiteral("T"));
}

void TdmE_autoryzacja::AutoryzacjeZapisz() {
    KvnRegisterDataSet(this, *m_autoryzacje).Save();
}

void TdmE_autoryzacja::AutoryzacjeAnuluj() {
    KvnRegisterDataSet(this, *m_autoryzacje).Cancel();
}

void TdmE_autoryzacja::AutoryzacjeWyczysc() {
    KvnRegisterDataSet(this, *m_autoryzacje).Clear();
}

void TdmE_autoryzacja::ZapiszWiersz(int AKlucz, const std::function<void()>& AZmiana) {
    ZmienWiersz(
        *m_autoryzacje, AKlucz, [this] { AutoryzacjeOtworz(); }, AZmiana,
        QStringLiteral("Nie odnaleziono wniosku o nadanie uprawnień"));
}

bool TdmE_autoryzacja::KanalyKomPacjenta(bool& AIKP, bool& AMail, bool& ASMS, int AKtoAutoryzuje) {
    FOstatniBlad.clear();
    AIKP = AMail = ASMS = false;
    FKtoAutoryzuje = AKtoAutoryzuje;
    const auto zwolnij = qScopeGuard([this] { ZwolnijDaneP1(); });
    PobierzDaneP1(AKtoAutoryzuje != 0);
    SprawdzIdentyfikatory(QStringLiteral("Brak danych identyfikacyjnych opiekuna"));
    try {
        const TP1_Pacjent& kto = m_opiekun ? *m_opiekun : *m_pacjent;
        m_wywolanie->Wywolaj(QStringLiteral("odczytKanalowKomunikacjiUslugobiorcy"), [&](XmlNode body) {
            XmlNode r = body.AddElement(QStringLiteral("OdczytKanalowKomunikacjiUslugobiorcyRequest"),
                                        m_wywolanie->Przestrzen(kWs));
            Identyfikator(r.AddElement(QStringLiteral("daneUslugobiorcy"), {}),
                          QStringLiteral("identyfikatorUslugobiorcy"), kMt, kto);
        });
        const XmlNode body = m_wywolanie->Odpowiedz().Body();
        const XmlNode odpowiedz = body.IsNull() ? XmlNode() : body.FirstChildElement();
        if (!m_wywolanie->SprawdzWynik(P1Odpowiedz::Dziecko(odpowiedz, QStringLiteral("wynik"))))
            throw EKvnError(m_wywolanie->OstatniBlad);
        // An answer without the channels reports none.
        const XmlNode kanaly =
            P1Odpowiedz::Dziecko(odpowiedz, QStringLiteral("kanalyKomunikacjiUslugobiorcy"));
        AIKP = Prawda(kanaly, QStringLiteral("czyKontoIKP"));
        AMail = Prawda(kanaly, QStringLiteral("czyPowiadomieniaEmail"));
        ASMS = Prawda(kanaly, QStringLiteral("czyPowiadomieniaSMS"));
        return true;
    } catch (const EKvnError& e) {
        FOstatniBlad = m_wywolanie->TekstBledu(e.Message());
        return false;
    }
}

bool TdmE_autoryzacja::ZlozWniosek(int AKtoAutoryzuje) {
    FOstatniBlad.clear();
    FKtoAutoryzuje = AKtoAutoryzuje;
    const auto zwolnij = qScopeGuard([this] { ZwolnijDaneP1(); });
    PobierzDaneP1(AKtoAutoryzuje != 0);
    SprawdzIdentyfikatory(QStringLiteral("Brak danych identyfikacyjnych opiekuna"));
    // The request is on record before P1 hears of it: an answer the database then fails to take
    // still finds its row.
    int klucz = 0;
    WTransakcji(this, [&] {
        AutoryzacjeAppend();
        UstawLubWyczysc(*m_autoryzacje, "AUTORYZUJE",
                        KluczOsoby(AKtoAutoryzuje != 0 ? dmOpiekun : dmPacjenci));
        klucz = Liczba(*m_autoryzacje, "KLUCZ");
        AutoryzacjeZapisz();
    });
    QString id;
    try {
        const TP1_Pacjent& kto = m_opiekun ? *m_opiekun : *m_pacjent;
        m_wywolanie->Wywolaj(
            QStringLiteral("zlozWniosekONadanieUprawnienDoDanychPacjenta"), [&](XmlNode body) {
                XmlNode r =
                    body.AddElement(QStringLiteral("ZlozWniosekONadanieUprawnienDoDanychPacjentaRequest"),
                                    m_wywolanie->Przestrzen(kWs));
                XmlNode wniosek =
                    r.AddElement(QStringLiteral("wniosekONadanieUprawnienDoDanychPacjenta"), {});
                Identyfikator(wniosek, QStringLiteral("identyfikatorPacjenta"), kMt, *m_pacjent);
                Identyfikator(wniosek, QStringLiteral("identyfikatorOsobyAutoryzujacej"), kMt, kto);
            });
        id = IdWniosku(*m_wywolanie);
        // A request without its identifier could never be authorised.
        if (id.isEmpty())
            throw EKvnError(QStringLiteral("Platforma P1 nie podała identyfikatora wniosku"));
    } catch (const EKvnError& e) {
        FOstatniBlad = m_wywolanie->TekstBledu(e.Message());
        WTransakcji(this, [&] {
            if (m_autoryzacje->Locate(QStringLiteral("KLUCZ"), klucz))
                UsunBiezacyWiersz(this, *m_autoryzacje);
        });
        return false;
    }
    ZapiszWiersz(klucz, [&] { UstawLubWyczysc(*m_autoryzacje, "ID_WNIOSKU", id); });
    return true;
}

bool TdmE_autoryzacja::AutoryzujWniosek(int AKtoAutoryzuje) {
    FOstatniBlad.clear();
    FKtoAutoryzuje = AKtoAutoryzuje;
    const auto zwolnij = qScopeGuard([this] {
        ZapomnijKod();
        ZwolnijDaneP1();
    });
    PobierzDaneP1(AKtoAutoryzuje != 0);
    SprawdzIdentyfikatory(QStringLiteral("Brak danych identyfikacyjnych opiekuna"));
    const QString wniosek = MaWiersz(*m_autoryzacje) ? Tekst(*m_autoryzacje, "ID_WNIOSKU") : QString();
    if (wniosek.isEmpty() || m_kod.isEmpty())
        throw EKvnError(QStringLiteral("Brak identyfikatora wniosku lub PIN-u"));
    const int klucz = Liczba(*m_autoryzacje, "KLUCZ");
    QString id;
    try {
        // The request carries the code: it is not traced.
        m_wywolanie->Wywolaj(
            QStringLiteral("autoryzujWniosekONadanieUprawnienDoDanychPacjenta"),
            [&](XmlNode body) {
                XmlNode r = body.AddElement(
                    QStringLiteral("AutoryzujWniosekONadanieUprawnienDoDanychPacjentaRequest"),
                    m_wywolanie->Przestrzen(kWs));
                XmlNode a = r.AddElement(QStringLiteral("autoryzacja"), {});
                a.AddElement(QStringLiteral("idWniosku"), m_wywolanie->Przestrzen(kMt)).SetText(wniosek);
                a.AddElement(QStringLiteral("kodAutoryzacji"), m_wywolanie->Przestrzen(kMt)).SetText(m_kod);
            },
            false);
        id = IdWniosku(*m_wywolanie);
    } catch (const EKvnError& e) {
        FOstatniBlad = m_wywolanie->TekstBledu(e.Message());
        ZapiszWiersz(klucz, [&] {
            m_autoryzacje->FieldByName(QStringLiteral("ETAP")).SetAsInteger(1);
            UstawLubWyczysc(*m_autoryzacje, "DATA_AUT", KvnClock::Instance().Now());
            UstawLubWyczysc(*m_autoryzacje, "POPRAWNE", QStringLiteral("N"));
            UstawLubWyczysc(*m_autoryzacje, "BLAD", FOstatniBlad.left(kDlugoscBledu));
        });
        return false;
    }
    ZapiszWiersz(klucz, [&] {
        m_autoryzacje->FieldByName(QStringLiteral("ETAP")).SetAsInteger(1);
        UstawLubWyczysc(*m_autoryzacje, "DATA_AUT", KvnClock::Instance().Now());
        // P1 confirms the request by giving its identifier back.
        if (id != wniosek) {
            UstawLubWyczysc(*m_autoryzacje, "POPRAWNE", QStringLiteral("N"));
            UstawLubWyczysc(*m_autoryzacje, "BLAD", QStringLiteral("Brak autoryzacji"));
        }
    });
    return true;
}

int KontoIKP(TdmPacjenci* ApmPacjenci) {
    try {
        TdmE_autoryzacja m;
        m.dmPacjenci = ApmPacjenci;
        bool ikp = false;
        bool mail = false;
        bool sms = false;
        if (!m.KanalyKomPacjenta(ikp, mail, sms, 0))
            return -1;
        return ikp ? 1 : 0;
    } catch (const EKvnError&) {
        return -1;
    }
}
