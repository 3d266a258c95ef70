#include "clinic/dRuchPrzychodniUnit.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFieldsRecord.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/FinFuncWorkdays.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "platform/data/KvnDataSet.h"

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

bool Stan(const TKvnFields& f, const char* section, const char* key) {
    return f.KvnDataSetCustomState && f.KvnDataSetCustomState->ReadAsBoolean(QString::fromLatin1(section),
                                                                             QString::fromLatin1(key), false);
}

QString Slownik(const char* section, const QString& key) {
    return key.isEmpty() ? QString() : PodmiotParams(0).ReadAsString(QString::fromLatin1(section), key);
}

using namespace KvnFieldTypes;

const KvnFieldSpec kRozpoznania[] = {
    {"OpisChZas1", S, 200}, {"OpisChZas2", S, 200}, {"OpisChZas3", S, 200}, {"OpisChWsp1", S, 200},
    {"OpisChWsp2", S, 200}, {"OpisChWsp3", S, 200}, {"OpisChWsp4", S, 200}, {"OpisChWsp5", S, 200},
};

const KvnFieldSpec kOsobaPrzyjmujaca[] = {
    {"Prz_osoba_opis", S, 60},         {"Prz_osoba_symbol", S, 15}, {"Prz_osoba_specjalnosc", S, 100},
    {"Prz_osoba_typ_personelu", S, 3}, {"Prz_osoba_pesel", S, 11},
};

const KvnFieldSpec kPolaWizyty[] = {
    {"Skr_firma_opis", S, 150},
    {"Skr_firma_regon", S, 15},
    {"Skr_osoba_opis", S, 60},
    {"Skr_osoba_pesel", S, 11},
    {"Skr_osoba_prawo", S, 15},
    {"skr_osoba_typ_personelu", S, 3},
    {"Skr_zaklad_opis", S, 80},
    {"OPIS_DOK_UBEZP_GMINA", S, 80},
    {"OpisSesji", S, 30},
    {"Prz_zaklad_opis", S, 80},
    {"OpisZakladu", S, 80},
    {"ZKOD_V", S, 15},
    {"ZKOD_VII", S, 15},
    {"ZKOD_VIII", S, 15},
    {"ZKOD_NFZ", S, 16},
    {"OpisAnulowania", S, 15},
    {"OpisAnulowaniaSkrocony", S, 1},
    {"OpisInformacjiDlaKierujacego", S, 100},
};

const KvnFieldSpec kPolaWykazu[] = {
    {"PlatnikFirma", S, 10},   {"NazwImie", S, 50},       {"Adres", S, 100},
    {"NazwImieAdres", S, 150}, {"OsobyNazwImie", S, 50},  {"OpisTypuWizyty", S, 30},
    {"OpisPlatnika", S, 30},   {"OpisAnulowania", S, 15}, {"OpisAnulowaniaSkrocony", S, 1},
};

const QStringList& ZaleznosciRozpoznan() {
    static const QStringList linie = {
        QStringLiteral("OpisChZas1=CHOROBAZAS1"), QStringLiteral("OpisChZas2=CHOROBAZAS2"),
        QStringLiteral("OpisChZas3=CHOROBAZAS3"), QStringLiteral("OpisChWsp1=CHOROBAWSP1"),
        QStringLiteral("OpisChWsp2=CHOROBAWSP2"), QStringLiteral("OpisChWsp3=CHOROBAWSP3"),
        QStringLiteral("OpisChWsp4=CHOROBAWSP4"), QStringLiteral("OpisChWsp5=CHOROBAWSP5")};
    return linie;
}

void Rozpoznania(TKvnFields& f) {
    for (int i = 1; i <= 3; ++i)
        OpisICD10Rekordu(f, QStringLiteral("CHOROBAZAS%1").arg(i), QStringLiteral("OpisChZas%1").arg(i));
    for (int i = 1; i <= 5; ++i)
        OpisICD10Rekordu(f, QStringLiteral("CHOROBAWSP%1").arg(i), QStringLiteral("OpisChWsp%1").arg(i));
}

void Anulowanie(TKvnFields& f) {
    TKvnField* opis = Cel(f, QStringLiteral("OpisAnulowania"));
    if (!opis)
        return;
    const bool anulowano = Tekst(f, "ANULOWANO") == u"T";
    Ustaw(opis, anulowano ? QStringLiteral("ANULOWANO") : QString());
    Ustaw(f.FindField(QStringLiteral("OpisAnulowaniaSkrocony")), anulowano ? QStringLiteral("A") : QString());
}

void OsobaPrzyjmujaca(TKvnFields& f, TKvnSqlQuery& query) {
    TKvnField* opis = Cel(f, QStringLiteral("Prz_osoba_opis"));
    if (!opis ||
        !Wiersz(query,
                QStringLiteral("SELECT nazwisko, imie, symbol, specjalnosc, GrupaSpec, Pesel, Typ_personelu "
                               "FROM osoby WHERE klucz = :klucz"),
                Liczba(f, "PRZ_OSOBA")))
        return;
    Ustaw(opis, Pole(query, "NAZWISKO") + u' ' + Pole(query, "IMIE"));
    QString specjalnosc = Pole(query, "SPECJALNOSC");
    AddText(specjalnosc, QStringLiteral(", "), Slownik("WykazSpecjalnosci", Pole(query, "GRUPASPEC")));
    Ustaw(f.FindField(QStringLiteral("Prz_osoba_specjalnosc")), specjalnosc);
    Ustaw(f.FindField(QStringLiteral("Prz_osoba_symbol")), Pole(query, "SYMBOL"));
    Ustaw(f.FindField(QStringLiteral("Prz_osoba_typ_personelu")), Pole(query, "TYP_PERSONELU"));
    Ustaw(f.FindField(QStringLiteral("Prz_osoba_pesel")), Pole(query, "PESEL"));
}

void ZakladWizyty(TKvnFields& f, TKvnSqlQuery& query) {
    TKvnField* opis = Cel(f, QStringLiteral("Prz_zaklad_opis"));
    if (!opis || !Wiersz(query,
                         QStringLiteral("SELECT nazwa, Jednostka, NrJednostki, Symbol, Kod_oddz_NFZ "
                                        "FROM zaklady WHERE klucz = :klucz"),
                         Liczba(f, "ZAKLAD")))
        return;
    Ustaw(opis, Pole(query, "NAZWA"));
    Ustaw(f.FindField(QStringLiteral("OpisZakladu")), Pole(query, "NAZWA"));
    Ustaw(f.FindField(QStringLiteral("ZKOD_V")), Pole(query, "JEDNOSTKA"));
    Ustaw(f.FindField(QStringLiteral("ZKOD_VII")), Pole(query, "NRJEDNOSTKI"));
    Ustaw(f.FindField(QStringLiteral("ZKOD_VIII")), Pole(query, "SYMBOL"));
    Ustaw(f.FindField(QStringLiteral("ZKOD_NFZ")), Pole(query, "KOD_ODDZ_NFZ"));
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

qint64 LiczbaZapytania(const QStringList& sql, const QVariantList& params) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(*query, sql, params) || query->FieldCount() == 0)
        return 0;
    const QVariant wartosc = query->FieldData(0);
    return wartosc.isNull() ? 0 : wartosc.toLongLong();
}

void RuchPrzychodniTestDanych(TKvnFields& f, TKvnDataSetTestMode mode, QString& message,
                              TKvnDataSetTestResult& result) {
    OpisLekarzaKierujacego(f, mode, message, result);
    if (result != kvntrOK || mode == kvntmBeforePost)
        return;
    const QVariantList wizyta{Liczba(f, "POBYT"), Liczba(f, "ZAKLAD"), Liczba(f, "WIZYTA")};
    const QString wWizycie = QStringLiteral("  pobyt = :pobyt AND zaklad = :zaklad AND wizyta = :wizyta");
    const bool rozliczony = LiczbaZapytania({QStringLiteral("SELECT COUNT(*) FROM Skl_wyk_prod_med"),
                                             QStringLiteral("WHERE"), wWizycie},
                                            wizyta) > 0;
    if (mode == kvntmBeforeEdit) {
        if (rozliczony) {
            message = QStringLiteral("Pacjent został rozliczony finansowo");
            result = kvntrConfirm;
        }
        return;
    }
    if (mode != kvntmBeforeDelete)
        return;
    const auto odmowa = [&](const QString& tekst) {
        message = tekst;
        result = kvntrAbort;
    };
    if (rozliczony)
        return odmowa(QStringLiteral("Pacjent został rozliczony finansowo"));
    const struct {
        const char* sql;
        const char* tekst;
    } zaleznosci[] = {
        {"SELECT COUNT(klucz) FROM Swiadczenia_pacjenta",
         "Są świadczenia NFZ zarejestrowane w trakcie wizyty"},
        {"SELECT COUNT(klucz) FROM Zlecenia", "Są zlecenia / skierowania wystawione podczas wizyty"},
    };
    for (const auto& z : zaleznosci)
        if (LiczbaZapytania({QString::fromLatin1(z.sql), QStringLiteral("WHERE"), wWizycie}, wizyta) > 0)
            return odmowa(QString::fromUtf8(z.tekst));
    // The examination entry is the visit's own; a visit without one compares with no key.
    const TKvnField* badanie = f.FindField(QStringLiteral("BADANIE"));
    if (LiczbaZapytania(
            {QStringLiteral("SELECT COUNT(klucz) FROM Historia"), QStringLiteral("WHERE"),
             QStringLiteral("  klucz <> COALESCE(CAST(:badanie AS INTEGER), -1) AND"),
             QStringLiteral("  (procedura IS NOT NULL OR typ <> 'B' or rodzaj <> 'B') AND"), wWizycie},
            QVariantList{badanie && !badanie->IsNull() ? QVariant(badanie->AsInteger()) : QVariant()}
                << wizyta) > 0)
        return odmowa(QStringLiteral("Są procedury wykonane podczas wizyty"));
    const struct {
        const char* sql;
        const char* tekst;
    } dokumenty[] = {
        {"SELECT COUNT(pobyt) FROM NaglowekRecepty", "Pacjentowi wystawiono receptę"},
        {"SELECT COUNT(pobyt) FROM Zwolnienia", "Pacjentowi wystawiono zwolnienie"},
    };
    for (const auto& z : dokumenty)
        if (LiczbaZapytania({QString::fromLatin1(z.sql), QStringLiteral("WHERE"), wWizycie}, wizyta) > 0)
            return odmowa(QString::fromUtf8(z.tekst));
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query,
                    {QStringLiteral("DELETE FROM Uprawnienia"), QStringLiteral("WHERE"),
                     QStringLiteral("  pobyt = :pobyt AND wizyta = :wizyta")},
                    {Liczba(f, "POBYT"), Liczba(f, "WIZYTA")});
}

void DodajPolaRuchuPrzychodni(KvnDataSet& d) {
    AddFields(d, kPolaWizyty);
    AddFields(d, kRozpoznania);
    AddFields(d, kOsobaPrzyjmujaca);
}

QStringList ZaleznosciRuchuPrzychodni() {
    QStringList linie = {QStringLiteral("skr_osoba_opis=skr_osoba"),
                         QStringLiteral("skr_firma_opis=skr_firma"),
                         QStringLiteral("skr_zaklad_opis=skr_zaklad"),
                         QStringLiteral("OPIS_DOK_UBEZP_GMINA=DOK_UBEZP_GMINA"),
                         QStringLiteral("OpisSesji=Sesja_leczenia"),
                         QStringLiteral("Prz_osoba_opis=Prz_osoba"),
                         QStringLiteral("Prz_osoba_specjalnosc=Prz_osoba"),
                         QStringLiteral("Prz_osoba_symbol=Prz_osoba"),
                         QStringLiteral("Prz_zaklad_opis=zaklad"),
                         QStringLiteral("OpisAnulowania=Anulowano")};
    return linie + ZaleznosciRozpoznan();
}

void DodajPolaWykazuRuchuPrzychodni(KvnDataSet& d) {
    AddFields(d, kPolaWykazu);
    AddFields(d, kRozpoznania);
    AddFields(d, kOsobaPrzyjmujaca);
}

QStringList ZaleznosciWykazuRuchuPrzychodni() {
    QStringList linie = {
        QStringLiteral("NazwImie=NAZWISKO;IMIE"),
        QStringLiteral("Adres=ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL"),
        QStringLiteral("NazwImieAdres=NAZWISKO;IMIE;ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL"),
        QStringLiteral("OsobyNazwImie=OsobyNazwisko;OsobyImie"),
        QStringLiteral("OpisTypuWizyty=TypWizyty"),
        QStringLiteral("OpisPlatnika=DOK_UBEZP_TYP_INSTYTUCJI"),
        QStringLiteral("OpisAnulowania=Anulowano")};
    return linie + ZaleznosciRozpoznan();
}

void RuchPrzychodniOblicz(TKvnFields& f) {
    if (!Stan(f, "STAN", "PRZETWARZANIE"))
        Rozpoznania(f);
    const bool mobile = Stan(f, "CALCULATE", "MOBILE");
    if (!mobile) {
        SkierowaniaOblicz(f);
        Ustaw(Cel(f, QStringLiteral("OpisInformacjiDlaKierujacego")),
              Tekst(f, "INFORMACJADLAKIERUJACEGO") == u"T"
                  ? QStringLiteral("Wydano informację dla lekarza kierującego")
                  : QString());
        Ustaw(Cel(f, QStringLiteral("OpisSesji")),
              Liczba(f, "SESJA_LECZENIA") >= 1 ? QStringLiteral("Wizyta w cyklu leczenia") : QString());
    }
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    OsobaPrzyjmujaca(f, *query);
    if (!mobile)
        ZakladWizyty(f, *query);
    Anulowanie(f);
}

void WykazRuchuPrzychodniOblicz(TKvnFields& f) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    WykazRuchuPrzychodniOblicz(f, *query);
}

void WykazRuchuPrzychodniOblicz(TKvnFields& f, TKvnSqlQuery& query) {
    const QString platnik = Tekst(f, "DOK_UBEZP_TYP_INSTYTUCJI").isEmpty()
                                ? QStringLiteral("P")
                                : Tekst(f, "DOK_UBEZP_TYP_INSTYTUCJI");
    Ustaw(f.FindField(QStringLiteral("PlatnikFirma")),
          platnik == u"P" ? platnik + QString::number(Liczba(f, "SKR_FIRMA")) : platnik);
    if (Stan(f, "CALCULATE", "BlokadaLiczenia"))
        return;
    const TKvnFieldsRecord rekord(f);
    Ustaw(Cel(f, QStringLiteral("NazwImie")), NazwiskoImieRekordu(rekord));
    Ustaw(Cel(f, QStringLiteral("Adres")), AdresRekordu(rekord));
    Ustaw(Cel(f, QStringLiteral("NazwImieAdres")), NazwiskoImieAdresRekordu(rekord));
    Ustaw(Cel(f, QStringLiteral("OsobyNazwImie")),
          (Tekst(f, "OsobyNazwisko") + u' ' + Tekst(f, "OsobyImie")).trimmed());
    OsobaPrzyjmujaca(f, query);
    Ustaw(Cel(f, QStringLiteral("OpisTypuWizyty")), Slownik("TypWizytyWGabinecie", Tekst(f, "TYPWIZYTY")));
    Ustaw(Cel(f, QStringLiteral("OpisPlatnika")),
          Slownik("DokUbezp_TypPlatnika", Tekst(f, "DOK_UBEZP_TYP_INSTYTUCJI")));
    Anulowanie(f);
    if (Stan(f, "STATE", "HISTORIAPACJENTA"))
        Rozpoznania(f);
}
