#include "invoicing/ZdarzeniaDoRozliczenia.h"

#include "clinic/dRozliczaniePacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnField.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/dialogs/KvnDialogs.h"

#include <QVBoxLayout>

namespace rozliczenie {

namespace {

// The even-count rule: the components of the event's type counting this very event. Ward stays
// and drugs are told apart by stay and unit too, as their components keep only the visit number
// or the product.
QString Parzystosc(TZrodlo z) {
    QString w;
    switch (z) {
    case TZrodlo::Procedury:
        w = QStringLiteral("S.Typ = 'R' AND S.Skladnik = H.Klucz");
        break;
    case TZrodlo::Swiadczenia:
        w = QStringLiteral("S.Typ = 'S' AND S.Skladnik = SP.Klucz");
        break;
    case TZrodlo::Wizyty:
        w = QStringLiteral("S.Typ = C.Rodzaj AND S.Skladnik = R.Id_NFZ");
        break;
    case TZrodlo::Pobyty:
        w = QStringLiteral(
            "S.Typ = 'O' AND S.Pobyt = R.Pobyt AND S.Zaklad = R.Zaklad AND S.Skladnik = R.Wizyta");
        break;
    case TZrodlo::Leki:
        w = QStringLiteral(
            "S.Typ = 'L' AND S.Skladnik = Y.Klucz AND S.Pobyt = R.Pobyt AND S.Zaklad = R.Zaklad "
            "AND S.Wizyta = R.Wizyta");
        break;
    }
    return QStringLiteral("(SELECT COUNT(*) FROM Skl_wyk_prod_med S WHERE ") + w +
           QStringLiteral(") IN (0, 2, 4, 6, 8)");
}

QString Dzien(const QVariant& v) {
    if (v.isNull())
        return {};
    QString format = DisplayDateFormat();
    if (format.isEmpty())
        format = QStringLiteral("yyyy-mm-dd");
    return KvnDateDisplay::Text(format, v.toDateTime().date());
}

QString Kwota(double v) {
    return KvnFormat::FormatFloat(QStringLiteral("#0.00"), v) + QStringLiteral(" zł");
}

QString Nazwa(const TKvnSqlQuery& q, const char* kolumna) {
    return Tekst(q, kolumna).trimmed();
}

int Numer(const TKvnSqlQuery& q, const char* kolumna) {
    return q.FieldByName(QString::fromLatin1(kolumna)).AsInteger();
}

// A ward stay's dates and ward: "admission > discharge : ward".
QString OpisPobytu(const TKvnSqlQuery& q) {
    QString opis = Dzien(q.FieldValue(QStringLiteral("PRZ_DATA")));
    if (const QVariant wyp = q.FieldValue(QStringLiteral("WYP_DATA")); !wyp.isNull())
        opis += QStringLiteral(" > ") + wyp.toDateTime().date().toString(QStringLiteral("dd-MM-yyyy"));
    return opis + QStringLiteral(" : ") + Nazwa(q, "ZNAZWA");
}

} // namespace

QString WarunekAktualnejCeny() {
    return QStringLiteral("(C.Aktualne IS NULL OR C.Aktualne = 'T')");
}

namespace {

// The firm-price condition on a firm price CF of the contract US, with its parameters.
QString CenaFirmowa(int AFirma, const QDate& AData, const QString& APakiet, QVariantList& p) {
    const QDateTime dzien = AData.startOfDay();
    p << AFirma << dzien << dzien;
    QString w = QStringLiteral("US.Firma = :firma AND US.Data_pocz <= :dzien AND (US.Data_kon IS NULL OR "
                               "US.Data_kon >= :dzien2) AND ");
    if (APakiet.isEmpty()) {
        w += QStringLiteral("COALESCE(CF.Pakiet, '') = '' AND COALESCE(CF.Pakiety, '') = ''");
    } else {
        w += QStringLiteral("(CF.Pakiet = :pakiet OR POSITION(:kreski IN CF.Pakiety) > 0)");
        p << APakiet << u'|' + APakiet + u'|';
    }
    return w;
}

} // namespace

QString WarunekCenyFirmowej(int AFirma, const QDate& AData, const QString& APakiet,
                            QVariantList& AParametry) {
    return QStringLiteral(
               "EXISTS (SELECT 1 FROM CenyFirmowe CF JOIN UmowyStale US ON US.Klucz = CF.Umowa AND "
               "US.Wersja = CF.Wersja WHERE CF.CenaSprzedazy = C.Klucz AND ") +
           CenaFirmowa(AFirma, AData, APakiet, AParametry) + u')';
}

QString WarunekLekarza(int ALekarz, QVariantList& AParametry) {
    AParametry << ALekarz;
    return QStringLiteral(
        "(NOT EXISTS (SELECT 1 FROM OsobyWykonujace OW WHERE OW.CenaSprzedazy = C.Klucz) OR "
        "EXISTS (SELECT 1 FROM OsobyWykonujace OW WHERE OW.CenaSprzedazy = C.Klucz AND "
        "OW.Osoba = :lekarz))");
}

QString WarunekJednostek(const QString& AKolumnaZakladu) {
    return QStringLiteral(
               "(NOT EXISTS (SELECT 1 FROM JednostkiWykonujace JW1 WHERE JW1.CenaSprzedazy = C.Klucz) "
               "OR ") +
           AKolumnaZakladu +
           QStringLiteral(" IN (SELECT JW2.Zaklad FROM JednostkiWykonujace JW2 WHERE JW2.CenaSprzedazy = "
                          "C.Klucz))");
}

std::pair<int, int> UmowaDlaCeny(int AFirma, const QDate& AData, int ACena, const QString& APakiet) {
    if (AFirma <= 0 || ACena <= 0)
        return {0, 0};
    QVariantList p{ACena};
    const QString w = CenaFirmowa(AFirma, AData, APakiet, p);
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {
        QStringLiteral("SELECT FIRST 1 US.Klucz, US.Wersja FROM UmowyStale US JOIN CenyFirmowe CF ON "
                       "CF.Umowa = US.Klucz AND CF.Wersja = US.Wersja WHERE CF.CenaSprzedazy = :cena AND ") +
        w + QStringLiteral(" ORDER BY US.Data_pocz DESC, US.Klucz, US.Wersja")};
    q->Params = p;
    q->Open();
    if (q->Eof())
        return {0, 0};
    return {Numer(*q, "KLUCZ"), Numer(*q, "WERSJA")};
}

TKvnCheckListBox* ListaZdarzen(TdlgDialogs& ADialog, TKvnDBAction*& AZapisz, std::function<void()> APrzed,
                               std::function<void()> AZapis) {
    auto* wykaz = new TKvnCheckListBox(&ADialog);
    wykaz->setObjectName(QStringLiteral("Wykaz"));
    wykaz->OnClickCheck = [&ADialog](QObject*) { ADialog.ActionList()->UpdateFormState(true, true); };
    ADialog.DataLayout()->addWidget(wykaz, 1);
    AZapisz = new TKvnDBAction(ADialog.ActionList(), QStringLiteral("OK"));
    AZapisz->setObjectName(QStringLiteral("acnZapisz"));
    AZapisz->SetActionStates(QStringLiteral("[FORM]\nWYBRANO\n"));
    AZapisz->BeforeTransaction = [APrzed](QObject*) { APrzed(); };
    AZapisz->InsideTransaction = [AZapis](QObject*) { AZapis(); };
    AZapisz->AfterCommit = [&ADialog](QObject*) { ADialog.accept(); };
    ADialog.btnOK()->SetKvnAction(AZapisz);
    ADialog.ActionList()->OnKvnTestForm = [&ADialog, wykaz] {
        ADialog.SetFormState(QStringLiteral("WYBRANO"), Zaznaczone(*wykaz) > 0);
    };
    ADialog.resize(760, 480);
    return wykaz;
}

int Zaznaczone(const TKvnCheckListBox& AWykaz) {
    int n = 0;
    for (int i = 0; i < AWykaz.count(); ++i)
        n += AWykaz.item(i)->checkState() == Qt::Checked ? 1 : 0;
    return n;
}

QString RodzajCeny(int ACena) {
    if (ACena <= 0)
        return {};
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    return Czytaj(*q, QStringLiteral("SELECT Rodzaj FROM CenySprzedazy WHERE Klucz = :k"), ACena)
               ? Nazwa(*q, "RODZAJ")
               : QString();
}

QList<TSkladnikCeny> SkladnikiCeny(int ACena) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT S.Typ, S.Skladnik, C.Rodzaj FROM SkladnikiCen S LEFT JOIN "
                             "CenySprzedazy C ON C.Klucz = S.Skladnik AND S.Typ = 'I' WHERE "
                             "S.CenaSprzedazy = :c")};
    q->Params = {ACena};
    q->Open();
    QList<TSkladnikCeny> wynik;
    for (; !q->Eof(); q->Next())
        wynik << TSkladnikCeny{Tekst(*q, "TYP").trimmed(),
                               q->FieldByName(QStringLiteral("SKLADNIK")).AsInteger(),
                               Tekst(*q, "RODZAJ").trimmed()};
    return wynik;
}

int PierwszySkladnikCeny(int ACena, const QString& ATyp) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT FIRST 1 Skladnik FROM SkladnikiCen WHERE CenaSprzedazy = :c AND "
                             "Typ = :t")};
    q->Params = {ACena, ATyp};
    q->Open();
    return q->Eof() ? 0 : q->FieldByName(QStringLiteral("SKLADNIK")).AsInteger();
}

QList<std::pair<int, QString>> CenyZlozoneZeSkladnikiem(int ACena) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT C.Klucz, C.Nazwa FROM SkladnikiCen S JOIN CenySprzedazy C ON C.Klucz = "
                             "S.CenaSprzedazy WHERE S.Typ = 'I' AND S.Skladnik = :cena AND ") +
              WarunekAktualnejCeny() + QStringLiteral(" ORDER BY C.Klucz")};
    q->Params = {ACena};
    q->Open();
    QList<std::pair<int, QString>> wynik;
    for (; !q->Eof(); q->Next())
        wynik << std::pair{q->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), Tekst(*q, "NAZWA").trimmed()};
    return wynik;
}

TZapytanieZdarzen ZapytanieZdarzen(TZrodlo AZrodlo, int APacjent, int APobyt, const TCenyZdarzen& ACeny) {
    QString sql;
    QString gdzie;
    QString porzadek;
    switch (AZrodlo) {
    case TZrodlo::Procedury:
        sql =
            QStringLiteral("SELECT H.Klucz AS ZKLUCZ, H.Data AS ZDATA, Z.Nazwa AS ZNAZWA, P.MKPM AS POZ1, "
                           "P.Nazwa AS POZ2, C.Klucz AS CKLUCZ, C.Rodzaj AS CRODZAJ FROM Historia H "
                           "JOIN Procedury P ON P.Klucz = H.Procedura JOIN Zaklady Z ON Z.Klucz = H.Zaklad ");
        gdzie = QStringLiteral("H.Pacjent = :pacjent AND H.Pobyt >= :pobyt AND (H.DoKasy IS NULL OR "
                               "H.DoKasy <> 'T')");
        porzadek = QStringLiteral("H.Data, H.Klucz, C.Klucz");
        break;
    case TZrodlo::Swiadczenia:
        sql = QStringLiteral(
            "SELECT SP.Klucz AS ZKLUCZ, SP.Data_od AS ZDATA, Z.Nazwa AS ZNAZWA, SW.Symbol AS POZ1, "
            "SW.Nazwa AS POZ2, C.Klucz AS CKLUCZ, C.Rodzaj AS CRODZAJ FROM Swiadczenia_pacjenta SP "
            "JOIN Swiadczenia SW ON SW.Klucz = SP.Swiadczenie JOIN Zaklady Z ON Z.Klucz = SP.Zaklad ");
        gdzie = QStringLiteral("SP.Pacjent = :pacjent AND SP.Pobyt >= :pobyt AND (SP.DoKasy IS NULL OR "
                               "SP.DoKasy <> 'T')");
        porzadek = QStringLiteral("SP.Data_od, SP.Klucz, C.Klucz");
        break;
    case TZrodlo::Wizyty:
        sql =
            QStringLiteral("SELECT R.Id_NFZ AS ZKLUCZ, R.Prz_data AS ZDATA, Z.Nazwa AS ZNAZWA, O.Nazwisko AS "
                           "POZ1, O.Imie AS POZ2, O.DrugieImie AS POZ3, C.Klucz AS CKLUCZ, C.Rodzaj AS "
                           "CRODZAJ FROM RuchPrzychodni R JOIN Zaklady Z ON Z.Klucz = R.Zaklad "
                           "LEFT JOIN Osoby O ON O.Klucz = R.Prz_osoba ");
        gdzie =
            QStringLiteral("R.Pacjent = :pacjent AND R.Pobyt >= :pobyt AND R.Dok_ubezp_typ_instytucji = 'P'");
        porzadek = QStringLiteral("R.Prz_data, R.Id_NFZ, C.Klucz");
        break;
    case TZrodlo::Pobyty:
        sql =
            QStringLiteral("SELECT R.Pobyt AS ZPOBYT, R.Zaklad AS ZZAKLAD, R.Wizyta AS ZWIZYTA, R.Prz_data, "
                           "R.Wyp_data, Z.Nazwa AS ZNAZWA, C.Klucz AS CKLUCZ, C.Rodzaj AS CRODZAJ "
                           "FROM RuchOddzialowy R JOIN Zaklady Z ON Z.Klucz = R.Zaklad "
                           "JOIN Pobyty B ON B.Klucz = R.Pobyt ");
        gdzie =
            QStringLiteral("R.Pacjent = :pacjent AND R.Pobyt >= :pobyt AND B.Dok_ubezp_typ_instytucji = 'P'");
        porzadek = QStringLiteral("R.Prz_data, R.Pobyt, R.Zaklad, R.Wizyta, C.Klucz");
        break;
    case TZrodlo::Leki:
        sql = QStringLiteral(
            "SELECT R.Pobyt AS ZPOBYT, R.Zaklad AS ZZAKLAD, R.Wizyta AS ZWIZYTA, R.Prz_data, R.Wyp_data, "
            "Z.Nazwa AS ZNAZWA, Y.Klucz AS ZPRODUKT, Y.Nazwa_handlowa AS POZ1, C.Klucz AS CKLUCZ, C.Rodzaj "
            "AS "
            "CRODZAJ, SUM(COALESCE(P.Wartosc, 0) - COALESCE(P.OrygWartosc, 0)) AS SUMA "
            "FROM RuchOddzialowy R JOIN Zaklady Z ON Z.Klucz = R.Zaklad JOIN Pobyty B ON B.Klucz = R.Pobyt "
            "JOIN PozycjaObrotu P ON P.Pobyt = R.Pobyt "
            "JOIN Historia H ON H.Klucz = P.Historia AND H.Zaklad = R.Zaklad AND H.Wizyta = R.Wizyta "
            "JOIN WMagazynie M ON M.Klucz = P.WMagazynie JOIN Produkty Y ON Y.Klucz = M.Produkt ");
        gdzie =
            QStringLiteral("R.Pacjent = :pacjent AND R.Pobyt >= :pobyt AND B.Dok_ubezp_typ_instytucji = 'P'");
        porzadek = QStringLiteral("R.Prz_data, R.Pobyt, R.Zaklad, R.Wizyta, Y.Klucz, C.Klucz");
        break;
    }
    sql +=
        ACeny.zlaczenie + QStringLiteral(" WHERE ") + gdzie + QStringLiteral(" AND ") + Parzystosc(AZrodlo);
    for (const QString& w : ACeny.warunki)
        sql += QStringLiteral(" AND ") + w;
    if (AZrodlo == TZrodlo::Leki)
        sql +=
            QStringLiteral(" GROUP BY R.Pobyt, R.Zaklad, R.Wizyta, R.Prz_data, R.Wyp_data, Z.Nazwa, Y.Klucz, "
                           "Y.Nazwa_handlowa, C.Klucz, C.Rodzaj");
    sql += QStringLiteral(" ORDER BY ") + porzadek;

    TZapytanieZdarzen z{sql, ACeny.parametryZlaczenia};
    z.parametry << APacjent << APobyt << ACeny.parametryWarunkow;
    return z;
}

QList<TZdarzenie> Zdarzenia(TZrodlo AZrodlo, int APacjent, int APobyt, const TCenyZdarzen& ACeny) {
    const TZapytanieZdarzen zapytanie = ZapytanieZdarzen(AZrodlo, APacjent, APobyt, ACeny);
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {zapytanie.sql};
    q->Params = zapytanie.parametry;
    q->Open();
    QList<TZdarzenie> wynik;
    for (; !q->Eof(); q->Next()) {
        TZdarzenie z;
        z.cena = Numer(*q, "CKLUCZ");
        z.rodzaj = Nazwa(*q, "CRODZAJ");
        switch (AZrodlo) {
        case TZrodlo::Procedury:
        case TZrodlo::Swiadczenia:
            z.klucz = QString::number(Numer(*q, "ZKLUCZ"));
            z.typ = AZrodlo == TZrodlo::Procedury ? QStringLiteral("R") : QStringLiteral("S");
            z.opis = Dzien(q->FieldValue(QStringLiteral("ZDATA"))) + u' ' + Nazwa(*q, "ZNAZWA") +
                     ACeny.lacznikPozycji + Nazwa(*q, "POZ1") + u' ' + Nazwa(*q, "POZ2");
            break;
        case TZrodlo::Wizyty: {
            z.klucz = QString::number(Numer(*q, "ZKLUCZ"));
            z.typ = z.rodzaj;
            z.opis =
                Dzien(q->FieldValue(QStringLiteral("ZDATA"))) + QStringLiteral(" : ") + Nazwa(*q, "ZNAZWA");
            if (const QString nazwisko = Nazwa(*q, "POZ1"); !nazwisko.isEmpty()) {
                z.opis += QStringLiteral(", ") + nazwisko;
                if (const QString imie = Nazwa(*q, "POZ2"); !imie.isEmpty())
                    z.opis += u' ' + imie;
                if (const QString drugie = Nazwa(*q, "POZ3"); ACeny.drugieImie && !drugie.isEmpty())
                    z.opis += u' ' + drugie;
            }
            break;
        }
        case TZrodlo::Pobyty:
        case TZrodlo::Leki: {
            const QString miejsce = QStringLiteral("%1/%2/%3")
                                        .arg(Numer(*q, "ZPOBYT"))
                                        .arg(Numer(*q, "ZZAKLAD"))
                                        .arg(Numer(*q, "ZWIZYTA"));
            z.opis = OpisPobytu(*q);
            if (AZrodlo == TZrodlo::Pobyty) {
                z.klucz = miejsce;
                z.typ = QStringLiteral("O");
            } else {
                z.klucz = QString::number(Numer(*q, "ZPRODUKT")) + u'/' + miejsce;
                z.typ = QStringLiteral("L");
                z.opis += ACeny.lacznikLeku + Nazwa(*q, "POZ1") + QStringLiteral(" ( ") +
                          Kwota(q->FieldByName(QStringLiteral("SUMA")).AsFloat()) + QStringLiteral(" )");
            }
            break;
        }
        }
        wynik << z;
    }
    return wynik;
}

void DopiszSkladnik(TdmRozliczaniePacjenta& ADm, int APacjent, const QString& AKlucz, const QString& ATyp,
                    int ACena) {
    QVariant skladnik, pobyt, wizyta, zaklad;
    const QStringList czesci = AKlucz.split(u'/');
    const auto liczba = [](const QString& t) { return QVariant(t.toInt()); };
    if (ATyp == u"O" && czesci.size() == 3) {
        pobyt = liczba(czesci.at(0));
        zaklad = liczba(czesci.at(1));
        wizyta = liczba(czesci.at(2));
        skladnik = wizyta;
    } else if (ATyp == u"L" && czesci.size() == 4) {
        skladnik = liczba(czesci.at(0));
        pobyt = liczba(czesci.at(1));
        zaklad = liczba(czesci.at(2));
        wizyta = liczba(czesci.at(3));
    } else {
        skladnik = AKlucz.toInt();
        QString sql;
        QVariantList p{skladnik};
        if (ATyp == u"R")
            sql = QStringLiteral("SELECT Pobyt, Wizyta, Zaklad FROM Historia WHERE Klucz = :k");
        else if (ATyp == u"S")
            sql = QStringLiteral("SELECT Pobyt, Wizyta, Zaklad FROM Swiadczenia_pacjenta WHERE Klucz = :k");
        else {
            sql = QStringLiteral("SELECT Pobyt, Wizyta, Zaklad FROM RuchPrzychodni WHERE Id_nfz = :k AND "
                                 "Pacjent = :p");
            p << APacjent;
        }
        auto q = TdmDataBase::GlobalRequired().NewQuery();
        q->SQL = {sql};
        q->Params = p;
        q->Open();
        if (!q->Eof()) {
            pobyt = q->FieldValue(QStringLiteral("POBYT"));
            wizyta = q->FieldValue(QStringLiteral("WIZYTA"));
            zaklad = q->FieldValue(QStringLiteral("ZAKLAD"));
        }
    }
    // The components shown are the current product's before one is added to them.
    ADm.SklWykProdMedOtworz(Liczba(*ADm.WykonaniaProdMed(), "KLUCZ"));
    ADm.NowySklWykProdMed();
    KvnDataSet& s = *ADm.SklWykProdMed();
    s.FieldByName(QStringLiteral("SKLADNIK")).SetAsVariant(skladnik);
    s.FieldByName(QStringLiteral("CENASPRZEDAZY")).SetAsInteger(ACena);
    s.FieldByName(QStringLiteral("TYP")).SetAsString(ATyp);
    UstawLubWyczysc(s, "POBYT", pobyt);
    UstawLubWyczysc(s, "WIZYTA", wizyta);
    UstawLubWyczysc(s, "ZAKLAD", zaklad);
    ADm.SklWykProdMedZapisz();
}

} // namespace rozliczenie
