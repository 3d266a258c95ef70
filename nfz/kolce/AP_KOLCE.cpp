#include "nfz/kolce/AP_KOLCE.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnOutsideCall.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/ewus/KopertyNFZ.h"
#include "nfz/bindings/kolce_pac_v41_xbind.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"

#include <QRegularExpression>
#include <QtDebug>

namespace {

const QString kExecuteService = QStringLiteral("executeService");
const QString kListPac = QStringLiteral("listPac");
const QString kListHarmPac = QStringLiteral("listHarmPac");

// The branches whose providers log in with their type and identifier.
bool OddzialZTypem(const QString& id_ow) {
    return QStringLiteral("01;04;05;06;08;09;11;12").split(u';').contains(id_ow);
}

bool AkcjaListy(const QString& akcja) {
    return akcja == kListPac || akcja == kListHarmPac;
}

// Type and number of a patient row's identifier: the PESEL, else a document of a known type.
std::pair<QString, QString> Identyfikator(const QString& peselRow, const QString& dowodRow,
                                          const QString& typDowodu) {
    const QString pesel = peselRow.trimmed();
    if (!pesel.isEmpty())
        return {QStringLiteral("P"), pesel};
    const QString dowod = dowodRow.trimmed();
    if (dowod.isEmpty())
        return {};
    static const QHash<QString, QString> typy = {{QStringLiteral("1"), QStringLiteral("D")},
                                                 {QStringLiteral("2"), QStringLiteral("T")},
                                                 {QStringLiteral("3"), QStringLiteral("R")},
                                                 {QStringLiteral("4"), QStringLiteral("I")}};
    const QString typ = typy.value(typDowodu.trimmed());
    return typ.isEmpty() ? std::pair<QString, QString>() : std::pair<QString, QString>(typ, dowod);
}

std::pair<QString, QString> IdentyfikatorWiersza(const KvnDataSet& row) {
    return Identyfikator(row.FieldByName(QStringLiteral("PESEL")).AsString(),
                         row.FieldByName(QStringLiteral("DOWOD")).AsString(),
                         row.FieldByName(QStringLiteral("TYPDOWODU")).AsString());
}

// Nine digits, after an optional three-character prefix that begins with a plus sign.
bool NumerTelefonu(const QString& text) {
    static const QRegularExpression numer(QStringLiteral("^(\\+..)?[0-9]{9}$"));
    return numer.match(text).hasMatch();
}

// The territorial codes of towns the installation keeps in [KOLCE], by the town in upper case.
QString KodTerytorialny(const QString& miejscowosc) {
    const TKvnProgram* program = TKvnProgram::Current();
    if (program == nullptr || miejscowosc.isEmpty())
        return {};
    return program->IniFile.ReadAsString(QStringLiteral("KOLCE"), miejscowosc.toUpper()).trimmed();
}

const QString kNsPacjenta = QStringLiteral("/ws/broker/kolce/pac/v4.1");

} // namespace

void TDaneLogowaniaKolce::Sprawdz() const {
    bool numer = false;
    const int oddzial = Id_ow.toInt(&numer);
    if (Id_ow.size() != 2 || !numer || oddzial < 1 || oddzial > 16)
        throw EKvnError(QStringLiteral("Brak lub błędny oddział NFZ w danych instalacji"));
    if (OddzialZTypem(Id_ow)) {
        if (Type != QStringLiteral("SWD") && Type != QStringLiteral("LEK"))
            throw EKvnError(QStringLiteral("Brak typu świadczeniodawcy w danych instalacji"));
        if (Type == QStringLiteral("SWD") && IdntSwd.isEmpty())
            throw EKvnError(QStringLiteral("Brak identyfikatora świadczeniodawcy w danych instalacji"));
    }
    if (Login.isEmpty() || Pass.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych logowania"));
}

TDaneLogowaniaKolce TdmAP_KOLCE::DaneLogowania() const {
    TDaneLogowaniaKolce dane;
    const TKvnProgram* program = TKvnProgram::Current();
    const auto zmienna = [program](const QString& section, const QString& key) {
        return program ? program->Variables.ReadAsString(section, key).trimmed() : QString();
    };
    int instalacja = 0;
    if (const int zaklad = ZakladZlecenia(); zaklad > 0) {
        auto query = NewQuery();
        if (IsRecord(*query, {QStringLiteral("SELECT INSTALACJA_NFZ FROM Zaklady WHERE KLUCZ = :k")},
                     {zaklad}))
            instalacja = LiczbaKolumny(*query, QStringLiteral("INSTALACJA_NFZ"));
    }
    if (instalacja > 0) {
        auto query = NewQuery();
        if (IsRecord(*query,
                     {QStringLiteral("SELECT ODDZIAL, KOD_SWIADCZ FROM Instalacje_NFZ WHERE KLUCZ = :k")},
                     {instalacja})) {
            dane.Id_ow = TekstKolumny(*query, QStringLiteral("ODDZIAL")).trimmed();
            if (OddzialZTypem(dane.Id_ow)) {
                dane.Type = QStringLiteral("SWD");
                dane.IdntSwd = TekstKolumny(*query, QStringLiteral("KOD_SWIADCZ")).trimmed();
            }
        }
    } else {
        dane.Id_ow = zmienna(QStringLiteral("Domyslne"), QStringLiteral("KCh"));
        if (OddzialZTypem(dane.Id_ow)) {
            dane.Type = zmienna(QStringLiteral("Firma"), QStringLiteral("EWUS_TYP")).toUpper();
            if (dane.Type == QStringLiteral("SWD"))
                dane.IdntSwd = zmienna(QStringLiteral("Firma"), QStringLiteral("EWUS_IDENT"));
        }
    }
    // One NFZ login of the user serves eWUS and both queues.
    if (program) {
        dane.Login = program->eWUS_usr.trimmed();
        dane.Pass = program->eWUS_psw;
        dane.IdntLek = program->eWUS_idntLek.trimmed();
    }
    return dane;
}

TdmAP_KOLCE::TdmAP_KOLCE(const TUstawieniaEWUS& settings)
    : SesjaNFZ(settings, 1, settings.AdresBrokeraKolejek()) {
    FId_schematu = Ustawienia().NsUslugiKolejek();
    SesjaNFZ.Broker().OnBeforeExecute = [this](const QString& method, SoapEnvelope& request) {
        if (method == kExecuteService) {
            request = BrokerEnvelope();
            FRequest = request.ToUtf8();
        }
    };
    SesjaNFZ.Broker().OnAfterExecute = [this](const QString& method, const SoapResponse& response) {
        if (method == kExecuteService)
            CzytajOdpowiedzBrokera(response);
    };
    SesjaNFZ.Broker().BeforeExecuteWritesRequest = true;
    SesjaNFZ.HTTPRIOAut.SetLogFilesPerAction(true);
    SesjaNFZ.HTTPRIOBroker.SetLogFilesPerAction(true);
}

TdmAP_KOLCE::~TdmAP_KOLCE() = default;

void TdmAP_KOLCE::UstawPacjenta(const QString& typIdPac, const QString& idPac, const QString& osoba) {
    FTypIdPac = typIdPac;
    FIdPac = idPac;
    FOsoba = osoba;
}

void TdmAP_KOLCE::UstawMiejsce(const QString& kodTechMiejsca, const QString& kodProc) {
    FKodTechMiejsca = kodTechMiejsca;
    FKodProc = kodProc;
}

void TdmAP_KOLCE::WyczyscBufory() {
    KOLCE_wysylka.clear();
    KOLCE_odpowiedz.clear();
    KOLCE_status.clear();
    KOLCE_opis.clear();
    KOLCE_error.clear();
}

void TdmAP_KOLCE::LoginKolce(const TDaneLogowaniaKolce& dane) {
    dane.Sprawdz();
    SesjaNFZ.BlokadaKomWygasnieciaHasla = BlokadaKomWygasnieciaHasla;
    SesjaNFZ.BezWyswietlaniaKomunikatuHasla = BezWyswietlaniaKomunikatuHasla;
    SesjaNFZ.Login(dane);
}

void TdmAP_KOLCE::LogoutKolce() {
    SesjaNFZ.Logout();
}

void TdmAP_KOLCE::WykonajUsluge(const QString& akcja) {
    FId_akcji = akcja;
    ServiceBrokerNFZ::executeService request;
    request.date = KvnClock::Instance().Now();
    SesjaNFZ.Wykonaj(request);
}

void TdmAP_KOLCE::Usluga(const QString& akcja) {
    KvnOutsideCall::Run(QStringLiteral("Wymiana danych z AP-KOLCE..."), [&] { WykonajUsluge(akcja); });
}

void TdmAP_KOLCE::Sesja(const TDaneLogowaniaKolce& dane, const std::function<void()>& praca) {
    KvnOutsideCall::Run(QStringLiteral("Logowanie do AP-KOLCE..."), [&] { LoginKolce(dane); });
    const auto wyloguj = [this](const char* kiedy) {
        try {
            KvnOutsideCall::Run(QStringLiteral("Wylogowanie z AP-KOLCE..."), [this] { LogoutKolce(); });
        } catch (const std::exception& error) {
            qWarning() << kiedy << error.what();
        }
    };
    try {
        praca();
    } catch (...) {
        wyloguj("Wylogowanie z AP-KOLCE po błędzie nie powiodło się:");
        throw;
    }
    // The answers are in: a session the service does not close ends by its own time limit.
    wyloguj("Wylogowanie z AP-KOLCE nie powiodło się:");
}

QString TdmAP_KOLCE::OpisBledu(const QString& message) {
    return DecodePolishEntities(message).trimmed();
}

QByteArray TdmAP_KOLCE::TekstKomunikatu(const XmlDocument& komunikat) {
    QString text = QString::fromUtf8(komunikat.ToUtf8({.Declaration = false, .Indent = false}));
    // A child made without a namespace under a root with a default one carries xmlns="", which
    // would take it out of the message's namespace.
    static const QRegularExpression empty(QStringLiteral("\\s+xmlns=\"\"|xmlns=\"\"\\s?"));
    text.remove(empty);
    text.replace(QStringLiteral("><"), QStringLiteral(">\n<"));
    return text.trimmed().toUtf8();
}

void TdmAP_KOLCE::UstawPacjentaGrupy(int klucz) {
    m_pacjentGrupy = klucz;
    if (m_pacjenciGrupy.contains(klucz))
        return;
    TPacjentGrupy pacjent{{}, {}, QStringLiteral("P")};
    auto query = NewQuery();
    const QStringList sql = {
        QStringLiteral("SELECT PESEL, DOWOD, TYPDOWODU, UBEZPIECZYCIEL FROM Pacjenci WHERE KLUCZ = :k")};
    const auto identyfikator = [&query] {
        return Identyfikator(TekstKolumny(*query, QStringLiteral("PESEL")),
                             TekstKolumny(*query, QStringLiteral("DOWOD")),
                             TekstKolumny(*query, QStringLiteral("TYPDOWODU")));
    };
    if (IsRecord(*query, sql, {klucz})) {
        std::tie(pacjent.typId, pacjent.id) = identyfikator();
        const int ubezpieczyciel = LiczbaKolumny(*query, QStringLiteral("UBEZPIECZYCIEL"));
        if (pacjent.id.isEmpty() && ubezpieczyciel > 0 && IsRecord(*query, sql, {ubezpieczyciel})) {
            pacjent.osoba = QStringLiteral("O");
            std::tie(pacjent.typId, pacjent.id) = identyfikator();
        }
    }
    m_pacjenciGrupy.insert(klucz, pacjent);
}

bool TdmAP_KOLCE::IdentyfikacjaPacjenta() {
    if (m_pacjentGrupy > 0) {
        const TPacjentGrupy& pacjent = m_pacjenciGrupy[m_pacjentGrupy];
        FOsoba = pacjent.osoba;
        FTypIdPac = pacjent.typId;
        FIdPac = pacjent.id;
        return !FTypIdPac.isEmpty() && !FIdPac.isEmpty();
    }
    FOsoba = QStringLiteral("P");
    std::tie(FTypIdPac, FIdPac) = IdentyfikatorWiersza(*dmPacjenci->Pacjenci());
    const int ubezpieczyciel =
        dmPacjenci->Pacjenci()->FieldByName(QStringLiteral("UBEZPIECZYCIEL")).AsInteger();
    if (FIdPac.isEmpty() && ubezpieczyciel > 0) {
        TdmPacjenci osoba;
        osoba.SetKluczPacjenta(ubezpieczyciel);
        if (!osoba.Pacjenci()->IsEmpty()) {
            FOsoba = QStringLiteral("O");
            std::tie(FTypIdPac, FIdPac) = IdentyfikatorWiersza(*osoba.Pacjenci());
        }
    }
    return !FTypIdPac.isEmpty() && !FIdPac.isEmpty();
}

void TdmAP_KOLCE::PrzygotujKomunikatPacjenta() {
    IdentyfikacjaPacjenta();
    KvnDataSet& p = *dmPacjenci->Pacjenci();
    XmlDocument document;
    KolcePacV41::TXMLKomunikat komunikat(GetDocBinding(document, QStringLiteral("komunikat"),
                                                       KolcePacV41::TXMLKomunikat::Description(),
                                                       Ustawienia().DomenaXML + kNsPacjenta));
    auto pac = komunikat.Get_Pac();
    pac.Set_Typid(FTypIdPac);
    pac.Set_Idosoby(FIdPac);
    pac.Set_Osoba(FOsoba);
    auto dane = pac.Get_Pacdane();
    dane.Set_Imie(Tekst(p, QStringLiteral("IMIE")));
    if (!Tekst(p, QStringLiteral("DRUGIEIMIE")).isEmpty())
        dane.Set_Imie2(Tekst(p, QStringLiteral("DRUGIEIMIE")));
    dane.Set_Nazwisko(Tekst(p, QStringLiteral("NAZWISKO")));

    auto adres = pac.Get_Pacadres();
    QString panstwo = Tekst(p, QStringLiteral("ADRPANSTWO"));
    if (panstwo.isEmpty())
        panstwo = QStringLiteral("PL");
    adres.Set_Panstwo(panstwo);
    // The residence address when there is one, else the registered one.
    const QString z =
        Tekst(p, QStringLiteral("MSZMIEJSCOWOSC")).isEmpty() ? QStringLiteral("ADR") : QStringLiteral("MSZ");
    const QString miejscowosc = Tekst(p, z + QStringLiteral("MIEJSCOWOSC"));
    if (miejscowosc.isEmpty())
        throw EKvnError(QStringLiteral("Brak miejscowości zamieszkania"));
    adres.Set_Kodpocztowy(Tekst(p, z + QStringLiteral("KODPOCZTOWY")));
    adres.Set_Miejscowosc(miejscowosc);
    if (!Tekst(p, z + QStringLiteral("ULICA")).isEmpty())
        adres.Set_Ulica(Tekst(p, z + QStringLiteral("ULICA")));
    adres.Set_Nrdomu(Tekst(p, z + QStringLiteral("DOM")));
    if (!Tekst(p, z + QStringLiteral("LOKAL")).isEmpty())
        adres.Set_Nrlok(Tekst(p, z + QStringLiteral("LOKAL")));
    const QString kodTabeli = KodTerytorialny(miejscowosc);
    const QString poleKodu = z + QStringLiteral("KODTERYT");
    if (!kodTabeli.isEmpty() && kodTabeli != Tekst(p, poleKodu)) {
        p.Edit();
        p.FieldByName(poleKodu).SetAsString(kodTabeli);
        dmPacjenci->PacjenciZapisz();
    }
    const QString teryt = Tekst(p, poleKodu);
    if (teryt.isEmpty() && panstwo == QStringLiteral("PL"))
        throw EKvnError(QStringLiteral("Brak kodu terytorialnego"));
    if (!teryt.isEmpty())
        adres.Set_Teryt(teryt);
    const QString telefon = Tekst(p, QStringLiteral("ADRTELEFON"));
    if (NumerTelefonu(telefon))
        pac.Get_Packontakt().Set_Telefon(telefon);
    KOLCE_wysylka = TekstKomunikatu(document);
}

bool TdmAP_KOLCE::TestPacjentaWKolceDilo(bool ALogowanie) {
    if (!IdentyfikacjaPacjenta())
        return false;
    bool wynik = false;
    const auto zapytanie = [this, &wynik] {
        WyczyscBufory();
        Usluga(kListPac);
        wynik = KOLCE_status == QStringLiteral("OK");
    };
    try {
        if (ALogowanie)
            Sesja(DaneLogowania(), zapytanie);
        else
            zapytanie();
    } catch (const EKvnError& error) {
        KOLCE_error = OpisBledu(error.Message());
        return false;
    }
    return wynik;
}

void TdmAP_KOLCE::PacjentDoKolceDilo() {
    TKvnClientDataSet& p = *dmPacjenci->Pacjenci();
    const bool zapisUzytkownika = p.SaveUserDataOnChanges;
    p.SaveUserDataOnChanges = false;
    try {
        p.Edit();
        p.FieldByName(QStringLiteral("W_AP_KOLCE")).SetAsString(QStringLiteral("T"));
        p.FieldByName(QStringLiteral("DATA_AP_KOLCE")).SetAsDateTime(KvnClock::Instance().Now());
        dmPacjenci->PacjenciZapisz();
    } catch (...) {
        p.SaveUserDataOnChanges = zapisUzytkownika;
        throw;
    }
    p.SaveUserDataOnChanges = zapisUzytkownika;
}

// --- Request envelopes ---------------------------------------------------------------------------

SoapEnvelope TdmAP_KOLCE::BrokerEnvelope() const {
    SoapEnvelope envelope;
    envelope.SetByteOrderMark(true);
    XmlNode execute = KopertyNFZ::Broker(envelope, Ustawienia(), SesjaNFZ.SessionId(), SesjaNFZ.AuthTokenId(),
                                         FId_schematu, FId_akcji, FWersja);
    if (AkcjaListy(FId_akcji)) {
        XmlNode params = execute.AddElement(QStringLiteral("brok:params"));
        const auto addParam = [&params](const QString& name, const QString& value) {
            XmlNode item = params.AddElement(QStringLiteral("brok:item"));
            item.AddTextElement(QStringLiteral("brok:name"), name);
            item.AddElement(QStringLiteral("brok:value")).SetText(value);
        };
        addParam(QStringLiteral("kod-ow-nfz"), SesjaNFZ.Dane().Id_ow);
        addParam(QStringLiteral("id-swd"), SesjaNFZ.Dane().IdntSwd);
        if (FId_akcji == kListHarmPac) {
            addParam(QStringLiteral("kod-tech-miejsca"), FKodTechMiejsca);
            addParam(QStringLiteral("kod-proc"), FKodProc);
        }
        addParam(QStringLiteral("osoba"), FOsoba);
        addParam(QStringLiteral("typ-id"), FTypIdPac);
        addParam(QStringLiteral("id-osoby"), FIdPac);
        execute.AddElement(QStringLiteral("brok:payload")).SetText({});
    } else {
        XmlNode textload =
            execute.AddElement(QStringLiteral("brok:payload")).AddElement(QStringLiteral("brok:textload"));
        // The message goes in as markup, parsed, so that a message that is not XML fails here.
        const XmlDocument message = XmlDocument::Parse(KOLCE_wysylka);
        textload.AppendCopy(message.Root());
        SesjaNFZ.HTTPRIOBroker.WriteLogFile(kExecuteService + QStringLiteral("_wysylka.xml"), KOLCE_wysylka);
    }
    return envelope;
}

// --- Answers -------------------------------------------------------------------------------------

void TdmAP_KOLCE::CzytajOdpowiedzBrokera(const SoapResponse& response) {
    FResponse = response.RawBody;
    KOLCE_odpowiedz = response.RawBody;
    KOLCE_status.clear();
    KOLCE_opis.clear();
    if (AkcjaListy(FId_akcji)) {
        KOLCE_status = response.RawBody.contains("nodata") ? QStringLiteral("NODATA") : QStringLiteral("OK");
        return;
    }
    const XmlNode message = response.Envelope().FindDescendant(QStringLiteral("message_ext"));
    if (message) {
        KOLCE_status = message.Attribute(QStringLiteral("status"));
        // The parser has already decoded every character reference and entity of the text.
        KOLCE_opis = message.Attribute(QStringLiteral("text"));
    }
    if (KOLCE_status == QStringLiteral("NODATA"))
        throw EKvnError(KOLCE_opis);
}

bool TdmAP_KOLCE::WyslanePrzeniesienie(int APrzeniesienie) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto poprzednie = db.QuickExecSQL(
        *query,
        {QStringLiteral("SELECT COUNT(*) AS ILE FROM Zlecenia WHERE KLUCZ = :k"),
         QStringLiteral("AND (COALESCE(W_AP_KOLCE, '') <> '' OR COALESCE(W_AP_DILO, '') <> '')")},
        {APrzeniesienie}, QStringLiteral("ILE"));
    return poprzednie && poprzednie->AsInteger() > 0;
}

void TdmAP_KOLCE::HistoriaOtworz(TKvnClientDataSet& AKolce, int APacjent, const QString& ATyp,
                                 std::optional<int> AZlecenie) {
    QStringList sql = {QStringLiteral("SELECT * FROM AP_KOLCE WHERE PACJENT = :p AND TYP = :t")};
    QVariantList params = {APacjent, ATyp};
    if (AZlecenie) {
        // The order and every order it was moved from: their exchanges are one position's.
        QList<int> zlecenia;
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        for (int klucz = *AZlecenie; klucz > 0 && !zlecenia.contains(klucz);) {
            zlecenia << klucz;
            const auto dalej = db.QuickExecSQL(
                *query, {QStringLiteral("SELECT PRZENIESIENIE FROM Zlecenia WHERE KLUCZ = :k")}, {klucz},
                QStringLiteral("PRZENIESIENIE"));
            klucz = dalej ? dalej->AsInteger() : 0;
        }
        QStringList znaczniki;
        for (int i = 0; i < zlecenia.size(); ++i) {
            znaczniki << QStringLiteral(":z%1").arg(i);
            params << zlecenia.at(i);
        }
        // A position of no order has no exchanges of an order (and "IN ()" the engine refuses).
        sql << (znaczniki.isEmpty()
                    ? QStringLiteral("AND 1 = 0")
                    : QStringLiteral("AND ZLECENIE IN (%1)").arg(znaczniki.join(QStringLiteral(", "))));
    }
    sql << QStringLiteral("ORDER BY DATA");
    AKolce.Close();
    AKolce.QuickExecSQL(sql, params);
}

std::optional<TProceduraKolce> TdmAP_KOLCE::Procedura(int AProcedura) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT NAZWA, KODBADANIANFZ FROM Procedury WHERE KLUCZ = :k")};
    q->Params = {AProcedura};
    q->Open();
    if (q->Eof())
        return std::nullopt;
    return TProceduraKolce{TekstKolumny(*q, QStringLiteral("NAZWA")).trimmed(),
                           TekstKolumny(*q, QStringLiteral("KODBADANIANFZ")).trimmed()};
}

std::optional<TPacjentKolce> TdmAP_KOLCE::Pacjent(int APacjent) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT NAZWISKO, IMIE, PESEL FROM Pacjenci WHERE KLUCZ = :k")};
    q->Params = {APacjent};
    q->Open();
    if (q->Eof())
        return std::nullopt;
    return TPacjentKolce{TekstKolumny(*q, QStringLiteral("NAZWISKO")).trimmed() + u' ' +
                             TekstKolumny(*q, QStringLiteral("IMIE")).trimmed(),
                         TekstKolumny(*q, QStringLiteral("PESEL")).trimmed()};
}

namespace {

// Reported and changed since: the state the service holds differs from the entry's.
const QString kZgloszoneIZmienione =
    QStringLiteral("(COALESCE(ZL.W_AP_KOLCE, '') <> '' AND ZL.W_AP_KOLCE <> ZL.STAN OR "
                   "COALESCE(ZL.W_AP_DILO, '') <> '' AND ZL.W_AP_DILO <> ZL.STAN)");
const QString kNieanulowane = QStringLiteral("COALESCE(ZL.ANULOWANO, 'N') IN ('N', '')");
const QString kInstytucjaNieP =
    QStringLiteral("ZL.DOK_UBEZP_TYP_INSTYTUCJI IS NOT NULL AND ZL.DOK_UBEZP_TYP_INSTYTUCJI <> '' AND "
                   "ZL.DOK_UBEZP_TYP_INSTYTUCJI <> 'P'");

// The conditions of a group operation, its values bound by position; every text is fixed.
struct TWarunkiSQL {
    QStringList warunki;
    QVariantList params;
};

TWarunkiSQL WarunkiGrupy(const TWarunkiGrupyKolce& w) {
    TWarunkiSQL s;
    if (w.Klinika)
        s.warunki << QStringLiteral("ZL.TYP IN ('B', 'G', 'A')");
    else
        s.warunki << QStringLiteral("ZL.TYP = 'C' AND COALESCE(ZL.PODTYP, 0) <> 1");
    if (w.Zaklad > 0) {
        s.warunki << (w.Klinika ? QStringLiteral("ZL.WYK_ZAKLAD = ?") : QStringLiteral("ZL.ZLC_ZAKLAD = ?"));
        s.params << w.Zaklad;
    }
    const QDateTime od(w.Od, QTime(0, 0));
    const QDateTime doDnia(w.Do.addDays(1), QTime(0, 0));
    const auto okres = [&](const QString& warunek) {
        s.warunki << warunek;
        s.params << od << doDnia;
    };
    const QString naKiedy = QStringLiteral("ZL.NA_KIEDY >= ? AND ZL.NA_KIEDY < ?");
    const QString wykonano = QStringLiteral("ZL.WYK_DATA >= ? AND ZL.WYK_DATA < ?");
    switch (w.Grupa) {
    case TGrupaKolce::Rezerwacje:
    case TGrupaKolce::Synchronizacja:
        s.warunki << QStringLiteral("ZL.STAN = 'D'") << kInstytucjaNieP
                  << QStringLiteral("ZL.W_AP_KOLCE IS NULL AND ZL.W_AP_DILO IS NULL");
        okres(naKiedy);
        if (!w.BezKolejek)
            s.warunki << QStringLiteral("ZL.W_KOLEJCE IN ('T', 'K')");
        else if (!w.UwzgledniacSerie)
            s.warunki << QStringLiteral("(ZL.W_KOLEJCE IN ('T', 'K') OR ZL.KONTYNUACJA IS NULL)");
        return s;
    default:
        break;
    }
    s.warunki << kNieanulowane << QStringLiteral("ZL.W_KOLEJCE = 'K'");
    switch (w.Grupa) {
    case TGrupaKolce::Wykonane:
        s.warunki << QStringLiteral("ZL.STAN = 'W'") << kZgloszoneIZmienione;
        okres(wykonano);
        break;
    case TGrupaKolce::Niewykonane:
        s.warunki << QStringLiteral("ZL.STAN = 'D'")
                  << QStringLiteral("(ZL.W_AP_KOLCE = ZL.STAN OR ZL.W_AP_DILO = ZL.STAN)");
        okres(naKiedy);
        break;
    case TGrupaKolce::Rezygnacje:
        s.warunki << QStringLiteral("ZL.STAN = 'R'") << kZgloszoneIZmienione;
        okres(wykonano);
        break;
    default:
        s.warunki << QStringLiteral("ZL.STAN = 'D' AND ZL.PRZENIESIENIE > 0") << kInstytucjaNieP
                  << QStringLiteral("ZL.W_AP_KOLCE IS NULL AND ZL.W_AP_DILO IS NULL")
                  << QStringLiteral("EXISTS (SELECT 1 FROM Zlecenia P WHERE P.KLUCZ = ZL.PRZENIESIENIE AND "
                                    "(COALESCE(P.W_AP_KOLCE, '') <> '' OR COALESCE(P.W_AP_DILO, '') <> ''))");
        okres(QStringLiteral("ZL.DATA >= ? AND ZL.DATA < ?"));
        break;
    }
    return s;
}

} // namespace

std::unique_ptr<TKvnSqlQuery> TdmAP_KOLCE::RezerwacjeGrupy(const TWarunkiGrupyKolce& AWarunki) {
    const TWarunkiSQL w = WarunkiGrupy(AWarunki);
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {
        QStringLiteral("SELECT ZL.PACJENT, ZL.KONTYNUACJA, ZL.NA_KIEDY, ZL.KLUCZ FROM Zlecenia ZL WHERE ") +
            w.warunki.join(QStringLiteral(" AND ")),
        QStringLiteral("ORDER BY ZL.PACJENT, ZL.KONTYNUACJA, ZL.NA_KIEDY")};
    q->Params = w.params;
    q->Open();
    if (q->Eof())
        throw EKvnError(QStringLiteral("Brak danych"));
    return q;
}

void TdmAP_KOLCE::ZleceniaGrupyOtworz(TdmZlecenia& AZlecenia, const TWarunkiGrupyKolce& AWarunki) {
    const TWarunkiSQL w = WarunkiGrupy(AWarunki);
    AZlecenia.ZleceniaWgWarunkowOtworz(
        {QStringLiteral("SELECT * FROM Zlecenia ZL WHERE ") + w.warunki.join(QStringLiteral(" AND ")),
         QStringLiteral("ORDER BY ZL.PACJENT, ZL.NA_KIEDY, ZL.KLUCZ")},
        w.params);
}
