#include "accounting/dOdsetki.h"

#include "accounting/PolaZbioru.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncNumbers.h"
#include "platform/core/KvnError.h"

#include <algorithm>
#include <vector>

namespace {

constexpr KvnFieldType S = KvnFieldType::String;
constexpr KvnFieldType I = KvnFieldType::Integer;
constexpr KvnFieldType F = KvnFieldType::Float;
constexpr KvnFieldType K = KvnFieldType::Currency;
constexpr KvnFieldType D = KvnFieldType::DateTime;

// The in-memory table open, without a change log, ordered by its first column.
void Tabela(TKvnClientDataSet& d, const char* nazwa, std::initializer_list<ksiegi::Pole> pola) {
    ksiegi::Struktura(d, nazwa, pola);
    d.CreateDataSet();
    d.SetLogChanges(false);
    d.SetIndexFieldNames(d.FieldName(0));
}

KvnField& Pole_(KvnDataSet& d, const char* nazwa) {
    return d.FieldByName(QString::fromLatin1(nazwa));
}

QDate Dzien(const KvnField& f) {
    return f.IsNull() ? QDate() : f.AsDateTime().date();
}

void UstawDzien(KvnDataSet& d, const char* nazwa, const QDate& dzien) {
    if (dzien.isValid())
        Pole_(d, nazwa).SetAsDateTime(dzien.startOfDay());
    else
        Pole_(d, nazwa).Clear();
}

// The day the calendar counts from; a missing date reads as it, as the stored dates do.
const QDate kDzienZero(1899, 12, 30);

QDate LubZero(const QDate& d) {
    return d.isValid() ? d : kDzienZero;
}

// One event of the accrual: a balance change or a rate change, in date order.
struct Zdarzenie {
    QDate Data;
    double Procent = 0;
    KvnCurrency Naleznosc;
    KvnCurrency Zaplata;
    QDate Wystawiono;
    QDate Platnosc;
    QString Opis;
};

// days × balance × rate / 36500, in whole hundredths of a percent and ten-thousandths of the
// balance, rounded to the grosz once.
KvnCurrency OdsetkiOkresu(qint64 dni, KvnCurrency podstawa, double procent) {
    const qint64 setne = qRound64(procent * 100.0);
    return podstawa.MulDiv(dni * setne, 3650000).Rounded(2);
}

} // namespace

TdmOdsetki::TdmOdsetki(QObject* parent) : QObject(parent) {
    FOdsetki = NowyZbiorRejestru(this, QStringLiteral("Odsetki"), FprvOdsetki);
    FSwieta = NowyZbiorRejestru(this, QStringLiteral("Swieta"), FprvSwieta);
    // A new rate belongs to the table now open; each posted rate is saved at once.
    FOdsetki->AfterInsert = [this](KvnDataSet& d) {
        Pole_(d, "TYPDOTYCZY").SetAsString(FTyp);
        Pole_(d, "DTYP").SetAsString(FDtyp);
        Pole_(d, "DOTYCZY").SetAsInteger(FDotyczy);
    };
    FOdsetki->AfterPost = [this](KvnDataSet& d) {
        if (d.ChangeCount() > 0)
            WTransakcji(this, [&d] { d.ApplyUpdates(0); });
    };
    Tabela(DaneSalda, "DaneSalda",
           {{"Data", D},
            {"Platne", D},
            {"Naleznosc", K},
            {"Zaplata", K},
            {"Zaplacono", D},
            {"Wystawiono", D},
            {"Opis", S, 100}});
    Tabela(DaneOdsetek, "DaneOdsetek",
           {{"Data", D},
            {"Procent", F},
            {"Naleznosc", K},
            {"Zaplata", K},
            {"Wystawiono", D},
            {"Platnosc", D},
            {"Opis", S, 100}});
    Tabela(OdsetkiSalda, "OdsetkiSalda",
           {{"DataOd", D},
            {"DataDo", D},
            {"Dni", I},
            {"Podstawa", K},
            {"Procent", F},
            {"Odsetki", K},
            {"Naleznosc", K},
            {"Zaplata", K},
            {"Wystawiono", D},
            {"Platnosc", D},
            {"Opis", S, 100}});
    const int miejsca = PodmiotVariables(0).ReadAsInteger(QStringLiteral("WINDYKACJE"),
                                                          QStringLiteral("ZAOKRAGLENIEODSETEK"), 2);
    FZaokraglenieOdsetek = miejsca >= 0 && miejsca <= 2 ? miejsca : 2;
}

TdmOdsetki::~TdmOdsetki() = default;

bool TdmOdsetki::OtworzTabele(const QStringList& sql, const QString& ATyp, const QString& ADTyp,
                              int ADotyczy) {
    OtworzSwieta();
    FOdsetki->Close();
    FOdsetki->QuickExecSQL(sql, {ATyp, ADTyp, ADotyczy});
    FTyp = ATyp;
    FDtyp = ADTyp;
    FDotyczy = ADotyczy;
    return !FOdsetki->IsEmpty();
}

bool TdmOdsetki::OdsetkiOtwarcieDoLiczenia(const QString& ATyp, const QString& ADTyp, int ADotyczy) {
    if (FOdsetki->Active() && !FIndywidualne && FTyp == ATyp && FDtyp == ADTyp && FDotyczy == ADotyczy) {
        OtworzSwieta();
        return true;
    }
    FIndywidualne = false;
    return OtworzTabele({QStringLiteral("SELECT * FROM Odsetki WHERE typdotyczy = :typ AND dtyp = :dtyp"),
                         QStringLiteral("  AND dotyczy = :dotyczy ORDER BY data")},
                        ATyp, ADTyp, ADotyczy);
}

bool TdmOdsetki::OdsetkiOtwarcieIndywidualne(const QString& ATyp, const QString& ADTyp, int ADotyczy) {
    if (FOdsetki->Active() && FIndywidualne && FTyp == ATyp && FDtyp == ADTyp && FDotyczy == ADotyczy) {
        OtworzSwieta();
        return true;
    }
    FIndywidualne = true;
    return OtworzTabele(
        {QStringLiteral("SELECT * FROM TabelaOdsetkowa(:typ, :dtyp, :dotyczy) ORDER BY data")}, ATyp, ADTyp,
        ADotyczy);
}

void TdmOdsetki::OtworzSwieta() {
    if (FSwieta->Active())
        return;
    // A holiday written before holidays had types counts as one.
    FSwieta->QuickExecSQL(
        {QStringLiteral("SELECT data FROM Swieta WHERE typ = 'S' OR typ IS NULL ORDER BY data")});
}

bool TdmOdsetki::Swieto(const QDate& d) const {
    if (d.dayOfWeek() >= 6)
        return true;
    return FSwieta->Locate(QStringLiteral("DATA"), QVariant(d));
}

void TdmOdsetki::UstawDateOdsetek(const QString& AText) {
    KvnField& pole = Pole_(*FOdsetki, "DATA");
    const QDate d = TextToDate(AText.trimmed(), 0);
    if (AText.trimmed().isEmpty() || !d.isValid())
        pole.Clear();
    else
        pole.SetAsDateTime(d.startOfDay());
}

void TdmOdsetki::WyczyscDaneSalda() {
    if (!DaneSalda.Active())
        DaneSalda.CreateDataSet();
    DaneSalda.SetLogChanges(false);
    DaneSalda.EmptyDataSet();
}

void TdmOdsetki::WyczyscWynikiObliczen() {
    for (TKvnClientDataSet* d : {&OdsetkiSalda, &DaneOdsetek}) {
        if (!d->Active())
            d->CreateDataSet();
        d->SetLogChanges(false);
        d->EmptyDataSet();
    }
}

QDate TdmOdsetki::UtworzDaneSalda(KvnDataSet& ds, KvnField& AData, KvnField& APlatne, KvnField& ANaleznosc,
                                  KvnField& AZaplata, KvnField* AZaplacono, KvnField* AData_plat_sadu,
                                  const TOpisPozycjiDoSalda& AOpisPozycjiDoSalda) {
    if (!FSwieta->Active())
        throw EKvnError(QStringLiteral("Nie otwarto tabeli świąt przed wyliczeniem odsetek"));
    WyczyscDaneSalda();
    QDate najwczesniej;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        DaneSalda.Append();
        const QDate zaplacono = AZaplacono ? Dzien(*AZaplacono) : QDate();
        const QDate wystawiono = Dzien(AData);
        QDate data = zaplacono.isValid() ? zaplacono : wystawiono;
        const QDate sadowy = AData_plat_sadu ? Dzien(*AData_plat_sadu) : QDate();
        QDate platne = sadowy.isValid() ? sadowy : Dzien(APlatne);
        while (platne.isValid() && Swieto(platne))
            platne = platne.addDays(1);
        UstawDzien(DaneSalda, "Platne", platne);
        const KvnCurrency naleznosc = ANaleznosc.AsCurrency();
        Pole_(DaneSalda, "Naleznosc").SetAsCurrency(naleznosc);
        Pole_(DaneSalda, "Zaplata").SetAsCurrency(AZaplata.AsCurrency());
        if (naleznosc > KvnCurrency()) {
            data = platne;
            if (platne.isValid() && (!najwczesniej.isValid() || platne < najwczesniej))
                najwczesniej = platne;
        }
        UstawDzien(DaneSalda, "Data", data);
        UstawDzien(DaneSalda, "Wystawiono", wystawiono);
        if (AOpisPozycjiDoSalda)
            Pole_(DaneSalda, "Opis").SetAsString(AOpisPozycjiDoSalda(ds).left(100));
        DaneSalda.Post();
    }
    return najwczesniej;
}

KvnCurrency TdmOdsetki::KwotaOdsetek(const QDate& StanNa, int TrybLiczeniaOdsetek, const QDate& StartOd) {
    WyczyscWynikiObliczen();
    const QDate S = StanNa;
    const QDate O = LubZero(StartOd);
    KvnCurrency N, Z;
    QDate pierwsze;
    std::vector<Zdarzenie> zdarzenia;

    // Balance events, up to the as-of date.
    for (DaneSalda.First(); !DaneSalda.Eof(); DaneSalda.Next()) {
        const QDate data = LubZero(Dzien(Pole_(DaneSalda, "Data")));
        if (data > S)
            break;
        const KvnCurrency naleznosc = Pole_(DaneSalda, "Naleznosc").AsCurrency();
        const KvnCurrency zaplata = Pole_(DaneSalda, "Zaplata").AsCurrency();
        if (naleznosc == KvnCurrency() && zaplata == KvnCurrency())
            continue;
        const QDate platne = Dzien(Pole_(DaneSalda, "Platne"));
        const QDate e = naleznosc > KvnCurrency() ? std::max(LubZero(platne), data) : data;
        if (e > S)
            continue;
        Zdarzenie z;
        z.Data = e;
        if (naleznosc != KvnCurrency()) {
            N += naleznosc;
            z.Naleznosc = naleznosc;
            z.Platnosc = platne.isValid() ? platne : data;
        } else {
            Z += zaplata;
            z.Zaplata = zaplata;
        }
        z.Wystawiono = Dzien(Pole_(DaneSalda, "Wystawiono"));
        z.Opis = Pole_(DaneSalda, "Opis").AsString();
        if (!pierwsze.isValid() || e < pierwsze)
            pierwsze = e;
        zdarzenia.push_back(std::move(z));
    }
    const QDate Fd = LubZero(pierwsze);
    const bool zaplacone = (N - Z).Rounded(2) <= KvnCurrency();

    // Rate events: a rate applies from its date on; the one in force at the first event comes
    // before every balance event.
    QDate L = kDzienZero;
    double P = 0;
    if (FOdsetki->Active()) {
        for (FOdsetki->First(); !FOdsetki->Eof(); FOdsetki->Next()) {
            const QDate data = LubZero(Dzien(Pole_(*FOdsetki, "DATA")));
            if (data > S)
                break;
            const double procent = Pole_(*FOdsetki, "PROCENT").AsFloat();
            if (data >= Fd) {
                Zdarzenie z;
                z.Data = data.addDays(-1);
                z.Procent = procent;
                zdarzenia.push_back(std::move(z));
            } else {
                L = data;
                P = procent;
            }
        }
    }
    {
        Zdarzenie z;
        z.Data = L.addDays(-1);
        z.Procent = P;
        zdarzenia.push_back(std::move(z));
    }
    std::stable_sort(zdarzenia.begin(), zdarzenia.end(),
                     [](const Zdarzenie& a, const Zdarzenie& b) { return a.Data < b.Data; });
    for (const Zdarzenie& z : zdarzenia) {
        DaneOdsetek.Append();
        UstawDzien(DaneOdsetek, "Data", z.Data);
        Pole_(DaneOdsetek, "Procent").SetAsFloat(z.Procent);
        Pole_(DaneOdsetek, "Naleznosc").SetAsCurrency(z.Naleznosc);
        Pole_(DaneOdsetek, "Zaplata").SetAsCurrency(z.Zaplata);
        UstawDzien(DaneOdsetek, "Wystawiono", z.Wystawiono);
        UstawDzien(DaneOdsetek, "Platnosc", z.Platnosc);
        Pole_(DaneOdsetek, "Opis").SetAsString(z.Opis);
        DaneOdsetek.Post();
    }

    KvnCurrency B;
    double R = 0;
    KvnCurrency T;
    const auto nalicz = [&](QDate prev, const QDate& cur, const Zdarzenie* koncowe) {
        if (O >= cur)
            return;
        if (prev < O)
            prev = O;
        const qint64 dni = prev.daysTo(cur);
        if (prev > S || cur > S)
            return;
        const KvnCurrency odsetki =
            dni > 0 && R > 0 && B > KvnCurrency() ? OdsetkiOkresu(dni, B, R) : KvnCurrency();
        if (PelneDaneOdsetek || odsetki > KvnCurrency()) {
            OdsetkiSalda.Append();
            UstawDzien(OdsetkiSalda, "DataOd", prev.addDays(1));
            UstawDzien(OdsetkiSalda, "DataDo", cur);
            Pole_(OdsetkiSalda, "Dni").SetAsInteger(int(dni));
            Pole_(OdsetkiSalda, "Podstawa").SetAsCurrency(B);
            Pole_(OdsetkiSalda, "Procent").SetAsFloat(RoundValue(R, 2));
            if (odsetki > KvnCurrency())
                Pole_(OdsetkiSalda, "Odsetki").SetAsCurrency(odsetki);
            if (koncowe && koncowe->Procent == 0) {
                if (koncowe->Naleznosc != KvnCurrency())
                    Pole_(OdsetkiSalda, "Naleznosc").SetAsCurrency(koncowe->Naleznosc);
                if (koncowe->Zaplata != KvnCurrency())
                    Pole_(OdsetkiSalda, "Zaplata").SetAsCurrency(koncowe->Zaplata);
                UstawDzien(OdsetkiSalda, "Wystawiono", koncowe->Wystawiono);
                UstawDzien(OdsetkiSalda, "Platnosc", koncowe->Platnosc);
                Pole_(OdsetkiSalda, "Opis").SetAsString(koncowe->Opis);
            }
            OdsetkiSalda.Post();
        }
        T = (T + odsetki).Rounded(2);
    };

    QDate prev = S.addDays(1);
    QDate cur = prev;
    const int M = TrybLiczeniaOdsetek;
    if (M == 1 || (M == 2 && zaplacone) || (M == 3 && !zaplacone)) {
        for (const Zdarzenie& z : zdarzenia) {
            if (z.Data > S)
                break;
            prev = cur;
            cur = z.Data;
            nalicz(prev, cur, &z);
            if (z.Procent > 0)
                R = z.Procent;
            B = B + z.Naleznosc - z.Zaplata;
        }
    }
    if (M != 2) {
        prev = cur;
        cur = S;
        nalicz(prev, cur, nullptr);
    }
    return T.Rounded(FZaokraglenieOdsetek);
}
