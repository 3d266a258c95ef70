#include "orders/dmZlecenia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "orders/dZleceniaUnit.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/RejestrDane.h"

#include <QDate>
#include <QDateTime>

namespace {

const QString kKlucz = QStringLiteral("KLUCZ");

QDateTime Dzien(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// The conditions of an opening with their bound values, in the order they appear.
struct Warunki {
    QStringList czesci;
    QVariantList params;

    void Dodaj(const QString& text, const QVariantList& values = {}) {
        czesci << text;
        params << values;
    }
};

// The order types of the office's type filter.
QString TypyGabinetu(int rodzaj) {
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
        return QStringLiteral("Zl.Typ IN ('S', 'J')");
    case 6:
    case 7:
        return QStringLiteral("Zl.Typ = 'T'");
    default:
        return {};
    }
}

// Due today: a one-time order of today, or a standing one still valid that has no interval, was
// never carried out, or was last carried out exactly its interval of days ago.
void NaDzisiaj(Warunki& w) {
    const QDate dzis = QDate::currentDate();
    w.Dodaj(QStringLiteral(
                "Zl.Stan = 'D' AND (Zl.Rodzaj <> 'S' AND Zl.Na_kiedy >= :dzis AND Zl.Na_kiedy < :jutro OR "
                "Zl.Rodzaj = 'S' AND Zl.Na_kiedy >= :dzis2 AND (Zl.Co_dni IS NULL OR "
                "(SELECT COUNT(H1.Klucz) FROM Historia H1 WHERE H1.Zlecenie = Zl.Klucz) = 0 OR "
                "DATEDIFF(DAY, (SELECT MAX(H2.Data) FROM Historia H2 WHERE H2.Zlecenie = Zl.Klucz), "
                "CURRENT_DATE) = Zl.Co_dni))"),
            {Dzien(dzis), Dzien(dzis.addDays(1)), Dzien(dzis)});
}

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
    UtworzZlecenia();
    UtworzProcedury();
    UtworzHarmonogram();
}

TdmZlecenia::~TdmZlecenia() = default;

void TdmZlecenia::UtworzZlecenia() {
    TKvnDataSetProvider* provider = nullptr;
    m_zlecenia = NowyZbiorRejestru(this, QStringLiteral("Zlecenia"), provider);
    m_zlecenia->SavePostDataToLog = true;
    m_zlecenia->PostDataLogKey = QStringLiteral("Klucz");
    DodajPolaZlecen(*m_zlecenia);
    m_zlecenia->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_zlecenia->BeforeDelete = [this](KvnDataSet&) { PrzedUsunieciem(); };
    m_zlecenia->OnCalcFields = [](KvnDataSet& d) { ZleceniaOblicz(d); };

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
}

void TdmZlecenia::UtworzProcedury() {
    TKvnDataSetProvider* provider = nullptr;
    m_procedury = NowyZbiorRejestru(this, QStringLiteral("Procedury_zlecenia"), provider);
    DodajPolaProcedurZlecenia(*m_procedury);
    m_procedury->AfterOpen = [](KvnDataSet& d) {
        UstawFormatDaty(d);
        d.FieldByName(QStringLiteral("WYK_DATA")).SetDisplayFormat(QStringLiteral("yyyy-mm-dd hh:nn"));
    };
    m_procedury->OnCalcFields = [](KvnDataSet& d) { ProceduryZleceniaOblicz(d); };
}

void TdmZlecenia::UtworzHarmonogram() {
    TKvnDataSetProvider* provider = nullptr;
    m_harmonogram = NowyZbiorRejestru(this, QStringLiteral("HarmonogramSzczepien"), provider);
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

void TdmZlecenia::OtworzZlecenia(const QStringList& sql, const QVariantList& params) {
    m_zlecenia->Close();
    m_zlecenia->QuickExecSQL(sql, params);
}

void TdmZlecenia::ZleceniaOtworz(TKvnOpenDataObject& o, bool AUwzgledniajNaDzisiaj, const QString& ASkrRoot,
                                 const QString& ASkrExtension) {
    m_zlecenia->Close();
    if (o.State().trimmed().toUpper() != QLatin1String("GABINETLEKARSKI"))
        return;
    const int pacjent = Liczba(o, "Pacjent");
    if (pacjent == 0)
        return;
    const int pobyt = Liczba(o, "Pobyt");
    const int wizyta = Liczba(o, "Wizyta");
    const int gabinet = Liczba(o, "Gabinet");
    const bool tylkoGabinet = Logiczne(o, "TylkoZleceniaBiezacegoGabinetu") && gabinet > 0;
    const bool zP1 = !ASkrRoot.isEmpty() && !ASkrExtension.isEmpty();

    Warunki w;
    w.Dodaj(QStringLiteral("Zl.Pacjent = :pacjent"), {pacjent});
    const QString typy = TypyGabinetu(Liczba(o, "RodzajZlecenGabinetu"));
    if (!typy.isEmpty())
        w.Dodaj(typy);
    if (tylkoGabinet)
        w.Dodaj(QStringLiteral("(Zl.Zaklad = :g OR Zl.Zlc_zaklad = :g2)"), {gabinet, gabinet});
    const QDateTime przyjecie = Data(o, "DataPrzyjecia");
    switch (Liczba(o, "WarunkiZlecenGabinetu")) {
    case 0: {
        const QString stan = QStringLiteral("Zl.Stan IN ('D', 'O', 'W', 'R') AND Zl.Na_kiedy >= :przyjecie");
        if (pobyt <= 0) {
            w.Dodaj(stan, {przyjecie});
        } else if (zP1) {
            w.Dodaj(
                QStringLiteral("(Zl.Pobyt = :pobyt OR Zl.Skr_root = :root AND Zl.Skr_extension = :ext OR ") +
                    stan + QLatin1Char(')'),
                {pobyt, ASkrRoot, ASkrExtension, przyjecie});
        } else {
            w.Dodaj(QStringLiteral("(Zl.Pobyt = :pobyt OR ") + stan + QLatin1Char(')'), {pobyt, przyjecie});
        }
        break;
    }
    case 1:
        w.Dodaj(
            QStringLiteral("Zl.Stan IN ('D', 'O', 'R') AND (Zl.Na_kiedy >= :przyjecie OR Zl.Pobyt = :pobyt)"),
            {przyjecie, pobyt});
        break;
    case 2:
        w.Dodaj(QStringLiteral("Zl.Stan IN ('D', 'O', 'W', 'R') AND Zl.Data >= :od AND Zl.Data < :do"),
                {Dzien(Data(o, "DataOdZlecenGabinetu").date()),
                 Dzien(Data(o, "DataDoZlecenGabinetu").date().addDays(1))});
        break;
    case 3:
        if (AUwzgledniajNaDzisiaj)
            NaDzisiaj(w);
        else if (pobyt > 0)
            w.Dodaj(QStringLiteral("Zl.Pobyt = :pobyt"), {pobyt});
        break;
    default:
        break;
    }
    if (wizyta > 0 && tylkoGabinet)
        w.Dodaj(QStringLiteral("(Zl.Wizyta = :wizyta OR Zl.Wizyta IS NULL)"), {wizyta});
    OtworzZlecenia({QStringLiteral("SELECT * FROM Zlecenia ZL"),
                    QStringLiteral("WHERE ") + w.czesci.join(QStringLiteral(" AND ")),
                    QStringLiteral("ORDER BY Zl.Data, Zl.Klucz")},
                   w.params);
}

// --- Saving and deleting ---------------------------------------------------------------------

void TdmZlecenia::ZleceniaZapisz(bool ABezRefresh) {
    if (!Edytowany(*m_zlecenia))
        return;
    m_stanZlecen = int(m_zlecenia->State());
    const int klucz = m_zlecenia->FieldByName(kKlucz).AsInteger();
    WTransakcji(this, [this] {
        m_zlecenia->Post();
        if (m_zlecenia->ChangeCount() > 0)
            m_zlecenia->ApplyUpdates(0);
    });
    if (ABezRefresh)
        return;
    m_zlecenia->Refresh();
    m_zlecenia->Locate(kKlucz, klucz);
}

void TdmZlecenia::ZleceniaAnuluj() {
    m_stanZlecen = int(m_zlecenia->State());
    if (Edytowany(*m_zlecenia))
        m_zlecenia->Cancel();
}

void TdmZlecenia::ZleceniaUsun() {
    if (!m_zlecenia->Active() || m_zlecenia->IsEmpty())
        return;
    if (Edytowany(*m_zlecenia))
        m_zlecenia->Cancel();
    PrzedUsunieciem();
    if (TKvnProgram* program = TKvnProgram::Current())
        program->OnDeleteRecord(*m_zlecenia);
    const int klucz = m_zlecenia->FieldByName(kKlucz).AsInteger();
    WTransakcji(this, [klucz] {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        for (const char* tabela : {"Procedury_zlecenia", "Rezerwacje_aparatury"})
            db.QuickExecSQL(
                *query, {QStringLiteral("DELETE FROM %1 WHERE Zlecenie = :klucz").arg(QLatin1String(tabela))},
                {klucz});
        db.QuickExecSQL(*query,
                        {QStringLiteral("DELETE FROM Zlecenia"), QStringLiteral("WHERE klucz = :klucz")},
                        {klucz});
    });
    m_zlecenia->Refresh();
}

void TdmZlecenia::ZleceniaWyczysc() {
    if (m_zlecenia->Active())
        m_zlecenia->Close();
}

KvnDataSetState TdmZlecenia::ZleceniaState() const {
    return KvnDataSetState(m_stanZlecen);
}

// An order that others rest on stays: a date change of a booking, an enteral-feeding plan, a
// patient's card.
void TdmZlecenia::PrzedUsunieciem() {
    const QString typ = m_zlecenia->FieldByName(QStringLiteral("TYP")).AsString().trimmed();
    if ((typ == QLatin1String("B") || typ == QLatin1String("G") || typ == QLatin1String("A")) &&
        m_zlecenia->FieldByName(QStringLiteral("PRZENIESIENIE")).AsInteger() > 0)
        throw EKvnError(QStringLiteral("Zmiana terminu nie podlega usunięciu"));
    const int klucz = m_zlecenia->FieldByName(kKlucz).AsInteger();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (db.IsRecord(*query, {QStringLiteral("SELECT 1 FROM POZ_LECZ_DOJELIT WHERE zlecenie = :z")}, {klucz}))
        throw EKvnError(QStringLiteral("Do zlecenia podpięty jest plan dojelitowego leczenia żywieniowego"));
    if (db.IsRecord(*query,
                    {QStringLiteral("SELECT 1 FROM SKLADNIKI_KARTYPAC WHERE zlecenie = :z OR dotyczy = :d")},
                    {klucz, klucz}))
        throw EKvnError(QStringLiteral("Zlecenie jest podłączone do karty pacjenta"));
}

// --- Procedures and the vaccination schedule -------------------------------------------------

void TdmZlecenia::OtwarcieProcedurZlecenia() {
    const int klucz =
        m_zlecenia->Active() && !m_zlecenia->IsEmpty() ? m_zlecenia->FieldByName(kKlucz).AsInteger() : 0;
    m_procedury->DisableControls();
    m_procedury->Close();
    m_procedury->QuickExecSQL({QStringLiteral("SELECT * FROM Procedury_zlecenia"),
                               QStringLiteral("WHERE Zlecenie = :klucz"), QStringLiteral("ORDER BY Pozycja")},
                              {klucz});
    m_procedury->First();
    m_procedury->EnableControls();
}

void TdmZlecenia::HarmonogramSzczepienOtworz(bool AAktualne) {
    m_harmonogram->Close();
    QStringList sql = {QStringLiteral("SELECT * FROM HARMONOGRAM_SZCZEPIEN")};
    if (AAktualne)
        sql << QStringLiteral("WHERE Aktywne = 'T'");
    sql << QStringLiteral("ORDER BY Rok, Miesiac, Dzien");
    m_harmonogram->QuickExecSQL(sql);
}
