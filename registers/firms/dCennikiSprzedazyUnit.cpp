#include "registers/firms/dCennikiSprzedazyUnit.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/FinFuncPrices.h"
#include "platform/data/KvnDataSet.h"
#include "registers/firms/ZapytaniaCen.h"

namespace {

QVariant Pierwszy(const QStringList& sql, const QVariantList& params, const QString& field) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto value = db.QuickExecSQL(*query, sql, params, field);
    return value && !query->IsEmpty() ? value->Value() : QVariant();
}

// Through the caller's prepared statements when it keeps them.
QVariant Pierwszy(TZapytaniaCen* zapytania, TZapytaniaCen::Rodzaj rodzaj, const QStringList& sql,
                  const QVariantList& params, const QString& field) {
    return zapytania ? zapytania->Pierwszy(rodzaj, sql, params, field) : Pierwszy(sql, params, field);
}

void Ustaw(TKvnFields& f, const char* name, const QVariant& value) {
    if (TKvnField* field = f.FindField(QString::fromLatin1(name)))
        field->FValue = value;
}

QString Parametr(const QString& section, const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Params.ReadAsString(section, key) : QString();
}

} // namespace

QVariant CenaFirmowa(int klucz, int firma, const QDate& data, const QString& pakiet,
                     TZapytaniaCen* zapytania) {
    QStringList sql = {QStringLiteral("SELECT FIRST 1 CF.Cena FROM CenyFirmowe CF"),
                       QStringLiteral("JOIN UmowyStale U ON U.Klucz = CF.Umowa AND U.Wersja = CF.Wersja"),
                       QStringLiteral("WHERE CF.CenaSprzedazy = :k AND U.Firma = :f AND U.Data_pocz <= :d"),
                       QStringLiteral("AND (U.Data_kon IS NULL OR U.Data_kon >= :d)")};
    QVariantList params = {klucz, firma, data, data};
    QString order = QStringLiteral("ORDER BY ");
    if (!pakiet.isEmpty()) {
        order +=
            QStringLiteral("CASE WHEN TRIM(CF.Pakiet) = :p OR CF.Pakiety CONTAINING :pk THEN 0 ELSE 1 END, ");
        params << pakiet << SymbolWKreskach(pakiet);
    }
    sql << order + QStringLiteral("U.Data_pocz DESC, CF.Umowa DESC, CF.Wersja DESC");
    return Pierwszy(zapytania,
                    pakiet.isEmpty() ? TZapytaniaCen::CenaFirmowa : TZapytaniaCen::CenaFirmowaPakietu, sql,
                    params, QStringLiteral("CENA"));
}

void DodajPolaCen(KvnDataSet& d) {
    d.AddField(QStringLiteral("OpisVat"), KvnFieldType::String, 5, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("BiezacaCena"), KvnFieldType::Float, 0, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("Firmowe"), KvnFieldType::String, 3, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("DlaUrzeduOpis"), KvnFieldType::String, 30, KvnFieldKind::Calculated);
}

void DodajPolaSkladnikowCen(KvnDataSet& d) {
    d.AddField(QStringLiteral("NazwaSkladnika"), KvnFieldType::String, 100, KvnFieldKind::InternalCalc);
    d.AddField(QStringLiteral("SymbolProc"), KvnFieldType::String, 30, KvnFieldKind::Calculated);
}

void SkladnikiCenOblicz(TKvnFields& f) {
    const QString typ = Tekst(f, "TYP");
    QString nazwa, symbol;
    if (typ == u"R") {
        nazwa = Tekst(f, "NAZWAPROCEDURY");
        symbol = Tekst(f, "MKPM");
        if (symbol.isEmpty())
            symbol = Tekst(f, "SYMBOL");
    } else if (typ == u"I") {
        nazwa = Tekst(f, "NAZWACENY");
        symbol = Tekst(f, "IDENT");
    }
    Ustaw(f, "NazwaSkladnika", nazwa.left(100));
    Ustaw(f, "SymbolProc", symbol.left(30));
}

QStringList ZaleznosciCen() {
    return {QStringLiteral("OpisVat=VAT"), QStringLiteral("BiezacaCena=Cena")};
}

double BiezacaCena(int klucz, double cena, const QString& typ, const QString& rodzaj, int firma,
                   const QDate& data, double marza, const QString& pakiet, bool bezPromocji, bool* firmowa,
                   TZapytaniaCen* zapytania) {
    double p = cena;
    bool firmowe = false;
    if (firma > 0 && data.isValid() && klucz > 0) {
        const QVariant cf = CenaFirmowa(klucz, firma, data, pakiet, zapytania);
        if (!cf.isNull() && cf.toDouble() > 0) {
            p = cf.toDouble();
            firmowe = true;
        }
    }
    if (!firmowe && typ == QLatin1String("D") && rodzaj == QLatin1String("R") && klucz > 0 && p == 0) {
        const QVariant procedura =
            Pierwszy(zapytania, TZapytaniaCen::CenaProcedury,
                     {QStringLiteral("SELECT FIRST 1 P.Cena FROM SkladnikiCen S"),
                      QStringLiteral("JOIN Procedury P ON P.Klucz = S.Skladnik"),
                      QStringLiteral("WHERE S.CenaSprzedazy = :k AND S.Typ = 'R' ORDER BY P.Klucz")},
                     {klucz}, QStringLiteral("CENA"));
        if (procedura.toDouble() > 0)
            p = procedura.toDouble();
    }
    if (!bezPromocji)
        p = CenaPromocyjna(klucz, firma, data.isValid() ? data : QDate::currentDate(), p);
    if (!firmowe && marza != 0)
        p = RoundValue((100 + marza) * p / 100, 4);
    if (firmowa)
        *firmowa = firmowe;
    return p;
}

void CenySprzedazyOblicz(TKvnFields& f, TZapytaniaCen* zapytania) {
    const TKvnParamList empty;
    const TKvnParamList& stan = f.KvnDataSetCustomState ? *f.KvnDataSetCustomState : empty;
    const QString sekcja = QStringLiteral("CALCULATE");
    Ustaw(f, "OpisVat",
          StawkaVat(stan.ReadAsInteger(sekcja, QStringLiteral("RokVAT"), 0), Tekst(f, "VAT")).left(5));
    Ustaw(f, "DlaUrzeduOpis",
          Tekst(f, "DLAURZEDU") == QLatin1String("O") ? QStringLiteral("Vat odwrócony") : QString());
    if (!f.CanCalculate(QStringLiteral("BiezacaCena")))
        return;
    const TKvnField* cena = f.FindField(QStringLiteral("CENA"));
    bool firmowa = false;
    const double p =
        BiezacaCena(Liczba(f, "KLUCZ"), cena ? cena->AsFloat() : 0, Tekst(f, "TYP"), Tekst(f, "RODZAJ"),
                    stan.ReadAsInteger(sekcja, QStringLiteral("Firma"), 0),
                    stan.ReadAsDate(sekcja, QStringLiteral("Data"), QDate()),
                    stan.ReadAsFloat(sekcja, QStringLiteral("Marza"), 0),
                    stan.ReadAsString(sekcja, QStringLiteral("Pakiet")).trimmed(),
                    stan.ReadAsBoolean(sekcja, QStringLiteral("BEZPROMOCJI"), false), &firmowa, zapytania);
    Ustaw(f, "BiezacaCena", p);
    Ustaw(f, "Firmowe", firmowa ? QStringLiteral("Tak") : QString());
}

void DodajPolaWykazuCenFirmowych(KvnDataSet& d) {
    d.AddField(QStringLiteral("OpisJM"), KvnFieldType::String, 10, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("OpisPakietow"), KvnFieldType::String, 100, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("OpisAktualne"), KvnFieldType::String, 1, KvnFieldKind::Calculated);
}

QStringList ZaleznosciWykazuCenFirmowych() {
    return {QStringLiteral("OpisJM=JM"), QStringLiteral("OpisPakietow=Pakiet;Pakiety"),
            QStringLiteral("OpisAktualne=Aktualne")};
}

void WykazCenFirmowychOblicz(TKvnFields& f) {
    if (f.CanCalculate(QStringLiteral("OpisJM")))
        Ustaw(f, "OpisJM", Parametr(QStringLiteral("JednostkiMiaryMaterialow"), Tekst(f, "JM")).left(10));
    if (f.CanCalculate(QStringLiteral("OpisPakietow"))) {
        QString opis = Tekst(f, "PAKIET");
        QString lista = Tekst(f, "PAKIETY");
        if (lista.startsWith(u';'))
            lista.remove(0, 1);
        for (const QString& element : lista.split(u';', Qt::SkipEmptyParts)) {
            const QString e = element.trimmed();
            AddText(opis, QStringLiteral(", "), e.size() > 2 ? e.mid(1, e.size() - 2) : QString());
        }
        Ustaw(f, "OpisPakietow", opis.left(100));
    }
    Ustaw(f, "OpisAktualne", Tekst(f, "AKTUALNE") == QLatin1String("N") ? QStringLiteral("N") : QString());
}

void DodajPolaPakietowPacjentow(KvnDataSet& d) {
    d.AddField(QStringLiteral("OpisFirmy"), KvnFieldType::String, 100, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("Status"), KvnFieldType::String, 1, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("OpisStatusu"), KvnFieldType::String, 30, KvnFieldKind::Calculated);
}

QStringList ZaleznosciPakietowPacjentow() {
    return {QStringLiteral("OpisFirmy=firma"), QStringLiteral("Status=Firma;Pakiet;Data_od;Data_do"),
            QStringLiteral("OpisStatusu=Firma;Pakiet;Data_od;Data_do")};
}

void PakietyPacjentowOblicz(TKvnFields& f) {
    const int firma = Liczba(f, "FIRMA");
    if (f.CanCalculate(QStringLiteral("OpisFirmy")) && firma > 0)
        Ustaw(f, "OpisFirmy", OpisObiektuZAdresem(QStringLiteral("K"), firma).left(100));
    QString status;
    QString opis = QStringLiteral("Aktualny");
    const TKvnField* koniec = f.FindField(QStringLiteral("DATA_DO"));
    const QDate dzis = QDate::currentDate();
    if (koniec && !koniec->IsNull() && koniec->AsDateTime().date() < dzis) {
        status = QStringLiteral("Z");
        opis = QStringLiteral("Zakończony");
    } else if (firma > 0 && !Tekst(f, "PAKIET").isEmpty() &&
               Pierwszy({QStringLiteral("SELECT FIRST 1 1 AS JEST FROM UmowyStale U"),
                         QStringLiteral("JOIN PakietyUmowy P ON P.Umowa = U.Klucz AND P.Wersja = U.Wersja"),
                         QStringLiteral("WHERE U.Firma = :f AND P.Ident = :p AND U.Data_pocz <= :d"),
                         QStringLiteral("AND (U.Data_kon IS NULL OR U.Data_kon >= :d)")},
                        {firma, Tekst(f, "PAKIET"), dzis, dzis}, QStringLiteral("JEST"))
                   .isNull()) {
        status = QStringLiteral("N");
        opis = QStringLiteral("Koniec umowy");
    }
    Ustaw(f, "Status", status);
    Ustaw(f, "OpisStatusu", opis);
}

void DodajPolaPozycjiProwizji(KvnDataSet& d) {
    d.AddField(QStringLiteral("NazwaCennika"), KvnFieldType::String, 50, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("NazwaCeny"), KvnFieldType::String, 100, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("CenaCennika"), KvnFieldType::Float, 0, KvnFieldKind::Calculated);
}

void PozycjeProwizjiOblicz(TKvnFields& f, int firma, TZapytaniaCen* zapytania) {
    const int cennik = Liczba(f, "CENNIK");
    const int klucz = Liczba(f, "CENASPRZEDAZY");
    if (cennik <= 0 || klucz <= 0)
        return;
    QVariant cena;
    if (firma > 0) {
        const TKvnParamList empty;
        const TKvnParamList& stan = f.KvnDataSetCustomState ? *f.KvnDataSetCustomState : empty;
        cena = CenaFirmowa(klucz, firma, QDate::currentDate(),
                           stan.ReadAsString(QStringLiteral("CALCULATE"), QStringLiteral("Pakiet")).trimmed(),
                           zapytania);
    }
    const QStringList sql = {
        QStringLiteral("SELECT C.Nazwa AS NazwaCennika, S.Nazwa AS NazwaCeny, S.Cena AS CenaListy,"),
        QStringLiteral("P.Nazwa AS NazwaProcedury, P.Cena AS CenaProcedury FROM CenySprzedazy S"),
        QStringLiteral("LEFT JOIN CennikiSprzedazy C ON C.Klucz = :c"),
        QStringLiteral("LEFT JOIN Procedury P ON P.Klucz = (SELECT FIRST 1 SK.Skladnik FROM SkladnikiCen SK"),
        QStringLiteral("  WHERE SK.CenaSprzedazy = S.Klucz AND SK.Typ = 'R' ORDER BY SK.Skladnik)"),
        QStringLiteral("WHERE S.Klucz = :k")};
    const QVariantList params = {cennik, klucz};
    std::unique_ptr<TKvnSqlQuery> wlasne;
    TKvnSqlQuery* query = nullptr;
    if (zapytania) {
        query = &zapytania->Wykonaj(TZapytaniaCen::PozycjaProwizji, sql, params);
    } else {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        wlasne = db.NewQuery();
        db.QuickExecSQL(*wlasne, sql, params);
        query = wlasne.get();
    }
    if (query->IsEmpty())
        return;
    const auto tekst = [query](const char* name) {
        return TranslatePolish(query->FieldByName(QString::fromLatin1(name)).AsString().trimmed(), false);
    };
    const QString nazwa = tekst("NAZWACENY");
    Ustaw(f, "NazwaCeny", (nazwa.isEmpty() ? tekst("NAZWAPROCEDURY") : nazwa).left(100));
    Ustaw(f, "NazwaCennika", tekst("NAZWACENNIKA").left(50));
    if (cena.isNull()) {
        cena = query->FieldByName(QStringLiteral("CENALISTY")).AsFloat();
        if (cena.toDouble() == 0)
            cena = query->FieldByName(QStringLiteral("CENAPROCEDURY")).AsFloat();
    }
    Ustaw(f, "CenaCennika", cena.toDouble());
}

void DodajPolaGrupProwizyjnych(KvnDataSet& d) {
    d.AddField(QStringLiteral("OpisGrupy"), KvnFieldType::String, 50, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("OpisOsoby"), KvnFieldType::String, 50, KvnFieldKind::Calculated);
}

void GrupyProwizyjneOblicz(TKvnFields& f) {
    if (Tekst(f, "TYP") != QLatin1String("I")) {
        Ustaw(f, "OpisGrupy", Tekst(f, "NAZWA").left(50));
        Ustaw(f, "OpisOsoby", QString());
        return;
    }
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query,
                    {QStringLiteral("SELECT FIRST 1 Nazwisko, Imie FROM Osoby WHERE GrupaProwizyjna = :g"),
                     QStringLiteral("ORDER BY Klucz")},
                    {Liczba(f, "KLUCZ")});
    QString osoba;
    if (!query->IsEmpty())
        osoba = TranslatePolish(query->FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed() + u' ' +
                                    query->FieldByName(QStringLiteral("IMIE")).AsString().trimmed(),
                                false)
                    .trimmed();
    Ustaw(f, "OpisGrupy", osoba.left(50));
    Ustaw(f, "OpisOsoby", osoba.left(50));
}

void DodajPolaProwizji(KvnDataSet& d) {
    d.AddField(QStringLiteral("OpisProwizji"), KvnFieldType::String, 30, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("OpisZakladu"), KvnFieldType::String, 50, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("OpisFirmy"), KvnFieldType::String, 80, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("OpisDniTygodnia"), KvnFieldType::String, 25, KvnFieldKind::Calculated);
    d.AddField(QStringLiteral("OpisTypuWizyty"), KvnFieldType::String, 30, KvnFieldKind::Calculated);
}

void ProwizjeOblicz(TKvnFields& f) {
    Ustaw(f, "OpisProwizji", Parametr(QStringLiteral("RodzajeProwizji"), Tekst(f, "DOTYCZY")).left(30));
    const int zaklad = Liczba(f, "ZAKLAD");
    Ustaw(f, "OpisZakladu", zaklad > 0 ? OpisObiektu(QStringLiteral("M"), zaklad).left(50) : QString());
    const int firma = Liczba(f, "FIRMA");
    Ustaw(f, "OpisFirmy", firma > 0 ? OpisObiektu(QStringLiteral("K"), firma).left(80) : QString());
    Ustaw(f, "OpisDniTygodnia", DniTygodniaSlownie(Tekst(f, "DNITYGODNIA")).left(25));
    Ustaw(f, "OpisTypuWizyty",
          Parametr(QStringLiteral("TypWizytyWGabinecie"), Tekst(f, "TYPWIZYTY")).left(30));
}
