#include "orders/data/dZlecenia.h"

#include "framework/dataset/KvnRegisterDataSet.h"
#include "orders/booking/dZnanyLekarz.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncDeletion.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "helpers/nfztests/oTestyNFZiPodpisu.h"
#include "orders/data/WarunkiZapytania.h"
#include "orders/data/ZnanyLekarzRezerwacje.h"
#include "orders/data/dZleceniaUnit.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "ui/shell/KvnProg.h"
#include "ui/shell/KvnTeleSerwer.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace {

const QString kKlucz = QStringLiteral("KLUCZ");

QDateTime Dzien(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

QDate Dzis() {
    return KvnClock::Instance().Now().date();
}

using Warunki = TWarunkiZapytania;

QString Pole(KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name)).AsString().trimmed();
}

int PoleInt(KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name)).AsInteger();
}

bool WKolejce(const QString& flaga) {
    return flaga == u"T" || flaga == u"K";
}

bool TypKolejki(const QString& typ) {
    return typ == u"C" || typ == u"B" || typ == u"G" || typ == u"A";
}

// The standing order's interval test: due when it has no interval, was never carried out, or was
// last carried out exactly its interval of days ago. The last administration is the first entry
// down the descending index of the order's entries, not a MAX over all of them.
const char* const kInterwal =
    "(Zl.Co_dni IS NULL OR NOT EXISTS (SELECT H1.Klucz FROM Historia H1 WHERE H1.Zlecenie = Zl.Klucz) OR "
    "DATEDIFF(DAY, (SELECT FIRST 1 H2.Data FROM Historia H2 WHERE H2.Zlecenie = Zl.Klucz "
    "ORDER BY H2.Zlecenie DESC, H2.Data DESC), CURRENT_DATE) = Zl.Co_dni)";

// With a patient given, the patient's index is the one to start from: the dates' index would walk
// the future orders of the whole hospital (every standing order until it ends) for each patient,
// so the dates are then tested without it (Na_kiedy + 0).
void NaDzisiaj(Warunki& w, bool APacjent) {
    const QDate dzis = Dzis();
    const QString naKiedy = APacjent ? QStringLiteral("Zl.Na_kiedy + 0") : QStringLiteral("Zl.Na_kiedy");
    w.Dodaj(QStringLiteral("Zl.Stan = 'D' AND (Zl.Rodzaj <> 'S' AND %1 >= ? AND %1 < ? OR "
                           "Zl.Rodzaj = 'S' AND %1 >= ? AND ")
                    .arg(naKiedy) +
                QLatin1String(kInterwal) + u')',
            {Dzien(dzis), Dzien(dzis.addDays(1)), Dzien(dzis)});
}

// The office's type filter; S or J and T for the office and the admission room.
QString TypyGabinetu(int rodzaj, bool gabinet) {
    switch (rodzaj) {
    case 0:
        return QStringLiteral("Zl.Typ IN ('B', 'L', 'G', 'A', 'S', 'T', 'P', 'J')");
    case 1:
        return QStringLiteral("Zl.Typ = 'B'");
    case 2:
        return QStringLiteral("Zl.Typ = 'L'");
    case 3:
        return QStringLiteral("Zl.Typ = 'G'");
    case 4:
        return QStringLiteral("Zl.Typ = 'A'");
    case 5:
        return gabinet ? QStringLiteral("Zl.Typ IN ('S', 'J')") : QStringLiteral("Zl.Typ = 'S'");
    case 6:
        return gabinet ? QStringLiteral("Zl.Typ = 'T'") : QStringLiteral("Zl.Typ = 'P'");
    case 7:
        return QStringLiteral("Zl.Typ = 'T'");
    default:
        return {};
    }
}

// The queue flag conditions; for lists other than the hospital's a full-payment payer is not queued.
QString KolejkaNFZ(int kolejka, bool szpital) {
    if (szpital) {
        switch (kolejka) {
        case 1:
            return QStringLiteral("ZL.W_kolejce = 'T'");
        case 2:
            return QStringLiteral("ZL.W_kolejce = 'K'");
        case 3:
            return QStringLiteral("(ZL.W_kolejce IS NULL OR ZL.W_kolejce NOT IN ('T', 'K'))");
        default:
            return {};
        }
    }
    switch (kolejka) {
    case 1:
        return QStringLiteral("ZL.W_kolejce = 'T' AND Zl.DOK_UBEZP_TYP_INSTYTUCJI <> 'P'");
    case 2:
        return QStringLiteral("ZL.W_kolejce = 'K' AND Zl.DOK_UBEZP_TYP_INSTYTUCJI <> 'P'");
    case 3:
        return QStringLiteral("(ZL.W_kolejce IS NULL OR ZL.W_kolejce NOT IN ('T', 'K') OR "
                              "Zl.DOK_UBEZP_TYP_INSTYTUCJI = 'P')");
    default:
        return {};
    }
}

const char* const kBrakSkierowania =
    " IN (SELECT ZK.Klucz FROM Zaklady ZK WHERE UPPER(ZK.Dane) CONTAINING 'SKIEROWANIEWYMAGALNE=T') AND ("
    "ZL.Podstawa NOT IN ('S', 'K', 'P', 'G') OR ZL.Skr_lek_nr IS NULL OR ZL.Skr_lek_nr = '' OR "
    "Zl.SKR_DOSTARCZONE IS NULL OR Zl.SKR_DOSTARCZONE = 'N')";

bool Administrator() {
    const TdmDataBase* db = TdmDataBase::Global();
    return db && db->User().trimmed().toUpper() == QLatin1String("SYSDBA");
}

const QString kPytanieNFZ = QStringLiteral(
    "UWAGA\n\r\n\rZlecenie dotyczy wysłanych sprawozdań o kolejkach dla NFZ\n\rZmiany spowodują "
    "konieczność powtórnej wysyłki\n\r\n\rCzy na pewno kontynuować pracę ?");

} // namespace

const QStringList TdmZlecenia::kStrukturaDanych = {
    QStringLiteral("Spc_rodzaj;C;80;Skierowanie;Spc_rodzaj"),
    QStringLiteral("Spc_poradnia_kod;C;5;Skierowanie;Spc_poradnia_kod"),
    QStringLiteral("Spc_poradnia;C;80;Skierowanie;Spc_poradnia"),
    QStringLiteral("Spc_pilnosc;C;15;Skierowanie;Spc_pilnosc"),
    QStringLiteral("Spc_cel;U;0;Skierowanie;Spc_cel"),
    QStringLiteral("Spc_wykonano;U;0;Skierowanie;Spc_wykonano"),
    QStringLiteral("Dgn_poradnia_kod;C;5;Skierowanie;Dgn_poradnia_kod"),
    QStringLiteral("Dgn_poradnia;C;80;Skierowanie;Dgn_poradnia"),
    QStringLiteral("Dgn_rodzaj;U;0;Skierowanie;Dgn_rodzaj"),
    QStringLiteral("Dgn_pilnosc;C;15;Skierowanie;Dgn_pilnosc"),
    QStringLiteral("Dgn_cel;U;0;Skierowanie;Dgn_cel"),
    QStringLiteral("Dgn_wykonano;U;0;Skierowanie;Dgn_wykonano"),
    QStringLiteral("Szp_nazwa;C;100;Skierowanie;Szp_nazwa"),
    QStringLiteral("Szp_adres;C;100;Skierowanie;Szp_adres"),
    QStringLiteral("Szp_oddzial_kod;C;5;Skierowanie;Szp_oddzial_kod"),
    QStringLiteral("Szp_oddzial;C;200;Skierowanie;Szp_oddzial"),
    QStringLiteral("Szp_opis;U;0;Skierowanie;Szp_opis"),
    QStringLiteral("Szp_przyjecie;C;50;Skierowanie;Szp_przyjecie"),
    QStringLiteral("P1_Uwagi;U;0;Skierowanie;P1_Uwagi"),
};

TdmZlecenia::TdmZlecenia(QObject* owner) : QObject(owner) {
    if (const TKvnProgram* program = TKvnProgram::Current())
        m_wPortalu = program->WPortalu;
    UtworzZlecenia();
    UtworzWykaz();
    UtworzSatelity();
    UstawPozycjeLekow();
    UstawWykazPozycjiLekow();
    UstawProcedury();
    UstawPlanDojelitowy();
    UstawRejestry();
}

TdmZlecenia::~TdmZlecenia() = default;

void TdmZlecenia::UtworzZlecenia() {
    TKvnDataSetProvider* provider = nullptr;
    m_zlecenia = NowyZbiorRejestru(this, QStringLiteral("Zlecenia"), provider);
    m_zlecenia->KvnCalcMode = kvncmOnBoth;
    m_zlecenia->SetKvnCalcDependency(ZaleznosciZlecen());
    m_zlecenia->SavePostDataToLog = true;
    m_zlecenia->PostDataLogKey = QStringLiteral("Klucz");
    DodajPolaZlecen(*m_zlecenia);
    m_zlecenia->AfterOpen = [this](KvnDataSet& d) {
        UstawFormatDaty(d);
        d.FieldByName(QStringLiteral("WYK_DATA")).SetDisplayFormat(QStringLiteral("yyyy-mm-dd HH:nn"));
        const QString format =
            SystemFormats().ReadAsString(QStringLiteral("Display"), QStringLiteral("CzasRejestracji"));
        if (!format.isEmpty()) {
            d.FieldByName(QStringLiteral("NA_KIEDY")).SetDisplayFormat(format);
            d.FieldByName(QStringLiteral("WYK_DATA")).SetDisplayFormat(format);
        }
        // A nurse's instruction of subtype 1 is an enteral-nutrition plan, which is standing.
        d.FieldByName(QStringLiteral("PODTYP")).OnChange = [this](KvnField& podtyp) {
            if (Pole(*m_zlecenia, "TYP") == u"P" && podtyp.AsInteger() == 1)
                m_zlecenia->FieldByName(QStringLiteral("RODZAJ")).SetAsString(QStringLiteral("S"));
        };
    };
    m_zlecenia->BeforeEdit = [this](KvnDataSet&) { PrzedEdycja(); };
    m_zlecenia->BeforeInsert = [this](KvnDataSet&) {
        if (MaWiersz(*m_zlecenia))
            PrzedEdycja();
    };
    m_zlecenia->AfterInsert = [this](KvnDataSet&) {
        m_zmianaKolejkiNiedopuszczalna = false;
        PoprzedniaDataZlecenia = QDateTime();
    };
    m_zlecenia->BeforePost = [this](KvnDataSet&) { PrzedZapisem(); };
    m_zlecenia->AfterPost = [this](KvnDataSet&) { PoZapisie(); };
    m_zlecenia->BeforeDelete = [this](KvnDataSet&) { PrzedUsunieciem(); };
    m_zlecenia->AfterClose = [this](KvnDataSet&) { PozLeczDojelitWyczysc(); };
    m_zlecenia->OnCalcFields = [this](KvnDataSet&) { ZleceniaOblicz(m_zlecenia->KvnFields()); };
    m_zlecenia->OnKvnDataSetDataTest = [this](TKvnFields& fields, TKvnDataSetTestMode mode, QString& error,
                                              TKvnDataSetTestResult& result) {
        if (!DoKolceDilo)
            ZleceniaTestDanych(fields, mode, error, result);
    };

    m_srcZlecenia = new KvnDataSource(this);
    m_srcZlecenia->setObjectName(QStringLiteral("srcZlecenia"));
    m_srcZlecenia->SetDataSet(m_zlecenia);
    m_zleceniaMemo = new TKvnMemoRecordDataSet(this);
    m_zleceniaMemo->setObjectName(QStringLiteral("ZleceniaMemo"));
    m_zleceniaMemo->SetKvnMemoStructure(kStrukturaDanych);
    m_zleceniaMemo->KvnCreateFieldStructure(nullptr, nullptr);
    m_zleceniaMemo->Close();
    m_zleceniaMemo->SetDataSource(m_srcZlecenia);
    m_zleceniaMemo->SetDataField(QStringLiteral("DANE"));
    // A clinic, workshop or ward code of a referral brings its name from the dictionary.
    const struct {
        const char* kod;
        const char* nazwa;
        const char* slownik;
    } opisy[] = {
        {"Spc_poradnia_kod", "Spc_poradnia", "PoradnieSpecjalistyczne"},
        {"Dgn_poradnia_kod", "Dgn_poradnia", "PracownieDiagnostyczneZabiegowe"},
        {"Szp_oddzial_kod", "Szp_oddzial", "OddzialySzpitalne"},
    };
    for (const auto& o : opisy) {
        KvnField* kod = m_zleceniaMemo->FindField(QString::fromLatin1(o.kod));
        if (!kod)
            continue;
        const QString nazwa = QString::fromLatin1(o.nazwa);
        const QString slownik = QString::fromLatin1(o.slownik);
        m_zleceniaMemo->KvnSetOnChangeEvent(*kod, [this, nazwa, slownik](KvnField& field) {
            const QString code = field.AsString().trimmed();
            m_zleceniaMemo->FieldByName(nazwa).SetAsString(
                code.isEmpty() ? QString() : PodmiotParams(0).ReadAsString(slownik, code));
        });
    }
}

void TdmZlecenia::UtworzWykaz() {
    TKvnDataSetProvider* provider = nullptr;
    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazZlecen"), provider);
    m_wykaz->KvnCalcMode = kvncmOnBoth;
    m_wykaz->SetKvnCalcDependency(ZaleznosciWykazuZlecen());
    m_wykaz->SetKvnDictionaryList({QStringLiteral("Dieta=RodzajeDiet")});
    DodajPolaWykazuZlecen(*m_wykaz);
    m_wykaz->AfterOpen = [](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("DATA")).SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
        QString format =
            SystemFormats().ReadAsString(QStringLiteral("Display"), QStringLiteral("CzasRejestracji"));
        if (format.isEmpty())
            format = QStringLiteral("yyyy-mm-dd HH:nn");
        d.FieldByName(QStringLiteral("NA_KIEDY")).SetDisplayFormat(format);
        d.FieldByName(QStringLiteral("WYK_DATA")).SetDisplayFormat(format);
        UstawFormatDaty(d);
    };
    m_wykaz->OnCalcFields = [this](KvnDataSet&) { WykazZlecenOblicz(m_wykaz->KvnFields()); };
}

void TdmZlecenia::UtworzSatelity() {
    TKvnDataSetProvider* provider = nullptr;
    m_procedury = NowyZbiorRejestru(this, QStringLiteral("Procedury_zlecenia"), provider);
    m_procedury->KvnCalcMode = kvncmOnBoth;
    m_procedury->SetKvnCalcDependency(ZaleznosciProcedurZlecenia());
    DodajPolaProcedurZlecenia(*m_procedury);
    m_procedury->AfterOpen = [](KvnDataSet& d) {
        UstawFormatDaty(d);
        d.FieldByName(QStringLiteral("WYK_DATA")).SetDisplayFormat(QStringLiteral("yyyy-mm-dd HH:nn"));
    };
    m_procedury->BeforeEdit = [this](KvnDataSet&) {
        if (MaWiersz(*m_zlecenia))
            PrzedEdycja();
    };
    m_procedury->AfterPost = [this](KvnDataSet&) {
        if (MaWiersz(*m_zlecenia))
            PoZapisie();
    };
    m_procedury->OnCalcFields = [this](KvnDataSet&) {
        if (!TworzenieWykazuProcedur)
            ProceduryZleceniaOblicz(m_procedury->KvnFields());
    };
    m_pozLekow = NowyZbiorRejestru(this, QStringLiteral("Poz_zlec_lekow"), provider);
    m_wykazPozLekow = NowyZbiorRejestru(this, QStringLiteral("WykazPoz_zlec_lekow"), provider);
    m_wykazZlecLekow = NowyZbiorRejestru(this, QStringLiteral("WykazZlecLekow"), provider);
    m_harmonogram = NowyZbiorRejestru(this, QStringLiteral("HarmonogramSzczepien"), provider);
    m_definicje = NowyZbiorRejestru(this, QStringLiteral("DefinicjeKartPacjenta"), provider);
    m_sklDefinicji = NowyZbiorRejestru(this, QStringLiteral("SklDefinicjiKartPacjenta"), provider);
    m_skierowaniaP1 = NowyZbiorRejestru(this, QStringLiteral("Skierowania_P1"), provider);
    m_pozLeczDojelit = NowyZbiorRejestru(this, QStringLiteral("PozLeczDojelit"), provider);
}

// --- Opening ---------------------------------------------------------------------------------

void TdmZlecenia::SetKluczZlecenia(int value) {
    m_klucz = value > 0 ? value : TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_ZLECENIE"));
    OtworzZlecenia({QStringLiteral("SELECT * FROM Zlecenia ZL"), QStringLiteral("WHERE ZL.klucz = :klucz")},
                   {m_klucz});
    if (value > 0)
        return;
    m_zlecenia->Append();
    m_zlecenia->FieldByName(kKlucz).SetAsInteger(m_klucz);
}

void TdmZlecenia::ZleceniaAppend() {
    KvnRegisterDataSet(this, *m_zlecenia, {}, QStringLiteral("DAJ_ZLECENIE"))
        .AppendWithKey([this](int klucz) {
            OtworzZlecenia(
                {QStringLiteral("SELECT * FROM Zlecenia ZL"), QStringLiteral("WHERE ZL.klucz = :klucz")},
                {klucz});
        });
}

void TdmZlecenia::ZleceniaPobytuOtworz(int APobyt) {
    OtworzZlecenia({QStringLiteral("SELECT * FROM Zlecenia"), QStringLiteral("WHERE pobyt = :pob")},
                   {APobyt});
}

void TdmZlecenia::ZleceniaOczekujacePobytuOtworz(int APobyt) {
    OtworzZlecenia({QStringLiteral("SELECT * FROM Zlecenia"),
                    QStringLiteral("WHERE pobyt = :pob AND typ = 'C' AND stan = 'D'")},
                   {APobyt});
}

void TdmZlecenia::ZleceniaGabinetowPacjentaOtworz(int APacjent) {
    OtworzZlecenia({QStringLiteral("SELECT * FROM Zlecenia ZL"),
                    QStringLiteral("WHERE Zl.Pacjent = :pac AND Zl.Pobyt > 0 AND ") + TypyGabinetu(0, true),
                    QStringLiteral("ORDER BY Zl.Data, Zl.Klucz")},
                   {APacjent});
}

QList<std::pair<int, QString>> TdmZlecenia::JednostkiObslugiwane(const QString& AGrupa) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q,
                    {QStringLiteral("SELECT Z.Klucz, Z.Nazwa FROM Zaklady Z"),
                     QStringLiteral("WHERE Z.Grupa = :grupa AND Z.ModulObslugi = 'T' AND"),
                     QStringLiteral("  (Z.Aktywny IS NULL OR Z.Aktywny = 'T')"),
                     QStringLiteral("ORDER BY Z.Nazwa_PL, Z.Nazwa")},
                    {AGrupa});
    QList<std::pair<int, QString>> wynik;
    for (; !q->Eof(); q->Next())
        wynik.append({q->Fields(0).AsInteger(), Tekst(*q, "NAZWA")});
    return wynik;
}

void TdmZlecenia::OtworzZlecenia(const QStringList& sql, const QVariantList& params) {
    m_zlecenia->Close();
    m_zlecenia->QuickExecSQL(sql, params);
}

void TdmZlecenia::ZleceniaOtworz(TKvnOpenDataObject& o, bool AUwzgledniajNaDzisiaj, const QString& ASkrRoot,
                                 const QString& ASkrExtension) {
    m_zlecenia->Close();
    const QString stan = o.State().trimmed().toUpper();
    const int pacjent = Liczba(o, "Pacjent");
    const int pobyt = Liczba(o, "Pobyt");
    const QDate dzis = Dzis();
    const bool zP1 = !ASkrRoot.isEmpty() && !ASkrExtension.isEmpty();
    Warunki w;
    QString porzadek = QStringLiteral("ORDER BY Zl.Data, Zl.Klucz");
    bool zPacjentami = false;

    if (stan == u"REJESTRACJAPRZYCHODNI") {
        if (pacjent == 0)
            return;
        const int warunki = Liczba(o, "WarunkiZlecenRejestracji");
        w.Dodaj(QStringLiteral("Zl.Pacjent = ?"), {pacjent});
        if (warunki > 3) {
            w.Dodaj(QStringLiteral("Zl.Typ = 'T' AND Zl.Stan IN ('O', 'W')"));
        } else {
            w.Dodaj(QStringLiteral("Zl.Typ IN ('B', 'G', 'A', 'L')"));
            const QString ostatnie = QStringLiteral("Zl.Stan <> 'W' AND Zl.Na_kiedy > ? OR Zl.Stan = 'E'");
            switch (warunki) {
            case 1:
                w.Dodaj(QStringLiteral("Zl.Stan = 'D' AND Zl.Na_kiedy >= ?"), {Dzien(dzis)});
                break;
            case 2:
                w.Dodaj(QStringLiteral("Zl.Stan = 'D' AND Zl.Na_kiedy < ?"), {Dzien(dzis)});
                break;
            case 3:
                w.Dodaj(QStringLiteral("Zl.Stan = 'E'"));
                break;
            default:
                if (pobyt > 0)
                    w.Dodaj(QStringLiteral("(Zl.Pobyt = ? OR ") + ostatnie + u')',
                            {pobyt, Dzien(dzis.addDays(-30))});
                else
                    w.Dodaj(u'(' + ostatnie + u')', {Dzien(dzis.addDays(-30))});
            }
        }
        porzadek = QStringLiteral("ORDER BY Zl.Data, Zl.Na_kiedy, Zl.Klucz");
    } else if (stan == u"LISTYOCZEKUJACYCH") {
        const bool szpital = Tekst(o, "TypListyOczekujacych") == u"S";
        if (szpital)
            w.Dodaj(QStringLiteral("Zl.Typ = 'C' AND Zl.Wyk_zaklad = ?"), {Liczba(o, "WrotniaOczekujacych")});
        else
            w.Dodaj(QStringLiteral("Zl.Typ IN ('B', 'G', 'A')"));
        const int pacjentListy = Liczba(o, "PacjentOczekujacych");
        if (pacjentListy > 0) {
            w.Dodaj(QStringLiteral("Zl.Pacjent = ?"), {pacjentListy});
        } else {
            w.Dodaj(QStringLiteral("Zl.Na_kiedy >= ? AND Zl.Na_kiedy < ?"),
                    {Dzien(Data(o, "DataOdOczekujacych").date()),
                     Dzien(Data(o, "DataDoOczekujacych").date().addDays(1))});
            if (!Tekst(o, "StanZlecOczekujacych").isEmpty())
                w.Dodaj(QStringLiteral("Zl.Stan = ?"), {Tekst(o, "StanZlecOczekujacych")});
            if (Liczba(o, "ZakladOczekujacych") > 0)
                w.Dodaj(szpital ? QStringLiteral("Zl.Zlc_zaklad = ?") : QStringLiteral("Zl.Wyk_zaklad = ?"),
                        {Liczba(o, "ZakladOczekujacych")});
            if (Liczba(o, "OsobaOczekujacych") > 0)
                w.Dodaj(QStringLiteral("Zl.Do_kogo = ?"), {Liczba(o, "OsobaOczekujacych")});
            const int kategoria = Liczba(o, "KolejkiNFZKategoria");
            if (kategoria == 1 || kategoria == 2)
                w.Dodaj(QStringLiteral("Zl.Przypadek = ?"), {QString::number(kategoria)});
            const QString kolejka = KolejkaNFZ(Liczba(o, "KolejkiNFZ"), szpital);
            if (!kolejka.isEmpty())
                w.Dodaj(kolejka);
        }
        porzadek = QStringLiteral("ORDER BY Zl.Na_kiedy, Zl.Data, Zl.Klucz");
    } else if (stan == u"ZABIEGOWODIAGNOSTYCZNY") {
        if (pacjent == 0)
            return;
        const int gabinet = Liczba(o, "Gabinet");
        const int wizyta = Liczba(o, "Wizyta");
        const bool tylkoGabinet = Logiczne(o, "TylkoZleceniaBiezacegoGabinetu") && gabinet > 0;
        const QDateTime przyjecie = Data(o, "DataPrzyjecia");
        w.Dodaj(QStringLiteral("Zl.Pacjent = ?"), {pacjent});
        if (gabinet > 0) {
            if (zP1)
                w.Dodaj(QStringLiteral("(Zl.Wyk_zaklad = ? OR Zl.Skr_root = ? AND Zl.Skr_extension = ?)"),
                        {gabinet, ASkrRoot, ASkrExtension});
            else
                w.Dodaj(QStringLiteral("Zl.Wyk_zaklad = ?"), {gabinet});
        }
        if (tylkoGabinet)
            w.Dodaj(QStringLiteral("(Zl.Zaklad = ? OR Zl.Zlc_zaklad = ?)"), {gabinet, gabinet});
        switch (Liczba(o, "WarunkiZlecenGabinetu")) {
        case 0:
            if (pobyt <= 0) {
                w.Dodaj(QStringLiteral("Zl.Stan IN ('D', 'W') AND Zl.Na_kiedy >= ?"), {przyjecie});
            } else if (zP1) {
                w.Dodaj(QStringLiteral("(Zl.Pobyt = ? OR Zl.Skr_root = ? AND Zl.Skr_extension = ? OR "
                                       "Zl.Stan IN ('D', 'W') AND Zl.Na_kiedy >= ?)"),
                        {pobyt, ASkrRoot, ASkrExtension, przyjecie});
            } else {
                w.Dodaj(QStringLiteral("(Zl.Pobyt = ? OR Zl.Stan IN ('D', 'W') AND Zl.Na_kiedy >= ?)"),
                        {pobyt, przyjecie});
            }
            if (pobyt > 0 && wizyta > 0 && tylkoGabinet)
                w.Dodaj(QStringLiteral("(Zl.Wizyta = ? OR Zl.Wizyta IS NULL)"), {wizyta});
            break;
        case 1:
            w.Dodaj(QStringLiteral("Zl.Stan = 'D' AND Zl.Na_kiedy >= ?"), {przyjecie});
            break;
        case 2:
            w.Dodaj(QStringLiteral("Zl.Stan IN ('D', 'W') AND Zl.Data >= ? AND Zl.Data < ?"),
                    {Dzien(Data(o, "DataOdZlecenGabinetu").date()),
                     Dzien(Data(o, "DataDoZlecenGabinetu").date().addDays(1))});
            break;
        default:
            // A condition value the context does not define selects nothing.
            return;
        }
    } else if (stan == u"GABINETLEKARSKI" || stan == u"WROTNIA" || stan == u"ODDZIAL" ||
               stan == u"RIRIRIVOZEDU" || stan == u"ZLECENIASZPITALNE") {
        const bool szpitalne = stan == u"ZLECENIASZPITALNE";
        const bool gabinetLubWrotnia = stan == u"GABINETLEKARSKI" || stan == u"WROTNIA";
        if (pacjent == 0 && !szpitalne)
            return;
        const int wizyta = stan == u"WROTNIA" ? 0 : Liczba(o, "Wizyta");
        const int zaklad = stan == u"WROTNIA"           ? Liczba(o, "Wrotnia")
                           : stan == u"GABINETLEKARSKI" ? Liczba(o, "Gabinet")
                                                        : Liczba(o, "OddzialSzpitala");
        const bool tylkoGabinet = Logiczne(o, "TylkoZleceniaBiezacegoGabinetu") && zaklad > 0;
        const QDateTime przyjecie = Data(o, "DataPrzyjecia");
        const int warunki = Liczba(o, "WarunkiZlecenGabinetu");
        if (pacjent != 0)
            w.Dodaj(QStringLiteral("Zl.Pacjent = ?"), {pacjent});
        const QString typy = TypyGabinetu(Liczba(o, "RodzajZlecenGabinetu"), gabinetLubWrotnia);
        if (!typy.isEmpty())
            w.Dodaj(typy);
        if (tylkoGabinet)
            w.Dodaj(QStringLiteral("(Zl.Zaklad = ? OR Zl.Zlc_zaklad = ?)"), {zaklad, zaklad});
        const bool zWizyta = wizyta > 0 && tylkoGabinet;
        if (!szpitalne) {
            const bool p1 = zP1 && (gabinetLubWrotnia || stan == u"ODDZIAL");
            switch (warunki) {
            case 0: {
                const QString stany = QStringLiteral("Zl.Stan IN ('D', 'O', 'W', 'R') AND Zl.Na_kiedy >= ?");
                if (pobyt <= 0)
                    w.Dodaj(stany, {przyjecie});
                else if (p1)
                    w.Dodaj(QStringLiteral("(Zl.Pobyt = ? OR Zl.Skr_root = ? AND Zl.Skr_extension = ? OR ") +
                                stany + u')',
                            {pobyt, ASkrRoot, ASkrExtension, przyjecie});
                else
                    w.Dodaj(QStringLiteral("(Zl.Pobyt = ? OR ") + stany + u')', {pobyt, przyjecie});
                break;
            }
            case 1:
                w.Dodaj(QStringLiteral("Zl.Stan IN ('D', 'O', 'R') AND (Zl.Na_kiedy >= ? OR Zl.Pobyt = ?)"),
                        {przyjecie, pobyt});
                break;
            case 2:
                w.Dodaj(QStringLiteral("Zl.Stan IN ('D', 'O', 'W', 'R') AND Zl.Data >= ? AND Zl.Data < ?"),
                        {Dzien(Data(o, "DataOdZlecenGabinetu").date()),
                         Dzien(Data(o, "DataDoZlecenGabinetu").date().addDays(1))});
                break;
            case 3:
                if (AUwzgledniajNaDzisiaj)
                    NaDzisiaj(w, pacjent != 0);
                else if (pobyt > 0)
                    w.Dodaj(QStringLiteral("Zl.Pobyt = ?"), {pobyt});
                else
                    return;
                break;
            default:
                return;
            }
            if (zWizyta)
                w.Dodaj(QStringLiteral("(Zl.Wizyta = ? OR Zl.Wizyta IS NULL)"), {wizyta});
        } else {
            const QString naOddziale = QStringLiteral(
                "(SELECT RS.Stan FROM DaneRuchuSzpitalnego RS WHERE RS.Pobyt = Zl.Pobyt) = 'O'");
            switch (warunki) {
            case 0:
                w.Dodaj(naOddziale);
                break;
            case 1:
                w.Dodaj(QStringLiteral("Zl.Data >= ? AND Zl.Data < ?"),
                        {Dzien(Data(o, "DataOdZlecenGabinetu").date()),
                         Dzien(Data(o, "DataDoZlecenGabinetu").date().addDays(1))});
                break;
            case 2:
                w.Dodaj(naOddziale);
                w.Dodaj(QStringLiteral("(Zl.Rodzaj <> 'S' AND Zl.Na_kiedy >= ? AND Zl.Na_kiedy < ? OR "
                                       "Zl.Rodzaj = 'S' AND Zl.Na_kiedy >= ?)"),
                        {Dzien(dzis), Dzien(dzis.addDays(1)), Dzien(dzis)});
                w.Dodaj(QLatin1String(kInterwal));
                break;
            default:
                return;
            }
            const int waznosc = Liczba(o, "WaznoscZlecenia");
            if (waznosc == 1)
                w.Dodaj(QStringLiteral("Zl.Rodzaj <> 'S'"));
            else if (waznosc == 2)
                w.Dodaj(QStringLiteral("Zl.Rodzaj = 'S'"));
            const int realizacja = Liczba(o, "StanRealizacjiZlecenia");
            if (realizacja >= 1 && realizacja <= 4)
                w.Dodaj(QStringLiteral("Zl.Stan = ?"), {QString(QStringLiteral("DOWR").at(realizacja - 1))});
            TKvnOpenDataField* wykonujacy = o.FieldByName(QStringLiteral("ZleceniaWyk_zaklad"));
            const int wykZaklad = wykonujacy && o.GetFieldVisible(QStringLiteral("ZleceniaWyk_zaklad"))
                                      ? wykonujacy->AsInteger()
                                      : 0;
            if (wykZaklad > 0)
                w.Dodaj(QStringLiteral("Zl.Wyk_zaklad = ?"), {wykZaklad});
            if (pacjent == 0) {
                zPacjentami = true;
                porzadek = QStringLiteral("ORDER BY Zl.Data, P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie");
            }
        }
    } else {
        return;
    }
    if (w.Puste())
        return;
    if (zPacjentami)
        OtworzZlecenia({QStringLiteral("SELECT ZL.*, P.Nazwisko AS PNazwisko, P.Imie AS PImie"),
                        QStringLiteral("FROM Zlecenia ZL, Pacjenci P"),
                        QStringLiteral("WHERE P.Klucz = Zl.Pacjent AND ") + w.Tekst(), porzadek},
                       w.params);
    else
        OtworzZlecenia(
            {QStringLiteral("SELECT * FROM Zlecenia ZL"), QStringLiteral("WHERE ") + w.Tekst(), porzadek},
            w.params);
}

// --- Saving and deleting ---------------------------------------------------------------------

void TdmZlecenia::ZleceniaZapisz(bool ABezRefresh) {
    if (Edytowany(*m_zlecenia))
        m_stanZlecen = int(m_zlecenia->State());
    KvnRegisterDataSet(this, *m_zlecenia, QStringLiteral("Zlecenia")).SaveByStatement(ABezRefresh);
}

void TdmZlecenia::ZleceniaAnuluj() {
    m_stanZlecen = int(m_zlecenia->State());
    KvnRegisterDataSet(this, *m_zlecenia).Cancel();
}

void TdmZlecenia::ZleceniaUsun() {
    if (!m_zlecenia->Active() || m_zlecenia->IsEmpty())
        return;
    if (Edytowany(*m_zlecenia))
        m_zlecenia->Cancel();
    const int klucz = m_zlecenia->FieldByName(kKlucz).AsInteger();
    WTransakcji(this, [this, klucz] {
        PrzedUsunieciem();
        if (TKvnProgram* program = TKvnProgram::Current())
            program->OnDeleteRecord(*m_zlecenia);
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        db.QuickExecSQL(*query,
                        {QStringLiteral("DELETE FROM Zlecenia"), QStringLiteral("WHERE klucz = :klucz")},
                        {klucz});
    });
    m_zlecenia->Refresh();
}

void TdmZlecenia::ZleceniaWyczysc() {
    KvnRegisterDataSet(this, *m_zlecenia).Clear();
}

void TdmZlecenia::ZleceniaTestNFZiPodpisuBeforeInsert(int APacjent, int APobyt, int AWizyta) {
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(APacjent, APobyt, AWizyta, true, true, 0, false, false, false,
                                       QString());
}

KvnDataSetState TdmZlecenia::ZleceniaState() const {
    return KvnDataSetState(m_stanZlecen);
}

// --- Rules of the order ----------------------------------------------------------------------

int TdmZlecenia::WizytaZlecenia() const {
    const int wizyta = PoleInt(*m_zlecenia, "WIZYTA");
    if (wizyta != 0 || !objDaneWizyty)
        return wizyta;
    TKvnOpenDataField* pole = objDaneWizyty->FieldByName(QStringLiteral("Wizyta"));
    return pole ? pole->AsInteger() : 0;
}

bool TdmZlecenia::RejestracjaKolejki() const {
    return objDaneWizyty && TypKolejki(Pole(*m_zlecenia, "TYP")) &&
           objDaneWizyty->GrupaZakladow().trimmed() == u"R";
}

void TdmZlecenia::PrzedEdycja() {
    if (DoKolceDilo)
        return;
    if ((!Pole(*m_zlecenia, "W_AP_KOLCE").isEmpty() || !Pole(*m_zlecenia, "W_AP_DILO").isEmpty()) &&
        !QuestionLines({QStringLiteral("UWAGA"), QStringLiteral("Dane przekazano do AP_kolce"),
                        QStringLiteral("Czy kontynuować pracę ?")}))
        throw EKvnAbort();
    if (!TworzenieWykazuProcedur && !WCzasiePodpisu && objDaneWizyty && Pole(*m_zlecenia, "TYP") == u"F")
        objDaneWizyty->AkcjaBeforeEdit(PoleInt(*m_zlecenia, "PACJENT"), PoleInt(*m_zlecenia, "POBYT"),
                                       WizytaZlecenia(), true, true, PoleInt(*m_zlecenia, "KLUCZ"), false,
                                       false, false, QStringLiteral("SZL"));
    m_zmianaKolejkiNiedopuszczalna = false;
    if (RejestracjaKolejki())
        TestWysylkiKolejek(m_zlecenia->FieldByName(QStringLiteral("DATA")).AsDateTime(), true);
    const KvnField& data = m_zlecenia->FieldByName(QStringLiteral("DATA"));
    PoprzedniaDataZlecenia = data.IsNull() ? QDateTime() : data.AsDateTime();
    m_zleceniaW_kolejce = Pole(*m_zlecenia, "W_KOLEJCE");
    m_zleceniaPrzypadek = Pole(*m_zlecenia, "PRZYPADEK");
}

void TdmZlecenia::PrzedZapisem() {
    if (DoKolceDilo)
        return;
    for (const char* pole : {"SKR_FIRMA", "SKR_OSOBA", "SKR_ZAKLAD"}) {
        KvnField& f = m_zlecenia->FieldByName(QString::fromLatin1(pole));
        if (!f.IsNull() && f.AsInteger() == 0)
            f.Clear();
    }
    if (Pole(*m_zlecenia, "RODZAJ") != u"S")
        m_zlecenia->FieldByName(QStringLiteral("CO_DNI")).Clear();
    PoprawKod(&m_zlecenia->FieldByName(QStringLiteral("CHOROBA")));
    m_zlecenia->KvnDataTest(kvntmBeforePost);
    const QString stan = Pole(*m_zlecenia, "STAN");
    const int klucz = PoleInt(*m_zlecenia, "KLUCZ");
    if (stan == u"R" || stan == u"T" || stan == u"Z") {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        db.QuickExecSQL(*query,
                        {QStringLiteral("DELETE FROM REZERWACJE_APARATURY"),
                         QStringLiteral("WHERE zlecenie = :zlecenie")},
                        {klucz});
    }
    if (m_zlecenia->State() == KvnDataSetState::Edit && RejestracjaKolejki())
        ZmianaKolejki();
    if (m_wPortalu && PoleInt(*m_zlecenia, "WPORTALU") > 0 && stan != u"D" && stan != u"W")
        UsunZPortalu();
    if (!BlokadaTestuKolejki)
        NrKolejki(*m_zlecenia);
    if (Pole(*m_zlecenia, "W_KOLEJCE") == u"T" && Pole(*m_zlecenia, "PRZYPADEK").isEmpty())
        m_zlecenia->FieldByName(QStringLiteral("PRZYPADEK")).SetAsString(QStringLiteral("1"));
    UporzadkujDokumentUbezpieczenia(*m_zlecenia);
}

void TdmZlecenia::PoZapisie() {
    if (DoKolceDilo || TworzenieWykazuProcedur || !objDaneWizyty || Pole(*m_zlecenia, "TYP") != u"F")
        return;
    objDaneWizyty->AkcjaAfterPost(false, PoleInt(*m_zlecenia, "KLUCZ"), false, true, QStringLiteral("SZL"));
}

void TdmZlecenia::UsunZPortalu() {
    auto& factory = TkvnProg::TeleSerwerFactory();
    std::unique_ptr<IKvnTeleSerwer> portal = factory ? factory() : nullptr;
    const QDateTime naKiedy = m_zlecenia->FieldByName(QStringLiteral("NA_KIEDY")).AsDateTime();
    if (!portal ||
        !portal->UsunRezerwacje(PoleInt(*m_zlecenia, "KLUCZ"), PoleInt(*m_zlecenia, "WPORTALU"), naKiedy))
        throw EKvnError(QStringLiteral("Nie można usunąć zlecenia z portalu"));
}

void TdmZlecenia::PrzedUsunieciem() {
    const QString typ = Pole(*m_zlecenia, "TYP");
    const int klucz = PoleInt(*m_zlecenia, "KLUCZ");
    if ((typ == u"B" || typ == u"G" || typ == u"A") && PoleInt(*m_zlecenia, "PRZENIESIENIE") > 0)
        throw EKvnError(QStringLiteral("Zmiana terminu nie podlega usunięciu"));
    if (objDaneWizyty && typ == u"F")
        objDaneWizyty->AkcjaBeforeEdit(PoleInt(*m_zlecenia, "PACJENT"), PoleInt(*m_zlecenia, "POBYT"),
                                       WizytaZlecenia(), true, true, klucz, false, true, false,
                                       QStringLiteral("SZL"));
    m_zlecenia->KvnDataTest(kvntmBeforeDelete);
    if (RejestracjaKolejki() && Pole(*m_zlecenia, "W_KOLEJCE") == u"T")
        TestWysylkiKolejek(m_zlecenia->FieldByName(QStringLiteral("DATA")).AsDateTime(), false);
    const int znanyLekarz = PoleInt(*m_zlecenia, "ZNANYLEKARZ");
    if (znanyLekarz > 0) {
        auto& factory = IZnanyLekarzRezerwacje::Factory();
        std::unique_ptr<IZnanyLekarzRezerwacje> platforma =
            factory ? factory() : std::make_unique<TdmZnanyLekarz>();
        bool usunieto = false;
        QString blad;
        // A cancel the platform refuses or cannot take leaves the choice to the person deleting.
        try {
            usunieto =
                platforma && platforma->DeleteDoctorBook(PoleInt(*m_zlecenia, "DO_KOGO"),
                                                         PoleInt(*m_zlecenia, "WYK_ZAKLAD"), znanyLekarz);
        } catch (const EKvnError& e) {
            blad = e.Message();
        }
        if (!usunieto) {
            const QString odpowiedz =
                !blad.isEmpty()
                    ? blad
                    : (platforma ? platforma->ResponseCode() + u' ' + platforma->ResponseText() : QString());
            if (!QuestionLines(
                    {QStringLiteral("Nie można usunąć zlecenia ze Znanego Lekarza\n\r") + odpowiedz,
                     QStringLiteral("Czy na pewno usunąć zlecenie z systemu ?")}))
                throw EKvnAbort();
        }
    }
    if (m_wPortalu && PoleInt(*m_zlecenia, "WPORTALU") > 0)
        UsunZPortalu();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto licz = [&](const QStringList& sql, const QVariantList& params) {
        db.QuickExecSQL(*query, sql, params);
        return query->IsEmpty() ? 0 : query->Fields(0).AsInteger();
    };
    if (typ == u"L" && Pole(*m_zlecenia, "RODZAJ") == u"S" &&
        licz({QStringLiteral("SELECT COUNT(klucz) FROM Zlecenia"),
              QStringLiteral("WHERE typ = 'L' AND rodzaj = 'J' AND pacjent = :pac AND kontynuacja = :kon")},
             {PoleInt(*m_zlecenia, "PACJENT"), klucz}) > 0)
        throw EKvnError(QStringLiteral(
            "Występują zlecenia utworzone na podstawie bieżącego\n\rusunięcie nie jest możliwe"));
    if (licz({QStringLiteral("SELECT COUNT(*) FROM POZ_LECZ_DOJELIT WHERE zlecenie = :z")}, {klucz}) > 0)
        throw EKvnError(QStringLiteral("Do zlecenia podpięty jest plan dojelitowego leczenia żywieniowego"));
    // A card's component rests on an order through its order column, or as an order it planned.
    if (licz({QStringLiteral("SELECT COUNT(*) FROM SKLADNIKI_KARTYPAC WHERE zlecenie = :z OR dotyczy = :d")},
             {klucz, klucz}) > 0)
        throw EKvnError(QStringLiteral("Zlecenie jest podłączone do karty pacjenta"));
    if (licz({QStringLiteral("SELECT COUNT(*) FROM SKIEROWANIA_P1 WHERE zlecenie = :z")}, {klucz}) > 0)
        throw EKvnError(QStringLiteral("Skierowanie zostało wysłane do P1"));
    for (const char* tabela : {"REZERWACJE_APARATURY", "Procedury_zlecenia"})
        db.QuickExecSQL(
            *query, {QStringLiteral("DELETE FROM %1 WHERE zlecenie = :zlecenie").arg(QLatin1String(tabela))},
            {klucz});
}

// --- Waiting-queue numbers and the NFZ report lock -------------------------------------------

bool TdmZlecenia::ZidentyfikowanyDoKolejki(int APacjent) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const bool znany = db.IsRecord(
        *query,
        {QStringLiteral("SELECT"), QStringLiteral("  P.Pesel, P.TypDowodu, P.Dowod, P.DataUrodzenia,"),
         QStringLiteral("  U.Pesel AS PeselUb, U.TypDowodu AS TypDowoduUb, U.Dowod As DowodUb"),
         QStringLiteral("FROM Pacjenci P LEFT JOIN Pacjenci U ON U.Klucz = P.Ubezpieczyciel"),
         QStringLiteral("WHERE P.Klucz = :klucz")},
        {APacjent});
    const auto tekst = [&](const char* name) { return Tekst(*query, name); };
    const auto dowod = [&](const char* pesel, const char* typ, const char* nr) {
        return !tekst(pesel).isEmpty() || (!tekst(typ).isEmpty() && !tekst(nr).isEmpty());
    };
    bool zidentyfikowany = znany && dowod("PESEL", "TYPDOWODU", "DOWOD");
    if (znany && !zidentyfikowany) {
        const TKvnRecordField urodzenie = query->FieldByName(QStringLiteral("DATAURODZENIA"));
        // Under one year of age: a child on its first birthday is one year old.
        const bool niemowle = !urodzenie.IsNull() && LataMiedzy(Dzis(), urodzenie.AsDateTime().date()) < 1;
        zidentyfikowany = niemowle && dowod("PESELUB", "TYPDOWODUUB", "DOWODUB");
    }
    return zidentyfikowany;
}

void TdmZlecenia::NrKolejki(KvnDataSet& d) {
    KvnField& numer = d.FieldByName(QStringLiteral("NR_KOLEJKI"));
    if (!WKolejce(Pole(d, "W_KOLEJCE"))) {
        numer.Clear();
        return;
    }
    const int pacjent = PoleInt(d, "PACJENT");
    if (pacjent == 0)
        throw EKvnError(QStringLiteral("Brak pacjenta"));
    const bool zidentyfikowany = ZidentyfikowanyDoKolejki(pacjent);
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!zidentyfikowany)
        throw EKvnError(QStringLiteral(
            "Pacjenta bez podanego nr Pesel/dowodu/paszportu\n\rnie mozna zapisać do kolejki"));

    const bool szpital = Pole(d, "TYP") == u"C";
    const QString kolumna = szpital ? QStringLiteral("zlc_zaklad") : QStringLiteral("wyk_zaklad");
    const int zaklad = PoleInt(d, szpital ? "ZLC_ZAKLAD" : "WYK_ZAKLAD");
    const KvnField& data = d.FieldByName(QStringLiteral("DATA"));
    const int rok = data.IsNull() ? 0 : data.AsDateTime().date().year();
    const QString stan = Pole(d, "STAN");
    if (zaklad > 0 && rok != 0 && numer.AsInteger() == 0 && stan == u"D") {
        const int przeniesienie = PoleInt(d, "PRZENIESIENIE");
        qint64 nowy = 0;
        if (przeniesienie > 0) {
            db.QuickExecSQL(
                *query,
                {QStringLiteral("SELECT nr_kolejki FROM Zlecenia"), QStringLiteral("WHERE klucz = :klucz")},
                {przeniesienie});
            nowy = query->IsEmpty() ? 0 : query->Fields(0).AsInteger();
        } else {
            // One series per unit column, unit and year, locked until the caller's transaction
            // ends; the highest stored number is read under the lock, so two workstations never
            // give the same number and numbers stored by other means are never given again.
            TKvnNumerator numerator(db);
            const QString seria =
                QStringLiteral("ZLECENIA.KOLEJKA.%1.%2.%3").arg(szpital ? u'Z' : u'W').arg(zaklad).arg(rok);
            nowy = numerator.Next(seria, [&]() -> qint64 {
                auto q = db.NewQuery();
                // The highest number of the queue, as MAX would give it, read down the queue's
                // descending index.
                db.QuickExecSQL(*q,
                                {QStringLiteral("SELECT FIRST 1 nr_kolejki FROM Zlecenia"),
                                 QStringLiteral("WHERE"),
                                 QStringLiteral("  w_kolejce IN ('T', 'K') AND nr_kolejki IS NOT NULL AND"),
                                 QStringLiteral("  ") + kolumna + QStringLiteral(" = :zaklad AND"),
                                 QStringLiteral("  rok = :rok"),
                                 QStringLiteral("ORDER BY %1 DESC, rok DESC, nr_kolejki DESC").arg(kolumna)},
                                {zaklad, rok});
                return q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
            });
        }
        d.FieldByName(QStringLiteral("ROK")).SetAsInteger(rok);
        if (nowy > 0)
            numer.SetAsInteger(int(nowy));
        else
            numer.Clear();
    }
    KvnField& przyczyna = d.FieldByName(QStringLiteral("PRZYCZYNA_REZYGNACJI"));
    if (przyczyna.AsString().trimmed().isEmpty()) {
        if (stan == u"W")
            przyczyna.SetAsString(QStringLiteral("1"));
        else if (stan == u"R")
            przyczyna.SetAsString(QStringLiteral("2"));
    }
}

void TdmZlecenia::TestWysylkiKolejek(const QDateTime& AData, bool ABeforeEdit) {
    m_zmianaKolejkiNiedopuszczalna = false;
    if (BlokadaTestuKolejki || BlokadaTestuKolejkiZZapisem || !AData.isValid() || AData.date() >= Dzis())
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const int rok = AData.date().year();
    db.QuickExecSQL(*query,
                    {QStringLiteral("SELECT COUNT(klucz) FROM KomunikacjaNFZ"), QStringLiteral("WHERE"),
                     QStringLiteral("  Typ = 'LIOCZ' AND"),
                     QStringLiteral("  (Rok = :rok1 AND Miesiac >= :miesiac OR"),
                     QStringLiteral("   Rok > :rok2)")},
                    {rok, AData.date().month(), rok});
    if (query->IsEmpty() || query->Fields(0).AsInteger() == 0)
        return;
    m_zmianaKolejkiNiedopuszczalna = true;
    if (ABeforeEdit)
        return;
    if (!Administrator())
        throw EKvnError(QStringLiteral("Zlecenie dotyczy wysłanych sprawozdań o kolejkach dla NFZ"));
    if (!Question(kPytanieNFZ))
        throw EKvnAbort();
}

// A queued order whose month was reported keeps its queue flag and case.
void TdmZlecenia::ZmianaKolejki() {
    if (BlokadaTestuKolejkiZZapisem)
        return;
    const QString kolejka = Pole(*m_zlecenia, "W_KOLEJCE");
    if (!WKolejce(m_zleceniaW_kolejce) && !WKolejce(kolejka))
        return;
    if (kolejka == m_zleceniaW_kolejce && Pole(*m_zlecenia, "PRZYPADEK") == m_zleceniaPrzypadek)
        return;
    if (!m_zmianaKolejkiNiedopuszczalna)
        return;
    if (!Administrator())
        throw EKvnError(QStringLiteral("Zlecenie dotyczy wysłanych sprawozdań o kolejkach dla NFZ\n\rzmiana "
                                       "statusu zlecenia nie jest możliwa"));
    if (!Question(kPytanieNFZ))
        throw EKvnAbort();
}

// --- Order registers -------------------------------------------------------------------------

void TdmZlecenia::WykazZlecenOtworz(TKvnOpenDataObject& o) {
    m_wykaz->Close();
    QString porzadek = Tekst(o, "Order");
    if (porzadek.isEmpty())
        porzadek = QStringLiteral("ZL.Data");
    const QString stan = o.State().trimmed().toUpper();
    const QDate dzis = Dzis();
    const auto dzien = [&](const char* name) { return Dzien(Data(o, name).date()); };
    const auto nastepny = [&](const char* name) { return Dzien(Data(o, name).date().addDays(1)); };
    Warunki w;
    bool bezPacjentaWRejestrze = false;

    if (stan == u"ZLECENIADYZURU") {
        if (Liczba(o, "DyzurGrafiku") > 0)
            w.Dodaj(QStringLiteral("ZL.Dyzur = ?"), {Liczba(o, "DyzurGrafiku")});
        porzadek = QStringLiteral("ZL.Na_kiedy");
    } else if (stan == u"DRUKZLECENLEKARZY") {
        const int dyzur = Liczba(o, "DyzurGrafiku");
        if (dyzur > 0) {
            w.Dodaj(QStringLiteral("ZL.Dyzur = ?"), {dyzur});
            w.Dodaj(QStringLiteral("(ZL.Anulowano IS NULL OR ZL.Anulowano <> 'T')"));
        } else {
            w.Dodaj(QStringLiteral("ZL.Dyzur > 0"));
            w.Dodaj(QStringLiteral("Zl.Na_kiedy >= ? AND Zl.Na_kiedy < ?"),
                    {dzien("data_pocz"), nastepny("data_kon")});
            if (Liczba(o, "ZakladGrafiku") > 0)
                w.Dodaj(QStringLiteral("Zl.Wyk_zaklad = ?"), {Liczba(o, "ZakladGrafiku")});
            if (Liczba(o, "OsobaGrafiku") > 0)
                w.Dodaj(QStringLiteral("Zl.Do_kogo = ?"), {Liczba(o, "OsobaGrafiku")});
            if (!Tekst(o, "TypDyzuru").isEmpty())
                w.Dodaj(
                    QStringLiteral("(SELECT DZR.Typ_dyzuru FROM Dyzur DZR WHERE DZR.Klucz = ZL.Dyzur) = ?"),
                    {Tekst(o, "TypDyzuru")});
        }
        static const char* const stany[] = {"D", "W", "R", "T", "E", "F", "G"};
        const int s = Liczba(o, "StanZlecenia");
        if (s >= 1 && s <= 7)
            w.Dodaj(QStringLiteral("ZL.Stan = ?"), {QString::fromLatin1(stany[s - 1])});
        else if (s == 8)
            w.Dodaj(QStringLiteral("ZL.Stan IN ('D', 'W')"));
        if (Logiczne(o, "BrakSkierowania"))
            w.Dodaj(QStringLiteral("Zl.Wyk_zaklad") + QLatin1String(kBrakSkierowania));
        porzadek = QStringLiteral("DO.Nazwisko_PL, DO.Nazwisko, DO.Imie_PL, DO.Imie, ZL.Dyzur, ZL.Na_kiedy");
    } else if (stan == u"ZLECENIAREZERWOWE") {
        const QString grupa = Tekst(o, "GrupaZakladowGrafiku");
        const QString typ = grupa == u"D"   ? QStringLiteral("G")
                            : grupa == u"Z" ? QStringLiteral("A")
                                            : QStringLiteral("B");
        w.Dodaj(QStringLiteral("ZL.Stan = 'E' AND ZL.Typ = ?"), {typ});
        w.Dodaj(QStringLiteral("ZL.Na_kiedy >= ? AND ZL.Na_kiedy < ?"),
                {dzien("RezerwaOd"), nastepny("RezerwaDo")});
        if (Liczba(o, "ZakladGrafiku") > 0)
            w.Dodaj(QStringLiteral("ZL.Wyk_zaklad = ?"), {Liczba(o, "ZakladGrafiku")});
        if (Liczba(o, "OsobaGrafiku") > 0)
            w.Dodaj(QStringLiteral("ZL.Do_kogo = ?"), {Liczba(o, "OsobaGrafiku")});
        if (!Tekst(o, "RezerwaTypWizyty").isEmpty())
            w.Dodaj(QStringLiteral("ZL.TypWizyty = ?"), {Tekst(o, "RezerwaTypWizyty")});
    } else if (stan == u"ZLECENIAPACJENTAREJESTRACJI") {
        const int pacjent = Liczba(o, "Pacjent");
        const int pobyt = Liczba(o, "Pobyt");
        if (pacjent != 0) {
            w.Dodaj(QStringLiteral("Zl.Pacjent = ? AND Zl.Typ IN ('B', 'G', 'A') AND Zl.Zaklad = ?"),
                    {pacjent, Liczba(o, "Rejestracja")});
            const QString ostatnie = QStringLiteral("Zl.Stan <> 'W' AND Zl.Na_kiedy > ? OR Zl.Stan = 'E'");
            switch (Liczba(o, "WarunkiZlecenRejestracji")) {
            case 0:
                if (pobyt > 0)
                    w.Dodaj(QStringLiteral("(Zl.Pobyt = ? OR ") + ostatnie + u')',
                            {pobyt, Dzien(dzis.addDays(-30))});
                else
                    w.Dodaj(u'(' + ostatnie + u')', {Dzien(dzis.addDays(-30))});
                break;
            case 1:
                w.Dodaj(QStringLiteral("Zl.Stan = 'D' AND Zl.Na_kiedy >= ?"), {Dzien(dzis)});
                break;
            case 2:
                w.Dodaj(QStringLiteral("Zl.Stan = 'D' AND Zl.Na_kiedy < ?"), {Dzien(dzis)});
                break;
            case 3:
                w.Dodaj(QStringLiteral("Zl.Stan = 'E'"));
                break;
            case 4:
                w.Dodaj(QStringLiteral("Zl.Na_kiedy >= ?"), {dzien("data_pocz")});
                break;
            case 5:
                w.Dodaj(QStringLiteral("Zl.Na_kiedy >= ? AND Zl.Na_kiedy < ?"),
                        {dzien("data_pocz"), nastepny("data_kon")});
                break;
            default:
                break;
            }
        }
        porzadek = QStringLiteral("ZL.Na_kiedy");
    } else if (stan == u"ZLECENIAGABINETU") {
        // A booking from the online platform may come before its patient is in the register.
        bezPacjentaWRejestrze = true;
        w.Dodaj(QStringLiteral(
                    "Zl.Wyk_zaklad = ? AND Zl.Na_kiedy >= ? AND Zl.Na_kiedy < ? AND Zl.Stan IN ('D', 'W')"),
                {Liczba(o, "Gabinet"), dzien("NaKiedy"), nastepny("NaKiedy")});
        if (Logiczne(o, "DlaOsoby") && Liczba(o, "Osoba") > 0)
            w.Dodaj(QStringLiteral("Zl.Do_kogo = ?"), {Liczba(o, "Osoba")});
        if (!Tekst(o, "TypWizytyWGabinecie").isEmpty())
            w.Dodaj(QStringLiteral("Zl.TypWizyty = ?"), {Tekst(o, "TypWizytyWGabinecie")});
        porzadek = QStringLiteral("ZL.Na_kiedy");
    } else if (stan == u"ZLECENIAWROTNII") {
        w.Dodaj(QStringLiteral(
                    "Zl.Wyk_zaklad = ? AND Zl.Na_kiedy >= ? AND Zl.Na_kiedy < ? AND Zl.Stan IN ('D', 'W')"),
                {Liczba(o, "Wrotnia"), dzien("NaKiedy"), nastepny("NaKiedy")});
        porzadek = QStringLiteral("ZL.Na_kiedy");
    } else if (stan == u"ZLECENIANAODDZIAL") {
        if (Liczba(o, "Roduroz") > 0) {
            w.Dodaj(QStringLiteral("Zl.Zlc_zaklad = ? AND Zl.Na_kiedy >= ? AND Zl.Na_kiedy < ? AND "
                                   "Zl.Stan = 'D' AND Zl.Typ = 'C' AND Zl.Podtyp <> 1"),
                    {Liczba(o, "Roduroz"), dzien("NaKiedy"), nastepny("NaKiedy")});
            if (Liczba(o, "Osoba") > 0)
                w.Dodaj(QStringLiteral("Zl.Do_kogo = ?"), {Liczba(o, "Osoba")});
        }
    } else if (stan == u"ZLECENIANABLOK") {
        if (Liczba(o, "Blok") > 0) {
            w.Dodaj(QStringLiteral("Zl.Blok = ? AND Zl.Blok_Na_kiedy >= ? AND Zl.Blok_Na_kiedy < ? AND "
                                   "Zl.Stan = 'D' AND Zl.Typ = 'C' AND Zl.Podtyp >= 1"),
                    {Liczba(o, "Blok"), dzien("NaKiedy"), nastepny("NaKiedy")});
            if (Liczba(o, "Osoba") > 0)
                w.Dodaj(QStringLiteral("Zl.Blok_do_kogo = ?"), {Liczba(o, "Osoba")});
            if (!Tekst(o, "SalaBloku").isEmpty())
                w.Dodaj(QStringLiteral("Zl.Sala = ?"), {Tekst(o, "SalaBloku")});
        }
    } else if (stan == u"ZLECENIALABORATORIUM") {
        w.Dodaj(QStringLiteral("ZL.Typ = 'L' AND Zl.Wyk_zaklad = ?"), {Liczba(o, "Laboratorium")});
        QString nazwiskoImie = Tekst(o, "NazwiskoImie").simplified();
        if (!nazwiskoImie.isEmpty()) {
            const QString nazwisko = CutToken(nazwiskoImie, u' ');
            const QString imie = CutToken(nazwiskoImie, u' ');
            const QString ulica = CutToken(nazwiskoImie, u' ');
            // A word matches as typed, with its first letter capitalised or in capitals; the
            // words go to the database in its own letters.
            const auto slowo = [&](const QString& kolumna, const QString& tekst) {
                const QString wzor = TranslatePolish(tekst, true) + u'%';
                const QString pierwsza = TranslatePolish(tekst.left(1).toUpper() + tekst.mid(1), true) + u'%';
                const QString duze = TranslatePolish(tekst.toUpper(), true) + u'%';
                w.Dodaj(
                    QStringLiteral("(%1 LIKE ? OR %1 LIKE ? OR %1 LIKE ? OR UPPER(%1) LIKE ?)").arg(kolumna),
                    {pierwsza, wzor, duze, duze});
            };
            slowo(QStringLiteral("P.Nazwisko"), nazwisko);
            if (!imie.isEmpty())
                slowo(QStringLiteral("P.Imie"), imie);
            if (!ulica.isEmpty()) {
                const QString wzor = TranslatePolish(ulica.toUpper(), true) + u'%';
                w.Dodaj(QStringLiteral("(UPPER(P.AdrUlica) LIKE ? OR UPPER(P.MszUlica) LIKE ?)"),
                        {wzor, wzor});
            }
        } else if (!Tekst(o, "Pesel").isEmpty()) {
            w.Dodaj(QStringLiteral("P.Pesel STARTING WITH ?"), {Tekst(o, "Pesel")});
        } else if (!Tekst(o, "KodKreskowy").isEmpty()) {
            w.Dodaj(QStringLiteral("Zl.KodKreskowy CONTAINING ?"), {Tekst(o, "KodKreskowy")});
        } else {
            const QDateTime naKiedy = Data(o, "NaKiedy");
            if (Logiczne(o, "CzyNaKiedy") && naKiedy.isValid())
                w.Dodaj(QStringLiteral("(Zl.Rodzaj = 'J' AND Zl.Na_kiedy >= ? AND Zl.Na_kiedy < ? OR "
                                       "Zl.Rodzaj = 'S' AND Zl.Na_kiedy >= ?)"),
                        {Dzien(naKiedy.date()), Dzien(naKiedy.date().addDays(1)), Dzien(naKiedy.date())});
            else
                w.Dodaj(QStringLiteral("Zl.Na_kiedy >= ?"), {Dzien(dzis.addDays(-90))});
            for (const auto& [wartosc, kolumna] :
                 {std::pair{"StanZlecenia", "Zl.Stan"}, std::pair{"PilnoscZlecenia", "Zl.Pilnosc"},
                  std::pair{"RodzajZlecenia", "Zl.Rodzaj"}})
                if (!Tekst(o, wartosc).isEmpty())
                    w.Dodaj(QLatin1String(kolumna) + QStringLiteral(" = ?"), {Tekst(o, wartosc)});
            const QString grupa = Tekst(o, "GrupaZakladuZlecenia");
            if (!grupa.isEmpty())
                w.Dodaj(QStringLiteral("ZZ.Grupa = ?"), {grupa});
            if (grupa.isEmpty() || grupa == u"O")
                w.Dodaj(QStringLiteral(
                    "(ZZ.Grupa <> 'O' OR (SELECT RO.Stan FROM RuchOddzialowy RO WHERE "
                    "RO.Pobyt = ZL.Pobyt AND RO.Zaklad = ZL.Zaklad AND RO.Wizyta = ZL.Wizyta) = 'O')"));
        }
        porzadek = QStringLiteral("ZL.Na_kiedy, P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie, ZL.Klucz");
    } else if (stan == u"ZLECENIASZPITALNE") {
        if (Logiczne(o, "ZleceniaDiety")) {
            const QDateTime d = Dzien(Data(o, "ZlecLekowNaKiedy").date());
            const QDateTime d1 = d.addDays(1);
            const QString dieta =
                Logiczne(o, "ZleceniaPusteDiety")
                    ? QString()
                    : QStringLiteral("(Zl.Dieta IS NOT NULL AND Zl.Dieta <> '' OR "
                                     "Zl.OpisDiety IS NOT NULL AND Zl.OpisDiety <> '') AND ");
            const QString dietaZ1 = QString(dieta).replace(QStringLiteral("Zl."), QStringLiteral("Z1."));
            w.Dodaj(QStringLiteral("Zl.Typ = 'F' AND ") + dieta +
                        QStringLiteral(
                            "ZL.Data < ? AND (ZL.Wyk_data IS NULL OR ZL.Wyk_data >= ?) AND "
                            "(SELECT COUNT(RS.Pobyt) FROM DaneRuchuSzpitalnego RS WHERE RS.Pobyt = Zl.Pobyt "
                            "AND RS.Prz_data < ? AND (RS.Wyp_data IS NULL OR RS.Wyp_data >= ?)) > 0"),
                    {d1, d, d1, d});
            if (Logiczne(o, "ZlecLekowOstatnieZDnia"))
                w.Dodaj(QStringLiteral("ZL.Klucz = (SELECT MAX(Z1.Klucz) FROM Zlecenia Z1 WHERE ") + dietaZ1 +
                        QStringLiteral("Z1.Pobyt = ZL.Pobyt AND Z1.Zlc_Zaklad = ZL.Zlc_Zaklad AND "
                                       "CAST(Z1.Data AS DATE) = CAST(ZL.Data AS DATE) AND Z1.Typ = 'F')"));
            porzadek = QStringLiteral("ZL.Data, P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie");
        }
        for (const auto& [wartosc, kolumna] :
             {std::pair{"ZlecLekowPacjent", "Zl.Pacjent"}, std::pair{"OddzialSzpitala", "Zl.Zaklad"},
              std::pair{"ZlecLekowLekarz", "Zl.Zlc_osoba"}})
            if (Liczba(o, wartosc) > 0)
                w.Dodaj(QLatin1String(kolumna) + QStringLiteral(" = ?"), {Liczba(o, wartosc)});
    } else if (stan == u"KOLEJKIOCZEKUJACYCH") {
        const QString typ = Tekst(o, "TypKolejki");
        const bool szpital = typ == u"C";
        const QString jednostka = szpital ? QStringLiteral("Zl_zaklad") : QStringLiteral("Wyk_zaklad");
        const int kolejka = Liczba(o, "KolejkiNFZ");
        const QString warunekKolejki = KolejkaNFZ(kolejka, szpital);
        if (!warunekKolejki.isEmpty())
            w.Dodaj(warunekKolejki);
        if (!typ.isEmpty())
            w.Dodaj(QStringLiteral("ZL.Typ = ?"), {typ});
        if (Liczba(o, "JednostkaWykonujaca") > 0)
            w.Dodaj(QStringLiteral("Zl.") + jednostka + QStringLiteral(" = ?"),
                    {Liczba(o, "JednostkaWykonujaca")});
        if (Logiczne(o, "BrakWymaganegoSkierowania"))
            w.Dodaj(QStringLiteral("Zl.") + jednostka + QLatin1String(kBrakSkierowania));
        if (Logiczne(o, "PacjenciOnkologiczni"))
            w.Dodaj(QStringLiteral("Zl.Onkologia_karta IS NOT NULL AND Zl.Onkologia_karta <> ''"));
        if (szpital) {
            const int podtyp = Liczba(o, "PodTypKolejki");
            if (podtyp != 0)
                w.Dodaj(QStringLiteral("ZL.PodTyp = ?"), {podtyp});
            else
                w.Dodaj(QStringLiteral("(ZL.PodTyp IS NULL OR Zl.Podtyp = 0)"));
        }
        const QString stanKolejki = Tekst(o, "StanKolejki");
        if (!stanKolejki.isEmpty())
            w.Dodaj(QStringLiteral("ZL.Stan = ?"), {stanKolejki});
        if (!Tekst(o, "Przypadek").isEmpty())
            w.Dodaj(QStringLiteral("ZL.Przypadek = ?"), {Tekst(o, "Przypadek")});
        // The periods, on the order and again on the alias of the multiple-registration test.
        QStringList okresyZ1;
        QVariantList okresyZ1Params;
        const auto okres = [&](const char* flaga, const char* kolumna, const char* od, const char* do_) {
            if (!Logiczne(o, flaga))
                return;
            const QString tekst = QStringLiteral("%1 >= ? AND %1 < ?");
            w.Dodaj(tekst.arg(QStringLiteral("ZL.") + QLatin1String(kolumna)), {dzien(od), nastepny(do_)});
            okresyZ1 << tekst.arg(QStringLiteral("ZL1.") + QLatin1String(kolumna));
            okresyZ1Params << dzien(od) << nastepny(do_);
        };
        okres("WystawioneWOkresie", "Data", "WystawioneOd", "WystawioneDo");
        okres("RealizacjaWOkresie", "Na_kiedy", "RealizacjaOd", "RealizacjaDo");
        okres("RozliczenieWOkresie", "Wyk_data", "RozliczenieOd", "RozliczenieDo");
        if (Logiczne(o, "AktualneWOkresie")) {
            const QString tekst = QStringLiteral("%1.Data < ? AND (%1.Na_kiedy >= ? OR %1.Wyk_data >= ?)");
            w.Dodaj(tekst.arg(QStringLiteral("ZL")),
                    {nastepny("AktualneDo"), dzien("AktualneOd"), dzien("AktualneOd")});
            okresyZ1 << tekst.arg(QStringLiteral("ZL1"));
            okresyZ1Params << nastepny("AktualneDo") << dzien("AktualneOd") << dzien("AktualneOd");
        }
        if (Logiczne(o, "WielokrotneZapisy") && kolejka == 1 && stanKolejki == u"D") {
            QString tekst = QStringLiteral("(SELECT COUNT(ZL1.Klucz) FROM Zlecenia ZL1 WHERE ");
            for (const QString& z1 : okresyZ1)
                tekst += z1 + QStringLiteral(" AND ");
            tekst += QStringLiteral("ZL1.Pacjent = ZL.Pacjent AND ZL1.%1 = ZL.%1 AND ZL1.W_kolejce = 'T' AND "
                                    "ZL1.Typ = ZL.Typ AND ZL1.Stan = ZL.Stan AND ZL1.Klucz <> ZL.Klucz) > 0")
                         .arg(jednostka);
            w.Dodaj(tekst, okresyZ1Params);
        }
        if (Logiczne(o, "WCzasieUrlopuChoroby")) {
            const int rodzaj = PodmiotVariables(0).ReadAsInteger(
                QStringLiteral("Wskazniki"), QStringLiteral("RodzajNieobecnosciPrzychodni"), 0);
            const QString rodzajWarunek = rodzaj == 0 || rodzaj == 1 ? QStringLiteral("N.angaz > 0 AND ")
                                          : rodzaj == 2              ? QStringLiteral("N.angaz = 0 AND ")
                                                                     : QString();
            w.Dodaj(QStringLiteral("(SELECT COUNT(*) FROM Nieobecnosci N WHERE N.osoba = ZL.Do_kogo AND ") +
                    rodzajWarunek +
                    QStringLiteral("N.poczatek <= ZL.Na_kiedy AND CAST(N.koniec AS DATE) >= CAST(ZL.Na_kiedy "
                                   "AS DATE)) > 0"));
        }
    }
    // Other states (ZLECENIAPRZYJECIANAODDZIAL among them) have no conditions of their own.

    const QString sql = Tekst(o, "Sql");
    QString warunki = w.Tekst();
    if (!sql.isEmpty())
        warunki = warunki.isEmpty() ? sql : warunki + QStringLiteral(" AND (") + sql + u')';
    if (warunki.isEmpty())
        return;
    QVariantList params = w.params;
    for (const QString& p :
         Tekst(o, "SqlParams").split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts))
        params << p;
    const QStringList zapytanie = {
        QStringLiteral("SELECT"),
        QStringLiteral(
            "  P.Nazwisko, P.Imie, P.Pesel, P.Plec, P.AdrMiejscowosc, P.AdrUlica, P.AdrDom, P.AdrLokal,"),
        QStringLiteral("  Z.Nazwa AS NazwaZakladu,"),
        QStringLiteral(
            "  ZO.Nazwisko AS ZLC_OsobyNazwisko, ZO.Imie AS ZLC_OsobyImie, ZO.Pesel AS ZLC_OsobyPesel, "
            "ZO.Symbol AS ZLC_OsobySymbol,"),
        QStringLiteral("  ZZ.Nazwa AS ZLC_NazwaZakladu,"),
        QStringLiteral("  ZF.Nazwa AS ZLC_NazwaFirmy,"),
        QStringLiteral(
            "  DO.Nazwisko AS DO_OsobyNazwisko, DO.Imie AS DO_OsobyImie, DO.Pesel AS DO_OsobyPesel, "
            "DO.Symbol AS DO_OsobySymbol,"),
        QStringLiteral(
            "  WO.Nazwisko AS WYK_OsobyNazwisko, WO.Imie AS WYK_OsobyImie, WO.Pesel AS WYK_OsobyPesel, "
            "WO.Symbol AS WYK_OsobySymbol,"),
        QStringLiteral("  WZ.Nazwa AS WYK_NazwaZakladu,"),
        QStringLiteral("  WF.Nazwa AS WYK_NazwaFirmy,"),
        QStringLiteral("  ZL.*"),
        QStringLiteral("FROM"),
        QStringLiteral("  Zlecenia ZL"),
        bezPacjentaWRejestrze ? QStringLiteral("  LEFT JOIN Pacjenci P ON P.Klucz = ZL.Pacjent")
                              : QStringLiteral("  JOIN Pacjenci P ON P.Klucz = ZL.Pacjent"),
        QStringLiteral("  LEFT JOIN Zaklady Z ON Z.Klucz = ZL.Zaklad"),
        QStringLiteral("  LEFT JOIN Osoby DO ON DO.Klucz = ZL.Do_kogo"),
        QStringLiteral("  LEFT JOIN Osoby ZO ON ZO.Klucz = ZL.ZLC_Osoba"),
        QStringLiteral("  LEFT JOIN Zaklady ZZ ON ZZ.Klucz = ZL.ZLC_Zaklad"),
        QStringLiteral("  LEFT JOIN Firmy ZF ON ZF.Klucz = ZL.ZLC_Firma"),
        QStringLiteral("  LEFT JOIN Osoby WO ON WO.Klucz = ZL.WYK_Osoba"),
        QStringLiteral("  LEFT JOIN Zaklady WZ ON WZ.Klucz = ZL.WYK_Zaklad"),
        QStringLiteral("  LEFT JOIN Firmy WF ON WF.Klucz = ZL.WYK_Firma"),
        QStringLiteral("WHERE ") + warunki,
        QStringLiteral("ORDER BY ") + porzadek,
    };
    const auto otworz = [&] { m_wykaz->QuickExecSQL(zapytanie, params); };
    TdmDataBase* db = TdmDataBase::Global();
    // Conditions a person typed may read and never write.
    if (!sql.isEmpty() && db && db->Connected() && !db->InTransaction())
        db->RunReadOnly(otworz);
    else
        otworz();
}
