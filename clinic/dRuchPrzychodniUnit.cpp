#include "clinic/dRuchPrzychodniUnit.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncWorkdays.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "registers/RejestrDane.h"

#include <QDateTime>

namespace {

// The field when the record has it and it may be calculated now.
TKvnField* Cel(TKvnFields& f, const QString& name) {
    TKvnField* field = f.FindField(name);
    return field && f.CanCalculate(name) ? field : nullptr;
}

void Ustaw(TKvnField* field, const QString& value) {
    if (!field)
        return;
    const int size = field->Field ? field->Field->Size() : 0;
    field->FValue = size > 0 ? value.left(size) : value;
}

// One row by key; false when there is none.
bool Wiersz(TKvnSqlQuery& query, const QString& sql, int key) {
    return key > 0 && TdmDataBase::GlobalRequired().IsRecord(query, {sql}, {key});
}

QString Pole(const TKvnSqlQuery& query, const char* name) {
    return TranslatePolish(query.FieldByName(QString::fromLatin1(name)).AsString().trimmed(), false);
}

void OsobaKierujaca(TKvnFields& f, TKvnSqlQuery& query) {
    TKvnField* opis = Cel(f, QStringLiteral("skr_osoba_opis"));
    TKvnField* pesel = Cel(f, QStringLiteral("skr_osoba_pesel"));
    TKvnField* prawo = Cel(f, QStringLiteral("skr_osoba_prawo"));
    TKvnField* typ = Cel(f, QStringLiteral("skr_osoba_typ_personelu"));
    if (!opis && !pesel && !prawo && !typ)
        return;
    if (!Wiersz(query, QStringLiteral("SELECT * FROM Osoby WHERE klucz = :klucz"), Liczba(f, "SKR_OSOBA")))
        return;
    Ustaw(opis, Pole(query, "NAZWISKO") + u' ' + Pole(query, "IMIE"));
    Ustaw(pesel, Pole(query, "PESEL"));
    Ustaw(prawo, Pole(query, "SYMBOL"));
    Ustaw(typ, Pole(query, "TYP_PERSONELU"));
}

void FirmaKierujaca(TKvnFields& f, TKvnSqlQuery& query) {
    TKvnField* opis = Cel(f, QStringLiteral("skr_firma_opis"));
    TKvnField* regon = Cel(f, QStringLiteral("skr_firma_regon"));
    if ((!opis && !regon) ||
        !Wiersz(query, QStringLiteral("SELECT nazwa, regon FROM Firmy WHERE klucz = :klucz"),
                Liczba(f, "SKR_FIRMA")))
        return;
    Ustaw(opis, Pole(query, "NAZWA"));
    Ustaw(regon, Pole(query, "REGON"));
}

void Procedura(TKvnFields& f, TKvnSqlQuery& query) {
    TKvnField* opis = Cel(f, QStringLiteral("OpisProcedury"));
    TKvnField* kod = Cel(f, QStringLiteral("KodBadaniaNFZ"));
    if ((!opis && !kod) ||
        !Wiersz(query, QStringLiteral("SELECT nazwa, mkpm_nfz FROM Procedury WHERE klucz = :klucz"),
                Liczba(f, "PROCEDURA")))
        return;
    Ustaw(opis, Pole(query, "NAZWA"));
    Ustaw(kod, Pole(query, "MKPM_NFZ"));
}

} // namespace

void SkierowaniaOblicz(TKvnFields& f) {
    if (f.FindField(QStringLiteral("CHOROBA")) && Cel(f, QStringLiteral("OpisChoroby")))
        OpisICD10Rekordu(f, QStringLiteral("CHOROBA"), QStringLiteral("OpisChoroby"));
    if (TKvnField* gmina = Cel(f, QStringLiteral("OPIS_DOK_UBEZP_GMINA"));
        gmina && f.FindField(QStringLiteral("DOK_UBEZP_GMINA")))
        Ustaw(gmina, Tekst(f, "DOK_UBEZP_GMINA").isEmpty()
                         ? QString()
                         : OpisKoduTerytorialnego(Tekst(f, "DOK_UBEZP_GMINA")));
    if (TKvnField* przypadek = Cel(f, QStringLiteral("OpisPrzypadku"))) {
        const QString kod = Tekst(f, "PRZYPADEK");
        Ustaw(przypadek, kod == u"2"   ? QStringLiteral("pilny")
                         : kod == u"1" ? QStringLiteral("stabilny")
                                       : QString());
    }
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    Procedura(f, *query);
    OsobaKierujaca(f, *query);
    FirmaKierujaca(f, *query);
    if (TKvnField* zaklad = Cel(f, QStringLiteral("skr_zaklad_opis"));
        zaklad && Wiersz(*query, QStringLiteral("SELECT nazwa FROM Zaklady WHERE klucz = :klucz"),
                         Liczba(f, "SKR_ZAKLAD")))
        Ustaw(zaklad, Pole(*query, "NAZWA"));
    if (TKvnField* opis = Cel(f, QStringLiteral("OpisSkierowania"))) {
        QString tekst = Tekst(f, "SKR_NUMER");
        const TKvnField* data = f.FindField(QStringLiteral("SKR_DATA"));
        if (data && !data->IsNull())
            AddText(tekst, QStringLiteral(", "), data->AsDateTime().date().toString(Qt::ISODate));
        AddText(tekst, QStringLiteral(", "), Tekst(f, "SKR_LEK_NI"));
        AddText(tekst, QStringLiteral(", "), Tekst(f, "SKR_FIRMA_OPIS"));
        Ustaw(opis, tekst);
    }
}

void OpisLekarzaKierujacego(TKvnFields& f, TKvnDataSetTestMode mode, QString& message,
                            TKvnDataSetTestResult& result) {
    if (mode != kvntmBeforePost)
        return;
    const QString rodzaj = Tekst(f, "SKR_LEK_TP");
    if (rodzaj != u"11" && rodzaj != u"12")
        return;
    const QString blad = SprawdzNumerPWZ(Tekst(f, "SKR_LEK_NR"));
    if (blad.isEmpty())
        return;
    message = blad;
    result = kvntrAbort;
}
