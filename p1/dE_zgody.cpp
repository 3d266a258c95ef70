#include "p1/dE_zgody.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncXml.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/medfunc/MedFuncCodes.h"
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
const QString kSzablony = QStringLiteral("SLOWNIK_ZGOD");
const QString kDokument = QStringLiteral("/p1/zgodaNaSwiadczenie/mt/v20190528");
const QString kLokalna = QStringLiteral("LOKALNA");
const QString kWystawiona = QStringLiteral("WYSTAWIONA");
constexpr int kRodzajDokumentu = 4;

struct TPoleDokumentu {
    const char* nazwa;
    KvnFieldType typ;
    int rozmiar;
    KvnFieldKind rodzaj = KvnFieldKind::Data;
};

const TPoleDokumentu kPolaDokumentu[] = {
    {"Tytul", KvnFieldType::String, 100},
    {"DataWyst", KvnFieldType::DateTime, 0},
    {"PacKlucz", KvnFieldType::Integer, 0},
    {"PacRoot", KvnFieldType::String, 50},
    {"PacExt", KvnFieldType::String, 20},
    {"PacImie", KvnFieldType::String, 50},
    {"PacNazwisko", KvnFieldType::String, 50},
    {"PacDatUr", KvnFieldType::DateTime, 0},
    {"PacICD10", KvnFieldType::String, 10},
    {"PacICD10_opis", KvnFieldType::String, 150, KvnFieldKind::Calculated},
    {"PacRozpoznanie", KvnFieldType::Memo, 0},
    {"PacOpisZabiegu", KvnFieldType::Memo, 0},
    {"PacDataZabiegu", KvnFieldType::DateTime, 0},
    {"PacTrescZgody", KvnFieldType::Memo, 0},
    {"OswTyp", KvnFieldType::String, 25},
    {"OswTresc1", KvnFieldType::Memo, 0},
    {"OswTresc2", KvnFieldType::Memo, 0},
    {"OswTresc3", KvnFieldType::Memo, 0},
    {"OswWybrano1", KvnFieldType::Boolean, 0},
    {"OswWybrano2", KvnFieldType::Boolean, 0},
    {"OswWybrano3", KvnFieldType::Boolean, 0},
    {"PracKlucz", KvnFieldType::Integer, 0},
    {"PracDane", KvnFieldType::String, 100, KvnFieldKind::Calculated},
    {"PracRoot", KvnFieldType::String, 50},
    {"PracExt", KvnFieldType::String, 20},
    {"PracTyp", KvnFieldType::String, 10},
};

// The fields of the document a template carries.
const char* const kPolaSzablonu[] = {"Tytul",  "PacRozpoznanie", "PacOpisZabiegu", "PacTrescZgody",
                                     "OswTyp", "OswTresc1",      "OswTresc2",      "OswTresc3"};

const QString kKlucze = QStringLiteral("GET_UNIQUE_KEY_GEN");

TP1Usluga Usluga() {
    TP1Usluga u{TdmE_zgody::kSciezka, kWs, kWs};
    u.SladyWgOperacji = true;
    return u;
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
    m_slownikZgod = NowyZbiorRejestru(this, QStringLiteral("SlownikZgod"), provider);
    m_slownikZgod->KvnCalcMode = kvncmStandard;
    m_dokZgody = new KvnDataSet(this);
    m_dokZgody->setObjectName(QStringLiteral("DokZgody"));
    for (const TPoleDokumentu& p : kPolaDokumentu)
        m_dokZgody->AddField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar, p.rodzaj);
    m_dokZgody->OnCalcFields = [](KvnDataSet& d) {
        const QString kod = Tekst(d, "PacICD10");
        d.FieldByName(QStringLiteral("PacICD10_opis"))
            .SetAsString(kod.isEmpty() ? QString() : OpisICD10(kod));
        const int prac = d.FieldByName(QStringLiteral("PracKlucz")).AsInteger();
        d.FieldByName(QStringLiteral("PracDane"))
            .SetAsString(prac > 0 ? OpisObiektu(QStringLiteral("P"), prac) : QString());
    };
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
        // The patient of an open consent document stays for its sending.
        if (m_zachowajPacjenta)
            m_opiekun.reset();
        else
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

// --- The consent-to-treatment document ---------------------------------------------------------

void TdmE_zgody::UtworzDokZgody() {
    PobierzDaneP1(false);
    m_zachowajPacjenta = true;
    KvnDataSet& d = *m_dokZgody;
    if (!d.Active())
        d.CreateDataSet();
    d.SetLogChanges(false);
    d.EmptyDataSet();
    d.Append();
    d.FieldByName(QStringLiteral("DataWyst")).SetAsDateTime(KvnClock::Instance().Now());
    d.FieldByName(QStringLiteral("PacRoot")).SetAsString(m_pacjent->Root);
    d.FieldByName(QStringLiteral("PacExt")).SetAsString(m_pacjent->Extension);
    d.FieldByName(QStringLiteral("PacImie"))
        .SetAsString((m_pacjent->Imie1 + u' ' + m_pacjent->Imie2).trimmed());
    d.FieldByName(QStringLiteral("PacNazwisko")).SetAsString(m_pacjent->Nazwisko);
    if (m_pacjent->DataUr.isValid())
        d.FieldByName(QStringLiteral("PacDatUr")).SetAsDateTime(m_pacjent->DataUr);
    d.FieldByName(QStringLiteral("OswTyp")).SetAsString(QStringLiteral("JEDNOKROTNY"));
}

QByteArray TdmE_zgody::UtworzXMLZgody() {
    if (!MaWiersz(m_dokZgody))
        throw EKvnError(QStringLiteral("Brak dokumentu zgody"));
    KvnDataSet& d = *m_dokZgody;
    if (Tekst(d, "Tytul").isEmpty() || Tekst(d, "PacOpisZabiegu").isEmpty() ||
        Tekst(d, "PacTrescZgody").isEmpty())
        throw EKvnError(QStringLiteral("Brak tytułu / opisu zabiegu / treści zgody"));
    PobierzNadawce();
    const TP1_Firma& firma = *m_nadawca.Firma;
    XmlDocument dokument =
        XmlDocument::Create(QStringLiteral("v20:trescZgody"), m_wywolanie->Przestrzen(kDokument));
    XmlNode tresc = dokument.Root();
    const auto element = [](XmlNode w, const char* nazwa, const QString& tekst) {
        w.AddTextElement(QStringLiteral("v20:") + QLatin1String(nazwa), tekst);
    };
    const auto dzien = [](const KvnDataSet& z, const char* nazwa) {
        const KvnField& f = z.FieldByName(QString::fromLatin1(nazwa));
        return f.IsNull() ? QDate() : f.AsDateTime().date();
    };
    element(tresc, "tytulZgody", Tekst(d, "Tytul"));
    element(tresc, "dataWystawienia",
            DateTimeToISO(QStringLiteral("+"), QStringLiteral(":"),
                          d.FieldByName(QStringLiteral("DataWyst")).AsDateTime()));
    element(tresc, "idSwiadczeniobiorcyOIDRoot", Tekst(d, "PacRoot"));
    element(tresc, "idSwiadczeniobiorcyOIDExt", Tekst(d, "PacExt"));
    element(tresc, "imieSwiadczeniobiorcy", Tekst(d, "PacImie"));
    element(tresc, "nazwiskoSwiadczeniobiorcy", Tekst(d, "PacNazwisko"));
    element(tresc, "dataUrodzeniaSwiadczeniobiorcy",
            dzien(d, "PacDatUr").toString(QStringLiteral("yyyy-MM-dd")));
    QString rozpoznanie;
    if (const QString kod = Tekst(d, "PacICD10"); !kod.isEmpty())
        rozpoznanie += kod + QStringLiteral(" : ") + Tekst(d, "PacICD10_opis") + QStringLiteral("\r\n");
    if (const QString opis = Tekst(d, "PacRozpoznanie"); !opis.isEmpty())
        rozpoznanie += opis + QStringLiteral("\r\n");
    if (!rozpoznanie.isEmpty())
        element(tresc, "opisRozpoznania", rozpoznanie);
    element(tresc, "opisZabiegu", Tekst(d, "PacOpisZabiegu"));
    // A procedure planned for a day gone by has no date in the consent.
    if (const QDate zabieg = dzien(d, "PacDataZabiegu");
        zabieg.isValid() && zabieg >= KvnClock::Instance().Now().date())
        element(tresc, "dataPlanowanegoZabiegu", zabieg.toString(QStringLiteral("yyyy-MM-dd")));
    element(tresc, "idPodmiotuSwiadczeniodawcyOIDRoot", firma.Id_podmiotu_root);
    element(tresc, "idPodmiotuSwiadczeniodawcyOIDExt", firma.Id_podmiotu_ext);
    element(tresc, "nazwaPodmiotuSwiadczeniodawcy", firma.Nazwa);
    element(tresc, "trescZgody", Tekst(d, "PacTrescZgody"));
    const char* const oswiadczenia[] = {"OswTresc1", "OswTresc2", "OswTresc3"};
    XmlNode wybor;
    for (int i = 0; i < 3; ++i) {
        const QString tekst = Tekst(d, oswiadczenia[i]);
        if (tekst.isEmpty())
            continue;
        if (wybor.IsNull()) {
            wybor = tresc.AddElement(QStringLiteral("v20:oswiadczeniaDoWyboru"));
            element(wybor, "typOswiadczeniaDoWyboru", Tekst(d, "OswTyp"));
        }
        // A statement keeps its own number, not its place among the filled ones.
        XmlNode o = wybor.AddElement(QStringLiteral("v20:oswiadczenie"));
        element(o, "identyfikatorOswiadczenia", QString::number(i + 1));
        element(o, "trescOswiadczenia", tekst);
        element(o, "czyWybrano", QStringLiteral("false"));
    }
    if (const QString prac = Tekst(d, "PracDane"); !prac.isEmpty()) {
        XmlNode p = tresc.AddElement(QStringLiteral("v20:pracownikMedyczny"));
        element(p, "danePracownikaMedycznego", prac);
        element(p, "idPracownikaMedycznegoOIDRoot", Tekst(d, "PracRoot"));
        element(p, "idPracownikaMedycznegoOIDExt", Tekst(d, "PracExt"));
        element(p, "typPracownikaMedycznego", Tekst(d, "PracTyp"));
    }
    return XMLBreakLines(QString::fromUtf8(dokument.ToUtf8())).toUtf8();
}

void TdmE_zgody::PacjentDokumentu() {
    if (!m_pacjent || m_pacjent->Root.isEmpty() || m_pacjent->Extension.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych identyfikacyjnych pacjenta"));
}

int TdmE_zgody::DopiszDokument(const QByteArray& ADokument, const QString& AStatus) {
    int klucz = 0;
    WTransakcji(this, [&] {
        ZgodyAppend();
        m_zgody->FieldByName(QStringLiteral("RODZAJ")).SetAsInteger(kRodzajDokumentu);
        UstawLubWyczysc(*m_zgody, "WNIOSEK", QString::fromUtf8(ADokument));
        UstawLubWyczysc(*m_zgody, "DLA_KOGO",
                        m_dokZgody->FieldByName(QStringLiteral("PracKlucz")).AsInteger());
        UstawLubWyczysc(*m_zgody, "STATUS", AStatus);
        klucz = Liczba(*m_zgody, "KLUCZ");
        ZgodyZapisz();
    });
    return klucz;
}

void TdmE_zgody::ZapiszZgode(int AKlucz, const std::function<void()>& AZmiana) {
    ZmienWiersz(
        *m_zgody, AKlucz, [this] { ZgodyOtworz({}); }, AZmiana,
        QStringLiteral("Nie odnaleziono zgody pacjenta"));
}

bool TdmE_zgody::ZapamietajDokZgodyNaSwiadczenie() {
    FOstatniBlad.clear();
    PacjentDokumentu();
    DopiszDokument(UtworzXMLZgody(), kLokalna);
    return true;
}

bool TdmE_zgody::WyslijDokZgodyNaSwiadczenie() {
    FOstatniBlad.clear();
    PacjentDokumentu();
    const QByteArray dokument = UtworzXMLZgody();
    // The document is on record before P1 hears of it: a registration the database then fails to
    // take is still found as a local consent.
    const int klucz = DopiszDokument(dokument, kLokalna);
    const QString operacja = QStringLiteral("zapisZgodyNaSwiadczenieMedyczne");
    m_wywolanie->ZapiszSlad(operacja + QStringLiteral("_DokZgody.xml"), dokument);
    const XmlNode odpowiedz = WywolajDokument(operacja, [&](XmlNode r) {
        r.AddElement(QStringLiteral("dokumentZgody"), {})
            .AddElement(QStringLiteral("tresc"), m_wywolanie->Przestrzen(kMt))
            .SetText(QString::fromLatin1(dokument.toBase64()));
    });
    const XmlNode wynik = P1Odpowiedz::Dziecko(odpowiedz, QStringLiteral("wynik"));
    const XmlNode komunikat = P1Odpowiedz::Dziecko(wynik, QStringLiteral("komunikat"));
    FWynik = komunikat.IsNull() || komunikat.Text().trimmed().isEmpty() ? QStringLiteral("SUKCES")
                                                                        : komunikat.Text().trimmed();
    const XmlNode numer = P1Odpowiedz::Dziecko(odpowiedz, QStringLiteral("numerZgody"));
    // The number comes in its own record, whose one element carries it.
    const XmlNode wartosc = P1Odpowiedz::Dziecko(numer, QStringLiteral("numerZgody"));
    FNumerZgody = wartosc.IsNull() ? QString() : wartosc.Text().trimmed();
    ZapiszZgode(klucz, [&] {
        UstawLubWyczysc(*m_zgody, "STATUS", kWystawiona);
        UstawLubWyczysc(*m_zgody, "NR_ZGODY", FNumerZgody);
    });
    return true;
}

QString TdmE_zgody::NumerBiezacejZgody() {
    FOstatniBlad.clear();
    if (!MaWiersz(m_zgody))
        throw EKvnError(QStringLiteral("Brak zgody pacjenta"));
    PobierzNadawce();
    return Tekst(*m_zgody, "NR_ZGODY");
}

XmlNode TdmE_zgody::WywolajDokument(const QString& AOperacja, const std::function<void(XmlNode)>& ATresc) {
    m_wywolanie->Wywolaj(AOperacja, [&](XmlNode body) {
        ATresc(body.AddElement(AOperacja + QStringLiteral("Request"), m_wywolanie->Przestrzen(kWs)));
    });
    const XmlNode body = m_wywolanie->Odpowiedz().Body();
    const XmlNode odpowiedz = body.IsNull() ? XmlNode() : body.FirstChildElement();
    if (!m_wywolanie->SprawdzWynik(P1Odpowiedz::Dziecko(odpowiedz, QStringLiteral("wynik")))) {
        FOstatniBlad = m_wywolanie->OstatniBlad;
        throw EKvnError(FOstatniBlad);
    }
    return odpowiedz;
}

bool TdmE_zgody::WyszukajDokZgodyNaSwiadczenie() {
    const QString numer = NumerBiezacejZgody();
    const int klucz = Liczba(*m_zgody, "KLUCZ");
    const QString status = Tekst(*m_zgody, "STATUS");
    const XmlNode odpowiedz =
        WywolajDokument(QStringLiteral("wyszukiwanieZgodyNaSwiadczenieMedyczne"), [&](XmlNode r) {
            r.AddElement(QStringLiteral("kryteriaWyszukiwaniaZgodyNaSwiadczenieMedyczne"), {})
                .AddElement(QStringLiteral("numerZgody"), m_wywolanie->Przestrzen(kMt))
                .SetText(numer);
        });
    // The first result, its parts in the service's types namespace whatever prefix they come under.
    const XmlNamespaces ns = {{QStringLiteral("t"), m_wywolanie->Przestrzen(kMt)}};
    const QString wynik = QStringLiteral("(//*[local-name()='wynikiWyszukiwaniaZgodyNaSwiadczenieMedyczne']"
                                         "//t:statusZgody)[1]");
    const QString znaleziony = odpowiedz.XPathString(QStringLiteral("string(%1)").arg(wynik), ns).trimmed();
    const QString akceptacja =
        odpowiedz.XPathString(QStringLiteral("string(%1/../t:dataAkceptacji)").arg(wynik), ns).trimmed();
    const QDateTime data = akceptacja.isEmpty() ? QDateTime() : ISOToDateTime(akceptacja, QDateTime());
    // No result says nothing of the consent: its row keeps what it knew.
    if (znaleziony.isEmpty() || znaleziony == status)
        return true;
    ZapiszZgode(klucz, [&] {
        m_zgody->FieldByName(QStringLiteral("ETAP")).SetAsInteger(1);
        UstawLubWyczysc(*m_zgody, "STATUS", znaleziony);
        if (data.isValid())
            UstawLubWyczysc(*m_zgody, "DATA_AUT", data);
    });
    return true;
}

bool TdmE_zgody::PobierzDokZgodyNaSwiadczenie() {
    const QString numer = NumerBiezacejZgody();
    WywolajDokument(QStringLiteral("odczytZgodyNaSwiadczenieMedyczne"),
                    [&](XmlNode r) { r.AddElement(QStringLiteral("numerZgody"), {}).SetText(numer); });
    return true;
}

// --- Templates -----------------------------------------------------------------------------------

void TdmE_zgody::SlownikZgodOtwarcie() {
    m_slownikZgod->Close();
    m_slownikZgod->QuickExecSQL({QStringLiteral("SELECT * FROM SLOWNIK_ZGOD ORDER BY Tytul")});
}

void TdmE_zgody::SlownikZgodWyczysc() {
    KvnRegisterDataSet(this, *m_slownikZgod).Clear();
}

void TdmE_zgody::ZnajdzSzablon(int AKlucz) {
    if (!m_slownikZgod->Active())
        SlownikZgodOtwarcie();
    if (!m_slownikZgod->Locate(QStringLiteral("KLUCZ"), AKlucz))
        throw EKvnError(QStringLiteral("Brak szablonu zgody o kluczu %1").arg(AKlucz));
}

namespace {

QString ListaSzablonu() {
    QString lista = QStringLiteral(",");
    for (const char* p : kPolaSzablonu)
        lista += QLatin1String(p) + u',';
    return lista;
}

} // namespace

int TdmE_zgody::SlownikZgodDopisz() {
    if (!MaWiersz(m_dokZgody))
        throw EKvnError(QStringLiteral("Brak dokumentu zgody"));
    if (!m_slownikZgod->Active())
        SlownikZgodOtwarcie();
    int klucz = 0;
    WTransakcji(this, [&] {
        klucz = KvnRegisterDataSet(this, *m_slownikZgod, kSzablony, kKlucze).AppendWithKey();
        KopiujPola(*m_dokZgody, *m_slownikZgod, ListaSzablonu(), {}, false, false, false, false);
        KvnRegisterDataSet(this, *m_slownikZgod).Save();
    });
    return klucz;
}

void TdmE_zgody::SlownikZgodPobierz(int AKlucz) {
    ZnajdzSzablon(AKlucz);
    if (!MaWiersz(m_dokZgody))
        throw EKvnError(QStringLiteral("Brak dokumentu zgody"));
    DoEdycji(*m_dokZgody);
    KopiujPola(*m_slownikZgod, *m_dokZgody, ListaSzablonu(), {}, false, false, false, false);
    m_dokZgody->Post();
}

void TdmE_zgody::SlownikZgodAktualizuj(int AKlucz) {
    ZnajdzSzablon(AKlucz);
    if (!MaWiersz(m_dokZgody))
        throw EKvnError(QStringLiteral("Brak dokumentu zgody"));
    WTransakcji(this, [&] {
        DoEdycji(*m_slownikZgod);
        KopiujPola(*m_dokZgody, *m_slownikZgod, ListaSzablonu(), {}, false, false, false, false);
        KvnRegisterDataSet(this, *m_slownikZgod).Save();
    });
}

void TdmE_zgody::SlownikZgodUsun(int AKlucz) {
    ZnajdzSzablon(AKlucz);
    WTransakcji(this, [&] { UsunBiezacyWiersz(this, *m_slownikZgod); });
    if (!MaWiersz(m_dokZgody))
        return;
    DoEdycji(*m_dokZgody);
    for (const char* p : kPolaSzablonu)
        m_dokZgody->FieldByName(QString::fromLatin1(p)).Clear();
    m_dokZgody->Post();
}
