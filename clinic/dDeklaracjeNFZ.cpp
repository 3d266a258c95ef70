#include "clinic/dDeklaracjeNFZ.h"

#include "clinic/dDeklaracjeNFZUnit.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "hospital/movement/dRuchSzpitalnyUnit.h"

#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include <QRegularExpression>

namespace {

const QString kTabela = QStringLiteral("DEKLARACJENFZ");

// The date that stands for "none" in stored end dates.
const QDateTime kZero(QDate(1899, 12, 30), QTime());

QDate Dzis() {
    return KvnClock::Instance().Now().date();
}

QDateTime Dzien(const QDate& d) {
    return QDateTime(d, QTime());
}

const char* const kListy[] = {"L", "P", "O", "S", "C", "H"};
const char* const kFlagi[] = {"Lekarze", "Pielegniarki", "Polozne", "MedycynaSzkolna", "Cukrzyca", "HIV"};

void Ustaw(TKvnClientDataSet& d, const char* name, const QVariant& value) {
    UstawLubWyczysc(d, name, value);
}

bool Stan(TKvnClientDataSet& d, const char* key) {
    return d.KvnDataSetCustomState().ReadAsBoolean(QStringLiteral("STAN"), QString::fromLatin1(key), false);
}

bool Otwarta(const QDateTime& koniec) {
    return !koniec.isValid() || koniec.date() <= kZero.date();
}

} // namespace

QString DeklaracjaTestDanych(TKvnClientDataSet& d) {
    if (Liczba(d, "OPIEKUN") == 0)
        return QStringLiteral("Brak opiekuna w deklaracji");
    if (Liczba(d, "PLACOWKA") == 0)
        return QStringLiteral("Brak placówki");
    const QString lista = Tekst(d, "LISTA");
    if (lista.isEmpty())
        return QStringLiteral("Brak typu deklaracji");
    const QDateTime poczatek = Data(d, "POCZATEK");
    if (!poczatek.isValid())
        return QStringLiteral("Brak daty początku obowiązywania deklaracji");
    if (lista == u"S" &&
        (Tekst(d, "SZKOLA_REGON").isEmpty() || Tekst(d, "SZKOLA_TYP").isEmpty() ||
         Tekst(d, "SZKOLA_TYP_PLAT").isEmpty() || d.FieldByName(QStringLiteral("SZKOLA_KLASA")).IsNull()))
        return QStringLiteral("Brak pełnych danych do deklaracji dla medycyny szkolnej");
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    q->SQL = {
        QStringLiteral("SELECT FIRST 1 numer, wersja FROM DeklaracjeNFZ WHERE pacjent = :pacjent AND "
                       "lista = :lista AND numer <> :numer AND (poczatek >= :poczatek1 OR koniec IS NULL OR "
                       "koniec >= :poczatek2 OR koniec = :zero)")};
    q->Params = {Liczba(d, "PACJENT"), lista, Tekst(d, "NUMER"), poczatek, poczatek, kZero};
    q->Open();
    if (!q->IsEmpty())
        return QStringLiteral("Nałożenie okresu ważności z inną deklaracją");
    return {};
}

TdmDeklaracjeNFZ::TdmDeklaracjeNFZ(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dmDeklaracjeNFZ"));
    TKvnDataSetProvider* provider = nullptr;
    m_deklaracje = NowyZbiorRejestru(this, QStringLiteral("DeklaracjeNFZ"), provider);
    // Every posted declaration goes to the program's log under its number and version.
    m_deklaracje->SavePostDataToLog = true;
    m_deklaracje->PostDataLogKey = QStringLiteral("Numer;Wersja");
    m_deklaracje->KvnCalcMode = kvncmOnBoth;
    m_deklaracje->SetKvnCalcDependency(ZaleznosciDeklaracji());
    DodajPolaDeklaracji(*m_deklaracje);
    m_deklaracje->OnCalcFields = [this](KvnDataSet&) {
        if (!m_zapytaniaDeklaracji)
            m_zapytaniaDeklaracji = std::make_unique<TZapytaniaRuchu>();
        DeklaracjeNFZOblicz(m_deklaracje->KvnFields(), *m_zapytaniaDeklaracji);
    };

    m_wykaz = NowyZbiorRejestru(this, QStringLiteral("WykazDeklaracjiNFZ"), provider);
    m_wykaz->KvnCalcMode = kvncmOnBoth;
    m_wykaz->KvnKeyCalcFields = QStringLiteral("NUMER;WERSJA");
    m_wykaz->SetKvnCalcDependency(ZaleznosciWykazuDeklaracji());
    DodajPolaWykazuDeklaracji(*m_wykaz);
    m_wykaz->AfterOpen = [](KvnDataSet& d) {
        UstawFormatDaty(d);
        for (const char* pole : {"POCZATEK", "KONIEC"})
            if (KvnField* f = d.FindField(QString::fromLatin1(pole)))
                f->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    };
    // The rows' look-ups are prepared once for the rows and dropped with them, so that they never
    // outlive the session they were made on.
    m_wykaz->AfterClose = [this](KvnDataSet&) { m_zapytaniaWykazu.reset(); };
    m_wykaz->OnCalcFields = [this](KvnDataSet&) {
        if (!m_zapytaniaWykazu)
            m_zapytaniaWykazu = std::make_unique<TZapytaniaRuchu>();
        WykazDeklaracjiOblicz(m_wykaz->KvnFields(), *m_zapytaniaWykazu);
    };

    m_rozliczone = NowyZbiorRejestru(this, QStringLiteral("RozliczoneDeklaracje"), provider);
    m_rozliczone->SetReadOnly(true);

    m_zbiorcza = new TKvnClientDataSet(this);
    m_zbiorcza->setObjectName(QStringLiteral("DeklaracjaZbiorcza"));
    const struct {
        const char* pole;
        int rozmiar; // 0: a date
    } zbiorcza[] = {{"NAZWISKO", 30},
                    {"IMIE", 20},
                    {"DRUGIEIMIE", 20},
                    {"PESEL", 11},
                    {"PLEC", 1},
                    {"DATAURODZENIA", 0},
                    {"ADRKODTERYT", 7},
                    {"ADRKODPOCZTOWY", 6},
                    {"ADRMIEJSCOWOSC", 40},
                    {"ADRULICA", 25},
                    {"ADRDOM", 10},
                    {"ADRLOKAL", 5},
                    {"UPRAWNIENIE_PO", 8},
                    {"DPSLUBDOMDZIECKA", 5},
                    {"DeklaracjaLekarzaOpis", 100},
                    {"DeklaracjaLekarzaData", 0},
                    {"DeklaracjaPielegniarkiOpis", 100},
                    {"DeklaracjaPielegniarkiData", 0},
                    {"DeklaracjaPoloznejOpis", 100},
                    {"DeklaracjaPoloznejData", 0},
                    {"DeklaracjaSzkolaOpis", 100},
                    {"DeklaracjaSzkolaData", 0},
                    {"OpisZglaszajacego", 100}};
    for (const auto& p : zbiorcza)
        m_zbiorcza->AddField(QString::fromLatin1(p.pole),
                             p.rozmiar ? KvnFieldType::String : KvnFieldType::DateTime, p.rozmiar);
    m_zbiorcza->CreateDataSet();
    m_zbiorcza->SetLogChanges(false);
    UstawFormatDaty(*m_zbiorcza);
    m_deklaracje->AfterOpen = [this](KvnDataSet& d) {
        UstawFormatDaty(d);
        if (KvnField* lista = d.FindField(QStringLiteral("LISTA")))
            lista->OnChange = [this](KvnField&) {
                // Another list has other carers and facilities.
                if (!Edytowany(*m_deklaracje))
                    return;
                m_deklaracje->FieldByName(QStringLiteral("OPIEKUN")).SetAsInteger(0);
                m_deklaracje->FieldByName(QStringLiteral("PLACOWKA")).SetAsInteger(0);
            };
    };
    m_deklaracje->BeforePost = [this](KvnDataSet&) {
        TKvnClientDataSet& d = *m_deklaracje;
        const QDateTime koniec = Data(d, "KONIEC");
        if (!Stan(d, "BLEDYDEKLARACJI") && m_pacjenci && MaWiersz(*m_pacjenci)) {
            const QDate wgDnia = !Otwarta(koniec) && koniec.date() < Dzis() ? koniec.date() : Dzis();
            QString bledy;
            TestyNFZDeklaracji(*m_pacjenci, d, false, bledy, wgDnia);
            Ustaw(d, "BLEDY_NFZ", bledy);
            d.FieldByName(QStringLiteral("SPRAWDZONO_NFZ"))
                .SetAsDateTime(KvnClock::Instance().Now().addSecs(5));
        }
        if (!Stan(d, "IMPORT") && !Stan(d, "PRZETWARZANIE") && Otwarta(koniec)) {
            if (const QString blad = DeklaracjaTestDanych(d); !blad.isEmpty())
                throw EKvnError(blad);
            Ustaw(d, "SAUWAGI",
                  Tekst(d, "UWAGI").split(u'\n').join(u' ').trimmed().isEmpty() ? QVariant()
                                                                                : QStringLiteral("T"));
        }
    };
    m_deklaracje->AfterPost = [this](KvnDataSet&) {
        TKvnClientDataSet& d = *m_deklaracje;
        const int wersja = Liczba(d, "WERSJA");
        if (wersja <= 1)
            return;
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto q = db.NewQuery();
        db.QuickExecSQL(*q,
                        {QStringLiteral("UPDATE DeklaracjeNFZ SET koniec = :koniec WHERE numer = :numer AND "
                                        "wersja = :wersja")},
                        {Dzien(Data(d, "POCZATEK").date().addDays(-1)), Tekst(d, "NUMER"), wersja - 1});
    };
}

TdmDeklaracjeNFZ::~TdmDeklaracjeNFZ() {
    // The list goes after the members: its handlers must not reach them then.
    m_wykaz->AfterClose = nullptr;
    m_wykaz->OnCalcFields = nullptr;
    m_deklaracje->OnCalcFields = nullptr;
}

namespace {

// The conditions both openings share: patient, carer, facility, the list kind and the list flags.
void WarunkiOsobyIListy(const TKvnOpenDataObject& o, QStringList& w, QVariantList& p) {
    for (const char* pole : {"Pacjent", "Opiekun", "Placowka"})
        if (const int klucz = Liczba(o, pole); klucz > 0) {
            w << QStringLiteral("DK.%1 = :%1").arg(QString::fromLatin1(pole));
            p << klucz;
        }
    if (const int typ = Liczba(o, "TypListyDeklaracji"); typ >= 1 && typ <= 6) {
        w << QStringLiteral("DK.lista = :lista");
        p << QString::fromLatin1(kListy[typ - 1]);
    }
    QStringList flagi;
    for (int i = 0; i < 6; ++i)
        if (Logiczne(o, kFlagi[i])) {
            flagi << QStringLiteral(":l%1").arg(i);
            p << QString::fromLatin1(kListy[i]);
        }
    if (!flagi.isEmpty())
        w << QStringLiteral("DK.lista IN (") + flagi.join(QStringLiteral(", ")) + u')';
}

// The day the validity is judged on: StanNaDeklaracji, else today.
QDateTime StanNaDeklaracji(const TKvnOpenDataObject& o) {
    const QDateTime naDzien = Data(o, "StanNaDeklaracji");
    return Dzien(naDzien.isValid() ? naDzien.date() : Dzis());
}

// Valid on the day (1), or the newest versions only (0 with OstatnieWersje); true when one was added.
bool WarunekAktualnosci(const TKvnOpenDataObject& o, QStringList& w, QVariantList& p) {
    const int aktualnosc = Liczba(o, "AktualnoscDeklaracji");
    if (aktualnosc == 1) {
        const QDateTime dzien = StanNaDeklaracji(o);
        w << QStringLiteral(
            "(DK.poczatek <= :d1 AND (DK.koniec IS NULL OR DK.koniec = :zero OR DK.koniec >= :d2))");
        p << dzien << kZero << dzien;
        return true;
    }
    if (aktualnosc == 0 && Logiczne(o, "OstatnieWersje")) {
        w << QStringLiteral(
            "DK.wersja = (SELECT MAX(X.wersja) FROM DeklaracjeNFZ X WHERE X.numer = DK.numer)");
        return true;
    }
    return false;
}

// The ";"-separated codes as bound values, each a parameter mark of its own.
QString ListaWartosci(const QString& AKody, const QString& APrefiks, QVariantList& p) {
    QStringList znaczniki;
    for (const QString& kod : AKody.split(u';', Qt::SkipEmptyParts)) {
        if (kod.trimmed().isEmpty())
            continue;
        znaczniki << QStringLiteral(":%1%2").arg(APrefiks).arg(znaczniki.size());
        p << kod.trimmed();
    }
    return znaczniki.join(QStringLiteral(", "));
}

} // namespace

void TdmDeklaracjeNFZ::DeklaracjeNFZOtworz(TKvnOpenDataObject& o, const QString& kolejnosc) {
    QStringList w;
    QVariantList p;
    WarunkiOsobyIListy(o, w, p);
    if (!WarunekAktualnosci(o, w, p) && Liczba(o, "AktualnoscDeklaracji") == 2) {
        w << QStringLiteral("(DK.koniec = :zero OR DK.koniec IS NULL)");
        p << kZero;
    }
    m_pacjentDeklaracji = Liczba(o, "Pacjent");
    QStringList sql{QStringLiteral("SELECT * FROM DeklaracjeNFZ DK")};
    sql << KlauzulaWhere(w);
    // The order is the caller's code, never a user's text.
    if (!kolejnosc.trimmed().isEmpty())
        sql << QStringLiteral("ORDER BY ") + kolejnosc;
    m_deklaracje->Close();
    m_deklaracje->QuickExecSQL(sql, p);
}

void TdmDeklaracjeNFZ::WykazDeklaracjiNFZOtworz(TKvnOpenDataObject& o) {
    QStringList w;
    QVariantList p;
    WarunkiOsobyIListy(o, w, p);
    if (Liczba(o, "TypListyDeklaracji") == 4) {
        const struct {
            const char *pole, *kolumna;
        } szkola[] = {{"Szkola_regon", "Szkola_regon"},
                      {"Szkola_typ_MEN", "Szkola_typ"},
                      {"Szkola_typ_NFZ", "Szkola_typ_plat"}};
        for (const auto& s : szkola)
            if (const QString wartosc = Tekst(o, s.pole); !wartosc.isEmpty()) {
                w << QStringLiteral("DK.%1 = :%1").arg(QString::fromLatin1(s.kolumna));
                p << wartosc;
            }
        if (Logiczne(o, "Szkola_bledny_REGON"))
            w << QStringLiteral(
                "DK.Szkola_regon NOT IN (SELECT SP.Regon FROM Szkoly_POZ SP WHERE SP.Regon IS "
                "NOT NULL AND (SP.Aktywna IS NULL OR SP.Aktywna = 'T'))");
    }
    WarunekAktualnosci(o, w, p);
    const int wg = Liczba(o, "WgWeryfikacjiDeklaracji");
    if (wg == 1 || wg == 2) {
        const QString pozycje =
            QStringLiteral("(SELECT COUNT(P.lp) FROM PozycjeHistoriXML P WHERE P.deklaracja = DK.numer AND "
                           "P.opis_komunikatu = :komunikat AND P.rok = :rok AND P.miesiac = :miesiac");
        p << (wg == 1 ? QStringLiteral("PD") : QStringLiteral("WRD")) << Liczba(o, "RokWeryfikacji")
          << Liczba(o, "MiesiacWeryfikacji");
        if (wg == 1) {
            switch (Liczba(o, "StatusPotwierdzenia")) {
            case 0:
                w << pozycje + QStringLiteral(" AND P.poprawnosc = 'T') > 0");
                break;
            case 1:
                w << pozycje + QStringLiteral(" AND P.poprawnosc = 'N') > 0");
                break;
            default:
                w << pozycje + QStringLiteral(") = 0");
            }
        } else {
            switch (Liczba(o, "StatusWeryfikacji")) {
            case 0:
                w << pozycje + QStringLiteral(" AND P.poprawnosc = 'T') > 0");
                break;
            case 1: {
                const QString kody =
                    ListaWartosci(Tekst(o, "ListaBledowWeryfikacjiNFz"), QStringLiteral("kw"), p);
                w << pozycje + QStringLiteral(" AND P.poprawnosc = 'N'") +
                         (kody.isEmpty() ? QString()
                                         : QStringLiteral(" AND P.kod_weryfikacji IN (") + kody + u')') +
                         QStringLiteral(") > 0");
                break;
            }
            case 2:
                w << pozycje + QStringLiteral(
                                   " AND P.poprawnosc = 'N' AND P.kod_weryfikacji IN ('2335', '1007')) > 0");
                break;
            case 3:
                w << pozycje + QStringLiteral(" AND P.poprawnosc = 'N' AND (P.kod_weryfikacji IS NULL OR "
                                              "P.kod_weryfikacji NOT IN ('2335', '1007'))) > 0");
                break;
            default:
                w << pozycje + QStringLiteral(") = 0");
            }
        }
    }
    if (Logiczne(o, "UwzgledniajBledyNFZ")) {
        // Each code matched as a value: within the ";"-list of the declaration's or the patient's
        // failed tests.
        QStringList dopasowania;
        for (const QString& kod : Tekst(o, "ListaBledowNFZ").split(u';', Qt::SkipEmptyParts)) {
            if (kod.trimmed().isEmpty())
                continue;
            const QString wzor = QStringLiteral("%;") + kod.trimmed() + QStringLiteral(";%");
            dopasowania << QStringLiteral("(';' || COALESCE(DK.Bledy_NFZ, '') || ';' LIKE :bd%1 OR ';' || "
                                          "COALESCE(P.Bledy_NFZ, '') || ';' LIKE :bp%1)")
                               .arg(dopasowania.size());
            p << wzor << wzor;
        }
        if (!dopasowania.isEmpty())
            w << u'(' + dopasowania.join(QStringLiteral(" OR ")) + u')';
    }
    if (const int instalacja = Tekst(o, "InstalacjaNFZ").toInt(); instalacja > 0) {
        w << QStringLiteral("(Z.instalacja_nfz = :inst OR Z.instalacja_nfz = 0 OR Z.instalacja_nfz IS NULL)");
        p << instalacja;
    }
    const QString sqlUzytkownika = Tekst(o, "Sql");
    if (!sqlUzytkownika.isEmpty()) {
        w << QStringLiteral(" (") + sqlUzytkownika + u')';
        for (const QString& linia :
             Tekst(o, "SqlParams").split(QRegularExpression(QStringLiteral("\r\n|\n")), Qt::SkipEmptyParts))
            p << linia;
    }
    m_wykaz->Close();
    m_wykaz->KvnDataSetCustomState().WriteAsDate(QStringLiteral("STAN"), QStringLiteral("StanNaDzien"),
                                                 StanNaDeklaracji(o).date());
    QString kolejnosc = Tekst(o, "Order");
    if (kolejnosc.isEmpty())
        kolejnosc = QStringLiteral("DK.Nazwisko, DK.Imie, DK.Numer, DK.Wersja");
    QStringList sql{
        QStringLiteral("SELECT"),
        QStringLiteral(
            "  O.Nazwisko AS OsobyNazwisko, O.Imie AS OsobyImie, O.Pesel AS OsobyPesel, O.Symbol AS "
            "OsobySymbol,"),
        QStringLiteral("  Z.Nazwa AS NazwaZakladu, Z.NrJednostki AS SymbolZakladu,"),
        QStringLiteral(
            "  Z.poz AS ZakladPOZ, Z.poz_typ AS ZakladPOZTyp, Z.kod_oddz_nfz AS KodTechNFZZakladu,"),
        QStringLiteral("  P.umowa_ubezp_ind, P.Bledy_NFZ AS Pac_Bledy_NFZ,"),
        QStringLiteral("  P.ubezpieczyciel, U.pesel AS UbezpieczycielPesel, P.AdrPanstwo,"),
        QStringLiteral("  U.typDowodu AS UbezpieczycielTypDowodu, U.Dowod AS UbezpieczycielDowod,"),
        QStringLiteral("  S.Nazwa AS SZKOLA_NAZWA, P.CudzTyp, P.CudzTyp2,"),
        QStringLiteral("  DK.*"),
        QStringLiteral("FROM DeklaracjeNFZ DK"),
        QStringLiteral("  LEFT JOIN Osoby O ON O.Klucz = DK.Opiekun"),
        QStringLiteral("  LEFT JOIN Pacjenci P ON P.Klucz = DK.Pacjent"),
        QStringLiteral("  LEFT JOIN Zaklady Z ON Z.Klucz = DK.Placowka"),
        QStringLiteral("  LEFT JOIN Szkoly_poz S ON S.Regon = DK.Szkola_regon"),
        QStringLiteral("  LEFT JOIN Pacjenci U ON U.klucz = P.Ubezpieczyciel")};
    sql << KlauzulaWhere(w);
    sql << QStringLiteral("ORDER BY ") + kolejnosc;
    const auto otworz = [&] {
        m_wykaz->QuickExecSQL(sql, p);
        // Every row is described once here, in the list's own transaction, and kept by its
        // number and version: the rows' look-ups do not each start a transaction later.
        m_wykaz->DisableControls();
        KvnField& opis = m_wykaz->FieldByName(QStringLiteral("OpisListy"));
        for (m_wykaz->First(); !m_wykaz->Eof(); m_wykaz->Next())
            opis.AsString();
        m_wykaz->First();
        m_wykaz->EnableControls();
    };
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    // The list and every row's look-ups read in one read-only transaction: a condition a person
    // typed may read and never write, and thousands of rows do not each start their own.
    if (db.Connected() && !db.InTransaction())
        db.RunReadOnly(otworz);
    else
        otworz();
}

void TdmDeklaracjeNFZ::WykazDeklaracjiNFZZamknij() {
    m_wykaz->Close();
}

void TdmDeklaracjeNFZ::DeklaracjaZbiorczaUtworz(TKvnOpenDataObject& AOpenDataObject) {
    WykazDeklaracjiNFZOtworz(AOpenDataObject);
    TKvnClientDataSet& z = *m_zbiorcza;
    z.EmptyDataSet();
    TKvnClientDataSet& w = *m_wykaz;
    for (w.First(); !w.Eof(); w.Next()) {
        if (z.IsEmpty()) {
            z.Append();
            for (int i = 0; i < z.FieldCount(); ++i) {
                KvnField& cel = *z.Field(i);
                if (const KvnField* zrodlo = w.FindField(cel.FieldName()); zrodlo && !zrodlo->IsNull())
                    cel.SetAsVariant(zrodlo->Value());
            }
        } else if (!Edytowany(z)) {
            z.Edit();
        }
        const QString lista = Tekst(w, "LISTA");
        // School medicine stays out of the collective row.
        if (lista == u"S")
            continue;
        const char* rodzaj = lista == u"L"   ? "DeklaracjaLekarza"
                             : lista == u"P" ? "DeklaracjaPielegniarki"
                                             : "DeklaracjaPoloznej";
        z.FieldByName(QString::fromLatin1(rodzaj) + QStringLiteral("Opis"))
            .SetAsString(w.FieldByName(QStringLiteral("OSOBYNAZWIMIE")).AsString().left(100));
        const QDateTime poczatek = Data(w, "POCZATEK");
        z.FieldByName(QString::fromLatin1(rodzaj) + QStringLiteral("Data"))
            .SetAsVariant(poczatek.isValid() ? QVariant(poczatek) : QVariant());
        z.FieldByName(QStringLiteral("OpisZglaszajacego"))
            .SetAsString(w.FieldByName(QStringLiteral("OpisZglaszajacego")).AsString().left(100));
    }
    if (Edytowany(z))
        z.Post();
    z.First();
}

void TdmDeklaracjeNFZ::RozliczoneDeklaracjeOtworz(const QString& AWar, const QString& AOrder) {
    m_rozliczone->Close();
    // The condition and the order are the caller's code; an empty condition is an SQL error.
    QStringList sql{QStringLiteral("SELECT * "), QStringLiteral("FROM Rozliczenia_deklaracji R "),
                    QStringLiteral("WHERE ") + AWar};
    if (!AOrder.isEmpty())
        sql << QStringLiteral("ORDER BY ") + AOrder;
    m_rozliczone->QuickExecSQL(sql, {});
}

void TdmDeklaracjeNFZ::DeklaracjeNFZOtworz(int ANumer) {
    m_deklaracje->Close();
    m_deklaracje->QuickExecSQL(
        {QStringLiteral("SELECT * FROM DeklaracjeNFZ DK WHERE numer = :nr ORDER BY wersja")},
        {QString::number(ANumer)});
    m_pacjentDeklaracji = Liczba(*m_deklaracje, "PACJENT");
}

void TdmDeklaracjeNFZ::DeklaracjeNFZOtworz(int APacjent, const QString& ALista, const QDate& AData) {
    m_deklaracje->Close();
    m_deklaracje->QuickExecSQL(
        {QStringLiteral("SELECT * FROM DeklaracjeNFZ DK WHERE pacjent = :pacjent AND Lista = :Lista AND "
                        "poczatek <= :pocz AND (koniec IS NULL OR koniec >= :kon) ORDER BY wersja")},
        {APacjent, ALista, Dzien(AData), Dzien(AData)});
    m_pacjentDeklaracji = Liczba(*m_deklaracje, "PACJENT");
}

namespace {

struct Adres {
    QString teryt, kod, miejscowosc, ulica, dom, lokal;
};

Adres AdresPacjenta(TKvnClientDataSet& p, bool zKrajem) {
    const bool zamieszkania = (!Tekst(p, "MSZMIEJSCOWOSC").isEmpty() && !Tekst(p, "MSZDOM").isEmpty()) ||
                              (zKrajem && !TekstJesliJest(p, QStringLiteral("ADRPANSTWO")).isEmpty());
    const char* const adr[] = {"ADRKODTERYT", "ADRKODPOCZTOWY", "ADRMIEJSCOWOSC",
                               "ADRULICA",    "ADRDOM",         "ADRLOKAL"};
    const char* const msz[] = {"MSZKODTERYT", "MSZKODPOCZTOWY", "MSZMIEJSCOWOSC",
                               "MSZULICA",    "MSZDOM",         "MSZLOKAL"};
    const char* const* z = zamieszkania ? msz : adr;
    auto t = [&](int i) { return TekstJesliJest(p, QString::fromLatin1(z[i])); };
    return {t(0), t(1), t(2), t(3), t(4), t(5)};
}

} // namespace

bool TdmDeklaracjeNFZ::ZmianyAdresyDoDeklaracji(TKvnClientDataSet& APacjenci) const {
    const Adres a = AdresPacjenta(APacjenci, false);
    const QString wartosci[] = {a.teryt, a.kod, a.miejscowosc, a.ulica, a.dom, a.lokal};
    const char* const kolumny[] = {"ADRKODTERYT", "ADRKODPOCZTOWY", "ADRMIEJSCOWOSC",
                                   "ADRULICA",    "ADRDOM",         "ADRLOKAL"};
    for (int i = 0; i < 6; ++i)
        if (Tekst(*m_deklaracje, kolumny[i]) != wartosci[i])
            return true;
    return false;
}

void TdmDeklaracjeNFZ::AdresyDoDeklaracji(TKvnClientDataSet& APacjenci) {
    const Adres a = AdresPacjenta(APacjenci, true);
    TKvnClientDataSet& d = *m_deklaracje;
    Ustaw(d, "ADRKODTERYT", a.teryt);
    Ustaw(d, "ADRKODPOCZTOWY", a.kod);
    Ustaw(d, "ADRMIEJSCOWOSC", a.miejscowosc);
    Ustaw(d, "ADRULICA", a.ulica);
    Ustaw(d, "ADRDOM", a.dom);
    Ustaw(d, "ADRLOKAL", a.lokal);
}

void TdmDeklaracjeNFZ::PacjenciDoDeklaracji(TKvnClientDataSet& p) {
    TKvnClientDataSet& d = *m_deklaracje;
    for (const char* c : {"NAZWISKO", "IMIE", "DRUGIEIMIE"})
        Ustaw(d, c, Tekst(p, c));
    const QString pesel = Tekst(p, "PESEL");
    Ustaw(d, "PESEL", pesel.isEmpty() ? QStringLiteral("00000000000") : pesel);
    const QString plec = Tekst(p, "PLEC");
    Ustaw(d, "PLEC", plec.isEmpty() ? QStringLiteral("N") : plec);
    const QDateTime urodzenie = Data(p, "DATAURODZENIA");
    Ustaw(d, "DATAURODZENIA", urodzenie.isValid() ? QVariant(urodzenie) : QVariant());
    AdresyDoDeklaracji(p);
    Ustaw(d, "UPRAWNIENIE_PO", TekstJesliJest(p, QStringLiteral("UPRAWNIENIE_PO")));
    Ustaw(d, "DPSLUBDOMDZIECKA", TekstJesliJest(p, QStringLiteral("DPSLUBDOMDZIECKA")));
    const int zglaszajacy = LiczbaJesliJest(p, QStringLiteral("ZGLASZAJACY"));
    Ustaw(d, "ZGLASZAJACY", zglaszajacy > 0 ? QVariant(zglaszajacy) : QVariant());
}

void TdmDeklaracjeNFZ::DeklaracjeNFZNowa(TKvnClientDataSet& APacjenci, int ATypListy) {
    TKvnClientDataSet& d = *m_deklaracje;
    if (!d.Active())
        DeklaracjeNFZOtworz(0);
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    d.Append();
    const QString lista = ATypListy == 0                     ? QStringLiteral("L")
                          : ATypListy >= 1 && ATypListy <= 4 ? QString::fromLatin1(kListy[ATypListy - 1])
                                                             : QString();
    d.FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(db.FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")));
    d.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(Liczba(APacjenci, "KLUCZ"));
    Ustaw(d, "LISTA", lista);
    d.FieldByName(QStringLiteral("NUMER"))
        .SetAsString(QString::number(db.FetchKey(QStringLiteral("DAJ_DEKLARACJENFZ"))));
    d.FieldByName(QStringLiteral("WERSJA")).SetAsInteger(1);
    d.FieldByName(QStringLiteral("POCZATEK")).SetAsDateTime(Dzien(Dzis()));
    d.FieldByName(QStringLiteral("PRODUKT")).SetAsInteger(0);
    d.FieldByName(QStringLiteral("PODTYP"))
        .SetAsString(lista == u"S" ? QStringLiteral("U") : QStringLiteral("N"));
    PacjenciDoDeklaracji(APacjenci);
    if (lista == u"O" || lista == u"S") {
        Ustaw(d, "UPRAWNIENIE_PO", QVariant());
        Ustaw(d, "DPSLUBDOMDZIECKA", QVariant());
        Ustaw(d, "ZGLASZAJACY", QVariant());
    }
    d.FieldByName(QStringLiteral("OPIEKUN")).SetAsInteger(0);
}

void TdmDeklaracjeNFZ::DeklaracjeNFZWersjaPlus(TKvnClientDataSet& APacjenci) {
    TKvnClientDataSet& d = *m_deklaracje;
    if (!MaWiersz(d))
        return;
    const QString numer = Tekst(d, "NUMER");
    const int wersja = Liczba(d, "WERSJA");
    DoEdycji(d);
    d.FieldByName(QStringLiteral("KONIEC")).SetAsDateTime(Dzien(Dzis().addDays(-1)));
    DeklaracjeNFZZapisz();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    q->SQL = {QStringLiteral("SELECT * FROM DeklaracjeNFZ WHERE numer = :numer AND wersja = :wersja")};
    q->Params = {numer, wersja};
    q->Open();
    d.Append();
    for (int i = 0; i < q->FieldCount(); ++i)
        if (KvnField* f = d.FindField(q->FieldName(i)); f && f->FieldKind() == KvnFieldKind::Data)
            f->SetAsVariant(q->FieldData(i));
    d.FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(db.FetchKey(QStringLiteral("GET_UNIQUE_KEY_GEN")));
    d.FieldByName(QStringLiteral("WERSJA")).SetAsInteger(wersja + 1);
    d.FieldByName(QStringLiteral("POCZATEK")).SetAsDateTime(Dzien(Dzis()));
    d.FieldByName(QStringLiteral("KONIEC")).Clear();
    PacjenciDoDeklaracji(APacjenci);
    DeklaracjeNFZZapisz();
}

void TdmDeklaracjeNFZ::DeklaracjeNFZZapisz() {
    TKvnClientDataSet& d = *m_deklaracje;
    if (!Edytowany(d))
        return;
    const QString lista = Tekst(d, "LISTA");
    if (lista == u"O" || lista == u"S") {
        Ustaw(d, "UPRAWNIENIE_PO", QVariant());
        Ustaw(d, "DPSLUBDOMDZIECKA", QVariant());
    }
    KvnRegisterDataSet(this, d, kTabela).Save();
}

void TdmDeklaracjeNFZ::DeklaracjeNFZAnuluj() {
    KvnRegisterDataSet(this, *m_deklaracje, kTabela).Cancel();
}

void TdmDeklaracjeNFZ::DeklaracjeNFZUsun() {
    TKvnClientDataSet& d = *m_deklaracje;
    if (!MaWiersz(d))
        return;
    const QString numer = Tekst(d, "NUMER");
    const int wersja = Liczba(d, "WERSJA");
    try {
        WTransakcji(this, [&] {
            TdmDataBase& db = TdmDataBase::GlobalRequired();
            auto q = db.NewQuery();
            d.Delete();
            if (d.ApplyUpdates(0) > 0)
                throw EKvnError(QStringLiteral("Nie można usunąć deklaracji"));
            // Only the newest version hands the open end back to the one before it.
            const auto nowsza = db.QuickExecSQL(
                *q,
                {QStringLiteral(
                    "SELECT COUNT(*) FROM DeklaracjeNFZ WHERE numer = :numer AND wersja > :wersja")},
                {numer, wersja}, QStringLiteral("COUNT"));
            if (wersja > 1 && (!nowsza || nowsza->AsInteger() == 0))
                db.QuickExecSQL(
                    *q,
                    {QStringLiteral("UPDATE DeklaracjeNFZ SET koniec = NULL WHERE numer = :numer AND "
                                    "wersja = :wersja")},
                    {numer, wersja - 1});
        });
    } catch (...) {
        d.CancelUpdates();
        throw;
    }
}

void TdmDeklaracjeNFZ::DeklaracjeNFZWyczysc() {
    m_deklaracje->Close();
    m_pacjentDeklaracji = 0;
}
