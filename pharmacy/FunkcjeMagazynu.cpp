#include "pharmacy/FunkcjeMagazynu.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFields.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "stores/MagFunc.h"
#include "stores/PolaRekordu.h"
#include "stores/dDokumentyMagazynoweUnit.h"

QString OpisTypuDokumentu(const QString& APrzych_rozch, const QString& ATyp, const QString& APodtyp,
                          const QString& ATypMaterialu) {
    if (APrzych_rozch == u"/")
        return QStringLiteral("Przeszacowanie");
    if (APrzych_rozch == u"*")
        return QStringLiteral("Sporządzenie leku");
    const bool materialy = ATypMaterialu == u"M";
    QString sekcja;
    if (APrzych_rozch == u"+")
        sekcja = materialy ? QStringLiteral("TypyDokumentowPrzychodu") : QStringLiteral("PrzychodyApteczki");
    else if (APrzych_rozch == u"-")
        sekcja = materialy ? QStringLiteral("TypyDokumentowRozchodu") : QStringLiteral("RozchodyApteczki");
    else
        return {};
    return PodmiotParams(0).ReadAsString(sekcja, materialy ? ATyp : ATyp + u';' + APodtyp);
}

void StanProduktuNaDzien(int AMagazyn, int AProdukt, QString& AKlucze, const QDate& ADzien, double& AIlosc,
                         double& AWartosc) {
    AKlucze.clear();
    AIlosc = 0;
    AWartosc = 0;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto q = db.NewQuery();
    q->SQL = {
        QStringLiteral("SELECT KLUCZ FROM WMagazynie WHERE ZAKLAD = :z AND PRODUKT = :p AND ILOSC > 0.00001"),
        QStringLiteral("  AND (PACJENT IS NULL OR PACJENT = 0)"),
        QStringLiteral("  AND (DATA_WAZNOSCI IS NULL OR DATA_WAZNOSCI >= :d)"),
        QStringLiteral("ORDER BY DATA_WAZNOSCI NULLS LAST, KLUCZ")};
    q->Params = {AMagazyn, AProdukt, QDateTime(ADzien, QTime(0, 0))};
    q->Open();
    QStringList klucze;
    for (; !q->Eof(); q->Next()) {
        const int klucz = q->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        double ilosc = 0;
        double wartosc = 0;
        StanWMagazynieNaDzien(klucz, ilosc, wartosc, ADzien);
        if (ilosc <= 0)
            continue;
        klucze << QString::number(klucz);
        AIlosc = RoundValue(AIlosc + ilosc, 4);
        AWartosc = RoundValue(AWartosc + wartosc, 2);
    }
    AKlucze = klucze.join(u';');
}

int SzukajStanuMagazynowego(TKvnSqlQuery& q, int AMagazyn, int AProdukt, int APomin, const QString& ASeria,
                            const QString& AKodKreskowy, int APacjent, const QString& ATypWizyty) {
    QStringList sql = {QStringLiteral("SELECT FIRST 1 KLUCZ FROM WMagazynie"),
                       QStringLiteral("WHERE ZAKLAD = :z AND KLUCZ <> :pomin AND PRODUKT = :p")};
    QVariantList params = {AMagazyn, APomin, AProdukt};
    if (!ASeria.trimmed().isEmpty()) {
        sql << QStringLiteral("  AND SERIA = :s");
        params << ASeria.trimmed();
    } else {
        sql << QStringLiteral("  AND (SERIA IS NULL OR SERIA = '')");
        if (!AKodKreskowy.trimmed().isEmpty()) {
            sql << QStringLiteral("  AND KOD_KRESKOWY = :kk");
            params << AKodKreskowy.trimmed();
        } else {
            sql << QStringLiteral("  AND (KOD_KRESKOWY IS NULL OR KOD_KRESKOWY = '')");
        }
    }
    if (APacjent > 0) {
        sql << QStringLiteral("  AND PACJENT = :pac");
        params << APacjent;
    } else {
        sql << QStringLiteral("  AND (PACJENT IS NULL OR PACJENT = 0)");
    }
    if (!ATypWizyty.trimmed().isEmpty()) {
        sql << QStringLiteral("  AND TYPWIZYTY = :tw");
        params << ATypWizyty.trimmed();
    }
    sql << QStringLiteral("ORDER BY KLUCZ");
    q.SQL = sql;
    q.Params = params;
    q.Open();
    const int klucz = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    q.Close();
    return klucz;
}

int SzukajStanuMagazynowego(int AMagazyn, int AProdukt, int APomin, const QString& ASeria,
                            const QString& AKodKreskowy, int APacjent, const QString& ATypWizyty) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    return SzukajStanuMagazynowego(*q, AMagazyn, AProdukt, APomin, ASeria, AKodKreskowy, APacjent,
                                   ATypWizyty);
}

void InwentaryzacjaOblicz(TKvnFields& f) {
    InwentaryzacjaOblicz(f, TdmDataBase::GlobalRequired());
}

void InwentaryzacjaOblicz(TKvnFields& f, TdmDataBase& db) {
    const int zaklad = Liczba(f, "zaklad");
    QString ident;
    auto q = db.NewQuery();
    if (zaklad != 0) {
        const auto wynik = db.QuickExecSQL(*q, {QStringLiteral("SELECT IDENT FROM Zaklady WHERE KLUCZ = :k")},
                                           {zaklad}, QStringLiteral("IDENT"));
        if (wynik)
            ident = wynik->AsString().trimmed();
    }
    UstawWartosc(f, "OpisInwent",
                 Tekst(f, "Nr_dokum").trimmed() + u'/' + ident + u'/' +
                     QString::number(Liczba(f, "Miesiac")) + u'/' + QString::number(Liczba(f, "Rok")));
    const int klucz = Liczba(f, "klucz");
    if (klucz <= 0)
        return;
    bool przeksiegowany = false;
    bool niedobory = false;
    bool nadwyzki = false;
    q->SQL = {QStringLiteral("SELECT PRZYCH_ROZCH FROM ObrotyMagazynu WHERE INWENT = :k")};
    q->Params = {klucz};
    for (q->Open(); !q->Eof(); q->Next()) {
        przeksiegowany = true;
        if (q->FieldByName(QStringLiteral("PRZYCH_ROZCH")).AsString().trimmed() == u"+")
            nadwyzki = true;
        else
            niedobory = true;
    }
    UstawWartosc(f, "Przeksiegowany", przeksiegowany);
    UstawWartosc(f, "Niedobory", niedobory);
    UstawWartosc(f, "Nadwyzki", nadwyzki);
}

void WykazInwentOblicz(TKvnFields& f) {
    InwentaryzacjaOblicz(f);
}

void PozycjaInwentOblicz(TKvnFields& f) {
    PozycjaInwentOblicz(f, TdmDataBase::GlobalRequired());
}

void PozycjaInwentOblicz(TKvnFields& f, TdmDataBase& db) {
    const int stan = Liczba(f, "WMagazynie");
    if (stan > 0 && f.CanCalculate(QStringLiteral("OpisPelny"))) {
        auto q = db.NewQuery();
        q->SQL = {
            QStringLiteral(
                "SELECT W.SERIA, W.KOD_KRESKOWY, W.DATA_WAZNOSCI, W.PACJENT, I.NAZWA, I.NAZWA_MNAR,"),
            QStringLiteral(
                "  I.GRUPA, I.JM, I.SYMBOL, I.TYP AS TYP_INDEKSU, P.KLUCZ AS PRODUKT, P.JM_EWID, P.JM_OPAK,"),
            QStringLiteral(
                "  P.ILOSC_W_OPAK, P.DAWKA, P.POSTAC, P.ILOSC_J_MIARY, P.NAZWA_HANDLOWA, P.PRODUCENT,"),
            QStringLiteral("  P.OPIS, P.VAT, P.CHEMIOTERAPIA, P.KOD_NFZ, P.DO_ZSMOPL"),
            QStringLiteral("FROM WMagazynie W LEFT JOIN Produkty P ON P.KLUCZ = W.PRODUKT"),
            QStringLiteral("  LEFT JOIN Indeks I ON I.KLUCZ = COALESCE(W.MATERIAL, P.MATERIAL)"),
            QStringLiteral("WHERE W.KLUCZ = :k")};
        q->Params = {stan};
        q->Open();
        if (!q->IsEmpty()) {
            const QString typ =
                Tekst(*q, "TYP_INDEKSU").trimmed() == u"M" ? QStringLiteral("M") : QStringLiteral("L");
            // Names, form, producer, units and package of the product, as a document line shows them.
            DaneProduktuPozycjiOblicz(f, *q, typ);
            UstawWartosc(f, "Nazwa", Tekst(*q, "NAZWA"));
            UstawWartosc(f, "Nazwa_mnar", Tekst(*q, "NAZWA_MNAR"));
            UstawWartosc(f, "Grupa", Tekst(*q, "GRUPA"));
            UstawWartosc(f, "jm", Tekst(*q, "JM"));
            UstawWartosc(f, "symbol", Tekst(*q, "SYMBOL"));
            UstawWartosc(f, "OpisGrupy", NazwaGrupyMaterialu(Tekst(*q, "GRUPA"), typ));
            UstawWartosc(f, "OpisJM", NazwaJednostkiMiary(Tekst(*q, "JM"), typ));
            UstawWartosc(f, "Seria", Tekst(*q, "SERIA"));
            UstawWartosc(f, "Kod_Kreskowy", Tekst(*q, "KOD_KRESKOWY"));
            UstawWartosc(f, "Data_waznosci", q->FieldValue(QStringLiteral("DATA_WAZNOSCI")));
            const int pacjent = q->FieldByName(QStringLiteral("PACJENT")).AsInteger();
            UstawWartosc(f, "OpisPacjenta",
                         pacjent > 0
                             ? OpisObiektuZAdresemZapytaniem(*db.NewQuery(), QStringLiteral("C"), pacjent)
                             : QString());
        }
    }
    const double spisano = Rzeczywista(f, "Spisano");
    const double cena = Rzeczywista(f, "Cena");
    const double roznica = RoundValue(spisano - Rzeczywista(f, "Ilosc"), 4);
    double nadwyzka = 0;
    double niedobor = 0;
    UstawWartosc(f, "NdwIlosc", 0.0);
    UstawWartosc(f, "NdwWartosc", 0.0);
    UstawWartosc(f, "NdbIlosc", 0.0);
    UstawWartosc(f, "NdbWartosc", 0.0);
    if (roznica > 0) {
        nadwyzka = roznica;
        UstawWartosc(f, "NdwIlosc", nadwyzka);
        UstawWartosc(f, "NdwWartosc", RoundValue(cena * roznica, 2));
    } else if (roznica < 0) {
        niedobor = -roznica;
        UstawWartosc(f, "NdbIlosc", niedobor);
        // Nothing counted: the whole book value is short, whatever the price says.
        UstawWartosc(f, "NdbWartosc",
                     spisano != 0 ? RoundValue(-(cena * roznica), 2) : Rzeczywista(f, "Wartosc"));
    }
    const double wOpak = Rzeczywista(f, "Ilosc_w_opak");
    if (wOpak > 0) {
        const double opakowan = Rzeczywista(f, "Ilosc") / wOpak;
        UstawWartosc(f, "IloscOpakowan", opakowan);
        if (opakowan > 0)
            UstawWartosc(f, "CenaOpak", RoundValue(Rzeczywista(f, "Wartosc") / opakowan, 4));
        if (nadwyzka > 0)
            UstawWartosc(f, "NdwIloscOpakowan", nadwyzka / wOpak);
        if (niedobor > 0)
            UstawWartosc(f, "NdbIloscOpakowan", niedobor / wOpak);
    }
}
