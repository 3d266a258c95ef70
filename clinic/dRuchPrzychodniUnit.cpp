#include "clinic/dRuchPrzychodniUnit.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/dataset/KvnFieldsRecord.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/FinFuncPrices.h"
#include "helpers/finfunc/FinFuncWorkdays.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "platform/core/KvnFormat.h"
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
    if (!opis || !Wiersz(query,
                         QStringLiteral("SELECT nazwisko, imie, Pesel, Symbol, Typ_personelu FROM osoby "
                                        "WHERE klucz = :klucz"),
                         Liczba(f, "SKR_OSOBA")))
        return;
    Ustaw(opis, Pole(query, "NAZWISKO") + u' ' + Pole(query, "IMIE"));
    Ustaw(f.FindField(QStringLiteral("skr_osoba_pesel")), Pole(query, "PESEL"));
    Ustaw(f.FindField(QStringLiteral("skr_osoba_prawo")), Pole(query, "SYMBOL"));
    Ustaw(f.FindField(QStringLiteral("skr_osoba_typ_personelu")), Pole(query, "TYP_PERSONELU"));
}

// The referring firm with its address; a branch without a REGON of its own shows its head
// office's.
void FirmaKierujaca(TKvnFields& f, TKvnSqlQuery& query) {
    TKvnField* opis = Cel(f, QStringLiteral("skr_firma_opis"));
    if (!opis || !Wiersz(query,
                         QStringLiteral("SELECT nazwa, AdrMiejscowosc, AdrUlica, AdrDom, AdrLokal, Regon, "
                                        "centrala FROM firmy WHERE klucz = :klucz"),
                         Liczba(f, "SKR_FIRMA")))
        return;
    QString tekst = Pole(query, "NAZWA");
    AddText(tekst, QStringLiteral(", "), Pole(query, "ADRMIEJSCOWOSC"));
    AddText(tekst, QStringLiteral(" "), Pole(query, "ADRULICA"));
    AddText(tekst, QStringLiteral(" "), Pole(query, "ADRDOM"));
    AddText(tekst, QStringLiteral(" m. "), Pole(query, "ADRLOKAL"));
    Ustaw(opis, tekst);
    QString regon = Pole(query, "REGON");
    const int centrala = query.FieldByName(QStringLiteral("CENTRALA")).AsInteger();
    if (regon.isEmpty() && centrala > 0 &&
        Wiersz(query, QStringLiteral("SELECT Regon FROM Firmy WHERE klucz = :klucz"), centrala))
        regon = Pole(query, "REGON");
    Ustaw(f.FindField(QStringLiteral("skr_firma_regon")), regon);
}

// The referring unit: one of the own organisation, else a unit of the outside referring firm by
// its codes.
void ZakladKierujacy(TKvnFields& f, TKvnSqlQuery& query) {
    TKvnField* opis = Cel(f, QStringLiteral("skr_zaklad_opis"));
    if (!opis)
        return;
    if (const int zaklad = Liczba(f, "SKR_ZAKLAD"); zaklad > 0) {
        if (Wiersz(query, QStringLiteral("SELECT nazwa FROM zaklady WHERE klucz = :klucz"), zaklad))
            Ustaw(opis, Pole(query, "NAZWA"));
        return;
    }
    const int firma = Liczba(f, "SKR_FIRMA");
    const QString kod7 = Tekst(f, "SKR_JEDN");
    const QString kod8 = Tekst(f, "SKR_JEDN_VIII");
    if (firma <= 0 || firma == FirmKey() || kod7.isEmpty() || kod8.isEmpty())
        return;
    if (TdmDataBase::GlobalRequired().IsRecord(
            query,
            {QStringLiteral("SELECT nazwa"), QStringLiteral("FROM zaklady_firm"),
             QStringLiteral("WHERE firma = :firma AND kod_VII = :kod7 AND kod_VIII = :kod8")},
            {firma, kod7, kod8}))
        Ustaw(opis, Pole(query, "NAZWA"));
}

// "mkpm : nazwa", else "symbol : nazwa", else the name. A record that shows the ICD-9 code in a
// field of its own (an order) describes its procedure itself, by the name.
void Procedura(TKvnFields& f, TKvnSqlQuery& query) {
    TKvnField* opis = Cel(f, QStringLiteral("OpisProcedury"));
    if (!opis || f.FindField(QStringLiteral("MKPM")) ||
        !Wiersz(query,
                QStringLiteral("SELECT nazwa, mkpm, symbol, KodBadaniaNFZ FROM Procedury WHERE "
                               "klucz = :klucz"),
                Liczba(f, "PROCEDURA")))
        return;
    const QString nazwa = Pole(query, "NAZWA");
    const QString mkpm = Pole(query, "MKPM");
    const QString symbol = Pole(query, "SYMBOL");
    Ustaw(opis, !mkpm.isEmpty()     ? mkpm + QStringLiteral(" : ") + nazwa
                : !symbol.isEmpty() ? symbol + QStringLiteral(" : ") + nazwa
                                    : nazwa);
    TKvnField* kod = f.FindField(QStringLiteral("KodBadaniaNFZ"));
    if (kod && kod->FieldKind != KvnFieldKind::Data)
        Ustaw(kod, Pole(query, "KODBADANIANFZ"));
}

QString DataWyswietlana(const QDateTime& data) {
    if (!data.isValid())
        return {};
    QString format = DisplayDateFormat();
    if (format.isEmpty())
        format = QStringLiteral("yyyy-mm-dd");
    return KvnFormat::FormatDateTime(format, data);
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
    {"StatusNFZ", S, 3},
    {"OpisStatusuNFZ", S, 100},
    {"DataStatusu", KvnFieldType::DateTime, 0},
    {"Problem_NFZ", S, 300},
    {"OpisPodpisu", S, 250},
};

// The referral descriptions the lists and statements show as the visit does.
const KvnFieldSpec kOpisySkierowania[] = {
    {"Skr_firma_opis", S, 150}, {"Skr_firma_regon", S, 15},      {"Skr_osoba_opis", S, 60},
    {"Skr_osoba_pesel", S, 11}, {"Skr_osoba_prawo", S, 15},      {"skr_osoba_typ_personelu", S, 3},
    {"Skr_zaklad_opis", S, 80}, {"OPIS_DOK_UBEZP_GMINA", S, 80},
};

const KvnFieldSpec kBledyWykazu[] = {
    {"OpisBledowNFZ", S, 1000},
    {"BledyZKomunikatuNFZ", S, 1000},
    {"BledyZPortaluNFZ", S, 1000},
    {"Prz_data_opis", S, 10},
};

const KvnFieldSpec kProwizjeWykazu[] = {
    {"CenaLekarza", KvnFieldType::Float, 0},   {"WartoscLekarza", KvnFieldType::Float, 0},
    {"CenaWizyty", KvnFieldType::Float, 0},    {"WartoscWizyty", KvnFieldType::Float, 0},
    {"CenaFirmy", KvnFieldType::Float, 0},     {"WartoscFirmy", KvnFieldType::Float, 0},
    {"IloscPlatne", KvnFieldType::Integer, 0},
};

const KvnFieldSpec kPolaZestawienia[] = {
    {"PlatnikFirma", S, 10},   {"NazwImie", S, 50},      {"Adres", S, 100},
    {"NazwImieAdres", S, 150}, {"OsobyNazwImie", S, 50}, {"Prz_data_opis", S, 10},
};

const KvnFieldSpec kCenyProcedur[] = {
    {"Wartosc", KvnFieldType::Currency, 0},       {"CenaLekarza", KvnFieldType::Float, 0},
    {"WartoscLekarza", KvnFieldType::Float, 0},   {"CenaProcedury", KvnFieldType::Float, 0},
    {"WartoscProcedury", KvnFieldType::Float, 0}, {"CenaFirmy", KvnFieldType::Float, 0},
    {"WartoscFirmy", KvnFieldType::Float, 0},     {"CenaUmowy", KvnFieldType::Float, 0},
    {"WartoscUmowy", KvnFieldType::Float, 0},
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

const QStringList& ZaleznosciNazwisk() {
    static const QStringList linie = {
        QStringLiteral("NazwImie=NAZWISKO;IMIE"),
        QStringLiteral("Adres=ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL"),
        QStringLiteral("NazwImieAdres=NAZWISKO;IMIE;ADRMIEJSCOWOSC;ADRULICA;ADRDOM;ADRLOKAL"),
        QStringLiteral("OsobyNazwImie=OsobyNazwisko;OsobyImie")};
    return linie;
}

// Payer type as the list keys it: empty counts as a commercial one, which carries its firm.
QString TypPlatnika(const TKvnFields& f) {
    const QString typ = Tekst(f, "DOK_UBEZP_TYP_INSTYTUCJI");
    return typ.isEmpty() ? QStringLiteral("P") : typ;
}

void PlatnikFirma(TKvnFields& f) {
    const QString platnik = TypPlatnika(f);
    Ustaw(f.FindField(QStringLiteral("PlatnikFirma")),
          platnik == u"P" ? platnik + QString::number(Liczba(f, "SKR_FIRMA")) : platnik);
}

void Nazwiska(TKvnFields& f) {
    const TKvnFieldsRecord rekord(f);
    Ustaw(Cel(f, QStringLiteral("NazwImie")), NazwiskoImieRekordu(rekord));
    Ustaw(Cel(f, QStringLiteral("Adres")), AdresRekordu(rekord));
    Ustaw(Cel(f, QStringLiteral("NazwImieAdres")), NazwiskoImieAdresRekordu(rekord));
    Ustaw(Cel(f, QStringLiteral("OsobyNazwImie")),
          (Tekst(f, "OsobyNazwisko") + u' ' + Tekst(f, "OsobyImie")).trimmed());
}

void DataOpis(TKvnFields& f, const char* APole) {
    TKvnField* opis = Cel(f, QStringLiteral("Prz_data_opis"));
    const TKvnField* data = f.FindField(QString::fromLatin1(APole));
    if (opis)
        Ustaw(opis, data && !data->IsNull() ? DataWyswietlana(data->AsDateTime()) : QString());
}

void OpisBledow(TKvnFields& f) {
    TKvnField* opis = Cel(f, QStringLiteral("OpisBledowNFZ"));
    if (!opis)
        return;
    QString bledy = Tekst(f, "BLEDY_NFZ");
    AddText(bledy, QStringLiteral(";"), Tekst(f, "PAC_BLEDY_NFZ"));
    Ustaw(opis, OpisyBledowNFZ(bledy, QStringLiteral("RP"), QStringLiteral("\n")));
}

void UstawLiczbe(TKvnFields& f, const char* APole, const QVariant& AWartosc) {
    if (TKvnField* pole = f.FindField(QString::fromLatin1(APole)))
        pole->FValue = AWartosc;
}

QString Sformatowana(const QVariant& AData) {
    return AData.isNull() ? QString()
                          : KvnFormat::FormatDateTime(QStringLiteral("dd-mm-yyyy hh:nn"), AData.toDateTime());
}

// The visit's place in its exchange with NFZ, its signature and, for a visit NFZ confirmed, the
// problems of that answer.
void StatusWizytyNFZ(TKvnFields& f, TKvnSqlQuery& query) {
    const QVariantList wizyta{Liczba(f, "PACJENT"), Liczba(f, "POBYT"), Liczba(f, "WIZYTA")};
    if (wizyta[0].toInt() <= 0 || wizyta[1].toInt() <= 0 || wizyta[2].toInt() <= 0)
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const QString wWizycie =
        QStringLiteral("  H.pacjent = :pacjent AND H.Pobyt = :pobyt AND H.Wizyta = :wizyta");
    QString status;
    int historia = 0;
    int lp = 0;
    if (db.IsRecord(query,
                    {QStringLiteral("SELECT H.Status_NFZ, H.ostatnio_wyslane, H.klucz, H.ostatni_lp_nfz"),
                     QStringLiteral("FROM HistoriaXML H"), QStringLiteral("WHERE"), wWizycie},
                    wizyta)) {
        status = query.FieldByName(QStringLiteral("STATUS_NFZ")).AsString().trimmed();
        historia = query.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        lp = query.FieldByName(QStringLiteral("OSTATNI_LP_NFZ")).AsInteger();
        const QVariant wyslano = query.FieldData(1);
        if (Cel(f, QStringLiteral("StatusNFZ"))) {
            const QString dzien =
                wyslano.isNull() ? QString() : KvnFormat::DateToText(wyslano.toDateTime().date());
            Ustaw(f.FindField(QStringLiteral("StatusNFZ")), status);
            UstawLiczbe(f, "DataStatusu", wyslano.isNull() ? QVariant() : QVariant(wyslano.toDateTime()));
            Ustaw(f.FindField(QStringLiteral("OpisStatusuNFZ")),
                  status.isEmpty()  ? QStringLiteral("Wizyta nie była wysyłana do NFZ")
                  : status == u"WS" ? QStringLiteral("Wizyta wysłana do NFZ dnia ") + dzien
                  : status == u"PS" ? QStringLiteral("Wizyta wysłana do NFZ i potwierdzona dnia ") + dzien
                  : status == u"WR" ? QStringLiteral("Rozliczenie wysłane do NFZ dnia ") + dzien
                  : status == u"PR" ? QStringLiteral("Rozliczenie potwierdzone z dniem ") + dzien
                                    : QString());
        }
    } else if (Cel(f, QStringLiteral("StatusNFZ"))) {
        Ustaw(f.FindField(QStringLiteral("StatusNFZ")), QString());
        UstawLiczbe(f, "DataStatusu", QVariant());
        Ustaw(f.FindField(QStringLiteral("OpisStatusuNFZ")),
              QStringLiteral("Wizyta nie była wysyłana do NFZ"));
    }
    if (TKvnField* podpis = f.FindField(QStringLiteral("OpisPodpisu"))) {
        QString tekst;
        if (db.IsRecord(query,
                        {QStringLiteral("SELECT H.Ostatnia_zmiana, H.Ostatnio_podpisane, O.Nazwisko, O.Imie"),
                         QStringLiteral("FROM HistoriaXML H, PozycjeHistoriXML P, Osoby O"),
                         QStringLiteral("WHERE"), wWizycie + QStringLiteral(" AND"),
                         QStringLiteral("  P.HistoriaXML = H.Klucz AND P.Lp = H.Ostatni_Lp_PE AND "
                                        "O.Klucz = P.Utworzyl")},
                        wizyta)) {
            const QVariant zmiana = query.FieldData(0);
            const QVariant podpisane = query.FieldData(1);
            tekst = QStringLiteral("Podpisane ") + Sformatowana(podpisane) + QStringLiteral(" przez ") +
                    Pole(query, "NAZWISKO") + u' ' + Pole(query, "IMIE");
            if (!zmiana.isNull() && (podpisane.isNull() || zmiana.toDateTime() > podpisane.toDateTime()))
                tekst += QStringLiteral(" (zmieniano po podpisie ") + Sformatowana(zmiana) + u')';
        }
        Ustaw(podpis, tekst);
    }
    TKvnField* problem = Cel(f, QStringLiteral("Problem_NFZ"));
    if (!problem)
        return;
    QString problemy;
    if (status == u"PS" &&
        db.IsRecord(query,
                    {QStringLiteral("SELECT XML"), QStringLiteral("FROM PozycjeHistoriXML"),
                     QStringLiteral("WHERE HistoriaXML = :Klucz AND Lp = :Lp")},
                    {historia, lp}))
        problemy = OpisProblemowNFZ(query.FieldData(0).toString());
    Ustaw(problem, problemy);
}

// What NFZ's answer and the portal found wrong with a visit of the list.
void BledyNFZWykazu(TKvnFields& f, TKvnSqlQuery& query) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const int pobyt = Liczba(f, "POBYT");
    const int wizyta = Liczba(f, "WIZYTA");
    if (TKvnField* komunikat = Cel(f, QStringLiteral("BledyZKomunikatuNFZ"))) {
        QString tekst;
        if (db.IsRecord(
                query,
                {QStringLiteral("SELECT P.XML"), QStringLiteral("FROM HistoriaXML H, PozycjeHistoriXML P"),
                 QStringLiteral("WHERE"),
                 QStringLiteral("  H.Pacjent = :pacjent AND H.Pobyt = :pobyt AND H.Wizyta = :wizyta AND"),
                 QStringLiteral("  P.HistoriaXML = H.Klucz AND P.Lp = H.Ostatni_lp_nfz AND"),
                 QStringLiteral("  P.Poprawnosc = 'N' AND P.Opis_komunikatu IN ('PS', 'PR') ")},
                {Liczba(f, "PACJENT"), pobyt, wizyta}))
            tekst = OpisProblemowNFZ(query.FieldData(0).toString());
        Ustaw(komunikat, tekst);
    }
    if (TKvnField* portal = Cel(f, QStringLiteral("BledyZPortaluNFZ"))) {
        QStringList opisy;
        query.Close();
        query.SQL = {QStringLiteral("SELECT opis FROM Bledy_portalu"),
                     QStringLiteral("WHERE Pobyt = :pobyt AND Wizyta = :wizyta")};
        query.Params = {pobyt, wizyta};
        query.Open();
        for (; !query.Eof(); query.Next())
            if (const QString opis = TranslatePolish(query.Fields(0).AsString().trimmed(), false);
                !opis.isEmpty())
                opisy << opis;
        query.Close();
        Ustaw(portal, opisy.join(QStringLiteral(", ")));
    }
}

double Iloczyn(double ilosc, double cena) {
    return RoundValue(ilosc * cena, 2);
}

// The visit's price, the contract price for its payer firm and the receiving doctor's commission,
// for a commercial visit not priced by a required component of a procedure; the own firm pays
// nothing.
void ProwizjeWykazu(TKvnFields& f, TKvnSqlQuery& query) {
    for (const char* pole :
         {"CenaLekarza", "WartoscLekarza", "CenaWizyty", "WartoscWizyty", "CenaFirmy", "WartoscFirmy"})
        UstawLiczbe(f, pole, 0.0);
    UstawLiczbe(f, "IloscPlatne", 0);
    const QString platnik = TypPlatnika(f);
    if (platnik != u"P")
        return;
    const int pobyt = Liczba(f, "POBYT");
    const int zaklad = Liczba(f, "ZAKLAD");
    const int wizyta = Liczba(f, "WIZYTA");
    if (TdmDataBase::GlobalRequired().IsRecord(
            query,
            {QStringLiteral("SELECT COUNT(H.Klucz)"),
             QStringLiteral("FROM Historia H, CenySprzedazy CS, SkladnikiCen SC"), QStringLiteral("WHERE"),
             QStringLiteral("  H.Pobyt = :pobyt AND H.Zaklad = :zaklad AND H.wizyta = :wizyta AND"),
             QStringLiteral("  SC.Skladnik = H.Procedura AND SC.Typ = 'R' AND"),
             QStringLiteral("  CS.Klucz = SC.CenaSprzedazy AND CS.SklWymagane = 'T' ")},
            {pobyt, zaklad, wizyta}) &&
        query.FieldData(0).toInt() > 0)
        return;
    const int osoba = Liczba(f, "PRZ_OSOBA");
    const int firma = Liczba(f, "SKR_FIRMA");
    const TKvnField* pole = f.FindField(QStringLiteral("PRZ_DATA"));
    const QDate data = pole ? pole->AsDateTime().date() : QDate();
    const QString typ = Tekst(f, "TYPWIZYTY");
    const double prowizja = ProwizjaZaUsluge(osoba, zaklad, firma, data, typ, platnik);
    const double umowna = CenaUmownaUslugi(osoba, zaklad, firma, data, typ, platnik);
    const double cena = CenaUslugi(osoba, zaklad, firma, data, typ, platnik);
    const bool wlasna = firma > 0 && firma == FirmKey();
    UstawLiczbe(f, "CenaLekarza", prowizja);
    UstawLiczbe(f, "WartoscLekarza", prowizja);
    UstawLiczbe(f, "CenaFirmy", umowna);
    UstawLiczbe(f, "WartoscFirmy", wlasna ? 0.0 : umowna);
    UstawLiczbe(f, "CenaWizyty", cena);
    UstawLiczbe(f, "WartoscWizyty", wlasna ? 0.0 : cena);
    UstawLiczbe(f, "IloscPlatne", 1);
}

} // namespace

void SkierowaniaOblicz(TKvnFields& f) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    SkierowaniaOblicz(f, *query);
}

void SkierowaniaOblicz(TKvnFields& f, TKvnSqlQuery& query) {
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
    Procedura(f, query);
    OsobaKierujaca(f, query);
    FirmaKierujaca(f, query);
    ZakladKierujacy(f, query);
    if (TKvnField* opis = Cel(f, QStringLiteral("OpisSkierowania"))) {
        const TKvnField* data = f.FindField(QStringLiteral("SKR_DATA"));
        QString tekst = data && !data->IsNull() && data->AsDateTime().date() > QDate(1899, 12, 30)
                            ? DataWyswietlana(data->AsDateTime())
                            : QString();
        for (const char* pole : {"CHOROBA", "SKR_LEK_NI", "SKR_LEK_NR", "SKR_FIRMA_OPIS"})
            AddText(tekst, QStringLiteral(", "), Tekst(f, pole));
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
                         QStringLiteral("OpisAnulowania=Anulowano"),
                         QStringLiteral("StatusNFZ=pobyt;wizyta"),
                         QStringLiteral("Problem_NFZ=pobyt;wizyta")};
    return linie + ZaleznosciRozpoznan();
}

void DodajPolaWykazuRuchuPrzychodni(KvnDataSet& d) {
    AddFields(d, kPolaWykazu);
    AddFields(d, kRozpoznania);
    AddFields(d, kOsobaPrzyjmujaca);
    AddFields(d, kOpisySkierowania);
    AddFields(d, kBledyWykazu);
    AddFields(d, kProwizjeWykazu);
}

QStringList ZaleznosciWykazuRuchuPrzychodni() {
    QStringList linie = ZaleznosciNazwisk();
    linie << QStringLiteral("OpisBledowNFZ=BLEDY_NFZ;SPRAWDZONO_NFZ")
          << QStringLiteral("OpisTypuWizyty=TypWizyty")
          << QStringLiteral("OpisPlatnika=DOK_UBEZP_TYP_INSTYTUCJI")
          << QStringLiteral("OpisAnulowania=Anulowano");
    return linie + ZaleznosciRozpoznan();
}

void DodajPolaRuchuPrzychodniIProcedur(KvnDataSet& d) {
    AddFields(d, kPolaZestawienia);
    AddFields(d, kOpisySkierowania);
    AddFields(d, kCenyProcedur);
}

QStringList ZaleznosciRuchuPrzychodniIProcedur() {
    return ZaleznosciNazwisk() + QStringList{QStringLiteral("Wartosc=Ilosc;Cena")};
}

void DodajPolaRuchuPrzychodniISwiadczen(KvnDataSet& d) {
    AddFields(d, kPolaZestawienia);
    AddFields(d, kOpisySkierowania);
    d.AddField(QStringLiteral("OpisBledowNFZ"), S, 1000, KvnFieldKind::Calculated);
}

QStringList ZaleznosciRuchuPrzychodniISwiadczen() {
    return ZaleznosciNazwisk() + QStringList{QStringLiteral("OpisBledowNFZ=BLEDY_NFZ;SPRAWDZONO_NFZ")};
}

void RuchPrzychodniOblicz(TKvnFields& f) {
    if (!Stan(f, "STAN", "PRZETWARZANIE"))
        Rozpoznania(f);
    const bool mobile = Stan(f, "CALCULATE", "MOBILE");
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    if (!mobile) {
        SkierowaniaOblicz(f, *query);
        Ustaw(Cel(f, QStringLiteral("OpisInformacjiDlaKierujacego")),
              Tekst(f, "INFORMACJADLAKIERUJACEGO") == u"T"
                  ? QStringLiteral("Wydano informację dla lekarza kierującego")
                  : QString());
        Ustaw(Cel(f, QStringLiteral("OpisSesji")),
              Liczba(f, "SESJA_LECZENIA") >= 1 ? QStringLiteral("Wizyta w cyklu leczenia") : QString());
    }
    OsobaPrzyjmujaca(f, *query);
    if (!mobile)
        ZakladWizyty(f, *query);
    Anulowanie(f);
    if (!mobile && !Stan(f, "STAN", "PRZETWARZANIE"))
        StatusWizytyNFZ(f, *query);
}

void WykazRuchuPrzychodniOblicz(TKvnFields& f) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    WykazRuchuPrzychodniOblicz(f, *query);
}

void WykazRuchuPrzychodniOblicz(TKvnFields& f, TKvnSqlQuery& query) {
    PlatnikFirma(f);
    if (!Stan(f, "CALCULATE", "BlokadaLiczenia")) {
        Nazwiska(f);
        DataOpis(f, "PRZ_DATA");
        OsobaPrzyjmujaca(f, query);
        Ustaw(Cel(f, QStringLiteral("OpisTypuWizyty")),
              Slownik("TypWizytyWGabinecie", Tekst(f, "TYPWIZYTY")));
        Ustaw(Cel(f, QStringLiteral("OpisPlatnika")),
              Slownik("DokUbezp_TypPlatnika", Tekst(f, "DOK_UBEZP_TYP_INSTYTUCJI")));
        Anulowanie(f);
        const bool historia = Stan(f, "STATE", "HISTORIAPACJENTA");
        if (historia)
            Rozpoznania(f);
        if (!Stan(f, "CALCULATE", "MOBILE") && !historia) {
            OpisBledow(f);
            SkierowaniaOblicz(f, query);
            if (Stan(f, "CALCULATE", "BLEDYZNFZ"))
                BledyNFZWykazu(f, query);
        }
    }
    if (Stan(f, "CALCULATE", "WyliczanieProwizjiLekarskich"))
        ProwizjeWykazu(f, query);
}

void RuchPrzychodniIProceduryOblicz(TKvnFields& f, TKvnSqlQuery& query) {
    PlatnikFirma(f);
    if (!Stan(f, "CALCULATE", "BlokadaLiczenia")) {
        Nazwiska(f);
        DataOpis(f, "DATA");
        if (TKvnField* wartosc = Cel(f, QStringLiteral("Wartosc"))) {
            const TKvnField* ilosc = f.FindField(QStringLiteral("ILOSC"));
            const TKvnField* cena = f.FindField(QStringLiteral("CENA"));
            wartosc->FValue = Iloczyn(ilosc ? ilosc->AsFloat() : 0.0, cena ? cena->AsFloat() : 0.0);
        }
        SkierowaniaOblicz(f, query);
    }
    if (!Stan(f, "CALCULATE", "WyliczanieProwizjiLekarskich"))
        return;
    const TKvnField* pole = f.FindField(QStringLiteral("ILOSC"));
    const double ilosc = pole ? pole->AsFloat() : 0.0;
    const int wykonawca = Liczba(f, "H_OSOBA");
    const int procedura = Liczba(f, "PROCEDURAHISTORII");
    const int zaklad = Liczba(f, "ZAKLAD");
    const int firma = Liczba(f, "SKR_FIRMA");
    const TKvnField* dzien = f.FindField(QStringLiteral("DATA"));
    const QDate data = dzien ? dzien->AsDateTime().date() : QDate();
    const QString typ = Tekst(f, "TYPWIZYTY");
    const QString platnik = TypPlatnika(f);
    const bool wlasna = firma > 0 && firma == FirmKey();
    if (wykonawca > 0 && wykonawca == Liczba(f, "PRZ_OSOBA")) {
        const double prowizja = ProwizjaZaProcedure(wykonawca, procedura, zaklad, data, typ, platnik, firma);
        const double umowna = CenaUmownaProcedury(wykonawca, procedura, zaklad, data, platnik, firma);
        const double cena = CenaProcedury(wykonawca, procedura, zaklad, data, platnik, firma);
        UstawLiczbe(f, "CenaLekarza", prowizja);
        UstawLiczbe(f, "WartoscLekarza", Iloczyn(ilosc, prowizja));
        UstawLiczbe(f, "CenaFirmy", umowna);
        UstawLiczbe(f, "WartoscFirmy", wlasna ? 0.0 : Iloczyn(ilosc, umowna));
        UstawLiczbe(f, "CenaProcedury", cena);
        UstawLiczbe(f, "WartoscProcedury", wlasna ? 0.0 : Iloczyn(ilosc, cena));
    } else {
        for (const char* p : {"CenaLekarza", "WartoscLekarza", "CenaFirmy", "WartoscFirmy", "CenaProcedury",
                              "WartoscProcedury"})
            UstawLiczbe(f, p, 0.0);
    }
    const double umowy = CenaProceduryWgUmowy(firma, procedura, data);
    UstawLiczbe(f, "CenaUmowy", umowy);
    UstawLiczbe(f, "WartoscUmowy", Iloczyn(ilosc, umowy));
}

void RuchPrzychodniISwiadczeniaOblicz(TKvnFields& f, TKvnSqlQuery& query) {
    PlatnikFirma(f);
    if (Stan(f, "CALCULATE", "BlokadaLiczenia"))
        return;
    Nazwiska(f);
    DataOpis(f, "PRZ_DATA");
    OpisBledow(f);
    SkierowaniaOblicz(f, query);
}
