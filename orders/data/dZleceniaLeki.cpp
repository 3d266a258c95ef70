// The orders module: physician's drug orders and their positions, kept in step with each other,
// and the drug positions across the ward's patients.

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/nfztests/oTestyNFZiPodpisu.h"
#include "orders/data/dZlecenia.h"
#include "orders/data/dZleceniaLekiUnit.h"
#include "platform/core/KvnError.h"

#include <QDate>
#include <QScopeGuard>

namespace {

const QString kZlecenie = QStringLiteral("ZLECENIE");

QDateTime Dzien(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// The next position number of an order: one more than its highest stored one.
int NastepnaPozycjaLeku(int zlecenie) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q,
                    {QStringLiteral("SELECT MAX(Pozycja) FROM Poz_zlec_lekow"),
                     QStringLiteral("WHERE zlecenie = :zlecenie")},
                    {zlecenie});
    return (q->IsEmpty() || q->Fields(0).IsNull() ? 0 : q->Fields(0).AsInteger()) + 1;
}

// A LIKE pattern that finds the text anywhere, its own wildcards taken literally (ESCAPE '\').
QString WzorZawiera(const QString& tekst) {
    QString wzor = tekst;
    wzor.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + wzor + u'%';
}

} // namespace

void TdmZlecenia::UstawPozycjeLekow() {
    m_pozLekow->KvnCalcMode = kvncmOnBoth;
    DodajPolaPozycjiLekow(*m_pozLekow);
    m_pozLekow->SetKvnDictionaryList(
        {QStringLiteral("JM=JednostkiMiaryLekow"), QStringLiteral("JM_ZUZYCIA=JednostkiMiaryLekow")});
    m_pozLekow->AfterOpen = [this](KvnDataSet& d) {
        UstawFormatDaty(d);
        d.FieldByName(QStringLiteral("ZUZYCIE")).SetDisplayFormat(QStringLiteral("0.####"));
        d.FieldByName(QStringLiteral("ILOSC")).OnChange = [this](KvnField&) {
            DawkaZlecenia(*m_pozLekow, true);
        };
        d.FieldByName(QStringLiteral("ZUZYCIE")).OnChange = [this](KvnField&) {
            DawkaZlecenia(*m_pozLekow, false);
        };
    };
    m_pozLekow->BeforeInsert = [this](KvnDataSet&) { StrazPozycjiLekow(false); };
    m_pozLekow->BeforeEdit = [this](KvnDataSet&) { StrazPozycjiLekow(false); };
    m_pozLekow->BeforeDelete = [this](KvnDataSet&) { StrazPozycjiLekow(true); };
    m_pozLekow->BeforePost = [this](KvnDataSet& d) {
        for (const char* name : {"PRODUKT", "MATERIAL"}) {
            KvnField& f = d.FieldByName(QString::fromLatin1(name));
            if (!f.IsNull() && f.AsInteger() == 0)
                f.Clear();
        }
        if (Tekst(d, "DROGA_PODANIA").isEmpty() ||
            (Tekst(d, "PORA_PODANIA").isEmpty() && KodyListy(Tekst(d, "GODZ_PODANIA")).isEmpty()))
            throw EKvnError(QStringLiteral("Brak drogi lub pory/godz podania"));
    };
    m_pozLekow->AfterPost = [this](KvnDataSet&) { PoZapisiePozycjiLekow(); };
    m_pozLekow->AfterScroll = [this](KvnDataSet&) { PoPrzewinieciuPozycji(); };
    m_pozLekow->OnCalcFields = [this](KvnDataSet&) {
        PozycjeLekowOblicz(m_pozLekow->KvnFields(), m_danePozycji.get());
    };
    m_pozLekow->OnReconcileError = [this](KvnDataSet&, const EKvnError& error, KvnUpdateKind,
                                          KvnReconcileAction&) {
        BladPozycji(*m_pozLekow, error, "POZYCJA");
    };
    m_zlecenia->AfterScroll = [this](KvnDataSet&) { PoPrzewinieciuZlecen(); };

    m_wykazZlecLekow->KvnCalcMode = kvncmOnBoth;
    DodajPolaWykazuZlecLekow(*m_wykazZlecLekow);
    m_wykazZlecLekow->SetKvnDictionaryList(
        {QStringLiteral("JM=JednostkiMiaryLekow"), QStringLiteral("JM_ZUZYCIA=JednostkiMiaryLekow")});
    m_wykazZlecLekow->AfterOpen = [](KvnDataSet& d) {
        UstawFormatDaty(d);
        d.FieldByName(QStringLiteral("ZUZYCIE")).SetDisplayFormat(QStringLiteral("0.####"));
    };
    m_wykazZlecLekow->OnCalcFields = [this](KvnDataSet&) {
        WykazZlecLekowOblicz(m_wykazZlecLekow->KvnFields(), m_stanyWykazu.get());
    };
}

// --- Rules of a position ---------------------------------------------------------------------

void TdmZlecenia::StrazPozycjiLekow(bool ADelete) {
    if (!objDaneWizyty || !m_zlecenia->Active() || m_zlecenia->IsEmpty())
        return;
    const int zlecenie = KluczBiezacegoZlecenia();
    objDaneWizyty->AkcjaBeforeEdit(Liczba(*m_zlecenia, "PACJENT"), Liczba(*m_zlecenia, "POBYT"),
                                   WizytaZlecenia(), true, true, zlecenie, false, ADelete, false, QString());
}

void TdmZlecenia::PoZapisiePozycjiLekow() {
    if (!objDaneWizyty)
        return;
    objDaneWizyty->AkcjaAfterPost(false, KluczBiezacegoZlecenia(), false, true, QString());
}

// Dose and consumption follow each other through the product's units of dose per product unit,
// to 4 places; a product without that number leaves them independent.
void TdmZlecenia::DawkaZlecenia(KvnDataSet& d, bool AZIlosci) {
    if (m_wyliczanieDawki || m_pozLekowDoWykazu)
        return;
    KvnField* jm = d.FindField(QStringLiteral("ILOSC_J_MIARY"));
    const double naJednostke = jm ? jm->AsFloat() : 0;
    if (naJednostke <= 0)
        return;
    m_wyliczanieDawki = true;
    const auto koniec = qScopeGuard([this] { m_wyliczanieDawki = false; });
    KvnField& ilosc = d.FieldByName(QStringLiteral("ILOSC"));
    KvnField& zuzycie = d.FieldByName(QStringLiteral("ZUZYCIE"));
    if (AZIlosci)
        zuzycie.SetAsFloat(RoundValue(ilosc.AsFloat() / naJednostke, 4));
    else
        ilosc.SetAsFloat(RoundValue(zuzycie.AsFloat() * naJednostke, 4));
}

// --- Keeping orders and positions in step ----------------------------------------------------

void TdmZlecenia::Synchronizuj(const QString& AKod) {
    const QString kod = AKod.trimmed().toUpper();
    SynchronizacjaNaglowka = kod == u"N";
    SynchronizacjaPozycji = kod == u"P";
    if (SynchronizacjaNaglowka)
        PoPrzewinieciuZlecen();
    else if (SynchronizacjaPozycji)
        PoPrzewinieciuPozycji();
}

void TdmZlecenia::PoPrzewinieciuZlecen() {
    if (!SynchronizacjaNaglowka || WCzasieSynchronizacji || !m_pozLekow->Active() || m_pozLekow->IsEmpty() ||
        Edytowany(*m_pozLekow) || !m_zlecenia->Active() || m_zlecenia->IsEmpty())
        return;
    WCzasieSynchronizacji = true;
    const auto koniec = qScopeGuard([this] { WCzasieSynchronizacji = false; });
    m_pozLekow->Locate(kZlecenie, KluczBiezacegoZlecenia());
}

void TdmZlecenia::PoPrzewinieciuPozycji() {
    if (!SynchronizacjaPozycji || WCzasieSynchronizacji || !m_zlecenia->Active() || m_zlecenia->IsEmpty() ||
        Edytowany(*m_zlecenia) || !m_pozLekow->Active() || m_pozLekow->IsEmpty())
        return;
    const int zlecenie = Liczba(*m_pozLekow, "ZLECENIE");
    if (zlecenie == KluczBiezacegoZlecenia())
        return;
    WCzasieSynchronizacji = true;
    const auto koniec = qScopeGuard([this] { WCzasieSynchronizacji = false; });
    m_zlecenia->Locate(QStringLiteral("KLUCZ"), zlecenie);
}

// --- Opening ---------------------------------------------------------------------------------

void TdmZlecenia::OtworzPozycjeLekow(const QStringList& sql, const QVariantList& params) {
    m_pozLekow->Close();
    m_pozLekow->QuickExecSQL(sql, params);
}

void TdmZlecenia::ZleceniaLekarskieOtworz(int APacjent, int APobyt, int AZaklad, bool ABiezacy,
                                          bool ANaKoniec, const QString& ASynchro) {
    Synchronizuj(QString());
    WCzasieSynchronizacji = true;
    {
        const auto koniec = qScopeGuard([this] { WCzasieSynchronizacji = false; });
        const bool zakladu = AZaklad > 0 && ABiezacy;
        QStringList zlecenia = {
            QStringLiteral("SELECT * FROM Zlecenia ZL"), QStringLiteral("WHERE"),
            QStringLiteral("  ZL.Pacjent = :pacjent AND ZL.Pobyt = :pobyt AND ZL.Typ = 'F' ")};
        QStringList pozycje = {QStringLiteral("SELECT * FROM Poz_zlec_lekow PZL"), QStringLiteral("WHERE"),
                               QStringLiteral("  PZL.Pobyt = :pobyt")};
        QVariantList zleceniaParams = {APacjent, APobyt};
        QVariantList pozycjeParams = {APobyt};
        if (zakladu) {
            zlecenia.last() += QStringLiteral(" AND ZL.Zaklad = :zaklad");
            pozycje.last() += QStringLiteral(
                " AND  (SELECT Z.Zaklad FROM Zlecenia Z   WHERE Z.Klucz = PZL.Zlecenie) = :zaklad");
            zleceniaParams << AZaklad;
            pozycjeParams << AZaklad;
        }
        zlecenia << QStringLiteral("ORDER BY Zl.Data, Zl.Klucz");
        pozycje << QStringLiteral("ORDER BY PZL.Data_od, PZL.Zlecenie, PZL.Pozycja");
        OtworzZlecenia(zlecenia, zleceniaParams);
        OtworzPozycjeLekow(pozycje, pozycjeParams);
        if (ANaKoniec && !m_zlecenia->IsEmpty())
            m_zlecenia->Last();
    }
    Synchronizuj(ASynchro);
}

void TdmZlecenia::ZleceniaLekarskieOtworz(int APacjent, int APobyt, int AZaklad, const QDateTime& ANaKiedy) {
    Synchronizuj(QString());
    WCzasieSynchronizacji = true;
    const auto koniec = qScopeGuard([this] { WCzasieSynchronizacji = false; });
    // Orders given before the end of the day and not closed before it.
    const QDate dzien = ANaKiedy.date();
    OtworzZlecenia(
        {QStringLiteral("SELECT * FROM Zlecenia ZL"), QStringLiteral("WHERE"),
         QStringLiteral("  ZL.Zaklad = :zaklad AND"),
         QStringLiteral("  ZL.Pacjent = :pacjent AND ZL.Pobyt = :pobyt AND ZL.Typ = 'F' AND "),
         QStringLiteral("  ZL.Data < :NaKiedy1 AND (ZL.Wyk_data IS NULL OR ZL.Wyk_data >= :NaKiedy) "),
         QStringLiteral("ORDER BY Zl.Data, Zl.Klucz")},
        {AZaklad, APacjent, APobyt, Dzien(dzien.addDays(1)), Dzien(dzien)});
    if (!m_zlecenia->IsEmpty())
        m_zlecenia->Last();
    OtworzPozycjeLekow({QStringLiteral("SELECT * FROM Poz_zlec_lekow PZL"),
                        QStringLiteral("WHERE PZL.Pobyt = :pobyt AND PZL.Zlecenie = :zlecenie"),
                        QStringLiteral("ORDER BY PZL.Data_od, PZL.Zlecenie, PZL.NazwaIOpis")},
                       {APobyt, KluczBiezacegoZlecenia()});
}

void TdmZlecenia::ZleceniaLekarskieOtworz(int AKlucz) {
    Synchronizuj(QString());
    WCzasieSynchronizacji = true;
    const auto koniec = qScopeGuard([this] { WCzasieSynchronizacji = false; });
    m_klucz = AKlucz;
    OtworzZlecenia({QStringLiteral("SELECT * FROM Zlecenia ZL"), QStringLiteral("WHERE ZL.Klucz = :klucz")},
                   {AKlucz});
    OtworzPozycjeLekow({QStringLiteral("SELECT * FROM Poz_zlec_lekow PZL"),
                        QStringLiteral("WHERE PZL.Zlecenie = :zlecenie"),
                        QStringLiteral("ORDER BY PZL.Data_od, PZL.Zlecenie, PZL.NazwaIOpis")},
                       {AKlucz});
}

// --- Positions -------------------------------------------------------------------------------

void TdmZlecenia::Poz_zlec_lekowAppend() {
    const int zlecenie = KluczBiezacegoZlecenia();
    if (zlecenie <= 0)
        throw EKvnError(QStringLiteral("Brak zlecenia lekarskiego"));
    if (!m_pozLekow->Active())
        OtworzPozycjeLekow({QStringLiteral("SELECT * FROM Poz_zlec_lekow PZL"),
                            QStringLiteral("WHERE PZL.Zlecenie = :zlecenie"),
                            QStringLiteral("ORDER BY PZL.Data_od, PZL.Zlecenie, PZL.NazwaIOpis")},
                           {zlecenie});
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    m_pozLekow->Append();
    // Stock movements and the archive know a position by a key of its own.
    if (KvnField* klucz = m_pozLekow->FindField(QStringLiteral("KLUCZ")))
        klucz->SetAsInteger(db.FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")));
    m_pozLekow->FieldByName(kZlecenie).SetAsInteger(zlecenie);
    const KvnField& pobyt = m_zlecenia->FieldByName(QStringLiteral("POBYT"));
    if (!pobyt.IsNull())
        m_pozLekow->FieldByName(QStringLiteral("POBYT")).SetAsInteger(pobyt.AsInteger());
    const KvnField& data = m_zlecenia->FieldByName(QStringLiteral("DATA"));
    if (!data.IsNull())
        m_pozLekow->FieldByName(QStringLiteral("DATA_OD")).SetAsDateTime(data.AsDateTime());
    m_pozLekow->FieldByName(QStringLiteral("POZYCJA")).SetAsInteger(NastepnaPozycjaLeku(zlecenie));
}

void TdmZlecenia::Poz_zlec_lekowZapisz() {
    ZapiszPozycje(*m_pozLekow, "POZYCJA",
                  [this] { return NastepnaPozycjaLeku(Liczba(*m_pozLekow, "ZLECENIE")); });
}

void TdmZlecenia::Poz_zlec_lekowAnuluj() {
    KvnRegisterDataSet(this, *m_pozLekow).Cancel();
}

void TdmZlecenia::Poz_zlec_lekowUsun() {
    if (!m_pozLekow->Active() || m_pozLekow->IsEmpty())
        return;
    UsunBiezacyWiersz(this, *m_pozLekow);
    // The first position of the order may now be another one.
    m_pozLekow->ClearCalcData();
}

void TdmZlecenia::Poz_zlec_lekowWyczysc() {
    if (m_pozLekow->Active())
        m_pozLekow->Close();
}

// --- Drug positions across patients ----------------------------------------------------------

void TdmZlecenia::WykazZlecLekowOtworz(TKvnOpenDataObject& o) {
    m_wykazZlecLekow->Close();
    m_stanyWykazu = std::make_shared<TStanyWykazuLekow>();
    QString porzadek = Tekst(o, "OrderZlecLekow");
    if (porzadek.isEmpty())
        porzadek = QStringLiteral("P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie, ZL.Klucz, PZ.NazwaIOpis");
    const int zaklad = Liczba(o, "ZlecLekowZaklad");
    m_wykazZlecLekow->KvnDataSetCustomState().WriteAsInteger(QStringLiteral("CALCULATE"),
                                                             QStringLiteral("ODDZIAL"), zaklad);

    QStringList warunki = {QStringLiteral(" ZL.Typ = 'F' ")};
    QVariantList params;
    const auto dodaj = [&](const QString& warunek, const QVariantList& wartosci = {}) {
        warunki << warunek;
        params << wartosci;
    };
    if (zaklad > 0)
        dodaj(QStringLiteral("Zl.Zlc_zaklad = ?"), {zaklad});
    if (Liczba(o, "ZlecLekowLekarz") > 0)
        dodaj(QStringLiteral("Zl.Zlc_osoba = ?"), {Liczba(o, "ZlecLekowLekarz")});
    if (Liczba(o, "ZlecLekowPacjent") > 0)
        dodaj(QStringLiteral("Zl.Pacjent = ?"), {Liczba(o, "ZlecLekowPacjent")});
    const QDateTime naKiedy = Data(o, "ZlecLekowNaKiedy");
    if (naKiedy.isValid()) {
        // The order, the position and the hospital movement are all in force on that day.
        const QDateTime d = Dzien(naKiedy.date());
        const QDateTime d1 = d.addDays(1);
        dodaj(QStringLiteral("ZL.Data < ? AND (ZL.Wyk_data IS NULL OR ZL.Wyk_data >= ?) AND "
                             "PZ.Data_od < ? AND (PZ.Data_do IS NULL OR PZ.Data_do >= ?) AND "
                             "S.Prz_data < ? AND (S.Wyp_data IS NULL OR S.Wyp_data >= ?)"),
              {d1, d, d1, d, d1, d});
    }
    if (Logiczne(o, "ZlecLekowOstatnieZDnia"))
        dodaj(QStringLiteral(
            "ZL.Klucz = (SELECT MAX(Z1.Klucz) FROM Zlecenia Z1 WHERE Z1.Pobyt = ZL.Pobyt AND "
            "Z1.Zlc_Zaklad = ZL.Zlc_Zaklad AND CAST(Z1.Data AS DATE) = CAST(ZL.Data AS DATE) AND "
            "Z1.Typ = 'F')"));
    const QString grupa = Tekst(o, "ZlecLekowGrupaLekow");
    if (!grupa.isEmpty())
        dodaj(QStringLiteral("I.Grupa = ?"), {grupa});
    if (!Tekst(o, "ZlecLekowProdukt").isEmpty())
        dodaj(QStringLiteral("PR.Klucz = ?"), {Liczba(o, "ZlecLekowProdukt")});
    const QStringList pory = KodyListy(Tekst(o, "ZlecLekowPoraPodania"));
    if (!pory.isEmpty()) {
        QStringList znaki;
        for (const QString& pora : pory) {
            znaki << QStringLiteral("?");
            params << pora;
        }
        warunki << QStringLiteral("PZ.Pora_podania IN (") + znaki.join(QStringLiteral(", ")) + u')';
    }
    const QStringList godziny = KodyListy(Tekst(o, "ZlecLekowGodzPodania"));
    if (!godziny.isEmpty()) {
        QStringList wzory;
        for (const QString& godzina : godziny) {
            wzory << QStringLiteral("PZ.Godz_podania LIKE ? ESCAPE '\\'");
            params << WzorZawiera(godzina);
        }
        warunki << u'(' + wzory.join(QStringLiteral(" OR ")) + u')';
    }
    m_wykazZlecLekow->QuickExecSQL(
        {QStringLiteral("SELECT"),
         QStringLiteral("  P.Nazwisko, P.Imie, P.Pesel, P.AdrMiejscowosc, P.AdrUlica, P.AdrDom, P.AdrLokal,"),
         QStringLiteral("  Z.Nazwa AS NazwaZakladu,"),
         QStringLiteral(
             "  ZO.Nazwisko AS ZLC_OsobyNazwisko, ZO.Imie AS ZLC_OsobyImie, ZO.Pesel AS ZLC_OsobyPesel, "
             "ZO.Symbol AS ZLC_OsobySymbol,"),
         QStringLiteral("  PZ.*, I.Grupa, PR.Dawka, PR.ilosc_j_miary,"),
         QStringLiteral("  ZL.Pacjent, ZL.Zaklad, ZL.Wizyta, ZL.Data, ZL.Wyk_data"), QStringLiteral("FROM"),
         QStringLiteral("  Zlecenia ZL"),
         QStringLiteral("  JOIN DaneRuchuSzpitalnego S ON S.Pobyt = ZL.Pobyt"),
         QStringLiteral("  JOIN Pacjenci P ON P.Klucz = ZL.Pacjent"),
         QStringLiteral("  JOIN Poz_zlec_lekow PZ ON PZ.Zlecenie = ZL.Klucz"),
         QStringLiteral("  LEFT JOIN Zaklady Z ON Z.Klucz = ZL.Zaklad"),
         QStringLiteral("  LEFT JOIN Osoby ZO ON ZO.Klucz = ZL.ZLC_Osoba"),
         QStringLiteral("  LEFT JOIN Indeks I ON I.Klucz = PZ.Material"),
         QStringLiteral("  LEFT JOIN Produkty PR ON PR.Klucz = PZ.Produkt"),
         QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND ")),
         QStringLiteral("ORDER BY ") + porzadek},
        params);
}

// --- What the physician's orders window asks of the stored orders -------------------------------

bool TdmZlecenia::PoprzednieZlecenieLekarskie(int AKlucz, int APobyt,
                                              TPoprzednieZlecenie& APoprzednie) const {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q,
                    {QStringLiteral("SELECT FIRST 1 Klucz, Data, Wyk_data, Stan FROM Zlecenia"),
                     QStringLiteral("WHERE Klucz < :klucz AND Pobyt = :pobyt AND Typ = 'F'"),
                     QStringLiteral("ORDER BY Klucz DESC")},
                    {AKlucz, APobyt});
    if (q->IsEmpty())
        return false;
    APoprzednie.klucz = q->Fields(0).AsInteger();
    APoprzednie.data = q->Fields(1).IsNull() ? QDateTime() : q->Fields(1).AsDateTime();
    APoprzednie.wykData = q->Fields(2).IsNull() ? QDateTime() : q->Fields(2).AsDateTime();
    APoprzednie.stan = q->Fields(3).AsString().trimmed();
    return true;
}

void TdmZlecenia::ZamknijZlecenieLekarskie(int AKlucz, const QDate& ADzien) {
    WTransakcji(this, [AKlucz, &ADzien] {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto q = db.NewQuery();
        db.QuickExecSQL(*q,
                        {QStringLiteral("UPDATE Zlecenia SET Wyk_data = :dzien, Stan = 'Z'"),
                         QStringLiteral("WHERE Klucz = :klucz")},
                        {Dzien(ADzien), AKlucz});
    });
}

void TdmZlecenia::DataPozycjiZlecenia(int AKlucz, const QDate& ADzien) {
    WTransakcji(this, [AKlucz, &ADzien] {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto q = db.NewQuery();
        db.QuickExecSQL(*q,
                        {QStringLiteral("UPDATE Poz_zlec_lekow SET Data_od = :dzien"),
                         QStringLiteral("WHERE Zlecenie = :klucz")},
                        {Dzien(ADzien), AKlucz});
    });
}

bool TdmZlecenia::DietaOstatniegoZlecenia(int APacjent, int APobyt, int AZaklad, int AWizyta, QString& ADieta,
                                          QString& AOpisDiety) const {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    db.QuickExecSQL(*q,
                    {QStringLiteral("SELECT FIRST 1 Dieta, OpisDiety FROM Zlecenia"),
                     QStringLiteral("WHERE Pacjent = :pacjent AND Pobyt = :pobyt AND Zaklad = :zaklad"),
                     QStringLiteral("  AND Wizyta = :wizyta AND Typ = 'F'"),
                     QStringLiteral("ORDER BY Klucz DESC")},
                    {APacjent, APobyt, AZaklad, AWizyta});
    if (q->IsEmpty())
        return false;
    ADieta = Tekst(*q, "DIETA");
    AOpisDiety = Tekst(*q, "OPISDIETY");
    return true;
}
