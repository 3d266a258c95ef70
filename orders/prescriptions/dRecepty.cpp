#include "orders/prescriptions/dRecepty.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnNumerator.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "orders/prescriptions/dReceptyUnit.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/os/KvnClock.h"
#include "registers/visit/oDaneWizyty.h"

#include <QScopeGuard>
#include <QThread>
#include <algorithm>

namespace {

// A draw that meets another workstation's unfinished draw of the same pool tries again this often.
constexpr int kProbyPobrania = 20;
// The numbering series of the pools' LP.
const QString kSeriaPul = QStringLiteral("NUMERYRECEPT");

const QString kBladPobrania =
    QStringLiteral("Błąd przy pobraniu wolnego numeru recepty\n\rproszę spróbować ponownie");

KvnField& F(KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

std::unique_ptr<TKvnSqlQuery> Zapytanie(const QStringList& sql, const QVariantList& params) {
    auto query = NewQuery();
    query->SQL = sql;
    query->Params = params;
    return query;
}

// A day as whole dates: its midnight and the next day's.
QVariant Dzien(const QDateTime& value, int plus = 0) {
    return QDateTime(value.date().addDays(plus), QTime(0, 0));
}

struct Pula {
    int lp = 0;
    double wolny = 0;
    double koniec = 0;
    QString poczatek;
    QString kasa;
};

QList<Pula> PuleLekarza(int lekarz, int zaklad, const QString& typ) {
    const QString warunekTypu = typ == u"9"
                                    ? QStringLiteral("  AND TypRecepty = '9'")
                                    : QStringLiteral("  AND (TypRecepty = '8' OR TypRecepty IS NULL)");
    const QStringList poczatek = {QStringLiteral("SELECT * FROM NumeryRecept"), QStringLiteral("WHERE"),
                                  QStringLiteral("  Nr_wolny <= Nr_end AND ")};
    const QString koniec = QStringLiteral("ORDER BY lekarz, data, nr_start");
    const auto czytaj = [&](const QString& warunek, const QVariantList& params) {
        auto q = Zapytanie(poczatek + QStringList{warunek, warunekTypu, koniec}, params);
        q->Open();
        QList<Pula> pule;
        for (; !q->Eof(); q->Next()) {
            Pula p;
            p.lp = q->FieldByName(QStringLiteral("LP")).AsInteger();
            p.wolny = q->FieldByName(QStringLiteral("NR_WOLNY")).AsFloat();
            p.koniec = q->FieldByName(QStringLiteral("NR_END")).AsFloat();
            p.poczatek = q->FieldByName(QStringLiteral("POCZATEK")).AsString().trimmed();
            p.kasa = q->FieldByName(QStringLiteral("KASACHORYCH")).AsString().trimmed();
            pule << p;
        }
        return pule;
    };
    QList<Pula> pule;
    if (zaklad > 0)
        pule = czytaj(QStringLiteral("  Lekarz = :lekarz AND zaklad = :zaklad"), {lekarz, zaklad});
    if (pule.isEmpty())
        pule = czytaj(QStringLiteral("  Lekarz = :lekarz AND zaklad IS NULL"), {lekarz});
    return pule;
}

} // namespace

TdmRecepty::TdmRecepty(QObject* owner) : QObject(owner) {
    UtworzNumery();
    UtworzNaglowek();
    UtworzRecepty();
    TKvnDataSetProvider* provider = nullptr;
    m_naglowekZRecepta = NowyZbiorRejestru(this, QStringLiteral("NaglowekZRecepta"), provider);
    m_naglowekZRecepta->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_puste = NowyZbiorRejestru(this, QStringLiteral("PusteRecepty"), provider);
    m_puste->KvnCalcMode = kvncmOnBoth;
    DodajPolaPustychRecept(*m_puste);
    m_puste->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_puste->OnCalcFields = [this](KvnDataSet&) { PusteReceptyOblicz(m_puste->KvnFields()); };
}

TdmRecepty::~TdmRecepty() = default;

void TdmRecepty::UtworzNumery() {
    TKvnDataSetProvider* provider = nullptr;
    m_numery = NowyZbiorRejestru(this, QStringLiteral("NumeryRecept"), provider);
    m_numery->KvnCalcMode = kvncmOnBoth;
    m_numery->SetKvnCalcDependency(ZaleznosciNumerowRecept());
    DodajPolaNumerowRecept(*m_numery);
    m_numery->AfterOpen = [this](KvnDataSet& d) {
        UstawFormatDaty(d);
        for (const char* pole : {"NR_START", "NR_END", "NR_WOLNY"})
            F(d, pole).SetDisplayFormat(QStringLiteral("0"));
        F(d, "NR_START").OnChange = [this](KvnField& start) {
            if (Edytowany(*m_numery))
                F(*m_numery, "NR_WOLNY").SetAsFloat(start.AsFloat());
        };
        if (KvnField* zapisane = d.FindField(QString::fromLatin1(kKolumnaWykorzystania)))
            zapisane->SetVisible(false);
        if (m_numeryDoEdycji)
            m_numery->SetIndexFieldNames(QStringLiteral("OsobyNazwImie;Data;Nr_start"));
    };
    m_numery->OnNewRecord = [this](KvnDataSet& d) {
        F(d, "LEKARZ").SetAsInteger(0);
        F(d, "DATA").SetAsDateTime(QDateTime(KvnClock::Instance().Now().date(), QTime(0, 0)));
        F(d, "KASACHORYCH").SetAsString(KasaDomyslna());
        for (const char* pole : {"NR_START", "NR_END", "NR_WOLNY"})
            F(d, pole).SetAsFloat(0);
        F(d, "POCZATEK").SetAsString(QStringLiteral("02"));
    };
    m_numery->BeforePost = [this](KvnDataSet& d) {
        if (d.State() != KvnDataSetState::Insert)
            return;
        if (m_nadanyLp <= 0 || LiczbaJesliJest(d, "LP") != m_nadanyLp)
            NumeryReceptNadajLp();
        m_nadanyLp = 0;
    };
    m_zapytaniaPul = std::make_unique<ZapytaniaPul>();
    m_numery->OnCalcFields = [this](KvnDataSet&) {
        NumeryReceptOblicz(m_numery->KvnFields(), *m_zapytaniaPul);
    };
}

void TdmRecepty::UtworzNaglowek() {
    TKvnDataSetProvider* provider = nullptr;
    m_naglowek = NowyZbiorRejestru(this, QStringLiteral("NaglowekRecepty"), provider);
    m_naglowek->KvnCalcMode = kvncmOnBoth;
    m_naglowek->SetKvnCalcDependency(ZaleznosciNaglowkaRecepty());
    DodajPolaNaglowkaRecepty(*m_naglowek);
    m_naglowek->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_naglowek->BeforeEdit = [this](KvnDataSet&) { PrzedZmianaNaglowka(false); };
    m_naglowek->BeforeDelete = [this](KvnDataSet&) { PrzedZmianaNaglowka(true); };
    m_naglowek->BeforePost = [this](KvnDataSet&) { PrzedZapisemNaglowka(); };
    m_naglowek->AfterPost = [this](KvnDataSet&) { PoZapisie(); };
    m_naglowek->AfterScroll = [this](KvnDataSet&) {
        if (m_synchro == u"N")
            SynchronizujTeraz();
    };
    m_naglowek->OnCalcFields = [this](KvnDataSet&) { NaglowekReceptyOblicz(m_naglowek->KvnFields()); };
}

void TdmRecepty::UtworzRecepty() {
    TKvnDataSetProvider* provider = nullptr;
    m_recepty = NowyZbiorRejestru(this, QStringLiteral("Recepty"), provider);
    m_recepty->KvnCalcMode = kvncmOnBoth;
    m_recepty->SetKvnCalcDependency(ZaleznosciRecept());
    DodajPolaRecept(*m_recepty);
    m_recepty->AfterOpen = [this](KvnDataSet& d) {
        UstawFormatDaty(d);
        F(d, "ILOSC").OnChange = [this](KvnField&) {
            if (Edytowany(*m_recepty) && TekstJesliJest(*m_recepty, "TYPKODU") == u"PHI")
                PHI_Psychotropy(*m_recepty);
        };
        F(d, "KOD_KRESKOWY").OnChange = [this](KvnField& kod) {
            if (!kod.AsString().trimmed().isEmpty())
                F(*m_recepty, "RECEPTURA").Clear();
        };
    };
    m_recepty->BeforeEdit = [this](KvnDataSet&) { PrzedZmianaPozycji(false); };
    m_recepty->BeforeDelete = [this](KvnDataSet&) { PrzedZmianaPozycji(true); };
    m_recepty->BeforePost = [this](KvnDataSet&) { PrzedZapisemPozycji(); };
    m_recepty->AfterPost = [this](KvnDataSet&) { PoZapisie(); };
    m_recepty->AfterScroll = [this](KvnDataSet&) {
        if (m_synchro == u"P")
            SynchronizujTeraz();
    };
    m_recepty->OnCalcFields = [this](KvnDataSet&) { ReceptyOblicz(m_recepty->KvnFields()); };
}

QString TdmRecepty::KasaDomyslna() const {
    const TKvnProgram* program = TKvnProgram::Current();
    return program
               ? program->Variables.ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh")).trimmed()
               : QString();
}

// --- Opening ------------------------------------------------------------------------------------

void TdmRecepty::ReceptyPacjentaOtworz(TKvnOpenDataObject& o, bool ANaKoniec, const QString& ASynchro,
                                       bool AZNaglowkiem, bool ATylkoNiedrukowane, bool ABezAnulowanych) {
    ReceptyPacjentaWyczysc();
    const int pacjent = Liczba(o, "Pacjent");
    if (pacjent <= 0)
        return;
    const int pobyt = Liczba(o, "Pobyt");
    const int zaklad = Liczba(o, "Zaklad");
    const int wizyta = Liczba(o, "Wizyta");
    QStringList warunki = {QStringLiteral("NR.Pacjent = :pacjent")};
    QVariantList params = {pacjent};
    if (Logiczne(o, "TylkoReceptyBiezacegoZakladu")) {
        warunki << QStringLiteral("NR.Zaklad = :zaklad");
        params << zaklad;
        if (wizyta > 0) {
            warunki << QStringLiteral("NR.Wizyta = :wizyta");
            params << wizyta;
        }
    }
    const auto okres = [&](const QDateTime& od, const QDateTime& doDnia) {
        warunki << QStringLiteral("NR.DataWystawienia >= :od AND NR.DataWystawienia < :do");
        params << Dzien(od) << Dzien(doDnia, 1);
    };
    switch (Liczba(o, "WarunkiReceptPacjenta")) {
    case 0:
        if (pobyt > 0) {
            warunki << QStringLiteral("NR.Pobyt = :pobyt");
            params << pobyt;
        } else {
            const QDateTime dzien = Data(o, "DataPrzyjecia");
            okres(dzien, dzien);
        }
        break;
    // The prescriptions window's radio group writes its index: 1 "Wszystko", 2 "Za okres", 3 the
    // prescription found by its key.
    case 2:
        okres(Data(o, "DataOdReceptPacjenta"), Data(o, "DataDoReceptPacjenta"));
        break;
    case 3:
        warunki << QStringLiteral("NR.Klucz = :klucz");
        params << Liczba(o, "KluczRecepty");
        break;
    default:
        break;
    }
    if (ATylkoNiedrukowane)
        warunki << QStringLiteral("(NR.Wydrukowana IS NULL OR NR.Wydrukowana = '')");
    if (ABezAnulowanych)
        warunki << QStringLiteral("(NR.Wydrukowana IS NULL OR NR.Wydrukowana <> 'A')");
    const QString warunek = warunki.join(QStringLiteral(" AND "));
    const QString poprzednia = m_synchro;
    m_synchro.clear();
    if (AZNaglowkiem)
        m_naglowek->QuickExecSQL({QStringLiteral("SELECT * FROM NaglowekRecepty NR"),
                                  QStringLiteral("WHERE ") + warunek,
                                  QStringLiteral("ORDER BY NR.DataWystawienia, NR.Klucz, NR.LP")},
                                 params);
    m_recepty->QuickExecSQL({QStringLiteral("SELECT RC.* FROM Recepty RC, NaglowekRecepty NR"),
                             QStringLiteral("WHERE "), QStringLiteral("  RC.Recepta = NR.Klucz AND"), warunek,
                             QStringLiteral("ORDER BY RC.Recepta, RC.Pozycja")},
                            params);
    m_synchro = poprzednia;
    if (ANaKoniec && MaWiersz(*m_naglowek))
        m_naglowek->Last();
    Synchronizuj(ASynchro);
}

void TdmRecepty::ReceptyPacjentaOtworz(int APacjent, int APobyt, int AZaklad, int AWizyta) {
    m_naglowek->Close();
    m_recepty->Close();
    QStringList warunki = {QStringLiteral("NR.Pacjent = :pacjent"), QStringLiteral("NR.Zaklad = :zaklad")};
    QVariantList params = {APacjent, AZaklad};
    if (AWizyta > 0) {
        warunki << QStringLiteral("NR.Wizyta = :wizyta");
        params << AWizyta;
    }
    if (APobyt > 0) {
        warunki << QStringLiteral("NR.Pobyt = :pobyt");
        params << APobyt;
    }
    m_recepty->QuickExecSQL({QStringLiteral("SELECT RC.* FROM Recepty RC, NaglowekRecepty NR"),
                             QStringLiteral("WHERE "), QStringLiteral("  RC.Recepta = NR.Klucz AND"),
                             warunki.join(QStringLiteral(" AND ")),
                             QStringLiteral("ORDER BY RC.Recepta, RC.Pozycja")},
                            params);
}

void TdmRecepty::ReceptyPacjentaOtworz(int ARecepta) {
    ReceptyPacjentaWyczysc();
    m_synchro.clear();
    m_naglowek->QuickExecSQL(
        {QStringLiteral("SELECT NR.* FROM NaglowekRecepty NR"), QStringLiteral("WHERE NR.Klucz = :klucz")},
        {ARecepta});
    m_recepty->QuickExecSQL({QStringLiteral("SELECT RC.* FROM Recepty RC, NaglowekRecepty NR"),
                             QStringLiteral("WHERE NR.Klucz = :klucz AND RC.Recepta = NR.Klucz"),
                             QStringLiteral("ORDER BY RC.Recepta, RC.Pozycja")},
                            {ARecepta});
    Synchronizuj(QStringLiteral("N"));
}

void TdmRecepty::ReceptyPacjentaWyczysc() {
    m_naglowek->Close();
    m_recepty->Close();
}

void TdmRecepty::NaglowekZReceptaOtworz(TKvnOpenDataObject& o) {
    m_naglowekZRecepta->Close();
    const int pacjent = Liczba(o, "Pacjent");
    if (pacjent <= 0)
        return;
    QStringList warunki = {QStringLiteral("NR.Pacjent = :pacjent")};
    QVariantList params = {pacjent};
    const int zaklad = Liczba(o, "Zaklad");
    const int pobyt = Liczba(o, "Pobyt");
    const int wizyta = Liczba(o, "Wizyta");
    if (zaklad > 0) {
        warunki << QStringLiteral("NR.Zaklad = :zaklad");
        params << zaklad;
    }
    const QDateTime od = Data(o, "DataOdReceptPacjenta");
    const QDateTime doDnia = Data(o, "DataDoReceptPacjenta");
    if (pobyt > 0) {
        warunki << QStringLiteral("NR.Pobyt = :pobyt");
        params << pobyt;
        if (wizyta > 0) {
            warunki << QStringLiteral("NR.Wizyta = :wizyta");
            params << wizyta;
        }
    } else if (od.isValid() && doDnia.isValid()) {
        warunki << QStringLiteral("NR.DataWystawienia >= :od AND NR.DataWystawienia < :do");
        params << Dzien(od) << Dzien(doDnia, 1);
    }
    if (Logiczne(o, "ReceptyPacjentaBezAnulowanych"))
        warunki << QStringLiteral("(NR.Wydrukowana IS NULL OR NR.Wydrukowana <> 'A')");
    m_naglowekZRecepta->QuickExecSQL({QStringLiteral("SELECT RC.*, NR.Pacjent, NR.Zaklad, NR.Wizyta"),
                                      QStringLiteral("FROM Recepty RC, NaglowekRecepty NR"),
                                      QStringLiteral("WHERE "), QStringLiteral("  RC.Recepta = NR.Klucz AND"),
                                      warunki.join(QStringLiteral(" AND ")),
                                      QStringLiteral("ORDER BY RC.Recepta, RC.Pozycja")},
                                     params);
}

// --- Synchronisation ----------------------------------------------------------------------------

void TdmRecepty::Synchronizuj(const QString& AKod) {
    m_synchro = AKod == u"N" || AKod == u"P" ? AKod : QString();
    SynchronizujTeraz();
}

void TdmRecepty::SynchronizujTeraz() {
    if (m_synchroZajeta || m_synchro.isEmpty())
        return;
    m_synchroZajeta = true;
    const auto wolna = qScopeGuard([this] { m_synchroZajeta = false; });
    if (m_synchro == u"N") {
        if (MaWiersz(*m_naglowek) && MaWiersz(*m_recepty) && !Edytowany(*m_recepty))
            m_recepty->Locate(QStringLiteral("RECEPTA"), LiczbaJesliJest(*m_naglowek, "KLUCZ"));
    } else if (MaWiersz(*m_recepty) && MaWiersz(*m_naglowek) && !Edytowany(*m_naglowek)) {
        const int recepta = LiczbaJesliJest(*m_recepty, "RECEPTA");
        if (LiczbaJesliJest(*m_naglowek, "KLUCZ") != recepta)
            m_naglowek->Locate(QStringLiteral("KLUCZ"), recepta);
    }
}

// --- Headers ------------------------------------------------------------------------------------

void TdmRecepty::ReceptyTestNFZiPodpisuBeforeInsert(int APacjent, int APobyt, int AWizyta) {
    if (FobjDaneWizyty)
        FobjDaneWizyty->AkcjaBeforeEdit(APacjent, APobyt, AWizyta, false, true, 0, false, false, false, {});
}

void TdmRecepty::NaglowekAppend(TKvnOpenDataObject& o, KvnDataSet* APacjenci, KvnDataSet* AUbezpieczenie,
                                const QString& ATyp) {
    if (FLekarz == 0)
        throw EKvnError(QStringLiteral("Brak danych o lekarzu"));
    const int wizyta = Liczba(o, "wizyta");
    const int pobyt = Liczba(o, "pobyt");
    const int pacjent = Liczba(o, "pacjent");
    const int zaklad = Liczba(o, "zaklad");
    ReceptyTestNFZiPodpisuBeforeInsert(pacjent, pobyt, wizyta);
    KvnRegisterDataSet(this, *m_naglowek, QStringLiteral("NaglowekRecepty"),
                       QStringLiteral("DAJ_NAGLOWEKRECEPTY"))
        .AppendWithKey();
    KvnDataSet& h = *m_naglowek;
    const auto klucz0 = [&](const char* pole, int wartosc) {
        if (wartosc != 0)
            F(h, pole).SetAsInteger(wartosc);
    };
    klucz0("POBYT", pobyt);
    klucz0("ZAKLAD", zaklad);
    F(h, "PACJENT").SetAsInteger(pacjent);
    klucz0("WIZYTA", wizyta);
    F(h, "LEKARZ").SetAsInteger(FLekarz);
    F(h, "TYPRECEPTY").SetAsString(ATyp);
    const QDateTime dzis(KvnClock::Instance().Now().date(), QTime(0, 0));
    F(h, "DATAWYSTAWIENIA")
        .SetAsDateTime(FobjDaneWizyty && FobjDaneWizyty->RodzajObiektu() == u"S" ? dzis
                                                                                 : Data(o, "DataPrzyjecia"));
    const auto pacjenta = [&](const char* pole) {
        return APacjenci ? TekstJesliJest(*APacjenci, pole) : QString();
    };
    QString kasa;
    if (!pacjenta("PESEL").isEmpty()) {
        F(h, "DOKUMENT").SetAsString(pacjenta("PESEL"));
        F(h, "KOORDYNACJA").SetAsString(QStringLiteral("P"));
    } else if (!pacjenta("PeselUbezpieczyciela").isEmpty()) {
        F(h, "DOKUMENT").SetAsString(pacjenta("PeselUbezpieczyciela"));
        F(h, "KOORDYNACJA").SetAsString(QStringLiteral("P"));
    } else {
        const QString rodzaj = pacjenta("TypDowodu");
        const QString dowod = pacjenta("DOWOD");
        F(h, "KOORDYNACJA").SetAsString(rodzaj);
        if ((rodzaj == u"2" || rodzaj == u"3") && !dowod.isEmpty()) {
            F(h, "DOKUMENT").SetAsString(dowod);
            kasa = pacjenta("AdrPanstwo");
        } else if (!rodzaj.isEmpty() && !dowod.isEmpty()) {
            F(h, "DOKUMENT").SetAsString(dowod);
        }
    }
    if (kasa.isEmpty())
        kasa = pacjenta("KasaChorych");
    if (kasa.isEmpty() && AUbezpieczenie && !TekstJesliJest(*AUbezpieczenie, "DOK_UBEZP_PANSTWO").isEmpty()) {
        kasa = TekstJesliJest(*AUbezpieczenie, "DOK_UBEZP_PANSTWO");
        F(h, "KOORDYNACJA").SetAsString(TekstJesliJest(*AUbezpieczenie, "DOK_UBEZP_NUMER"));
    }
    F(h, "KASACHORYCH").SetAsString(kasa.isEmpty() ? QStringLiteral("X") : kasa);
    const QString uprawnienia = pacjenta("upr_rec");
    F(h, "UPRAWNIENIA").SetAsString(uprawnienia.isEmpty() ? QStringLiteral("X") : uprawnienia);
    F(h, "CHOROBAPRZEWLEKLA").SetAsString(QStringLiteral("X"));
}

void TdmRecepty::PrzedZmianaNaglowka(bool usuwanie) {
    KvnDataSet& h = *m_naglowek;
    if (FobjDaneWizyty)
        FobjDaneWizyty->AkcjaBeforeEdit(LiczbaJesliJest(h, "PACJENT"), LiczbaJesliJest(h, "POBYT"),
                                        LiczbaJesliJest(h, "WIZYTA"), false, true, 0, false, usuwanie, false,
                                        {});
    m_naglowek->KvnDataTest(usuwanie ? kvntmBeforeDelete : kvntmBeforeEdit);
    if (usuwanie && !TekstJesliJest(h, "NUMER").isEmpty())
        ZwrocNumer();
}

void TdmRecepty::PrzedZapisemNaglowka() {
    KvnDataSet& h = *m_naglowek;
    m_naglowek->KvnDataTest(kvntmBeforePost);
    // An empty number is stored as none, so that the index of printed numbers never sees it twice.
    if (TekstJesliJest(h, "NUMER").isEmpty())
        F(h, "NUMER").Clear();
    if (h.State() != KvnDataSetState::Insert)
        return;
    auto q =
        Zapytanie({QStringLiteral("SELECT MAX(lp) FROM NaglowekRecepty"),
                   QStringLiteral("WHERE pobyt IS NOT DISTINCT FROM :pobyt AND zaklad IS NOT DISTINCT FROM "
                                  ":zaklad AND pacjent = :pacjent")},
                  {F(h, "POBYT").AsVariant(), F(h, "ZAKLAD").AsVariant(), LiczbaJesliJest(h, "PACJENT")});
    q->Open();
    F(h, "LP").SetAsInteger((q->IsEmpty() ? 0 : q->Fields(0).AsInteger()) + 1);
}

void TdmRecepty::PoZapisie() {
    if (FobjDaneWizyty)
        FobjDaneWizyty->AkcjaAfterPost(false, 0, false, true, {});
}

void TdmRecepty::NaglowekZapisz() {
    KvnRegisterDataSet(this, *m_naglowek).Save();
}

void TdmRecepty::NaglowekAnuluj() {
    KvnRegisterDataSet(this, *m_naglowek).Cancel();
}

void TdmRecepty::NaglowekUsun() {
    UsunBiezacyWiersz(this, *m_naglowek);
}

// --- Positions ----------------------------------------------------------------------------------

void TdmRecepty::ReceptyAppend() {
    if (!MaWiersz(*m_naglowek))
        throw EKvnError(QStringLiteral("Brak recepty"));
    const KvnDataSet& h = *m_naglowek;
    ReceptyTestNFZiPodpisuBeforeInsert(LiczbaJesliJest(h, "PACJENT"), LiczbaJesliJest(h, "POBYT"),
                                       LiczbaJesliJest(h, "WIZYTA"));
    const int recepta = LiczbaJesliJest(h, "KLUCZ");
    auto q = Zapytanie({QStringLiteral("SELECT COUNT(*), MAX(Pozycja), MAX(Strona) FROM Recepty"),
                        QStringLiteral("WHERE Recepta = :recepta")},
                       {recepta});
    q->Open();
    if (q->Fields(0).AsInteger() > 4)
        throw EKvnError(QStringLiteral("Recepta może mieć maksymalnie 5 pozycji"));
    const int pozycja = q->Fields(1).AsInteger() + 1;
    const int strona = q->Fields(2).IsNull() ? 1 : q->Fields(2).AsInteger();
    const int klucz = FetchKey(QStringLiteral("DAJ_RECEPTY"));
    if (!m_recepty->Active())
        m_recepty->QuickExecSQL({QStringLiteral("SELECT * FROM Recepty WHERE Klucz = :klucz")}, {klucz});
    KvnDataSet& r = *m_recepty;
    m_synchroZajeta = true;
    const auto wolna = qScopeGuard([this] { m_synchroZajeta = false; });
    r.Append();
    F(r, "KLUCZ").SetAsInteger(klucz);
    F(r, "RECEPTA").SetAsInteger(recepta);
    F(r, "POBYT").SetAsInteger(LiczbaJesliJest(h, "POBYT"));
    F(r, "ILOSC").SetAsString(QStringLiteral("1"));
    F(r, "JM").SetAsString(QStringLiteral("Opk"));
    F(r, "ODPLATNOSC").SetAsString(QStringLiteral("100"));
    F(r, "POZYCJA").SetAsInteger(pozycja);
    F(r, "STRONA").SetAsInteger(strona);
    if (TekstJesliJest(h, "TYPRECEPTY") == u"9")
        F(r, "SUBST_CZ_JEDN").SetAsString(QStringLiteral("mg"));
    F(r, "SENIOR").Clear();
    F(r, "CIAZA").Clear();
    F(r, "R365").SetAsString(QStringLiteral("N"));
}

void TdmRecepty::PrzedZmianaPozycji(bool usuwanie) {
    int pacjent = 0, pobyt = 0, wizyta = 0;
    const int recepta = LiczbaJesliJest(*m_recepty, "RECEPTA");
    if (MaWiersz(*m_naglowek) && LiczbaJesliJest(*m_naglowek, "KLUCZ") == recepta) {
        pacjent = LiczbaJesliJest(*m_naglowek, "PACJENT");
        pobyt = LiczbaJesliJest(*m_naglowek, "POBYT");
        wizyta = LiczbaJesliJest(*m_naglowek, "WIZYTA");
    } else {
        auto q =
            Zapytanie({QStringLiteral("SELECT Pacjent, Pobyt, Wizyta FROM NaglowekRecepty WHERE Klucz = :k")},
                      {recepta});
        q->Open();
        if (!q->IsEmpty()) {
            pacjent = q->Fields(0).AsInteger();
            pobyt = q->Fields(1).AsInteger();
            wizyta = q->Fields(2).AsInteger();
        }
    }
    if (FobjDaneWizyty)
        FobjDaneWizyty->AkcjaBeforeEdit(pacjent, pobyt, wizyta, false, true, 0, false, usuwanie, false, {});
    m_recepty->KvnDataTest(usuwanie ? kvntmBeforeDelete : kvntmBeforeEdit);
}

void TdmRecepty::PrzedZapisemPozycji() {
    KvnDataSet& r = *m_recepty;
    if (TekstJesliJest(r, "NAZWAIOPIS").isEmpty() && TekstJesliJest(r, "DAWKOWANIE").isEmpty())
        throw EKvnError(QStringLiteral("Brak danych dla pozycji recepty"));
    const int recepta = LiczbaJesliJest(r, "RECEPTA");
    QString kasa;
    int pacjent = 0;
    if (MaWiersz(*m_naglowek) && LiczbaJesliJest(*m_naglowek, "KLUCZ") == recepta) {
        kasa = TekstJesliJest(*m_naglowek, "KASACHORYCH");
        pacjent = LiczbaJesliJest(*m_naglowek, "PACJENT");
    } else {
        auto q = Zapytanie(
            {QStringLiteral("SELECT KasaChorych, Pacjent FROM NaglowekRecepty WHERE Klucz = :k")}, {recepta});
        q->Open();
        if (!q->IsEmpty()) {
            kasa = q->Fields(0).AsString().trimmed();
            pacjent = q->Fields(1).AsInteger();
        }
    }
    if (kasa == u"X" && (TekstJesliJest(r, "ODPLATNOSC") != u"100" || !TekstJesliJest(r, "SENIOR").isEmpty()))
        throw EKvnError(QStringLiteral("Występują zniżki dla recepty pełnopłatnej"));
    const std::optional<double> ilosc = KvnFormat::TextToFloat(TekstJesliJest(r, "ILOSC"));
    if (!ilosc || *ilosc == 0)
        throw EKvnError(QStringLiteral("Brak ilości lub podana wartość nie jest liczbą"));
    const bool ciaza = !TekstJesliJest(r, "CIAZA").isEmpty();
    if (ciaza) {
        QString plec;
        if (FPacjenci && FPacjenci->FindField(QStringLiteral("Plec")))
            plec = TekstJesliJest(*FPacjenci, "Plec");
        else {
            auto q = Zapytanie({QStringLiteral("SELECT Plec FROM Pacjenci WHERE Klucz = :k")}, {pacjent});
            q->Open();
            plec = q->IsEmpty() ? QString() : q->Fields(0).AsString().trimmed();
        }
        if (plec != u"K")
            throw EKvnError(
                QStringLiteral("Pacjent nie jest kobietą, uprawnienie dla ciąży nie przysługuje"));
        if (!TekstJesliJest(r, "SENIOR").isEmpty())
            throw EKvnError(QStringLiteral("Jednoczesne uprawnienie senioralne i dla ciąży"));
    }
    m_recepty->KvnDataTest(kvntmBeforePost);
}

void TdmRecepty::ReceptyZapisz() {
    KvnRegisterDataSet(this, *m_recepty).Save();
}

void TdmRecepty::ReceptyAnuluj() {
    KvnRegisterDataSet(this, *m_recepty).Cancel();
}

void TdmRecepty::ReceptyUsun() {
    UsunBiezacyWiersz(this, *m_recepty);
}

// --- Psychotropic content ------------------------------------------------------------------------

void TdmRecepty::PHI_Psychotropy(KvnDataSet& rec) {
    if (!Edytowany(rec) || TekstJesliJest(rec, "TYPKODU") != u"PHI")
        return;
    auto q = Zapytanie({QStringLiteral("SELECT A.*, S.SubstName FROM PHI_ActiveComposition A, PHI_Subst S"),
                        QStringLiteral("WHERE"),
                        QStringLiteral("  A.PackageId = :PackageId AND A.activesubstancegroupid > 0 AND"),
                        QStringLiteral("  S.SubstId = A.SubstId AND S.Status = 'active' ")},
                       {TekstJesliJest(rec, "KOD")});
    q->Open();
    if (q->IsEmpty()) {
        WyczyscPsychotropy(rec);
        return;
    }
    const auto kolumna = [&](const char* name) {
        return q->FieldByName(QString::fromLatin1(name)).AsString().trimmed();
    };
    const double a = TextToFloat(kolumna("AMOUNTPERITEM"), 0);
    const QString jednostka = kolumna("UNITCODE").toLower();
    const double b = TextToFloat(kolumna("ITEMSPERPACK"), 0);
    const QString nazwaPozycji = kolumna("ITEMNAME");
    const QString substancja = kolumna("SUBSTNAME");
    const double c = TextToFloat(TekstJesliJest(rec, "ILOSC"), 1);
    const double razem = RoundValue(c * b * a, 2);
    const auto liczba = [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); };
    const QString opis = liczba(c) + u' ' + TekstJesliJest(rec, "JM") + QStringLiteral(" * ") + liczba(b) +
                         u' ' + nazwaPozycji + QStringLiteral(" * ") + liczba(a) + u' ' + jednostka +
                         QStringLiteral(" = ") + liczba(razem) + u' ' + jednostka + u' ' + substancja +
                         QStringLiteral(" (") + KwotaSlownie(jednostka, razem) + u')';
    F(rec, "OPIS_PSYCHO").SetAsString(opis.left(250));
    F(rec, "SUBST_CZ_ILOSC").SetAsFloat(razem);
    F(rec, "SUBST_CZ_JEDN").SetAsString(jednostka.left(3));
    F(rec, "NAZWA_PSYCHO").SetAsString(substancja.left(100));
}

void TdmRecepty::WyczyscPsychotropy(KvnDataSet& rec) {
    for (const char* pole : {"OPIS_PSYCHO", "SUBST_CZ_ILOSC", "SUBST_CZ_JEDN", "NAZWA_PSYCHO"})
        F(rec, pole).Clear();
}

// --- Pools --------------------------------------------------------------------------------------

void TdmRecepty::PusteReceptyBezWierszy() {
    m_puste->QuickExecSQL({QStringLiteral("SELECT * FROM PusteRecepty"), QStringLiteral("WHERE klucz = -1")});
}

void TdmRecepty::PusteReceptyOtworz(int ALekarz, const QString& ATyp, const QDate& AOd, const QDate& ADo) {
    m_puste->QuickExecSQL(
        {QStringLiteral("SELECT * FROM PusteRecepty"), QStringLiteral("WHERE"),
         QStringLiteral("  Lekarz = :lekarz AND TypRecepty = :typ AND"),
         QStringLiteral("  DataWystawienia >= :pocz AND DataWystawienia < :kon"),
         QStringLiteral("ORDER BY DataWystawienia, Numer")},
        {ALekarz, ATyp, QDateTime(AOd, QTime(0, 0)), QDateTime(ADo.addDays(1), QTime(0, 0))});
}

void TdmRecepty::NumeryReceptOtworz(int ATryb, int ALekarz) {
    m_numery->Close();
    m_zapytaniaPul->lekarze.clear();
    // The register reads each pool's stored count with the pool itself; the count is taken only
    // where it was counted over the range the row holds.
    QStringList sql = {
        m_numeryDoEdycji
            ? QStringLiteral("SELECT P.*, CASE WHEN W.Nr_start = P.Nr_start AND W.Nr_end = P.Nr_end THEN "
                             "W.Wykorzystano END AS %1 FROM NumeryRecept P LEFT JOIN "
                             "NumeryRecept_Wykorzystanie W ON W.Lp = P.Lp")
                  .arg(QLatin1String(kKolumnaWykorzystania))
            : QStringLiteral("SELECT P.* FROM NumeryRecept P")};
    QStringList warunki;
    QVariantList params;
    if (ATryb == 1)
        warunki << QStringLiteral("P.Nr_wolny <= P.Nr_end");
    else if (ATryb == 2)
        warunki << QStringLiteral("P.Nr_wolny > P.Nr_end");
    if (ALekarz > 0) {
        warunki << QStringLiteral("P.Lekarz = :lekarz");
        params << ALekarz;
    }
    sql << KlauzulaWhere(warunki);
    sql << QStringLiteral("ORDER BY P.nr_start");
    const auto otworz = [&] {
        if (!m_numeryDoEdycji) {
            m_numery->QuickExecSQL(sql, params);
            return;
        }
        m_zapytaniaPul->Otwarcie(true);
        const auto poOtwarciu = qScopeGuard([this] { m_zapytaniaPul->Otwarcie(false); });
        m_numery->QuickExecSQL(sql, params);
    };
    // The register's columns read the pools' doctors and any count not stored as the rows arrive:
    // in one read-only transaction rather than one of their own each.
    TdmDataBase* db = TdmDataBase::Global();
    if (m_numeryDoEdycji && db && db->Connected() && !db->InTransaction())
        db->RunReadOnly(otworz);
    else
        otworz();
}

void TdmRecepty::NumeryReceptDoEdycji() {
    m_numery->Close();
    m_numery->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                     QStringLiteral("NUMERYRECEPT"), true);
    // Stored in the client dataset, so that the register can sort by the doctor's name.
    for (int i = 0; i < m_numery->FieldCount(); ++i) {
        KvnField& pole = *m_numery->Field(i);
        if (pole.FieldKind() == KvnFieldKind::Calculated)
            pole.SetFieldKind(KvnFieldKind::InternalCalc);
    }
    m_numeryDoEdycji = true;
}

void TdmRecepty::NumeryReceptLiczKolumny(bool ALicz) {
    m_numery->KvnDataSetCustomState().WriteAsBoolean(
        QStringLiteral("CALCULATE"), QStringLiteral("NUMERYRECEPT"), ALicz && m_numeryDoEdycji);
}

void TdmRecepty::NumeryReceptWyczysc() {
    KvnRegisterDataSet(this, *m_numery).Clear();
}

int TdmRecepty::NumeryReceptZarezerwujLp(int AIle) {
    int lp = 0;
    WTransakcji(this, [&] {
        TKvnNumerator numerator(TdmDataBase::GlobalRequired());
        // Pools stored before the series had its counter, or written by other means, lift it.
        lp = int(numerator.Next(kSeriaPul, [] {
            auto q = Zapytanie({QStringLiteral("SELECT MAX(Lp) FROM NumeryRecept")}, {});
            q->Open();
            return q->IsEmpty() ? qint64(0) : qint64(q->Fields(0).AsInteger());
        }));
        // The counter raised over the rest of the numbers, as if each were typed in turn.
        if (AIle > 1)
            numerator.Next(kSeriaPul, 0, lp + AIle - 1);
    });
    return lp;
}

void TdmRecepty::NumeryReceptZablokujSerie() {
    // The pool's own number given as typed: the series' row is stepped and so locked, and its
    // counter stays where it was.
    const int lp = std::max(Liczba(*m_numery, "LP"), 1);
    WTransakcji(this, [lp] {
        TKvnNumerator numerator(TdmDataBase::GlobalRequired());
        numerator.Next(kSeriaPul, 0, lp);
    });
}

void TdmRecepty::NumeryReceptUstawLp(int ALp) {
    F(*m_numery, "LP").SetAsInteger(ALp);
    m_nadanyLp = ALp;
}

int TdmRecepty::NumeryReceptNadajLp() {
    const int lp = NumeryReceptZarezerwujLp(1);
    NumeryReceptUstawLp(lp);
    return lp;
}

void TdmRecepty::NumeryReceptZapisz() {
    KvnRegisterDataSet(this, *m_numery).Save();
}

void TdmRecepty::NumeryReceptAnuluj() {
    // A number given in a transaction since undone may belong to another pool by now.
    m_nadanyLp = 0;
    KvnRegisterDataSet(this, *m_numery).Cancel();
}

void TdmRecepty::NumeryReceptUsun() {
    UsunBiezacyWiersz(this, *m_numery);
}

// The pool row is moved on by one guarded update (only while it still holds the free number read),
// so two workstations drawing at once never take one number: the one that meets the other's
// change reads the pool again and tries once more.
double TdmRecepty::NumerRecepty(int lek, const QString& /*kasa*/, const QString& ATyp) {
    FCyfryPoczatkoweRecepty.clear();
    FKasaRecepty.clear();
    const int zaklad = FobjDaneWizyty ? FobjDaneWizyty->Zaklad() : 0;
    QList<Pula> pule;
    double numer = 0;
    bool pobrany = false;
    for (int proba = 0; proba < kProbyPobrania && !pobrany; ++proba) {
        if (proba > 0)
            QThread::msleep(5 * proba);
        pule = PuleLekarza(lek, zaklad, ATyp);
        if (pule.isEmpty())
            return 0;
        const Pula& pula = pule.first();
        try {
            WTransakcji(this, [&] {
                auto q =
                    Zapytanie({QStringLiteral("UPDATE NumeryRecept SET Nr_wolny = Nr_wolny + 1"),
                               QStringLiteral("WHERE Lp = :lp AND Nr_wolny = :wolny AND Nr_wolny <= Nr_end")},
                              {pula.lp, pula.wolny});
                q->ExecSQL();
                pobrany = q->RowsAffected() == 1;
            });
        } catch (const EKvnError&) {
            pobrany = false;
        }
        numer = pula.wolny;
    }
    if (!pobrany)
        throw EKvnError(kBladPobrania);
    FCyfryPoczatkoweRecepty = pule.first().poczatek;
    FKasaRecepty = pule.first().kasa;
    pule.first().wolny = numer + 1;
    double zostalo = 0;
    for (const Pula& p : pule)
        zostalo += p.koniec - p.wolny + 1;
    QString komunikat;
    if (zostalo <= 0)
        komunikat = QStringLiteral("Bieżąca pula numerów recept została wyczerpana");
    else if (zostalo == 10)
        komunikat = QStringLiteral("W bieżącej puli numerów recept zostało 10 numerów");
    else if (zostalo == 50)
        komunikat = QStringLiteral("W bieżącej puli numerów recept zostało 50 numerów");
    if (!komunikat.isEmpty()) {
        ShowMsg(komunikat);
        if (const TKvnProgram* program = TKvnProgram::Current())
            ToTrace(program->ConnectionId, program->UserKey, program->ConnectionTime, QStringLiteral("U"),
                    QStringLiteral("P"), 0, program->OrgUnitKey(), program->ProgramId, komunikat);
    }
    return numer;
}

QString TdmRecepty::NumerReceptyTekst(const QString& APoczatek, const QString& AKCh, double ANumer,
                                      const QString& ATyp) {
    const QString poczatek = APoczatek.trimmed();
    const QString typ = ATyp.trimmed().isEmpty() ? QStringLiteral("8") : ATyp.trimmed();
    const QString tekst = (poczatek.size() == 2 ? poczatek : QStringLiteral("01")) + AKCh +
                          PadLeft(QString::number(ANumer, 'f', 0), 16, u'0').right(16) + typ;
    return tekst + CyfraKontrolna(tekst);
}

void TdmRecepty::PobierzNumerRecepty(QObject*) {
    KvnDataSet& h = *m_naglowek;
    h.Edit();
    try {
        // The number is built with the installation's branch, not the pool's.
        const QString kasa = KasaDomyslna();
        const double n = NumerRecepty(LiczbaJesliJest(h, "LEKARZ"), kasa, TekstJesliJest(h, "TYPRECEPTY"));
        if (n == 0)
            throw EKvnError(QStringLiteral("Brak numeru recepty w puli"));
        F(h, "NR_NFZ").SetAsFloat(n);
        F(h, "NUMER")
            .SetAsString(
                NumerReceptyTekst(FCyfryPoczatkoweRecepty, kasa, n, TekstJesliJest(h, "TYPRECEPTY")));
        NaglowekZapisz();
    } catch (...) {
        KvnRegisterDataSet(this, *m_naglowek).Cancel();
        throw;
    }
}

// Only the number drawn last from a pool can go back: the pool whose next free number follows it.
void TdmRecepty::ZwrocNumer() {
    const KvnDataSet& h = *m_naglowek;
    const double nastepny = h.FieldByName(QStringLiteral("NR_NFZ")).AsFloat() + 1;
    const QVariantList params = {LiczbaJesliJest(h, "LEKARZ"), nastepny, KasaDomyslna(), nastepny};
    for (int proba = 0; proba < kProbyPobrania; ++proba) {
        try {
            WTransakcji(this, [&] {
                auto q = Zapytanie({QStringLiteral("UPDATE NumeryRecept SET Nr_wolny = Nr_wolny - 1"),
                                    QStringLiteral("WHERE Lp = (SELECT FIRST 1 Lp FROM NumeryRecept"),
                                    QStringLiteral("  WHERE lekarz = :lekarz AND Nr_wolny = :nastepny AND "
                                                   "KasaChorych = :kasa"),
                                    QStringLiteral("  ORDER BY nr_start, lekarz) AND Nr_wolny = :nastepny2")},
                                   params);
                q->ExecSQL();
            });
            return;
        } catch (const EKvnError&) {
            // Another workstation holds the pool row; the return is worth a few more tries only.
            QThread::msleep(5 * (proba + 1));
        }
    }
}

void TdmRecepty::UsunNumerRecepty(QObject*) {
    KvnDataSet& h = *m_naglowek;
    h.Edit();
    try {
        ZwrocNumer();
        F(h, "NUMER").Clear();
        F(h, "NR_NFZ").Clear();
        NaglowekZapisz();
    } catch (...) {
        KvnRegisterDataSet(this, *m_naglowek).Cancel();
        throw;
    }
}
