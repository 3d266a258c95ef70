#include "p1/dE_zgody.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFuncDates.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "p1/P1_Firma.h"
#include "p1/P1_LekarzPiel.h"
#include "p1/P1_Pacjent.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/net/SoapResponse.h"
#include "platform/os/KvnClock.h"
#include "platform/xml/XmlDocument.h"
#include "registers/patients/dmPacjenci.h"

#include <QScopeGuard>

const QString TdmE_zgody::kSciezka = QStringLiteral("/services/ObslugaZgodPacjentaWS");

namespace {

const QString kWs = QStringLiteral("/p1/zgody/ws/v20190530");
const QString kMt = QStringLiteral("/p1/zgody/mt/v20190530");
const QString kTabela = QStringLiteral("ZGODY_PACJENTA");
const QString kKlucze = QStringLiteral("GET_UNIQUE_KEY_GEN");

TP1Usluga Usluga() {
    TP1Usluga u{TdmE_zgody::kSciezka, kWs, kWs};
    u.SladyWgOperacji = true;
    return u;
}

int ZalogowanyUzytkownik() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program != nullptr ? program->UserKey : 0;
}

// The text of the first element of that local name, whatever its prefix.
QString PierwszyTekst(const XmlDocument& d, const QString& nazwa) {
    return d.XPathString(QStringLiteral("string((//*[local-name()='%1'])[1])").arg(nazwa)).trimmed();
}

XmlDocument Dokument(const QString& tekst) {
    if (tekst.trimmed().isEmpty())
        return {};
    try {
        return XmlDocument::Parse(tekst.toUtf8());
    } catch (const EKvnError&) {
        return {};
    }
}

void ObliczZgode(KvnDataSet& d) {
    const int rodzaj = Liczba(d, "RODZAJ");
    const char* opis = rodzaj == 1   ? "informacji o stanie zdrowia"
                       : rodzaj == 2 ? "dokumentacji medycznej"
                       : rodzaj == 3 ? "dokumentacji w systemie P1"
                       : rodzaj == 4 ? "zgoda na świadczenie medyczne"
                                     : "";
    d.FieldByName(QStringLiteral("Opis")).SetAsString(QString::fromUtf8(opis));
    const int osoba = Liczba(d, "OSOBA");
    d.FieldByName(QStringLiteral("OsobaNazwImie"))
        .SetAsString(osoba > 0 ? OpisObiektu(QStringLiteral("P"), osoba) : QString());
    const int dlaKogo = Liczba(d, "DLA_KOGO");
    d.FieldByName(QStringLiteral("Dla_kogoNazwImie"))
        .SetAsString(dlaKogo > 0
                         ? OpisObiektu(rodzaj <= 2 ? QStringLiteral("C") : QStringLiteral("P"), dlaKogo)
                         : QString());
    QString etap;
    QString tytul;
    if (rodzaj == 4) {
        etap = Liczba(d, "ETAP") == 0 ? QStringLiteral("WNIOSEK") : QStringLiteral("WYNIK");
        const XmlDocument wniosek = Dokument(Tekst(d, "WNIOSEK"));
        if (!wniosek.Root().IsNull())
            tytul = PierwszyTekst(wniosek, QStringLiteral("tytulZgody"));
    }
    d.FieldByName(QStringLiteral("OpisEtapu")).SetAsString(etap);
    d.FieldByName(QStringLiteral("Tytul")).SetAsString(tytul);
}

} // namespace

TdmE_zgody::TdmE_zgody(QObject* owner) : TP1KlientPacjenta(Usluga(), owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_zgody = NowyZbiorRejestru(this, QStringLiteral("Zgody"), provider);
    m_zgody->KvnCalcMode = kvncmStandard;
    const std::pair<const char*, int> obliczane[] = {
        {"Opis", 50}, {"OsobaNazwImie", 80}, {"Dla_kogoNazwImie", 80}, {"OpisEtapu", 10}, {"Tytul", 100}};
    for (const auto& [nazwa, rozmiar] : obliczane)
        m_zgody->AddField(QString::fromLatin1(nazwa), KvnFieldType::String, rozmiar,
                          KvnFieldKind::Calculated);
    m_zgody->AfterOpen = [](KvnDataSet& d) {
        for (const char* pole : {"DATA_WN", "DATA_AUT"})
            d.FieldByName(QString::fromLatin1(pole)).SetDisplayFormat(QStringLiteral("dd-mm-yyyy HH:nn"));
    };
    m_zgody->OnCalcFields = [](KvnDataSet& d) { ObliczZgode(d); };
}

TdmE_zgody::~TdmE_zgody() = default;

void TdmE_zgody::ZgodyOtworz(const QString& ATryb) {
    QString warunek;
    if (ATryb == u"D")
        warunek = QStringLiteral(" AND rodzaj <= 2 ");
    else if (ATryb == u"P")
        warunek = QStringLiteral(" AND rodzaj = 3 ");
    else if (ATryb == u"S")
        warunek = QStringLiteral(" AND rodzaj = 4 ");
    m_zgody->Close();
    m_zgody->QuickExecSQL({QStringLiteral("SELECT * FROM Zgody_pacjenta"),
                           QStringLiteral("WHERE Pacjent = :pacjent ") + warunek,
                           QStringLiteral("ORDER BY Data_wn, Klucz")},
                          {dmPacjenci != nullptr ? dmPacjenci->KluczPacjenta() : 0});
    m_zgody->Last();
}

void TdmE_zgody::ZgodyAppend() {
    KvnRegisterDataSet(this, *m_zgody, kTabela, kKlucze).AppendWithKey([this](int) { ZgodyOtworz({}); });
    UstawLubWyczysc(*m_zgody, "PACJENT", dmPacjenci != nullptr ? dmPacjenci->KluczPacjenta() : 0);
    UstawLubWyczysc(*m_zgody, "DATA_WN", KvnClock::Instance().Now());
    m_zgody->FieldByName(QStringLiteral("ETAP")).SetAsInteger(0);
    UstawLubWyczysc(*m_zgody, "OSOBA", ZalogowanyUzytkownik());
    m_zgody->FieldByName(QStringLiteral("RODZAJ")).SetAsInteger(0);
    UstawLubWyczysc(*m_zgody, "STATUS", QString());
    UstawLubWyczysc(*m_zgody, "BLAD", QString());
}

void TdmE_zgody::ZgodyZapisz() {
    KvnRegisterDataSet(this, *m_zgody).Save();
}

void TdmE_zgody::ZgodyAnuluj() {
    KvnRegisterDataSet(this, *m_zgody).Cancel();
}

void TdmE_zgody::ZgodyUsun() {
    KvnRegisterDataSet(this, *m_zgody).Delete();
}

void TdmE_zgody::ZgodyWyczysc() {
    KvnRegisterDataSet(this, *m_zgody).Clear();
}

bool TdmE_zgody::ZgodaNaInformacje() {
    return Zgoda(1, QStringLiteral("odczytZgodyNaDostepDoInformacjiOStanieZdrowiaPacjenta"), 0);
}

bool TdmE_zgody::ZgodaNaDokumentacje() {
    return Zgoda(2, QStringLiteral("odczytZgodyNaDostepDoDokumentacjiMedycznejPacjenta"), 0);
}

bool TdmE_zgody::ZgodaNaP1(int AKluczPrac, const QString& AGrupaPrac) {
    FOstatniBlad.clear();
    m_pracownik.reset();
    if (AKluczPrac > 0) {
        m_pracownik = std::make_unique<TP1_LekarzPiel>();
        m_pracownik->PobierzDane(AKluczPrac, AGrupaPrac, false);
        // The worker's gaps are the user's to see; the platform's answer decides.
        if (m_pracownik->SaBledy())
            m_pracownik->WyswietlBledy();
    }
    return Zgoda(3, QStringLiteral("odczytZgodyNaDostepDoDokumentacjiMedycznejPacjentaDlaPracownikaPodmiotu"),
                 AKluczPrac);
}

bool TdmE_zgody::Zgoda(int ARodzaj, const QString& AOperacja, int AKluczPrac) {
    FOstatniBlad.clear();
    const bool zOpiekunem = ARodzaj != 3;
    const auto zwolnij = qScopeGuard([this] {
        ZwolnijDaneP1();
        m_pracownik.reset();
    });
    PobierzDaneP1(zOpiekunem);
    SprawdzIdentyfikatory(QStringLiteral("Brak danych identyfikacyjnych adresata zgody"));
    FWynikXML.clear();
    FWynik.clear();
    FNaCzas = QDateTime();
    try {
        m_wywolanie->Wywolaj(AOperacja, [&](XmlNode body) {
            XmlNode r = body.AddElement(AOperacja + QStringLiteral("Request"), m_wywolanie->Przestrzen(kWs));
            XmlNode zadanie = r.AddElement(QStringLiteral("zadanie"), {});
            Identyfikator(zadanie, QStringLiteral("identyfikatorPacjenta"), kMt, *m_pacjent);
            if (zOpiekunem)
                Identyfikator(zadanie,
                              QStringLiteral("identyfikatorOsobyZainteresowanejDostepemDoInformacji"), kMt,
                              *m_opiekun);
            if (ARodzaj == 3) {
                if (m_pracownik)
                    Identyfikator(zadanie, QStringLiteral("identyfikatorPracownika"), kMt,
                                  m_pracownik->Id_uzytkownika_ext, m_pracownik->Id_uzytkownika_root);
                Identyfikator(zadanie, QStringLiteral("identyfikatorPodmiotu"), kMt,
                              m_nadawca.Firma->Id_podmiotu_ext, m_nadawca.Firma->Id_podmiotu_root);
            }
            if (ARodzaj != 1)
                zadanie.AddElement(QStringLiteral("waznoscNaDataCzas"), m_wywolanie->Przestrzen(kMt))
                    .SetText(
                        DateTimeToISO(QStringLiteral("+"), QStringLiteral(":"), KvnClock::Instance().Now()));
        });
        CzytajWynik(AOperacja);
    } catch (const EKvnError& e) {
        FOstatniBlad = m_wywolanie->TekstBledu(e.Message());
        return false;
    }
    const int dlaKogo = ARodzaj == 3 ? AKluczPrac : (dmOpiekun != nullptr ? dmOpiekun->KluczPacjenta() : 0);
    WTransakcji(this, [&] {
        ZgodyAppend();
        m_zgody->FieldByName(QStringLiteral("RODZAJ")).SetAsInteger(ARodzaj);
        UstawLubWyczysc(*m_zgody, "DATA_AUT", FNaCzas);
        UstawLubWyczysc(*m_zgody, "STATUS", FWynik.left(50));
        UstawLubWyczysc(*m_zgody, "DLA_KOGO", dlaKogo);
        UstawLubWyczysc(*m_zgody, "WYNIK", FWynikXML);
        ZgodyZapisz();
    });
    return true;
}

void TdmE_zgody::CzytajWynik(const QString& AOperacja) {
    const XmlDocument odpowiedz = Dokument(m_wywolanie->Response);
    if (odpowiedz.Root().IsNull())
        return;
    const QByteArray wynik =
        QByteArray::fromBase64(PierwszyTekst(odpowiedz, QStringLiteral("wynik")).toLatin1());
    FWynikXML = QString::fromUtf8(wynik);
    if (FWynikXML.isEmpty())
        return;
    m_wywolanie->ZapiszSlad(AOperacja + QStringLiteral("_wynik.xml"), wynik);
    const XmlDocument dokument = Dokument(FWynikXML);
    if (dokument.Root().IsNull())
        return;
    FWynik = PierwszyTekst(dokument, QStringLiteral("wynik"));
    const QString czas = PierwszyTekst(dokument, QStringLiteral("waznoscNaDataCzas"));
    FNaCzas = czas.isEmpty() ? QDateTime() : ISOToDateTime(czas, QDateTime());
}
