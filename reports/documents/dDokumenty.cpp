#include "reports/documents/dDokumenty.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/nfztests/oTestyNFZiPodpisu.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/firebird/FbBlobFile.h"
#include "platform/os/KvnClock.h"
#include "registers/lookups/tXML.h"
#include "reports/documents/dDokumentyUnit.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dialogs/KvnListDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <utility>

namespace {

const QString kKlucz = QStringLiteral("KLUCZ");
const QString kBrakDokumentu = QStringLiteral("Brak dokumentu w bazie danych");
const QString kPlikUzywany = QStringLiteral("Plik jest używany przez inny program : ");
// Between two tries of a file another program holds.
constexpr unsigned long kPrzerwaProbMs = 100;

QDateTime Dzien(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

QDate Dzisiaj() {
    return KvnClock::Instance().Now().date();
}

TKvnClientDataSet* NowyZbior(QObject* owner, const QString& name, bool dokumenty) {
    auto* provider = new TKvnDataSetProvider(TdmDataBase::GlobalRequired().NewQuery(dokumenty), owner);
    provider->setObjectName(QStringLiteral("prv") + name);
    auto* d = new TKvnClientDataSet(owner);
    d->setObjectName(name);
    d->SetProvider(provider);
    d->KvnTranslateMode = kvntrDOS852;
    d->KvnCalcMode = kvncmStandard;
    return d;
}

void Loguj(const QString& text) {
    if (TKvnProgram* program = TKvnProgram::Current())
        program->LogAppend(text);
}

// The file's bytes, tried again while another program holds it, for at most the module's limit.
QByteArray CzytajPlik(const QString& plik) {
    const KvnClock& zegar = KvnClock::Instance();
    const qint64 poczatek = zegar.TickCount();
    for (;;) {
        QFile f(plik);
        if (f.open(QIODevice::ReadOnly)) {
            QByteArray bytes = f.readAll();
            if (f.error() == QFileDevice::NoError)
                return bytes;
        }
        if (zegar.TickCount() - poczatek >= TdmDokumenty::kCzasProbCzytaniaMs)
            throw EKvnError(kPlikUzywany + plik);
        QCoreApplication::processEvents();
        QThread::msleep(kPrzerwaProbMs);
    }
}

// The path of a name=path entry of the scan pages.
QString Sciezka(const QString& pozycja) {
    return pozycja.mid(pozycja.indexOf(u'=') + 1);
}

} // namespace

TdmDokumenty::TdmDokumenty(QObject* owner) : QObject(owner) {
    UtworzZbiory();
    const TKvnProgram* program = TKvnProgram::Current();
    if (program)
        ProgramBiurowy =
            program->Variables.ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("ProgramBiurowy"));
    if (ProgramBiurowy.isEmpty())
        ProgramBiurowy = QStringLiteral("soffice");
}

TdmDokumenty* TdmDokumenty::ZarejestrowanyW(const TKvnOpenDataObject& AObiekt) {
    return AObiekt.GetKvnObject<TdmDokumenty>(QStringLiteral("dmDokumenty"));
}

TdmDokumenty::~TdmDokumenty() {
    // The office program outlives the module: what the user saved there so far is kept.
    ZapiszTrzymanyRoboczy();
    try {
        UsunWykazPlikow();
    } catch (...) {
        // Pages that cannot be deleted stay in the temporary folder.
    }
}

void TdmDokumenty::UtworzZbiory() {
    m_teczki = NowyZbior(this, QStringLiteral("Teczki_dokumentow"), false);
    DodajPolaTeczek(*m_teczki);
    m_teczki->OnCalcFields = [](KvnDataSet& d) { Teczki_dokumentowOblicz(d); };
    m_teczki->AfterInsert = [](KvnDataSet& d) {
        d.FieldByName(kKlucz).SetAsInteger(
            TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")));
    };

    m_dokumenty = NowyZbior(this, QStringLiteral("Dokumenty_teczki"), false);
    DodajPolaDokumentow(*m_dokumenty);
    m_dokumenty->OnCalcFields = [](KvnDataSet& d) { Dokumenty_teczkiOblicz(d); };
    m_dokumenty->BeforeOpen = [this](KvnDataSet&) {
        m_dokumenty->KvnDataSetCustomState().WriteAsString(QStringLiteral("STAN"),
                                                           QStringLiteral("TYPTECZEK"), TypTeczek);
    };
    m_dokumenty->AfterOpen = [](KvnDataSet& d) {
        d.FieldByName(QStringLiteral("DATA")).SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    };
    m_dokumenty->BeforeInsert = [this](KvnDataSet&) { PrzedZmianaDokumentu(); };
    m_dokumenty->BeforeEdit = [this](KvnDataSet&) { PrzedZmianaDokumentu(); };
    m_dokumenty->BeforeDelete = [this](KvnDataSet&) { PrzedUsunieciemDokumentu(); };
    m_dokumenty->AfterPost = [this](KvnDataSet&) { PoZapisieDokumentu(); };
    // The working copy of the current document goes back before another one becomes current.
    m_dokumenty->BeforeScroll = [this](KvnDataSet&) { ZapiszIUsunRoboczyDokument(); };

    m_dane = NowyZbior(this, QStringLiteral("Dane_dokumentu"), true);
    m_dane->BeforePost = [this](KvnDataSet& d) {
        if (d.State() != KvnDataSetState::Insert || !d.FieldByName(QStringLiteral("LP")).IsNull())
            return;
        auto q = TdmDataBase::GlobalRequired().NewQuery(true);
        const auto lp = TdmDataBase::GlobalRequired().QuickExecSQL(
            *q, {QStringLiteral("SELECT MAX(Lp) AS Lp FROM Dokumenty_teczki WHERE Klucz = :klucz")},
            {d.FieldByName(kKlucz).AsInteger()}, QStringLiteral("LP"));
        d.FieldByName(QStringLiteral("LP")).SetAsInteger((lp ? lp->AsInteger() : 0) + 1);
    };

    m_wykaz = NowyZbior(this, QStringLiteral("WykazDokumentowTeczek"), false);
    DodajPolaWykazuDokumentow(*m_wykaz);
    m_wykaz->OnCalcFields = [](KvnDataSet& d) { WykazDokumentowTeczekOblicz(d); };
    m_wykaz->BeforeOpen = [this](KvnDataSet&) {
        m_wykaz->KvnDataSetCustomState().WriteAsString(QStringLiteral("STAN"), QStringLiteral("TYPTECZEK"),
                                                       TypTeczek);
    };
}

// --- Opening ---------------------------------------------------------------------------------

void TdmDokumenty::TeczkiOtworz(TKvnOpenDataObject& o) {
    m_teczki->Close();
    m_dokumenty->Close();
    m_dane->Close();
    if (TypTeczek != QLatin1String("M"))
        return;
    m_typDotyczy = QStringLiteral("C");
    m_dotyczy = Liczba(o, "pacjent");
    m_zaklad = Liczba(o, "zaklad");
    Klucz_obcy = Liczba(o, "Klucz_obcyDokumentowPacjenta");
    const int tryb = Liczba(o, "WarunkiDokumentowPacjenta");
    const bool tylkoZaklad = Logiczne(o, "TylkoDokumentyBiezacegoZakladu");
    const bool pusty = Logiczne(o, "OtwarciePustegoDokumentu");
    const QDate od = Data(o, "DataOdDokumentowPacjenta").date();
    const QDate doDnia = Data(o, "DataDoDokumentowPacjenta").date();
    if (m_dotyczy <= 0)
        return;

    QStringList warunki;
    QVariantList params;
    if (tylkoZaklad && m_zaklad > 0) {
        warunki << QStringLiteral("D.Zaklad = :zaklad");
        params << m_zaklad;
    }
    if (tryb == 0) {
        warunki << QStringLiteral("D.Klucz_obcy = :obcy");
        params << Klucz_obcy;
    } else if (tryb == 2) {
        warunki << QStringLiteral("D.Data >= :od AND D.Data < :do");
        params << Dzien(od) << Dzien(doDnia.addDays(1));
    }
    m_teczki->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Teczki_dokumentow"),
         QStringLiteral("WHERE Typ = :typ AND TypDotyczy = :typdotyczy AND Dotyczy = :dotyczy")},
        {TypTeczek, m_typDotyczy, m_dotyczy});
    if (!m_teczki->IsEmpty()) {
        params.prepend(m_teczki->FieldByName(kKlucz).AsInteger());
        warunki.prepend(QStringLiteral("D.Teczka = :teczka"));
        OtworzDokumenty({QStringLiteral("SELECT * FROM Dokumenty_teczki D"), KlauzulaWhere(warunki),
                         QStringLiteral("ORDER BY D.Data, D.Klucz")},
                        params);
        m_dokumenty->Last();
    } else if (pusty) {
        DokumentyOtworz(0);
    }
}

void TdmDokumenty::TeczkiOtworz(const QString& ATypTeczki, const QString& ATypDotyczy, int ADotyczy) {
    TypTeczek = ATypTeczki;
    m_typDotyczy = ATypDotyczy;
    m_dotyczy = ADotyczy;
    m_teczki->Close();
    m_dokumenty->Close();
    m_dane->Close();
    m_teczki->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Teczki_dokumentow"),
         QStringLiteral("WHERE Typ = :typ AND TypDotyczy = :typdotyczy AND Dotyczy = :dotyczy")},
        {ATypTeczki, ATypDotyczy, ADotyczy});
}

void TdmDokumenty::DokumentyOtworz(int ATeczka) {
    OtworzDokumenty({QStringLiteral("SELECT * FROM Dokumenty_teczki D"),
                     QStringLiteral("WHERE D.Teczka = :teczka"), QStringLiteral("ORDER BY D.Data, D.Klucz")},
                    {ATeczka});
}

void TdmDokumenty::OtworzDokumenty(const QStringList& sql, const QVariantList& params) {
    m_dokumenty->Close();
    m_dokumenty->QuickExecSQL(sql, params);
}

void TdmDokumenty::OtworzDane(const QStringList& sql, const QVariantList& params) {
    if (!TdmDataBase::GlobalRequired().Dokumenty())
        throw EKvnError(QStringLiteral("Brak połączenia z bazą dokumentów"));
    m_dane->Close();
    m_dane->QuickExecSQL(sql, params);
}

void TdmDokumenty::OtworzDaneDokumentu(int klucz, bool TestDokumentu) {
    OtworzDane({QStringLiteral("SELECT * FROM Dokumenty_teczki"), QStringLiteral("WHERE Klucz = :klucz"),
                QStringLiteral("ORDER BY Lp")},
               {klucz});
    if (TestDokumentu && m_dane->IsEmpty())
        throw EKvnError(kBrakDokumentu);
}

void TdmDokumenty::PobierzDaneDokumentu(int klucz, int lp, const QString& plik) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    if (!db.Dokumenty())
        throw EKvnError(QStringLiteral("Brak połączenia z bazą dokumentów"));
    // Straight from the database into the file: a stored film or scan may be larger than what a
    // workstation can hold in memory twice.
    auto q = db.NewQuery(true);
    TKvnSqlConnection& c = q->SqlConnection();
    if (!FbBlobToFile(c.Connection(), c.OpenTransaction(),
                      QStringLiteral("SELECT Dane FROM Dokumenty_teczki WHERE Klucz = ? AND Lp = ?"),
                      {klucz, lp}, plik))
        throw EKvnError(kBrakDokumentu);
}

// --- Saving, cancelling, deleting, closing -----------------------------------------------------

void TdmDokumenty::ZapiszZbior(TKvnClientDataSet& d, bool glowny) {
    if (!Edytowany(d))
        return;
    const auto zapisz = [&d] {
        d.Post();
        if (d.ChangeCount() > 0)
            d.ApplyUpdates(0);
    };
    try {
        if (glowny)
            WTransakcji(this, zapisz);
        else
            zapisz();
    } catch (...) {
        if (!glowny && d.ChangeCount() > 0)
            d.CancelUpdates();
        throw;
    }
}

void TdmDokumenty::UsunZbior(TKvnClientDataSet& d, bool glowny) {
    if (!MaWiersz(d))
        return;
    const auto usun = [&d] {
        d.Delete();
        d.ApplyUpdates(0);
    };
    try {
        if (glowny)
            WTransakcji(this, usun);
        else
            usun();
    } catch (...) {
        if (d.ChangeCount() > 0)
            d.CancelUpdates();
        throw;
    }
}

void TdmDokumenty::TeczkiZapisz() {
    ZapiszZbior(*m_teczki, true);
}

void TdmDokumenty::TeczkiAnuluj() {
    KvnRegisterDataSet(this, *m_teczki).Cancel();
}

void TdmDokumenty::TeczkiUsun() {
    UsunZbior(*m_teczki, true);
}

void TdmDokumenty::TeczkiWyczysc() {
    KvnRegisterDataSet(this, *m_teczki).Clear();
}

void TdmDokumenty::TeczkiAppend() {
    m_teczki->Append();
}

void TdmDokumenty::DokumentyZapisz() {
    ZapiszZbior(*m_dokumenty, true);
}

void TdmDokumenty::DokumentyAnuluj() {
    KvnRegisterDataSet(this, *m_dokumenty).Cancel();
}

void TdmDokumenty::DokumentyUsun() {
    const bool wlasnaTransakcja = !TdmDataBase::GlobalRequired().InTransaction();
    // Keys left from a caller's transaction that has ended are dropped unseen: whether it kept
    // its deletions is unknown, and parts left alone are only orphans.
    if (wlasnaTransakcja)
        m_usuniete.clear();
    const std::size_t przed = m_usuniete.size();
    try {
        UsunZbior(*m_dokumenty, true);
    } catch (...) {
        m_usuniete.resize(std::min(przed, m_usuniete.size()));
        throw;
    }
    if (wlasnaTransakcja)
        UsunCzesciUsunietychDokumentow();
}

void TdmDokumenty::UsunCzesciUsunietychDokumentow() {
    const std::vector<int> usuniete = std::exchange(m_usuniete, {});
    for (const int dokument : usuniete) {
        try {
            TdmDataBase& db = TdmDataBase::GlobalRequired();
            auto q = db.NewQuery(true);
            db.QuickExecSQL(*q, {QStringLiteral("DELETE FROM Dokumenty_teczki WHERE Oryginal = :oryginal")},
                            {dokument});
        } catch (const std::exception& e) {
            Loguj(QStringLiteral("Nie usunięto danych usuniętego dokumentu %1 z bazy dokumentów : %2")
                      .arg(dokument)
                      .arg(ErrorText(e)));
        }
    }
}

void TdmDokumenty::DokumentyWyczysc() {
    KvnRegisterDataSet(this, *m_dokumenty).Clear();
}

void TdmDokumenty::DokumentyAppend() {
    const int teczka = MaWiersz(*m_teczki) ? m_teczki->FieldByName(kKlucz).AsInteger() : 0;
    KvnRegisterDataSet(this, *m_dokumenty, {}, QStringLiteral("GET_UNIQUE_KEY_GEN"))
        .AppendWithKey([this](int klucz) {
            OtworzDokumenty({QStringLiteral("SELECT * FROM Dokumenty_teczki D"),
                             QStringLiteral("WHERE D.Klucz = :klucz")},
                            {klucz});
        });
    m_dokumenty->FieldByName(QStringLiteral("TECZKA")).SetAsInteger(teczka);
}

void TdmDokumenty::DaneZapisz() {
    ZapiszZbior(*m_dane, false);
}

void TdmDokumenty::DaneAnuluj() {
    KvnRegisterDataSet(this, *m_dane).Cancel();
}

void TdmDokumenty::DaneUsun() {
    UsunZbior(*m_dane, false);
}

void TdmDokumenty::DaneWyczysc() {
    KvnRegisterDataSet(this, *m_dane).Clear();
}

int TdmDokumenty::DaneAppend(int AKlucz, int AOryginal, int ALp) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    if (!db.Dokumenty())
        throw EKvnError(QStringLiteral("Brak połączenia z bazą dokumentów"));
    const int klucz = AKlucz > 0 ? AKlucz : db.FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN"), true);
    int lp = ALp;
    if (lp <= 0 && AKlucz <= 0)
        lp = 1;
    if (!m_dane->Active())
        OtworzDane({QStringLiteral("SELECT * FROM Dokumenty_teczki"),
                    QStringLiteral("WHERE Klucz = :klucz AND Lp = 0")},
                   {klucz});
    m_dane->Append();
    m_dane->FieldByName(kKlucz).SetAsInteger(klucz);
    m_dane->FieldByName(QStringLiteral("ORYGINAL")).SetAsInteger(AOryginal);
    // An existing key without a part number gets the next one as the row is posted.
    if (lp > 0)
        m_dane->FieldByName(QStringLiteral("LP")).SetAsInteger(lp);
    return klucz;
}

// --- Creating documents ------------------------------------------------------------------------

QString TdmDokumenty::PodRodzaj(const QString& sekcja, bool APodRodzaj) const {
    if (!APodRodzaj)
        return {};
    TKvnParamList& params = PodmiotParams(0);
    if (!params.IsSection(sekcja))
        return {};
    QStringList linie;
    for (const QString& linia : params.GetSection(sekcja))
        if (!linia.trimmed().isEmpty())
            linie << linia.trimmed();
    if (linie.isEmpty())
        return {};
    if (!SelectFromList(linie.join(u'\n'), QString(), QStringLiteral("Podaj rodzaj dokumentu")))
        return {};
    return SelectedListValue;
}

void TdmDokumenty::UtworzDokumentMedyczny(const QString& AOpis, bool APodRodzaj) {
    // A folder of the subject that is not open yet is used, never made a second time.
    if (!m_teczki->Active()) {
        TeczkiOtworz(TypTeczek, m_typDotyczy, m_dotyczy);
        if (MaWiersz(*m_teczki))
            DokumentyOtworz(m_teczki->FieldByName(kKlucz).AsInteger());
    }
    if (!MaWiersz(*m_teczki)) {
        TeczkiAppend();
        m_teczki->FieldByName(QStringLiteral("TYP")).SetAsString(TypTeczek);
        m_teczki->FieldByName(QStringLiteral("TYPDOTYCZY")).SetAsString(m_typDotyczy);
        m_teczki->FieldByName(QStringLiteral("DOTYCZY")).SetAsInteger(m_dotyczy);
        m_teczki->FieldByName(QStringLiteral("DATA")).SetAsDateTime(Dzien(Dzisiaj()));
        m_teczki->FieldByName(QStringLiteral("OPIS")).SetAsString(AOpis);
        TeczkiZapisz();
        DokumentyOtworz(m_teczki->FieldByName(kKlucz).AsInteger());
    }
    NowaPozycjaDokumentu(PodRodzaj(QStringLiteral("RodzajeDokumentowMedycznych"), APodRodzaj));
    if (Klucz_obcy > 0)
        m_dokumenty->FieldByName(QStringLiteral("KLUCZ_OBCY")).SetAsInteger(Klucz_obcy);
    if (m_zaklad > 0)
        m_dokumenty->FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(m_zaklad);
}

void TdmDokumenty::UtworzDokumentCzynszowy(bool APodRodzaj) {
    NowaPozycjaDokumentu(PodRodzaj(QStringLiteral("TypyDokumentowCzlonkowskich"), APodRodzaj));
    if (Klucz_obcy > 0)
        m_dokumenty->FieldByName(QStringLiteral("KLUCZ_OBCY")).SetAsInteger(Klucz_obcy);
    if (m_zaklad > 0)
        m_dokumenty->FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(m_zaklad);
}

void TdmDokumenty::NowaPozycjaDokumentu(const QString& APodRodzaj) {
    DokumentyAppend();
    m_dokumenty->FieldByName(QStringLiteral("ZAWARTOSC")).SetAsString(QStringLiteral("M"));
    m_dokumenty->FieldByName(QStringLiteral("SKAD")).SetAsString(QStringLiteral("R"));
    m_dokumenty->FieldByName(QStringLiteral("RODZAJ")).SetAsString(QStringLiteral("INN"));
    m_dokumenty->FieldByName(QStringLiteral("DATA")).SetAsDateTime(Dzien(Dzisiaj()));
    if (!APodRodzaj.isEmpty())
        m_dokumenty->FieldByName(QStringLiteral("PODRODZAJ")).SetAsString(APodRodzaj);
}

// --- Storing files -------------------------------------------------------------------------------

void TdmDokumenty::WczytajPlik(const QString& plik) {
    m_dane->FieldByName(QStringLiteral("DANE")).SetAsBytes(CzytajPlik(plik));
}

int TdmDokumenty::UtworzDaneDokumentu(int AKlucz, int AOryginal, const QString& zawartosc,
                                      const QString& APlik, bool AOtwieracDane, bool APlikDoOpisu,
                                      bool ABezAdresu) {
    if (!QFileInfo::exists(APlik))
        return 0;
    if (AOtwieracDane)
        OtworzDane({QStringLiteral("SELECT * FROM Dokumenty_teczki"),
                    QStringLiteral("WHERE Oryginal = :oryginal"), QStringLiteral("ORDER BY Klucz, Lp")},
                   {AOryginal});
    QCoreApplication::processEvents();
    int klucz = 0;
    try {
        klucz = DaneAppend(AKlucz, AOryginal, 0);
        m_dane->FieldByName(QStringLiteral("ZAWARTOSC")).SetAsString(zawartosc);
        WczytajPlik(APlik);
        if (APlikDoOpisu)
            m_dane->FieldByName(QStringLiteral("OPIS"))
                .SetAsString((ABezAdresu ? QFileInfo(APlik).fileName() : APlik).left(100));
        DaneZapisz();
    } catch (...) {
        DaneAnuluj();
        throw;
    }
    return klucz;
}

void TdmDokumenty::ZapiszDaneDokumentu(int klucz, int lp, const QString& plik, bool PrzerywacPrzyBraku) {
    if (!QFileInfo::exists(plik))
        return;
    const bool otwarta = MaWiersz(*m_dane) && m_dane->FieldByName(kKlucz).AsInteger() == klucz &&
                         m_dane->FieldByName(QStringLiteral("LP")).AsInteger() == lp;
    if (!otwarta)
        OtworzDane({QStringLiteral("SELECT * FROM Dokumenty_teczki"),
                    QStringLiteral("WHERE Klucz = :klucz AND Lp = :lp")},
                   {klucz, lp});
    if (m_dane->IsEmpty()) {
        if (PrzerywacPrzyBraku)
            throw EKvnError(kBrakDokumentu);
        throw EKvnAbort();
    }
    try {
        m_dane->Edit();
        WczytajPlik(plik);
        DaneZapisz();
    } catch (...) {
        DaneAnuluj();
        throw;
    }
}

int TdmDokumenty::ZapiszWykazPlikow() {
    if (WykazPlikow.isEmpty())
        return 0;
    const int dokument = m_dokumenty->FieldByName(kKlucz).AsInteger();
    OtworzDane(
        {QStringLiteral("SELECT * FROM Dokumenty_teczki"), QStringLiteral("WHERE Oryginal = :oryginal")},
        {dokument});
    if (!m_dane->IsEmpty())
        throw EKvnError(QStringLiteral("Błąd systemowy - dane nowego dokumentu nie są puste"));
    int klucz = 0;
    int numer = 0;
    for (const QString& pozycja : WykazPlikow) {
        const QString plik = Sciezka(pozycja);
        try {
            klucz = DaneAppend(klucz, dokument, ++numer);
            m_dane->FieldByName(QStringLiteral("ZAWARTOSC")).SetAsString(ScanFormat);
            WczytajPlik(plik);
            DaneZapisz();
        } catch (...) {
            DaneAnuluj();
            throw;
        }
        QFile::remove(plik);
    }
    WykazPlikow.clear();
    return klucz;
}

void TdmDokumenty::UsunWykazPlikow() {
    for (const QString& pozycja : std::as_const(WykazPlikow)) {
        const QString plik = Sciezka(pozycja);
        if (!plik.isEmpty() && QFileInfo::exists(plik))
            QFile::remove(plik);
    }
    WykazPlikow.clear();
}

QString TdmDokumenty::NowyPlikRoboczy(const QString& zawartosc) {
    const TKvnProgram* program = TKvnProgram::Current();
    const QString nazwa =
        program ? QFileInfo(program->TempFileName()).fileName() : QStringLiteral("dokument");
    return QDir(KatalogPrzegladarki())
        .filePath(nazwa + QStringLiteral("_dokument") + RozszerzenieZawartosci(zawartosc));
}

QString TdmDokumenty::ZawartoscPliku(const QString& plik) {
    return ZawartoscRozszerzenia(plik);
}

QString TdmDokumenty::OpisZawartosci(const QString& zawartosc) {
    return OpisZawartosciDokumentu(zawartosc);
}

// --- The guard of signed or reported data ------------------------------------------------------

void TdmDokumenty::PrzedZmianaDokumentu() {
    if (!objDaneWizyty)
        return;
    objDaneWizyty->AkcjaBeforeEdit(Liczba(*objDaneWizyty, "Pacjent"), Liczba(*objDaneWizyty, "Pobyt"),
                                   Liczba(*objDaneWizyty, "Wizyta"), false, true, 0, false, false, false,
                                   QString());
}

void TdmDokumenty::PrzedUsunieciemDokumentu() {
    if (objDaneWizyty)
        objDaneWizyty->AkcjaBeforeEdit(Liczba(*objDaneWizyty, "Pacjent"), Liczba(*objDaneWizyty, "Pobyt"),
                                       Liczba(*objDaneWizyty, "Wizyta"), false, true, 0, false, true, false,
                                       QString());
    m_usuniete.push_back(m_dokumenty->FieldByName(kKlucz).AsInteger());
}

void TdmDokumenty::PoZapisieDokumentu() {
    if (objDaneWizyty)
        objDaneWizyty->AkcjaAfterPost(false, 0, false, true, QString());
}
