#include "pharmacy/dZmienneSystemu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "reports/documents/dDokumentyUnit.h"

namespace {

// Systemu_dane.ZMIENNE: field name; type; size; section; key.
const QStringList kStrukturaZmiennych = {
    "Firma;I;0;Firma;Klucz",
    "UrzadSkarbowy;I;0;Firma;UrzadSkarbowy",
    "OddzialNFZ;I;0;Firma;OddzialNFZ",
    "BazaDokumentow;C;150;Firma;BazaDokumentow",
    "BazaArchiwum;C;150;Firma;BazaArchiwum",
    "RejestracjaHasla;B;0;Firma;RejestracjaHasla",
    "InstalacjaRUM;C;30;Firma;InstalacjaRUM",
    "InstalacjaRUMDlugi;C;50;Firma;InstalacjaRUMDlugi",
    "EWUS_TYP;C;5;Firma;EWUS_TYP",
    "EWUS_IDENT;C;15;Firma;EWUS_IDENT",
    "BlokadaBledowICD;B;0;Firma;BlokadaBledowICD",
    "KsiegaGlowna;C;5;Firma;KsiegaGlowna",
    "DoMetorgu;C;5;Firma;DoMetorgu",
    "DniOpoznienia;I;0;Firma;DniOpoznienia",
    "DniOpoznieniaPiel;I;0;Firma;DniOpoznieniaPiel",
    "POZ;B;0;Firma;POZ",
    "KsiegaPrzychodni;C;5;Firma;KsiegaPrzychodni",
    "DniBezKolejki;I;0;Firma;DniBezKolejki",
    "MinimalnyOdstepKolejki;I;0;Firma;MinimalnyOdstepKolejki",
    "DomyslnieBezKolejki;C;1;Firma;DomyslnieBezKolejki",
    "PowiadomZmHasla;I;0;Domyslne;PowiadomZmHasla",
    "WymuszZmHasla;I;0;Domyslne;WymuszZmHasla",
    "MinDlHasla;I;0;Domyslne;MinDlHasla",
    "MaxDlHasla;I;0;Domyslne;MaxDlHasla",
    "BlokadaPoNieaktywnosci;I;0;Domyslne;BlokadaPoNieaktywnosci",
    "ZamknieciePoNieaktywnosci;I;0;Domyslne;ZamknieciePoNieaktywnosci",
    "LiteryWHasle;B;0;Domyslne;LiteryWHasle",
    "CyfryWHasle;B;0;Domyslne;CyfryWHasle",
    "ZnakiWHasle;B;0;Domyslne;ZnakiWHasle",
    "AutomatNrPacjenta;B;0;Domyslne;AutomatNrPacjenta",
    "AutomatNrFirmy;B;0;Domyslne;AutomatNrFirmy",
    "ZewnetrznyPDF;B;0;Domyslne;ZewnetrznyPDF",
    "WyrazenieNaprawRemontow;C;30;Domyslne;WyrazenieNaprawRemontow",
    "WyrazenieModernizacji;C;30;Domyslne;WyrazenieModernizacji",
    "KCh;C;5;Domyslne;KCh",
    "KontoBankowe;C;60;Domyslne;KontoBankowe",
    "Strategie_magazynu;C;2;Domyslne;Strategie_magazynu",
    "TypBazyLekow;I;0;Domyslne;TypBazyLekow",
    "TrybZgloszeniaIP;C;5;Domyslne;TrybZgloszeniaIP",
    "TrybHospitalizacji;C;5;Domyslne;TrybHospitalizacji",
    "CharakterHospitalizacji;C;5;Domyslne;CharakterHospitalizacji",
    "DobaSzpitalna;T;0;Domyslne;DobaSzpitalna",
    "ProceduryDoKolejek;C;300;Domyslne;ProceduryDoKolejek",
    "ZmianaPesela;I;0;Wskazniki;ZmianaPesela",
    "RodzajGrafikuPrzychodni;I;0;Wskazniki;RodzajGrafikuPrzychodni",
    "RodzajNieobecnosciPrzychodni;I;0;Wskazniki;RodzajNieobecnosciPrzychodni",
    "PowtorneWyliczeniaPunktow;B;0;Wskazniki;PowtorneWyliczeniaPunktow",
    "PROWADZACYZEZLECENIA;B;0;Wskazniki;PROWADZACYZEZLECENIA",
    "NowiPacDoNFZ;B;0;Wskazniki;NowiPacDoNFZ",
    "NowyTelDoSMS;B;0;Wskazniki;NowyTelDoSMS",
    "RozpoznaniePrzyOdmowie;B;0;Wskazniki;RozpoznaniePrzyOdmowie",
    "BlokadaBleduPesel;B;0;Wskazniki;BlokadaBleduPesel",
    "TYPWIZYTYDLANFZ;C;5;Wskazniki;TYPWIZYTYDLANFZ",
    "ZwolnAdrZamieszkania;B;0;Wskazniki;ZwolnAdrZamieszkania",
    "CMiesiacObliczen;C;5;CZYNSZE;MiesiacObliczen",
    "CMiesiacPlatnosci;C;5;CZYNSZE;MiesiacPlatnosci",
    "PowMailHost;C;60;Powiadomienia;PowMailHost",
    "PowMailPort;I;0;Powiadomienia;PowMailPort",
    "PowMailAdres;C;60;Powiadomienia;PowMailAdres",
    "PowMailHaslo;C;30;Powiadomienia;PowMailHaslo",
    "PowSMSDostawca;C;15;Powiadomienia;PowSMSDostawca",
    "PowSMSServiceID;C;60;Powiadomienia;PowSMSServiceID",
    "PowSMSSSL;B;0;Powiadomienia;PowSMSSSL",
    "PowSMSNazwa;C;15;Powiadomienia;PowSMSNazwa",
    "PowSMSUser;C;60;Powiadomienia;PowSMSUser",
    "PowSMSHaslo;C;30;Powiadomienia;PowSMSHaslo",
    "PowSMSCertHaslo;C;30;Powiadomienia;PowSMSCertHaslo",
    "PowSMSPolskieZnaki;B;0;Powiadomienia;PowSMSPolskieZnaki",
    "CzRozneMailAdres;C;60;Powiadomienia;CzRozneMailAdres",
    "CzAwarieMailAdres;C;60;Powiadomienia;CzAwarieMailAdres",
    "CzSkargiMailAdres;C;60;Powiadomienia;CzSkargiMailAdres",
    "CzLicznikiMailAdres;C;60;Powiadomienia;CzLicznikiMailAdres",
    "CzOsobyMailAdres;C;60;Powiadomienia;CzOsobyMailAdres",
    "CzAdminMailAdres;C;60;Powiadomienia;CzAdminMailAdres",
    "SerwerZnakowaniaCzasem;C;100;PodpisElektroniczny;SerwerZnakowaniaCzasem",
    "ZN_ClientId;C;200;ZnanyLekarz;ZN_ClientId",
    "ZN_Secret;C;200;ZnanyLekarz;ZN_Secret",
    "ZN_Facility;C;50;ZnanyLekarz;ZN_Facility",
    "NVMS_TLS;C;30;NVMS;NVMS_TLS",
    "NVMS_Login;C;30;NVMS;NVMS_Login",
    "CC_Dostawca;C;30;CallCenter;CC_Dostawca",
    "CC_Url;C;100;CallCenter;CC_Url",
    "CC_Haslo;C;30;CallCenter;CC_haslo",
    "CC_Grupy;U;0;CallCenter;CC_Grupy",
    "CC_Telefony;U;0;CallCenter;CC_Telefony",
    "CC_BALogin;C;30;CallCenter;CC_BALogin",
    "CC_BAHaslo;C;30;CallCenter;CC_BAhaslo",
    "ZSMOPL_Ujemne;B;0;ZSMOPL;ZSMOPL_Ujemne",
};

QStringList StrukturaFormatow() {
    QStringList linie = {"Nazwisko;C;50;Edit;Nazwisko",     "Imie;C;50;Edit;Imie",
                         "Pesel;C;15;Edit;Pesel",           "Dowod;C;15;Edit;Dowod",
                         "Miejsce;C;50;Edit;Miejsce",       "Ulica;C;50;Edit;Ulica",
                         "KodPocztowy;C;6;Edit;KodPocztowy"};
    for (const char* klucz : {"DateFormat", "DateTimeFormat", "CzasDlaOddzialu", "CzasDlaPrzychodni",
                              "CzasDlaLaboratorium", "CzasDlaWrotnii"}) {
        const QString k = QString::fromLatin1(klucz);
        linie << QStringLiteral("E%1;C;20;Edit;%1").arg(k) << QStringLiteral("D%1;C;20;Display;%1").arg(k);
    }
    return linie;
}

const QStringList kKluczeHasel = {"Powiadomienia.PowMailHaslo",    "Powiadomienia.PowSMSHaslo",
                                  "Powiadomienia.PowSMSCertHaslo", "ZnanyLekarz.ZN_Secret",
                                  "CallCenter.CC_haslo",           "CallCenter.CC_BAhaslo"};
const QStringList kKolumnyHasel = {"EPUAP_HASLO", "P1_HASLO"};

// How the readers of a setting take a value an older installation left unsealed, so that sealing
// it at the next save keeps the very secret they read: the mail and SMS passwords as Base64 or as
// typed, the booking service's secret as typed, the others as Base64.
using OdczytHasla = QString (*)(const QString&);
OdczytHasla OdczytStarejWartosci(const QString& klucz) {
    if (klucz == u"Powiadomienia.PowMailHaslo" || klucz == u"Powiadomienia.PowSMSHaslo")
        return &KvnSekrety::OdczytajZapisane;
    if (klucz == u"ZnanyLekarz.ZN_Secret")
        return &KvnSekrety::OdczytajJawne;
    return &KvnSekrety::Odczytaj;
}

// A stored secret shows as the mask; an empty one as nothing.
void Maska(KvnField& f, QString& text, bool) {
    text = f.IsNull() || f.AsString().isEmpty() ? QString() : KvnSekrety::kMaska;
}

int Policz(const QStringList& ASql, const QVariantList& AParams) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = ASql;
    q->Params = AParams;
    q->Open();
    return q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
}

void Wykonaj(const QStringList& ASql, const QVariantList& AParams) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = ASql;
    q->Params = AParams;
    q->ExecSQL();
}

// The chart of accounts of an entity less its rows of the kind every entity gets at its start.
const QString kPlanKont = QStringLiteral(
    "SELECT COUNT(*) FROM SkladnikiKont WHERE Podmiot_finansowy = :p AND NOT (COALESCE(Typ, '') = 'P' "
    "AND COALESCE(Rodzaj, '') = 'S')");

} // namespace

TdmZmienneSystemu::TdmZmienneSystemu(QObject* owner) : QObject(owner) {
    m_system = NowyZbior(QStringLiteral("System"), m_prvSystem);
    m_systemuDane = NowyZbior(QStringLiteral("Systemu_dane"), m_prvSystemuDane);
    m_rysunki = NowyZbior(QStringLiteral("Rysunki"), m_prvRysunki);
    m_podmioty = NowyZbior(QStringLiteral("Podmioty_finansowe"), m_prvPodmioty);
    m_poswiadczenia = NowyZbior(QStringLiteral("Poswiadczenia"), m_prvPoswiadczenia);

    m_rysunki->AddField(QStringLiteral("OpisTypu"), KvnFieldType::String, 15, KvnFieldKind::Calculated);
    m_rysunki->OnCalcFields = [](KvnDataSet& d) {
        const TKvnProgram* program = TKvnProgram::Current();
        const KvnField* typ = d.FindField(QStringLiteral("TYPRYSUNKU"));
        d.FieldByName(QStringLiteral("OpisTypu"))
            .SetAsString(program && typ
                             ? program->Params.ReadAsString(QStringLiteral("Rodzaje_zawartosci_dokumentow"),
                                                            typ->AsString().trimmed())
                             : QString());
    };
    const auto calc = [this](const char* name, KvnFieldType type, int size) {
        m_podmioty->AddField(QString::fromLatin1(name), type, size, KvnFieldKind::Calculated);
    };
    calc("JestPlanKont", KvnFieldType::Boolean, 0);
    calc("OpisPlanKont", KvnFieldType::String, 50);
    calc("SaRejestry", KvnFieldType::Boolean, 0);
    calc("OpisRejestry", KvnFieldType::String, 50);
    calc("NazwaFirmy", KvnFieldType::String, 100);
    m_podmioty->OnCalcFields = [this](KvnDataSet& d) { PodmiotOblicz(d); };
    m_podmioty->BeforeDelete = [this](KvnDataSet&) { PodmiotPrzedUsunieciem(); };
    m_systemuDane->BeforePost = [this](KvnDataSet&) { Systemu_danePrzedZapisem(); };
    m_poswiadczenia->BeforePost = [this](KvnDataSet&) { PoswiadczeniaPrzedZapisem(); };
    // The password columns show the mask; typed text replaces the stored value.
    m_poswiadczenia->AfterOpen = [](KvnDataSet& d) {
        for (const QString& k : kKolumnyHasel)
            if (KvnField* f = d.FindField(k))
                f->OnGetText = Maska;
    };

    m_srcSystem = new KvnDataSource(this);
    m_srcSystem->SetDataSet(m_system);
    m_srcSystemuDane = new KvnDataSource(this);
    m_srcSystemuDane->SetDataSet(m_systemuDane);
    m_systemuDaneZmienne = NowyRekordMemo(QStringLiteral("Systemu_daneZmienne"), m_srcSystemuDane,
                                          QStringLiteral("ZMIENNE"), kStrukturaZmiennych);
    for (const QString& k : kKluczeHasel)
        if (KvnField* f = m_systemuDaneZmienne->FieldByIdent(k.section(u'.', 0, 0), k.section(u'.', 1)))
            f->OnGetText = Maska;
    m_systemuDaneFormaty = NowyRekordMemo(QStringLiteral("Systemu_daneFormaty"), m_srcSystemuDane,
                                          QStringLiteral("FORMATY"), StrukturaFormatow());
    m_systemuDaneParametry = NowyRekordMemo(QStringLiteral("Systemu_daneParametry"), m_srcSystemuDane,
                                            QStringLiteral("WYKAZYDANYCH"), {});
    m_systemZmienne =
        NowyRekordMemo(QStringLiteral("SystemZmienne"), m_srcSystem, QStringLiteral("ZMIENNE"), {});
    m_systemParametry =
        NowyRekordMemo(QStringLiteral("SystemParametry"), m_srcSystem, QStringLiteral("WYKAZYDANYCH"), {});
}

TdmZmienneSystemu::~TdmZmienneSystemu() {
    for (TKvnMemoRecordDataSet* m : {m_systemuDaneZmienne, m_systemuDaneFormaty, m_systemuDaneParametry,
                                     m_systemZmienne, m_systemParametry})
        m->SetDataSource(nullptr);
    m_srcSystem->SetDataSet(nullptr);
    m_srcSystemuDane->SetDataSet(nullptr);
}

TKvnClientDataSet* TdmZmienneSystemu::NowyZbior(const QString& ANazwa, TKvnDataSetProvider*& AProvider) {
    AProvider = new TKvnDataSetProvider(TdmDataBase::GlobalRequired().NewQuery(), this);
    AProvider->setObjectName(QStringLiteral("prv") + ANazwa);
    auto* d = new TKvnClientDataSet(this);
    d->setObjectName(ANazwa);
    d->SetProvider(AProvider);
    d->KvnCalcMode = kvncmStandard;
    return d;
}

TKvnMemoRecordDataSet* TdmZmienneSystemu::NowyRekordMemo(const QString& ANazwa, KvnDataSource* AZrodlo,
                                                         const QString& APole,
                                                         const QStringList& AStruktura) {
    auto* m = new TKvnMemoRecordDataSet(this);
    m->setObjectName(ANazwa);
    if (!AStruktura.isEmpty()) {
        m->SetKvnMemoStructure(AStruktura);
        m->KvnCreateFieldStructure(nullptr, nullptr);
        m->Close();
    }
    if (ANazwa == u"Systemu_daneZmienne") {
        for (const char* n : {"OpisFirmy", "OpisUrzeduSkarbowego", "OpisOddzialuNFZ"})
            m->AddField(QString::fromLatin1(n), KvnFieldType::String, 80, KvnFieldKind::Calculated);
        m->OnCalcFields = [](KvnDataSet& d) {
            const auto opis = [&d](const char* pole, const char* wynik) {
                const KvnField& k = d.FieldByName(QString::fromLatin1(pole));
                d.FieldByName(QString::fromLatin1(wynik))
                    .SetAsString(k.IsNull() || k.AsInteger() == 0
                                     ? QString()
                                     : OpisObiektu(QStringLiteral("K"), k.AsInteger()));
            };
            opis("Firma", "OpisFirmy");
            opis("UrzadSkarbowy", "OpisUrzeduSkarbowego");
            opis("OddzialNFZ", "OpisOddzialuNFZ");
        };
    }
    m->SetDataSource(AZrodlo);
    m->SetDataField(APole);
    return m;
}

const QStringList& TdmZmienneSystemu::KluczeHasel() {
    return kKluczeHasel;
}

const QStringList& TdmZmienneSystemu::KolumnyHasel() {
    return kKolumnyHasel;
}

// --- Opening ------------------------------------------------------------------------------------

void TdmZmienneSystemu::SystemOtworz(int ARok) {
    if (ARok == 0) {
        m_system->Close();
        return;
    }
    m_system->QuickExecSQL({QStringLiteral("SELECT * FROM System WHERE Rok = :rok")}, {ARok});
}

void TdmZmienneSystemu::Systemu_daneOtworz() {
    m_systemuDane->QuickExecSQL({QStringLiteral("SELECT * FROM Systemu_dane")});
}

void TdmZmienneSystemu::RysunkiOtworz(const QStringList& ASql, const QVariantList& AParams) {
    m_rysunki->QuickExecSQL(ASql, AParams);
}

void TdmZmienneSystemu::Podmioty_finansoweOtworz(int AFirma) {
    FFirmaPodmiotu = AFirma;
    m_podmioty->QuickExecSQL({QStringLiteral("SELECT * FROM Podmioty_finansowe WHERE Firma = :firma")},
                             {AFirma});
}

void TdmZmienneSystemu::PoswiadczeniaOtworz() {
    m_poswiadczenia->QuickExecSQL({QStringLiteral("SELECT * FROM POSWIADCZENIA_SYSTEMU")});
}

void TdmZmienneSystemu::Podmioty_finansoweOtworz() {
    FFirmaPodmiotu = 0;
    m_podmioty->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Podmioty_finansowe P"),
         QStringLiteral("ORDER BY (SELECT F.Nazwa FROM Firmy F WHERE F.Klucz = P.Firma), P.Firma")});
    m_podmioty->First();
}

// --- Saving -------------------------------------------------------------------------------------

void TdmZmienneSystemu::Zastosuj(TKvnClientDataSet& AZbior) {
    if (AZbior.ChangeCount() == 0)
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    if (db.InTransaction()) {
        AZbior.ApplyUpdates(-1);
        return;
    }
    db.RunTransaction(
        &AZbior, [&AZbior](QObject*) { AZbior.ApplyUpdates(-1); }, nullptr, nullptr);
}

void TdmZmienneSystemu::Zapisz(TKvnClientDataSet& AZbior) {
    if (!Edytowany(AZbior))
        return;
    // A record opened for editing and left as it was is not written.
    if (AZbior.State() == KvnDataSetState::Edit && !AZbior.Modified()) {
        AZbior.Cancel();
        return;
    }
    AZbior.Post();
    Zastosuj(AZbior);
}

void TdmZmienneSystemu::SystemZapisz() {
    Zapisz(*m_system);
}

void TdmZmienneSystemu::Systemu_daneZapisz() {
    Zapisz(*m_systemuDane);
}

void TdmZmienneSystemu::RysunkiZapisz() {
    Zapisz(*m_rysunki);
}

void TdmZmienneSystemu::Podmioty_finansoweZapisz() {
    Zapisz(*m_podmioty);
}

void TdmZmienneSystemu::PoswiadczeniaZapisz() {
    TKvnClientDataSet& d = *m_poswiadczenia;
    if (!Edytowany(d))
        return;
    if (d.State() == KvnDataSetState::Edit && !d.Modified()) {
        d.Cancel();
        return;
    }
    d.Post();
    const auto wartosc = [&d](const char* pole) { return d.FieldByName(QString::fromLatin1(pole)).Value(); };
    const QVariantList wartosci = {wartosc("P1_CERT_P1"),        wartosc("P1_HASLO"),
                                   wartosc("EPUAP_CERT_WLASNY"), wartosc("EPUAP_CERT_EPUAP"),
                                   wartosc("EPUAP_HASLO"),       wartosc("JPK_CERT_JPK")};
    WTransakcji(this, [&wartosci] {
        Wykonaj({QStringLiteral("EXECUTE PROCEDURE ZAPIS_POSWIADCZEN_SYSTEMU(:p1, :haslo, :wlasny, :epuap, "
                                ":hepuap, :jpk)")},
                wartosci);
    });
    // The row was written by the procedure, not by the dataset's own changes: the stored row comes.
    d.CancelUpdates();
    PoswiadczeniaOtworz();
}

void TdmZmienneSystemu::PoswiadczeniaAnuluj() {
    KvnRegisterDataSet(this, *m_poswiadczenia).Cancel();
}

void TdmZmienneSystemu::Systemu_daneZapiszWykazy(const QStringList& ASekcje) {
    TKvnClientDataSet& d = *m_systemuDane;
    if (!Edytowany(d))
        return;
    d.Post();
    const TKvnParamList wykazy(d.FieldByName(QStringLiteral("WYKAZYDANYCH")).AsString());
    const auto zapisz = [&] {
        for (const QString& sekcja : ASekcje)
            Wykonaj({QStringLiteral("EXECUTE PROCEDURE ZASTAP_SEKCJE_WYKAZU(:sekcja, :tresc)")},
                    {sekcja, wykazy.SectionText(sekcja)});
    };
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    if (db.InTransaction())
        zapisz();
    else
        db.RunTransaction(
            nullptr, [&zapisz](QObject*) { zapisz(); }, nullptr, nullptr);
    // The row's other columns were never written: the local change goes, the stored row comes.
    d.CancelUpdates();
    Systemu_daneOtworz();
}

void TdmZmienneSystemu::SystemAnuluj() {
    KvnRegisterDataSet(this, *m_system).Cancel();
}

void TdmZmienneSystemu::Systemu_daneAnuluj() {
    KvnRegisterDataSet(this, *m_systemuDane).Cancel();
}

void TdmZmienneSystemu::RysunkiAnuluj() {
    KvnRegisterDataSet(this, *m_rysunki).Cancel();
}

void TdmZmienneSystemu::Podmioty_finansoweAnuluj() {
    KvnRegisterDataSet(this, *m_podmioty).Cancel();
}

void TdmZmienneSystemu::RysunkiAppend() {
    m_rysunki->Append();
}

void TdmZmienneSystemu::Podmioty_finansoweAppend() {
    m_podmioty->Append();
    m_podmioty->FieldByName(QStringLiteral("FIRMA")).SetAsInteger(FFirmaPodmiotu);
}

void TdmZmienneSystemu::RysunkiUsun() {
    m_rysunki->Delete();
    Zastosuj(*m_rysunki);
}

void TdmZmienneSystemu::Podmioty_finansoweUsun() {
    m_podmioty->Delete();
    Zastosuj(*m_podmioty);
}

// The service passwords are stored sealed: typed text is sealed, the mask keeps the stored value,
// an older plain form is sealed as it is read.
void TdmZmienneSystemu::PoswiadczeniaPrzedZapisem() {
    KvnDataSet& d = *m_poswiadczenia;
    for (const QString& k : kKolumnyHasel) {
        KvnField* f = d.FindField(k);
        if (!f)
            continue;
        const QString stara = f->OldValue().toString();
        const QString nowa = f->IsNull() ? QString() : f->AsString();
        const QString zapis = KvnSekrety::DoZapisu(nowa, stara);
        if (zapis != nowa)
            f->SetAsString(zapis);
    }
}

void TdmZmienneSystemu::Systemu_danePrzedZapisem() {
    KvnDataSet& d = *m_systemuDane;
    KvnField& zmienne = d.FieldByName(QStringLiteral("ZMIENNE"));
    const TKvnParamList stare(zmienne.OldValue().toString());
    TKvnParamList nowe(zmienne.IsNull() ? QString() : zmienne.AsString());
    bool zmiana = false;
    for (const QString& k : kKluczeHasel) {
        const QString sekcja = k.section(u'.', 0, 0);
        const QString klucz = k.section(u'.', 1);
        const QString nowa = nowe.ReadAsString(sekcja, klucz);
        const QString zapis =
            KvnSekrety::DoZapisu(nowa, stare.ReadAsString(sekcja, klucz), OdczytStarejWartosci(k));
        if (zapis != nowa) {
            nowe.WriteAsString(sekcja, klucz, zapis);
            zmiana = true;
        }
    }
    if (zmiana)
        zmienne.SetAsString(nowe.ParamText());
}

// --- Financial entities -----------------------------------------------------------------------------

void TdmZmienneSystemu::PodmiotOblicz(KvnDataSet& d) {
    const int firma = d.FieldByName(QStringLiteral("FIRMA")).AsInteger();
    const bool plan = Policz({kPlanKont}, {firma}) > 0;
    d.FieldByName(QStringLiteral("JestPlanKont")).SetAsBoolean(plan);
    d.FieldByName(QStringLiteral("OpisPlanKont"))
        .SetAsString(plan ? QStringLiteral("Plan kont jest zdefiniowany")
                          : QStringLiteral("Brak planu kont"));
    const bool rejestry =
        Policz({QStringLiteral("SELECT COUNT(*) FROM DefinicjeKasyBanku WHERE Podmiot_finansowy = :p")},
               {firma}) > 0;
    d.FieldByName(QStringLiteral("SaRejestry")).SetAsBoolean(rejestry);
    d.FieldByName(QStringLiteral("OpisRejestry"))
        .SetAsString(rejestry ? QStringLiteral("Rejestry rozrachunkowe są zdefiniowane")
                              : QStringLiteral("Brak rejestrów rozrachunkowych"));
    d.FieldByName(QStringLiteral("NazwaFirmy")).SetAsString(firma > 0 ? OpisFirmyZAdresem(firma) : QString());
}

void TdmZmienneSystemu::PodmiotPrzedUsunieciem() {
    const int firma = m_podmioty->FieldByName(QStringLiteral("FIRMA")).AsInteger();
    if (Policz({QStringLiteral("SELECT COUNT(*) FROM Zaklady WHERE Podmiot_finansowy = :p")}, {firma}) > 0)
        throw EKvnError(QStringLiteral("Do podmiotu podłączone są ośrodki kosztów"));
    if (Policz({kPlanKont}, {firma}) > 0)
        throw EKvnError(QStringLiteral("Do podmiotu podłączony jest plan kont"));
    if (Policz({QStringLiteral("SELECT COUNT(*) FROM DefinicjeKasyBanku WHERE Podmiot_finansowy = :p")},
               {firma}) > 0)
        throw EKvnError(QStringLiteral("Do podmiotu podłączone są definicje rejestrów czynszowych"));
    Wykonaj({QStringLiteral(
                "UPDATE Nieruchomosci SET Wspolnota = NULL, Rodzaj_wlasnosci = 'SPD' WHERE Wspolnota = :p")},
            {firma});
    Wykonaj({QStringLiteral(
                "DELETE FROM SkladnikiKont WHERE Podmiot_finansowy = :p AND Typ = 'P' AND Rodzaj = 'S'")},
            {firma});
}

// --- Working files --------------------------------------------------------------------------------

QString TdmZmienneSystemu::NowyPlikRoboczy(const QString& AZawartosc) {
    const TKvnProgram* program = TKvnProgram::Current();
    const QString nazwa = program ? program->TempFileName() : QStringLiteral("dokument");
    // The documents' own kind "O" is not among the system records' kinds.
    const QString rozszerzenie = AZawartosc == u"O" ? QString() : RozszerzenieZawartosci(AZawartosc);
    return nazwa + QStringLiteral("_dokument") + rozszerzenie;
}

QString TdmZmienneSystemu::ZawartoscPliku(const QString& APlik) {
    const QString rodzaj = ZawartoscRozszerzenia(APlik);
    return rodzaj == u"O" ? QStringLiteral("B") : rodzaj;
}
