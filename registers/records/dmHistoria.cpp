#include "registers/records/dmHistoria.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/session/KvnExecWithParams.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/nfztests/oTestyNFZiPodpisu.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/lookups/ZapisPolaRejestru.h"
#include "registers/records/dHistoriaUnit.h"

#include <QDateTime>

namespace {

const QString kKlucz = QStringLiteral("KLUCZ");

QDateTime Dzien(const QDateTime& d) {
    return QDateTime(d.date(), QTime(0, 0));
}

// The conditions of an opening with their bound values, in the order they appear.
struct Warunki {
    QStringList czesci;
    QVariantList params;

    void Dodaj(const QString& text, const QVariantList& values = {}) {
        czesci << text;
        params << values;
    }
    // Whole days: from the first day to before the day after the last.
    void Zakres(const QDateTime& od, const QDateTime& doDnia) {
        if (od.isValid() && doDnia.isValid())
            Dodaj(QStringLiteral("HP.Data >= :od AND HP.Data < :do"),
                  {::Dzien(od), ::Dzien(doDnia).addDays(1)});
    }
    void Dzien(const QDateTime& d) { Zakres(d, d); }
};

QString Typy(int filtr, bool zPielegniarka) {
    switch (filtr) {
    case 0:
        return zPielegniarka
                   ? QStringLiteral("(R.Typ IN ('B', 'L', 'G', 'Z', 'O', 'P', 'C', 'Y') OR R.Typ = '' OR "
                                    "R.Typ IS NULL)")
                   : QStringLiteral("(R.Typ IN ('B', 'L', 'G', 'Z', 'O') OR R.Typ = '' OR R.Typ IS NULL)");
    case 1:
        return QStringLiteral("R.Typ = 'B'");
    case 2:
        return QStringLiteral("R.Typ = 'L'");
    case 3:
        return QStringLiteral("R.Typ = 'G'");
    case 4:
        return QStringLiteral("R.Typ = 'Z'");
    case 5:
        return QStringLiteral("R.Typ = 'O'");
    case 6:
        return zPielegniarka ? QStringLiteral("R.Typ = 'C'") : QString();
    case 7:
        return zPielegniarka ? QStringLiteral("R.Typ = 'Y'") : QString();
    default:
        return {};
    }
}

// The visit with the procedures attached to it from other stays.
void WizytaZDolaczonymi(Warunki& w, int pacjent, int pobyt, int wizyta, int zaklad) {
    w.Dodaj(QStringLiteral(
                "((HP.Pobyt = :s AND HP.Wizyta = :w AND HP.Zaklad = :z AND NOT EXISTS(SELECT 1 FROM "
                "JGP_AOS_OBCE_PROCEDURY J WHERE J.Historia = HP.Klucz)) OR HP.Klucz IN (SELECT J.Historia "
                "FROM JGP_AOS_OBCE_PROCEDURY J WHERE J.Pacjent = :p AND J.Pobyt = :s2 AND J.Wizyta = :w2 "
                "AND J.Zaklad = :z2))"),
            {pobyt, wizyta, zaklad, pacjent, pobyt, wizyta, zaklad});
}

} // namespace

const QStringList TdmHistoria::kStrukturaDanych = {
    QStringLiteral("KtoraCiaza;I;0;Ciaza;KtoraCiaza"),
    QStringLiteral("KtoryPorod;I;0;Ciaza;KtoryPorod"),
    QStringLiteral("CiazaTygodnie;N;0;Ciaza;Tygodnie"),
    QStringLiteral("CiazaChoroby;C;200;Ciaza;Choroby"),
    QStringLiteral("PrzebiegPorodu;C;3;Ciaza;PrzebiegPorodu"),
    QStringLiteral("CzasOdejsciaWod;C;200;Ciaza;CzasOdejsciaWod"),
    QStringLiteral("CiazaUwagi;U;0;Ciaza;Uwagi"),
    QStringLiteral("NoworodekWaga;N;0;Noworodek;Waga"),
    QStringLiteral("NoworodekDlugosc;N;0;Noworodek;Dlugosc"),
    QStringLiteral("NoworodekApgar;C;5;Noworodek;Apgar"),
    QStringLiteral("NoworodekHbd;C;50;Noworodek;Hbd"),
    QStringLiteral("NoworodekHipotrofia;C;5;Noworodek;Hipotrofia"),
    QStringLiteral("NoworodekNiedotlenienie;C;5;Noworodek;Niedotlenienie"),
    QStringLiteral("NoworodekWielowodzie;C;5;Noworodek;Wielowodzie"),
    QStringLiteral("IzolowanaWadaWrodzona;C;5;Noworodek;IzolowanaWadaWrodzona"),
    QStringLiteral("ZakazenieWewnatrzmaciczne;C;5;Noworodek;ZakazenieWewnatrzmaciczne"),
    QStringLiteral("SzczepienieEngerixBSeria;C;50;Noworodek;Szczepienie.EngerixB.Seria"),
    QStringLiteral("SzczepienieEngerixBData;C;25;Noworodek;Szczepienie.EngerixB.Data"),
    QStringLiteral("SzczepienieBCGSeria;C;50;Noworodek;Szczepienie.BCG.Seria"),
    QStringLiteral("SzczepienieBCGData;C;25;Noworodek;Szczepienie.BCG.Data"),
    QStringLiteral("NoworodekStanWypisowy;C;100;Noworodek;StanWypisowy"),
    QStringLiteral("NoworodekUwagi;U;0;Noworodek;Uwagi"),
    QStringLiteral("CieplotaCiala;N;0;KartaGoraczkowa;CieplotaCiala"),
    QStringLiteral("CiezarCiala;N;0;KartaGoraczkowa;CiezarCiala"),
    QStringLiteral("Tetno;N;0;KartaGoraczkowa;Tetno"),
    QStringLiteral("Cisnienie1;I;0;KartaGoraczkowa;Cisnienie1"),
    QStringLiteral("Cisnienie2;I;0;KartaGoraczkowa;Cisnienie2"),
    QStringLiteral("Dieta;C;5;KartaGoraczkowa;Dieta"),
    QStringLiteral("OpisDiety;C;150;KartaGoraczkowa;OpisDiety"),
    QStringLiteral("Stolec;C;150;KartaGoraczkowa;Stolec"),
};

TdmHistoria::TdmHistoria(QObject* owner) : QObject(owner) {
    UtworzHistorie();
    UtworzWykaz();
    UtworzPozycje();
}

TdmHistoria::~TdmHistoria() = default;

void TdmHistoria::UtworzHistorie() {
    TKvnDataSetProvider* provider = nullptr;
    m_historia = NowyZbiorRejestru(this, QStringLiteral("Historia"), provider);
    m_historia->KvnCalcMode = kvncmOnBoth;
    m_historia->KvnKeyCalcFields = QStringLiteral("Klucz");
    m_historia->SetKvnDictionaryList({QStringLiteral("EtapPacs=EtapyPACS")});
    m_historia->SetKvnCalcDependency(ZaleznosciHistorii());
    m_historia->SavePostDataToLog = true;
    m_historia->PostDataLogKey = QStringLiteral("Klucz");
    DodajPolaHistorii(*m_historia);
    m_historia->AfterOpen = [this](KvnDataSet& d) {
        UstawFormatDaty(d);
        for (const char* pole : {"DATA", "DATA_DO", "ZO_ZNIECZ_OD", "ZO_ZNIECZ_DO"})
            d.FieldByName(QString::fromLatin1(pole)).SetDisplayFormat(QStringLiteral("yyyy-mm-dd hh:nn"));
        ZasadyPol();
    };
    m_historia->BeforeEdit = [this](KvnDataSet&) { PrzedEdycja(); };
    m_historia->BeforePost = [this](KvnDataSet&) { PrzedZapisem(); };
    m_historia->AfterPost = [this](KvnDataSet&) { PoZapisie(); };
    m_historia->AfterCancel = [this](KvnDataSet&) {
        if (objDaneWizyty)
            objDaneWizyty->SetWTrakcieTestowNFZPodpisu(false);
    };
    m_historia->BeforeDelete = [this](KvnDataSet&) { PrzedUsunieciem(); };
    m_historia->OnCalcFields = [this](KvnDataSet&) {
        if (!ImportZZewnatrz)
            HistoriaOblicz(m_historia->KvnFields());
    };
    m_historia->OnKvnDataSetDataTest = [this](TKvnFields& fields, TKvnDataSetTestMode mode, QString& message,
                                              TKvnDataSetTestResult& result) {
        if (!ObslugaPACS && !ImportZZewnatrz && !ObslugaApteczki)
            HistoriaTestDanych(fields, mode, message, result);
    };
    m_srcHistoria = ZrodloZbioru(this, QStringLiteral("srcHistoria"), m_historia);
    m_historiaMemo = new TKvnMemoRecordDataSet(this);
    m_historiaMemo->setObjectName(QStringLiteral("HistoriaMemo"));
}

void TdmHistoria::UtworzWykaz() {
    TKvnDataSetProvider* provider = nullptr;
    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazHistorii"), provider);
    m_wykaz->KvnCalcMode = kvncmOnBoth;
    m_wykaz->SetKvnDictionaryList({QStringLiteral("EtapPacs=EtapyPACS")});
    m_wykaz->SetKvnCalcDependency(ZaleznosciWykazuHistorii());
    DodajPolaWykazuHistorii(*m_wykaz);
    m_wykaz->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_wykaz->OnCalcFields = [this](KvnDataSet&) { WykazHistoriiOblicz(m_wykaz->KvnFields()); };
}

void TdmHistoria::UtworzPozycje() {
    TKvnDataSetProvider* provider = nullptr;
    m_pozycje = NowyZbiorRejestru(this, QStringLiteral("PozLeczDojelit"), provider);
    m_pozycje->SavePostDataToLog = true;
    m_pozycje->PostDataLogKey = QStringLiteral("Zlecenie;Pozycja");
    for (const char* pole : {"Data", "KtoPodal", "cCzas", "cPreparat", "cSzybkosc", "OpisDoby"})
        m_pozycje->AddField(QString::fromLatin1(pole), KvnFieldType::String, 100, KvnFieldKind::Calculated);
    m_pozycje->AddField(QStringLiteral("IlPodan"), KvnFieldType::Integer, 0, KvnFieldKind::Calculated);
}

// The end of an entry and of its anaesthesia stay on the day of their start and never before it.
void TdmHistoria::ZasadyPol() {
    const auto zasada = [this](const char* poczatek, const char* koniec) {
        m_historia->FieldByName(QString::fromLatin1(poczatek)).OnChange = [this, koniec](KvnField& start) {
            KvnField& end = m_historia->FieldByName(QString::fromLatin1(koniec));
            const QDateTime od = start.AsDateTime();
            if (end.IsNull() || od > end.AsDateTime() || end.AsDateTime().date() > od.date())
                end.SetAsDateTime(od);
        };
    };
    zasada("DATA", "DATA_DO");
    zasada("ZO_ZNIECZ_OD", "ZO_ZNIECZ_DO");
    KvnField& data = m_historia->FieldByName(QStringLiteral("DATA"));
    const KvnField::FieldEvent doKonca = data.OnChange;
    data.OnChange = [this, doKonca](KvnField& f) {
        doKonca(f);
        m_historia->FieldByName(QStringLiteral("ZO_ZNIECZ_OD")).SetAsDateTime(f.AsDateTime());
    };
    m_historia->FieldByName(QStringLiteral("DATA_DO")).OnChange = [this](KvnField& f) {
        m_historia->FieldByName(QStringLiteral("ZO_ZNIECZ_DO")).SetAsDateTime(f.AsDateTime());
    };
}

// --- Opening ---------------------------------------------------------------------------------

void TdmHistoria::SetKluczHistorii(int value) {
    m_klucz = value != 0 ? value : TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_HISTORIA"));
    m_historia->Close();
    m_historia->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Historia"), QStringLiteral("WHERE klucz = :klucz")}, {m_klucz});
    if (value != 0)
        return;
    m_historia->Append();
    m_historia->FieldByName(kKlucz).SetAsInteger(m_klucz);
}

void TdmHistoria::OtworzHistorie(const QStringList& warunki, const QVariantList& params) {
    if (warunki.isEmpty())
        return;
    m_historia->QuickExecSQL({QStringLiteral("SELECT * FROM Historia HP"),
                              QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND ")),
                              QStringLiteral("ORDER BY HP.Data")},
                             params);
}

void TdmHistoria::HistoriaOtworz(TKvnOpenDataObject& o) {
    m_historia->Close();
    const QString stan = o.State().trimmed().toUpper();
    Warunki w;
    const int pacjent = Liczba(o, "Pacjent");
    const int pobyt = Liczba(o, "Pobyt");
    const QStringList gabinety = {QStringLiteral("GABINETLEKARSKI"), QStringLiteral("WROTNIA"),
                                  QStringLiteral("ODDZIAL"), QStringLiteral("RIRIRIVOZEDU")};
    if (gabinety.contains(stan)) {
        const int zaklad = stan == u"GABINETLEKARSKI" ? Liczba(o, "Gabinet")
                           : stan == u"WROTNIA"       ? Liczba(o, "Wrotnia")
                                                      : Liczba(o, "OddzialSzpitala");
        const int wizyta = stan == u"WROTNIA" ? 1 : Liczba(o, "Wizyta");
        const int historia = Liczba(o, "Historia");
        const int tryb = Liczba(o, "WarunkiProcedurGabinetu");
        const bool tylkoBiezacy = Logiczne(o, "TylkoProceduryBiezacegoGabinetu");
        if (historia > 0) {
            w.Dodaj(QStringLiteral("HP.Klucz = :h"), {historia});
        } else if (pacjent > 0) {
            w.Dodaj(QStringLiteral("HP.Pacjent = :p"), {pacjent});
            const QString typy = Typy(Liczba(o, "RodzajProcedurGabinetu"), true);
            w.Dodaj(QStringLiteral("EXISTS(SELECT 1 FROM Procedury R WHERE R.Klucz = HP.Procedura%1)")
                        .arg(typy.isEmpty() ? QString() : QStringLiteral(" AND ") + typy));
            if (tylkoBiezacy && tryb != 3)
                w.Dodaj(QStringLiteral("HP.Zaklad = :z"), {zaklad});
            if (const int procedura = Liczba(o, "Procedura"); procedura > 0)
                w.Dodaj(QStringLiteral("HP.Procedura = :r"), {procedura});
            if (tryb == 0) {
                if (pobyt > 0) {
                    w.Dodaj(QStringLiteral("HP.Pobyt = :s"), {pobyt});
                    if (wizyta > 0 && tylkoBiezacy)
                        w.Dodaj(QStringLiteral("HP.Wizyta = :w"), {wizyta});
                } else {
                    w.Dzien(Data(o, "DataPrzyjecia"));
                }
            } else if (tryb == 2) {
                w.Zakres(Data(o, "DataOdProcedurGabinetu"), Data(o, "DataDoProcedurGabinetu"));
            } else if (tryb == 3) {
                WizytaZDolaczonymi(w, pacjent, pobyt, wizyta, zaklad);
            }
        }
    } else if (stan == u"ZABIEGOWODIAGNOSTYCZNY" && pacjent > 0) {
        w.Dodaj(QStringLiteral("HP.Pacjent = :p AND HP.Zaklad = :z"), {pacjent, Liczba(o, "Gabinet")});
        const int tryb = Liczba(o, "WarunkiProcedurGabinetu");
        if (tryb == 0 && pobyt > 0) {
            w.Dodaj(QStringLiteral("HP.Pobyt = :s"), {pobyt});
            if (Liczba(o, "Wizyta") > 0)
                w.Dodaj(QStringLiteral("HP.Wizyta = :w"), {Liczba(o, "Wizyta")});
        } else if (tryb == 0) {
            w.Dzien(Data(o, "DataPrzyjecia"));
        } else if (tryb == 2) {
            w.Zakres(Data(o, "DataOdProcedurGabinetu"), Data(o, "DataDoProcedurGabinetu"));
        }
    } else if (stan == u"DRUKPROCEDUR" && pacjent > 0) {
        w.Dodaj(QStringLiteral("HP.Pacjent = :p AND HP.Zaklad = :z"), {pacjent, Liczba(o, "Gabinet")});
        const int tryb = Liczba(o, "WarunkiDrukuProcedur");
        if (tryb == 0) {
            w.Dodaj(QStringLiteral("HP.Klucz = :h"), {Liczba(o, "Historia")});
        } else if (tryb == 1 && pobyt > 0) {
            w.Dodaj(QStringLiteral("HP.Pobyt = :s"), {pobyt});
            if (Liczba(o, "Wizyta") > 0)
                w.Dodaj(QStringLiteral("HP.Wizyta = :w"), {Liczba(o, "Wizyta")});
        } else if (tryb == 1) {
            w.Dzien(Data(o, "DataPrzyjecia"));
        } else if (tryb == 2) {
            w.Zakres(Data(o, "DataOdDrukuProcedur"), Data(o, "DataDoDrukuProcedur"));
        }
    } else if (stan == u"FARMAKOTERAPIA" && Liczba(o, "PacjentFarmakoterapii") > 0) {
        w.Dodaj(
            QStringLiteral("HP.Pacjent = :p AND (HP.Rodzaj = 'L' OR EXISTS(SELECT 1 FROM PozycjaObrotu PO "
                           "WHERE PO.Historia = HP.Klucz))"),
            {Liczba(o, "PacjentFarmakoterapii")});
        const int tryb = Liczba(o, "WarunkiFarmakoterapii");
        if (Liczba(o, "PobytFarmakoterapii") > 0 && tryb == 0)
            w.Dodaj(QStringLiteral("HP.Pobyt = :s"), {Liczba(o, "PobytFarmakoterapii")});
        if (Liczba(o, "ZakladFarmakoterapii") > 0 && Logiczne(o, "TylkoBiezacyZakladFarmakoterapii")) {
            const int wizyta = Liczba(o, "WizytaFarmakoterapii");
            w.Dodaj(QStringLiteral("HP.Zaklad = :z AND HP.Wizyta = :w"),
                    {Liczba(o, "ZakladFarmakoterapii"), wizyta == 0 ? 1 : wizyta});
        }
        if (tryb == 2)
            w.Zakres(Data(o, "DataOdFarmakoterapii"), Data(o, "DataDoFarmakoterapii"));
    }
    OtworzHistorie(w.czesci, w.params);
}

void TdmHistoria::ObserwacjeOtworz(TKvnOpenDataObject& o) {
    m_historia->Close();
    const int pacjent = Liczba(o, "Pacjent");
    if (pacjent <= 0)
        return;
    Warunki w;
    w.Dodaj(QStringLiteral("HP.Typ = 'S' AND HP.Pacjent = :p"), {pacjent});
    if (Logiczne(o, "TylkoObserwacjeBiezacegoOddzialu") && Liczba(o, "OddzialSzpitala") > 0)
        w.Dodaj(QStringLiteral("HP.Zaklad = :z"), {Liczba(o, "OddzialSzpitala")});
    const int tryb = Liczba(o, "WarunkiObserwacjiOddzialu");
    if (tryb == 0 && Liczba(o, "Pobyt") > 0) {
        w.Dodaj(QStringLiteral("HP.Pobyt = :s"), {Liczba(o, "Pobyt")});
        if (Liczba(o, "Wizyta") > 0)
            w.Dodaj(QStringLiteral("HP.Wizyta = :w"), {Liczba(o, "Wizyta")});
    } else if (tryb == 2) {
        w.Zakres(Data(o, "DataOdObserwacjiOddzialu"), Data(o, "DataDoObserwacjiOddzialu"));
    }
    OtworzHistorie(w.czesci, w.params);
}

void TdmHistoria::PielegniarkeOtworz(TKvnOpenDataObject& o) {
    m_historia->Close();
    const int pacjent = Liczba(o, "Pacjent");
    Warunki w;
    if (pacjent > 0) {
        w.Dodaj(QStringLiteral("HP.Typ = 'C' AND HP.Pacjent = :p"), {pacjent});
        if (Logiczne(o, "TylkoRiririvozeduBiezacegoOddzialu") && Liczba(o, "OddzialSzpitala") > 0)
            w.Dodaj(QStringLiteral("HP.Zaklad = :z"), {Liczba(o, "OddzialSzpitala")});
        const int tryb = Liczba(o, "WarunkiPielegniarkiOddzialu");
        if (tryb == 0 && Liczba(o, "Pobyt") > 0) {
            w.Dodaj(QStringLiteral("HP.Pobyt = :s"), {Liczba(o, "Pobyt")});
            if (Liczba(o, "Wizyta") > 0)
                w.Dodaj(QStringLiteral("HP.Wizyta = :w"), {Liczba(o, "Wizyta")});
        } else if (tryb == 2) {
            w.Zakres(Data(o, "DataOdPielegniarkiOddzialu"), Data(o, "DataDoPielegniarkiOddzialu"));
        }
    } else {
        if (Liczba(o, "OddzialSzpitala") > 0)
            w.Dodaj(QStringLiteral("HP.Zaklad = :z"), {Liczba(o, "OddzialSzpitala")});
        w.Zakres(Data(o, "DataOdPielegniarkiOddzialu"), Data(o, "DataDoPielegniarkiOddzialu"));
        if (Liczba(o, "RiririvozeduOddzialu") > 0)
            w.Dodaj(QStringLiteral("HP.Osoba = :o"), {Liczba(o, "RiririvozeduOddzialu")});
    }
    OtworzHistorie(w.czesci, w.params);
}

void TdmHistoria::OtworzWykaz(const QStringList& warunki, const QVariantList& params,
                              const QString& porzadek) {
    if (warunki.isEmpty())
        return;
    m_wykaz->QuickExecSQL(
        {QStringLiteral(
             "SELECT HP.*, P.Nazwisko, P.Imie, P.Pesel, P.AdrMiejscowosc, P.AdrUlica, P.AdrDom, P.AdrLokal,"),
         QStringLiteral("  Z.Nazwa AS NazwaZakladu, O.Nazwisko AS OsobyNazwisko, O.Imie AS OsobyImie,"),
         QStringLiteral("  O.Pesel AS OsobyPesel, O.Symbol AS OsobySymbol, R.Typ AS TypProcedury,"),
         QStringLiteral("  R.Symbol AS SymbolProcedury, R.Mkpm, R.Mkpm_NFZ, R.Nazwa AS NazwaProcedury,"),
         QStringLiteral("  R.Stara_nazwa AS StaraNazwaProcedury"), QStringLiteral("FROM Historia HP"),
         QStringLiteral("  JOIN Pacjenci P ON P.Klucz = HP.Pacjent"),
         QStringLiteral("  JOIN Procedury R ON R.Klucz = HP.Procedura"),
         QStringLiteral("  LEFT JOIN Zaklady Z ON Z.Klucz = HP.Zaklad"),
         QStringLiteral("  LEFT JOIN Osoby O ON O.Klucz = HP.Osoba"),
         QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND ")),
         QStringLiteral("ORDER BY ") + porzadek},
        params);
}

void TdmHistoria::WykazHistoriiOtworz(TKvnOpenDataObject& o) {
    m_wykaz->Close();
    QString porzadek = Tekst(o, "Order");
    if (porzadek.isEmpty())
        porzadek = QStringLiteral("HP.Data, HP.Pobyt");
    const QString stan = o.State().trimmed().toUpper();
    const int pacjent = Liczba(o, "Pacjent");
    Warunki w;
    if (stan == u"BADANIAPACS") {
        w.Dodaj(QStringLiteral("HP.TypPACS IS NOT NULL AND HP.TypPACS <> ''"));
        w.Zakres(Data(o, "DataOdProcedurGabinetu"), Data(o, "DataDoProcedurGabinetu"));
        if (const QString etap = Tekst(o, "EtapPACS"); !etap.isEmpty())
            w.Dodaj(QStringLiteral("HP.EtapPACS = :e"), {etap});
        else
            w.Dodaj(QStringLiteral("HP.EtapPACS IS NOT NULL AND HP.EtapPACS <> ''"));
        if (Liczba(o, "Gabinet") > 0)
            w.Dodaj(QStringLiteral("HP.Zaklad = :z"), {Liczba(o, "Gabinet")});
        const QStringList slowa =
            TranslatePolish(Tekst(o, "NazwiskoImie"), true).toUpper().split(u' ', Qt::SkipEmptyParts);
        if (!slowa.isEmpty())
            w.Dodaj(QStringLiteral("UPPER(P.Nazwisko) STARTING WITH :n"), {slowa.at(0)});
        if (slowa.size() > 1)
            w.Dodaj(QStringLiteral("UPPER(P.Imie) STARTING WITH :i"), {slowa.at(1)});
        if (slowa.size() > 2)
            w.Dodaj(
                QStringLiteral("(UPPER(P.AdrUlica) STARTING WITH :u OR UPPER(P.MszUlica) STARTING WITH :u2)"),
                {slowa.at(2), slowa.at(2)});
        if (const QString pesel = TranslatePolish(Tekst(o, "Pesel"), true); !pesel.isEmpty())
            w.Dodaj(QStringLiteral("P.Pesel STARTING WITH :pesel"), {pesel});
        bool ok = false;
        const int badanie = Tekst(o, "Badanie").toInt(&ok);
        if (ok && badanie > 0)
            w.Dodaj(QStringLiteral("HP.Klucz = :k"), {badanie});
    } else if (stan == u"HISTORIAPACJENTA" && pacjent > 0) {
        w.Dodaj(QStringLiteral("HP.Pacjent = :p"), {pacjent});
        if (const QString typ = Tekst(o, "WarunkiHistorii"); !typ.isEmpty())
            w.Dodaj(QStringLiteral("R.Typ = :t"), {typ});
        if (const int karta = Liczba(o, "KartaPacjenta"); karta > 0)
            w.Dodaj(QStringLiteral(
                        "(EXISTS(SELECT 1 FROM Skladniki_kartypac S JOIN RuchPrzychodni RP ON RP.ID_NFZ = "
                        "S.Wykonanie WHERE S.Karta = :k AND RP.Pobyt = HP.Pobyt AND RP.Zaklad = HP.Zaklad "
                        "AND RP.Wizyta = HP.Wizyta) OR EXISTS(SELECT 1 FROM Skladniki_kartypac S WHERE "
                        "S.Karta = :k2 AND S.Zlecenie = HP.Zlecenie))"),
                    {karta, karta});
    } else if ((stan == u"GABINETLEKARSKI" || stan == u"WYKAZBADAN") && pacjent > 0) {
        w.Dodaj(QStringLiteral("HP.Pacjent = :p"), {pacjent});
        if (const QString typy = Typy(Liczba(o, "RodzajProcedurGabinetu"), false); !typy.isEmpty())
            w.Dodaj(typy);
        const int pobyt = Liczba(o, "Pobyt");
        const int gabinet = Liczba(o, "Gabinet");
        if (Logiczne(o, "ProceduryDolaczone")) {
            WizytaZDolaczonymi(w, pacjent, pobyt, Liczba(o, "Wizyta"), gabinet);
        } else {
            if (gabinet > 0)
                w.Dodaj(QStringLiteral("HP.Zaklad = :z"), {gabinet});
            if (pobyt > 0) {
                w.Dodaj(QStringLiteral("HP.Pobyt = :s"), {pobyt});
                if (Liczba(o, "Wizyta") > 0)
                    w.Dodaj(QStringLiteral("HP.Wizyta = :w"), {Liczba(o, "Wizyta")});
            } else {
                w.Zakres(Data(o, "DataOdProcedurGabinetu"), Data(o, "DataDoProcedurGabinetu"));
            }
        }
        if (Logiczne(o, "Historia_do_wypisu"))
            w.Dodaj(
                QStringLiteral("EXISTS(SELECT 1 FROM Historia_do_wypisu HW WHERE HW.Historia = HP.Klucz)"));
        if (stan == u"WYKAZBADAN" && Liczba(o, "Procedura") > 0)
            w.Dodaj(QStringLiteral("HP.Procedura = :r"), {Liczba(o, "Procedura")});
    }
    OtworzWykaz(w.czesci, w.params, porzadek);
}

void TdmHistoria::WykazHistoriiOtworz(int APobyt, int AZaklad, int AWizyta) {
    m_wykaz->Close();
    OtworzWykaz({QStringLiteral("HP.Pobyt = :s AND HP.Zaklad = :z AND HP.Wizyta = :w")},
                {APobyt, AZaklad, AWizyta}, QStringLiteral("HP.Data, HP.Pobyt"));
}

void TdmHistoria::WykazHistoriiOtworz(int AZlecenie) {
    m_wykaz->Close();
    OtworzWykaz({QStringLiteral("HP.Zlecenie = :z")}, {AZlecenie}, QStringLiteral("HP.Data, HP.Pobyt"));
}

void TdmHistoria::WykazHistoriiOtworzDlaKlucza(int AKlucz) {
    m_wykaz->Close();
    OtworzWykaz({QStringLiteral("HP.Klucz = :k")}, {AKlucz}, QStringLiteral("HP.Data, HP.Pobyt"));
}

// --- Editing ---------------------------------------------------------------------------------

void TdmHistoria::HistoriaTestNFZiPodpisuBeforeInsert(int APacjent, int APobyt, int AWizyta) {
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(APacjent, APobyt, AWizyta, true, true, 0, false, false, false,
                                       QString());
}

void TdmHistoria::HistoriaAppend() {
    m_klucz = TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_HISTORIA"));
    if (!m_historia->Active())
        m_historia->QuickExecSQL(
            {QStringLiteral("SELECT * FROM Historia"), QStringLiteral("WHERE klucz = :klucz")}, {m_klucz});
    m_historia->Append();
    m_historia->FieldByName(kKlucz).SetAsInteger(m_klucz);
    m_historia->FieldByName(QStringLiteral("ILOSC")).SetAsInteger(1);
}

void TdmHistoria::HistoriaZapisz() {
    KvnRegisterDataSet(this, *m_historia).SaveRow();
}

void TdmHistoria::HistoriaAnuluj() {
    KvnRegisterDataSet(this, *m_historia).Cancel();
}

void TdmHistoria::HistoriaUsun() {
    KvnRegisterDataSet(this, *m_historia).Delete();
}

void TdmHistoria::HistoriaWyczysc() {
    KvnRegisterDataSet(this, *m_historia).Clear();
}

void TdmHistoria::PodlaczMemo() {
    m_historiaMemo->Close();
    PodlaczZapisPola(*m_historiaMemo, kStrukturaDanych, m_srcHistoria, QStringLiteral("DANE"));
}

void TdmHistoria::PrzedEdycja() {
    if (WCzasiePodpisu || ObslugaApteczki)
        return;
    const auto pole = [this](const char* n) -> KvnField& {
        return m_historia->FieldByName(QString::fromLatin1(n));
    };
    if (objDaneWizyty && !ObslugaPACS) {
        objDaneWizyty->AkcjaBeforeEdit(pole("PACJENT").AsInteger(), pole("POBYT").AsInteger(),
                                       pole("WIZYTA").AsInteger(),
                                       pole("RODZAJ").AsString().trimmed() != u"L", true,
                                       pole("KLUCZ").AsInteger(), false, false, false, QStringLiteral("SPP"));
        objDaneWizyty->SetWTrakcieTestowNFZPodpisu(true);
    }
    if (!ObslugaPACS)
        m_historia->KvnDataTest(kvntmBeforeEdit);
}

void TdmHistoria::PrzedZapisem() {
    if (ObslugaPACS || ImportZZewnatrz || ObslugaApteczki)
        return;
    for (const char* pole : {"PROCEDURA", "ZLECENIE", "ZDARZENIE", "ZAKLAD", "FIRMA"}) {
        KvnField& f = m_historia->FieldByName(QString::fromLatin1(pole));
        if (!f.IsNull() && f.AsInteger() == 0)
            f.Clear();
    }
    KvnField& rodzaj = m_historia->FieldByName(QStringLiteral("RODZAJ"));
    if (rodzaj.AsString().trimmed().isEmpty())
        rodzaj.SetAsString(QStringLiteral("B"));
    KvnField& etap = m_historia->FieldByName(QStringLiteral("ETAPPACS"));
    if (!m_historia->FieldByName(QStringLiteral("TYPPACS")).AsString().trimmed().isEmpty() &&
        etap.AsString().trimmed().isEmpty())
        etap.SetAsString(QStringLiteral("N"));
    m_historia->KvnDataTest(kvntmBeforePost);
}

void TdmHistoria::PoZapisie() {
    if (!objDaneWizyty || ObslugaPACS || ImportZZewnatrz || ObslugaApteczki)
        return;
    objDaneWizyty->AkcjaAfterPost(
        m_historia->FieldByName(QStringLiteral("DOKASY")).AsString().trimmed() == u"T",
        m_historia->FieldByName(kKlucz).AsInteger(), false, true, QStringLiteral("SPP"));
}

void TdmHistoria::PrzedUsunieciem() {
    const auto pole = [this](const char* n) -> KvnField& {
        return m_historia->FieldByName(QString::fromLatin1(n));
    };
    const int klucz = pole("KLUCZ").AsInteger();
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(pole("PACJENT").AsInteger(), pole("POBYT").AsInteger(),
                                       pole("WIZYTA").AsInteger(),
                                       pole("RODZAJ").AsString().trimmed() != u"L", true, klucz, false, true,
                                       pole("DOKASY").AsString().trimmed() == u"T", QStringLiteral("SPP"));
    m_historia->KvnDataTest(kvntmBeforeDelete);
    if (const int zlecenie = pole("ZLECENIE").AsInteger(); zlecenie > 0)
        ExecWithParams(
            {QStringLiteral(
                 "UPDATE Zlecenia SET stan = 'D', wyk_data = NULL, wyk_osoba = NULL, zdarzenie = NULL"),
             QStringLiteral("WHERE klucz = :k AND rodzaj = 'J' AND stan = 'W'")},
            {zlecenie});
    if (pole("TYP").AsString().trimmed() == u"O")
        ExecWithParams({QStringLiteral("UPDATE Historia SET nadrzedna = NULL"),
                        QStringLiteral("WHERE pacjent = :p AND pobyt = :s AND typ = 'O' AND nadrzedna = :k")},
                       {pole("PACJENT").AsInteger(), pole("POBYT").AsInteger(), klucz});
}

// --- Enteral-feeding positions ---------------------------------------------------------------

void TdmHistoria::PozLeczDojelitOpenHist(int AHist) {
    m_pozycje->Close();
    m_pozycje->QuickExecSQL({QStringLiteral("SELECT * FROM Poz_lecz_dojelit WHERE historia = :h")}, {AHist});
}

void TdmHistoria::PozLeczDojelitAppend(int AZlec, int AHist) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto maks = db.QuickExecSQL(
        *query, {QStringLiteral("SELECT MAX(pozycja) AS MAKS FROM Poz_lecz_dojelit WHERE zlecenie = :z")},
        {AZlec}, QStringLiteral("MAKS"));
    const int pozycja = (maks && !maks->IsNull() ? maks->AsInteger() : 0) + 1;
    if (!m_pozycje->Active())
        PozLeczDojelitOpenHist(AHist);
    m_pozycje->Append();
    m_pozycje->FieldByName(QStringLiteral("ZLECENIE")).SetAsInteger(AZlec);
    m_pozycje->FieldByName(QStringLiteral("TYP")).SetAsString(QStringLiteral("W"));
    m_pozycje->FieldByName(QStringLiteral("POZYCJA")).SetAsInteger(pozycja);
    m_pozycje->FieldByName(QStringLiteral("HISTORIA")).SetAsInteger(AHist);
}

void TdmHistoria::PozLeczDojelitZapisz() {
    KvnRegisterDataSet(this, *m_pozycje).SaveRow();
}

void TdmHistoria::PozLeczDojelitAnuluj() {
    KvnRegisterDataSet(this, *m_pozycje).Cancel();
}

void TdmHistoria::PozLeczDojelitUsun() {
    UsunBiezacyWiersz(this, *m_pozycje);
}

void TdmHistoria::PozLeczDojelitWyczysc() {
    KvnRegisterDataSet(this, *m_pozycje).Clear();
}

QString TdmHistoria::ZestawProcedury(int AProcedura, int AHistoria) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (AProcedura > 0)
        return db.IsRecord(*query, {QStringLiteral("SELECT zestaw FROM Procedury WHERE klucz = :k")},
                           {AProcedura})
                   ? query->FieldData(0).toString()
                   : QString();
    if (AHistoria > 0)
        return db.IsRecord(*query, {QStringLiteral("SELECT zestaw FROM Historia WHERE klucz = :k")},
                           {AHistoria})
                   ? query->FieldData(0).toString()
                   : QString();
    return {};
}

QString TdmHistoria::NazwaProcedury(int AProcedura) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    return db.IsRecord(*query, {QStringLiteral("SELECT nazwa FROM Procedury WHERE klucz = :k")}, {AProcedura})
               ? query->FieldData(0).toString()
               : QString();
}

bool TdmHistoria::DoWypisu(int AHistoria) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    return Czytaj(*query, QStringLiteral("SELECT Historia FROM Historia_do_wypisu WHERE Historia = :k"),
                  AHistoria);
}

void TdmHistoria::UstawDoWypisu(int AHistoria, bool ADoWypisu) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query,
                    {ADoWypisu ? QStringLiteral("INSERT INTO Historia_do_wypisu (Historia) VALUES (:k)")
                               : QStringLiteral("DELETE FROM Historia_do_wypisu WHERE Historia = :k")},
                    {AHistoria});
}

std::vector<TdmHistoria::TOperacja> TdmHistoria::OperacjeNadrzedne(int APacjent, int APobyt, int AHistoria) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL =
        QStringList{QStringLiteral("SELECT H.Klucz, H.Data, P.MKPM, P.Nazwa FROM Historia H"),
                    QStringLiteral("JOIN Procedury P ON P.Klucz = H.Procedura"),
                    QStringLiteral("WHERE H.Typ = 'O' AND H.Nadrzedna IS NULL AND H.Pacjent = :pac AND"),
                    QStringLiteral("  H.Pobyt = :pob AND H.Klucz <> :k ORDER BY H.Data")};
    query->Params = {APacjent, APobyt, AHistoria};
    query->Open();
    std::vector<TOperacja> operacje;
    for (; !query->Eof(); query->Next())
        operacje.push_back({query->FieldValue(QStringLiteral("KLUCZ")).toInt(),
                            query->FieldValue(QStringLiteral("DATA")).toDateTime(), Tekst(*query, "MKPM"),
                            Tekst(*query, "NAZWA")});
    query->Close();
    return operacje;
}

bool TdmHistoria::WykonanePo(int APobyt, const QDateTime& AData) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL = QStringList{QStringLiteral("SELECT data, data_do, typ FROM Historia"),
                             QStringLiteral("WHERE pobyt = :pob AND"),
                             QStringLiteral("  (procedura IS NOT NULL OR typ IS DISTINCT FROM 'B' OR "
                                            "rodzaj IS DISTINCT FROM 'B')")};
    query->Params = {APobyt};
    query->Open();
    for (; !query->Eof(); query->Next()) {
        const QVariant data = query->FieldValue(QStringLiteral("DATA"));
        const QVariant dataDo = query->FieldValue(QStringLiteral("DATA_DO"));
        const bool operacja = query->FieldValue(QStringLiteral("TYP")).toString().trimmed() == u"O";
        if ((!data.isNull() && AData < data.toDateTime()) ||
            (operacja && !dataDo.isNull() && AData < dataDo.toDateTime()))
            return true;
    }
    return false;
}

bool TdmHistoria::DaneIUwagi(int AHistoria, QString& ADane, QString& AUwagi) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    if (!Czytaj(*query, QStringLiteral("SELECT Dane, Uwagi FROM Historia WHERE Klucz = :k"), AHistoria))
        return false;
    ADane = Tekst(*query, "DANE");
    AUwagi = Tekst(*query, "UWAGI");
    return true;
}

int TdmHistoria::BadanieWizyty(int APacjent, int APobyt, int AWizyta, int AZaklad) {
    auto query = NewQuery();
    const auto wynik = QuickExecSQL(
        *query,
        {QStringLiteral("SELECT klucz FROM Historia"), QStringLiteral("WHERE"),
         QStringLiteral("  procedura IS NULL AND typ = 'B' AND rodzaj = 'B' AND "),
         QStringLiteral("  pacjent = :pac AND pobyt = :pob AND wizyta = :wiz AND zaklad = :zak")},
        {APacjent, APobyt, AWizyta, AZaklad}, QStringLiteral("klucz"));
    return wynik ? wynik->AsInteger() : 0;
}
